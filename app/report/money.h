// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

#include <cstdint>
#include <optional>

class QLocale;

namespace app {

// Sums at or beyond this are not written to the kopeck: a single holds about seven
// significant digits, and cents of such a sum no longer fit the writing.
inline constexpr double MoneyLimit = 1e15;

// A sum in whole kopecks (hundredths), rounded half away from zero (the report's one rule for
// money) from the exact value of `value`; nothing when |value| is at or beyond MoneyLimit or
// not a number.
[[nodiscard]] std::optional<std::int64_t> Kopecks(double value);

// A decimal number exactly: digits × 10^-scale (a negative scale multiplies).
struct Decimal
{
    std::uint64_t digits = 0;
    int scale = 0;
};

// The decimal a text of digits with at most one point stands for ("0.015", "300"); nothing
// for any other text or more digits than 18 that are not zeros.
[[nodiscard]] std::optional<Decimal> DecimalOf(const QString &text);

// kopecks × factor × whole, rounded half away from zero to the kopeck; nothing when it is at
// or beyond MoneyLimit.
[[nodiscard]] std::optional<std::int64_t> TimesDecimal(std::int64_t kopecks, const Decimal &factor,
                                                       std::int64_t whole = 1);

// Kopecks as money in the locale: digit groups (a no-break space under Russian), the locale's
// decimal separator and two decimals: 42 860 936,00.
[[nodiscard]] QString KopecksText(std::int64_t kopecks, const QLocale &locale);

// A sum as money (KopecksText of Kopecks); beyond MoneyLimit it says in words what it is:
// «≈ 4,286094 квадриллиона», «бесконечность».
[[nodiscard]] QString MoneyText(double value, const QLocale &locale);

// A value beyond MoneyLimit (or infinite) in words, with `digits` significant digits; a
// smaller one as money.
[[nodiscard]] QString HugeText(double value, const QLocale &locale, int digits = 7);

// The decimals a value needs for `digits` significant digits when written in the unit of the
// name `reach` (a value beyond MoneyLimit) is written with.
[[nodiscard]] int HugeDecimals(double value, double reach, int digits);

// A value in words in the unit of the name of `reach`, with `decimals`: the ticks of one axis
// alike.
[[nodiscard]] QString HugeText(double value, const QLocale &locale, double reach, int decimals);

// A rate, a step or a per cent in the locale's decimal style, as exact as `text`, the
// C-locale form of the number (digits, a point, an exponent), has it: "0.13" → «0,13».
[[nodiscard]] QString LocaleNumber(const QString &text, const QLocale &locale);

} // namespace app
