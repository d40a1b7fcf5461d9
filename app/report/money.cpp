// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/report/money.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>

namespace app {

namespace {

// The short scale's names in the genitive singular, as a fractional count takes them
// («4,2 квадриллиона»), from 10^15 by thousands.
constexpr std::array<const char16_t *, 8> ScaleNames{
    u"квадриллиона", u"квинтиллиона", u"секстиллиона", u"септиллиона",
    u"октиллиона",   u"нониллиона",   u"дециллиона",   u"ундециллиона"};

// The index of a magnitude's name, from 10^15 on.
int scaleOf(double magnitude)
{
    return std::clamp(int(std::floor(std::log10(magnitude) / 3)) - 5, 0,
                      int(ScaleNames.size()) - 1);
}

double unitOf(int thousands)
{
    return std::pow(10.0, 15 + 3 * thousands);
}

int wholeDigits(double mantissa)
{
    return mantissa > 0 ? std::max(1, int(std::floor(std::log10(mantissa))) + 1) : 1;
}

// «≈ 4,286094 квадриллиона»: the value in the unit of the name, with `decimals`.
QString worded(double value, int thousands, int decimals, const QLocale &locale)
{
    QString count = locale.toString(std::abs(value) / unitOf(thousands), 'f', decimals);
    if (value < 0) {
        count.prepend(locale.negativeSign());
    }
    return QStringLiteral("≈ %1 %2").arg(count, QString::fromUtf16(ScaleNames[thousands]));
}

} // namespace

std::optional<std::int64_t> Kopecks(double value)
{
    if (!(std::abs(value) < MoneyLimit)) {
        return std::nullopt;
    }
    // Below 10^15 the whole part is exact in a double and so is the fraction left over; the
    // fraction of a single has at most 24 significant bits, so a hundred times it (7 bits
    // more) is exact too, and the rounding sees the exact value.
    const double whole = std::trunc(value);
    const double cents = std::round((value - whole) * 100.0);
    return std::int64_t(whole) * 100 + std::int64_t(cents);
}

std::optional<Decimal> DecimalOf(const QString &text)
{
    QString digits;
    int decimals = 0;
    bool point = false;
    for (const QChar c : text) {
        if (c == u'.' && !point) {
            point = true;
        } else if (c >= u'0' && c <= u'9') {
            digits += c;
            decimals += point ? 1 : 0;
        } else {
            return std::nullopt;
        }
    }
    if (digits.isEmpty()) {
        return std::nullopt;
    }
    Decimal decimal{.digits = 0, .scale = decimals};
    qsizetype end = digits.size();
    while (end > 0 && digits[end - 1] == u'0') {
        --end;
        --decimal.scale;
    }
    qsizetype start = 0;
    while (start < end && digits[start] == u'0') {
        ++start;
    }
    if (start == end) {
        return Decimal{};
    }
    if (end - start > 18) {
        return std::nullopt;
    }
    for (qsizetype i = start; i < end; ++i) {
        decimal.digits = decimal.digits * 10 + std::uint64_t(digits[i].unicode() - u'0');
    }
    return decimal;
}

std::optional<std::int64_t> TimesDecimal(std::int64_t kopecks, const Decimal &factor,
                                         std::int64_t whole)
{
    using Wide = unsigned __int128;
    const bool negative = (kopecks < 0) != (whole < 0);
    const Wide limit = Wide(MoneyLimit) * 100;
    const auto magnitude = [](std::int64_t v) {
        return v < 0 ? Wide(std::uint64_t(0) - std::uint64_t(v)) : Wide(std::uint64_t(v));
    };
    // Each factor is below 2^64, the first two below 2^57 and 2^16 where it matters; a product
    // that could leave 128 bits is far beyond the limit.
    const Wide a = magnitude(kopecks);
    const Wide b = magnitude(whole);
    if (a != 0 && b > ~Wide(0) / a) {
        return std::nullopt;
    }
    Wide product = a * b;
    if (product != 0 && Wide(factor.digits) > ~Wide(0) / product) {
        return std::nullopt;
    }
    product *= factor.digits;
    for (int s = factor.scale; s < 0; ++s) {
        if (product > limit) {
            return std::nullopt;
        }
        product *= 10;
    }
    if (factor.scale > 0) {
        // Past 10^38 the divisor leaves 128 bits, and the product, below 2^128 < 5 × 10^38,
        // rounds to nothing.
        if (factor.scale > 38) {
            product = 0;
        } else {
            Wide divisor = 1;
            for (int s = 0; s < factor.scale; ++s) {
                divisor *= 10;
            }
            // Half away from zero: the divisor is even, so a remainder of half of it or more
            // rounds up.
            const Wide remainder = product % divisor;
            product = product / divisor + (remainder >= divisor / 2 ? 1 : 0);
        }
    }
    if (product >= limit) {
        return std::nullopt;
    }
    const auto result = std::int64_t(product);
    return negative ? -result : result;
}

QString KopecksText(std::int64_t kopecks, const QLocale &locale)
{
    const bool negative = kopecks < 0;
    const std::uint64_t magnitude =
        negative ? std::uint64_t(0) - std::uint64_t(kopecks) : std::uint64_t(kopecks);
    QLocale grouped = locale;
    grouped.setNumberOptions(grouped.numberOptions() & ~QLocale::OmitGroupSeparator);
    QString text = grouped.toString(qulonglong(magnitude / 100));
    // A sum is never broken across lines at its groups: a space between them is a no-break one.
    for (QChar &c : text) {
        if (c.isSpace()) {
            c = QChar(0x00a0);
        }
    }
    text += grouped.decimalPoint();
    const int cents = int(magnitude % 100);
    text += grouped.zeroDigit().repeated(cents < 10 ? 1 : 0);
    text += grouped.toString(cents);
    return negative ? grouped.negativeSign() + text : text;
}

QString MoneyText(double value, const QLocale &locale)
{
    if (const std::optional<std::int64_t> kopecks = Kopecks(value)) {
        return KopecksText(*kopecks, locale);
    }
    return HugeText(value, locale);
}

QString HugeText(double value, const QLocale &locale, int digits)
{
    if (std::isnan(value)) {
        return QCoreApplication::translate("app::Report", "не число");
    }
    if (std::isinf(value)) {
        return value > 0 ? QCoreApplication::translate("app::Report", "бесконечность")
                         : QCoreApplication::translate("app::Report", "минус бесконечность");
    }
    const double magnitude = std::abs(value);
    if (magnitude < MoneyLimit) {
        return MoneyText(value, locale); // the zero tick of a huge axis
    }
    int thousands = scaleOf(magnitude);
    const double mantissa = magnitude / unitOf(thousands);
    const int whole = wholeDigits(mantissa);
    int decimals = std::max(0, digits - whole);
    // A mantissa that rounds up to the next power of ten has a whole digit more, and one
    // decimal less; at a thousand it is one of the next name.
    const double shift = std::pow(10.0, decimals);
    if (std::round(mantissa * shift) / shift >= std::pow(10.0, whole)) {
        decimals = std::max(0, decimals - 1);
        if (whole == 3 && thousands + 1 < int(ScaleNames.size())) {
            ++thousands;
            decimals = std::max(0, digits - 1);
        }
    }
    return worded(value, thousands, decimals, locale);
}

int HugeDecimals(double value, double reach, int digits)
{
    const double mantissa = std::abs(value) / unitOf(scaleOf(std::abs(reach)));
    return std::max(0, digits - wholeDigits(mantissa));
}

QString HugeText(double value, const QLocale &locale, double reach, int decimals)
{
    return worded(value, scaleOf(std::abs(reach)), decimals, locale);
}

QString LocaleNumber(const QString &text, const QLocale &locale)
{
    QString result;
    for (const QChar c : text) {
        if (c == u'.') {
            result += locale.decimalPoint();
        } else if (c == u'-') {
            result += locale.negativeSign();
        } else if (c.isDigit()) {
            result += locale.toString(c.digitValue());
        } else {
            result += c;
        }
    }
    return result;
}

} // namespace app
