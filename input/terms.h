// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The terms a loan and its graph are given by, one row each: what differs per term is read
// from its row by role, so adding or reordering a term is one row here.

#include "core/loan_terms.h"

#include <QString>

#include <algorithm>
#include <array>
#include <cstddef>

namespace input {

enum class TermRole
{
    LoanSum,
    TaxRate,
    Periods,
    AccrualRate,
    Step
};

// What a term's text holds.
enum class TermKind
{
    // Digits with at most one point.
    Decimal,
    // A rate, read as a fraction (0.13 is 13 %): a decimal, warned of above 1.
    Fraction,
    // Digits only.
    Whole
};

// The texts a loan is read from, by role, as typed (digits and points).
struct TermTexts
{
    QString loanSum = {};
    QString taxRate = {};
    QString periods = {};
    QString accrualRate = {};
    // The graph's step; read only where the roles given name it.
    QString step = {};

    [[nodiscard]] const QString &of(TermRole role) const;
    [[nodiscard]] QString &of(TermRole role);
};

struct Term
{
    TermRole role;
    // Where the term's text and its value are held; the step's value is the graph's own
    // (core::GraphSetup::step), not one of the loan's terms.
    QString TermTexts::*text;
    float core::LoanTerms::*single;
    // The command line's option without its dashes, also the name of a --batch column in the
    // messages; empty for the graph's step, which the command line does not take.
    const char *option;
    // The term's key in the --json answers; empty where the option is.
    const char *jsonKey;
    // The report's caption, marked for tr() under app::Report.
    const char *reportCaption;
    TermKind kind;
    // Where the window checks the term among a task's fields: lowest first.
    int checkPlace;
};

// The command line's options (and --batch's columns) in the rows' order, then the report's.
inline constexpr std::array<Term, 5> Terms{{
    {.role = TermRole::LoanSum,
     .text = &TermTexts::loanSum,
     .single = &core::LoanTerms::loanSum,
     .option = "loan",
     .jsonKey = "loan",
     .reportCaption = QT_TRANSLATE_NOOP("app::Report", "Сумма кредита"),
     .kind = TermKind::Decimal,
     .checkPlace = 0},
    {.role = TermRole::TaxRate,
     .text = &TermTexts::taxRate,
     .single = &core::LoanTerms::taxRate,
     .option = "tax",
     .jsonKey = "tax",
     .reportCaption = QT_TRANSLATE_NOOP("app::Report", "Ставка налога"),
     .kind = TermKind::Fraction,
     .checkPlace = 1},
    {.role = TermRole::Periods,
     .text = &TermTexts::periods,
     .single = &core::LoanTerms::periods,
     .option = "periods",
     .jsonKey = "periods",
     .reportCaption = QT_TRANSLATE_NOOP("app::Report", "Число периодов"),
     .kind = TermKind::Whole,
     .checkPlace = 2},
    {.role = TermRole::AccrualRate,
     .text = &TermTexts::accrualRate,
     .single = &core::LoanTerms::accrualRate,
     .option = "rate",
     .jsonKey = "rate",
     .reportCaption = QT_TRANSLATE_NOOP("app::Report", "Ставка наращения"),
     .kind = TermKind::Fraction,
     .checkPlace = 4},
    {.role = TermRole::Step,
     .text = &TermTexts::step,
     .single = nullptr,
     .option = "",
     .jsonKey = "",
     .reportCaption = QT_TRANSLATE_NOOP("app::Report", "Шаг"),
     .kind = TermKind::Decimal,
     .checkPlace = 3},
}};

// Where each role's row stands in Terms, by the role's value: every reader of every --batch line
// looks its terms up.
inline constexpr std::array<std::size_t, Terms.size()> RowOfRole = [] {
    std::array<std::size_t, Terms.size()> rows{};
    for (std::size_t row = 0; row < Terms.size(); ++row) {
        rows[std::size_t(Terms[row].role)] = row;
    }
    return rows;
}();

// The row of a role.
[[nodiscard]] constexpr const Term &TermOf(TermRole role)
{
    return Terms[RowOfRole[std::size_t(role)]];
}

// Every role in the order the window checks them (Term::checkPlace).
inline constexpr std::array<TermRole, Terms.size()> CheckOrder = [] {
    std::array<TermRole, Terms.size()> roles{};
    for (std::size_t row = 0; row < Terms.size(); ++row) {
        roles[row] = Terms[row].role;
    }
    std::sort(roles.begin(), roles.end(), [](TermRole a, TermRole b) {
        return Terms[RowOfRole[std::size_t(a)]].checkPlace <
               Terms[RowOfRole[std::size_t(b)]].checkPlace;
    });
    return roles;
}();

// Whether the command line takes the term: the loan's own four, not the graph's step.
[[nodiscard]] constexpr bool OnCommandLine(const Term &term)
{
    return term.option[0] != '\0';
}

inline constexpr std::size_t LoanTermCount =
    std::size_t(std::count_if(Terms.begin(), Terms.end(), OnCommandLine));

// The loan's terms in the rows' order: the command line's options and --batch's columns.
inline constexpr std::array<TermRole, LoanTermCount> LoanRoles = [] {
    std::array<TermRole, LoanTermCount> roles{};
    std::size_t next = 0;
    for (const Term &term : Terms) {
        if (OnCommandLine(term)) {
            roles[next++] = term.role;
        }
    }
    return roles;
}();

inline const QString &TermTexts::of(TermRole role) const
{
    return this->*TermOf(role).text;
}

inline QString &TermTexts::of(TermRole role)
{
    return this->*TermOf(role).text;
}

} // namespace input
