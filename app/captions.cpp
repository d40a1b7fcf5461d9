// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/captions.h"

#include <QCoreApplication>

namespace app {

QString PeriodCaption()
{
    return QCoreApplication::translate("app::Captions", "Период");
}

QString AccruedSumCaption()
{
    return QCoreApplication::translate("app::Captions", "Наращенная сумма");
}

} // namespace app
