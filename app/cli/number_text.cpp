// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cli/number_text.h"

#include "core/conversions.h"

#include <array>
#include <charconv>
#include <cmath>

namespace app {

std::string ExactText(float value)
{
    if (value == 0.0f) {
        return "0";
    }
    // Fixed up to 10^15, as a spreadsheet or awk reads it whole; beyond, the 39 digits of a
    // large single would be mostly noise, so the exponent form. A fixed single is at most 45
    // decimals after "0." with nine significant digits and the sign.
    const auto format =
        std::fabs(value) < 1e15f ? std::chars_format::fixed : std::chars_format::scientific;
    std::array<char, 64> text{};
    const auto end = std::to_chars(text.data(), text.data() + text.size(), value, format).ptr;
    return std::string(text.data(), end);
}

double ExactNumber(float value)
{
    const std::string text = ExactText(value);
    double number = 0.0;
    std::from_chars(text.data(), text.data() + text.size(), number);
    return number;
}

std::string SumText(float value, bool exact)
{
    return exact ? ExactText(value) : core::SingleToText(value);
}

} // namespace app
