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
    const int thousands =
        std::clamp(int(std::floor(std::log10(magnitude) / 3)) - 5, 0, int(ScaleNames.size()) - 1);
    const double mantissa = magnitude / std::pow(10.0, 15 + 3 * thousands);
    const int whole = std::max(1, int(std::floor(std::log10(mantissa))) + 1);
    QString count = locale.toString(mantissa, 'f', std::max(0, digits - whole));
    if (value < 0) {
        count.prepend(locale.negativeSign());
    }
    return QStringLiteral("≈ %1 %2").arg(count, QString::fromUtf16(ScaleNames[thousands]));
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
