// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The texts the window's boxes and the command line's refusals share, each written once.
// The window speaks Russian; the command line speaks the user's language
// (app::UseMessageLanguage).

#include "core/accrued_sum.h"

#include <QString>

#include <cstdint>

namespace input {

// "1 периода", "2 периодов", "21 периода", "111 периодов": the count with the noun in the
// genitive, as it stands after "до" and "для".
[[nodiscard]] QString PeriodsGenitive(std::int64_t count);

// "Не заданы параметры для расчета": a field or an option is missing or zero.
[[nodiscard]] QString MissingParametersPrompt();
// "Ошибка при задании параметров": the title of the parameter refusals.
[[nodiscard]] QString ParameterErrorTitle();
// The number of periods does not fit its 16-bit integer; names the limit the hint names.
[[nodiscard]] QString PeriodsLimitPrompt();
// "Ошибка при вычислении!" under the title "Переполнение" or "Недопустимая операция".
[[nodiscard]] QString SumFailurePrompt();
[[nodiscard]] QString SumFailureTitle(core::SumFailure failure);

} // namespace input
