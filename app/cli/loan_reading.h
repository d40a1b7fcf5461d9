// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// One loan's texts read as a script passes them: strictly first (plain decimals, whole
// periods), then by the window's own steps, then the single range.

#include "core/loan_terms.h"
#include "input/terms.h"

#include <QString>
#include <QStringList>

#include <optional>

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

// How the messages name a term: by its option on the command line ("--loan"), by its column in
// a --batch line ("loan").
enum class TermNames
{
    Options,
    Columns
};

// Digits with at most one point and at least one digit: what a decimal term's text must be.
[[nodiscard]] bool IsPlainDecimal(QStringView text);

// The single a term's text reads as on its own, as the loan would use it (the periods whole);
// empty when the text is not what the term takes or is beyond the range.
[[nodiscard]] std::optional<float> TermSingle(input::TermRole role, const QString &text);

// The loan's terms (input::LoanRoles) of texts; the step is not read.
[[nodiscard]] LoanReading ReadLoan(const input::TermTexts &texts, TermNames names);

} // namespace app
