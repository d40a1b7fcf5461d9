// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The table of values per whole period: computed once, typed, and formatted by each reader in
// its own way (the window's copy and --values as text here, the report as its own cells).

#include "core/accrued_sum.h"
#include "core/loan_terms.h"
#include "input/messages.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace app {

// One whole period and its sum by s.
struct ValueRow
{
    std::int16_t period = 0;
    core::SumResult sum;
};

struct ValuesTable
{
    // One per whole period from 0 to the table's periods.
    std::vector<ValueRow> rows;
    // The first period whose sum fails, and how it fails.
    std::optional<std::int16_t> firstFailure;
    core::SumFailure failure = core::SumFailure::None;
};

// The rows 0..terms.WholePeriods() of the terms.
[[nodiscard]] ValuesTable ComputeValuesTable(const core::LoanTerms &terms);

// How a values table is written as text: the window copies tabs and the locale's decimal
// separator for a spreadsheet in that locale; the command line writes a point everywhere, tabs
// or commas.
struct ValuesFormat
{
    QChar fieldSeparator = u'\t';
    QString decimalSeparator = QStringLiteral(".");
};

// The two columns' captions: the period and the accrued sum.
[[nodiscard]] std::array<QString, 2> ValuesHeader();

// A header row, then one line per row: the period and its sum as the result box writes it,
// with the format's decimal separator (nothing for a sum that fails).
[[nodiscard]] QString FormatValuesTable(const ValuesTable &table, const ValuesFormat &format);

} // namespace app
