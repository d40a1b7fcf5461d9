// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/loan_terms.h"
#include "core/sampling.h"

#include <cstdint>

namespace support {

// The numbers a user types for one graph: the terms, their periods whole, and the step.
struct GraphNumbers
{
    core::LoanTerms terms;
    double step = 0.0;
};

// The graph's setup before any sampling: the sums it finds are still 0.
[[nodiscard]] core::GraphSetup GraphSetupOf(const GraphNumbers &numbers);

// SampleGraph, the graph command's sampling before it draws. For graphs that sample cleanly: a
// failure ends the program with a message.
void Sample(core::GraphSetup &setup);

// GraphSetupOf, then Sample: the setup as the drawing receives it.
[[nodiscard]] core::GraphSetup SampledGraphSetupOf(const GraphNumbers &numbers);

} // namespace support
