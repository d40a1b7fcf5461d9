// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input/messages.h"

#include <QCoreApplication>

namespace input {

namespace {

// Supplies the prompts and titles for refused parameters and failed sums, in the language each
// caller asks for. The fixed sentences go through text(), which looks the Russian source up under
// this one context. The context written in each QT_TRANSLATE_NOOP must stay equal to it, or the
// English lookup misses and the Russian source comes back. PeriodsGenitive bypasses the catalogue
// and is Russian for every caller.
constexpr const char *kContext = "input::Messages";

QString text(MessageLanguage language, const char *source)
{
    return Text(language, kContext, source);
}

} // namespace

QString PeriodsGenitive(std::int64_t count)
{
    // The genitive singular after 1, 21, 101 ... but not 11, 111, 211; the plural elsewhere.
    const std::int64_t last = count < 0 ? -count : count;
    // The sign is dropped first because % keeps it: -21 % 10 is -1, which would miss the singular.
    const bool singular = last % 10 == 1 && last % 100 != 11;
    return QStringLiteral("%1 %2").arg(count).arg(singular ? QStringLiteral("периода")
                                                           : QStringLiteral("периодов"));
}

QString MissingParametersPrompt(MessageLanguage language)
{
    return text(language, QT_TRANSLATE_NOOP("input::Messages", "Не заданы параметры для расчета"));
}

QString ParameterErrorTitle(MessageLanguage language)
{
    return text(language, QT_TRANSLATE_NOOP("input::Messages", "Ошибка при задании параметров"));
}

QString PeriodsLimitPrompt(MessageLanguage language)
{
    return text(language,
                QT_TRANSLATE_NOOP("input::Messages", "Число периодов должно быть не больше 32767"));
}

QString SumFailurePrompt(MessageLanguage language)
{
    return text(language, QT_TRANSLATE_NOOP("input::Messages", "Ошибка при вычислении!"));
}

QString SumFailureTitle(core::SumFailure failure, MessageLanguage language)
{
    if (failure == core::SumFailure::Overflow)
        return text(language, QT_TRANSLATE_NOOP("input::Messages", "Переполнение"));
    return text(language, QT_TRANSLATE_NOOP("input::Messages", "Недопустимая операция"));
}

} // namespace input
