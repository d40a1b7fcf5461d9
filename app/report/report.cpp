// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/report/report.h"

#include "app/report/chart.h"
#include "app/report/money.h"
#include "app/report/table.h"
#include "app/report/units.h"
#include "app/result_text.h"
#include "core/accrued_sum.h"
#include "core/conversions.h"
#include "core/loan_terms.h"
#include "platform/form_services.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QTimeZone>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace app {

namespace {

// The report's texts are Russian by design, as the window's are: marked for Qt's translation
// system under app::Report, and out of the English catalogue's scope.
QString reportText(const char *source)
{
    return QCoreApplication::translate("app::Report", source);
}

// Shipped with the program's package and embedded in the PDF, so the text can be searched
// and copied wherever the file is opened.
const QString FontFamily = QStringLiteral("Liberation Sans");
constexpr double TitlePoints = 14;
constexpr double TextPoints = 10;
constexpr double NotePoints = 8;
constexpr double ChartPoints = 8;
constexpr double TablePoints = 9;
// Below this many rows the table starts on the second page rather than under the chart.
constexpr int FewestFirstPageRows = 3;
const QColor NoteColour(0x50, 0x50, 0x50);

QFont reportFont(double points, bool bold = false)
{
    QFont font(FontFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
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

// One input: its name, the value the graph used, and the text typed when it differs.
struct Input
{
    QString name;
    QString value;
    QString typed;
};

std::array<Input, 5> inputsOf(const Report &report)
{
    const core::GraphSetup &setup = report.setup;
    const input::TermTexts &typed = report.typed;
    const QLocale &locale = report.locale;
    const auto differing = [](const QString &text, const QString &used) {
        return text == used ? QString() : text;
    };
    return {{
        {reportText(QT_TRANSLATE_NOOP("app::Report", "Сумма кредита")),
         MoneyText(setup.terms.loanSum, locale),
         differing(typed.loanSum, exactText(setup.terms.loanSum))},
        {reportText(QT_TRANSLATE_NOOP("app::Report", "Ставка налога")),
         rateText(setup.terms.taxRate, locale),
         differing(typed.taxRate, exactText(setup.terms.taxRate))},
        {reportText(QT_TRANSLATE_NOOP("app::Report", "Число периодов")),
         locale.toString(int(setup.periods)),
         differing(typed.periods, QString::number(setup.periods))},
        {reportText(QT_TRANSLATE_NOOP("app::Report", "Ставка наращения")),
         rateText(setup.terms.accrualRate, locale),
         differing(typed.accrualRate, exactText(setup.terms.accrualRate))},
        {reportText(QT_TRANSLATE_NOOP("app::Report", "Шаг")),
         LocaleNumber(exactText(setup.step), locale), differing(typed.step, exactText(setup.step))},
    }};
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

// A line of text: its font, colour and the space above it.
struct Line
{
    QFont font;
    QString text;
    double gapAbove = 0.0;
    QColor colour = Qt::black;
};

double heightOf(const std::vector<Line> &lines, const QPaintDevice *device)
{
    double height = 0.0;
    for (const Line &line : lines) {
        height += line.gapAbove +
                  QFontMetricsF(line.font, const_cast<QPaintDevice *>(device)).lineSpacing();
    }
    return height;
}

// The lines from y (the first one's top); returns the bottom of the last.
double paintLines(QPainter &painter, double left, double y, const std::vector<Line> &lines)
{
    for (const Line &line : lines) {
        painter.setFont(line.font);
        painter.setPen(line.colour);
        const QFontMetricsF metrics(painter.font(), painter.device());
        y += line.gapAbove;
        painter.drawText(QPointF(left, y + metrics.ascent()), line.text);
        y += metrics.lineSpacing();
    }
    painter.setPen(Qt::black);
    return y;
}

// The inputs, one column of the values the graph used; a typed text that differs follows
// its value as a short note.
double paintInputs(QPainter &painter, const QRectF &body, double y, const Report &report)
{
    const std::array<Input, 5> inputs = inputsOf(report);
    const QFont font = reportFont(TextPoints);
    const QFont note = reportFont(NotePoints);
    const QFontMetricsF metrics(font, painter.device());
    const QFontMetricsF noteMetrics(note, painter.device());
    const double gap = Millimetres(painter.device(), 6);
    double nameWidth = 0.0;
    for (const Input &input : inputs) {
        nameWidth = std::max(nameWidth, metrics.horizontalAdvance(input.name));
    }
    const double valueLeft = body.left() + nameWidth + gap;
    for (const Input &input : inputs) {
        painter.setFont(font);
        painter.setPen(Qt::black);
        const double baseline = y + metrics.ascent();
        painter.drawText(QPointF(body.left(), baseline), input.name);
        painter.drawText(QPointF(valueLeft, baseline), input.value);
        if (!input.typed.isEmpty()) {
            const double noteLeft = valueLeft + metrics.horizontalAdvance(input.value) +
                                    Millimetres(painter.device(), 3);
            // A typed text can be as long as a field holds; it never runs off the page.
            const QString text = noteMetrics.elidedText(
                reportText(QT_TRANSLATE_NOOP("app::Report", "введено «%1»")).arg(input.typed),
                Qt::ElideMiddle, body.right() - noteLeft);
            painter.setFont(note);
            painter.setPen(NoteColour);
            painter.drawText(QPointF(noteLeft, baseline), text);
        }
        y += metrics.lineSpacing();
    }
    painter.setPen(Qt::black);
    return y;
}

double inputsHeight(const QPaintDevice *device)
{
    return 5 *
           QFontMetricsF(reportFont(TextPoints), const_cast<QPaintDevice *>(device)).lineSpacing();
}

std::vector<Line> titleLines(const Report &report)
{
    return {{reportFont(TitlePoints, true), ReportTitle()},
            {reportFont(TextPoints), ReportDateText(report.date, report.locale)}};
}

std::vector<Line> summaryLines(const Report &report, double gap)
{
    const QFont text = reportFont(TextPoints);
    const Summary summary = summaryOf(report);
    return {
        {text,
         reportText(QT_TRANSLATE_NOOP("app::Report", "Формула: S = P × (1 + i × n × (1 − t))")),
         gap},
        {text, reportText(QT_TRANSLATE_NOOP("app::Report",
                                            "P — сумма кредита, i — ставка наращения, n — число "
                                            "периодов, t — ставка налога"))},
        {text,
         reportText(QT_TRANSLATE_NOOP("app::Report", "Наибольшая сумма: %1")).arg(summary.largest),
         gap},
        {text, reportText(QT_TRANSLATE_NOOP("app::Report",
                                            "Наращенная сумма на последнем целом периоде (%1): %2"))
                   .arg(report.locale.toString(int(report.setup.periods)), summary.sum)},
        {text, reportText(QT_TRANSLATE_NOOP("app::Report", "Проценты до налога: %1"))
                   .arg(summary.interest)},
        {text,
         reportText(QT_TRANSLATE_NOOP("app::Report", "Налог с процентов: %1")).arg(summary.tax)},
        {text, reportText(QT_TRANSLATE_NOOP("app::Report", "Проценты после налога: %1"))
                   .arg(summary.afterTax)},
        {reportFont(NotePoints),
         reportText(QT_TRANSLATE_NOOP("app::Report",
                                      "Суммы вычислены в одинарной точности (около семи значащих "
                                      "цифр): последние цифры большой суммы приблизительны.")),
         gap / 2, NoteColour},
    };
}

// Title, date, inputs, formula and results; returns the bottom.
double paintHeader(QPainter &painter, const QRectF &body, const Report &report)
{
    const double gap = Millimetres(painter.device(), 3);
    double y = paintLines(painter, body.left(), body.top(), titleLines(report));
    y = paintInputs(painter, body, y + gap, report);
    return paintLines(painter, body.left(), y, summaryLines(report, gap));
}

double headerHeight(const QPaintDevice *device, const Report &report)
{
    const double gap = Millimetres(device, 3);
    return heightOf(titleLines(report), device) + gap + inputsHeight(device) +
           heightOf(summaryLines(report, gap), device);
}

// The chart's height and the gaps around it on the first page.
struct TopSizes
{
    double gap;
    double chart;
};

TopSizes topSizes(const QPaintDevice *device, const QRectF &body)
{
    return {Millimetres(device, 5), std::min(Millimetres(device, 95), body.height() / 2)};
}

// The first page down to the table: the header and the chart; returns where the table may
// start.
double paintTop(QPainter &painter, const QRectF &body, const Report &report)
{
    const TopSizes sizes = topSizes(painter.device(), body);
    const double top = paintHeader(painter, body, report) + sizes.gap;
    painter.setFont(reportFont(ChartPoints));
    PaintChart(painter, QRectF(body.left(), top, body.width(), sizes.chart), report.setup,
               report.curveColour, report.locale);
    return top + sizes.chart + sizes.gap;
}

double topHeight(const QPaintDevice *device, const QRectF &body, const Report &report)
{
    const TopSizes sizes = topSizes(device, body);
    return headerHeight(device, report) + 2 * sizes.gap + sizes.chart;
}

// The heading of every page after the first, so that a loose page says which loan it
// belongs to: the title and the date, the five inputs on one line, a rule.
QString runningInputs(const Report &report)
{
    QStringList parts;
    for (const Input &input : inputsOf(report)) {
        parts << QStringLiteral("%1 %2").arg(input.name.toLower(), input.value);
    }
    parts.front()[0] = parts.front()[0].toUpper();
    return parts.join(QStringLiteral("; "));
}

double runningHeadHeight(const QPaintDevice *device)
{
    const QFontMetricsF metrics(reportFont(NotePoints), const_cast<QPaintDevice *>(device));
    return 2 * metrics.lineSpacing() + Millimetres(device, 4);
}

double paintRunningHead(QPainter &painter, const QRectF &body, const Report &report)
{
    painter.setFont(reportFont(NotePoints, true));
    painter.setPen(Qt::black);
    const QFontMetricsF bold(painter.font(), painter.device());
    painter.drawText(QPointF(body.left(), body.top() + bold.ascent()), ReportTitle());
    painter.setFont(reportFont(NotePoints));
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QString date = ReportDateText(report.date, report.locale);
    painter.drawText(
        QPointF(body.right() - metrics.horizontalAdvance(date), body.top() + metrics.ascent()),
        date);
    const double second = body.top() + metrics.lineSpacing();
    painter.drawText(QPointF(body.left(), second + metrics.ascent()),
                     metrics.elidedText(runningInputs(report), Qt::ElideRight, body.width()));
    const double rule = second + metrics.lineSpacing() + Millimetres(painter.device(), 1);
    painter.setPen(QPen(NoteColour, Millimetres(painter.device(), 0.15)));
    painter.drawLine(QPointF(body.left(), rule), QPointF(body.right(), rule));
    painter.setPen(Qt::black);
    return body.top() + runningHeadHeight(painter.device());
}

void paintFooter(QPainter &painter, const QRectF &page, int number, int count)
{
    painter.setFont(reportFont(TablePoints));
    painter.setPen(Qt::black);
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QString text =
        reportText(QT_TRANSLATE_NOOP("app::Report", "Страница %1 из %2")).arg(number).arg(count);
    painter.drawText(QPointF(page.center().x() - metrics.horizontalAdvance(text) / 2,
                             page.bottom() - metrics.descent()),
                     text);
}

// Where the report's parts go on a device: the body above the footer band, the table's
// areas on the first and the later pages, and how many rows each takes.
struct Pages
{
    QRectF page;
    QRectF body;
    QRectF later;
    double firstTableTop = 0.0;
    int onFirst = 0;
    int perPage = 1;
    int count = 1;
};

Pages pagesOf(QPaintDevice &device, const Report &report, const TableFlow &flow, int rows)
{
    Pages pages;
    pages.page = QRectF(0, 0, device.width(), device.height());
    // The footer's line and a line's space between it and the table.
    const double footer = QFontMetricsF(reportFont(TablePoints), &device).lineSpacing() * 2;
    pages.body =
        QRectF(pages.page.topLeft(), QPointF(pages.page.right(), pages.page.bottom() - footer));
    pages.firstTableTop = pages.body.top() + topHeight(&device, pages.body, report);
    const double firstHeight = pages.body.bottom() - pages.firstTableTop;
    pages.later = QRectF(QPointF(pages.body.left(), pages.body.top() + runningHeadHeight(&device)),
                         pages.body.bottomRight());
    const int fits = flow.rowsIn(firstHeight);
    pages.onFirst = fits >= FewestFirstPageRows ? std::min(rows, fits) : 0;
    pages.perPage = std::max(1, flow.rowsIn(pages.later.height()));
    pages.count = 1 + (rows - pages.onFirst + pages.perPage - 1) / pages.perPage;
    return pages;
}

TableFlow flowOf(const TableCells &table, QPaintDevice &device, double width)
{
    return TableFlow(table, reportFont(TablePoints), reportFont(TablePoints, true), &device, width);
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

QPageLayout ReportPageLayout(const QLocale &locale)
{
    // The territories whose paper is Letter; everywhere else it is A4.
    static constexpr std::array<QLocale::Territory, 14> LetterTerritories{
        QLocale::UnitedStates, QLocale::Canada,    QLocale::Mexico,    QLocale::Belize,
        QLocale::Chile,        QLocale::Colombia,  QLocale::CostaRica, QLocale::ElSalvador,
        QLocale::Guatemala,    QLocale::Nicaragua, QLocale::Panama,    QLocale::Philippines,
        QLocale::PuertoRico,   QLocale::Venezuela};
    if (std::find(LetterTerritories.begin(), LetterTerritories.end(), locale.territory()) !=
        LetterTerritories.end()) {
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

int ReportPageCount(QPagedPaintDevice &device, const Report &report)
{
    const TableCells table = tableOf(report);
    const TableFlow flow = flowOf(table, device, device.width());
    return pagesOf(device, report, flow, int(table.rows.size())).count;
}

bool PaintReport(QPagedPaintDevice &device, const Report &report, const std::vector<int> &pages)
{
    const TableCells table = tableOf(report);
    const TableFlow flow = flowOf(table, device, device.width());
    const int rows = int(table.rows.size());
    const Pages layout = pagesOf(device, report, flow, rows);
    std::vector<int> wanted = pages;
    if (wanted.empty()) {
        for (int number = 1; number <= layout.count; ++number) {
            wanted.push_back(number);
        }
    }
    std::erase_if(wanted, [&](int number) { return number < 1 || number > layout.count; });
    if (wanted.empty()) {
        return false;
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    bool first = true;
    for (const int number : wanted) {
        if (!first) {
            device.newPage();
        }
        first = false;
        if (number == 1) {
            const double top = paintTop(painter, layout.body, report);
            if (layout.onFirst > 0) {
                flow.paint(painter,
                           QRectF(QPointF(layout.body.left(), top), layout.body.bottomRight()), 0);
            }
        } else {
            paintRunningHead(painter, layout.body, report);
            flow.paint(painter, layout.later, layout.onFirst + (number - 2) * layout.perPage);
        }
        paintFooter(painter, layout.page, number, layout.count);
    }
    return painter.end();
}

bool PrintReport(QPrinter &printer, const Report &report)
{
    const int count = ReportPageCount(printer, report);
    int from = 1;
    int to = count;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(count, printer.toPage() > 0 ? printer.toPage() : count);
    }
    // A printer that makes the copies itself is sent each page once.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    std::vector<int> pages;
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy) {
            for (int number = from; number <= to; ++number) {
                pages.push_back(number);
            }
        }
    } else {
        for (int number = from; number <= to; ++number) {
            pages.insert(pages.end(), std::size_t(copies), number);
        }
    }
    return PaintReport(printer, report, pages);
}

std::optional<QString> WriteReportPdf(QIODevice &file, const Report &report)
{
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(ReportTitle());
        writer.setCreator(QStringLiteral("Accrual " ACCRUAL_VERSION));
        writer.setPageLayout(ReportPageLayout(report.locale));
        painted = PaintReport(writer, report);
    }
    if (!painted) {
        return reportText(QT_TRANSLATE_NOOP("app::Report", "не удалось нарисовать отчёт"));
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
