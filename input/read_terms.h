// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// One input step for the window and the command line: a loan's texts, by role, read into its
// terms or refused with the role at fault and the prompt the window shows for it.

#include "core/loan_terms.h"
#include "input/terms.h"

#include <QString>

#include <array>
#include <span>
#include <variant>

namespace input {

struct TermsRefusal
{
    TermRole role;
    QString prompt;
};

// The window's reading: first every text of the roles given, in the window's check order
// (Term::checkPlace), must hold a number other than 0 (MissingParametersPrompt for the first
// that does not); then the periods must round into 0..32767 (PeriodsLimitPrompt); then the
// sum and the rates are rounded to single and the periods to a whole number. Returns the
// terms, or the refusal.
[[nodiscard]] std::variant<core::LoanTerms, TermsRefusal>
ReadTerms(const TermTexts &texts, std::span<const TermRole> roles = LoanRoles);

// The step a text stands for, as typed (0 for an empty text).
[[nodiscard]] double StepOf(const TermTexts &texts);

} // namespace input
