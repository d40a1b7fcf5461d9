// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/report/report_content.h"

#include "app/report/money.h"
#include "app/result_text.h"
#include "core/accrued_sum.h"
#include "core/conversions.h"
#include "core/loan_terms.h"
#include "input/terms.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimeZone>

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>

namespace app {

namespace {

// The report's texts are Russian by design, as the window's are: marked for Qt's translation
// system under app::Report, and out of the English catalogue's scope.
QString reportText(const char *source)
{
    return QCoreApplication::translate("app::Report", source);
}

// The shortest digits that read back as the same number, never in exponent form, a point
// as separator: the value exactly as the graph used it.
template <typename Number> QString exactText(Number value)
{
    if (!std::isfinite(value)) {
        return ResultText(float(value));
    }
    std::array<char, 400> buffer{};
    const auto end = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value,
                                   std::chars_format::fixed);
    return QString::fromLatin1(buffer.data(), end.ptr - buffer.data());
}

// 0.05 gives «0,05 (5 %)»: the rate as the sum used it, and as per cent.
QString rateText(float rate, const QLocale &locale)
{
    return QStringLiteral("%1 (%2 %)")
        .arg(LocaleNumber(exactText(rate), locale),
             LocaleNumber(ResultText(core::DoubleToSingle(double(rate) * 100.0)), locale));
}

// A term's value as the report writes it, and as the shortest text that reads back as it (to
// tell whether the typed text differs).
struct UsedValue
{
    QString shown;
    QString exact;
};

UsedValue usedValue(const input::Term &term, const core::GraphSetup &setup, const QLocale &locale)
{
    // The step is the graph's own, not one of the loan's terms.
    if (term.single == nullptr) {
        return {LocaleNumber(exactText(setup.step), locale), exactText(setup.step)};
    }
    const float value = setup.terms.*term.single;
    if (std::isinf(value)) {
        return {
            reportText(QT_TRANSLATE_NOOP("app::Report", "за пределами чисел одинарной точности")),
            exactText(value)};
    }
    switch (term.kind) {
    case input::TermKind::Fraction:
        return {rateText(value, locale), exactText(value)};
    case input::TermKind::Whole:
        // The graph's whole periods, which its table and chart run over.
        return {locale.toString(int(setup.periods())), QString::number(setup.periods())};
    case input::TermKind::Decimal:
        break;
    }
    // A decimal term of the loan is a sum of money.
    return {MoneyText(value, locale), exactText(value)};
}

std::vector<ReportInput> inputsOf(const Report &report)
{
    std::vector<ReportInput> inputs;
    inputs.reserve(input::Terms.size());
    for (const input::Term &term : input::Terms) {
        const UsedValue used = usedValue(term, report.setup, report.locale);
        const QString &typed = report.typed.*term.text;
        inputs.push_back({.role = term.role,
                          .name = reportText(term.reportCaption),
                          .value = used.shown,
                          .typed = typed == used.exact ? QString() : typed});
    }
    return inputs;
}

// A figure of the summary in kopecks, or as written when it is beyond them.
struct Figure
{
    std::optional<std::int64_t> kopecks;
    double approximate = 0.0;

    [[nodiscard]] QString text(const QLocale &locale) const
    {
        return kopecks ? KopecksText(*kopecks, locale) : MoneyText(approximate, locale);
    }
};

// The breakdown of the last whole period as a bank computes it, from the values as the inputs
// print them, in exact decimals: the interest before tax is loan × rate × periods, the tax that
// interest × the tax rate, each to the kopeck; the interest after tax is their difference.
// The single-precision sum printed above can differ from loan + interest after tax by the
// single's rounding: `difference` is that, in kopecks, when both are to the kopeck.
struct Breakdown
{
    Figure interest;
    Figure tax;
    Figure afterTax;
    std::optional<std::int64_t> difference;
};

Breakdown breakdownOf(const core::GraphSetup &setup, const core::SumResult &sum)
{
    const core::LoanTerms &terms = setup.terms;
    const double interest = double(terms.loanSum) * double(terms.accrualRate) * setup.periods();
    Breakdown breakdown{
        .interest = {.kopecks = std::nullopt, .approximate = interest},
        .tax = {.kopecks = std::nullopt, .approximate = interest * double(terms.taxRate)},
        .afterTax = {.kopecks = std::nullopt,
                     .approximate = interest * (1.0 - double(terms.taxRate))},
        .difference = std::nullopt};
    const std::optional<std::int64_t> loan = Kopecks(terms.loanSum);
    const std::optional<Decimal> rate = DecimalOf(exactText(terms.accrualRate));
    const std::optional<Decimal> taxRate = DecimalOf(exactText(terms.taxRate));
    if (!loan || !rate || !taxRate) {
        return breakdown;
    }
    breakdown.interest.kopecks = TimesDecimal(*loan, *rate, setup.periods());
    if (!breakdown.interest.kopecks) {
        return breakdown;
    }
    breakdown.tax.kopecks = TimesDecimal(*breakdown.interest.kopecks, *taxRate);
    if (!breakdown.tax.kopecks) {
        return breakdown;
    }
    breakdown.afterTax.kopecks = *breakdown.interest.kopecks - *breakdown.tax.kopecks;
    const std::optional<std::int64_t> single = Kopecks(sum.value);
    if (single) {
        breakdown.difference = *single - (*loan + *breakdown.afterTax.kopecks);
    }
    return breakdown;
}

// A term beyond the single range, which no sum can be computed from.
std::optional<QString> termBeyondSingles(const core::LoanTerms &terms)
{
    for (const input::Term &term : input::Terms) {
        if (term.single != nullptr && std::isinf(terms.*term.single)) {
            return reportText(term.reportCaption);
        }
    }
    return std::nullopt;
}

std::vector<ReportLine> summaryLines(const Report &report)
{
    using Style = ReportLine::Style;
    using Space = ReportLine::Space;
    const core::GraphSetup &setup = report.setup;
    const QLocale &locale = report.locale;
    std::vector<ReportLine> lines{
        {reportText(QT_TRANSLATE_NOOP("app::Report", "Формула: S = P × (1 + i × n × (1 − t))")),
         Style::Text, Space::Gap},
        {reportText(QT_TRANSLATE_NOOP("app::Report",
                                      "P — сумма кредита, i — ставка наращения, n — число "
                                      "периодов, t — ставка налога"))},
    };
    if (const std::optional<QString> beyond = termBeyondSingles(setup.terms)) {
        lines.push_back(
            {reportText(QT_TRANSLATE_NOOP("app::Report",
                                          "%1 за пределами чисел одинарной точности (до "
                                          "%2·10³⁸): сумма, график и таблица не вычислены."))
                 .arg(*beyond, locale.toString(3.4, 'f', 1)),
             Style::Text, Space::Gap});
        return lines;
    }
    const QString none = QStringLiteral("—");
    const QString period = locale.toString(int(setup.periods()));
    const core::SumResult sum = core::s(setup.terms, float(setup.periods()));
    lines.push_back({reportText(QT_TRANSLATE_NOOP("app::Report", "Наибольшая сумма: %1"))
                         .arg(MoneyText(setup.largestSum, locale)),
                     Style::Text, Space::Gap});
    lines.push_back(
        {reportText(QT_TRANSLATE_NOOP("app::Report",
                                      "Наращенная сумма на последнем целом периоде (%1): %2"))
             .arg(period, sum.ok() ? MoneyText(sum.value, locale) : none)});
    const Breakdown breakdown = breakdownOf(setup, sum);
    const auto figure = [&](const Figure Breakdown::*part) {
        return sum.ok() ? (breakdown.*part).text(locale) : none;
    };
    lines.push_back(
        {reportText(QT_TRANSLATE_NOOP("app::Report", "Проценты до налога (период %1): %2"))
             .arg(period, figure(&Breakdown::interest))});
    lines.push_back(
        {reportText(QT_TRANSLATE_NOOP("app::Report", "Налог с процентов (период %1): %2"))
             .arg(period, figure(&Breakdown::tax))});
    lines.push_back(
        {reportText(QT_TRANSLATE_NOOP("app::Report", "Проценты после налога (период %1): %2"))
             .arg(period, figure(&Breakdown::afterTax))});
    if (sum.ok() && breakdown.difference.value_or(0) != 0) {
        const std::int64_t difference = *breakdown.difference;
        const QString signedText = difference > 0
                                       ? locale.positiveSign() + KopecksText(difference, locale)
                                       : KopecksText(difference, locale);
        lines.push_back(
            {reportText(
                 QT_TRANSLATE_NOOP("app::Report", "Расхождение одинарной точности (период %1): %2"))
                 .arg(period, signedText)});
    }
    lines.push_back({reportText(QT_TRANSLATE_NOOP(
                         "app::Report", "Суммы вычислены в одинарной точности (около семи значащих "
                                        "цифр): последние цифры большой суммы приблизительны.")),
                     Style::Note, Space::HalfGap});
    lines.push_back(
        {reportText(QT_TRANSLATE_NOOP("app::Report", "Проценты и налог — точно, из напечатанных "
                                                     "значений; деньги округлены до копейки, "
                                                     "половина — от нуля.")),
         Style::Note});
    return lines;
}

TableCells tableOf(const Report &report)
{
    const QLocale &locale = report.locale;
    TableCells table;
    table.header = ValuesHeader();
    table.decimalPoint = locale.decimalPoint();
    table.rows.reserve(report.values.rows.size());
    table.inWords.reserve(report.values.rows.size());
    for (const ValueRow &row : report.values.rows) {
        // A period is a row's number: no digit groups, which would read as two numbers.
        table.rows.push_back({QString::number(row.period), row.sum.ok()
                                                               ? MoneyText(row.sum.value, locale)
                                                               : QStringLiteral("—")});
        table.inWords.push_back(row.sum.ok() && !Kopecks(row.sum.value));
    }
    return table;
}

// The heading's line of inputs, so that a loose page says which loan it belongs to.
QString runningInputsOf(const std::vector<ReportInput> &inputs)
{
    QStringList parts;
    for (const ReportInput &input : inputs) {
        parts << QStringLiteral("%1 %2").arg(input.name.toLower(), input.value);
    }
    parts.front()[0] = parts.front()[0].toUpper();
    return parts.join(QStringLiteral("; "));
}

} // namespace

QString ReportTitle()
{
    return reportText(
        QT_TRANSLATE_NOOP("app::Report", "Наращенная сумма по простой ставке с налогом"));
}

QDateTime ReportDate()
{
    bool ok = false;
    const qint64 seconds = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    if (ok) {
        return QDateTime::fromSecsSinceEpoch(seconds, QTimeZone::utc());
    }
    return QDateTime::currentDateTime();
}

QString ReportDateText(const QDateTime &date, const QLocale &locale)
{
    // The page is Russian, so is its date, whatever language the locale's numbers come from.
    const QLocale russian(QLocale::Russian, locale.territory());
    // An instant given in UTC (or any zone of its own) is dated in that zone, never in the
    // process's.
    if (date.timeSpec() != Qt::LocalTime) {
        return russian.toString(date.date(), QLocale::LongFormat);
    }
    return QStringLiteral("%1, %2").arg(russian.toString(date.date(), QLocale::LongFormat),
                                        russian.toString(date.time(), QLocale::ShortFormat));
}

ReportContent ContentOf(const Report &report)
{
    ReportContent content{
        .title = ReportTitle(),
        .date = ReportDateText(report.date, report.locale),
        .inputs = inputsOf(report),
        .summary = summaryLines(report),
        .chart = std::nullopt,
        .table = {},
        .runningInputs = {},
    };
    content.runningInputs = runningInputsOf(content.inputs);
    // Nothing of a term beyond the single range can be drawn or tabled: the summary says so.
    if (!termBeyondSingles(report.setup.terms)) {
        content.chart = ChartContent{
            .setup = report.setup, .curveColour = report.curveColour, .locale = report.locale};
        content.table = tableOf(report);
    }
    return content;
}

QString TypedNote(const QString &typed)
{
    return reportText(QT_TRANSLATE_NOOP("app::Report", "введено «%1»")).arg(typed);
}

QString PageNumberText(int number, int count)
{
    return reportText(QT_TRANSLATE_NOOP("app::Report", "Страница %1 из %2")).arg(number).arg(count);
}

QString ReportFailureText()
{
    return reportText(QT_TRANSLATE_NOOP("app::Report", "не удалось нарисовать отчёт"));
}

} // namespace app
