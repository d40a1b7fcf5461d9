// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cli/loan_reading.h"

#include "app/cli/texts.h"
#include "core/conversions.h"
#include "input/messages.h"
#include "input/parameter_check.h"
#include "input/read_terms.h"

#include <algorithm>
#include <cmath>
#include <variant>

namespace app {

namespace {

// Only ASCII digits count; QChar::isDigit would also accept the decimal digits of other scripts.
bool isDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The plain decimal with its point moved by places (2: ×100, -2: ÷100), written without
// needless zeros; done on the digits so that no rounding shows in a warning.
QString movedPoint(QStringView text, int places)
{
    // text must already have passed IsPlainDecimal: at most one point, no sign and no exponent.
    // Without a point, the point stands after the last digit.
    const qsizetype point = text.indexOf(u'.');
    QString digits = text.toString();
    qsizetype position = point < 0 ? digits.size() : point;
    if (point >= 0) {
        digits.remove(point, 1);
    }
    position += places;
    // Zeros go in front when the point would move past the left end: "0.05" by -2 gives the digits
    // "005" and position -1, so "0005" with the point at 0, which ends as "0.0005".
    if (position < 0) {
        digits.prepend(QString(-position, u'0'));
        position = 0;
    }
    // The same at the right end: "12.5" by 2 gives "125" and position 4, so one zero is appended
    // and the result is "1250".
    if (position > digits.size()) {
        digits.append(QString(position - digits.size(), u'0'));
    }
    QString whole = digits.left(position);
    QString fraction = digits.mid(position);
    // The last digit stays even when it is a zero, so "0.05" by 2 turns "005" into "5" while a
    // zero amount keeps its "0".
    while (whole.size() > 1 && whole.front() == u'0') {
        whole.remove(0, 1);
    }
    if (whole.isEmpty()) {
        whole = QStringLiteral("0");
    }
    // A fraction of zeros alone vanishes, and the point with it.
    while (!fraction.isEmpty() && fraction.back() == u'0') {
        fraction.chop(1);
    }
    return fraction.isEmpty() ? whole : whole + u'.' + fraction;
}

// Digits only, at least one.
bool isWholeNumber(QStringView text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), isDigit);
}

QString nameOf(input::TermRole role, TermNames names)
{
    const QLatin1String option(input::TermOf(role).option);
    return names == TermNames::Options ? QStringLiteral("--") + option : QString(option);
}

} // namespace

// "5." and ".5" pass; an empty text, a lone point, a sign, an exponent or a comma does not.
bool IsPlainDecimal(QStringView text)
{
    const bool anyDigit = std::any_of(text.begin(), text.end(), isDigit);
    const bool onlyDigitsAndPoints =
        std::all_of(text.begin(), text.end(), [](QChar c) { return isDigit(c) || c == u'.'; });
    return anyDigit && onlyDigitsAndPoints && text.count(u'.') <= 1;
}

std::optional<float> TermSingle(input::TermRole role, const QString &text)
{
    if (input::TermOf(role).kind == input::TermKind::Whole) {
        // The digits are checked first, so PeriodsOf is called only with a non-empty run of
        // digits; an empty result from it is passed on as empty.
        const std::optional<std::int16_t> periods =
            isWholeNumber(text) ? input::PeriodsOf(text) : std::nullopt;
        return periods ? std::optional<float>(float(*periods)) : std::nullopt;
    }
    if (!IsPlainDecimal(text)) {
        return std::nullopt;
    }
    const float single = core::DoubleToSingle(input::NumberOf(text));
    return std::isinf(single) ? std::nullopt : std::optional<float>(single);
}

// Each stage returns at its first failure with kind and message set; values and warnings are
// filled only once every stage has passed.
LoanReading ReadLoan(const input::TermTexts &texts, TermNames names)
{
    LoanReading reading;
    for (const input::TermRole role : input::LoanRoles) {
        const bool whole = input::TermOf(role).kind == input::TermKind::Whole;
        const QString &text = texts.of(role);
        // All the texts pass this check before any is converted, so a malformed later term is
        // reported ahead of a refusal of an earlier one.
        if (!(whole ? isWholeNumber(text) : IsPlainDecimal(text))) {
            reading.kind = LoanReading::Kind::Malformed;
            const QString name = Quoted(nameOf(role, names));
            // Both places are filled by a single arg call, so a "%1" inside the typed text is
            // shown literally and not replaced.
            const QString typed = Quoted(text);
            reading.message =
                whole ? CommandLine::tr("%1 принимает целое число периодов: только цифры, а не %2")
                            .arg(name, typed)
                      : CommandLine::tr("%1 принимает десятичное число: цифры и не больше одной "
                                        "точки, а не %2")
                            .arg(name, typed);
            return reading;
        }
    }

    // The calculation's own steps: the check, the periods range, the conversions.
    reading.kind = LoanReading::Kind::Refused;
    // kind is already Refused here, so the early returns below set only the message.
    const std::variant<core::LoanTerms, input::TermsRefusal> read =
        input::ReadTerms(texts, input::LoanRoles);
    if (const input::TermsRefusal *refusal = std::get_if<input::TermsRefusal>(&read)) {
        reading.message = nameOf(refusal->role, names) + QStringLiteral(": ") + refusal->prompt;
        return reading;
    }
    const core::LoanTerms &terms = std::get<core::LoanTerms>(read);
    for (const input::TermRole role : input::LoanRoles) {
        // single is a pointer to member, which picks the role's own field out of terms.
        if (std::isinf(terms.*input::TermOf(role).single)) {
            reading.message =
                CommandLine::tr("%1: %2 — за пределами чисел одинарной точности (до 3.4E+38)")
                    .arg(nameOf(role, names), Shown(texts.of(role)));
            return reading;
        }
    }
    reading.kind = LoanReading::Kind::Read;
    reading.values = terms;
    for (const input::TermRole role : input::LoanRoles) {
        const QString &text = texts.of(role);
        // Exactly 1, that is 100 %, gives no warning.
        if (input::TermOf(role).kind == input::TermKind::Fraction &&
            terms.*input::TermOf(role).single > 1.0f) {
            // For a typed "12" the warning says that it is read as 1200 % and that 12 % is written
            // 0.12. It does not stop the reading: kind stays Read and the value is used as typed.
            reading.warnings.append(
                CommandLine::tr("%1 %2 читается как %3 %; ставки — доли (%4 — это %2 %)")
                    .arg(nameOf(role, names), Shown(text), Shown(movedPoint(text, 2)),
                         Shown(movedPoint(text, -2))));
        }
    }
    return reading;
}

} // namespace app
