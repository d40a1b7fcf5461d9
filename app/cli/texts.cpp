// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cli/texts.h"

#include <QTranslator>

#include <clocale>
#include <cstring>

#include <locale.h>

namespace app {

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

QString SystemReason(int error)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return QString::fromLocal8Bit(c != locale_t(nullptr) ? strerror_l(error, c)
                                                         : std::strerror(error));
}

QString Quoted(const QString &typed)
{
    return CommandLine::tr("«%1»").arg(typed);
}

} // namespace app
