// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/accrued_sum.h"
#include "core/loan_terms.h"
#include "core/pass_mode.h"

#include <cstdint>

namespace core {

// The numbers of one graph, from its conversions to the end of its drawing.
struct GraphSetup
{
    LoanTerms terms;
    double step = 0.0;
    float largestSum = 0.0f;
    float smallestSum = 0.0f;
    float smallestAt = 0.0f;

    // The graph's x range: the terms' whole periods.
    [[nodiscard]] std::int16_t periods() const { return terms.WholePeriods(); }
};

// A graph's setup before any sampling: the terms with their periods whole, and the step.
[[nodiscard]] GraphSetup GraphSetupFor(const LoanTerms &terms, double step);

// The most vertices a graph may have; beyond it the window would freeze too long.
inline constexpr double MaxGraphVertices = 10'000'000.0;

// floor(periods / step) + 1 as a double, so that a tiny step gives a huge count (or an
// infinity) rather than an overflow: the curve's vertex count to within one, its counter
// being summed in double. step must be greater than 0.
[[nodiscard]] double GraphVertexCount(std::int16_t periods, double step);

// Whether the curve, its counter summed in double from 0 by step to periods, has at most
// MaxGraphVertices vertices, counted exactly. step must be greater than 0.
[[nodiscard]] bool WithinVertexBound(std::int16_t periods, double step);

// Sets the start values: largestSum = smallestSum = s at periods, smallestAt = 0.
[[nodiscard]] SumFailure StartSampling(GraphSetup &setup);

// Samples s from 0 to periods at the single-precision step, updating largestSum,
// smallestSum and smallestAt from their start values. Ends also when adding the step
// no longer moves x. Ends at the first failure of s, leaving what the samples before it
// left. Returns that failure and the values of s taken. mode says how the pass runs
// (graph_pass.h).
[[nodiscard]] PassEnd SamplingPass(GraphSetup &setup, PassMode mode = PassMode::Blocks);

// The graph command's sampling: StartSampling, then SamplingPass. Returns the first failure.
[[nodiscard]] SumFailure SampleGraph(GraphSetup &setup);

} // namespace core
