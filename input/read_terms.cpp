// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input/read_terms.h"

#include "core/conversions.h"
#include "input/messages.h"
#include "input/parameter_check.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace input {

// Turns typed texts into single-precision loan terms: the given roles are put in check order,
// their texts tested together, and the values converted. The roles given choose only what is
// tested first; the period limit and the conversion read the loan's own terms in every case.
std::variant<core::LoanTerms, TermsRefusal> ReadTerms(const TermTexts &texts,
                                                      std::span<const TermRole> roles)
{
    unsigned given = 0;
    for (const TermRole role : roles) {
        // One bit per role, so a role given twice is checked once and count cannot outgrow order.
        // Loan sum, accrual rate and step, given in any order, come out as sum, step, rate (places
        // 0, 3, 4).
        given |= 1U << unsigned(role);
    }
    std::array<TermRole, Terms.size()> order{};
    std::size_t count = 0;
    for (const TermRole role : CheckOrder) {
        if ((given & (1U << unsigned(role))) != 0) {
            order[count++] = role;
        }
    }
    std::vector<QString> checked;
    checked.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        checked.push_back(texts.of(order[i]));
    }
    if (const std::optional<std::size_t> failing = FirstFailingParameter(checked)) {
        // checked runs parallel to order, so the failing index leads back to its role.
        return TermsRefusal{.role = order[*failing], .prompt = MissingParametersPrompt()};
    }
    const std::optional<std::int16_t> periods = PeriodsOf(texts.periods);
    if (!periods) {
        return TermsRefusal{.role = TermRole::Periods, .prompt = PeriodsLimitPrompt()};
    }
    core::LoanTerms terms;
    for (const TermRole role : LoanRoles) {
        const Term &term = TermOf(role);
        // The step's row has a null member pointer here; LoanRoles leaves that row out.
        terms.*term.single = term.kind == TermKind::Whole
                                 ? float(*periods)
                                 : core::DoubleToSingle(NumberOf(texts.of(role)));
    }
    return terms;
}

double StepOf(const TermTexts &texts)
{
    return NumberOf(texts.step);
}

} // namespace input
