// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/loan_terms.h"

#include "core/graph_pass.h"

namespace core {

SumResult s(const LoanTerms &terms)
{
    // The rates go in as accrualRate, then taxRate, the reverse of their order in LoanTerms.
    return s(terms.loanSum, terms.accrualRate, terms.taxRate, terms.periods);
}

SumResult s(const LoanTerms &terms, float periods)
{
    return s(terms.loanSum, terms.accrualRate, terms.taxRate, periods);
}

SumArguments SumArgumentsOf(const LoanTerms &terms)
{
    // Named initializers must keep SumArguments' declaration order; periods stays out, as the
    // pass's counter supplies it.
    return SumArguments{
        .loanSum = terms.loanSum, .accrualRate = terms.accrualRate, .taxRate = terms.taxRate};
}

} // namespace core
