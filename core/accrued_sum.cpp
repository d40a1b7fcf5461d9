// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/accrued_sum.h"

#include "core/detail/sum_flags.h"

namespace core {

SumResult s(float loanSum, float accrualRate, float taxRate, float periods)
{
    detail::ClearSumFlags();
    const float result = detail::SumSteps(loanSum, accrualRate, taxRate, periods);
    return SumResult{result, detail::RaisedSumFailure()};
}

} // namespace core
