// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/values_table.h"

#include "core/conversions.h"

namespace app {

ValuesTable WriteValuesTable(float loanSum, float accrualRate, float taxRate, std::int16_t periods,
                             const ValuesFormat &format)
{
    const bool russian = format.language == input::MessageLanguage::Russian;
    ValuesTable table;
    table.text =
        (russian ? QStringLiteral("Период") : QStringLiteral("Period")) + format.fieldSeparator +
        (russian ? QStringLiteral("Наращенная сумма") : QStringLiteral("Accrued sum")) + u'\n';
    // About a dozen characters a row; one allocation for the longest table.
    table.text.reserve(table.text.size() + (int(periods) + 1) * 16);
    const bool point = format.decimalSeparator == QStringLiteral(".");
    for (int period = 0; period <= periods; ++period) {
        table.text += QString::number(period);
        table.text += format.fieldSeparator;
        const core::SumResult sum = core::s(loanSum, accrualRate, taxRate, float(period));
        if (sum.ok()) {
            QString number = QString::fromStdString(core::SingleToText(sum.value));
            if (!point) {
                number.replace(u'.', format.decimalSeparator);
            }
            table.text += number;
        } else if (!table.firstFailure) {
            table.firstFailure = std::int16_t(period);
            table.failure = sum.failure;
        }
        table.text += u'\n';
    }
    return table;
}

} // namespace app
