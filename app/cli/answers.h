// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The answers of --sum and --values for a loan the command line has read.

#include "app/cli/command_line.h"
#include "app/cli/loan_reading.h"
#include "core/accrued_sum.h"
#include "core/loan_terms.h"
#include "input/terms.h"

#include <QJsonObject>

namespace app {

// The result box's text or the values table on standard output and exit 0, or the window's
// refusal of the sum on standard error and exit 1.
[[nodiscard]] CommandLineOutcome SumAnswer(const core::LoanTerms &loan, const AnswerForm &form);
[[nodiscard]] CommandLineOutcome ValuesAnswer(const core::LoanTerms &loan, const AnswerForm &form);

// A term's value in JSON: a whole number for the periods, the --exact digits otherwise.
[[nodiscard]] QJsonValue TermNumber(const input::Term &term, float single);

// The loan's values as used, with the --exact digits: the JSON answers' common part.
[[nodiscard]] QJsonObject LoanObject(const core::LoanTerms &loan);

// "Overflow: Calculation error!": the window's box, title and prompt, on one line.
[[nodiscard]] QString SumFailureMessage(core::SumFailure failure);

} // namespace app
