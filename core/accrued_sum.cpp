#include "core/accrued_sum.h"

namespace core {

SumResult s(float loanSum, float accrualRate, float taxRate, float periods)
{
    ClearSumFlags();
    const float result = SumSteps(loanSum, accrualRate, taxRate, periods);
    return SumResult{result, RaisedSumFailure()};
}

} // namespace core
