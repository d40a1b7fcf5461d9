// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/captions.h"
#include "app/report/chart.h"
#include "app/report/money.h"
#include "app/report/report.h"
#include "app/report/report_content.h"
#include "app/report/table.h"
#include "app/window/graph_readout.h"
#include "core/accrued_sum.h"
#include "core/loan_terms.h"
#include "platform/form_services.h"
#include "platform/print_support.h"
#include "tests/support/graph_setup_builder.h"
#include "tests/support/pdf_reader.h"
#include "tests/support/reference_arithmetic.h"
#include "tests/support/sample_reports.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPageRanges>
#include <QPainter>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QRegularExpression>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimeZone>
#include <QTimer>
#include <QtTest>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <ctime>
#include <functional>
#include <limits>
#include <map>
#include <memory>

namespace {

using Graph = support::ReportedGraph;
// Seconds since the epoch in UTC. dateFromSourceDateEpoch passes this number through the
// environment and expects the same second back.
constexpr qint64 FixedDate = support::FixedReportDate;
// Digit groups part with a no-break space and decimals follow a comma. tableCells relies on that
// comma to find where a sum ends, so it can read reports in this locale but not in the American
// one.
const QLocale Russian(QLocale::Russian, QLocale::Russia);

using support::hasRow;
using support::pdfPages;
using support::pdfPageText;
using support::pdfText;
using support::popplerOutput;
using support::ReportOf;
using support::tsvRows;

// A loan of 100 at 0.05 with tax 0.2 over 12 periods, so the sum grows by 100 × 0.05 × 0.8 = 4 a
// period and ends at 148. curveLiesBetweenTheAxes has 100 + 4n and the 12 written into it, so a
// change of these terms must be carried there.
const Graph &Known = support::KnownGraph;
// A loan of 100 at 0.035 with tax 0.13 over 10 periods: interest 35, tax 4.55, final sum 130.45.
// Several tests have these figures written out as text.
const Graph &Fractional = support::FractionalGraph;
// Its table takes more than ten pages, which the tests of paging, page ranges and the preview
// depend on.
const Graph &Longest = support::LongestGraph;
// The longest report with sums beyond 10^7: 42 860 936 at its end.
const Graph LargeSums{
    {{.loanSum = 100000.0f, .taxRate = 0.13f, .periods = 32767, .accrualRate = 0.015f}, 0.5},
    {.loanSum = "100000",
     .taxRate = "0.13",
     .periods = "32767",
     .accrualRate = "0.015",
     .step = "0.5"}};
// Commas part the groups and a point starts the decimals. Beside the Russian locale it shows up
// any text that has one separator style fixed in it.
const QLocale American(QLocale::English, QLocale::UnitedStates);

// A graph of whole inputs typed as the report prints them, step 1.
Graph typedGraph(float loan, float tax, std::int16_t periods, float rate, const char *loanText,
                 const char *taxText, const char *rateText)
{
    return Graph{
        {{.loanSum = loan, .taxRate = tax, .periods = float(periods), .accrualRate = rate}, 1.0},
        {.loanSum = loanText,
         .taxRate = taxText,
         .periods = QString::number(periods),
         .accrualRate = rateText,
         .step = "1"}};
}

// A sum as the report prints it, in kopecks: digit groups and the separator as the locale
// has them.
qint64 printedKopecks(QString text, const QLocale &locale)
{
    // Plain spaces go as well as no-break ones, since the text extracted from a PDF may hold
    // either: "42 860 936,00" becomes "42860936,00".
    text.remove(QChar(0x00a0)).remove(u' ').remove(locale.groupSeparator());
    // This comes after the groups are removed. In a locale that groups with a point, the new
    // decimal point would otherwise be taken out along with the group separators.
    text.replace(locale.decimalPoint(), QStringLiteral("."));
    text.replace(locale.negativeSign(), QStringLiteral("-"));
    const qsizetype point = text.indexOf(u'.');
    bool ok = point == text.size() - 3;
    const qint64 whole = text.left(point).toLongLong(&ok);
    const qint64 cents = text.mid(point + 1).toLongLong();
    // The sign is read from the text and not from the whole part, because "-0.50" has a whole part
    // of 0. For "-1234.50" the cents are subtracted: -123400 - 50 = -123450. A whole part that
    // does not parse gives the lowest qint64.
    return !ok ? std::numeric_limits<qint64>::min()
               : (text.startsWith(u'-') ? whole * 100 - cents : whole * 100 + cents);
}

// A single's exact value in kopecks, rounded half away from zero by integer arithmetic: the
// single is m·2^e with a whole m of 24 bits, so 100·m·2^e is a whole number or a fraction with
// a power of two below it. Only for sums below 10^15, which the report writes to the kopeck.
qint64 singleKopecks(float value)
{
    int exponent = 0;
    const float fraction = std::frexp(std::fabs(value), &exponent);
    const auto significand = static_cast<__int128>(std::ldexp(fraction, 24));
    exponent -= 24;
    if (exponent < -100) {
        return 0; // below 2^-76, far under half a kopeck
    }
    __int128 kopecks = 100 * significand;
    if (exponent >= 0) {
        kopecks <<= exponent;
    } else {
        const __int128 below = __int128(1) << -exponent;
        kopecks = (2 * kopecks + below) / (2 * below);
    }
    return static_cast<qint64>(value < 0 ? -kopecks : kopecks);
}

// The figure after `label` on a line of the text.
QString figureAfter(const QString &text, const QString &label)
{
    // The label is escaped because callers pass text such as "): ", whose bracket would break the
    // pattern. The first match in the text wins and the figure runs to the end of its line; the
    // blanks skipped before it may include a line break. Without a match the result is a null
    // string.
    const QRegularExpressionMatch match =
        QRegularExpression(QRegularExpression::escape(label) + QStringLiteral("\\s*([^\\n]+)"))
            .match(text);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// The period-sum pairs on lines of digits alone (the table's body on a later page).
std::map<int, QString> tableCells(const QString &page)
{
    std::map<int, QString> cells;
    const QRegularExpression letters(QStringLiteral("\\p{L}"));
    for (const QString &line : page.split(u'\n')) {
        // A line with any letter is a heading, the footer or other prose. The dash that may stand
        // for a sum is not a letter, so rows holding it stay.
        if (line.contains(letters)) {
            continue;
        }
        // A period, then its sum, whose digit groups pdftotext may part: up to its decimals.
        const QStringList tokens =
            QString(line).replace(QChar(0x00a0), u' ').split(u' ', Qt::SkipEmptyParts);
        // The loop has no step of its own, because the body consumes a varying number of tokens.
        // "7159 9 442 495,00" gives period 7159, then "9", "442" and "495,00" as one sum, and the
        // next token starts the next pair on the same line. A lone token at the end of a line is
        // dropped.
        for (qsizetype i = 0; i + 1 < tokens.size();) {
            const int period = tokens[i++].toInt();
            QStringList sum;
            while (i < tokens.size()) {
                sum << tokens[i++];
                // A comma marks the token with the decimals, the last of a sum. Without this stop
                // the next pair's period would be swallowed into the sum.
                if (sum.back().contains(u',') || sum.back() == QStringLiteral("—")) {
                    break;
                }
            }
            // The parts are joined with no-break spaces, as the TSV rows this is compared with
            // have them.
            cells[period] = sum.join(QChar(0x00a0));
        }
    }
    return cells;
}

// The first page at `dpi` as an image.
QImage renderFirstPage(const QString &pdf, int dpi)
{
    const QString prefix = pdf + QStringLiteral(".page");
    // With -singlefile pdftoppm adds no page number to the prefix, so the image's name is known
    // beforehand. If no file appears, the QImage returned is null, which the caller checks.
    popplerOutput(QStringLiteral("pdftoppm"), {"-r", QString::number(dpi), "-f", "1", "-l", "1",
                                               "-singlefile", "-png", pdf, prefix});
    return QImage(prefix + QStringLiteral(".png"));
}

bool isAxisPixel(QRgb pixel)
{
    // The three channels must be equal, so coloured pixels fail, and below 0x80, so the light
    // greys at a line's smoothed edge fail too.
    return qRed(pixel) < 0x80 && qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel);
}

bool isCurvePixel(QRgb pixel)
{
    // White and the greys fail on green and blue, which must both stay low. The start marker is
    // red as well, so its pixels count as curve.
    return qRed(pixel) > 200 && qGreen(pixel) < 120 && qBlue(pixel) < 120;
}

// The longest run of axis pixels in a row or a column.
struct Run
{
    // The row of a horizontal run or the column of a vertical one; -1 as long as none was found.
    int at = -1;
    int from = 0;
    // Both ends are inclusive, so the defaults 0 and -1 give the length -1 - 0 + 1 = 0 and the
    // first real run beats them.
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
        // The index goes one past the last pixel. That extra step counts as no axis, which closes
        // a run reaching the image's edge; without it such a run would be lost.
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
                // The comparison is strict, so among runs of equal length the first one found
                // stays: the topmost row or the leftmost column of a line several pixels thick.
                if (i - start > best.length()) {
                    best = Run{l, start, i - 1};
                }
                start = -1;
            }
        }
    }
    return best;
}

// What a print dialog answered by answerPrintDialog showed.
struct PrintDialogAnswer
{
    // Stays false when no print dialog came up within the tries, by default 300 of them 10 ms
    // apart, so about three seconds.
    bool seen = false;
    bool previewTab = false;
    // True when the file name field was there and open for typing after the last printer of the
    // list was chosen. Without it the dialog is cancelled even if it was to be accepted.
    bool fileChosen = false;
};

// Finds the print dialog in its own loop (a timer tries every 10 ms) and answers it: never on
// the system's default printer, which it opens on where there is one, but on the file printer,
// the list's last entry whatever the language names it, printing into `path`. Accepts it when
// `accept` and the file printer could be chosen, else cancels it.
void answerPrintDialog(PrintDialogAnswer *answer, const QString &path, bool accept,
                       int triesLeft = 300)
{
    // Another kind of modal widget, or none, gives null here and counts as "not there yet". The
    // caller's answer must outlive the tries still pending, since they write through this pointer.
    auto *dialog = qobject_cast<QPrintDialog *>(QApplication::activeModalWidget());
    if (dialog == nullptr) {
        if (triesLeft > 0) {
            // A new timer is set instead of waiting here, because the dialog can come up only
            // while the event loop runs. Each try carries one less in triesLeft, so the chain
            // ends.
            QTimer::singleShot(10, qApp,
                               [=] { answerPrintDialog(answer, path, accept, triesLeft - 1); });
        }
        return;
    }
    answer->seen = true;
    for (const QPrintPreviewWidget *preview : dialog->findChildren<QPrintPreviewWidget *>()) {
        answer->previewTab =
            answer->previewTab || preview->windowTitle() == QStringLiteral("Просмотр");
    }
    auto *printers = dialog->findChild<QComboBox *>(QStringLiteral("printers"));
    if (printers != nullptr && printers->count() > 0) {
        // The choice comes before the file name field is looked at, because whether that field is
        // open depends on the printer chosen.
        printers->setCurrentIndex(printers->count() - 1);
        auto *file = dialog->findChild<QLineEdit *>(QStringLiteral("filename"));
        if (file != nullptr) {
            file->setText(path);
        }
        answer->fileChosen = file != nullptr && file->isEnabled();
    }
    // The condition reads as (accept && fileChosen). Either branch closes the dialog, which lets
    // the blocked Print call return to the test.
    accept && answer->fileChosen ? dialog->accept() : dialog->reject();
}

// The report printed as the window prints it: the job as the print module reads it off the
// printer.
bool printJob(QPrinter &printer, const app::Report &report)
{
    QString error;
    platform::PrintSupport *support = platform::LoadedPrintSupport(&error);
    if (support == nullptr) {
        qWarning("%s", qPrintable(error));
        return false;
    }
    return app::PrintReport(printer, support->takeJob(printer), report);
}

} // namespace

class TestReport : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this by name before each test function and each data row.
    void init();

    void roundAxis_data();
    void roundAxis();
    void tickLabelsFollowTheLocale();
    void curveVerticesAreTheCurvePass();
    void denseCurveKeepsOnePointPerPixel_data();
    void denseCurveKeepsOnePointPerPixel();
    void fallingCurveIsDrawnWhole();
    void curvePointsWhateverThePassMode_data();
    void curvePointsWhateverThePassMode();

    void money_data();
    void money();
    void breakdownAddsUp_data();
    void breakdownAddsUp();
    void longestReportHasNoExponent_data();
    void longestReportHasNoExponent();
    void tableStaysAboveTheFooterAndAlignsDecimals();
    void periodTicksAreWholeAndEndOnTheLastPeriod_data();
    void periodTicksAreWholeAndEndOnTheLastPeriod();
    void startMarkerIsDrawn_data();
    void startMarkerIsDrawn();
    void lastVertexIsMarkedWithItsValue();
    void dateInAnyTimeZone_data();
    void dateInAnyTimeZone();
    void pdfMetadata();
    void printerPagesCopiesAndCollation_data();
    void printerPagesCopiesAndCollation();
    void printDialogPrintsTheRangeChosen();
    void printerPageListPrintsExactlyThosePages_data();
    void printerPageListPrintsExactlyThosePages();
    void printerThatMakesCopiesGetsOneSet();
    void jobOptionsPageListPrintsThosePages();
    void tableGroupsOnEveryPaper_data();
    void tableGroupsOnEveryPaper();
    void firstPageFillsUnderTheChart();
    void previewWindowShowsThePages();
    void textOfASmallGraph_data();
    void textOfASmallGraph();
    void fontsAreEmbedded();
    void longTableFlowsOntoPages();
    void tableDigitsStandInColumns();
    void curveLiesBetweenTheAxes();
    void sumAxisSpansTheCurve_data();
    void sumAxisSpansTheCurve();
    void endLabelSaysItsPeriod_data();
    void endLabelSaysItsPeriod();
    void endLabelKeepsClearOfTheCurve_data();
    void endLabelKeepsClearOfTheCurve();
    void chartLabelsKeepApart_data();
    void chartLabelsKeepApart();
    void hugeSumsKeepTheTableGroups();
    void tableAlignsByTheMeasuredAdvances_data();
    void tableAlignsByTheMeasuredAdvances();
    void hugeAxisTicksShareTheirDecimals();
    void termBeyondTheSingleRangeSaidPlainly();
    void printerInPdfModeDrawsTheSameReport();
    void dateFromSourceDateEpoch();
    void localDateAndTimeWithoutSourceDateEpoch();
    void pageLayoutFollowsTheLocale_data();
    void pageLayoutFollowsTheLocale();
    void firstPageTextStaysInsideTheMargins_data();
    void firstPageTextStaysInsideTheMargins();

    void printDialogPrintsOnlyWhenAccepted_data();
    void printDialogPrintsOnlyWhenAccepted();

private:
    // Removed with its files when the object is destroyed. Rows of one test write to the same file
    // name in it, so a file left by the row before is still there unless overwritten or removed.
    QTemporaryDir m_dir;
};

void TestReport::init()
{
    // A failure in init makes Qt Test skip the test function, so no test goes on to write into a
    // directory that does not exist.
    QVERIFY(m_dir.isValid());
}

void TestReport::roundAxis_data()
{
    QTest::addColumn<double>("high");
    // The largest number of steps, not of ticks: an axis to 1.0 with a step of 0.1 has ten steps
    // and eleven ticks, and passes with 10 here.
    QTest::addColumn<int>("most");
    QTest::addColumn<bool>("roundUp");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("top");
    QTest::addColumn<int>("decimals");

    // A step of 10 would need 15 steps for 148, above the 8 allowed; 20 needs 7.4, rounded up to
    // 8, hence 8 × 20 = 160.
    QTest::newRow("sum 148 ends at the tick 160") << 148.0 << 8 << true << 20.0 << 160.0 << 0;
    QTest::newRow("12 periods tick every 2") << 12.0 << 10 << false << 2.0 << 12.0 << 0;
    QTest::newRow("1 period tick every tenth") << 1.0 << 10 << false << 0.1 << 1.0 << 1;
    // 2000 would need more than 16 steps, so the step is 5000. Without rounding up, the axis ends
    // at 32767 itself, between two ticks.
    QTest::newRow("32767 periods tick every 5000")
        << 32767.0 << 10 << false << 5000.0 << 32767.0 << 0;
    QTest::newRow("sum 1087 ends at 1200") << 1087.0 << 8 << true << 200.0 << 1200.0 << 0;
    QTest::newRow("a round top stays") << 200.0 << 8 << true << 50.0 << 200.0 << 0;
    QTest::newRow("0 periods give 0 to 1") << 0.0 << 10 << false << 0.1 << 1.0 << 1;
    // 0.001 would need 13 steps; 0.002 needs 6.15, rounded up to 7, which gives 0.014 and three
    // decimals.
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
    // The tolerance is relative, because the top is a multiple of a step that may have no exact
    // binary form, such as 7 × 0.002.
    QVERIFY2(std::abs(axis.high - top) <= 1e-12 * top, qPrintable(QString::number(axis.high)));
    QCOMPARE(axis.decimals, decimals);
    // This check and the next fix the tick count from both sides: the last tick may not pass the
    // axis's end, beyond a rounding error, and one more tick must. For 32767 periods the last is
    // 30000 and the next would be 35000.
    QVERIFY(axis.tick(axis.tickCount() - 1) <= axis.high * (1 + 1e-12));
    QVERIFY(axis.tick(axis.tickCount()) > axis.high);
}

void TestReport::tickLabelsFollowTheLocale()
{
    const app::ChartAxis axis = app::RoundAxis(1.0, 10, false);
    QCOMPARE(axis.label(5, Russian), QStringLiteral("0,5"));
    QCOMPARE(axis.label(5, QLocale::c()), QStringLiteral("0.5"));
    // Close to the largest single. The rounded-up end, 7 × 5e37 = 3.5e38, no longer fits a single,
    // so the axis has to be computed in double to stay finite.
    const app::ChartAxis large = app::RoundAxis(3.4e38, 8, true);
    QVERIFY(std::isfinite(large.high));
    QCOMPARE(large.label(1, QLocale::c()), QStringLiteral("5e+37"));
    // A sum axis writes money, in words beyond 10^15, its zero as money still.
    app::ChartAxis sums = app::RoundAxis(1.84e31, 8, true);
    // Set after rounding: it changes how the labels are written, while the steps stay as RoundAxis
    // chose them.
    sums.money = true;
    QCOMPARE(sums.label(0, Russian), QStringLiteral("0,00"));
    QCOMPARE(sums.label(1, Russian), QStringLiteral("≈ 5,00 нониллиона"));
    app::ChartAxis small = app::RoundAxis(148.0, 8, true);
    small.money = true;
    QCOMPARE(small.label(1, Russian), QStringLiteral("20,00"));
}

void TestReport::curveVerticesAreTheCurvePass()
{
    // Steps of a tenth summed in double: the vertices fall where the window's counter puts
    // them (the eleventh at 0.9999999999999999, rounded to 1), not at k / 10.
    const core::GraphSetup setup = support::SampledGraphSetupOf(
        {{.loanSum = 1000.0f, .taxRate = 0.13f, .periods = 1, .accrualRate = 0.1f}, 0.1});
    const app::ChartScale scale = app::ChartScaleOf(setup, QRectF(100, 50, 8000, 4000));
    const app::CurveLines curve = app::CurvePolylines(setup, scale);
    const std::vector<QPolygonF> &lines = curve.polylines;
    QCOMPARE(curve.vertexCount, std::uint64_t(11));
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
    // 99999 steps across 100 periods, and one vertex more for the start.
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
    const app::CurveLines curve = app::CurvePolylines(setup, scale);
    const std::vector<QPolygonF> &lines = curve.polylines;
    const std::uint64_t visited = curve.vertexCount;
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

void TestReport::fallingCurveIsDrawnWhole()
{
    // 1000 × (1 + 10 × 3 × (1 − 13)) = −359 000: the sum axis spans 1000 down to it, on round
    // ticks of 50 000 (360 000 over about eight), from −400 000 to 50 000.
    const core::GraphSetup setup = support::SampledGraphSetupOf(
        {{.loanSum = 1000.0f, .taxRate = 13.0f, .periods = 3, .accrualRate = 10.0f}, 1.0});
    const QRectF plot(10, 20, 3000, 2000);
    const app::ChartScale scale = app::ChartScaleOf(setup, plot);
    QCOMPARE(scale.y.step, 50000.0);
    QCOMPARE(scale.y.low, -400000.0);
    QCOMPARE(scale.y.high, 50000.0);
    const std::vector<QPolygonF> lines = app::CurvePolylines(setup, scale).polylines;
    QCOMPARE(lines.size(), std::size_t(1));
    QCOMPARE(lines.front().size(), 4);
    // From (0, 1000) to (3, −359 000), in the plot: 2000 × 401 000 / 450 000 above its foot
    // at the start, 2000 × 41 000 / 450 000 at the end.
    QCOMPARE(lines.front().front(), QPointF(10, 20 + 2000 - 2000.0 * 401000 / 450000));
    QCOMPARE(lines.front().back(), QPointF(3010, 20 + 2000 - 2000.0 * 41000 / 450000));
}

void TestReport::curvePointsWhateverThePassMode_data()
{
    QTest::addColumn<float>("loanSum");
    QTest::addColumn<float>("taxRate");
    QTest::addColumn<float>("accrualRate");
    QTest::addColumn<std::int16_t>("periods");
    QTest::addColumn<double>("vertices");
    QTest::addColumn<QRectF>("plot");
    // The sum axis's top as a share of the one the chart would choose: below 1 the curve leaves
    // the plot and is clipped.
    QTest::addColumn<double>("sumAxisShare");

    const QRectF page(0, 0, 8031, 4488);
    // Pixels that straddle the plot's edges.
    const QRectF offset(100.3, 50.7, 7000.5, 3999.25);
    QTest::newRow("10^3 vertices")
        << 100.0f << 0.2f << 0.05f << std::int16_t(100) << 1e3 << page << 1.0;
    QTest::newRow("10^5 vertices")
        << 100.0f << 0.2f << 0.05f << std::int16_t(100) << 1e5 << page << 1.0;
    QTest::newRow("10^7 vertices")
        << 100.0f << 0.2f << 0.05f << std::int16_t(100) << 1e7 << page << 1.0;
    QTest::newRow("10^6 vertices, plot off the pixels")
        << 100.0f << 0.2f << 0.05f << std::int16_t(100) << 1e6 << offset << 1.0;
    QTest::newRow("10^6 vertices, leaving the plot's top")
        << 100.0f << 0.2f << 0.05f << std::int16_t(100) << 1e6 << offset << 0.6;
    QTest::newRow("falling through the plot's bottom")
        << 1000.0f << 13.0f << 10.0f << std::int16_t(3) << 1e6 << offset << 1.0;
    QTest::newRow("falling slowly through the plot's bottom")
        << 1000.0f << 1.5f << 1.0f << std::int16_t(3) << 1e6 << offset << 1.0;
    QTest::newRow("flat, tax 1") << 1000.0f << 1.0f << 10.0f << std::int16_t(30) << 1e6 << page
                                 << 1.0;
    QTest::newRow("32767 periods, 10^7 vertices")
        << 100.0f << 0.2f << 0.05f << std::int16_t(32767) << 1e7 << page << 1.0;
}

// The points a pass in blocks gives are those of a pass one value at a time; where the curve stays
// in the plot, both are those of the merging rule worked out here: the first vertex, then each
// vertex on another device pixel than the point kept before it, and the last vertex.
void TestReport::curvePointsWhateverThePassMode()
{
    QFETCH(float, loanSum);
    QFETCH(float, taxRate);
    QFETCH(float, accrualRate);
    QFETCH(std::int16_t, periods);
    QFETCH(double, vertices);
    QFETCH(QRectF, plot);
    QFETCH(double, sumAxisShare);
    const core::GraphSetup setup = support::SampledGraphSetupOf({{.loanSum = loanSum,
                                                                  .taxRate = taxRate,
                                                                  .periods = float(periods),
                                                                  .accrualRate = accrualRate},
                                                                 periods / (vertices - 0.5)});
    app::ChartScale scale = app::ChartScaleOf(setup, plot);
    scale.y.high *= sumAxisShare;
    // The chart's axis spans a falling curve whole; cut at 0 the curve leaves the plot through
    // its bottom, which the rows falling through it are for.
    if (taxRate > 1.0f) {
        scale.y.low = 0.0;
    }
    const app::CurveLines blocks = app::CurvePolylines(setup, scale);
    const app::CurveLines oneByOne =
        app::CurvePolylines(setup, scale, core::PassMode::CheckEveryCall);
    QCOMPARE(blocks.vertexCount, oneByOne.vertexCount);
    QCOMPARE(blocks.polylines, oneByOne.polylines);
    QCOMPARE(blocks.end.x, oneByOne.end.x);
    QCOMPARE(blocks.end.y, oneByOne.end.y);
    if (sumAxisShare < 1.0 || taxRate > 1.0f) {
        QVERIFY(blocks.polylines.size() >= 1);
        return;
    }
    QPolygonF expected;
    QPointF pending;
    bool hasPending = false;
    const double last = periods;
    for (double x = 0.0; !(x > last); x += setup.step) {
        const auto xs = float(x);
        const QPointF p = scale.device(xs, core::s(loanSum, accrualRate, taxRate, xs).value);
        QVERIFY(scale.plot.contains(p));
        if (!expected.isEmpty() && std::floor(p.x()) == std::floor(expected.back().x()) &&
            std::floor(p.y()) == std::floor(expected.back().y())) {
            pending = p;
            hasPending = true;
        } else {
            expected.append(p);
            hasPending = false;
        }
    }
    if (hasPending) {
        expected.append(pending);
    }
    QCOMPARE(blocks.polylines, std::vector<QPolygonF>{expected});
}

void TestReport::textOfASmallGraph_data()
{
    QTest::addColumn<Graph>("graph");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("expected");

    QTest::newRow("whole sums, Russian")
        << Known << Russian
        << QStringList{"пятница, 25 декабря 2026 г.",
                       "Сумма кредита 100,00\n",
                       "Ставка налога 0,2 (20 %)\n",
                       "Ставка наращения 0,05 (5 %)\n",
                       "Наибольшая сумма: 148,00",
                       "на последнем целом периоде (12): 148,00",
                       "Суммы вычислены в одинарной точности (около семи значащих цифр)"};
    QTest::newRow("typed texts that differ noted beside the value, Russian")
        << Fractional << Russian
        << QStringList{"Ставка налога 0,13 (13 %) введено «0.13.5»",
                       "Число периодов 10 введено «10.4»",
                       "Ставка наращения 0,035 (3,5 %)\n",
                       "Шаг 0,5\n",
                       "Наибольшая сумма: 130,45",
                       "на последнем целом периоде (10): 130,45"};
    QTest::newRow("a rate typed with a leading point, a step exactly as used")
        << Graph{{{.loanSum = 100.0f, .taxRate = 0.13f, .periods = 3, .accrualRate = 0.05f},
                  0.1234567},
                 {.loanSum = "100",
                  .taxRate = ".130",
                  .periods = "3",
                  .accrualRate = "0.05",
                  .step = "0.1234567"}}
        << Russian << QStringList{"Ставка налога 0,13 (13 %) введено «.130»", "Шаг 0,1234567\n"};
    QTest::newRow("decimal sums, C locale")
        << Fractional << QLocale::c()
        << QStringList{"пятница, 25 декабря 2026 г.", "130.45", "0.13 (13 %)"};
    QTest::newRow("the date in Russian under an English locale")
        << Known << American
        << QStringList{"пятница, 25 декабря 2026 г.", "Сумма кредита 100.00\n"};
}

void TestReport::textOfASmallGraph()
{
    QFETCH(Graph, graph);
    QFETCH(QLocale, locale);
    QFETCH(QStringList, expected);

    const app::Report report = ReportOf(graph, locale);
    const QString path = m_dir.filePath(QStringLiteral("отчёт.pdf"));
    // SaveReportPdf returns the reason for a failure; an empty string means the file was written.
    QCOMPARE(app::SaveReportPdf(path, report), QString());
    const QString text = pdfText(path);
    // pdftotext pads columns with spaces and the locale puts no-break spaces into numbers, so runs
    // of both become one space. Line breaks are kept, because some expected texts end in one.
    const QString flat = QString(text).replace(QRegularExpression("[ \u00a0]+"), " ");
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
    // The table starts at period 0, the loan itself, so 12 periods make 13 rows.
    QCOMPARE(rows.size(), int(graph.numbers.terms.periods) + 1);
    for (const QString &row : rows) {
        QVERIFY2(hasRow(text, row), qPrintable(row + "\n" + text));
    }
    QCOMPARE(pdfPages(path), 1);
}

void TestReport::fontsAreEmbedded()
{
    const QString path = m_dir.filePath(QStringLiteral("fonts.pdf"));
    QCOMPARE(app::SaveReportPdf(path, ReportOf(Known, Russian)), QString());
    // name, type, encoding, emb, sub, uni, object, ID: emb is the fourth column from the end.
    const QStringList lines =
        popplerOutput(QStringLiteral("pdffonts"), {path}).split(u'\n', Qt::SkipEmptyParts);
    // The first two lines are the heading and its rule. Without this check a PDF that lists no
    // fonts would pass, as the loop below would have nothing to look at.
    QVERIFY2(lines.size() > 2, qPrintable(lines.join(u'\n')));
    for (const QString &line : lines.mid(2)) {
        const QStringList columns = line.split(QRegularExpression("\\s+"), Qt::SkipEmptyParts);
        // Counted from the end, because a font type such as "CID TrueType" splits into two words.
        // After emb come sub, uni and the two numbers of the object ID, which puts emb fifth from
        // the end.
        QVERIFY2(columns.size() >= 7 && columns[columns.size() - 5] == QLatin1String("yes"),
                 qPrintable(line));
        QVERIFY2(line.contains(QLatin1String("LiberationSans")), qPrintable(line));
    }
}

void TestReport::longTableFlowsOntoPages()
{
    const app::Report report = ReportOf(Longest, Russian);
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
        // The first page also holds the chart, whose tick labels are lines of digits too and could
        // be taken for pairs of period and sum. Its rows are looked up one by one below instead.
        if (page > 1) {
            cells.merge(tableCells(onPage));
        }
    }
    // From the first row of the second page to the end, every row once, as the TSV has it.
    QVERIFY(!cells.empty());
    const QStringList rows = tsvRows(report);
    const int firstLater = cells.begin()->first;
    // Rows are indexed by period, so the later pages must hold those from firstLater to the last.
    // A row lost at a page break would make this count too small.
    QCOMPARE(int(cells.size()), int(rows.size()) - firstLater);
    for (const auto &[period, sum] : cells) {
        QCOMPARE(QStringLiteral("%1\t%2").arg(period).arg(sum), rows[period]);
    }
    for (int period = 0; period < firstLater; ++period) {
        QVERIFY2(hasRow(text[0], rows[period]), qPrintable(rows[period]));
    }
}

void TestReport::tableDigitsStandInColumns()
{
    const QString path = m_dir.filePath(QStringLiteral("columns.pdf"));
    QCOMPARE(app::SaveReportPdf(path, ReportOf(Longest, Russian)), QString());
    // Periods 100 to 999 and sums such as 105,00 to 148,00 on the first later pages: every
    // number of a length is as wide as any other («110» as «109»), as tabular digits are.
    std::map<qsizetype, std::pair<double, double>> widths;
    int numbers = 0;
    const QRegularExpression number(QStringLiteral("^\\d+(,\\d\\d)?$"));
    const std::vector<support::PdfWord> words = support::pdfWords(path, 2, 4);
    // The running heading above the table's header row is text, not the table.
    double headerTop = 0.0;
    for (const support::PdfWord &word : words) {
        if (word.text == app::PeriodCaption()) {
            headerTop = word.box.top();
            break;
        }
    }
    QVERIFY(headerTop > 0.0);
    for (const support::PdfWord &word : words) {
        if (word.box.top() < headerTop || !number.match(word.text).hasMatch()) {
            continue;
        }
        ++numbers;
        auto [at, added] = widths.try_emplace(word.text.size(), word.box.width(), word.box.width());
        at->second.first = std::min(at->second.first, word.box.width());
        at->second.second = std::max(at->second.second, word.box.width());
    }
    QVERIFY2(numbers > 1000, qPrintable(QString::number(numbers)));
    QVERIFY(widths.count(3) == 1 && widths.count(6) == 1);
    for (const auto &[length, range] : widths) {
        QVERIFY2(range.second - range.first < 0.01,
                 qPrintable(QStringLiteral("%1 characters: %2 to %3 pt")
                                .arg(length)
                                .arg(range.first)
                                .arg(range.second)));
    }
}

// The graphs the chart's tests draw: rising, flat (a tax of 1), falling below zero (a tax of
// 3), ending short of its last period, and sums beyond 10^15.
const Graph Flat = typedGraph(5000.0f, 1.0f, 12, 0.1f, "5000", "1", "0.1");
const Graph Falling = typedGraph(10.0f, 3.0f, 2, 0.5f, "10", "3", "0.5");
const Graph ShortEnd{
    {{.loanSum = 100.0f, .taxRate = 0.13f, .periods = 7, .accrualRate = 0.05f}, 0.3},
    {.loanSum = "100", .taxRate = "0.13", .periods = "7", .accrualRate = "0.05", .step = "0.3"}};
const Graph Huge = typedGraph(1e12f, 0.13f, 32767, 0.5f, "1000000000000", "0.13", "0.5");

// The sum axis's tick labels, top to bottom: the money figures that open the lines between
// the axis's name and the period axis's name.
QStringList sumTickLabels(const QString &page)
{
    QStringList labels;
    bool inChart = false;
    // A tick's label stands at the left of the page; the end's label, inside the plot, far
    // right of it.
    const QRegularExpression tick(
        QStringLiteral("^\\s{0,12}(-?\\d{1,3}(?: \\d{3})*,\\d\\d)(\\s{2,}|$)"));
    for (QString line : page.split(u'\n')) {
        line.replace(QChar(0x00a0), u' ');
        if (line.trimmed() == app::AccruedSumCaption()) {
            inChart = true;
            continue;
        }
        if (inChart && line.trimmed() == app::PeriodCaption()) {
            break;
        }
        const QRegularExpressionMatch match = tick.match(line);
        if (inChart && match.hasMatch()) {
            labels << match.captured(1);
        }
    }
    return labels;
}

// Rows of the page with nearly as many axis pixels as the richest one: the period axis, and
// a zero line where there is one (touching rows counted once).
int longHorizontalLines(const QImage &image)
{
    std::vector<int> runs;
    for (int y = 0; y < image.height(); ++y) {
        // Counted, not run: the curve crosses a zero line.
        int count = 0;
        for (int x = 0; x < image.width(); ++x) {
            count += isAxisPixel(image.pixel(x, y)) ? 1 : 0;
        }
        runs.push_back(count);
    }
    const int widest = *std::max_element(runs.begin(), runs.end());
    int lines = 0;
    for (std::size_t y = 0; y < runs.size(); ++y) {
        if (runs[y] >= widest * 9 / 10 && (y == 0 || runs[y - 1] < widest * 9 / 10)) {
            ++lines;
        }
    }
    return lines;
}

void TestReport::sumAxisSpansTheCurve_data()
{
    QTest::addColumn<Graph>("graph");
    QTest::addColumn<double>("largest");
    QTest::addColumn<double>("smallest");
    // The axis's ends, where the sums make them plain: empty where only the rules are checked.
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("bottom");
    QTest::addColumn<int>("lines");
    QTest::newRow("rising from 100 to 148") << Known << 148.0 << 100.0 << ""
                                            << "0,00" << 1;
    // 5000 flat: ticks of 1000, the top one past 5000.
    QTest::newRow("flat at 5000") << Flat << 5000.0 << 5000.0 << "6 000,00"
                                  << "0,00" << 1;
    // 10 down to −10: ticks of 5, each end one past the curve's, a zero line between.
    QTest::newRow("falling to -10") << Falling << 10.0 << -10.0 << "15,00"
                                    << "-15,00" << 2;
}

void TestReport::sumAxisSpansTheCurve()
{
    QFETCH(Graph, graph);
    QFETCH(double, largest);
    QFETCH(double, smallest);
    QFETCH(QString, top);
    QFETCH(QString, bottom);
    QFETCH(int, lines);
    const QString path = m_dir.filePath(QStringLiteral("axis.pdf"));
    QCOMPARE(app::SaveReportPdf(path, ReportOf(graph, Russian)), QString());
    const QStringList labels = sumTickLabels(pdfPageText(path, 1));
    QVERIFY2(labels.size() >= 3, qPrintable(labels.join(u'|')));
    std::vector<double> values;
    for (const QString &label : labels) {
        values.push_back(double(printedKopecks(label, Russian)) / 100);
    }
    // Round ticks evenly apart, 1, 2 or 5 times a power of ten; the top one strictly above the
    // largest sum, the bottom one at 0 or strictly below the smallest, 0 among them.
    const double step = values[0] - values[1];
    const double power = std::pow(10.0, std::floor(std::log10(step)));
    const double factor = std::round(step / power);
    QVERIFY2(std::abs(step / power - factor) < 1e-9 && (factor == 1 || factor == 2 || factor == 5),
             qPrintable(QString::number(step)));
    for (std::size_t i = 1; i < values.size(); ++i) {
        QVERIFY2(std::abs(values[i - 1] - values[i] - step) < 1e-9 * step,
                 qPrintable(labels.join(u'|')));
    }
    QVERIFY2(values.front() > largest, qPrintable(labels.join(u'|')));
    QVERIFY2(values.back() == 0.0 || values.back() < smallest, qPrintable(labels.join(u'|')));
    QVERIFY(std::find(values.begin(), values.end(), 0.0) != values.end());
    if (!top.isEmpty()) {
        QCOMPARE(labels.front(), top);
    }
    QCOMPARE(labels.back(), bottom);
    QCOMPARE(longHorizontalLines(renderFirstPage(path, 100)), lines);
}

void TestReport::endLabelSaysItsPeriod_data()
{
    QTest::addColumn<Graph>("graph");
    QTest::addColumn<QString>("label");
    // Step 0.3 ends at 6.9, where the sum is 100 × (1 + 0.05 × 6.9 × 0.87) = 130.0150 → 130.01,
    // short of the period-7 sum 130.45 the summary and the table give.
    QTest::newRow("short of the last period") << ShortEnd << "130,01 (период 6,9)";
    QTest::newRow("at the last period") << Known << "148,00";
}

void TestReport::endLabelSaysItsPeriod()
{
    QFETCH(Graph, graph);
    QFETCH(QString, label);
    const QString path = m_dir.filePath(QStringLiteral("end.pdf"));
    QCOMPARE(app::SaveReportPdf(path, ReportOf(graph, Russian)), QString());
    const QString text = pdfPageText(path, 1);
    QVERIFY2(text.contains(label), qPrintable(text));
    if (!label.contains(u'(')) {
        QVERIFY2(!text.contains(label + QStringLiteral(" (период")), qPrintable(text));
    }
}

namespace {

// A label of the chart as read back: the words of one line a space or less apart. Words that
// overlap stay apart, so that two labels drawn over each other show as two boxes that meet.
struct ChartLabel
{
    QString text;
    QRectF box;
};

// The chart's labels on the first page: every word from the sum axis's name (right of the
// page's margin, where the summary's lines begin) down to the period axis's name.
std::vector<ChartLabel> chartLabels(const std::vector<support::PdfWord> &words)
{
    double margin = std::numeric_limits<double>::max();
    for (const support::PdfWord &word : words) {
        margin = std::min(margin, word.box.left());
    }
    const support::PdfWord *caption = nullptr;
    const support::PdfWord *periodCaption = nullptr;
    for (const support::PdfWord &word : words) {
        if (caption == nullptr && word.text == QStringLiteral("Наращенная") &&
            word.box.left() > margin + 1.0) {
            caption = &word;
        }
    }
    // The period axis's name is the first line of that word under the sum axis's; the
    // table's header, further down, has it too.
    for (const support::PdfWord &word : words) {
        if (caption != nullptr && word.text == app::PeriodCaption() &&
            word.box.top() > caption->box.top() &&
            (periodCaption == nullptr || word.box.top() < periodCaption->box.top())) {
            periodCaption = &word;
        }
    }
    if (caption == nullptr || periodCaption == nullptr) {
        return {};
    }
    std::vector<support::PdfWord> chart;
    for (const support::PdfWord &word : words) {
        if (word.box.top() >= caption->box.top() - 0.5 &&
            word.box.bottom() <= periodCaption->box.bottom() + 0.5) {
            chart.push_back(word);
        }
    }
    // By line, then from the left.
    std::sort(chart.begin(), chart.end(), [](const support::PdfWord &a, const support::PdfWord &b) {
        return std::abs(a.box.top() - b.box.top()) > 0.5 ? a.box.top() < b.box.top()
                                                         : a.box.left() < b.box.left();
    });
    std::vector<ChartLabel> labels;
    for (const support::PdfWord &word : chart) {
        if (!labels.empty()) {
            ChartLabel &last = labels.back();
            const double gap = word.box.left() - last.box.right();
            if (std::abs(word.box.top() - last.box.top()) < 0.5 &&
                std::abs(word.box.bottom() - last.box.bottom()) < 0.5 && gap >= 0.0 &&
                gap < 0.4 * word.box.height()) {
                last.text += u' ' + word.text;
                last.box = last.box.united(word.box);
                continue;
            }
        }
        labels.push_back({word.text, word.box});
    }
    return labels;
}

// The curve's own red within a box of the page rendered at `dpi`, a pixel in from its edges;
// `inked` counts the box's dark pixels, its text.
int curvePixelsIn(const QImage &page, int dpi, const QRectF &box, int *inked)
{
    const double scale = dpi / 72.0;
    const QRect pixels(
        QPoint(int(std::ceil(box.left() * scale)) + 1, int(std::ceil(box.top() * scale)) + 1),
        QPoint(int(box.right() * scale) - 1, int(box.bottom() * scale) - 1));
    int crossed = 0;
    *inked = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            crossed += isCurvePixel(page.pixel(x, y)) && qRed(page.pixel(x, y)) > 230 ? 1 : 0;
            *inked += qGray(page.pixel(x, y)) < 128 ? 1 : 0;
        }
    }
    return crossed;
}

} // namespace

void TestReport::endLabelKeepsClearOfTheCurve_data()
{
    QTest::addColumn<Graph>("graph");
    QTest::newRow("rising") << Known;
    QTest::newRow("flat") << Flat;
    QTest::newRow("falling below zero") << Falling;
    QTest::newRow("short of the last period") << ShortEnd;
    QTest::newRow("sums beyond 10^15, rising to the top") << Huge;
    // 100 × (1 + 0.0614 × 12 × 0.8) = 158.94, just under the tick 160.
    QTest::newRow("rising to just under a tick")
        << typedGraph(100.0f, 0.2f, 12, 0.0614f, "100", "0.2", "0.0614");
}

void TestReport::endLabelKeepsClearOfTheCurve()
{
    QFETCH(Graph, graph);
    const QString path = m_dir.filePath(QStringLiteral("clear.pdf"));
    QCOMPARE(app::SaveReportPdf(path, ReportOf(graph, Russian)), QString());
    // The chart lies between the sum axis's name and the period axis's; the label is the
    // rightmost text inside it with the words beside it on its line, right of the axis's name.
    const std::vector<support::PdfWord> words = support::pdfWords(path, 1, 1);
    // The lines of text start at the page's left margin; the sum axis's name right of it.
    double margin = std::numeric_limits<double>::max();
    for (const support::PdfWord &word : words) {
        margin = std::min(margin, word.box.left());
    }
    double chartTop = -1.0;
    double chartLeft = 0.0;
    double captionLeft = 0.0;
    double chartBottom = -1.0;
    for (const support::PdfWord &word : words) {
        if (word.text == app::PeriodCaption() && chartTop >= 0.0 && chartBottom < 0.0) {
            chartBottom = word.box.top();
        }
        if (chartTop < 0.0 && word.text == QStringLiteral("Наращенная") &&
            word.box.left() > margin + 1.0) {
            chartTop = word.box.bottom();
            chartLeft = word.box.right();
            captionLeft = word.box.left();
        }
    }
    QVERIFY(chartTop > 0.0 && chartBottom > chartTop);
    // The sum ticks' labels end where the axis's name begins; the top one is level with the
    // plot's top.
    double plotTop = -1.0;
    for (const support::PdfWord &word : words) {
        if (word.box.top() > chartTop && std::abs(word.box.right() - captionLeft) < 1.0 &&
            (plotTop < 0.0 || word.box.center().y() < plotTop)) {
            plotTop = word.box.center().y();
        }
    }
    QVERIFY(plotTop > chartTop);
    // The period ticks' labels under the plot, «0» first, are not in it.
    for (const support::PdfWord &word : words) {
        if (word.text == QStringLiteral("0") && word.box.top() > chartTop &&
            word.box.top() < chartBottom) {
            chartBottom = word.box.top();
        }
    }
    const support::PdfWord *last = nullptr;
    for (const support::PdfWord &word : words) {
        if (word.box.top() > chartTop && word.box.bottom() < chartBottom &&
            (last == nullptr || word.box.right() > last->box.right())) {
            last = &word;
        }
    }
    QVERIFY(last != nullptr);
    QRectF label = last->box;
    for (const support::PdfWord &word : words) {
        if (std::abs(word.box.top() - last->box.top()) < 0.5 && word.box.left() > chartLeft) {
            label = label.united(word.box);
        }
    }
    // No pixel of the curve (red) within the label's box.
    constexpr int Dpi = 150;
    int inked = 0;
    const int crossed = curvePixelsIn(renderFirstPage(path, Dpi), Dpi, label, &inked);
    QVERIFY2(inked > 0, "the label's box holds its text");
    // Inside the plot, under its top: the axis leaves the label its room.
    QVERIFY2(
        label.top() >= plotTop - 1.0,
        qPrintable(
            QStringLiteral("label at %1, the plot's top at %2").arg(label.top()).arg(plotTop)));
    QVERIFY2(crossed == 0, qPrintable(QStringLiteral("%1 curve pixels in the label at %2,%3")
                                          .arg(crossed)
                                          .arg(label.left())
                                          .arg(label.top())));
}

void TestReport::chartLabelsKeepApart_data()
{
    QTest::addColumn<Graph>("graph");
    QTest::newRow("rising") << Known;
    QTest::newRow("falling below zero") << Falling;
    QTest::newRow("flat") << Flat;
    QTest::newRow("short of the last period") << ShortEnd;
    QTest::newRow("sums beyond 10^15, worded ticks") << Huge;
    // 10^15 × (1 + 0.5 × 2 × (1 − 3)) = −10^15: worded ticks on both sides of zero.
    QTest::newRow("falling beyond -10^15, worded ticks")
        << typedGraph(1e15f, 3.0f, 2, 0.5f, "1000000000000000", "3", "0.5");
    // The last period's label beside the round tick before it, and sums near 4·10^7.
    QTest::newRow("32767 periods") << LargeSums;
}

void TestReport::chartLabelsKeepApart()
{
    QFETCH(Graph, graph);
    const QString path = m_dir.filePath(QStringLiteral("labels.pdf"));
    QCOMPARE(app::SaveReportPdf(path, ReportOf(graph, Russian)), QString());
    const std::vector<ChartLabel> labels = chartLabels(support::pdfWords(path, 1, 1));
    QStringList seen;
    for (const ChartLabel &label : labels) {
        seen << QStringLiteral("«%1» %2,%3 %4×%5")
                    .arg(label.text)
                    .arg(label.box.left())
                    .arg(label.box.top())
                    .arg(label.box.width())
                    .arg(label.box.height());
    }
    const QString all = seen.join(u'\n');
    // The two names, sum ticks down the left, period ticks along the bottom and the end's label:
    // the last inside the plot, right of where the sum axis's name begins and above the «0» of
    // the period ticks.
    QVERIFY2(labels.size() >= 8, qPrintable(all));
    const QRectF &caption = labels.front().box;
    QVERIFY2(labels.front().text == app::AccruedSumCaption(), qPrintable(all));
    double periodTicksTop = -1.0;
    for (const ChartLabel &label : labels) {
        if (label.text == QStringLiteral("0") && label.box.left() > caption.left() + 1.0) {
            periodTicksTop = label.box.top();
        }
    }
    QVERIFY2(periodTicksTop > caption.bottom(), qPrintable(all));
    int inside = 0;
    for (const ChartLabel &label : labels) {
        inside += label.box.left() > caption.left() + 1.0 && label.box.top() > caption.bottom() &&
                          label.box.bottom() < periodTicksTop
                      ? 1
                      : 0;
    }
    QVERIFY2(inside == 1, qPrintable(all));
    // No two boxes meet (a hundredth of a point of rounding allowed at their edges).
    for (std::size_t i = 0; i < labels.size(); ++i) {
        for (std::size_t j = i + 1; j < labels.size(); ++j) {
            const QRectF a = labels[i].box.adjusted(0.01, 0.01, -0.01, -0.01);
            const QRectF b = labels[j].box.adjusted(0.01, 0.01, -0.01, -0.01);
            QVERIFY2(!a.intersects(b), qPrintable(QStringLiteral("«%1» meets «%2»\n%3")
                                                      .arg(labels[i].text, labels[j].text, all)));
        }
    }
    // No label, the end's among them, holds a pixel of the curve.
    constexpr int Dpi = 150;
    const QImage page = renderFirstPage(path, Dpi);
    for (const ChartLabel &label : labels) {
        int inked = 0;
        const int crossed = curvePixelsIn(page, Dpi, label.box, &inked);
        QVERIFY2(inked > 0, qPrintable(label.text));
        QVERIFY2(
            crossed == 0,
            qPrintable(QStringLiteral("%1 curve pixels in «%2»").arg(crossed).arg(label.text)));
    }
}

void TestReport::hugeSumsKeepTheTableGroups()
{
    const QString path = m_dir.filePath(QStringLiteral("huge.pdf"));
    QCOMPARE(app::SaveReportPdf(path, ReportOf(Huge, Russian)), QString());
    const int pages = pdfPages(path);
    // Two groups of 64 rows a page hold the 32 768 rows in 257 pages; one group took 513.
    QVERIFY2(pages < 300, qPrintable(QString::number(pages)));
    const std::vector<support::PdfWord> words = support::pdfWords(path, pages, pages);
    int headers = 0;
    // The worded sums stand aligned on their own separator: with digits of one width, the
    // seven-digit counts («14,21245») end at one x in each group.
    std::map<int, std::pair<double, double>> ends;
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        headers += words[i].text == app::PeriodCaption() ? 1 : 0;
        if (words[i + 1].text == QStringLiteral("квадриллиона")) {
            QVERIFY2(QRegularExpression(QStringLiteral("^\\d\\d,\\d{5}$"))
                         .match(words[i].text)
                         .hasMatch(),
                     qPrintable(words[i].text));
            const int group = int(words[i].box.left() / 150);
            auto [at, added] = ends.try_emplace(group, words[i].box.right(), words[i].box.right());
            at->second.first = std::min(at->second.first, words[i].box.right());
            at->second.second = std::max(at->second.second, words[i].box.right());
        }
    }
    QCOMPARE(headers, 2);
    QCOMPARE(ends.size(), std::size_t(2));
    for (const auto &[group, range] : ends) {
        QVERIFY2(range.second - range.first < 0.01, qPrintable(QString::number(group)));
    }
}

void TestReport::tableAlignsByTheMeasuredAdvances_data()
{
    QTest::addColumn<int>("graph");
    QTest::addColumn<bool>("kerning");
    QTest::addColumn<QLocale>("locale");
    QTest::newRow("longest, as printed") << 0 << false << Russian;
    QTest::newRow("longest, kerned") << 0 << true << Russian;
    QTest::newRow("longest, American") << 0 << false << American;
    QTest::newRow("large sums, kerned") << 1 << true << Russian;
    QTest::newRow("sums in words") << 2 << false << Russian;
    QTest::newRow("sums in words, kerned") << 2 << true << Russian;
}

void TestReport::tableAlignsByTheMeasuredAdvances()
{
    QFETCH(int, graph);
    QFETCH(bool, kerning);
    QFETCH(QLocale, locale);
    const std::array<const Graph *, 3> graphs{&Longest, &LargeSums, &Huge};
    const app::ReportContent content =
        app::ContentOf(ReportOf(*graphs[std::size_t(graph)], locale));
    const app::TableCells &table = content.table;
    QBuffer buffer;
    QVERIFY(buffer.open(QIODevice::WriteOnly));
    QPdfWriter writer(&buffer);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(9);
    font.setKerning(kerning);
    const app::TableFlow flow(table, font, font, &writer, writer.width());
    // Every row's alignment, bit for bit, as Qt measures the texts one by one.
    const QFontMetricsF metrics(QFont(font, &writer), &writer);
    const auto bits = [](double value) { return std::bit_cast<quint64>(value); };
    int split = 0;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        const QString &period = table.rows[r][0];
        const QString &sum = table.rows[r][1];
        const qsizetype point = sum.indexOf(table.decimalPoint);
        split += point >= 0 ? 1 : 0;
        const double lead = point < 0 ? -metrics.horizontalAdvance(sum)
                                      : metrics.horizontalAdvance(sum.left(point));
        QVERIFY2(bits(flow.sumLead(r)) == bits(lead),
                 qPrintable(QStringLiteral("%1: %2 against %3")
                                .arg(sum)
                                .arg(flow.sumLead(r), 0, 'g', 17)
                                .arg(lead, 0, 'g', 17)));
        QVERIFY2(bits(flow.periodAdvance(r)) == bits(metrics.horizontalAdvance(period)),
                 qPrintable(period));
    }
    QCOMPARE(int(table.rows.size()), 32768);
    QVERIFY(split > 30000);
}

void TestReport::hugeAxisTicksShareTheirDecimals()
{
    // Sums up to 3·10^38: ticks of 5·10^37 (3·10^38 over about eight), the top one, 3.5·10^38,
    // beyond the single range; all in undecillions (10^36), with the decimal the finest needs
    // for three significant digits: 50,0 then 100,0, not 100.
    const app::ChartAxis axis = app::SumAxis(3e38, 3e38);
    QCOMPARE(axis.step, 5e37);
    QCOMPARE(axis.tickCount(), 8);
    QCOMPARE(axis.label(0, Russian), QStringLiteral("0,00"));
    QCOMPARE(axis.label(1, Russian), QStringLiteral("≈ 50,0 ундециллиона"));
    QCOMPARE(axis.label(2, Russian), QStringLiteral("≈ 100,0 ундециллиона"));
    QCOMPARE(axis.label(7, Russian), QStringLiteral("≈ 350,0 ундециллиона"));
    // The top tick is drawn where a single could not hold its value.
    const Graph nearTheTop{
        {{.loanSum = 3e38f, .taxRate = 0.13f, .periods = 1, .accrualRate = 1e-9f}, 1.0},
        {.loanSum = "3" + QString(38, u'0'),
         .taxRate = "0.13",
         .periods = "1",
         .accrualRate = "0.000000001",
         .step = "1"}};
    const QString path = m_dir.filePath(QStringLiteral("top.pdf"));
    QCOMPARE(app::SaveReportPdf(path, ReportOf(nearTheTop, Russian)), QString());
    const QString text = pdfPageText(path, 1);
    QVERIFY2(text.contains(QStringLiteral("≈ 350,0 ундециллиона")), qPrintable(text));
    QVERIFY2(!text.contains(QRegularExpression(QStringLiteral("≈ \\d+ ундециллиона"))),
             qPrintable(text));
}

void TestReport::termBeyondTheSingleRangeSaidPlainly()
{
    // A loan typed beyond the single range reads as infinity.
    const Graph beyond{{{.loanSum = std::numeric_limits<float>::infinity(),
                         .taxRate = 0.13f,
                         .periods = 12,
                         .accrualRate = 0.1f},
                        1.0},
                       {.loanSum = "1" + QString(39, u'0'),
                        .taxRate = "0.13",
                        .periods = "12",
                        .accrualRate = "0.1",
                        .step = "1"}};
    const QString path = m_dir.filePath(QStringLiteral("beyond.pdf"));
    QCOMPARE(app::SaveReportPdf(path, ReportOf(beyond, Russian)), QString());
    const QString text = pdfText(path);
    QVERIFY2(text.contains(QStringLiteral("Сумма кредита за пределами чисел одинарной точности")),
             qPrintable(text));
    // Nothing that could not be computed: no infinity, no «не число», no chart, no table.
    QVERIFY2(!text.contains(QStringLiteral("бесконечность")) &&
                 !text.contains(QStringLiteral("не число")),
             qPrintable(text));
    QVERIFY(!text.contains(app::PeriodCaption()));
    QCOMPARE(pdfPages(path), 1);
}

void TestReport::curveLiesBetweenTheAxes()
{
    const app::Report report = ReportOf(Known, Russian);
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
    // The right end of the x axis is period 12 and the top of the y axis is the sum yHigh. With
    // the corner at 0 these turn pixels into periods and sums.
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
    // Just the axis's rounded end is needed, which does not depend on the plot, so an empty
    // rectangle will do. For the largest sum 148 it is 160.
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
        // The margin is wider on the left, where the marker around the start point reaches past
        // the y axis.
        QVERIFY2(x >= left - 6 && x <= right + 3, qPrintable(QString::number(x)));
        QVERIFY2(from >= top - 6 && to <= bottom,
                 qPrintable(QStringLiteral("column %1: %2..%3 top %4 bottom %5")
                                .arg(x)
                                .arg(from)
                                .arg(to)
                                .arg(top)
                                .arg(bottom)));
        // The half takes the column's centre, where the curve's height is compared.
        const double period = (x + 0.5 - left) / (right - left) * 12.0;
        if (period < 0.3 || period > 11.9) {
            continue; // the marker and the round caps
        }
        const double sum = 100.0 + 4.0 * period;
        // Image rows grow downwards, hence the subtraction from the bottom. At period 6 the sum is
        // 124, so the curve lies 124 / 160 = 0.775 of the way up.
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
    // At least one column with curve pixels for each pixel of the x axis's length, so a curve with
    // wide gaps or one that stops early fails.
    QVERIFY2(columns >= right - left, qPrintable(QString::number(columns)));
}

void TestReport::printerInPdfModeDrawsTheSameReport()
{
    const app::Report report = ReportOf(Fractional, Russian);
    const QString saved = m_dir.filePath(QStringLiteral("saved.pdf"));
    QCOMPARE(app::SaveReportPdf(saved, report), QString());
    const QString printed = m_dir.filePath(QStringLiteral("printed.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printed);
    // The layout has to be set before painting, since it decides where lines and pages break; the
    // text could not match the saved file's otherwise.
    printer.setPageLayout(app::ReportPageLayout(report.locale));
    QVERIFY(app::PaintReport(printer, report));
    QCOMPARE(pdfText(printed), pdfText(saved));
    QCOMPARE(pdfPages(printed), 1);
}

void TestReport::dateFromSourceDateEpoch()
{
    qputenv("SOURCE_DATE_EPOCH", QByteArray::number(FixedDate));
    QCOMPARE(app::ReportDate(), QDateTime::fromSecsSinceEpoch(FixedDate, QTimeZone::utc()));
    // A value that is no number falls back to the current time. The minute allowed covers the time
    // between the two clock readings.
    qputenv("SOURCE_DATE_EPOCH", "not a number");
    QVERIFY(std::abs(app::ReportDate().secsTo(QDateTime::currentDateTime())) < 60);
    qunsetenv("SOURCE_DATE_EPOCH");
    QVERIFY(std::abs(app::ReportDate().secsTo(QDateTime::currentDateTime())) < 60);
}

void TestReport::localDateAndTimeWithoutSourceDateEpoch()
{
    // Tokyo keeps +9 all year: a date and time in UTC or in another zone would differ.
    const QByteArray zoneBefore = qgetenv("TZ");
    qputenv("TZ", "Asia/Tokyo");
    tzset();
    qunsetenv("SOURCE_DATE_EPOCH");
    const std::time_t before = std::time(nullptr);
    app::Report report = ReportOf(Known, American);
    report.date = app::ReportDate();
    const std::time_t after = std::time(nullptr);
    const QString path = m_dir.filePath(QStringLiteral("local.pdf"));
    const QString reason = app::SaveReportPdf(path, report);
    // The date and time as the C library gives them in that zone, written as Russian writes
    // them, whatever the locale's language.
    static constexpr std::array<const char *, 12> Months{
        "января", "февраля", "марта",    "апреля",  "мая",    "июня",
        "июля",   "августа", "сентября", "октября", "ноября", "декабря"};
    QStringList expected;
    for (const std::time_t at : {before, after}) {
        std::tm local{};
        localtime_r(&at, &local);
        expected << QStringLiteral("%1 %2 %3 г., %4:%5")
                        .arg(local.tm_mday)
                        .arg(QString::fromUtf8(Months[std::size_t(local.tm_mon)]))
                        .arg(local.tm_year + 1900)
                        .arg(local.tm_hour, 2, 10, QChar(u'0'))
                        .arg(local.tm_min, 2, 10, QChar(u'0'));
    }
    zoneBefore.isNull() ? qunsetenv("TZ") : qputenv("TZ", zoneBefore);
    tzset();
    QCOMPARE(reason, QString());
    const QString text = pdfPageText(path, 1);
    QVERIFY2(text.contains(expected[0]) || text.contains(expected[1]),
             qPrintable(expected.join(u'|') + u'\n' + text.left(200)));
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
    QTest::newRow("United Kingdom: A4, though it measures in inches")
        << QLocale(QLocale::English, QLocale::UnitedKingdom) << int(QPageSize::A4)
        << QMarginsF(25, 25, 25, 25);
    QTest::newRow("Canada, French: Letter")
        << QLocale(QLocale::French, QLocale::Canada) << int(QPageSize::Letter)
        << QMarginsF(25.4, 25.4, 25.4, 25.4);
    QTest::newRow("Mexico: Letter") << QLocale(QLocale::Spanish, QLocale::Mexico)
                                    << int(QPageSize::Letter) << QMarginsF(25.4, 25.4, 25.4, 25.4);
    // Every other territory whose paper is Letter, with a language spoken there.
    const std::vector<std::pair<QLocale::Language, QLocale::Territory>> letter{
        {QLocale::English, QLocale::Belize},       {QLocale::Spanish, QLocale::Chile},
        {QLocale::Spanish, QLocale::Colombia},     {QLocale::Spanish, QLocale::CostaRica},
        {QLocale::Spanish, QLocale::ElSalvador},   {QLocale::Spanish, QLocale::Guatemala},
        {QLocale::Spanish, QLocale::Nicaragua},    {QLocale::Spanish, QLocale::Panama},
        {QLocale::Filipino, QLocale::Philippines}, {QLocale::Spanish, QLocale::PuertoRico},
        {QLocale::Spanish, QLocale::Venezuela},    {QLocale::English, QLocale::Canada}};
    for (const auto &[language, territory] : letter) {
        const QLocale locale(language, territory);
        QTest::newRow(
            qPrintable(QLocale::territoryToString(territory) + QStringLiteral(": Letter")))
            << locale << int(QPageSize::Letter) << QMarginsF(25.4, 25.4, 25.4, 25.4);
    }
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
    // The margins are converted between units on the way, so a tenth of a millimetre is allowed;
    // that still tells 25 from 25.4.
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

void TestReport::firstPageTextStaysInsideTheMargins_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("pageMillimetres");
    QTest::addColumn<double>("leftMillimetres");
    QTest::addColumn<double>("rightMillimetres");
    QTest::newRow("Russian A4, 30 and 15 mm") << Russian << 210.0 << 30.0 << 15.0;
    QTest::newRow("Letter, an inch each side") << American << 215.9 << 25.4 << 25.4;
    QTest::newRow("German A4, 25 mm each side")
        << QLocale(QLocale::German, QLocale::Germany) << 210.0 << 25.0 << 25.0;
}

// Every word of the first page, the longest summary lines and notes among them, lies between
// the page's side margins: a line wider than the body wraps rather than running into one.
void TestReport::firstPageTextStaysInsideTheMargins()
{
    QFETCH(QLocale, locale);
    QFETCH(double, pageMillimetres);
    QFETCH(double, leftMillimetres);
    QFETCH(double, rightMillimetres);
    const QString path = m_dir.filePath(QStringLiteral("margins.pdf"));
    QCOMPARE(app::SaveReportPdf(path, ReportOf(Known, locale)), QString());
    const double pointsPerMillimetre = 72.0 / 25.4;
    const double left = leftMillimetres * pointsPerMillimetre;
    const double right = (pageMillimetres - rightMillimetres) * pointsPerMillimetre;
    const std::vector<support::PdfWord> words = support::pdfWords(path, 1, 1);
    QVERIFY(words.size() > 50);
    for (const support::PdfWord &word : words) {
        QVERIFY2(word.box.left() > left - 0.5 && word.box.right() < right + 0.5,
                 qPrintable(QStringLiteral("«%1» spans %2..%3 pt, the body %4..%5 pt")
                                .arg(word.text)
                                .arg(word.box.left())
                                .arg(word.box.right())
                                .arg(left)
                                .arg(right)));
    }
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
    const app::Report report = ReportOf(Known, Russian);
    const QString path = m_dir.filePath(QStringLiteral("диалог.pdf"));
    // The rows share the file name. Left over from the accepted row, the file would make the
    // cancelled one seem to have printed.
    QFile::remove(path);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);

    // The dialog runs its own loop; a timer finds it there, looks at its preview and answers.
    PrintDialogAnswer answer;
    // Queued before Print is called, because Print blocks until the dialog closes. The timer then
    // fires inside the dialog's loop.
    QTimer::singleShot(0, qApp,
                       [&answer, path, accept] { answerPrintDialog(&answer, path, accept); });
    int painted = 0;
    platform::QtFormServices services(platform::SaveDialogs::QtWidgets);
    services.Print(nullptr, printer, [&](QPrinter &device) {
        ++painted;
        QVERIFY(app::PaintReport(device, report));
    });
    QVERIFY(answer.seen);
    QVERIFY(answer.previewTab);
    QVERIFY2(answer.fileChosen, "the dialog's file printer, its file name field open");
    // The painter must run once for an accepted dialog and not at all for a cancelled one, so
    // merely opening the dialog may not call it.
    QCOMPARE(painted, accept ? 1 : 0);
    QCOMPARE(QFile::exists(path), accept);
    if (accept) {
        QVERIFY(pdfText(path).contains(app::ReportTitle()));
    }
}

void TestReport::money_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("ru below 10^7")
        << double(146980.0f) << Russian << QStringLiteral("146\u00a0980,00");
    QTest::newRow("ru above 10^7")
        << double(4.2860936e7f) << Russian << QStringLiteral("42\u00a0860\u00a0936,00");
    QTest::newRow("ru kopecks") << double(108.7f) << Russian << QStringLiteral("108,70");
    QTest::newRow("en below 10^7") << double(146980.0f) << American << QStringLiteral("146,980.00");
    QTest::newRow("en above 10^7")
        << double(4.2860936e7f) << American << QStringLiteral("42,860,936.00");
    // 0.125 is exact in a single: half a kopeck, rounded away from zero.
    QTest::newRow("exact half kopeck rounds up")
        << double(0.125f) << American << QStringLiteral("0.13");
    // 2.675 as a single is 2.67499995…, 1.115 is 1.11500000…: the exact value decides.
    QTest::newRow("single just below a half")
        << double(2.675f) << American << QStringLiteral("2.67");
    QTest::newRow("single just above a half")
        << double(1.115f) << American << QStringLiteral("1.12");
    QTest::newRow("negative") << double(-1234.5f) << Russian << QStringLiteral("-1\u00a0234,50");
    QTest::newRow("below 10^15 still to the kopeck")
        << double(9.999999e14f) << American << QStringLiteral("999,999,919,882,240.00");
    QTest::newRow("10^15 in words") << 1e15 << Russian << QStringLiteral("≈ 1,000000 квадриллиона");
    QTest::newRow("largest single in words") << double(std::numeric_limits<float>::max()) << Russian
                                             << QStringLiteral("≈ 340,2823 ундециллиона");
    QTest::newRow("infinity in words") << double(std::numeric_limits<float>::infinity()) << Russian
                                       << QStringLiteral("бесконечность");
    // Kopecks 01 to 09 keep their zero: 12.09, not 12.9.
    QTest::newRow("nine kopecks") << double(12.09f) << Russian << QStringLiteral("12,09");
    QTest::newRow("one kopeck") << double(0.01f) << American << QStringLiteral("0.01");
    // 99.99999996 quadrillion rounds to 100.00000: seven significant digits are 100.0000.
    QTest::newRow("rounding up to a power of ten keeps seven digits")
        << 99.99999996e15 << Russian << QStringLiteral("≈ 100,0000 квадриллиона");
    QTest::newRow("rounding up to a thousand takes the next name")
        << 999.99999996e15 << Russian << QStringLiteral("≈ 1,000000 квинтиллиона");
    QTest::newRow("a huge negative sum keeps its sign")
        << -4.2e18 << Russian << QStringLiteral("≈ -4,200000 квинтиллиона");
    // Egypt's Arabic writes its own digits, group separator U+066C and decimal one U+066B.
    QTest::newRow("a locale with its own digits")
        << 1234.5 << QLocale(QLocale::Arabic, QLocale::Egypt)
        << QStringLiteral("\u0661\u066c\u0662\u0663\u0664\u066b\u0665\u0660");
}

void TestReport::money()
{
    QFETCH(double, value);
    QFETCH(QLocale, locale);
    QFETCH(QString, expected);
    QCOMPARE(app::MoneyText(value, locale), expected);
}

void TestReport::breakdownAddsUp_data()
{
    QTest::addColumn<Graph>("graph");
    // In kopecks, from the decimals the inputs print: the loan as printed; interest = loan ×
    // rate × periods and tax = interest × tax rate, each rounded half away from zero to the
    // kopeck.
    QTest::addColumn<qint64>("loan");
    QTest::addColumn<qint64>("interest");
    QTest::addColumn<qint64>("tax");
    // The single-precision sum (worked out apart, by the tests' reference arithmetic) less the
    // decimal sum loan + interest − tax, in kopecks; 0 prints no line.
    QTest::addColumn<qint64>("difference");

    // 100 × 0.035 × 10 = 35.00; 35.00 × 0.13 = 4.55.
    QTest::newRow("tax 0.13") << Fractional << qint64(10000) << qint64(3500) << qint64(455)
                              << qint64(0);
    // 1 000 000 × 0.015 × 100 = 1 500 000.00; × 0.13 = 195 000.00.
    QTest::newRow("a bank's 13 % of 1 500 000,00")
        << typedGraph(1000000.0f, 0.13f, 100, 0.015f, "1000000", "0.13", "0.015")
        << qint64(100000000) << qint64(150000000) << qint64(19500000) << qint64(0);
    // 1 500 000.00 × 0.5 = 750 000.00: the two halves equal.
    QTest::newRow("tax 0.5, equal halves")
        << typedGraph(1000000.0f, 0.5f, 100, 0.015f, "1000000", "0.5", "0.015") << qint64(100000000)
        << qint64(150000000) << qint64(75000000) << qint64(0);
    // 123.45 × 0.0137 × 7 = 11.838855 → 11.84; × 0.5 = 5.92.
    QTest::newRow("tax 0.5, sums in kopecks")
        << typedGraph(123.45f, 0.5f, 7, 0.0137f, "123.45", "0.5", "0.0137") << qint64(12345)
        << qint64(1184) << qint64(592) << qint64(0);
    // 1 × 0.005 × 1 = 0.005 → 0.01, and half of it, 0.005 → 0.01 again: half a kopeck goes
    // away from zero.
    QTest::newRow("half a kopeck rounds away from zero")
        << typedGraph(1.0f, 0.5f, 1, 0.005f, "1", "0.5", "0.005") << qint64(100) << qint64(1)
        << qint64(1) << qint64(0);
    // 5000 × 0.1 × 12 = 6000.00, all of it tax.
    QTest::newRow("tax 1 takes all the interest")
        << typedGraph(5000.0f, 1.0f, 12, 0.1f, "5000", "1", "0.1") << qint64(500000)
        << qint64(600000) << qint64(600000) << qint64(0);
    // 10 × 0.5 × 2 = 10.00; × 3 = 30.00.
    QTest::newRow("tax 3 takes more than the interest")
        << typedGraph(10.0f, 3.0f, 2, 0.5f, "10", "3", "0.5") << qint64(1000) << qint64(1000)
        << qint64(3000) << qint64(0);
    // 100 000 × 0.015 × 32 767 = 49 150 500.00; × 0.13 = 6 389 565.00; the decimal sum
    // 100 000 + 42 760 935.00 = 42 860 935.00 against the single's 42 860 936.00.
    QTest::newRow("sum near 4·10^7, single precision")
        << LargeSums << qint64(10000000) << qint64(4915050000) << qint64(638956500) << qint64(100);
    // 2 000 000 000 × 0.015 × 32 767 = 983 010 000 000.00; × 0.13 = 127 791 300 000.00; the
    // decimal sum 857 218 700 000.00 against the single's 857 218 678 784.00.
    QTest::newRow("sum near 8.6·10^11")
        << typedGraph(2e9f, 0.13f, 32767, 0.015f, "2000000000", "0.13", "0.015")
        << qint64(200000000000) << qint64(98301000000000) << qint64(12779130000000)
        << qint64(-2121600);
    // The loan prints as the single 987 654 336; × 0.0333 × 30 000 = × 999 = 986 666 681 664.00;
    // × 0.13 = 128 266 668 616.32; the decimal sum 859 387 667 383.68 against the single's
    // 859 387 723 776.00.
    QTest::newRow("sum near 10^12")
        << typedGraph(987654321.0f, 0.13f, 30000, 0.0333f, "987654321", "0.13", "0.0333")
        << qint64(98765433600) << qint64(98666668166400) << qint64(12826666861632)
        << qint64(5639232);
}

void TestReport::breakdownAddsUp()
{
    QFETCH(Graph, graph);
    QFETCH(qint64, loan);
    QFETCH(qint64, interest);
    QFETCH(qint64, tax);
    QFETCH(qint64, difference);
    // The single-precision sum at the last whole period, computed apart from the program.
    const core::LoanTerms &terms = graph.numbers.terms;
    const support::reference::Sum single = support::reference::AccruedSum(
        terms.loanSum, terms.accrualRate, terms.taxRate, std::floor(terms.periods));
    QCOMPARE(single.failure, support::reference::Failure::None);
    const qint64 singleSum = singleKopecks(single.value);
    // The table's worked-out difference is that single less the decimal sum.
    QCOMPARE(singleSum - (loan + interest - tax), difference);
    for (const QLocale &locale : {Russian, American}) {
        // Each line names the last whole period, written as the locale writes numbers (its
        // digit groups' space read as any space).
        const QString period = locale.toString(qRound(graph.numbers.terms.periods))
                                   .replace(QChar(0x00a0), u' ')
                                   .replace(QChar(0x202f), u' ');
        const auto named = [&period](const char *name) {
            return QStringLiteral("%1 (период %2):").arg(QString::fromUtf8(name), period);
        };
        const app::Report report = ReportOf(graph, locale);
        const QString path = m_dir.filePath(QStringLiteral("breakdown.pdf"));
        QCOMPARE(app::SaveReportPdf(path, report), QString());
        const QString text =
            pdfPageText(path, 1).replace(QChar(0x00a0), u' ').replace(QChar(0x202f), u' ');
        const qint64 printedLoan = printedKopecks(figureAfter(text, "Сумма кредита"), locale);
        const qint64 sum = printedKopecks(figureAfter(text, "): "), locale);
        const qint64 before =
            printedKopecks(figureAfter(text, named("Проценты до налога")), locale);
        const qint64 withheld =
            printedKopecks(figureAfter(text, named("Налог с процентов")), locale);
        const qint64 after =
            printedKopecks(figureAfter(text, named("Проценты после налога")), locale);
        const QString figures = QStringLiteral("%1 %2 %3 %4 %5\n%6")
                                    .arg(printedLoan)
                                    .arg(sum)
                                    .arg(before)
                                    .arg(withheld)
                                    .arg(after)
                                    .arg(text);
        QVERIFY2(printedLoan == loan, qPrintable(figures));
        QVERIFY2(sum == singleSum, qPrintable(figures));
        QVERIFY2(before == interest, qPrintable(figures));
        QVERIFY2(withheld == tax, qPrintable(figures));
        QVERIFY2(before - withheld == after, qPrintable(figures));
        // The sum beside them is the single-precision one; what it differs by from the decimal
        // loan + interest after tax is said on a line of its own, and only when it differs.
        const QString line = named("Расхождение одинарной точности");
        if (difference == 0) {
            QVERIFY2(sum == loan + after, qPrintable(figures));
            QVERIFY2(!text.contains(QStringLiteral("Расхождение")), qPrintable(figures));
            continue;
        }
        QVERIFY2(text.contains(line), qPrintable(figures));
        QString stated = figureAfter(text, line);
        QVERIFY2(stated.startsWith(locale.positiveSign()) ||
                     stated.startsWith(locale.negativeSign()),
                 qPrintable(stated));
        const bool plus = stated.startsWith(locale.positiveSign());
        stated.remove(0, 1);
        const qint64 magnitude = printedKopecks(stated, locale);
        QCOMPARE(plus ? magnitude : -magnitude, difference);
    }
}

void TestReport::longestReportHasNoExponent_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("largest");
    QTest::addColumn<QString>("row");
    // Period 7159 gives 100000 × (1 + 0.015 × 7159 × 0.87) = 9,442,495, still below 10^7, while
    // the largest sum is above it. Both sides of that size are checked for the same style.
    QTest::newRow("Russian") << Russian << QStringLiteral("42 860 936,00")
                             << QStringLiteral("7159 9 442 495,00");
    QTest::newRow("United States")
        << American << QStringLiteral("42,860,936.00") << QStringLiteral("7159 9,442,495.00");
}

void TestReport::longestReportHasNoExponent()
{
    QFETCH(QLocale, locale);
    QFETCH(QString, largest);
    QFETCH(QString, row);
    const QString path = m_dir.filePath(QStringLiteral("large.pdf"));
    QCOMPARE(app::SaveReportPdf(path, ReportOf(LargeSums, locale)), QString());
    QString text = pdfText(path);
    text.replace(QChar(0x00a0), u' ');
    QVERIFY(!text.contains(QRegularExpression("\\d[eE][+-]?\\d")));
    QVERIFY2(text.contains(QStringLiteral("Наибольшая сумма: ") + largest),
             qPrintable(text.left(2000)));
    const QString flat = QString(text).replace(QRegularExpression(" {2,}"), " ");
    QVERIFY2(flat.contains(row), qPrintable(row));
    // One decimal style: no number on any page is written with the other separator.
    const QChar other = locale.decimalPoint() == u"," ? u'.' : u',';
    // Exactly two digits must follow the separator. The groups of "42,860,936" have three digits
    // after each comma, so other uses of the same character as a group separator are not caught.
    const QRegularExpression otherDecimals(QStringLiteral("\\d\\%1\\d\\d(\\D|$)").arg(other));
    QVERIFY2(!text.contains(otherDecimals), qPrintable(otherDecimals.match(text).captured()));
}

void TestReport::tableStaysAboveTheFooterAndAlignsDecimals()
{
    // Signed sums of every width, and a later page full of rows.
    const Graph graph{
        {{.loanSum = 100.0f, .taxRate = 3.0f, .periods = 400, .accrualRate = 0.5f}, 1.0},
        {.loanSum = "100", .taxRate = "3", .periods = "400", .accrualRate = "0.5", .step = "1"}};
    const QString path = m_dir.filePath(QStringLiteral("aligned.pdf"));
    QCOMPARE(app::SaveReportPdf(path, ReportOf(graph, Russian)), QString());
    // With -bbox pdftotext gives each word with its box on the page, y growing downwards. Page 2
    // is taken because the first one also holds the chart and the terms.
    const QString html =
        popplerOutput(QStringLiteral("pdftotext"), {"-bbox", "-f", "2", "-l", "2", path, "-"});
    const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    // The footer is looked for in a pass of its own, so that the second pass can leave out its
    // words wherever they come in the output.
    double footerTop = 1e9;
    for (const QRegularExpressionMatch &m : word.globalMatch(html)) {
        if (m.captured(5) == QStringLiteral("Страница")) {
            footerTop = m.captured(2).toDouble();
        }
    }
    double lowest = 0.0;
    std::vector<double> sumEdges;
    for (const QRegularExpressionMatch &m : word.globalMatch(html)) {
        if (m.captured(2).toDouble() >= footerTop - 0.5) {
            continue; // the footer's own words
        }
        if (m.captured(5).contains(QRegularExpression(QStringLiteral("^[\\d ]*,\\d\\d$")))) {
            // The right edge of the box, the side on which the sums are aligned.
            sumEdges.push_back(m.captured(3).toDouble());
        }
        lowest = std::max(lowest, m.captured(4).toDouble());
    }
    // Makes sure the pattern found a page full of sums; the checks on the columns would mean
    // little with a handful.
    QVERIFY2(sumEdges.size() > 100, qPrintable(html.left(3000)));
    // Below the table's last row a line's space is left before the footer's line.
    QVERIFY2(lowest < footerTop - 5.0,
             qPrintable(QStringLiteral("%1 %2").arg(lowest).arg(footerTop)));
    // Two decimals in every sum: aligned on the separator, the right edges of a column agree.
    std::sort(sumEdges.begin(), sumEdges.end());
    std::vector<std::vector<double>> columns;
    for (const double edge : sumEdges) {
        // The edges are sorted, so a jump of more than 5 units starts the next column of sums,
        // while smaller differences stay in one column and are judged below.
        if (columns.empty() || edge - columns.back().back() > 5.0) {
            columns.emplace_back();
        }
        columns.back().push_back(edge);
    }
    QVERIFY(columns.size() >= 2);
    for (const std::vector<double> &column : columns) {
        // Sorted order makes the first and last edge the extremes, so this one difference covers
        // the whole column.
        QVERIFY2(column.back() - column.front() < 0.01,
                 qPrintable(QStringLiteral("%1..%2").arg(column.front()).arg(column.back())));
    }
}

void TestReport::periodTicksAreWholeAndEndOnTheLastPeriod_data()
{
    QTest::addColumn<int>("periods");
    QTest::addColumn<QStringList>("labels");
    QTest::newRow("5 periods: every whole period")
        << 5 << QStringList{"0", "1", "2", "3", "4", "5"};
    // RoundAxis gives such an axis a step of 0.1, but a period tick must be whole, which leaves
    // just the two ends.
    QTest::newRow("1 period: its ends") << 1 << QStringList{"0", "1"};
    // The step of 5 would put a tick at 35, too close to the end; it gives way to 36, the last
    // period.
    QTest::newRow("36 periods: the last labelled")
        << 36 << QStringList{"0", "5", "10", "15", "20", "25", "30", "36"};
    QTest::newRow("32767 periods: the last labelled, the round one too close left out")
        << 32767
        << QStringList{"0", "5 000", "10 000", "15 000", "20 000", "25 000", "30 000", "32 767"};
}

void TestReport::periodTicksAreWholeAndEndOnTheLastPeriod()
{
    QFETCH(int, periods);
    QFETCH(QStringList, labels);
    const core::GraphSetup setup = support::SampledGraphSetupOf(
        {{.loanSum = 100.0f, .taxRate = 0.2f, .periods = float(periods), .accrualRate = 0.05f},
         1.0});
    QImage image(2000, 1000, QImage::Format_RGB32);
    // The metrics are made for the image, so that text widths are in its pixels; the room labels
    // need decides which ticks fit.
    const QFontMetricsF metrics(QFont(QStringLiteral("Liberation Sans"), 8), &image);
    const app::ChartScale scale =
        app::ChartScaleIn(metrics, QRectF(0, 0, 700, 350), setup, Russian);
    QStringList shown;
    double previous = -1e9;
    for (const app::PeriodTick &tick : app::PeriodTicks(scale, Russian, metrics)) {
        shown << QString(tick.text).replace(QChar(0x00a0), u' ');
        QVERIFY(tick.x > previous);
        previous = tick.x;
    }
    QCOMPARE(shown, labels);
    // The last tick must lie on the plot's right edge itself, where the last period is.
    QCOMPARE(previous, scale.plot.right());
}

void TestReport::startMarkerIsDrawn_data()
{
    QTest::addColumn<float>("loan");
    QTest::addColumn<float>("tax");
    // Each loan is a round end for its axis: 40 is 8 steps of 5, 80 is 8 of 10. When the curve
    // falls or stays flat the loan is also its largest sum, so the start lies on the plot's very
    // top edge, where a rounding error could push it outside.
    for (const float loan : {5.0f, 10.0f, 20.0f, 40.0f, 80.0f, 100.0f}) {
        QTest::addRow("loan %g falling", double(loan)) << loan << 3.0f;
        QTest::addRow("loan %g flat", double(loan)) << loan << 1.0f;
        QTest::addRow("loan %g rising", double(loan)) << loan << 0.13f;
    }
}

void TestReport::startMarkerIsDrawn()
{
    QFETCH(float, loan);
    QFETCH(float, tax);
    const core::GraphSetup setup = support::SampledGraphSetupOf(
        {{.loanSum = loan, .taxRate = tax, .periods = 3, .accrualRate = 0.5f}, 1.0});
    const float startSum = core::s(loan, 0.5f, tax, 0.0f).value;
    // Plots of many sizes and places, as pages of other heights and printers of other
    // resolutions give them: the start lies on the plot, the axis's top too.
    int outside = 0;
    for (int i = 0; i < 2000; ++i) {
        const QRectF plot(100 + i * 0.37, 2000 + i * 1.13, 8000 + i * 2.71, 4400 + i * 1.37);
        const app::ChartScale scale = app::ChartScaleOf(setup, plot);
        // QRectF counts a point on its edge as inside, so the start may touch the top and left
        // edges but not pass them by even a rounding error. Misses are counted and judged once
        // after the loop.
        outside += scale.plot.contains(scale.device(0.0f, startSum)) ? 0 : 1;
    }
    QCOMPARE(outside, 0);

    // Blue, which nothing else on the chart is: only the curve and its markers.
    const QColor blue(0, 0, 255);
    const QRectF area(13.7, 101.3, 642.5, 359.1);
    QImage image(800, 600, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(QFont(QStringLiteral("Liberation Sans"), 8));
    app::PaintChart(painter, area, setup, blue, Russian);
    // Built from the same font, device and area as PaintChart was given, so that it yields the
    // same plot; with other metrics the start point would be looked for in the wrong place.
    const app::ChartScale scale =
        app::ChartScaleIn(QFontMetricsF(painter.font(), &image), area, setup, Russian);
    painter.end();
    const QPointF start = scale.device(0.0f, startSum);
    // Left of the y axis only the marker is blue: the curve runs to the right.
    const QRgb left = image.pixel(int(std::floor(start.x() - 2)), int(std::floor(start.y())));
    QVERIFY2(
        qBlue(left) > 200 && qRed(left) < 120,
        qPrintable(QStringLiteral("%1 at %2,%3").arg(left, 0, 16).arg(start.x()).arg(start.y())));
}

void TestReport::lastVertexIsMarkedWithItsValue()
{
    const core::GraphSetup setup = support::SampledGraphSetupOf(
        {{.loanSum = 100.0f, .taxRate = 0.2f, .periods = 12, .accrualRate = 0.05f}, 0.7});
    const QRectF plot(10, 20, 3000, 2000);
    const app::ChartScale scale = app::ChartScaleOf(setup, plot);
    const app::CurveLines curve = app::CurvePolylines(setup, scale);
    const std::vector<QPolygonF> &lines = curve.polylines;
    const app::CurveEnd &end = curve.end;
    QVERIFY(end.drawn);
    // 0.7 × 17 = 11.9: the last vertex, short of the axis's end.
    QCOMPARE(end.x, float(0.7 * 17));
    QCOMPARE(end.y, core::s(100.0f, 0.05f, 0.2f, end.x).value);
    QCOMPARE(lines.back().back(), scale.device(end.x, end.y));

    const app::Report report = ReportOf(Fractional, Russian);
    const QString path = m_dir.filePath(QStringLiteral("last.pdf"));
    QCOMPARE(app::SaveReportPdf(path, report), QString());
    // The largest sum, the last period's sum, its table row and the label at the chart's end.
    QCOMPARE(pdfPageText(path, 1).count(QStringLiteral("130,45")), 4);
}

void TestReport::dateInAnyTimeZone_data()
{
    QTest::addColumn<QByteArray>("zone");
    // The expected date is the UTC day of this second, whatever the zone. Local time would give
    // the 26th in the first two rows and the 25th in the last.
    QTest::addColumn<qint64>("epoch");
    QTest::addColumn<QString>("date");
    // 2026-12-25 23:30 UTC is already the 26th in Kiritimati (+14), 23:00 UTC in Moscow (+3).
    QTest::newRow("far east at 23:30 UTC") << QByteArray("Pacific/Kiritimati") << qint64(1798241400)
                                           << QStringLiteral("25 декабря 2026 г.");
    QTest::newRow("Moscow at 23:00 UTC") << QByteArray("Europe/Moscow") << qint64(1798239600)
                                         << QStringLiteral("25 декабря 2026 г.");
    // 2026-12-26 00:30 UTC is still the 25th in Pago Pago (-11).
    QTest::newRow("far west at 00:30 UTC") << QByteArray("Pacific/Pago_Pago") << qint64(1798245000)
                                           << QStringLiteral("26 декабря 2026 г.");
}

void TestReport::dateInAnyTimeZone()
{
    QFETCH(QByteArray, zone);
    QFETCH(qint64, epoch);
    QFETCH(QString, date);
    const QByteArray zoneBefore = qgetenv("TZ");
    qputenv("TZ", zone);
    // Changing TZ does not by itself reach the C library's zone settings; tzset makes it read the
    // variable again.
    tzset();
    qputenv("SOURCE_DATE_EPOCH", QByteArray::number(epoch));
    app::Report report = ReportOf(Known, Russian);
    report.date = app::ReportDate();
    const QString path = m_dir.filePath(QStringLiteral("date.pdf"));
    // The result is kept and compared after the environment is put back, because a failing
    // QCOMPARE leaves the function at once and later tests would run in the wrong zone.
    const QString reason = app::SaveReportPdf(path, report);
    qunsetenv("SOURCE_DATE_EPOCH");
    // An unset variable is told from an empty one: a null value is restored by unsetting TZ, not
    // by setting it to nothing.
    zoneBefore.isNull() ? qunsetenv("TZ") : qputenv("TZ", zoneBefore);
    tzset();
    QCOMPARE(reason, QString());
    const QString text = pdfPageText(path, 1);
    QVERIFY2(text.contains(date), qPrintable(text.left(300)));
}

void TestReport::pdfMetadata()
{
    const QString path = m_dir.filePath(QStringLiteral("metadata.pdf"));
    QCOMPARE(app::SaveReportPdf(path, ReportOf(Known, Russian)), QString());
    const QString info = popplerOutput(QStringLiteral("pdfinfo"), {path});
    // The multiline option lets ^ and $ match at each line of pdfinfo's output instead of just the
    // ends of the whole text.
    QVERIFY2(
        info.contains(QRegularExpression(QStringLiteral("^Title:\\s+%1$").arg(app::ReportTitle()),
                                         QRegularExpression::MultilineOption)),
        qPrintable(info));
    QVERIFY2(
        info.contains(QRegularExpression(QStringLiteral("^Creator:\\s+Accrual \\d+\\.\\d+\\.\\d+$"),
                                         QRegularExpression::MultilineOption)),
        qPrintable(info));
}

void TestReport::printerPagesCopiesAndCollation_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("copies");
    QTest::addColumn<bool>("collate");
    QTest::addColumn<QList<int>>("pages");
    QTest::newRow("pages 2 to 3") << 2 << 3 << 1 << true << QList<int>{2, 3};
    QTest::newRow("page 5 alone") << 5 << 5 << 1 << true << QList<int>{5};
    QTest::newRow("2 to 3, two copies collated") << 2 << 3 << 2 << true << QList<int>{2, 3, 2, 3};
    // Uncollated, a page's copies come together, 2, 2, 3, 3; collated, the whole range is
    // repeated, 2, 3, 2, 3.
    QTest::newRow("2 to 3, two copies uncollated")
        << 2 << 3 << 2 << false << QList<int>{2, 2, 3, 3};
    QTest::newRow("a range beyond the end ends with the report")
        << 0 << 0 << 1 << true << QList<int>{};
}

void TestReport::printerPagesCopiesAndCollation()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, copies);
    QFETCH(bool, collate);
    QFETCH(QList<int>, pages);
    const app::Report report = ReportOf(Longest, Russian);
    const QString path = m_dir.filePath(QStringLiteral("range.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(app::ReportPageLayout(report.locale));
    const int count = app::ReportPageCount(printer, report);
    QVERIFY(count > 10);
    if (from > 0) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(from, to);
    } else {
        pages.clear();
        for (int page = 1; page <= count; ++page) {
            pages << page;
        }
    }
    printer.setCopyCount(copies);
    printer.setCollateCopies(collate);
    QVERIFY(!printer.supportsMultipleCopies());
    QVERIFY(printJob(printer, report));
    QCOMPARE(pdfPages(path), pages.size());
    const QStringList text = pdfText(path).split(u'\f');
    for (qsizetype i = 0; i < pages.size(); ++i) {
        QVERIFY2(text[i].contains(QStringLiteral("Страница %1 из %2").arg(pages[i]).arg(count)),
                 qPrintable(text[i].right(200)));
        // A later page has the running heading above its rows.
        QCOMPARE(text[i].contains(QStringLiteral("Сумма кредита 100,00; ставка налога 0,2 (20 %)")),
                 pages[i] > 1);
    }
}

void TestReport::printDialogPrintsTheRangeChosen()
{
    const app::Report report = ReportOf(Longest, Russian);
    const QString path = m_dir.filePath(QStringLiteral("диапазон.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(app::ReportPageLayout(report.locale));
    const int count = app::ReportPageCount(printer, report);
    // «Страницы с 2 по 3» as the dialog shows them chosen; the dialog keeps them.
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    PrintDialogAnswer answer;
    QTimer::singleShot(0, qApp, [&answer, path] { answerPrintDialog(&answer, path, true); });
    platform::QtFormServices services;
    services.Print(nullptr, printer, [&](QPrinter &device) { QVERIFY(printJob(device, report)); });
    QVERIFY(answer.seen);
    QVERIFY2(answer.fileChosen, "the dialog's file printer, its file name field open");
    QCOMPARE(printer.fromPage(), 2);
    QCOMPARE(pdfPages(path), 2);
    const QStringList text = pdfText(path).split(u'\f');
    QVERIFY(text[0].contains(QStringLiteral("Страница 2 из %1").arg(count)));
    QVERIFY(text[1].contains(QStringLiteral("Страница 3 из %1").arg(count)));
}

void TestReport::printerPageListPrintsExactlyThosePages_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<int>("copies");
    QTest::addColumn<QList<int>>("pages");
    QTest::newRow("«2,5»: pages 2 and 5 alone") << "2,5" << 1 << QList<int>{2, 5};
    QTest::newRow("«1,3-4,9»") << "1,3-4,9" << 1 << QList<int>{1, 3, 4, 9};
    QTest::newRow("«2,5», two copies collated") << "2,5" << 2 << QList<int>{2, 5, 2, 5};
}

void TestReport::printerPageListPrintsExactlyThosePages()
{
    QFETCH(QString, list);
    QFETCH(int, copies);
    QFETCH(QList<int>, pages);
    const app::Report report = ReportOf(Longest, Russian);
    const QString path = m_dir.filePath(QStringLiteral("список.pdf"));
    // The printer as the print dialog leaves it when «Страницы» holds a list.
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageLayout(app::ReportPageLayout(report.locale));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setPageRanges(QPageRanges::fromString(list));
    printer.setCopyCount(copies);
    printer.setCollateCopies(true);
    const int count = app::ReportPageCount(printer, report);
    QVERIFY(count > 10);
    QVERIFY(printJob(printer, report));
    QCOMPARE(pdfPages(path), pages.size());
    const QStringList text = pdfText(path).split(u'\f');
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QRegularExpressionMatch footer =
            QRegularExpression(QStringLiteral("Страница (\\d+) из (\\d+)")).match(text[i]);
        QVERIFY2(footer.hasMatch(), qPrintable(text[i].right(200)));
        QCOMPARE(footer.captured(1).toInt(), pages[i]);
        QCOMPARE(footer.captured(2).toInt(), count);
    }
}

// A print engine that hands everything to a PDF printer's own; the engines below answer a
// property or two themselves.
class ForwardingPrintEngine : public QPrintEngine
{
public:
    explicit ForwardingPrintEngine(QPrintEngine *pdf) : m_pdf(pdf) {}
    void setProperty(PrintEnginePropertyKey key, const QVariant &value) override
    {
        m_pdf->setProperty(key, value);
    }
    QVariant property(PrintEnginePropertyKey key) const override { return m_pdf->property(key); }
    bool newPage() override { return m_pdf->newPage(); }
    bool abort() override { return m_pdf->abort(); }
    int metric(QPaintDevice::PaintDeviceMetric id) const override { return m_pdf->metric(id); }
    QPrinter::PrinterState printerState() const override { return m_pdf->printerState(); }

private:
    QPrintEngine *m_pdf;
};

// A PDF printer that says it makes the copies itself, as a CUPS queue does.
class CopyingPrintEngine : public ForwardingPrintEngine
{
public:
    using ForwardingPrintEngine::ForwardingPrintEngine;
    QVariant property(PrintEnginePropertyKey key) const override
    {
        return key == PPK_SupportsMultipleCopies ? QVariant(true)
                                                 : ForwardingPrintEngine::property(key);
    }
};

// The key Qt's CUPS support keeps a job's options under, as key and value one after the other.
const auto CupsJobOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// A PDF printer whose print engine keeps CUPS job options, as a CUPS queue's does once its
// print dialog was accepted.
class JobOptionsPrintEngine : public ForwardingPrintEngine
{
public:
    using ForwardingPrintEngine::ForwardingPrintEngine;
    void setProperty(PrintEnginePropertyKey key, const QVariant &value) override
    {
        key == CupsJobOptions ? void(m_options = value)
                              : ForwardingPrintEngine::setProperty(key, value);
    }
    QVariant property(PrintEnginePropertyKey key) const override
    {
        return key == CupsJobOptions ? m_options : ForwardingPrintEngine::property(key);
    }

private:
    QVariant m_options;
};

// A PDF printer writing `path` through a print engine of type Engine wrapped around its own.
template <typename Engine> class WrappedPdfPrinter : public QPrinter
{
public:
    explicit WrappedPdfPrinter(const QString &path)
    {
        m_pdf.setOutputFormat(QPrinter::PdfFormat);
        m_pdf.setOutputFileName(path);
        m_engine = std::make_unique<Engine>(m_pdf.printEngine());
        setEngines(m_engine.get(), m_pdf.paintEngine());
    }

private:
    QPrinter m_pdf{QPrinter::HighResolution};
    std::unique_ptr<Engine> m_engine;
};

using CopyingPrinter = WrappedPdfPrinter<CopyingPrintEngine>;

void TestReport::printerThatMakesCopiesGetsOneSet()
{
    const app::Report report = ReportOf(Longest, Russian);
    const QString path = m_dir.filePath(QStringLiteral("copies.pdf"));
    CopyingPrinter printer(path);
    printer.setPageLayout(app::ReportPageLayout(report.locale));
    printer.setPrintRange(QPrinter::PageRange);
    printer.setFromTo(2, 3);
    printer.setCopyCount(2);
    QVERIFY(printer.supportsMultipleCopies());
    QVERIFY(printJob(printer, report));
    // Pages 2 and 3 once: the printer makes the second copy of them, two copies and not four.
    QCOMPARE(pdfPages(path), 2);
    QCOMPARE(printer.copyCount(), 2);
}

void TestReport::jobOptionsPageListPrintsThosePages()
{
    const app::Report report = ReportOf(Longest, Russian);
    const QString path = m_dir.filePath(QStringLiteral("параметры.pdf"));
    WrappedPdfPrinter<JobOptionsPrintEngine> printer(path);
    printer.setPageLayout(app::ReportPageLayout(report.locale));
    // As the print dialog leaves a CUPS queue when «Страницы» holds «2,5»: every page chosen,
    // the list among the job's options for the server to pick.
    printer.printEngine()->setProperty(
        CupsJobOptions,
        QStringList{QStringLiteral("media"), QStringLiteral("A4"), QStringLiteral("page-ranges"),
                    QStringLiteral("2,5"), QStringLiteral("sides"), QStringLiteral("one-sided")});
    QCOMPARE(printer.printRange(), QPrinter::AllPages);
    const int count = app::ReportPageCount(printer, report);
    QVERIFY(count > 5);
    QVERIFY(printJob(printer, report));
    QCOMPARE(pdfPages(path), 2);
    const QStringList text = pdfText(path).split(u'\f');
    const QList<int> pages{2, 5};
    for (qsizetype i = 0; i < pages.size(); ++i) {
        const QRegularExpressionMatch footer =
            QRegularExpression(QStringLiteral("Страница (\\d+) из (\\d+)")).match(text[i]);
        QVERIFY2(footer.hasMatch(), qPrintable(text[i].right(200)));
        QCOMPARE(footer.captured(1).toInt(), pages[i]);
        QCOMPARE(footer.captured(2).toInt(), count);
    }
    // The server is left no list to pick among the two sheets again; the other options stay.
    QCOMPARE(printer.printEngine()->property(CupsJobOptions).toStringList(),
             (QStringList{QStringLiteral("media"), QStringLiteral("A4"), QStringLiteral("sides"),
                          QStringLiteral("one-sided")}));
}

void TestReport::tableGroupsOnEveryPaper_data()
{
    QTest::addColumn<QLocale>("locale");
    // A later page's body is 165 mm wide on Russian A4 (30 and 15 mm margins), 160 mm on A4
    // with 25 mm margins, 6.5 in (165.1 mm) on Letter: three groups of period and sum each.
    QTest::newRow("Russian A4") << Russian;
    QTest::newRow("German A4, 25 mm margins") << QLocale(QLocale::German, QLocale::Germany);
    QTest::newRow("British A4, 25 mm margins") << QLocale(QLocale::English, QLocale::UnitedKingdom);
    QTest::newRow("American Letter") << American;
}

void TestReport::tableGroupsOnEveryPaper()
{
    QFETCH(QLocale, locale);
    const QString path = m_dir.filePath(QStringLiteral("groups.pdf"));
    QCOMPARE(app::SaveReportPdf(path, ReportOf(Longest, locale)), QString());
    const QString page = pdfPageText(path, 2);
    QCOMPARE(page.count(QRegularExpression(QStringLiteral("Период\\s+Наращенная сумма"))), 3);
}

void TestReport::firstPageFillsUnderTheChart()
{
    const QString path = m_dir.filePath(QStringLiteral("first.pdf"));
    QCOMPARE(app::SaveReportPdf(path, ReportOf(Longest, Russian)), QString());
    const std::vector<support::PdfWord> words = support::pdfWords(path, 1, 1);
    // The table under the chart: a «Период» over each group's periods, which stand
    // right-aligned under it; the footer below them.
    std::vector<QRectF> headers;
    double footerBottom = -1.0;
    for (const support::PdfWord &word : words) {
        if (word.text == app::PeriodCaption()) {
            headers.push_back(word.box);
        }
        if (word.text == QStringLiteral("Страница")) {
            footerBottom = word.box.bottom();
        }
    }
    // The x axis's name «Период» lies on the chart's line, above the table's header row.
    std::sort(headers.begin(), headers.end(),
              [](const QRectF &a, const QRectF &b) { return a.top() > b.top(); });
    std::erase_if(headers,
                  [&](const QRectF &h) { return std::abs(h.top() - headers[0].top()) > 0.5; });
    QCOMPARE(headers.size(), std::size_t(3));
    QVERIFY(footerBottom > headers[0].bottom());
    std::map<int, std::vector<double>> rowTops;
    int lastOnFirst = -1;
    for (const support::PdfWord &word : words) {
        if (word.box.top() <= headers[0].top() + 1.0 || word.box.bottom() >= footerBottom - 1.0 ||
            !QRegularExpression(QStringLiteral("^\\d+$")).match(word.text).hasMatch()) {
            continue;
        }
        for (std::size_t g = 0; g < headers.size(); ++g) {
            if (std::abs(word.box.right() - headers[g].right()) < 0.5) {
                rowTops[int(g)].push_back(word.box.top());
                lastOnFirst = std::max(lastOnFirst, word.text.toInt());
            }
        }
    }
    // The second page goes on from the row after the first page's last, none twice.
    const std::map<int, QString> second = tableCells(pdfPageText(path, 2));
    QVERIFY(!second.empty());
    QCOMPARE(second.begin()->first, lastOnFirst + 1);
    QCOMPARE(rowTops.size(), std::size_t(3));
    // Every group full, to the body's end: the last row fits in it, one more would not (the
    // body ends two table lines above the footer's bottom, its line and a line's space).
    for (auto &[group, tops] : rowTops) {
        QVERIFY2(tops.size() == rowTops[0].size() && tops.size() >= 3,
                 qPrintable(QStringLiteral("group %1: %2 rows").arg(group).arg(tops.size())));
        std::sort(tops.begin(), tops.end());
        const double pitch = tops[1] - tops[0];
        const double bodyBottom = footerBottom - 2 * pitch;
        const double lastBottom = tops.back() + pitch;
        QVERIFY2(lastBottom <= bodyBottom + 0.5 && lastBottom + pitch > bodyBottom - 0.5,
                 qPrintable(QStringLiteral("rows end at %1, the body at %2, a row is %3")
                                .arg(lastBottom)
                                .arg(bodyBottom)
                                .arg(pitch)));
    }
}

void TestReport::previewWindowShowsThePages()
{
    const app::Report report = ReportOf(Longest, Russian);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageLayout(app::ReportPageLayout(report.locale));
    const int count = app::ReportPageCount(printer, report);
    int shownPages = -1;
    bool zoomable = false;
    QSize size;
    auto zoom = QPrintPreviewWidget::CustomZoom;
    std::function<void(int)> answer = [&](int triesLeft) {
        auto *dialog = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget());
        const QPrintPreviewWidget *preview =
            dialog != nullptr ? dialog->findChild<QPrintPreviewWidget *>() : nullptr;
        if (preview == nullptr || preview->pageCount() == 0) {
            if (triesLeft > 0) {
                QTimer::singleShot(10, qApp, [&answer, triesLeft] { answer(triesLeft - 1); });
            }
            return;
        }
        shownPages = preview->pageCount();
        zoomable = !dialog->findChildren<QAction *>().isEmpty();
        size = dialog->size();
        zoom = preview->zoomMode();
        dialog->reject();
    };
    QTimer::singleShot(0, qApp, [&answer] { answer(1000); });
    platform::QtFormServices services;
    services.Preview(nullptr, printer,
                     [&](QPrinter &device) { QVERIFY(printJob(device, report)); });
    QCOMPARE(shownPages, count);
    QVERIFY(zoomable);
    // It opens readable: four fifths of the screen's free area, the page as wide as the view.
    const QSize screen = QGuiApplication::primaryScreen()->availableGeometry().size();
    QVERIFY2(std::abs(size.width() - screen.width() * 4 / 5) <= 1 &&
                 std::abs(size.height() - screen.height() * 4 / 5) <= 1,
             qPrintable(QStringLiteral("%1×%2 on %3×%4")
                            .arg(size.width())
                            .arg(size.height())
                            .arg(screen.width())
                            .arg(screen.height())));
    QCOMPARE(zoom, QPrintPreviewWidget::FitToWidth);
}

// Creates the QApplication that the dialogs, their timers and the fonts need; a main without
// widgets would not do here.
QTEST_MAIN(TestReport)
#include "test_report.moc"
