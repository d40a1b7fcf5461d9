// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input/read_terms.h"

#include "core/conversions.h"
#include "input/messages.h"
#include "input/parameter_check.h"

#include <cstddef>
#include <vector>

namespace input {

// Turns typed texts into loan terms, or into a refusal that names the role to correct. ReadTerms
// collects the texts in the caller's order through of(), stops at the first empty or zero one, and
// checks the range of the periods before it converts anything. This const of() borrows the other
// overload, which must therefore only pick a member and write nothing.
const QString &TermTexts::of(TermRole role) const
{
    return const_cast<TermTexts *>(this)->of(role);
}

QString &TermTexts::of(TermRole role)
{
    switch (role) {
    case TermRole::LoanSum:
        return loanSum;
    case TermRole::TaxRate:
        return taxRate;
    case TermRole::Periods:
        return periods;
    case TermRole::AccrualRate:
        return accrualRate;
    case TermRole::Step:
        break;
    }
    return step;
}

std::variant<core::LoanTerms, TermsRefusal>
ReadTerms(const TermTexts &texts, std::span<const TermRole> order, MessageLanguage language)
{
    std::vector<QString> checked;
    checked.reserve(order.size());
    for (const TermRole role : order) {
        checked.push_back(texts.of(role));
    }
    if (const std::optional<std::size_t> failing = FirstFailingParameter(checked)) {
        // checked was filled in step with order, so one index serves both: with TermsOrder, 1
        // means TaxRate.
        return TermsRefusal{order[*failing], MissingParametersPrompt(language)};
    }
    // 0.4 passes the zero check above and still rounds to 0 periods here.
    const std::optional<std::int16_t> periods = PeriodsOf(texts.periods);
    if (!periods) {
        return TermsRefusal{TermRole::Periods, PeriodsLimitPrompt(language)};
    }
    return core::LoanTerms{.loanSum = core::DoubleToSingle(NumberOf(texts.loanSum)),
                           .taxRate = core::DoubleToSingle(NumberOf(texts.taxRate)),
                           .periods = float(*periods),
                           .accrualRate = core::DoubleToSingle(NumberOf(texts.accrualRate))};
}

double StepOf(const TermTexts &texts)
{
    return NumberOf(texts.step);
}

} // namespace input
