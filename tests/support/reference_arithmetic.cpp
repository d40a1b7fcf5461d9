// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/reference_arithmetic.h"

#include <algorithm>
#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <locale.h>

namespace support::reference {

namespace {

#if defined(__SIZEOF_FLOAT128__)
using Wide = __float128;
#else
static_assert(LDBL_MANT_DIG >= 113, "needs a binary128 type");
using Wide = long double;
#endif

// One step at double precision: the exact result in binary128 (its 113 bits are more than
// 2 * 53 + 2, so rounding that to double is the correctly rounded double). The flags come
// from the values: NaN out of numbers is invalid, infinity out of finite numbers an overflow.
double step(double a, double b, char op, bool &overflow, bool &invalid)
{
    const Wide wa = a, wb = b;
    const Wide exact = op == '*' ? wa * wb : op == '+' ? wa + wb : wa - wb;
    const double rounded = static_cast<double>(exact);
    if (!std::isnan(a) && !std::isnan(b)) {
        if (std::isnan(rounded))
            invalid = true;
        else if (std::isfinite(a) && std::isfinite(b) && std::isinf(rounded))
            overflow = true;
    }
    return rounded;
}

// The "C" locale, for the C library's conversions whatever the process locale says.
locale_t cLocale()
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return c;
}

} // namespace

bool IsSignalling(float value)
{
    return std::isnan(value) && (std::bit_cast<std::uint32_t>(value) & 0x00400000u) == 0;
}

float RoundToSingle(double value)
{
    if (std::isnan(value))
        return std::numeric_limits<float>::quiet_NaN();
    if (std::isinf(value) || value == 0.0)
        return static_cast<float>(value); // exact
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(value);
    const bool negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    std::uint64_t significand = bits & ((std::uint64_t(1) << 52) - 1);
    int exponent; // value = significand * 2^exponent
    if (biased == 0) {
        exponent = -1074;
    } else {
        significand |= std::uint64_t(1) << 52;
        exponent = biased - 1075;
    }
    int top = 63 - std::countl_zero(significand); // the leading bit is 2^(exponent + top)
    // A single keeps 24 bits, but no bit below 2^-149.
    const int quantum = std::max(exponent + top - 23, -149);
    const int shift = quantum - exponent;
    std::uint64_t kept = significand;
    if (shift > 0) {
        if (shift > 60) {
            kept = 0; // far below half the quantum: the significand has at most 53 bits
        } else {
            const std::uint64_t dropped = significand & ((std::uint64_t(1) << shift) - 1);
            const std::uint64_t half = std::uint64_t(1) << (shift - 1);
            kept = significand >> shift;
            if (dropped > half || (dropped == half && (kept & 1) != 0))
                ++kept;
        }
    } else {
        kept = significand << -shift;
    }
    // kept <= 2^24; scaled, it is exactly representable unless it lies beyond the range.
    const double magnitude = std::ldexp(static_cast<double>(kept), quantum);
    if (magnitude > static_cast<double>(FLT_MAX))
        return negative ? -HUGE_VALF : HUGE_VALF;
    const float single = static_cast<float>(magnitude); // exact
    return negative ? -single : single;
}

Sum AccruedSum(float loanSum, float accrualRate, float taxRate, float periods)
{
    bool overflow = false;
    // Widening quiets a signalling NaN and raises invalid; nothing else in it is inexact.
    bool invalid = IsSignalling(loanSum) || IsSignalling(accrualRate) || IsSignalling(taxRate) ||
                   IsSignalling(periods);
    const double t1 = step(accrualRate, periods, '*', overflow, invalid);
    const double t2 = step(1.0, taxRate, '-', overflow, invalid);
    const double t3 = step(t1, t2, '*', overflow, invalid);
    const double t4 = step(t3, 1.0, '+', overflow, invalid);
    const double t5 = step(t4, loanSum, '*', overflow, invalid);
    const float result = RoundToSingle(t5);
    if (std::isfinite(t5) && std::isinf(result))
        overflow = true;
    return {result, overflow ? Failure::Overflow : invalid ? Failure::Invalid : Failure::None};
}

std::size_t NumberPrefixLength(std::u16string_view text)
{
    std::size_t n = 0;
    bool point = false;
    while (n < text.size()) {
        const char16_t c = text[n];
        if (c == u'.' && !point) {
            point = true;
        } else if (!(c >= u'0' && c <= u'9')) {
            break;
        }
        ++n;
    }
    return n;
}

double ReadDecimal(std::u16string_view prefix)
{
    std::string ascii;
    bool digit = false;
    for (const char16_t c : prefix) {
        ascii += static_cast<char>(c);
        digit = digit || c != u'.';
    }
    if (!digit)
        return 0.0;
    return strtod_l(ascii.c_str(), nullptr, cLocale());
}

double ReadBack(const std::string &text, std::size_t *used)
{
    char *end = nullptr;
    const double value = strtod_l(text.c_str(), &end, cLocale());
    *used = static_cast<std::size_t>(end - text.c_str());
    return value;
}

double SevenDigits(float value)
{
    const locale_t previous = uselocale(cLocale());
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.6e", static_cast<double>(value));
    uselocale(previous);
    return strtod_l(buffer, nullptr, cLocale());
}

std::optional<std::int16_t> RoundToInteger(double value)
{
    const double rounded = std::nearbyint(value);
    if (!(rounded >= -32768.0 && rounded <= 32767.0))
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

} // namespace support::reference
