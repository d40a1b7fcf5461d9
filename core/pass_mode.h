// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/accrued_sum.h"

#include <cstdint>

namespace core {

// How a graph pass runs. The program runs Blocks; the other two are the references that tests
// and benchmarks hold it to, bit for bit.
enum class PassMode
{
    // The floating-point flags tested once per pass, the values in blocks on the vector unit
    // where the build and the processor have one, one at a time elsewhere.
    Blocks,
    // As Blocks, but always one value at a time, as a build without the vector library runs.
    Serial,
    // Each call of s tested at once, with no pass that tests the flags once.
    CheckEveryCall
};

// How a pass ended: its first failure, and the values of s it took, the failing one included.
struct PassEnd
{
    SumFailure failure = SumFailure::None;
    std::uint64_t values = 0;
};

} // namespace core
