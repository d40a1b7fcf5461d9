// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cli/loan_reading.h"

#include "app/cli/texts.h"
#include "input/messages.h"
#include "input/read_terms.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace app {

namespace {

// Turns four typed texts into loan terms, or into a message that says why not. ReadLoan first
// checks how the texts are spelt, which settles Malformed, then passes them to input::ReadTerms
// and looks for infinities, which settles Refused, and at last adds warnings for rates above 1.
// The names given by the caller appear in the messages, so callers can label the values in their
// own way. Texts, names and the numbers taken from the terms share one order, loan sum, tax rate,
// periods, accrual rate, and the fixed indexes rely on it.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The plain decimal with its point moved by places (2: ×100, -2: ÷100), written without
// needless zeros; done on the digits so that no rounding shows in a warning.
QString movedPoint(QStringView text, int places)
{
    const qsizetype point = text.indexOf(u'.');
    QString digits = text.toString();
    // Without a point the number is whole and its point stands after the last digit. 0.5 by 2
    // becomes digits 05 with the point at 1, then 3: a zero is added, 050, and the result is 50. 5
    // by -2 puts the point at -1: one zero goes in front and the result is 0.05.
    qsizetype position = point < 0 ? digits.size() : point;
    if (point >= 0)
        digits.remove(point, 1);
    position += places;
    if (position < 0) {
        digits.prepend(QString(-position, u'0'));
        position = 0;
    }
    if (position > digits.size())
        digits.append(QString(position - digits.size(), u'0'));
    QString whole = digits.left(position);
    QString fraction = digits.mid(position);
    while (whole.size() > 1 && whole.front() == u'0')
        whole.remove(0, 1);
    if (whole.isEmpty())
        whole = QStringLiteral("0");
    while (!fraction.isEmpty() && fraction.back() == u'0')
        fraction.chop(1);
    return fraction.isEmpty() ? whole : whole + u'.' + fraction;
}

// Where a role's text and name stand: texts and names come in input::TermsOrder.
std::size_t indexOf(input::TermRole role)
{
    // A role missing from TermsOrder would give its size, past the last name.
    return std::size_t(std::find(input::TermsOrder.begin(), input::TermsOrder.end(), role) -
                       input::TermsOrder.begin());
}

} // namespace

bool IsPlainDecimal(QStringView text)
{
    const bool anyDigit = std::any_of(text.begin(), text.end(), isDigit);
    const bool onlyDigitsAndPoints =
        std::all_of(text.begin(), text.end(), [](QChar c) { return isDigit(c) || c == u'.'; });
    // .5 and 5. pass; a lone point, a sign, a comma or an exponent does not.
    return anyDigit && onlyDigitsAndPoints && text.count(u'.') <= 1;
}

bool IsWholeNumber(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isDigit);
}

LoanReading ReadLoan(const std::array<QString, 4> &texts, const std::array<QString, 4> &names,
                     input::MessageLanguage language)
{
    constexpr std::size_t periods = 2;
    LoanReading reading;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const bool good = i == periods ? IsWholeNumber(texts[i]) : IsPlainDecimal(texts[i]);
        if (!good) {
            reading.kind = LoanReading::Kind::Malformed;
            const QString name = Quoted(names[i], language);
            const QString typed = Quoted(texts[i], language);
            reading.message = i == periods ? TakesWholeText(name, typed, language)
                                           : TakesDecimalText(name, typed, language);
            return reading;
        }
    }

    // The calculation's own steps: the check, the periods range, the conversions.
    reading.kind = LoanReading::Kind::Refused;
    const std::variant<core::LoanTerms, input::TermsRefusal> read = input::ReadTerms(
        {.loanSum = texts[0], .taxRate = texts[1], .periods = texts[2], .accrualRate = texts[3]},
        input::TermsOrder, language);
    if (const input::TermsRefusal *refusal = std::get_if<input::TermsRefusal>(&read)) {
        reading.message = names[indexOf(refusal->role)] + QStringLiteral(": ") + refusal->prompt;
        return reading;
    }
    const core::LoanTerms &terms = std::get<core::LoanTerms>(read);
    const std::array<float, 4> singles{terms.loanSum, terms.taxRate, terms.periods,
                                       terms.accrualRate};
    // A float ends at about 3.4e38, so a number of forty digits can end up infinite here.
    for (std::size_t i : {0U, 1U, 3U}) {
        if (std::isinf(singles[i])) {
            reading.message = BeyondRangeText(names[i], texts[i], language);
            return reading;
        }
    }
    reading.kind = LoanReading::Kind::Read;
    reading.values = terms;
    for (std::size_t i : {1U, 3U}) {
        // A rate of exactly 1 passes without a warning. For 12 the warning is given 1200 and 0.12,
        // the typed rate with its point moved both ways.
        if (singles[i] > 1.0f) {
            reading.warnings.append(RateWarningText(names[i], texts[i], movedPoint(texts[i], 2),
                                                    movedPoint(texts[i], -2), language));
        }
    }
    return reading;
}

} // namespace app
