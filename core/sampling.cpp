#include "core/sampling.h"

#include <cmath>

namespace core {

double GraphVertexCount(std::int16_t periods, double step)
{
    return std::floor(static_cast<double>(periods) / step) + 1.0;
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

SumFailure SamplingPass(GraphSetup &setup, std::uint64_t *sampleCount)
{
    const float limit = static_cast<float>(setup.periods);
    const float stepS = static_cast<float>(setup.step);
    float x = 0.0f;
    std::uint64_t samples = 0;
    SumFailure failure = SumFailure::None;

    while (!(x > limit)) {
        const SumResult r = s(setup.loanSum, setup.accrualRate, setup.taxRate, x);
        ++samples;
        if (!r.ok()) {
            failure = r.failure;
            break;
        }
        if (setup.smallestSum > r.value) {
            setup.smallestAt = x;
            setup.smallestSum = r.value;
        }
        // Written so that a NaN on either side replaces the largest sum.
        if (!(setup.largestSum >= r.value))
            setup.largestSum = r.value;
        const float next = x + stepS;
        // A step too small to move x would never reach the limit.
        if (next == x)
            break;
        x = next;
    }

    if (sampleCount != nullptr)
        *sampleCount = samples;
    return failure;
}

} // namespace core
