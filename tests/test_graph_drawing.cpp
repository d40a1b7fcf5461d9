// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/graph/command.h"
#include "app/graph/drawing.h"
#include "app/window/form1_layout.h"

#include "platform/picture_box.h"
#include "platform/twips.h"
#include "tests/support/graph_setup_builder.h"
#include "tests/support/picture_factory.h"

#include <QApplication>
#include <QTest>

#include <algorithm>
#include <bit>
#include <limits>
#include <memory>
#include <string_view>
#include <vector>

using platform::Canvas;
using support::GraphSetupOf;
using support::MakeCanvas;
using support::MakePicture;
using support::Picture1InnerHeight;
using support::Picture1InnerWidth;
using support::SampledGraphSetupOf;

Q_DECLARE_METATYPE(core::SumFailure)

namespace {

const QRgb Green = qRgb(0, 255, 0);

// The graph's numbers as typed; GraphSetupOf gives the setup before any sampling.
using Graph = support::GraphNumbers;

struct Drawn
{
    std::unique_ptr<Canvas> box;
    QImage image;
    QRgb foreground;
    QRgb background;

    [[nodiscard]] bool isForeground(int x, int y) const { return image.pixel(x, y) == foreground; }
    [[nodiscard]] bool isGreen(int x, int y) const { return image.pixel(x, y) == Green; }
    [[nodiscard]] bool isBackground(int x, int y) const { return image.pixel(x, y) == background; }
};

Drawn draw(const core::GraphSetup &setup, qreal ratio = 1.0, bool merge = true)
{
    Drawn drawn{MakeCanvas(ratio, merge), {}, 0, 0};
    if (app::DrawGraph(*drawn.box, setup).failure != core::SumFailure::None) {
        qFatal("DrawGraph failed");
    }
    drawn.image = drawn.box->image();
    drawn.foreground = drawn.box->foreground();
    drawn.background = drawn.box->background();
    return drawn;
}

} // namespace

Q_DECLARE_METATYPE(Graph)

class TestGraphDrawing : public QObject
{
    Q_OBJECT

private slots:
    void madePictureIsTheWindowsPicture1();
    void guideLines_data();
    void guideLines();
    void markerAtTheStart();
    void dotsOnAllVerticesButTheLast_data();
    void dotsOnAllVerticesButTheLast();
    void curveStopsShortOfTheRightEdge();
    void curveSummedInDoubleReachesTheEnd();
    void fallingSumsLeaveTheSurface();
    void stopsAtTheFirstFailure_data();
    void stopsAtTheFirstFailure();
    void fallingCurveMeetsTheBottomEdge();
    void markerOnAFallingGraph();
    void fastDrawingMatchesEveryCall_data();
    void fastDrawingMatchesEveryCall();
    void commandShowsOrDiscardsItsPage_data();
    void commandShowsOrDiscardsItsPage();
};

// The graphs below are drawn on made pictures; they stand for the window's only as long as the
// sizes agree.
void TestGraphDrawing::madePictureIsTheWindowsPicture1()
{
    const auto layout = app::Form1Layout();
    const auto picture1 = std::find_if(layout.begin(), layout.end(), [](const auto &control) {
        return std::string_view(control.name) == "Picture1";
    });
    QVERIFY(picture1 != layout.end());
    QCOMPARE(
        QSize(platform::TwipsToPixels(picture1->width), platform::TwipsToPixels(picture1->height)),
        support::Picture1Size);
    QCOMPARE(MakePicture()->size(), support::Picture1Size);
    QCOMPARE(MakeCanvas()->size(), support::Picture1InnerSize);
}

void TestGraphDrawing::guideLines_data()
{
    QTest::addColumn<Graph>("graph");
    QTest::addColumn<int>("row");    // the lower of the horizontal guide's two rows
    QTest::addColumn<int>("column"); // the right one of the vertical guide's two columns

    // One hundredth above the bottom edge: 0.99 * 421 = 416.79; one hundredth right of the
    // left edge: 0.01 * 469 = 4.69. A 2-wide pen covers its pixel and the one before it.
    QTest::newRow("rising, 12 periods")
        << Graph{{.loanSum = 100, .taxRate = 0.2f, .periods = 12, .accrualRate = 0.05f}, 1} << 416
        << 4;
    QTest::newRow("falling, 3 periods")
        << Graph{{.loanSum = 1000, .taxRate = 13, .periods = 3, .accrualRate = 10}, 1} << 416 << 4;
}

void TestGraphDrawing::guideLines()
{
    QFETCH(Graph, graph);
    QFETCH(int, row);
    QFETCH(int, column);

    const Drawn drawn = draw(SampledGraphSetupOf(graph));
    // Away from the marker and the curve, which lie near the top-left.
    for (int x = 10; x < Picture1InnerWidth; ++x) {
        QVERIFY2(drawn.isGreen(x, row - 1) && drawn.isGreen(x, row),
                 qPrintable(QString::number(x)));
        QVERIFY(drawn.isBackground(x, row - 2));
        QVERIFY(drawn.isBackground(x, row + 1));
    }
    for (int y = 150; y < Picture1InnerHeight; ++y) {
        if (y == row - 1 || y == row) {
            continue; // the crossing
        }
        QVERIFY2(drawn.isGreen(column - 1, y) && drawn.isGreen(column, y),
                 qPrintable(QString::number(y)));
        QVERIFY(drawn.isBackground(column - 2, y));
        QVERIFY(drawn.isBackground(column + 1, y));
    }
    QVERIFY(drawn.isGreen(0, row));
    QVERIFY(drawn.isGreen(Picture1InnerWidth - 1, row));
    QVERIFY(drawn.isGreen(column, 0));
}

void TestGraphDrawing::markerAtTheStart()
{
    // (0, 100) in (0, 148)-(12, 0) is row 48 / 148 * 421 = 136.5 of column 0. The 8-wide
    // marker spans rows 132 to 139 there; the 5-wide dot on top of it only 134 to 138.
    const Drawn drawn = draw(SampledGraphSetupOf(
        Graph{{.loanSum = 100, .taxRate = 0.2f, .periods = 12, .accrualRate = 0.05f}, 1}));
    std::vector<int> rows;
    for (int y = 0; y < Picture1InnerHeight; ++y) {
        if (drawn.isForeground(0, y)) {
            rows.push_back(y);
        }
    }
    QCOMPARE(rows, (std::vector<int>{132, 133, 134, 135, 136, 137, 138, 139}));
    // The marker's top row, where no dot reaches, is four pixels wide: columns -2 to 1.
    QVERIFY(drawn.isForeground(1, 132));
    QVERIFY(drawn.isBackground(2, 132));
}

void TestGraphDrawing::dotsOnAllVerticesButTheLast_data()
{
    QTest::addColumn<Graph>("graph");
    QTest::addColumn<QList<QPoint>>("vertices"); // device pixels
    QTest::addColumn<bool>("endsOnTheLast");

    QTest::newRow("periods 12, step 1")
        << Graph{{.loanSum = 100, .taxRate = 0.2f, .periods = 12, .accrualRate = 0.05f}, 1}
        << QList<QPoint>{{39, 125}, {78, 113}, {117, 102}, {156, 91}, {195, 79}, {234, 68},
                         {273, 56}, {312, 45}, {351, 34},  {390, 22}, {429, 11}}
        << false;
    QTest::newRow("periods 10, step 3")
        << Graph{{.loanSum = 100, .taxRate = 0.2f, .periods = 10, .accrualRate = 0.05f}, 3}
        << QList<QPoint>{{140, 84}, {281, 48}, {422, 12}} << true;
    QTest::newRow("periods 1, step 0.1")
        << Graph{{.loanSum = 1000, .taxRate = 0.13f, .periods = 1, .accrualRate = 0.1f}, 0.1}
        << QList<QPoint>{{46, 30},  {93, 26},  {140, 23}, {187, 20}, {234, 16},
                         {281, 13}, {328, 10}, {375, 6},  {422, 3}}
        << false;
}

void TestGraphDrawing::dotsOnAllVerticesButTheLast()
{
    QFETCH(Graph, graph);
    QFETCH(QList<QPoint>, vertices);
    QFETCH(bool, endsOnTheLast);

    const Drawn drawn = draw(SampledGraphSetupOf(graph));
    // The curve is flat enough that two rows above and below a vertex only a dot reaches.
    for (qsizetype i = 0; i < vertices.size(); ++i) {
        const QPoint v = vertices[i];
        QVERIFY2(drawn.isForeground(v.x(), v.y()), qPrintable(QString::number(i)));
        const bool dotted = i + 1 < vertices.size() || !endsOnTheLast;
        if (dotted) {
            QVERIFY2(drawn.isForeground(v.x(), v.y() + 2) && drawn.isForeground(v.x(), v.y() - 2),
                     qPrintable(QString::number(i)));
        } else {
            QVERIFY(drawn.isBackground(v.x(), v.y() + 2));
            QVERIFY(drawn.isBackground(v.x(), v.y() - 2));
        }
    }
}

void TestGraphDrawing::curveStopsShortOfTheRightEdge()
{
    // Periods 10, step 3: the last vertex is (9, 136) at column 422, row 12; the largest
    // sum, 140 at 10 periods, is the top edge and no vertex reaches it.
    const core::GraphSetup setup = SampledGraphSetupOf(
        Graph{{.loanSum = 100, .taxRate = 0.2f, .periods = 10, .accrualRate = 0.05f}, 3});
    QCOMPARE(setup.largestSum, 140.0f);
    const Drawn drawn = draw(setup);
    QVERIFY(drawn.isForeground(422, 12));
    for (int x = 423; x < Picture1InnerWidth; ++x) {
        for (int y = 0; y < Picture1InnerHeight; ++y) {
            QVERIFY2(!drawn.isForeground(x, y), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
    QCOMPARE(drawn.box->currentX(), 9.0f);
    QCOMPARE(drawn.box->currentY(), 136.0f);
    QCOMPARE(drawn.box->drawWidth(), 1);
}

void TestGraphDrawing::curveSummedInDoubleReachesTheEnd()
{
    // Periods 1, step 0.1: the tenth sum in double is 0.9999999999999999, which is 1 as a
    // single, so the curve runs on from (0.9, ...) at column 422 to the top-right corner.
    const Drawn drawn = draw(SampledGraphSetupOf(
        Graph{{.loanSum = 1000, .taxRate = 0.13f, .periods = 1, .accrualRate = 0.1f}, 0.1}));
    QCOMPARE(drawn.box->currentX(), 1.0f);
    QCOMPARE(drawn.box->currentY(), 1087.0f);
    QVERIFY(drawn.isForeground(Picture1InnerWidth - 1, 0));
}

void TestGraphDrawing::fallingSumsLeaveTheSurface()
{
    // (0, 1000)-(3, 0); the vertex after the marker, (1, -119000), lies 50,000 rows below
    // the bottom edge, so the curve drops out of the picture within its first columns.
    const Drawn drawn = draw(SampledGraphSetupOf(
        Graph{{.loanSum = 1000, .taxRate = 13, .periods = 3, .accrualRate = 10}, 1}));
    for (int y = 0; y < 4; ++y) {
        QVERIFY(drawn.isForeground(0, y));
    }
    QVERIFY(drawn.isForeground(1, Picture1InnerHeight - 1));
    for (int x = 4; x < Picture1InnerWidth; ++x) {
        for (int y = 0; y < Picture1InnerHeight; ++y) {
            QVERIFY(!drawn.isForeground(x, y));
        }
    }
    QCOMPARE(drawn.box->currentX(), 3.0f);
    QCOMPARE(drawn.box->currentY(), -359000.0f);
}

void TestGraphDrawing::stopsAtTheFirstFailure_data()
{
    QTest::addColumn<float>("smallestAt");
    QTest::addColumn<float>("loanSum");
    QTest::addColumn<float>("taxRate");
    QTest::addColumn<core::SumFailure>("failure");
    QTest::addColumn<float>("currentX"); // where the drawing stopped

    // 3e38 doubles every period, past the largest single after one.
    QTest::newRow("marker") << 5.0f << 3e38f << 0.0f << core::SumFailure::Overflow << 5.0f;
    QTest::newRow("second vertex") << 0.0f << 3e38f << 0.0f << core::SumFailure::Overflow << 0.0f;
    // Infinite sums are no failure; inf * 0 at x = 1, where 1 + x (1 - 2) is 0, is one.
    QTest::newRow("invalid at the second vertex")
        << 0.0f << std::numeric_limits<float>::infinity() << 2.0f
        << core::SumFailure::InvalidOperation << 0.0f;
}

// What is drawn up to the failure is not shown (the window discards its page); the drawing
// stops at the first failing value all the same.
void TestGraphDrawing::stopsAtTheFirstFailure()
{
    QFETCH(float, smallestAt);
    QFETCH(float, loanSum);
    QFETCH(float, taxRate);
    QFETCH(core::SumFailure, failure);
    QFETCH(float, currentX);

    core::GraphSetup setup;
    setup.terms = {.loanSum = loanSum, .taxRate = taxRate, .periods = 10, .accrualRate = 1};
    setup.step = 1;
    setup.largestSum = 3e38f;
    setup.smallestAt = smallestAt;
    const auto box = MakeCanvas();
    QCOMPARE(app::DrawGraph(*box, setup).failure, failure);
    QCOMPARE(box->currentX(), currentX);
}

void TestGraphDrawing::fallingCurveMeetsTheBottomEdge()
{
    // (0, 1000)-(1, 0); the sum at 1 period is -10, 4.21 rows below the bottom edge, so the
    // one segment runs from the top-left corner to (469, 425.21) and leaves the picture
    // through its bottom edge at column 469 * 421 / 425.21, near 464.
    const Drawn drawn = draw(SampledGraphSetupOf(
        Graph{{.loanSum = 1000, .taxRate = 3.02f, .periods = 1, .accrualRate = 0.5f}, 1}));
    const double slope = Picture1InnerWidth / (Picture1InnerHeight * 1010.0 / 1000.0);
    for (int y = 20; y < Picture1InnerHeight; y += 20) {
        const int expected = int(y * slope);
        bool near = false;
        for (int x = expected - 1; x <= expected + 1; ++x) {
            near = near || drawn.isForeground(x, y);
        }
        QVERIFY2(near, qPrintable(QStringLiteral("row %1, column %2").arg(y).arg(expected)));
        QVERIFY2(!drawn.isForeground(expected / 2, y), qPrintable(QString::number(y)));
    }
    QVERIFY(drawn.isForeground(464, Picture1InnerHeight - 1) ||
            drawn.isForeground(463, Picture1InnerHeight - 1));
}

void TestGraphDrawing::markerOnAFallingGraph()
{
    // The smallest sum, -359000, is the start value at 3 periods and is never undercut, so
    // the marker stands at x = 0, at s(0) = 1000: the top-left corner. The visible quarter
    // of the 8-wide disc is rows 0 to 3, four, four, three and two pixels wide; the curve's
    // 5-wide dot covers only three pixels of its rows 0 to 2, its line column 0.
    const core::GraphSetup setup = SampledGraphSetupOf(
        Graph{{.loanSum = 1000, .taxRate = 13, .periods = 3, .accrualRate = 10}, 1});
    QCOMPARE(setup.smallestAt, 0.0f);
    QCOMPARE(setup.smallestSum, -359000.0f);
    const Drawn drawn = draw(setup);
    const int widths[] = {4, 4, 3, 2};
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 6; ++x) {
            QVERIFY2(drawn.isForeground(x, y) == (x < widths[y]),
                     qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
}

void TestGraphDrawing::fastDrawingMatchesEveryCall_data()
{
    QTest::addColumn<Graph>("graph");
    QTest::addColumn<float>("largestSum");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<core::SumFailure>("failure");

    // Sampled graphs at every ratio the screens have.
    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        const QByteArray r = " @" + QByteArray::number(ratio);
        const auto sampled = [&](const char *name, const Graph &graph) {
            QTest::newRow(name + r) << graph << SampledGraphSetupOf(graph).largestSum << ratio
                                    << core::SumFailure::None;
        };
        sampled("rising",
                Graph{{.loanSum = 100, .taxRate = 0.2f, .periods = 12, .accrualRate = 0.05f}, 1});
        sampled("periods 0",
                Graph{{.loanSum = 100, .taxRate = 0.2f, .periods = 0, .accrualRate = 0.05f}, 1});
        sampled("step 0.1 over 1 period",
                Graph{{.loanSum = 1000, .taxRate = 0.13f, .periods = 1, .accrualRate = 0.1f}, 0.1});
        sampled(
            "a hundred thousand in one period",
            Graph{{.loanSum = 100, .taxRate = 0.2f, .periods = 1, .accrualRate = 0.05f}, 0.00001});
        // At ratios 1 and 2 these two stand below with their largest sums written out.
        if (ratio != 1.0 && ratio != 2.0) {
            sampled("falling below the surface",
                    Graph{{.loanSum = 1000, .taxRate = 13, .periods = 3, .accrualRate = 10}, 1});
            sampled("ten thousand vertices",
                    Graph{{.loanSum = 100, .taxRate = 0.2f, .periods = 100, .accrualRate = 0.05f},
                          0.01});
        }
    }

    const float inf = std::numeric_limits<float>::infinity();
    for (const qreal ratio : {1.0, 2.0}) {
        const QByteArray r = ratio == 1.0 ? " @1" : " @2";
        QTest::newRow("ten thousand vertices" + r)
            << Graph{{.loanSum = 100, .taxRate = 0.2f, .periods = 100, .accrualRate = 0.05f}, 0.01}
            << 500.0f << ratio << core::SumFailure::None;
        QTest::newRow("steep, a new pixel at almost every vertex" + r)
            << Graph{{.loanSum = 1, .taxRate = 0, .periods = 1, .accrualRate = 1000}, 0.001}
            << 1001.0f << ratio << core::SumFailure::None;
        QTest::newRow("falling below the surface" + r)
            << Graph{{.loanSum = 1000, .taxRate = 13, .periods = 3, .accrualRate = 10}, 1}
            << 1000.0f << ratio << core::SumFailure::None;
        QTest::newRow("every sum 0, a scale of no height" + r)
            << Graph{{.loanSum = 0, .taxRate = 0.2f, .periods = 5, .accrualRate = 0.05f}, 0.01}
            << 0.0f << ratio << core::SumFailure::None;
        // 3e38 doubles every period, past the largest single after one.
        QTest::newRow("overflow at the second vertex" + r)
            << Graph{{.loanSum = 3e38f, .taxRate = 0, .periods = 10, .accrualRate = 1}, 1} << 3e38f
            << ratio << core::SumFailure::Overflow;
    }
    // inf * (1 - x): the double-summed x reaches 1, where the factor is 0, while the samples
    // summed in single stop at 0.90000010.
    QTest::newRow("invalid at a vertex the samples miss")
        << Graph{{.loanSum = inf, .taxRate = 2, .periods = 1, .accrualRate = 1}, 0.1} << 1000.0f
        << 1.0 << core::SumFailure::InvalidOperation;
    QTest::newRow("invalid at a vertex the samples miss, infinite scale")
        << Graph{{.loanSum = inf, .taxRate = 2, .periods = 1, .accrualRate = 1}, 0.1} << inf << 1.0
        << core::SumFailure::InvalidOperation;
    // Every sum is infinite and fine; mapping them onto an infinite scale is inf - inf.
    QTest::newRow("the picture's own arithmetic raises invalid")
        << Graph{{.loanSum = inf, .taxRate = 0, .periods = 5, .accrualRate = 0.1f}, 0.01} << inf
        << 1.0 << core::SumFailure::None;
}

void TestGraphDrawing::fastDrawingMatchesEveryCall()
{
    QFETCH(Graph, graph);
    QFETCH(float, largestSum);
    QFETCH(qreal, ratio);
    QFETCH(core::SumFailure, failure);

    core::GraphSetup setup = GraphSetupOf(graph);
    setup.largestSum = largestSum;
    // The reference tests every value of s and paints every operation.
    const auto once = MakeCanvas(ratio);
    const auto everyCall = MakeCanvas(ratio, false);
    QCOMPARE(app::DrawGraph(*once, setup).failure, failure);
    QCOMPARE(app::DrawGraph(*everyCall, setup, core::PassMode::CheckEveryCall).failure, failure);
    // A failing graph's drawing is discarded; only the failure it reports counts.
    if (failure != core::SumFailure::None) {
        return;
    }
    QCOMPARE(once->image().size(), support::Picture1InnerSize * ratio);
    QCOMPARE(once->image(), everyCall->image());
    QCOMPARE(std::bit_cast<quint32>(once->currentX()),
             std::bit_cast<quint32>(everyCall->currentX()));
    QCOMPARE(std::bit_cast<quint32>(once->currentY()),
             std::bit_cast<quint32>(everyCall->currentY()));
    QCOMPARE(once->drawWidth(), everyCall->drawWidth());
}

void TestGraphDrawing::commandShowsOrDiscardsItsPage_data()
{
    QTest::addColumn<Graph>("graph");
    QTest::addColumn<bool>("drawn");
    QTest::addColumn<bool>("tooManyVertices");
    QTest::addColumn<core::SumFailure>("failure");
    QTest::newRow("a whole graph is shown")
        << Graph{{.loanSum = 100.0f, .taxRate = 0.2f, .periods = 12, .accrualRate = 0.05f}, 1.0}
        << true << false << core::SumFailure::None;
    QTest::newRow("an overflow leaves the last graph")
        << Graph{{.loanSum = 3e38f, .taxRate = 0.0f, .periods = 12, .accrualRate = 10.0f}, 1.0}
        << false << false << core::SumFailure::Overflow;
    QTest::newRow("too many vertices draws nothing")
        << Graph{{.loanSum = 100.0f, .taxRate = 0.2f, .periods = 12, .accrualRate = 0.05f}, 1e-9}
        << false << true << core::SumFailure::None;
}

// The command owns its page: whatever it returns, no page is left open, and only a whole graph
// replaces what the canvas showed.
void TestGraphDrawing::commandShowsOrDiscardsItsPage()
{
    QFETCH(Graph, graph);
    QFETCH(bool, drawn);
    QFETCH(bool, tooManyVertices);
    QFETCH(core::SumFailure, failure);
    const auto canvas = MakeCanvas();
    canvas->setDrawWidth(5);
    canvas->PSet(1500.0f, 300.0f);
    const QImage last = canvas->image();
    (void)canvas->takeDamage();

    const app::GraphResult result = app::RunGraph(*canvas, graph.terms, graph.step);
    QCOMPARE(result.drawn(), drawn);
    QCOMPARE(result.tooManyVertices, tooManyVertices);
    QCOMPARE(result.failure, failure);
    QVERIFY(!canvas->pageOpen());
    QCOMPARE(canvas->shownImage(), canvas->image());
    QCOMPARE(canvas->image() == last, !drawn);
    // A graph shown is repainted whole; one discarded changed nothing on sight.
    QCOMPARE(canvas->takeDamage().isEmpty(), !drawn);
}

QTEST_MAIN(TestGraphDrawing)
#include "test_graph_drawing.moc"
