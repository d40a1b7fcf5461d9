#include "core/sampling.h"

#include <cmath>

namespace core {

namespace {

// With OncePerPass the result only says whether a tested flag went up anywhere in the pass
// (the sums' own or a comparison's with a NaN); the values it leaves are then not to be used.
template <FlagTesting Testing> SumFailure Pass(GraphSetup &setup, std::uint64_t &samples)
{
    const float limit = static_cast<float>(setup.periods);
    // Not guarded: a step beyond the single range becomes an infinite stepS.
    const float stepS = static_cast<float>(setup.step);
    const float loanSum = setup.loanSum;
    const float accrualRate = setup.accrualRate;
    const float taxRate = setup.taxRate;
    float largestSum = setup.largestSum;
    float smallestSum = setup.smallestSum;
    float smallestAt = setup.smallestAt;
    float x = 0.0f;
    SumFailure failure = SumFailure::None;

    if constexpr (Testing == FlagTesting::OncePerPass) {
        ClearSumFlags();
    }
    while (!(x > limit)) {
        float r;
        if constexpr (Testing == FlagTesting::OncePerPass) {
            r = SumSteps(loanSum, accrualRate, taxRate, x);
            ++samples;
        } else {
            const SumResult checked = s(loanSum, accrualRate, taxRate, x);
            ++samples;
            if (!checked.ok()) {
                failure = checked.failure;
                break;
            }
            r = checked.value;
        }
        if (smallestSum > r) {
            smallestAt = x;
            smallestSum = r;
        }
        // Written so that a NaN on either side replaces the largest sum.
        if (!(largestSum >= r))
            largestSum = r;
        const float next = x + stepS;
        // A step too small to move x would never reach the limit.
        if (next == x)
            break;
        x = next;
    }
    if constexpr (Testing == FlagTesting::OncePerPass) {
        failure = RaisedSumFailure();
    }

    setup.largestSum = largestSum;
    setup.smallestSum = smallestSum;
    setup.smallestAt = smallestAt;
    return failure;
}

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
    // Next to the bound: count as the curve's loop runs, a few milliseconds.
    const double limit = periods;
    const auto bound = static_cast<std::uint64_t>(MaxGraphVertices);
    std::uint64_t vertices = 0;
    for (double x = 0.0; !(x > limit);) {
        if (++vertices > bound) {
            return false;
        }
        const double next = x + step;
        if (next == x) {
            break;
        }
        x = next;
    }
    return true;
}

SumFailure StartSampling(GraphSetup &setup)
{
    const SumResult start =
        s(setup.loanSum, setup.accrualRate, setup.taxRate, static_cast<float>(setup.periods));
    setup.largestSum = start.value;
    setup.smallestSum = start.value;
    setup.smallestAt = 0.0f;
    return start.failure;
}

SumFailure SamplingPass(GraphSetup &setup, std::uint64_t *sampleCount, FlagTesting testing)
{
    std::uint64_t samples = 0;
    SumFailure failure = SumFailure::None;
    if (testing == FlagTesting::OncePerPass) {
        const GraphSetup start = setup;
        if (Pass<FlagTesting::OncePerPass>(setup, samples) != SumFailure::None) {
            // Rare: some value may have failed. Testing every value from the same start finds
            // the first failure and leaves what the samples before it left.
            setup = start;
            samples = 0;
            failure = Pass<FlagTesting::EveryCall>(setup, samples);
        }
    } else {
        failure = Pass<FlagTesting::EveryCall>(setup, samples);
    }

    if (sampleCount != nullptr)
        *sampleCount = samples;
    return failure;
}

} // namespace core
