// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Slow, independent readings of the program's arithmetic, for the tests, the fuzz targets and
// the random session to hold the fast code against. Nothing here calls core/: each answer is
// derived from the values by another road (wider arithmetic, integer rounding, the C library's
// decimal conversions under the "C" locale).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace support::reference {

enum class Failure
{
    None,
    Overflow,
    Invalid
};

struct Sum
{
    float value = 0.0f;
    Failure failure = Failure::None;
};

// A NaN whose quiet bit is clear; widening it raises the invalid flag.
[[nodiscard]] bool IsSignalling(float value);

// Double to single by integer rounding of the significand, to nearest, ties to even; beyond the
// range an infinity, below it a denormal or a signed zero.
[[nodiscard]] float RoundToSingle(double value);

// loanSum * (1 + accrualRate * periods * (1 - taxRate)), each step rounded to double, the
// last to single.
[[nodiscard]] Sum AccruedSum(float loanSum, float accrualRate, float taxRate, float periods);

// The length of the longest decimal number at the start: digits, at most one point, digits.
[[nodiscard]] std::size_t NumberPrefixLength(std::u16string_view text);

// Such a prefix read by the C library (correctly rounded); no digit at all reads 0.
[[nodiscard]] double ReadDecimal(std::u16string_view prefix);

// A decimal text as the C library reads it, with the number of characters it took.
[[nodiscard]] double ReadBack(const std::string &text, std::size_t *used);

// value rounded to seven significant digits by the C library, read back as a double.
[[nodiscard]] double SevenDigits(float value);

// Nearest 16-bit integer, ties to even, through the C library's rounding; empty outside.
[[nodiscard]] std::optional<std::int16_t> RoundToInteger(double value);

} // namespace support::reference
