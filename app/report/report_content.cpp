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
    switch (term.kind) {
    case input::TermKind::Fraction:
        return {rateText(value, locale), exactText(value)};
    case input::TermKind::Whole:
        // The graph's whole periods, which its table and chart run over.
        return {locale.toString(int(setup.periods)), QString::number(setup.periods)};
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

// The summary's figures for the last whole period. The sum and the interest before tax are
// computed; the interest after tax is the printed sum less the printed loan, and the tax the
// printed interest before tax less that, so the printed figures add up to the kopeck.
struct Summary
{
    QString largest;
    QString sum;
    QString interest;
    QString tax;
    QString afterTax;
};

Summary summaryOf(const Report &report)
{
    const core::GraphSetup &setup = report.setup;
    const QLocale &locale = report.locale;
    const core::SumResult sum = core::s(setup.terms, float(setup.periods));
    const QString none = QStringLiteral("—");
    Summary summary{MoneyText(setup.largestSum, locale), none, none, none, none};
    if (!sum.ok()) {
        return summary;
    }
    summary.sum = MoneyText(sum.value, locale);
    const double interest =
        double(setup.terms.loanSum) * double(setup.terms.accrualRate) * double(setup.periods);
    const std::optional<std::int64_t> loanKopecks = Kopecks(setup.terms.loanSum);
    const std::optional<std::int64_t> sumKopecks = Kopecks(sum.value);
    const std::optional<std::int64_t> interestKopecks = Kopecks(interest);
    if (loanKopecks && sumKopecks && interestKopecks) {
        const std::int64_t afterTax = *sumKopecks - *loanKopecks;
        summary.interest = KopecksText(*interestKopecks, locale);
        summary.afterTax = KopecksText(afterTax, locale);
        summary.tax = KopecksText(*interestKopecks - afterTax, locale);
        return summary;
    }
    const double afterTax = double(sum.value) - double(setup.terms.loanSum);
    summary.interest = MoneyText(interest, locale);
    summary.afterTax = MoneyText(afterTax, locale);
    summary.tax = MoneyText(interest - afterTax, locale);
    return summary;
}

std::vector<ReportLine> summaryLines(const Report &report)
{
    using Style = ReportLine::Style;
    using Space = ReportLine::Space;
    const Summary summary = summaryOf(report);
    return {
        {reportText(QT_TRANSLATE_NOOP("app::Report", "Формула: S = P × (1 + i × n × (1 − t))")),
         Style::Text, Space::Gap},
        {reportText(QT_TRANSLATE_NOOP("app::Report",
                                      "P — сумма кредита, i — ставка наращения, n — число "
                                      "периодов, t — ставка налога"))},
        {reportText(QT_TRANSLATE_NOOP("app::Report", "Наибольшая сумма: %1")).arg(summary.largest),
         Style::Text, Space::Gap},
        {reportText(QT_TRANSLATE_NOOP("app::Report",
                                      "Наращенная сумма на последнем целом периоде (%1): %2"))
             .arg(report.locale.toString(int(report.setup.periods)), summary.sum)},
        {reportText(QT_TRANSLATE_NOOP("app::Report", "Проценты до налога: %1"))
             .arg(summary.interest)},
        {reportText(QT_TRANSLATE_NOOP("app::Report", "Налог с процентов: %1")).arg(summary.tax)},
        {reportText(QT_TRANSLATE_NOOP("app::Report", "Проценты после налога: %1"))
             .arg(summary.afterTax)},
        {reportText(QT_TRANSLATE_NOOP("app::Report",
                                      "Суммы вычислены в одинарной точности (около семи значащих "
                                      "цифр): последние цифры большой суммы приблизительны.")),
         Style::Note, Space::HalfGap},
    };
}

TableCells tableOf(const Report &report)
{
    const QLocale &locale = report.locale;
    TableCells table;
    table.header = ValuesHeader();
    table.decimalPoint = locale.decimalPoint();
    table.rows.reserve(report.values.rows.size());
    for (const ValueRow &row : report.values.rows) {
        // A period is a row's number: no digit groups, which would read as two numbers.
        table.rows.push_back({QString::number(row.period), row.sum.ok()
                                                               ? MoneyText(row.sum.value, locale)
                                                               : QStringLiteral("—")});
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
    // An instant given in UTC (or any zone of its own) is dated in that zone, never in the
    // process's.
    if (date.timeSpec() != Qt::LocalTime) {
        return locale.toString(date.date(), QLocale::LongFormat);
    }
    return QStringLiteral("%1, %2").arg(locale.toString(date.date(), QLocale::LongFormat),
                                        locale.toString(date.time(), QLocale::ShortFormat));
}

ReportContent ContentOf(const Report &report)
{
    ReportContent content{
        .title = ReportTitle(),
        .date = ReportDateText(report.date, report.locale),
        .inputs = inputsOf(report),
        .summary = summaryLines(report),
        .chart = {.setup = report.setup,
                  .curveColour = report.curveColour,
                  .locale = report.locale},
        .table = tableOf(report),
        .runningInputs = {},
    };
    content.runningInputs = runningInputsOf(content.inputs);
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
