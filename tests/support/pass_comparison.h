// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/graph_pass.h"

#include <string>

namespace support {

// One graph pass's inputs: the three fixed arguments of s, the limit and the step.
struct PassInputs
{
    core::SumArguments arguments;
    double limit = 0.0;
    double step = 0.0;
};

// Runs the passes as they run (in blocks, where the build has the vector unit) and serially,
// and compares them: for both counters every (x, y) the visitor receives, the failure and the
// count of values; and, where the limit is a whole number of periods, the sampling pass's
// largest, smallest and smallest-at sums, its failure and its count. Returns the first
// difference, or an empty text when all are the same bits (a NaN's payload aside). The double
// counter is compared only where it ends in fewer than 2^26 values.
[[nodiscard]] std::string PassesDisagree(const PassInputs &inputs);

} // namespace support
