// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/values_table.h"

#include "app/captions.h"
#include "app/result_text.h"

#include <algorithm>

namespace app {

namespace {

// A row's sum as the result box writes it but for the decimal separator; empty when it fails.
QString valueText(const core::SumResult &sum, const QString &decimalSeparator)
{
    if (!sum.ok()) {
        return QString();
    }
    QString number = ResultText(sum.value);
    if (decimalSeparator != QStringLiteral(".")) {
        number.replace(u'.', decimalSeparator);
    }
    return number;
}

} // namespace

ValuesTable ComputeValuesTable(const core::LoanTerms &terms)
{
    const int periods = terms.WholePeriods();
    ValuesTable table;
    table.rows.reserve(std::size_t(std::max<int>(0, periods)) + 1);
    for (int period = 0; period <= periods; ++period) {
        const core::SumResult sum = core::s(terms, float(period));
        if (!sum.ok() && !table.firstFailure) {
            table.firstFailure = std::int16_t(period);
            table.failure = sum.failure;
        }
        table.rows.push_back(ValueRow{.period = std::int16_t(period), .sum = sum});
    }
    return table;
}

std::array<QString, 2> ValuesHeader()
{
    return {PeriodCaption(), AccruedSumCaption()};
}

QString FormatValuesTable(const ValuesTable &table, const ValuesFormat &format)
{
    const std::array<QString, 2> header = ValuesHeader();
    QString text = header[0] + format.fieldSeparator + header[1] + u'\n';
    // About a dozen characters a row; one allocation for the longest table.
    text.reserve(text.size() + qsizetype(table.rows.size()) * 16);
    for (const ValueRow &row : table.rows) {
        text += QString::number(row.period);
        text += format.fieldSeparator;
        text += valueText(row.sum, format.decimalSeparator);
        text += u'\n';
    }
    return text;
}

} // namespace app
