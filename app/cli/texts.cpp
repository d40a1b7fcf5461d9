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
    return CommandLine::tr("«%1»").arg(typed);
}

} // namespace app
