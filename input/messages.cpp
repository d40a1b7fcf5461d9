// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input/messages.h"

namespace input {

QString PeriodsGenitive(std::int64_t count)
{
    // The genitive singular after 1, 21, 101 ... but not 11, 111, 211; the plural elsewhere.
    const std::int64_t last = count < 0 ? -count : count;
    const bool singular = last % 10 == 1 && last % 100 != 11;
    return QStringLiteral("%1 %2").arg(count).arg(singular ? QStringLiteral("периода")
                                                           : QStringLiteral("периодов"));
}

QString MissingParametersPrompt(MessageLanguage language)
{
    return language == MessageLanguage::Russian
               ? QStringLiteral("Не заданы параметры для расчета")
               : QStringLiteral("The parameters of the calculation are not set");
}

QString ParameterErrorTitle(MessageLanguage language)
{
    return language == MessageLanguage::Russian ? QStringLiteral("Ошибка при задании параметров")
                                                : QStringLiteral("Error in the parameters");
}

QString PeriodsLimitPrompt(MessageLanguage language)
{
    return language == MessageLanguage::Russian
               ? QStringLiteral("Число периодов должно быть не больше 32767")
               : QStringLiteral("The number of periods must be at most 32767");
}

QString SumFailurePrompt(MessageLanguage language)
{
    return language == MessageLanguage::Russian ? QStringLiteral("Ошибка при вычислении!")
                                                : QStringLiteral("Calculation error!");
}

QString SumFailureTitle(core::SumFailure failure, MessageLanguage language)
{
    const bool russian = language == MessageLanguage::Russian;
    if (failure == core::SumFailure::Overflow) {
        return russian ? QStringLiteral("Переполнение") : QStringLiteral("Overflow");
    }
    return russian ? QStringLiteral("Недопустимая операция") : QStringLiteral("Invalid operation");
}

QString TinyStepPrompt(std::int16_t periods, const QString &stepText)
{
    return QStringLiteral("Слишком малый шаг. Наименьший шаг для %1: %2")
        .arg(PeriodsGenitive(periods), stepText);
}

QString GraphDescription(std::int16_t periods, const QString &largestText)
{
    return QStringLiteral("Наращенная сумма от 0 до %1, наибольшая %2")
        .arg(PeriodsGenitive(periods), largestText);
}

} // namespace input
