// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/captions.h"

#include <QCoreApplication>

namespace app {

// Looks up the shared captions through input::Text by language, context and source text;
// QT_TRANSLATE_NOOP leaves the Russian literal as it is and marks it for lupdate to collect.
QString PeriodCaption(input::MessageLanguage language)
{
    return input::Text(language, "app::Captions", QT_TRANSLATE_NOOP("app::Captions", "Период"));
}

QString AccruedSumCaption(input::MessageLanguage language)
{
    return input::Text(language, "app::Captions",
                       QT_TRANSLATE_NOOP("app::Captions", "Наращенная сумма"));
}

} // namespace app
