// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/smallest_step.h"

#include "core/conversions.h"
#include "core/sampling.h"

#include <cmath>

namespace core {

namespace {

constexpr std::int64_t LowestMantissa = 1'000'000; // seven significant digits
constexpr std::int64_t MantissaEnd = 10'000'000;

// mantissa × 10^exponent, the mantissa of exactly seven digits.
struct Decimal
{
    std::int64_t mantissa;
    int exponent;
};

Decimal unitAbove(Decimal d)
{
    if (++d.mantissa == MantissaEnd) {
        d = {LowestMantissa, d.exponent + 1};
    }
    return d;
}

Decimal unitBelow(Decimal d)
{
    if (--d.mantissa < LowestMantissa) {
        d = {MantissaEnd - 1, d.exponent - 1};
    }
    return d;
}

// The shortest plain form: no exponent, no trailing zeros after the point.
std::string plainText(Decimal d)
{
    const std::string digits = std::to_string(d.mantissa);
    const int size = static_cast<int>(digits.size());
    const int point = size + d.exponent; // digits before the point
    if (point >= size) {
        return digits + std::string(static_cast<std::size_t>(point - size), '0');
    }
    std::string text = point <= 0
                           ? "0." + std::string(static_cast<std::size_t>(-point), '0') + digits
                           : digits.substr(0, static_cast<std::size_t>(point)) + '.' +
                                 digits.substr(static_cast<std::size_t>(point));
    text.erase(text.find_last_not_of('0') + 1);
    if (text.back() == '.') {
        text.pop_back();
    }
    return text;
}

bool accepted(std::int16_t periods, Decimal d)
{
    const std::string text = plainText(d);
    return WithinVertexBound(periods, TextToNumber(std::u16string(text.begin(), text.end())));
}

} // namespace

std::string SmallestStepText(std::int16_t periods)
{
    if (periods < 1) {
        return {};
    }
    // The division gives the step to within a few units of its seventh digit; the exact
    // count decides from there. A larger step never gives more vertices, since each rounded
    // sum of the counter grows with the step.
    const double estimate = periods / MaxGraphVertices;
    Decimal d{0, static_cast<int>(std::floor(std::log10(estimate))) - 6};
    d.mantissa = static_cast<std::int64_t>(std::ceil(estimate / std::pow(10.0, d.exponent)));
    if (d.mantissa >= MantissaEnd) {
        d = {LowestMantissa, d.exponent + 1};
    } else if (d.mantissa < LowestMantissa) {
        d.mantissa = LowestMantissa;
    }
    while (!accepted(periods, d)) {
        d = unitAbove(d);
    }
    for (Decimal below = unitBelow(d); accepted(periods, below); below = unitBelow(d)) {
        d = below;
    }
    return plainText(d);
}

} // namespace core
