// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The readout of the graph: the pointer and the keys on the picture, the vertex they read, and
// what a screen reader is told.

#include "app/graph/drawing.h"
#include "app/window/graph_reader.h"
#include "app/window/graph_readout.h"
#include "core/graph_pass.h"
#include "platform/picture_box.h"
#include "tests/support/graph_setup_builder.h"
#include "tests/support/picture_factory.h"
#include "tests/support/picture_screen.h"
#include "tests/support/reference_arithmetic.h"
#include "tests/support/repaint_watch.h"
#include "tests/support/sample_reports.h"
#include "tests/support/window_fixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

using support::WindowFixture;

namespace {

using input::TermTexts;
using support::At;
using support::Hover;
using support::InnerPoint;
using support::Leave;
using support::Rgb;
using support::ShownInner;

// The graph a test draws unless it needs another.
const TermTexts &Known = support::KnownGraph.typed;

// The readout's wording is pinned by the literal rows; here it is the vertex that counts.
QString readoutText(float period, float sum)
{
    // The index is 0 whichever vertex is meant, so comparing with this text works only while the
    // wording depends on period and sum alone.
    return app::GraphReadout::text(app::CurveVertex{0, period, sum});
}

// The curve's own vertex nearest to a period, by walking the curve as it is drawn.
struct NearestVertex
{
    // In periods, not pixels. The caller sets it before the pass and reads period and sum back
    // from the same object afterwards.
    double target = 0.0;
    float period = 0.0f;
    float sum = 0.0f;
    // Infinity lets the first finite vertex win, so period and sum hold a real vertex after a pass
    // of at least one.
    double distance = std::numeric_limits<double>::infinity();
    void operator()(float x, float y)
    {
        const double d = std::fabs(double(x) - target);
        // The strict comparison keeps the earlier of two equally near vertices. The readout itself
        // rounds half a step up (5.5 reads 6 in readoutVertexIndex_data), so the two agree only
        // away from exact ties.
        if (d < distance) {
            distance = d;
            period = x;
            sum = y;
        }
    }
};

// What the readout covers on screen: its ring and its text, on the picture.
QRegion readoutRegion(const platform::PictureBox *box)
{
    // The ring is widened to whole pixels, united with the text's box, then cut to the contents,
    // because a ring around a vertex at the picture's edge reaches past it. Take the region while
    // the readout is shown: the tests need it later, when the readout is gone, to check that its
    // old place was repainted.
    return (QRegion(support::RingReach(box->readoutPoint()).toAlignedRect()) +
            box->readoutTextRect()) &
           box->contentsRect();
}

// Asks through the accessibility interface, as a screen reader does, instead of reading the
// widget's property. Without an interface the result is "(none)", which makes a comparison fail
// with a readable value instead of dereferencing null.
QString pictureDescription(platform::PictureBox *box)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
    return accessible ? accessible->text(QAccessible::Description) : QStringLiteral("(none)");
}

} // namespace

// Qt Test runs each private slot as a test and, where a slot with the same name and the suffix
// _data exists, once per row of it. The tests build their own WindowFixture, so no window, graph
// or readout passes from one to the next; the default locale and the clipboard belong to the whole
// process and are reset in init(). Expected sums follow loan × (1 + period × rate × (1 − tax)):
// with 100, 0.05 and 0.2 a period adds 4, so period 12 gives 148.
class TestGraphReadout : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void pointerReadsTheNearestVertex_data();
    void pointerReadsTheNearestVertex();
    void pointerOnTenMillionVertices();
    void noReadoutBeforeAGraphOrAfterACalculation();
    void readoutIsNeverDrawnIntoThePicture();
    void newGraphRemovesTheReadout();

    void keysMoveTheReadout_data();
    void keysMoveTheReadout();
    void pageMovesATenthAtLeastOne_data();
    void pageMovesATenthAtLeastOne();
    void keysStartFromANewGraph_data();
    void keysStartFromANewGraph();
    void readoutAndTheFocus_data();
    void readoutAndTheFocus();
    void keysWithoutAGraphDoNothing();
    void tabStillMovesTheFocus();
    void roleNameAndDescription();
    void descriptionAgreesWithTheCount_data();
    void descriptionAgreesWithTheCount();
    void focusRectangleOverThePicture();

    void readoutVertexIndex_data();
    void readoutVertexIndex();
};

// Runs once, ahead of the first test. Qt Test calls a _data slot before init(), so the locale has
// to be set here as well for the first table to be built under it.
void TestGraphReadout::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

// Runs before each test function and each data row, so a locale or clipboard content left by one
// row cannot reach the next.
void TestGraphReadout::init()
{
    QLocale::setDefault(QLocale::c());
    QGuiApplication::clipboard()->clear();
}

// The three pointer places are crossed with two device pixel ratios. The expected text is the same
// at both, since a pointer position is in logical pixels and the vertex must not depend on the
// screen's density.
void TestGraphReadout::pointerReadsTheNearestVertex_data()
{
    QTest::addColumn<TermTexts>("texts");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<At>("at");
    QTest::addColumn<QString>("expected");
    for (const qreal ratio : {1.0, 2.0}) {
        // The suffix keeps row names distinct, so that a failing row tells which ratio it ran at.
        const QByteArray r = ratio == 1.0 ? " at ratio 1" : " at ratio 2";
        QTest::newRow("12 periods, left edge" + r)
            << Known << ratio << At::LeftEdge << "Период: 0 · Наращенная сумма: 100";
        QTest::newRow("12 periods, middle" + r)
            << Known << ratio << At::Middle << "Период: 6 · Наращенная сумма: 124";
        QTest::newRow("12 periods, right edge" + r)
            << Known << ratio << At::RightEdge << "Период: 12 · Наращенная сумма: 148";
        // Vertices at 0, 3, 6, 9: the middle (5) is nearest to 6, the right edge to 9.
        const TermTexts step3{.loanSum = "100",
                              .taxRate = "0.2",
                              .periods = "10",
                              .accrualRate = "0.05",
                              .step = "3"};
        QTest::newRow("step 3, middle" + r)
            << step3 << ratio << At::Middle << "Период: 6 · Наращенная сумма: 124";
        // The right edge lies near period 10, but steps of 3 end at 9, and the readout names a
        // vertex, never a point between: 100 + 9 × 4 = 136.
        QTest::newRow("step 3, right edge stops at the last vertex" + r)
            << step3 << ratio << At::RightEdge << "Период: 9 · Наращенная сумма: 136";
        // The double counter reaches 0.9999999999999999, an eleventh vertex at 1.
        QTest::newRow("step 0.1, right edge is the eleventh vertex" + r)
            << TermTexts{.loanSum = "1000",
                         .taxRate = "0.13",
                         .periods = "1",
                         .accrualRate = "0.1",
                         .step = "0.1"}
            << ratio << At::RightEdge << "Период: 1 · Наращенная сумма: 1087";
        // A tax of 13 makes the factor 1 − 13 = −12, so a period takes away 1000 × 10 × 12 =
        // 120000 and three leave 1000 − 360000 = −359000. This covers a curve that falls and a
        // negative sum in the text.
        QTest::newRow("falling sums, right edge" + r)
            << TermTexts{.loanSum = "1000",
                         .taxRate = "13",
                         .periods = "3",
                         .accrualRate = "10",
                         .step = "1"}
            << ratio << At::RightEdge << "Период: 3 · Наращенная сумма: -359000";
        // 0.4 periods round to 0, which leaves a single vertex at period 0. The graph then has no
        // width in periods, and the middle of the picture must still read that vertex.
        QTest::newRow("zero periods, anywhere" + r)
            << TermTexts{.loanSum = "100",
                         .taxRate = "0.2",
                         .periods = "0.4",
                         .accrualRate = "0.05",
                         .step = "1"}
            << ratio << At::Middle << "Период: 0 · Наращенная сумма: 100";
    }
}

void TestGraphReadout::pointerReadsTheNearestVertex()
{
    QFETCH(TermTexts, texts);
    QFETCH(qreal, ratio);
    QFETCH(At, at);
    QFETCH(QString, expected);
    WindowFixture w(ratio);
    w.graph(texts);
    // Taken before the pointer arrives, as the reference for the last check: hovering must leave
    // the stored drawing as it was.
    const QImage drawn = w.picture()->canvas().image();
    // Shows that the requested ratio reached the canvas; otherwise the ratio 2 rows would only
    // repeat those of ratio 1.
    QCOMPARE(drawn.devicePixelRatio(), ratio);

    const QPoint pointer = InnerPoint(*w.picture(), at);
    Hover(w.picture(), pointer);
    QVERIFY(w.picture()->readoutShown());
    QCOMPARE(w.picture()->readoutText(), expected);
    // The text lies beside the pointer and the ring, covering neither.
    const QRect text = w.picture()->readoutTextRect();
    QVERIFY(!QRectF(text).intersects(support::RingReach(w.picture()->readoutPoint())));
    QVERIFY(!text.intersects(support::PointerReach(pointer)));
    QCOMPARE(w.picture()->canvas().image(), drawn);
}

// Checks the readout near the largest graph against a full walk of the curve. The walk is repeated
// for each of the five places, so this test costs far more than its neighbours.
void TestGraphReadout::pointerOnTenMillionVertices()
{
    // 9,999,901 vertices, just under the bound; drawn once, read at several places.
    WindowFixture w;
    w.graph({.loanSum = "100",
             .taxRate = "0.2",
             .periods = "100",
             .accrualRate = "0.05",
             .step = "0.0000100001"});
    // The graph must have raised no box; the readings below mean nothing unless it was really
    // drawn.
    QVERIFY(w.services.boxes.isEmpty());
    platform::PictureBox *box = w.picture();
    const QRect inner = box->contentsRect();
    for (const double fraction : {0.0, 1.0 / 3.0, 0.5, 0.77, 1.0}) {
        // A fraction of 1.0 would land one pixel past the inside, so it is held at the last
        // column: with a width of 300, 0.5 gives 150 and 1.0 gives 299, not 300.
        const int dx = std::min(inner.width() - 1, int(fraction * inner.width()));
        Hover(box, QPoint(inner.left() + dx, inner.center().y()));

        // The pointer's pixel centre in periods, and the curve's own vertex nearest to it.
        NearestVertex nearest;
        nearest.target = (dx + 0.5) / inner.width() * 100.0;
        // The pass must use the same terms, step and Double counter as the graph typed above. A
        // different step or counter would put the vertices elsewhere, and with vertices this dense
        // the nearest one would change.
        const core::PassEnd end = core::GraphPass<core::Counter::Double>(
            core::SumArguments{.loanSum = 100.0f, .accrualRate = 0.05f, .taxRate = 0.2f}, 100.0,
            0.0000100001, nearest);
        QCOMPARE(end.failure, core::SumFailure::None);
        // The counter summed in double passes 100 one vertex before 100 / step does.
        QCOMPARE(end.values, std::uint64_t(9'999'900));
        // The message names the place and both texts, since a bare QVERIFY would not tell which of
        // the five fractions failed.
        QVERIFY2(
            box->readoutText() == readoutText(nearest.period, nearest.sum),
            qPrintable(QStringLiteral("at %1 of the width: %2 instead of %3")
                           .arg(fraction)
                           .arg(box->readoutText(), readoutText(nearest.period, nearest.sum))));
    }
}

// Follows the picture through its three states: nothing drawn, a graph drawn, and cleared by a
// calculation. Only the middle one may show a readout.
void TestGraphReadout::noReadoutBeforeAGraphOrAfterACalculation()
{
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    Hover(box, InnerPoint(*box, At::Middle));
    QVERIFY(!box->readoutShown());

    w.graph(Known);
    Hover(box, InnerPoint(*box, At::LeftEdge));
    QVERIFY(box->readoutShown());
    // The look of an empty picture, taken from a second window that never had a graph. The lambda
    // closes that window before the test goes on.
    const QImage clear = [&] {
        WindowFixture other;
        return other.picture()->canvas().image();
    }();

    // The calculation clears the picture with the pointer still over it.
    support::RepaintWatch watch(box);
    w.calculate({.loanSum = "100", .taxRate = "0.2", .periods = "12", .accrualRate = "0.05"});
    QCOMPARE(w.textBoxes().Text8->text(), QStringLiteral("148"));
    QVERIFY(!box->readoutShown());
    // Hiding the readout is not enough: the reader has to forget the graph too, or the next move
    // of the pointer would read a curve no longer on the picture. The second Hover below tries
    // exactly that.
    QVERIFY(!w.form->graphReader()->hasGraph());
    QVERIFY(watch.repainted(box->contentsRect()));
    Hover(box, InnerPoint(*box, At::Middle));
    QVERIFY(!box->readoutShown());
    // Both the stored canvas and what the widget paints are compared, so neither a leftover curve
    // nor a leftover readout can pass.
    QCOMPARE(Rgb(box->canvas().image()), Rgb(clear));
    QCOMPARE(ShownInner(box), Rgb(clear));
}

// The readout is painted over the drawing on screen and must not enter the canvas. The test
// compares the two images before, during and after a hover.
void TestGraphReadout::readoutIsNeverDrawnIntoThePicture()
{
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    w.graph(Known);
    const QImage drawn = Rgb(box->canvas().image());
    // Screen and canvas have to agree before the pointer comes; only then can a later difference
    // be put down to the readout.
    QCOMPARE(ShownInner(box), drawn);
    support::RepaintWatch watch(box);

    Hover(box, InnerPoint(*box, At::Middle));
    QVERIFY(box->readoutShown());
    // Kept in a variable because it is needed again after Leave(), when the box has no readout to
    // ask about.
    const QRegion readout = readoutRegion(box);
    QVERIFY(watch.repainted(readout));
    const QImage withReadout = ShownInner(box);
    QVERIFY(withReadout != drawn);
    // The ring's pixel and the text's box differ from the drawing; nothing else does.
    const QRect textBox = box->readoutTextRect().translated(-box->contentsRect().topLeft());
    QVERIFY(withReadout.pixel(textBox.center()) != drawn.pixel(textBox.center()));
    QCOMPARE(Rgb(box->canvas().image()), drawn);

    // Forgets the repaint caused by showing the readout, so the check below can be met only by the
    // one that removes it.
    watch.reset();
    Leave(box);
    QVERIFY(!box->readoutShown());
    QVERIFY2(watch.repainted(readout), "where the readout was is repainted");
    QCOMPARE(ShownInner(box), drawn);
}

// A second graph replaces the first while the pointer rests on the picture. The old text would
// name a vertex of the old curve, so it has to go without waiting for the pointer to move.
void TestGraphReadout::newGraphRemovesTheReadout()
{
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    w.graph(Known);
    Hover(box, InnerPoint(*box, At::Middle));
    QVERIFY(box->readoutShown());
    // Created after the hover, so that only repaints due to the new graph are counted.
    support::RepaintWatch watch(box);
    w.graph(
        {.loanSum = "100", .taxRate = "0.2", .periods = "10", .accrualRate = "0.05", .step = "3"});
    QVERIFY(!box->readoutShown());
    QVERIFY(watch.repainted(box->contentsRect()));
    QCOMPARE(ShownInner(box), Rgb(box->canvas().image()));
    // The new graph's vertices are read from now on.
    Hover(box, InnerPoint(*box, At::RightEdge));
    QCOMPARE(box->readoutText(), QStringLiteral("Период: 9 · Наращенная сумма: 136"));
}

// A step of 0.1 period adds 0.4 to the sum, so vertex 1 reads 100.4 and vertex 99 reads 139.6. A
// page is a tenth of the 101 vertices, ten of them, which is one whole period.
void TestGraphReadout::keysMoveTheReadout_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("keypad"); // Num Lock off: the keypad's arrows and the rest
    QTest::addColumn<QString>("expected");
    // 100, 0.2, 10, 0.05, step 0.1: 101 vertices, a page of ten.
    for (const bool keypad : {false, true}) {
        const QByteArray k = keypad ? ", keypad" : "";
        // With no readout yet, the keys start as if the first vertex had been read: Right gives
        // vertex 1, not vertex 0.
        QTest::newRow("Right from the first" + k)
            << QList<int>{Qt::Key_Right} << keypad << "Период: 0.1 · Наращенная сумма: 100.4";
        QTest::newRow("Left stops at the first" + k)
            << QList<int>{Qt::Key_Left, Qt::Key_Left} << keypad
            << "Период: 0 · Наращенная сумма: 100";
        QTest::newRow("End" + k) << QList<int>{Qt::Key_End} << keypad
                                 << "Период: 10 · Наращенная сумма: 140";
        QTest::newRow("Right stops at the last" + k)
            << QList<int>{Qt::Key_End, Qt::Key_Right} << keypad
            << "Период: 10 · Наращенная сумма: 140";
        QTest::newRow("End, Left" + k) << QList<int>{Qt::Key_End, Qt::Key_Left} << keypad
                                       << "Период: 9.9 · Наращенная сумма: 139.6";
        // Shows that the stop at the end does not store a position beyond it. If Right after End
        // were remembered as index 101, Left would come back to 100 and read 10 instead of 9.9.
        QTest::newRow("End, Right, Left: the one before the last" + k)
            << QList<int>{Qt::Key_End, Qt::Key_Right, Qt::Key_Left} << keypad
            << "Период: 9.9 · Наращенная сумма: 139.6";
        QTest::newRow("Page Down twice" + k) << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown}
                                             << keypad << "Период: 2 · Наращенная сумма: 108";
        QTest::newRow("End, Page Up" + k) << QList<int>{Qt::Key_End, Qt::Key_PageUp} << keypad
                                          << "Период: 9 · Наращенная сумма: 136";
        // Right leads to vertex 1 and a page of ten back would be −9, which is held at 0.
        QTest::newRow("Page Up stops at the first" + k)
            << QList<int>{Qt::Key_Right, Qt::Key_PageUp} << keypad
            << "Период: 0 · Наращенная сумма: 100";
        QTest::newRow("Home after moves" + k)
            << QList<int>{Qt::Key_PageDown, Qt::Key_Right, Qt::Key_Home} << keypad
            << "Период: 0 · Наращенная сумма: 100";
    }
}

void TestGraphReadout::keysMoveTheReadout()
{
    QFETCH(QList<int>, keys);
    QFETCH(bool, keypad);
    QFETCH(QString, expected);
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    w.graph({.loanSum = "100",
             .taxRate = "0.2",
             .periods = "10",
             .accrualRate = "0.05",
             .step = "0.1"});
    // The description before any key, which the keys must extend rather than replace: the check
    // below expects it, then ". ", then the readout's text.
    const QString base = box->accessibleDescription();
    QCOMPARE(base, QStringLiteral("Наращенная сумма от 0 до 10 периодов, наибольшая 140"));
    w.services.SetFocus(box);
    QVERIFY(box->hasFocus());
    for (const int key : keys) {
        // The keypad's keys arrive with the same key codes plus KeypadModifier, so a handler that
        // accepts only unmodified keys would fail these rows.
        QTest::keyClick(box, Qt::Key(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);
    }
    // Arrow keys can move the focus between widgets; here they have to be used up by the picture,
    // also when it is already at its first or last vertex.
    QVERIFY(box->hasFocus());
    QCOMPARE(box->readoutText(), expected);
    QCOMPARE(pictureDescription(box), base + QStringLiteral(". ") + expected);
    // The readout of the keys goes with the focus, off the screen too.
    const QRegion readout = readoutRegion(box);
    support::RepaintWatch watch(box);
    w.services.SetFocus(w.buttons().Command1);
    QVERIFY(!box->readoutShown());
    QVERIFY(watch.repainted(readout));
    QCOMPARE(ShownInner(box), Rgb(box->canvas().image()));
}

// The page is the vertex count divided by ten without the remainder, but at least one: 4 vertices
// give 1, 20 give 2 and 100 give 10. Page Up is tried from the last vertex, such as 99 − 10 = 89,
// where the sum is 100 + 89 × 4 = 456.
void TestGraphReadout::pageMovesATenthAtLeastOne_data()
{
    QTest::addColumn<TermTexts>("texts");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("expected");
    // Vertices at 0, 3, 6 and 9. A tenth of four is 0 in whole numbers, and without the minimum of
    // one the page keys would not move at all.
    const TermTexts four{
        .loanSum = "100", .taxRate = "0.2", .periods = "10", .accrualRate = "0.05", .step = "3"};
    // One vertex more than there are periods, because period 0 has its own: 19 periods at step 1
    // make 20.
    const TermTexts twenty{
        .loanSum = "100", .taxRate = "0.2", .periods = "19", .accrualRate = "0.05", .step = "1"};
    const TermTexts hundred{
        .loanSum = "100", .taxRate = "0.2", .periods = "99", .accrualRate = "0.05", .step = "1"};
    QTest::newRow("4 vertices (10 periods, step 3): Page Down moves one")
        << four << QList<int>{Qt::Key_PageDown} << "Период: 3 · Наращенная сумма: 112";
    QTest::newRow("4 vertices: End, Page Up moves one")
        << four << QList<int>{Qt::Key_End, Qt::Key_PageUp} << "Период: 6 · Наращенная сумма: 124";
    QTest::newRow("20 vertices: Page Down moves two")
        << twenty << QList<int>{Qt::Key_PageDown} << "Период: 2 · Наращенная сумма: 108";
    QTest::newRow("20 vertices: End, Page Up moves two")
        << twenty << QList<int>{Qt::Key_End, Qt::Key_PageUp}
        << "Период: 17 · Наращенная сумма: 168";
    QTest::newRow("100 vertices: Page Down moves ten")
        << hundred << QList<int>{Qt::Key_PageDown} << "Период: 10 · Наращенная сумма: 140";
    QTest::newRow("100 vertices: End, Page Up moves ten")
        << hundred << QList<int>{Qt::Key_End, Qt::Key_PageUp}
        << "Период: 89 · Наращенная сумма: 456";
}

void TestGraphReadout::pageMovesATenthAtLeastOne()
{
    QFETCH(TermTexts, texts);
    QFETCH(QList<int>, keys);
    QFETCH(QString, expected);
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    w.graph(texts);
    QVERIFY(w.services.boxes.isEmpty());
    w.services.SetFocus(box);
    for (const int key : keys) {
        QTest::keyClick(box, Qt::Key(key));
    }
    QCOMPARE(box->readoutText(), expected);
}

// What each key must read when the first graph's position, index 100, and its page of ten are both
// forgotten. The new graph has 13 vertices, so its page is 1; the old page would lead to period
// 10.
void TestGraphReadout::keysStartFromANewGraph_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("expected");
    QTest::newRow("Right reads the new graph's second vertex")
        << int(Qt::Key_Right) << "Период: 1 · Наращенная сумма: 104";
    QTest::newRow("Left reads the new graph's first vertex")
        << int(Qt::Key_Left) << "Период: 0 · Наращенная сумма: 100";
    QTest::newRow("Page Down a tenth of the new graph's")
        << int(Qt::Key_PageDown) << "Период: 1 · Наращенная сумма: 104";
}

void TestGraphReadout::keysStartFromANewGraph()
{
    QFETCH(int, key);
    QFETCH(QString, expected);
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    // 101 vertices, read at the last; then 13.
    w.graph({.loanSum = "100",
             .taxRate = "0.2",
             .periods = "10",
             .accrualRate = "0.05",
             .step = "0.1"});
    w.services.SetFocus(box);
    // Leaves the keys at index 100, far past the end of the graph that follows.
    QTest::keyClick(box, Qt::Key_End);
    QCOMPARE(box->readoutText(), QStringLiteral("Период: 10 · Наращенная сумма: 140"));
    w.graph(Known);
    w.services.SetFocus(box);
    QTest::keyClick(box, Qt::Key(key));
    QCOMPARE(box->readoutText(), expected);
}

// Whichever of pointer and keys acted last owns the readout, and only one owned by the keys goes
// when the focus leaves.
void TestGraphReadout::readoutAndTheFocus_data()
{
    QTest::addColumn<QStringList>("steps"); // "key" presses End, "hover" moves the pointer
    QTest::addColumn<bool>("stays");
    QTest::newRow("the pointer's stays while it hovers") << QStringList{"hover"} << true;
    QTest::newRow("the keys' goes with the focus") << QStringList{"key"} << false;
    QTest::newRow("keys, then the pointer: the pointer's stays")
        << QStringList{"key", "hover"} << true;
    QTest::newRow("the pointer, then keys: the keys' goes") << QStringList{"hover", "key"} << false;
}

void TestGraphReadout::readoutAndTheFocus()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, stays);
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    w.graph(Known);
    w.services.SetFocus(box);
    // The two kinds of step read different vertices, End period 12 and the pointer period 6, so
    // the text kept below also tells whose readout survived.
    for (const QString &step : steps) {
        if (step == QStringLiteral("key")) {
            QTest::keyClick(box, Qt::Key_End);
        } else {
            Hover(box, InnerPoint(*box, At::Middle));
        }
    }
    QVERIFY(box->readoutShown());
    const QString text = box->readoutText();
    const QRegion readout = readoutRegion(box);
    support::RepaintWatch watch(box);
    w.services.SetFocus(w.buttons().Command1);
    QVERIFY(!box->hasFocus());
    QCOMPARE(box->readoutShown(), stays);
    // A readout that stays must keep its text and still be painted; one that goes must have its
    // place repainted and leave the bare drawing.
    if (stays) {
        QCOMPARE(box->readoutText(), text);
        QVERIFY(ShownInner(box) != Rgb(box->canvas().image()));
    } else {
        QVERIFY(watch.repainted(readout));
        QCOMPARE(ShownInner(box), Rgb(box->canvas().image()));
    }
}

// Tried twice, before any graph and after a calculation has cleared one, since the second case
// could still hold an old curve.
void TestGraphReadout::keysWithoutAGraphDoNothing()
{
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    w.services.SetFocus(box);
    // Taken after the focus is set, so the focus rectangle is in both images and cannot cause a
    // difference.
    const QImage before = ShownInner(box);
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_End, Qt::Key_PageDown}) {
        QTest::keyClick(box, key);
    }
    QVERIFY(box->hasFocus());
    QVERIFY(!box->readoutShown());
    QCOMPARE(box->accessibleDescription(), QString());
    QCOMPARE(ShownInner(box), before);

    // After a calculation cleared a graph, the same.
    w.graph(Known);
    w.calculate({.loanSum = "100", .taxRate = "0.2", .periods = "12", .accrualRate = "0.05"});
    w.services.SetFocus(box);
    QTest::keyClick(box, Qt::Key_End);
    QVERIFY(!box->readoutShown());
    QCOMPARE(box->accessibleDescription(), QString());
}

// The picture takes arrows, Home, End and the page keys, but must leave Tab to the window, or
// keyboard users would be stuck on it.
void TestGraphReadout::tabStillMovesTheFocus()
{
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    // Where Tab and Shift+Tab lead from the picture before any graph...
    w.services.SetFocus(box);
    QTest::keyClick(box, Qt::Key_Tab);
    // The neighbours are recorded rather than named, so the test holds when the tab order changes.
    QWidget *next = QApplication::focusWidget();
    w.services.SetFocus(box);
    // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, not as Key_Tab.
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
    QWidget *previous = QApplication::focusWidget();
    // Without this, a Tab that never left the picture would give equal results both times and
    // pass.
    QVERIFY(next != box && previous != box);

    // ...they still lead there with a graph and a readout.
    w.graph(Known);
    w.services.SetFocus(box);
    QTest::keyClick(box, Qt::Key_Right);
    QVERIFY(box->readoutShown());
    QTest::keyClick(box, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), next);
    w.services.SetFocus(box);
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), previous);
}

void TestGraphReadout::roleNameAndDescription()
{
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    // Asked for once and used throughout, so the later checks also show that the same interface
    // reports a new description after the graph is drawn.
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::Chart);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("График наращенной суммы"));
    QCOMPARE(accessible->text(QAccessible::Description), QString());
    w.graph(Known);
    QCOMPARE(accessible->text(QAccessible::Description),
             QStringLiteral("Наращенная сумма от 0 до 12 периодов, наибольшая 148"));
    // A screen reader's user reaches the keys' readout only if the chart reports that it can take
    // the focus.
    QVERIFY(accessible->state().focusable);
    // The pointer alone does not change what a screen reader reads.
    Hover(box, InnerPoint(*box, At::Middle));
    QCOMPARE(accessible->text(QAccessible::Description),
             QStringLiteral("Наращенная сумма от 0 до 12 периодов, наибольшая 148"));
}

// After "от 0 до", Russian puts the noun in the singular for numbers ending in 1, except those
// ending in 11. Hence 1 and 21 take "периода", while 11, 5 and 0 take "периодов". The greatest sum
// is 100 + 4 × periods, so 21 gives 184.
void TestGraphReadout::descriptionAgreesWithTheCount_data()
{
    QTest::addColumn<QString>("periods"); // Text6; loan 100, tax 0.2, rate 0.05, step 1
    QTest::addColumn<QString>("description");
    QTest::newRow("1: up to 1 period, singular")
        << "1" << QStringLiteral("Наращенная сумма от 0 до 1 периода, наибольшая 104");
    QTest::newRow("21: singular") << "21"
                                  << QStringLiteral(
                                         "Наращенная сумма от 0 до 21 периода, наибольшая 184");
    QTest::newRow("11: plural") << "11"
                                << QStringLiteral(
                                       "Наращенная сумма от 0 до 11 периодов, наибольшая 144");
    QTest::newRow("5: plural") << "5"
                               << QStringLiteral(
                                      "Наращенная сумма от 0 до 5 периодов, наибольшая 120");
    // The number of periods is rounded before it is described, so both the wording and the sum are
    // those of 0 periods.
    QTest::newRow("0.4 rounds to 0: plural")
        << "0.4" << QStringLiteral("Наращенная сумма от 0 до 0 периодов, наибольшая 100");
}

void TestGraphReadout::descriptionAgreesWithTheCount()
{
    QFETCH(QString, periods);
    QFETCH(QString, description);
    WindowFixture w;
    w.graph({.loanSum = "100",
             .taxRate = "0.2",
             .periods = periods,
             .accrualRate = "0.05",
             .step = "1"});
    QCOMPARE(w.picture()->accessibleDescription(), description);
}

// The focus rectangle, like the readout, belongs to the screen only: it is dotted along the edge
// of the contents and must change neither the drawing inside it nor the canvas.
void TestGraphReadout::focusRectangleOverThePicture()
{
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    w.graph(Known);
    const QImage drawn = Rgb(box->canvas().image());
    QVERIFY(!box->hasFocus());
    QCOMPARE(ShownInner(box), drawn);
    support::RepaintWatch watch(box);

    w.services.SetFocus(box);
    QVERIFY(box->hasFocus());
    QCOMPARE(box->focusRect(), box->contentsRect());
    QVERIFY(watch.repainted(box->focusRect()));
    // The whole widget is grabbed, so pixels are addressed in the widget's coordinates, the same
    // as focusRect(). ShownInner() starts at the corner of the contents instead.
    const QImage focused = box->grab().toImage();
    const QColor buttonText = box->palette().color(QPalette::ButtonText);
    const QRect r = box->focusRect();
    // Every other pixel of the rectangle's edge, counted from its corner, is the text colour.
    int dots = 0;
    for (int x = r.left(); x <= r.right(); ++x) {
        for (const int y : {r.top(), r.bottom()}) {
            if ((x + y) % 2 == 0) {
                QCOMPARE(focused.pixelColor(x, y).rgb(), buttonText.rgb());
                ++dots;
            }
        }
    }
    // Guards against a loop that checked nothing. The top and bottom edges each give about half
    // the width in dots, so a width of 300 counts about 300, well above 150.
    QVERIFY(dots > r.width() / 2);
    // Inside it the drawing is untouched.
    QCOMPARE(Rgb(focused.copy(r.adjusted(1, 1, -1, -1))),
             drawn.copy(QRect(QPoint(1, 1), r.size() - QSize(2, 2))));
    QCOMPARE(Rgb(box->canvas().image()), drawn);

    // Drops the repaint made when the focus came, so that its leaving has to cause one of its own.
    watch.reset();
    w.services.SetFocus(w.buttons().Command1);
    QVERIFY(watch.repainted(box->focusRect()));
    QCOMPARE(ShownInner(box), drawn);
}

// The nearest index is period / step rounded to a whole number and held between 0 and the last
// vertex. The rows go through the rounding, both ends, values that are not finite, and steps that
// do not divide the periods.
void TestGraphReadout::readoutVertexIndex_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("periods");
    QTest::addColumn<double>("period");
    QTest::addColumn<qint64>("index");
    QTest::addColumn<qint64>("last");
    QTest::newRow("half a step rounds up") << 1.0 << 12 << 5.5 << qint64(6) << qint64(12);
    QTest::newRow("just under half a step") << 1.0 << 12 << 5.49 << qint64(5) << qint64(12);
    QTest::newRow("before the first") << 1.0 << 12 << -3.0 << qint64(0) << qint64(12);
    // 10 / 3 is 3.33, which rounds to 3; that is also the last vertex, at period 9.
    QTest::newRow("beyond the last") << 3.0 << 10 << 10.0 << qint64(3) << qint64(3);
    // NaN compares false with everything and has no defined conversion to an integer, so it needs
    // an answer of its own: the first vertex.
    QTest::newRow("not a number") << 1.0 << 12 << std::nan("") << qint64(0) << qint64(12);
    QTest::newRow("infinity") << 1.0 << 12 << std::numeric_limits<double>::infinity() << qint64(12)
                              << qint64(12);
    // 1 / 0.1 is 10 exactly; the last vertex is the eleventh.
    QTest::newRow("step 0.1 over 1 period") << 0.1 << 1 << 0.96 << qint64(10) << qint64(10);
    // Only the vertex at 0 fits. 2.9 / 5 is 0.58 and would round to 1, so this row fails if the
    // result is not held at the last index.
    QTest::newRow("step wider than the graph") << 5.0 << 3 << 2.9 << qint64(0) << qint64(0);
}

void TestGraphReadout::readoutVertexIndex()
{
    QFETCH(double, step);
    QFETCH(int, periods);
    QFETCH(double, period);
    QFETCH(qint64, index);
    QFETCH(qint64, last);
    const core::GraphSetup setup =
        support::SampledGraphSetupOf({{.loanSum = 100.0f,
                                       .taxRate = 0.2f,
                                       .periods = float(static_cast<std::int16_t>(periods)),
                                       .accrualRate = 0.05f},
                                      step});
    // The vertices as the drawing counts them.
    const core::PassEnd drawn = app::DrawGraph(*support::MakeCanvas(), setup);
    QCOMPARE(drawn.failure, core::SumFailure::None);
    // The readout is given the number of vertices really drawn, not one worked out from periods /
    // step. The summed counter can differ from the division by a vertex, and the last index must
    // match the curve on the picture.
    const app::GraphReadout readout(setup, drawn.values);
    QCOMPARE(readout.lastIndex(), last);
    QCOMPARE(readout.nearestIndex(period), index);
    const std::optional<app::CurveVertex> vertex = readout.vertex(index);
    QVERIFY(vertex.has_value());
    QCOMPARE(vertex->index, index);
    // The period comes from index × step in double, narrowed to float only at the end. Vertex 10
    // at step 0.1 therefore reads exactly 1, though ten summed steps reach only
    // 0.9999999999999999.
    QCOMPARE(vertex->period, static_cast<float>(double(index) * step));
    // An independent calculation at the vertex's own period, so the sum is checked against the
    // formula and not against the code that drew the curve.
    const support::reference::Sum sum = support::reference::AccruedSum(
        setup.terms.loanSum, setup.terms.accrualRate, setup.terms.taxRate, vertex->period);
    QCOMPARE(vertex->sum, sum.value);
    // An index past either end is the end's vertex.
    QCOMPARE(readout.vertex(last + 5)->index, last);
    QCOMPARE(readout.vertex(-5)->index, qint64(0));
}

QTEST_MAIN(TestGraphReadout)
#include "test_graph_readout.moc"
