// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/report/chart.h"
#include "app/report/report.h"
#include "app/window/graph_reader.h"
#include "app/window/graph_readout.h"
#include "core/accrued_sum.h"
#include "platform/form_services.h"
#include "tests/support/graph_setup_builder.h"
#include "tests/support/window_fixture.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace {

// 2026-12-25 12:00 UTC.
constexpr qint64 FixedDate = 1798200000;
const QLocale Russian(QLocale::Russian, QLocale::Russia);
const QColor Red(255, 0, 0);

struct Graph
{
    support::GraphNumbers numbers;
    app::TypedGraphTexts typed;
};

app::Report reportOf(const Graph &graph, const QLocale &locale, const QColor &curve = Red)
{
    app::Report report;
    report.setup = support::SampledGraphSetupOf(graph.numbers);
    report.typed = graph.typed;
    report.values = app::GraphReadout(report.setup, 0).values();
    report.curveColour = curve;
    report.locale = locale;
    report.date = QDateTime::fromSecsSinceEpoch(FixedDate, QTimeZone::utc());
    return report;
}

const Graph Known{
    {{.loanSum = 100.0f, .taxRate = 0.2f, .periods = 12, .accrualRate = 0.05f}, 1.0},
    {.loanSum = "100", .taxRate = "0.2", .periods = "12", .accrualRate = "0.05", .step = "1"}};
// Sums with decimals, periods typed with a fraction and a tax rate typed with two points.
const Graph Fractional{
    {{.loanSum = 100.0f, .taxRate = 0.13f, .periods = 10, .accrualRate = 0.035f}, 0.5},
    {.loanSum = "100",
     .taxRate = "0.13.5",
     .periods = "10.4",
     .accrualRate = "0.035",
     .step = "0.5"}};
const Graph Longest{
    {{.loanSum = 100.0f, .taxRate = 0.2f, .periods = 32767, .accrualRate = 0.05f}, 1.0},
    {.loanSum = "100", .taxRate = "0.2", .periods = "32767", .accrualRate = "0.05", .step = "1"}};

// A poppler tool's standard output; fails the test when the tool does not run cleanly.
QString run(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning().noquote() << program << arguments << process.readAllStandardError();
        return QStringLiteral("<%1 failed>").arg(program);
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString &path)
{
    return run(QStringLiteral("pdftotext"), {"-layout", path, "-"});
}

int pdfPages(const QString &path)
{
    const QRegularExpressionMatch pages = QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                                                             QRegularExpression::MultilineOption)
                                              .match(run(QStringLiteral("pdfinfo"), {path}));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

// The rows of the values table as the clipboard gets them, the header left out.
QStringList tsvRows(const app::Report &report)
{
    QStringList rows = app::FormatValuesTable(report.values, {u'\t', report.locale.decimalPoint()})
                           .split(u'\n', Qt::SkipEmptyParts);
    rows.removeFirst();
    return rows;
}

// A row of the table on a line of pdftotext -layout: its cells apart from anything else.
bool hasRow(const QString &text, const QString &row)
{
    const QStringList cells = row.split(u'\t');
    QString pattern = QStringLiteral("(^|\\s)");
    pattern += QRegularExpression::escape(cells.value(0));
    pattern += QStringLiteral("\\s+");
    pattern += QRegularExpression::escape(cells.value(1));
    pattern += QStringLiteral("(\\s|$)");
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text).hasMatch();
}

// The period-sum pairs on lines of digits alone (the table's body on a later page).
std::map<int, QString> tableCells(const QString &page)
{
    std::map<int, QString> cells;
    const QRegularExpression letters(QStringLiteral("\\p{L}"));
    for (const QString &line : page.split(u'\n')) {
        if (line.contains(letters)) {
            continue;
        }
        const QStringList tokens = line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        for (qsizetype i = 0; i + 1 < tokens.size(); i += 2) {
            cells[tokens[i].toInt()] = tokens[i + 1];
        }
    }
    return cells;
}

// The first page at `dpi` as an image.
QImage renderFirstPage(const QString &pdf, int dpi)
{
    const QString prefix = pdf + QStringLiteral(".page");
    run(QStringLiteral("pdftoppm"),
        {"-r", QString::number(dpi), "-f", "1", "-l", "1", "-singlefile", "-png", pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

bool isAxisPixel(QRgb pixel)
{
    return qRed(pixel) < 0x80 && qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel);
}

bool isCurvePixel(QRgb pixel)
{
    return qRed(pixel) > 200 && qGreen(pixel) < 120 && qBlue(pixel) < 120;
}

// The longest run of axis pixels in a row or a column.
struct Run
{
    int at = -1;
    int from = 0;
    int to = -1;
    [[nodiscard]] int length() const { return to - from + 1; }
};

Run longestRun(const QImage &image, bool horizontal)
{
    Run best;
    const int lines = horizontal ? image.height() : image.width();
    const int length = horizontal ? image.width() : image.height();
    for (int l = 0; l < lines; ++l) {
        int start = -1;
        for (int i = 0; i <= length; ++i) {
            const QRgb pixel =
                i < length ? (horizontal ? image.pixel(i, l) : image.pixel(l, i)) : 0;
            // The marker on the start point lies over the y axis: red, and its edge red and
            // grey blended, carry the axis on.
            const bool axis = i < length && (isAxisPixel(pixel) || (qGreen(pixel) == qBlue(pixel) &&
                                                                    qRed(pixel) > qGreen(pixel)));
            if (axis && start < 0) {
                start = i;
            } else if (!axis && start >= 0) {
                if (i - start > best.length()) {
                    best = Run{l, start, i - 1};
                }
                start = -1;
            }
        }
    }
    return best;
}

} // namespace

Q_DECLARE_METATYPE(Graph)

namespace {

void drawGraph(const WindowFixture &w, const app::TypedGraphTexts &typed)
{
    w.graph(typed.loanSum, typed.taxRate, typed.periods, typed.accrualRate, typed.step);
}

QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toHex()) : QString();
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

private slots:
    void init();

    void roundAxis_data();
    void roundAxis();
    void tickLabelsFollowTheLocale();
    void curveVerticesAreTheCurvePass();
    void denseCurveKeepsOnePointPerPixel_data();
    void denseCurveKeepsOnePointPerPixel();
    void fallingCurveIsClippedToThePlot();

    void textOfASmallGraph_data();
    void textOfASmallGraph();
    void fontsAreEmbedded();
    void longTableFlowsOntoPages();
    void curveLiesBetweenTheAxes();
    void printerInPdfModeDrawsTheSameReport();
    void dateFromSourceDateEpoch();
    void pageLayoutFollowsTheLocale_data();
    void pageLayoutFollowsTheLocale();
    void failedWriteChangesNothing_data();
    void failedWriteChangesNothing();

    void menuSavesTheGraphShown();
    void defaultFolder_data();
    void defaultFolder();
    void failedSaveFromTheMenu_data();
    void failedSaveFromTheMenu();
    void menuPrints_data();
    void menuPrints();
    void shortcutsWorkFromThePicture();
    void printDialogPrintsOnlyWhenAccepted_data();
    void printDialogPrintsOnlyWhenAccepted();

private:
    QTemporaryDir m_dir;
};

void TestReport::init()
{
    QVERIFY(m_dir.isValid());
}

void TestReport::roundAxis_data()
{
    QTest::addColumn<double>("high");
    QTest::addColumn<int>("most");
    QTest::addColumn<bool>("roundUp");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("top");
    QTest::addColumn<int>("decimals");

    QTest::newRow("sum 148 ends at the tick 160") << 148.0 << 8 << true << 20.0 << 160.0 << 0;
    QTest::newRow("12 periods tick every 2") << 12.0 << 10 << false << 2.0 << 12.0 << 0;
    QTest::newRow("1 period tick every tenth") << 1.0 << 10 << false << 0.1 << 1.0 << 1;
    QTest::newRow("32767 periods tick every 5000")
        << 32767.0 << 10 << false << 5000.0 << 32767.0 << 0;
    QTest::newRow("sum 1087 ends at 1200") << 1087.0 << 8 << true << 200.0 << 1200.0 << 0;
    QTest::newRow("a round top stays") << 200.0 << 8 << true << 50.0 << 200.0 << 0;
    QTest::newRow("0 periods give 0 to 1") << 0.0 << 10 << false << 0.1 << 1.0 << 1;
    QTest::newRow("a small sum has decimals") << 0.0123 << 8 << true << 0.002 << 0.014 << 3;
}

void TestReport::roundAxis()
{
    QFETCH(double, high);
    QFETCH(int, most);
    QFETCH(bool, roundUp);
    QFETCH(double, step);
    QFETCH(double, top);
    QFETCH(int, decimals);

    const app::ChartAxis axis = app::RoundAxis(high, most, roundUp);
    QCOMPARE(axis.step, step);
    QVERIFY2(std::abs(axis.high - top) <= 1e-12 * top, qPrintable(QString::number(axis.high)));
    QCOMPARE(axis.decimals, decimals);
    QVERIFY(axis.tick(axis.tickCount() - 1) <= axis.high * (1 + 1e-12));
    QVERIFY(axis.tick(axis.tickCount()) > axis.high);
}

void TestReport::tickLabelsFollowTheLocale()
{
    const app::ChartAxis axis = app::RoundAxis(1.0, 10, false);
    QCOMPARE(axis.label(5, Russian), QStringLiteral("0,5"));
    QCOMPARE(axis.label(5, QLocale::c()), QStringLiteral("0.5"));
    const app::ChartAxis large = app::RoundAxis(3.4e38, 8, true);
    QVERIFY(std::isfinite(large.high));
    QCOMPARE(large.label(1, QLocale::c()), QStringLiteral("5e+37"));
}

void TestReport::curveVerticesAreTheCurvePass()
{
    // Steps of a tenth summed in double: the vertices fall where the window's counter puts
    // them (the eleventh at 0.9999999999999999, rounded to 1), not at k / 10.
    const core::GraphSetup setup = support::SampledGraphSetupOf(
        {{.loanSum = 1000.0f, .taxRate = 0.13f, .periods = 1, .accrualRate = 0.1f}, 0.1});
    const app::ChartScale scale = app::ChartScaleOf(setup, QRectF(100, 50, 8000, 4000));
    std::uint64_t vertices = 0;
    const std::vector<QPolygonF> lines = app::CurvePolylines(setup, scale, &vertices);
    QCOMPARE(vertices, std::uint64_t(11));
    QCOMPARE(lines.size(), std::size_t(1));
    QPolygonF expected;
    for (double x = 0.0; !(x > 1.0); x += 0.1) {
        const float xs = static_cast<float>(x);
        expected.append(scale.device(xs, core::s(1000.0f, 0.1f, 0.13f, xs).value));
    }
    QCOMPARE(lines.front(), expected);
}

void TestReport::denseCurveKeepsOnePointPerPixel_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<quint64>("vertices");
    QTest::newRow("10^5 vertices") << 100.0 / 99999 << quint64(100000);
    QTest::newRow("10^7 vertices") << 100.0 / 9999999 << quint64(10000000);
}

void TestReport::denseCurveKeepsOnePointPerPixel()
{
    QFETCH(double, step);
    QFETCH(quint64, vertices);
    const core::GraphSetup setup = support::SampledGraphSetupOf(
        {{.loanSum = 100.0f, .taxRate = 0.2f, .periods = 100, .accrualRate = 0.05f}, step});
    const QRectF plot(0, 0, 7000, 4000);
    const app::ChartScale scale = app::ChartScaleOf(setup, plot);
    std::uint64_t visited = 0;
    const std::vector<QPolygonF> lines = app::CurvePolylines(setup, scale, &visited);
    QVERIFY(visited >= vertices - 1 && visited <= vertices + 1);
    QCOMPARE(lines.size(), std::size_t(1));
    const QPolygonF &line = lines.front();
    QVERIFY2(line.size() <= plot.width() + plot.height() + 2,
             qPrintable(QString::number(line.size())));
    QCOMPARE(line.front(), scale.device(0.0f, 100.0f));
    QCOMPARE(line.back().x(), plot.right());
    for (qsizetype i = 1; i + 1 < line.size(); ++i) {
        QVERIFY(std::floor(line[i].x()) != std::floor(line[i - 1].x()) ||
                std::floor(line[i].y()) != std::floor(line[i - 1].y()));
    }
}

void TestReport::fallingCurveIsClippedToThePlot()
{
    const core::GraphSetup setup = support::SampledGraphSetupOf(
        {{.loanSum = 1000.0f, .taxRate = 13.0f, .periods = 3, .accrualRate = 10.0f}, 1.0});
    const QRectF plot(10, 20, 3000, 2000);
    const app::ChartScale scale = app::ChartScaleOf(setup, plot);
    const std::vector<QPolygonF> lines = app::CurvePolylines(setup, scale);
    QCOMPARE(lines.size(), std::size_t(1));
    QCOMPARE(lines.front().size(), 2);
    QCOMPARE(lines.front().front(), scale.device(0.0f, 1000.0f));
    QCOMPARE(lines.front().back().y(), plot.bottom());
    QVERIFY(lines.front().back().x() > plot.left() && lines.front().back().x() < plot.left() + 10);
}

void TestReport::textOfASmallGraph_data()
{
    QTest::addColumn<Graph>("graph");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("whole sums, Russian") << Known << Russian
                                         << QStringList{"пятница, 25 декабря 2026 г.",
                                                        "Сумма кредита   100",
                                                        "0.2 (20 %)",
                                                        "0.05 (5 %)",
                                                        "Наибольшая сумма: 148",
                                                        "на последнем целом периоде (12): 148"};
    QTest::newRow("decimal sums and inputs as typed, Russian")
        << Fractional << Russian
        << QStringList{"0.13.5",
                       "0.13 (13 %)",
                       "10.4",
                       "0.035 (3.5 %)",
                       "0.5",
                       "Наибольшая сумма: 130.45",
                       "на последнем целом периоде (10): 130.45"};
    QTest::newRow("decimal sums, C locale")
        << Fractional << QLocale::c() << QStringList{"Friday, 25 December 2026", "130.45"};
}

void TestReport::textOfASmallGraph()
{
    QFETCH(Graph, graph);
    QFETCH(QLocale, locale);
    QFETCH(QStringList, expected);

    const app::Report report = reportOf(graph, locale);
    const QString path = m_dir.filePath(QStringLiteral("отчёт.pdf"));
    QCOMPARE(app::SaveReportPdf(path, report), QString());
    const QString text = pdfText(path);
    const QString flat = QString(text).replace(QRegularExpression(" {2,}"), "   ");
    for (const QString name :
         {"Наращенная сумма по простой ставке с налогом", "Сумма кредита", "Ставка налога",
          "Число периодов", "Ставка наращения", "Шаг", "S = P × (1 + i × n × (1 − t))", "Период",
          "Наращенная сумма", "Страница 1 из 1"}) {
        QVERIFY2(text.contains(name), qPrintable(name + "\n" + text));
    }
    for (const QString &part : expected) {
        QVERIFY2(flat.contains(part), qPrintable(part + "\n" + text));
    }
    const QStringList rows = tsvRows(report);
    QCOMPARE(rows.size(), int(graph.numbers.terms.periods) + 1);
    for (const QString &row : rows) {
        QVERIFY2(hasRow(text, row), qPrintable(row + "\n" + text));
    }
    QCOMPARE(pdfPages(path), 1);
}

void TestReport::fontsAreEmbedded()
{
    const QString path = m_dir.filePath(QStringLiteral("fonts.pdf"));
    QCOMPARE(app::SaveReportPdf(path, reportOf(Known, Russian)), QString());
    // name, type, encoding, emb, sub, uni, object, ID: emb is the fourth column from the end.
    const QStringList lines =
        run(QStringLiteral("pdffonts"), {path}).split(u'\n', Qt::SkipEmptyParts);
    QVERIFY2(lines.size() > 2, qPrintable(lines.join(u'\n')));
    for (const QString &line : lines.mid(2)) {
        const QStringList columns = line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        QVERIFY2(columns.size() >= 7 && columns[columns.size() - 5] == QLatin1String("yes"),
                 qPrintable(line));
        QVERIFY2(line.contains(QLatin1String("LiberationSans")), qPrintable(line));
    }
}

void TestReport::longTableFlowsOntoPages()
{
    const app::Report report = reportOf(Longest, Russian);
    const QString path = m_dir.filePath(QStringLiteral("long.pdf"));
    QCOMPARE(app::SaveReportPdf(path, report), QString());
    const int pages = pdfPages(path);
    QVERIFY2(pages > 10, qPrintable(QString::number(pages)));
    const QStringList text = pdfText(path).split(u'\f');
    QCOMPARE(text.size(), pages + 1); // a form feed ends every page
    std::map<int, QString> cells;
    for (int page = 1; page <= pages; ++page) {
        const QString &onPage = text[page - 1];
        QVERIFY2(onPage.contains(QStringLiteral("Страница %1 из %2").arg(page).arg(pages)),
                 qPrintable(onPage));
        QVERIFY2(onPage.contains(QRegularExpression("Период\\s+Наращенная сумма")),
                 qPrintable(QString::number(page)));
        if (page > 1) {
            cells.merge(tableCells(onPage));
        }
    }
    // From the first row of the second page to the end, every row once, as the TSV has it.
    QVERIFY(!cells.empty());
    const QStringList rows = tsvRows(report);
    const int firstLater = cells.begin()->first;
    QCOMPARE(int(cells.size()), int(rows.size()) - firstLater);
    for (const auto &[period, sum] : cells) {
        QCOMPARE(QStringLiteral("%1\t%2").arg(period).arg(sum), rows[period]);
    }
    for (int period = 0; period < firstLater; ++period) {
        QVERIFY2(hasRow(text[0], rows[period]), qPrintable(rows[period]));
    }
}

void TestReport::curveLiesBetweenTheAxes()
{
    const app::Report report = reportOf(Known, Russian);
    const QString path = m_dir.filePath(QStringLiteral("chart.pdf"));
    QCOMPARE(app::SaveReportPdf(path, report), QString());
    const QImage page = renderFirstPage(path, 100);
    QVERIFY(!page.isNull());

    const Run xAxis = longestRun(page, true);
    const Run yAxis = longestRun(page, false);
    QVERIFY2(xAxis.length() > 300 && yAxis.length() > 150,
             qPrintable(QStringLiteral("%1 %2").arg(xAxis.length()).arg(yAxis.length())));
    // The ticks at 0 stick out of both axes: the y axis's column and the x axis's row tell
    // where the plot's corner is.
    const double left = yAxis.at;
    const double right = xAxis.to;
    const double bottom = xAxis.at;
    const double top = yAxis.from;
    QVERIFY2(xAxis.from < left && yAxis.to > bottom,
             qPrintable(QStringLiteral("x axis %1 %2..%3, y axis %4 %5..%6")
                            .arg(xAxis.at)
                            .arg(xAxis.from)
                            .arg(xAxis.to)
                            .arg(yAxis.at)
                            .arg(yAxis.from)
                            .arg(yAxis.to)));
    const double yHigh = app::ChartScaleOf(report.setup, QRectF()).y.high;

    int columns = 0;
    for (int x = 0; x < page.width(); ++x) {
        int from = page.height();
        int to = -1;
        for (int y = 0; y < page.height(); ++y) {
            if (isCurvePixel(page.pixel(x, y))) {
                from = std::min(from, y);
                to = std::max(to, y);
            }
        }
        if (to < 0) {
            continue;
        }
        ++columns;
        QVERIFY2(x >= left - 6 && x <= right + 3, qPrintable(QString::number(x)));
        QVERIFY2(from >= top - 6 && to <= bottom,
                 qPrintable(QStringLiteral("column %1: %2..%3 top %4 bottom %5")
                                .arg(x)
                                .arg(from)
                                .arg(to)
                                .arg(top)
                                .arg(bottom)));
        const double period = (x + 0.5 - left) / (right - left) * 12.0;
        if (period < 0.3 || period > 11.9) {
            continue; // the marker and the round caps
        }
        const double sum = 100.0 + 4.0 * period;
        const double expected = bottom - sum / yHigh * (bottom - top);
        QVERIFY2(
            expected >= from - 1.5 && expected <= to + 1.5,
            qPrintable(
                QStringLiteral("column %1: %2 not in %3..%4")
                    .arg(x)
                    .arg(expected)
                    .arg(from)
                    .arg(to) +
                QStringLiteral(" plot %1 %2 %3 %4").arg(left).arg(top).arg(right).arg(bottom)));
    }
    QVERIFY2(columns >= right - left, qPrintable(QString::number(columns)));
}

void TestReport::printerInPdfModeDrawsTheSameReport()
{
    const app::Report report = reportOf(Fractional, Russian);
    const QString saved = m_dir.filePath(QStringLiteral("saved.pdf"));
    QCOMPARE(app::SaveReportPdf(saved, report), QString());
    const QString printed = m_dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    printer.setPageLayout(app::ReportPageLayout(report.locale));
    QVERIFY(app::PaintReport(printer, report));
    QCOMPARE(pdfText(printed), pdfText(saved));
    QCOMPARE(pdfPages(printed), 1);
}

void TestReport::dateFromSourceDateEpoch()
{
    qputenv("SOURCE_DATE_EPOCH", QByteArray::number(FixedDate));
    QCOMPARE(app::ReportDate(), QDateTime::fromSecsSinceEpoch(FixedDate, QTimeZone::utc()));
    qputenv("SOURCE_DATE_EPOCH", "not a number");
    QVERIFY(std::abs(app::ReportDate().secsTo(QDateTime::currentDateTime())) < 60);
    qunsetenv("SOURCE_DATE_EPOCH");
    QVERIFY(std::abs(app::ReportDate().secsTo(QDateTime::currentDateTime())) < 60);
}

void TestReport::pageLayoutFollowsTheLocale_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<int>("paper");
    QTest::addColumn<QMarginsF>("millimetres");
    QTest::newRow("Russian: A4, wide left margin")
        << Russian << int(QPageSize::A4) << QMarginsF(30, 20, 15, 20);
    QTest::newRow("United States: Letter, an inch")
        << QLocale(QLocale::English, QLocale::UnitedStates) << int(QPageSize::Letter)
        << QMarginsF(25.4, 25.4, 25.4, 25.4);
    QTest::newRow("Germany: A4, 25 mm") << QLocale(QLocale::German, QLocale::Germany)
                                        << int(QPageSize::A4) << QMarginsF(25, 25, 25, 25);
}

void TestReport::pageLayoutFollowsTheLocale()
{
    QFETCH(QLocale, locale);
    QFETCH(int, paper);
    QFETCH(QMarginsF, millimetres);
    const QPageLayout layout = app::ReportPageLayout(locale);
    QCOMPARE(int(layout.pageSize().id()), paper);
    QCOMPARE(layout.orientation(), QPageLayout::Portrait);
    const QMarginsF margins = layout.margins(QPageLayout::Millimeter);
    QVERIFY2(std::abs(margins.left() - millimetres.left()) < 0.1 &&
                 std::abs(margins.top() - millimetres.top()) < 0.1 &&
                 std::abs(margins.right() - millimetres.right()) < 0.1 &&
                 std::abs(margins.bottom() - millimetres.bottom()) < 0.1,
             qPrintable(QStringLiteral("%1 %2 %3 %4")
                            .arg(margins.left())
                            .arg(margins.top())
                            .arg(margins.right())
                            .arg(margins.bottom())));
}

void TestReport::failedWriteChangesNothing_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("folder is a regular file") << QStringLiteral("earlier.pdf/отчёт.pdf");
    QTest::newRow("folder does not exist") << QStringLiteral("missing/отчёт.pdf");
    QTest::newRow("path is a folder") << QStringLiteral("folder");
}

void TestReport::failedWriteChangesNothing()
{
    QFETCH(QString, relative);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString earlier = dir.filePath(QStringLiteral("earlier.pdf"));
    QCOMPARE(app::SaveReportPdf(earlier, reportOf(Known, Russian)), QString());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QFile file(earlier);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);

    const QString reason =
        app::SaveReportPdf(dir.filePath(relative), reportOf(Fractional, Russian));
    QVERIFY(!reason.isEmpty());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), entries);
    QVERIFY(QDir(dir.filePath(QStringLiteral("folder"))).isEmpty());
}

void TestReport::menuSavesTheGraphShown()
{
    WindowFixture w;
    drawGraph(w, Fractional.typed);
    // Texts typed after the graph are not the graph's.
    w.fillGraph("7", "0.1", "3", "0.2", "1");
    const QString path = m_dir.filePath(QStringLiteral("из меню.pdf"));
    w.services.saveFileAnswer = path;
    w.form->graphReader()->saveReportAction()->trigger();

    QCOMPARE(w.services.saveQuestions.size(), 1);
    const FakeServices::SaveQuestion &question = w.services.saveQuestions.front();
    QCOMPARE(question.parent, w.form.get());
    QCOMPARE(question.title, QStringLiteral("Сохранить отчёт"));
    QVERIFY(question.path.endsWith(QStringLiteral("/отчёт.pdf")));
    QVERIFY(question.filter.contains(QStringLiteral("*.pdf")));
    QCOMPARE(question.suffix, QStringLiteral("pdf"));
    QVERIFY(w.services.boxes.isEmpty());

    const QString text = pdfText(path);
    const QString flat = QString(text).replace(QRegularExpression(" {2,}"), "   ");
    for (const QString part :
         {"Сумма кредита   100   100", "Ставка налога   0.13.5   0.13 (13 %)",
          "Число периодов   10.4   10", "Шаг   0.5   0.5", "Наибольшая сумма: 130.45"}) {
        QVERIFY2(flat.contains(part), qPrintable(part + "\n" + text));
    }
    // The rows as «Копировать значения» copies them, in the locale the window runs in.
    w.form->graphReader()->copyValuesAction()->trigger();
    QStringList rows = QGuiApplication::clipboard()->text().split(u'\n', Qt::SkipEmptyParts);
    rows.removeFirst();
    QCOMPARE(rows.size(), 11);
    for (const QString &row : rows) {
        QVERIFY2(hasRow(text, row), qPrintable(row + "\n" + text));
    }
}

void TestReport::defaultFolder_data()
{
    QTest::addColumn<bool>("documentsExist");
    QTest::newRow("documents folder") << true;
    QTest::newRow("no documents folder: home") << false;
}

void TestReport::defaultFolder()
{
    QFETCH(bool, documentsExist);
    QTemporaryDir config;
    QVERIFY(config.isValid());
    const QString documents = config.filePath(QStringLiteral("Документы"));
    if (documentsExist) {
        QVERIFY(QDir().mkdir(documents));
    }
    QFile dirs(config.filePath(QStringLiteral("user-dirs.dirs")));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
    dirs.close();
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

    WindowFixture w;
    drawGraph(w, Known.typed);
    w.form->graphReader()->saveReportAction()->trigger();
    if (oldConfig.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    QCOMPARE(w.services.saveQuestions.size(), 1);
    const QString folder = documentsExist ? documents : QDir::homePath();
    QCOMPARE(w.services.saveQuestions.front().path,
             QDir(folder).filePath(QStringLiteral("отчёт.pdf")));
}

void TestReport::failedSaveFromTheMenu_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("goneAtTheEnd"); // the folder, once the report is written
    QTest::newRow("folder is a regular file") << QStringLiteral("earlier.pdf/отчёт.pdf") << false;
    QTest::newRow("folder does not exist") << QStringLiteral("missing/отчёт.pdf") << false;
    QTest::newRow("folder removed before the report takes its name")
        << QStringLiteral("later/отчёт.pdf") << true;
}

void TestReport::failedSaveFromTheMenu()
{
    QFETCH(QString, relative);
    QFETCH(bool, goneAtTheEnd);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    WindowFixture w;
    drawGraph(w, Known.typed);
    w.services.saveFileAnswer = dir.filePath(QStringLiteral("earlier.pdf"));
    w.form->graphReader()->saveReportAction()->trigger();
    const QString before = readAll(w.services.saveFileAnswer);
    QVERIFY(!before.isEmpty());
    const QImage drawn = w.picture()->image();

    const QString path = dir.filePath(relative);
    if (goneAtTheEnd) {
        const QString folder = QFileInfo(path).path();
        QVERIFY(QDir().mkdir(folder));
        w.services.beforeCommit = [folder] { QDir(folder).removeRecursively(); };
    }
    w.services.saveFileAnswer = path;
    w.form->graphReader()->saveReportAction()->trigger();
    QCOMPARE(w.services.boxes.size(), 1);
    const FakeServices::Box &box = w.services.boxes.front();
    QVERIFY2(box.prompt.startsWith(
                 QStringLiteral("Не удалось сохранить отчёт в файл «%1»: ").arg(path)) &&
                 box.prompt.size() > path.size() + 40,
             qPrintable(box.prompt));
    QCOMPARE(box.title, QStringLiteral("Ошибка при сохранении"));
    QCOMPARE(box.buttons, platform::MsgBoxButtons::OkExclamation);
    QCOMPARE(readAll(dir.filePath(QStringLiteral("earlier.pdf"))), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"earlier.pdf"});
    QCOMPARE(w.picture()->image(), drawn);
}

void TestReport::menuPrints_data()
{
    QTest::addColumn<bool>("printed");
    QTest::newRow("printed") << true;
    QTest::newRow("dialog cancelled") << false;
}

void TestReport::menuPrints()
{
    QFETCH(bool, printed);
    WindowFixture w;
    drawGraph(w, Known.typed);
    const QString path = m_dir.filePath(QStringLiteral("напечатано.pdf"));
    QFile::remove(path);
    w.services.printFile = printed ? path : QString();
    w.form->graphReader()->printAction()->trigger();
    QCOMPARE(w.services.printRequests, 1);
    QVERIFY(w.services.boxes.isEmpty());
    QCOMPARE(QFile::exists(path), printed);
    if (printed) {
        const QString text = pdfText(path);
        QVERIFY2(text.contains(app::ReportTitle()), qPrintable(text));
        QVERIFY2(hasRow(text, QStringLiteral("12\t148")), qPrintable(text));
        QCOMPARE(pdfPages(path), 1);
    }
}

void TestReport::shortcutsWorkFromThePicture()
{
    WindowFixture w;
    drawGraph(w, Known.typed);
    platform::PictureBox *box = w.picture();
    w.services.SetFocus(box);
    QTest::keyClick(box, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(w.services.printRequests, 1);
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.services.saveQuestions.size(), 1);
    QCOMPARE(w.services.saveQuestions.front().title, QStringLiteral("Сохранить отчёт"));
    // Elsewhere in the window the keys are not the picture's.
    w.services.SetFocus(w.buttons().Command1);
    QTest::keyClick(w.buttons().Command1, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(w.services.printRequests, 1);
}

void TestReport::printDialogPrintsOnlyWhenAccepted_data()
{
    QTest::addColumn<bool>("accept");
    QTest::newRow("printed") << true;
    QTest::newRow("cancelled") << false;
}

void TestReport::printDialogPrintsOnlyWhenAccepted()
{
    QFETCH(bool, accept);
    const app::Report report = reportOf(Known, Russian);
    const QString path = m_dir.filePath(QStringLiteral("диалог.pdf"));
    QFile::remove(path);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);

    // The dialog runs its own loop; a timer finds it there, looks at its preview and answers.
    bool seen = false;
    bool previewTab = false;
    std::function<void(int)> answer = [&](int triesLeft) {
        auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
        if (dialog == nullptr) {
            if (triesLeft > 0) {
                QTimer::singleShot(10, qApp, [&answer, triesLeft] { answer(triesLeft - 1); });
            }
            return;
        }
        seen = true;
        for (const QPrintPreviewWidget *preview : dialog->findChildren<QPrintPreviewWidget *>()) {
            previewTab = previewTab || preview->windowTitle() == QStringLiteral("Просмотр");
        }
        accept ? dialog->accept() : dialog->reject();
    };
    QTimer::singleShot(0, qApp, [&answer] { answer(300); });
    int painted = 0;
    platform::QtFormServices services(platform::SaveDialogs::QtWidgets);
    services.Print(nullptr, printer, [&](QPrinter &device) {
        ++painted;
        QVERIFY(app::PaintReport(device, report));
    });
    QVERIFY(seen);
    QVERIFY(previewTab);
    QCOMPARE(painted, accept ? 1 : 0);
    QCOMPARE(QFile::exists(path), accept);
    if (accept) {
        QVERIFY(pdfText(path).contains(app::ReportTitle()));
    }
}

QTEST_MAIN(TestReport)
#include "test_report.moc"
