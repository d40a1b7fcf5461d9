// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input/messages.h"

#include <QCoreApplication>

namespace input {

QString PeriodsGenitive(std::int64_t count)
{
    // The genitive singular after 1, 21, 101 ... but not 11, 111, 211; the plural elsewhere.
    const std::int64_t last = count < 0 ? -count : count;
    // The sign is dropped first because % keeps it: -21 % 10 is -1. So 21 leaves 1 and 21,
    // singular; 111 leaves 1 but also 11, plural; 0 is plural.
    const bool singular = last % 10 == 1 && last % 100 != 11;
    return QStringLiteral("%1 %2").arg(count).arg(singular ? QStringLiteral("периода")
                                                           : QStringLiteral("периодов"));
}

QString MissingParametersPrompt()
{
    // The Russian text is also the lookup key within this context, and is returned when no
    // installed translator has an entry; rewording it orphans its translations.
    return QCoreApplication::translate("input::Messages", "Не заданы параметры для расчета");
}

QString ParameterErrorTitle()
{
    return QCoreApplication::translate("input::Messages", "Ошибка при задании параметров");
}

QString PeriodsLimitPrompt()
{
    // 32767 is the largest value PeriodsOf can return, spelled out in the text.
    return QCoreApplication::translate("input::Messages",
                                       "Число периодов должно быть не больше 32767");
}

QString SumFailurePrompt()
{
    return QCoreApplication::translate("input::Messages", "Ошибка при вычислении!");
}

QString SumFailureTitle(core::SumFailure failure)
{
    // Every failure other than Overflow, including an enumerator added later, falls through to the
    // second title.
    if (failure == core::SumFailure::Overflow) {
        return QCoreApplication::translate("input::Messages", "Переполнение");
    }
    return QCoreApplication::translate("input::Messages", "Недопустимая операция");
}

} // namespace input
