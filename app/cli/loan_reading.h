// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// One loan's four texts read as a script passes them: strictly first (plain decimals, whole
// periods), then by the window's own steps, then the single range.

#include "core/loan_terms.h"
#include "input/texts.h"

#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

namespace app {

struct LoanReading
{
    enum class Kind
    {
        Read,
        // The text is not what the option takes: a usage error on the command line.
        Malformed,
        // The window's refusal, or a value beyond the single range.
        Refused
    };
    Kind kind = Kind::Read;
    // The terms read, their periods whole.
    core::LoanTerms values;
    // The usage error or the refusal, one line without the program's name.
    QString message;
    // A rate above 1 read as given: one line each, without the program's name.
    QStringList warnings;
};

// Digits with at most one point and at least one digit; whole: digits only.
[[nodiscard]] bool IsPlainDecimal(QStringView text);
[[nodiscard]] bool IsWholeNumber(QStringView text);

// texts and names in the order loan, tax, periods, rate; names are how the messages call
// them ("--loan" on the command line, "loan" in a --batch line).
[[nodiscard]] LoanReading ReadLoan(const std::array<QString, 4> &texts,
                                   const std::array<QString, 4> &names,
                                   input::MessageLanguage language);

} // namespace app
