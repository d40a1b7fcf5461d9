// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/loan_terms.h"

#include "core/graph_pass.h"

#include <cmath>

namespace core {

std::int16_t LoanTerms::WholePeriods() const
{
    if (!(periods > 0.0f)) {
        return 0;
    }
    if (!(periods < 32767.0f)) {
        return 32767;
    }
    return static_cast<std::int16_t>(std::trunc(periods));
}

SumResult s(const LoanTerms &terms)
{
    return s(terms.loanSum, terms.accrualRate, terms.taxRate, terms.periods);
}

SumResult s(const LoanTerms &terms, float periods)
{
    return s(terms.loanSum, terms.accrualRate, terms.taxRate, periods);
}

SumArguments SumArgumentsOf(const LoanTerms &terms)
{
    return SumArguments{
        .loanSum = terms.loanSum, .accrualRate = terms.accrualRate, .taxRate = terms.taxRate};
}

} // namespace core
