// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/conversions.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <system_error>

namespace core {

namespace {

// A midpoint between two doubles has at most 768 significant decimal digits, so 800 digits plus
// a nonzero sticky digit for whatever follows round exactly like the whole text.
constexpr std::size_t KeptDigits = 800;

bool isDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The longest number prefix of a text, as the digits from_chars rounds exactly like it.
struct KeptDecimal
{
    // "d...deN": the kept significant digits, the sticky digit, 'e' and a long long exponent.
    std::array<char, KeptDigits + 1 + 1 + 20> buffer{};
    std::size_t length = 0;
    // A nonzero digit beyond the kept ones.
    bool sticky = false;
    // The power of ten of the last digit kept: the number is the kept digits times 10^exponent.
    long long exponent = 0;
    bool integerPartNonZero = false;
};

KeptDecimal keptDecimalOf(std::u16string_view text)
{
    KeptDecimal decimal;
    bool seenPoint = false;
    bool significant = false;
    for (const char16_t c : text) {
        if (c == u'.') {
            if (seenPoint) {
                break;
            }
            seenPoint = true;
            continue;
        }
        if (!isDigit(c)) {
            break;
        }
        if (c != u'0') {
            significant = true;
        }
        if (!seenPoint && significant) {
            decimal.integerPartNonZero = true;
        }
        if (!significant) {
            if (seenPoint) {
                --decimal.exponent;
            }
            continue;
        }
        if (decimal.length < KeptDigits) {
            decimal.buffer[decimal.length++] = static_cast<char>(c);
            if (seenPoint) {
                --decimal.exponent;
            }
        } else {
            if (c != u'0') {
                decimal.sticky = true;
            }
            if (!seenPoint) {
                ++decimal.exponent;
            }
        }
    }
    return decimal;
}

// A nonzero finite single to seven significant digits: d.dddddd × 10^exponent.
struct SevenDigits
{
    bool negative = false;
    std::array<char, 7> digits{};
    // The digits up to the last nonzero one, at least one.
    std::size_t count = 0;
    int exponent = 0;
};

// Seven significant digits of the exact binary value, rounded half to even.
SevenDigits sevenDigitsOf(float value)
{
    // "d.dddddde±x".
    std::array<char, 32> scientific{};
    const auto end = std::to_chars(scientific.data(), scientific.data() + scientific.size(),
                                   static_cast<double>(value), std::chars_format::scientific, 6)
                         .ptr;
    const char *p = scientific.data();
    SevenDigits decimal;
    if (*p == '-') {
        decimal.negative = true;
        ++p;
    }
    decimal.digits[0] = p[0];
    for (std::size_t i = 1; i < decimal.digits.size(); ++i) {
        decimal.digits[i] = p[i + 1];
    }
    // "d.dddddd" is followed by 'e', the exponent's sign and its digits.
    std::from_chars(p + 10, end, decimal.exponent);
    if (p[9] == '-') {
        decimal.exponent = -decimal.exponent;
    }
    decimal.count = decimal.digits.size();
    while (decimal.count > 1 && decimal.digits[decimal.count - 1] == '0') {
        --decimal.count;
    }
    return decimal;
}

// "d.dddE±xx": the digits kept, the exponent in at least two digits.
void appendScientific(std::string &text, const SevenDigits &decimal)
{
    text += decimal.digits[0];
    if (decimal.count > 1) {
        text += '.';
        text.append(decimal.digits.data() + 1, decimal.count - 1);
    }
    text += 'E';
    text += decimal.exponent < 0 ? '-' : '+';
    const int magnitude = decimal.exponent < 0 ? -decimal.exponent : decimal.exponent;
    if (magnitude < 10) {
        text += '0';
    }
    std::array<char, 4> magnitudeText{};
    const auto magnitudeEnd =
        std::to_chars(magnitudeText.data(), magnitudeText.data() + magnitudeText.size(), magnitude)
            .ptr;
    text.append(magnitudeText.data(), magnitudeEnd);
}

// "0.000ddd" or "ddd.ddd", without trailing zeros after the point.
void appendPositional(std::string &text, const SevenDigits &decimal)
{
    if (decimal.exponent < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-decimal.exponent - 1), '0');
        text.append(decimal.digits.data(), decimal.count);
        return;
    }
    const std::size_t integerDigits = static_cast<std::size_t>(decimal.exponent) + 1;
    for (std::size_t i = 0; i < integerDigits; ++i) {
        text += i < decimal.count ? decimal.digits[i] : '0';
    }
    if (decimal.count > integerDigits) {
        text += '.';
        text.append(decimal.digits.data() + integerDigits, decimal.count - integerDigits);
    }
}

} // namespace

double TextToNumber(std::u16string_view text)
{
    KeptDecimal decimal = keptDecimalOf(text);
    if (decimal.length == 0) {
        return 0.0;
    }
    if (decimal.sticky) {
        decimal.buffer[decimal.length++] = '1';
        --decimal.exponent;
    }
    decimal.buffer[decimal.length++] = 'e';
    char *const start = decimal.buffer.data();
    const auto written =
        std::to_chars(start + decimal.length, start + decimal.buffer.size(), decimal.exponent);
    double value = 0.0;
    const auto read = std::from_chars(start, written.ptr, value);
    if (read.ec == std::errc::result_out_of_range) {
        return decimal.integerPartNonZero ? HUGE_VAL : 0.0;
    }
    return value;
}

float DoubleToSingle(double value)
{
    return static_cast<float>(value);
}

std::optional<std::int16_t> DoubleToInteger(double value)
{
    // The NaN fails this test too. Ties go to even, so -32768.5 still lands in range.
    if (!(value >= -32768.5 && value < 32767.5)) {
        return std::nullopt;
    }
    // floor and the subtraction are exact, so no rounding mode takes part.
    const double whole = std::floor(value);
    const double fraction = value - whole;
    int result = static_cast<int>(whole);
    if (fraction > 0.5 || (fraction == 0.5 && (result & 1) != 0)) {
        ++result;
    }
    return static_cast<std::int16_t>(result);
}

std::string SingleToText(float value)
{
    if (std::isnan(value)) {
        return "не число"; // the Russian not-a-number symbol, next to the "∞" infinities
    }
    if (std::isinf(value)) {
        return value > 0 ? "∞" : "-∞";
    }
    if (value == 0.0f) {
        return "0"; // negative zero too
    }
    const SevenDigits decimal = sevenDigitsOf(value);
    std::string text = decimal.negative ? "-" : "";
    if (decimal.exponent >= 7 || decimal.exponent < -4) {
        appendScientific(text, decimal);
    } else {
        appendPositional(text, decimal);
    }
    return text;
}

} // namespace core
