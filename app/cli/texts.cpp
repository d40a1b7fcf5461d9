// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cli/texts.h"

#include <clocale>
#include <cstring>

#include <locale.h>

namespace app {

QString SystemReason(int error)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return QString::fromLocal8Bit(c != locale_t(nullptr) ? strerror_l(error, c)
                                                         : std::strerror(error));
}

QString Quoted(const QString &typed)
{
    QString shown;
    shown.reserve(typed.size());
    for (const QChar c : typed) {
        const char16_t u = c.unicode();
        if (u == u'\n') {
            shown += QLatin1String("\\n");
        } else if (u == u'\r') {
            shown += QLatin1String("\\r");
        } else if (u == u'\t') {
            shown += QLatin1String("\\t");
        } else if (u < 0x20 || u == 0x7f) {
            shown += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        } else if (u == 0x85 || u == 0x2028 || u == 0x2029) {
            shown += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        } else {
            shown += c;
        }
    }
    return CommandLine::tr("«%1»").arg(shown);
}

} // namespace app
