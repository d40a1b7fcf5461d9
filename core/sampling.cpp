// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/sampling.h"

#include "core/graph_pass.h"

#include <cmath>

namespace core {

namespace {

// The largest and smallest sums so far and where the smallest was.
struct Extremes
{
    float largestSum;
    float smallestSum;
    float smallestAt;

    void operator()(float x, float r)
    {
        // Both updates are almost never taken. Written as selects (GCC's choice) they join
        // the counter in one long loop-carried chain; the empty asm keeps them branches.
        if (smallestSum > r) {
            asm("");
            smallestAt = x;
            smallestSum = r;
        }
        // Written so that a NaN on either side replaces the largest sum.
        if (!(largestSum >= r)) {
            asm("");
            largestSum = r;
        }
    }

    // A block as the calls above one by one would leave it: the strict updates keep, of equal
    // sums, the first one, and the last update of smallestAt is where the block's smallest sum
    // first appears. NaNs (either side) follow the calls themselves.
    void block(const float *xs, const float *ys, std::size_t count)
    {
        const detail::BlockRange range = detail::RangeOf(ys, count);
        if (range.anyNaN || std::isnan(largestSum)) {
            for (std::size_t i = 0; i < count; ++i) {
                (*this)(xs[i], ys[i]);
            }
            return;
        }
        if (smallestSum > range.smallest) {
            const std::size_t at = detail::FirstEqual(ys, count, range.smallest);
            smallestAt = xs[at];
            smallestSum = ys[at];
        }
        if (largestSum < range.largest) {
            largestSum = ys[detail::FirstEqual(ys, count, range.largest)];
        }
    }
};

} // namespace

double GraphVertexCount(std::int16_t periods, double step)
{
    return std::floor(static_cast<double>(periods) / step) + 1.0;
}

bool WithinVertexBound(std::int16_t periods, double step)
{
    const double estimate = GraphVertexCount(periods, step);
    // The division is within one of the count the summed counter gives.
    if (!(estimate <= MaxGraphVertices + 2.0)) {
        return false;
    }
    if (estimate < MaxGraphVertices - 2.0) {
        return true;
    }
    // Next to the bound: count the vertices the curve's loop visits, exactly.
    const auto bound = static_cast<std::uint64_t>(MaxGraphVertices);
    return detail::CountUpValues<double>(periods, step, bound + 1) <= bound;
}

GraphSetup GraphSetupFor(const LoanTerms &terms, double step)
{
    GraphSetup setup;
    setup.terms = terms;
    setup.terms.periods = static_cast<float>(terms.WholePeriods());
    setup.step = step;
    return setup;
}

SumFailure StartSampling(GraphSetup &setup)
{
    const SumResult start = s(setup.terms, static_cast<float>(setup.periods()));
    setup.largestSum = start.value;
    setup.smallestSum = start.value;
    setup.smallestAt = 0.0f;
    return start.failure;
}

PassEnd SamplingPass(GraphSetup &setup, PassMode mode)
{
    Extremes extremes{setup.largestSum, setup.smallestSum, setup.smallestAt};
    const PassEnd end = GraphPass<Counter::Single>(SumArgumentsOf(setup.terms), setup.periods(),
                                                   setup.step, extremes, mode);
    setup.largestSum = extremes.largestSum;
    setup.smallestSum = extremes.smallestSum;
    setup.smallestAt = extremes.smallestAt;
    return end;
}

SumFailure SampleGraph(GraphSetup &setup)
{
    const SumFailure start = StartSampling(setup);
    return start != SumFailure::None ? start : SamplingPass(setup).failure;
}

} // namespace core
