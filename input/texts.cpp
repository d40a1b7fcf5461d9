// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input/texts.h"

#include <QCoreApplication>
#include <QTranslator>

namespace input {

void UseMessageLanguage(MessageLanguage language)
{
    // Loaded once from the resources; installing it again moves it to the front.
    static QTranslator catalogue;
    static const bool loaded = catalogue.load(QStringLiteral(":/i18n/accrual_en.qm"));
    if (language == MessageLanguage::English && loaded) {
        QCoreApplication::installTranslator(&catalogue);
    } else {
        QCoreApplication::removeTranslator(&catalogue);
    }
}

} // namespace input
