// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// How the command line writes a single: as the result box does, or with every digit.

#include <string>

namespace app {

// The shortest decimal that reads back as the same single, with a point, in fixed notation
// below 10^15 ("42860942", "0.13", "-359000") and in exponent form from there ("1e+20");
// zero of either sign is "0". value must be finite.
[[nodiscard]] std::string ExactText(float value);

// The double nearest to ExactText(value): written by a JSON writer's shortest double, it
// gives the same digits, and it reads back as the same single.
[[nodiscard]] double ExactNumber(float value);

// ExactText when exact, the result box's text otherwise.
[[nodiscard]] std::string SumText(float value, bool exact);

} // namespace app
