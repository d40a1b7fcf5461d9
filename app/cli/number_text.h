// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How the command line writes a single: as the result box does, or with every digit.

#include <string>

namespace app {

// Below 10^15 in magnitude, the shortest decimal in fixed notation that reads back as the same
// single, and of those as short the nearest to it, so from 2^24 on the single's exact value
// ("285172896", "0.13", "-359000"); from 10^15 on, the shortest digits with an exponent
// ("1e+20", "-1.1e+31"). Zero of either sign is "0". value must be finite.
[[nodiscard]] std::string ExactText(float value);

// The double nearest to ExactText(value): written by a JSON writer's shortest double, it
// gives the same digits, and it reads back as the same single.
[[nodiscard]] double ExactNumber(float value);

// ExactText when exact, the result box's text otherwise.
[[nodiscard]] std::string SumText(float value, bool exact);

} // namespace app
