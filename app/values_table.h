// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The table of values per whole period, one definition for the window's copy and --values.

#include "core/accrued_sum.h"
#include "input/messages.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace app {

// How a values table is written: the window copies tabs and the locale's decimal separator
// for a spreadsheet in that locale; the command line writes a point everywhere, tabs or
// commas.
struct ValuesFormat
{
    QChar fieldSeparator = u'\t';
    QString decimalSeparator = QStringLiteral(".");
    input::MessageLanguage language = input::MessageLanguage::Russian;
};

struct ValuesTable
{
    QString text;
    // The first period whose sum fails; its row and every later failing row have an empty sum.
    std::optional<std::int16_t> firstFailure;
    core::SumFailure failure = core::SumFailure::None;
};

// A header row, then one row per whole period from 0 to periods with its sum by s, each
// number as the result box writes it but for the decimal separator.
[[nodiscard]] ValuesTable WriteValuesTable(float loanSum, float accrualRate, float taxRate,
                                           std::int16_t periods, const ValuesFormat &format);

} // namespace app
