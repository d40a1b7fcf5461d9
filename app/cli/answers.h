// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The answers of --sum and --values: the window's checks, conversions and texts, printed.

#include "app/cli/command_line.h"

#include <QString>

#include <array>

namespace app {

enum class Answer
{
    Sum,
    Values,
    ValuesCsv
};

// The options that carry the four values, in the order the window checks its fields:
// loan sum, tax rate, number of periods, accrual rate (Text1, Text2, Text3, Text9).
inline constexpr std::array<const char *, 4> ValueOptions = {"loan", "tax", "periods", "rate"};

// The window's answer for the option texts, given in ValueOptions' order (empty when an
// option is missing) and holding only digits and points: the result box's text or the
// values table on standard output and exit 0, or the window's refusal on standard error
// and exit 1.
[[nodiscard]] CommandLineOutcome AnswerFor(Answer answer, const std::array<QString, 4> &texts,
                                           MessageLanguage language);

} // namespace app
