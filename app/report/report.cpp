// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/report/report.h"

#include "app/report/chart.h"
#include "app/report/table.h"
#include "app/report/units.h"
#include "core/accrued_sum.h"
#include "core/conversions.h"
#include "platform/form_services.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QTimeZone>

#include <algorithm>
#include <array>

namespace app {

namespace {

// Shipped with the program's package and embedded in the PDF, so the text can be searched
// and copied wherever the file is opened.
const QString FontFamily = QStringLiteral("Liberation Sans");
constexpr double TitlePoints = 14;
constexpr double TextPoints = 10;
constexpr double ChartPoints = 8;
constexpr double TablePoints = 9;
// Below this many rows the table starts on the second page rather than under the chart.
constexpr int FewestFirstPageRows = 3;

QFont reportFont(double points, bool bold = false)
{
    QFont font(FontFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

QString numberText(float value)
{
    return QString::fromStdString(core::SingleToText(value));
}

// 0.05 gives "0.05 (5 %)": the rate as the sum used it, and as per cent.
QString rateText(float rate)
{
    return QStringLiteral("%1 (%2 %)")
        .arg(numberText(rate), numberText(core::DoubleToSingle(double(rate) * 100.0)));
}

QString sumAtLastPeriod(const core::GraphSetup &setup)
{
    const core::SumResult sum = core::s(setup.terms, float(setup.periods));
    return sum.ok() ? numberText(sum.value) : QStringLiteral("—");
}

// One line of text at y (its top); gives the top of the next line.
double paintLine(QPainter &painter, double left, double y, const QFont &font, const QString &text)
{
    painter.setFont(font);
    const QFontMetricsF metrics(painter.font(), painter.device());
    painter.drawText(QPointF(left, y + metrics.ascent()), text);
    return y + metrics.lineSpacing();
}

// The inputs by name: as typed, and as the computation took them.
double paintInputs(QPainter &painter, const QRectF &body, double y, const Report &report)
{
    const core::GraphSetup &setup = report.setup;
    const TypedGraphTexts &typed = report.typed;
    const std::array<std::array<QString, 3>, 6> rows{{
        {QStringLiteral("Параметр"), QStringLiteral("Введено"), QStringLiteral("В расчёте")},
        {QStringLiteral("Сумма кредита"), typed.loanSum, numberText(setup.terms.loanSum)},
        {QStringLiteral("Ставка налога"), typed.taxRate, rateText(setup.terms.taxRate)},
        {QStringLiteral("Число периодов"), typed.periods, QString::number(setup.periods)},
        {QStringLiteral("Ставка наращения"), typed.accrualRate, rateText(setup.terms.accrualRate)},
        {QStringLiteral("Шаг"), typed.step,
         QString::number(setup.step, 'g', QLocale::FloatingPointShortest)},
    }};
    const QFont font = reportFont(TextPoints);
    const QFont header = reportFont(TextPoints, true);
    const QFontMetricsF metrics(header, painter.device());
    const double gap = Millimetres(painter.device(), 6);
    // A typed text can be as long as a field holds; it never runs into the next column.
    const double typedWidth = body.width() / 3;
    std::array<double, 3> left{body.left(), 0.0, 0.0};
    double nameWidth = 0.0;
    for (const auto &row : rows) {
        nameWidth = std::max(nameWidth, metrics.horizontalAdvance(row[0]));
    }
    left[1] = left[0] + nameWidth + gap;
    left[2] = left[1] + typedWidth + gap;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const QFont &rowFont = r == 0 ? header : font;
        const QFontMetricsF rowMetrics(rowFont, painter.device());
        paintLine(painter, left[0], y, rowFont, rows[r][0]);
        paintLine(painter, left[1], y, rowFont,
                  rowMetrics.elidedText(rows[r][1], Qt::ElideRight, typedWidth));
        y = paintLine(painter, left[2], y, rowFont, rows[r][2]);
    }
    return y;
}

// Title, date, inputs, formula and results; gives the bottom.
double paintHeader(QPainter &painter, const QRectF &body, const Report &report)
{
    const QFont text = reportFont(TextPoints);
    const double gap = Millimetres(painter.device(), 3);
    double y =
        paintLine(painter, body.left(), body.top(), reportFont(TitlePoints, true), ReportTitle());
    y = paintLine(painter, body.left(), y, text,
                  report.locale.toString(report.date.date(), QLocale::LongFormat));
    y = paintInputs(painter, body, y + gap, report);
    y = paintLine(painter, body.left(), y + gap, text,
                  QStringLiteral("Формула: S = P × (1 + i × n × (1 − t))"));
    y = paintLine(painter, body.left(), y, text,
                  QStringLiteral("P — сумма кредита, i — ставка наращения, n — число периодов, "
                                 "t — ставка налога"));
    y = paintLine(painter, body.left(), y + gap, text,
                  QStringLiteral("Наибольшая сумма: %1").arg(numberText(report.setup.largestSum)));
    return paintLine(painter, body.left(), y, text,
                     QStringLiteral("Наращенная сумма на последнем целом периоде (%1): %2")
                         .arg(report.setup.periods)
                         .arg(sumAtLastPeriod(report.setup)));
}

// The first page down to the table: the header and the chart; gives where the table may start.
double paintTop(QPainter &painter, const QRectF &body, const Report &report)
{
    const double gap = Millimetres(painter.device(), 5);
    const double top = paintHeader(painter, body, report) + gap;
    painter.setFont(reportFont(ChartPoints));
    const double height = std::min(Millimetres(painter.device(), 95), body.height() / 2);
    PaintChart(painter, QRectF(body.left(), top, body.width(), height), report.setup,
               report.curveColour, report.locale);
    return top + height + gap;
}

void paintFooter(QPainter &painter, const QRectF &page, int number, int count)
{
    painter.setFont(reportFont(TablePoints));
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QString text = QStringLiteral("Страница %1 из %2").arg(number).arg(count);
    painter.drawText(QPointF(page.center().x() - metrics.horizontalAdvance(text) / 2,
                             page.bottom() - metrics.descent()),
                     text);
}

} // namespace

QString ReportTitle()
{
    return QStringLiteral("Наращенная сумма по простой ставке с налогом");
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

QPageLayout ReportPageLayout(const QLocale &locale)
{
    if (locale.measurementSystem() == QLocale::ImperialUSSystem) {
        return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                           QMarginsF(1, 1, 1, 1), QPageLayout::Inch);
    }
    // Russian documents keep a wide left margin for binding.
    if (locale.language() == QLocale::Russian) {
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                           QMarginsF(30, 20, 15, 20), QPageLayout::Millimeter);
    }
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(25, 25, 25, 25),
                       QPageLayout::Millimeter);
}

bool PaintReport(QPagedPaintDevice &device, const Report &report)
{
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    const QRectF page(0, 0, device.width(), device.height());
    const double footer = QFontMetricsF(reportFont(TablePoints), &device).lineSpacing() * 2;
    const QRectF body(page.topLeft(), QPointF(page.right(), page.bottom() - footer));

    const QRectF first(QPointF(body.left(), paintTop(painter, body, report)), body.bottomRight());
    const ValuesCells table = ValuesCellsOf(report.values, report.locale);
    const TableFlow flow(table, reportFont(TablePoints), reportFont(TablePoints, true), &device,
                         body.width());
    const int onFirst = flow.rowsIn(first.height()) >= FewestFirstPageRows
                            ? std::min(int(table.rows.size()), flow.rowsIn(first.height()))
                            : 0;
    const int perPage = std::max(1, flow.rowsIn(body.height()));
    const int pages = 1 + (int(table.rows.size()) - onFirst + perPage - 1) / perPage;

    int row = onFirst > 0 ? flow.paint(painter, first, 0) : 0;
    paintFooter(painter, page, 1, pages);
    for (int number = 2; number <= pages; ++number) {
        device.newPage();
        row = flow.paint(painter, body, row);
        paintFooter(painter, page, number, pages);
    }
    return painter.end();
}

std::optional<QString> WriteReportPdf(QIODevice &file, const Report &report)
{
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(ReportTitle());
        writer.setCreator(QStringLiteral("Accrual"));
        writer.setPageLayout(ReportPageLayout(report.locale));
        painted = PaintReport(writer, report);
    }
    if (!painted) {
        return QStringLiteral("не удалось нарисовать отчёт");
    }
    return std::nullopt;
}

QString SaveReportPdf(const QString &path, const Report &report)
{
    return platform::SaveWhole(path,
                               [&report](QIODevice &file) { return WriteReportPdf(file, report); })
        .value_or(QString());
}

} // namespace app
