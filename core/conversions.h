// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// The longest decimal number at the start of the text (digits, at most one point,
// digits), read as the nearest double. No number reads 0. Never uses the locale.
[[nodiscard]] double TextToNumber(std::u16string_view text);

// To nearest, ties to even; beyond the range gives an infinity, below it a denormal or 0.
[[nodiscard]] float DoubleToSingle(double value);

// To nearest, ties to even; empty when the result lies outside -32768..32767.
[[nodiscard]] std::optional<std::int16_t> DoubleToInteger(double value);

// At most seven significant digits in the shortest form, exponent form from 1E+07 up
// and below 1E-04, a point as separator; infinities as "∞" and "-∞" (UTF-8).
[[nodiscard]] std::string SingleToText(float value);

} // namespace core
