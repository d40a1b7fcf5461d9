// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The captions more than one room shows, each written once: the values table's columns (the
// window's copy, --values, the report), the result box's name and the report's axes. Russian,
// the window's language; translations/accrual_en.ts holds their English.

#include <QString>

namespace app {

// "Период": the column and the axis of the periods.
[[nodiscard]] QString PeriodCaption();
// "Наращенная сумма": the sum's column and axis, and the name of the result box.
[[nodiscard]] QString AccruedSumCaption();

} // namespace app
