// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/canvas.h"
#include "platform/curve_pen.h"
#include "tests/support/painted_pixels.h"
#include "tests/support/picture_size.h"

#include <QTest>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

using platform::Canvas;
using support::Painted;
using support::PaintedPixels;
using support::Picture1InnerHeight;
using support::Picture1InnerWidth;

namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
// Finite, so a line to it must be cut at the surface's edge, whereas one to infinity or NaN is
// dropped.
constexpr float Huge = std::numeric_limits<float>::max();

// A cleared canvas of Picture1's inner size, no application needed.
std::unique_ptr<Canvas> makeCanvas(qreal ratio = 1.0, bool mergeRepeats = true)
{
    Canvas::Options options;
    // With merging off, a canvas serves as the reference for one that leaves out repeated dots and
    // segments.
    options.mergeRepeats = mergeRepeats;
    auto canvas = std::make_unique<Canvas>(support::Picture1InnerSize, ratio, options);
    // The tests count pixels that differ from the background, so the surface has to begin filled
    // with it.
    canvas->Cls();
    return canvas;
}

// Takes the corners in a QLineF, the first point being (x1, y1) and the second (x2, y2), so that a
// table row can hold them in one column.
void scale(Canvas &canvas, const QLineF &corners)
{
    canvas.Scale(float(corners.x1()), float(corners.y1()), float(corners.x2()),
                 float(corners.y2()));
}

// How drawCurve draws its vertices.
enum class CurveCalls
{
    // Each vertex costs a PSet and a Line, with the pen width switched between them.
    EachOperation,
    Curve
};

// A straight "curve" drawn the way the graph draws one: a dot on each vertex reached so
// far, then a segment to the next, with a green line across now and then. With Curve the
// runs of vertices between the green lines are handed to a CurvePen.
void drawCurve(Canvas &box, float start, float slope, int periods, double step, int greenEvery,
               int dotWidth, int lineWidth, CurveCalls calls)
{
    // The higher end of the curve lies on the top edge and y = 0 on the bottom one. A falling
    // curve can therefore leave the surface below.
    box.Scale(0.0f, std::max(start, start + slope * float(periods)), float(periods), 0.0f);
    box.setCurrentX(0.0f);
    box.setCurrentY(start);
    int vertex = 0;
    double x = 0.0;
    // Captures by reference, so it follows the counter. Vertex 0 is green whenever greenEvery is
    // positive: with 37 the green ones are 0, 37, 74 and so on.
    const auto green = [&] { return greenEvery > 0 && vertex % greenEvery == 0; };
    // The end itself belongs to the curve, so zero periods still give one vertex, at x = 0.
    while (!(x > periods)) {
        if (calls == CurveCalls::Curve && !green()) {
            // A fresh pen for each run. It goes out of scope at the end of the run, so no pen is
            // alive while the green line is drawn straight on the canvas.
            platform::CurvePen pen(box, dotWidth, lineWidth);
            while (!(x > periods) && !green()) {
                // x is summed in double and narrowed at the last moment, in both branches alike.
                // Narrowing the running sum instead would move the vertices.
                const float xs = float(x);
                pen(xs, start + slope * xs);
                x += step;
                ++vertex;
            }
            // Back to the outer test: either the end has been passed or the next vertex is a green
            // one.
            continue;
        }
        box.setDrawWidth(dotWidth);
        // The dot goes on the vertex reached last, before the segment leaves it.
        box.PSet(box.currentX(), box.currentY());
        box.setDrawWidth(lineWidth);
        const float xs = float(x);
        const float y = start + slope * xs;
        if (green()) {
            box.setDrawWidth(2);
            // This line replaces the segment to the vertex. It ends at (xs, y) and leaves the
            // current position there, so the curve goes on from the right place, with a gap before
            // the green line.
            box.Line(xs, 0.0f, xs, y, QColor(0, 255, 0));
            // Puts the pen width back, so that both ways of drawing end with the same one.
            box.setDrawWidth(lineWidth);
        } else {
            box.Line(xs, y);
        }
        x += step;
        ++vertex;
    }
}

} // namespace

// Tests the canvas by its pixels. Some slots compare exact counts and bounds worked out by hand;
// others draw the same thing twice, with merging on and off, reversed or with a clamped pen, and
// want equal images. The remaining state is checked beside the picture: the current position, the
// pen width, the page and the damaged area. Most slots start from makeCanvas, so the numbers rest
// on a surface of 469 by 421 logical pixels.
class TestCanvas : public QObject
{
    Q_OBJECT

private slots:
    void mapping_data();
    void mapping();
    void zeroSpanScale_data();
    void zeroSpanScale();
    void dotsAsWideAsThePen_data();
    void dotsAsWideAsThePen();
    void segments_data();
    void segments();
    void clipping_data();
    void clipping();
    void farDotsPaintNothing_data();
    void farDotsPaintNothing();
    void notFiniteVertexBreaksTheCurve();
    void currentPosition();
    void mergedMatchesEveryOp_data();
    void mergedMatchesEveryOp();
    void denseCurveCostsByThePixel_data();
    void denseCurveCostsByThePixel();
    void mergeKeepsWiderPens_data();
    void mergeKeepsWiderPens();
    void clsClears();
    void widePenIsClamped();
    void pageKeepsTheShownImage();
    void damageHoldsWhatIsPainted_data();
    void damageHoldsWhatIsPainted();
    void resizeKeepsTheDrawing();
    void pixelCentreAndUserX_data();
    void pixelCentreAndUserX();
    void userXWithoutWidth();
};

void TestCanvas::mapping_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<bool>("scaled");
    QTest::addColumn<QLineF>("corners"); // (x1, y1)-(x2, y2)
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QPoint>("pixel");

    // Twips until Scale: 15 to a logical pixel, origin top-left, y down.
    QTest::newRow("twips origin") << qreal(1) << false << QLineF() << QPointF(0, 0) << QPoint(0, 0);
    QTest::newRow("twips 10,20") << qreal(1) << false << QLineF() << QPointF(150, 300)
                                 << QPoint(10, 20);
    // 14.9 / 15 is 0.99 and 29.9 / 15 is 1.99; both are cut down to 0 and 1, not rounded to the
    // nearest.
    QTest::newRow("twips just short of a pixel")
        << qreal(1) << false << QLineF() << QPointF(14.9, 29.9) << QPoint(0, 1);
    // 150 twips are 10 logical pixels, or 20 device pixels at this ratio. The expected pixel is a
    // device pixel.
    QTest::newRow("twips ratio 2")
        << qreal(2) << false << QLineF() << QPointF(150, 300) << QPoint(20, 40);
    QTest::newRow("twips last pixel")
        << qreal(1) << false << QLineF() << QPointF(468 * 15, 420 * 15) << QPoint(468, 420);
    // Graph coordinates, y up: (0, 148) is the top-left corner, (12, 0) the bottom-right.
    const QLineF graph(0, 148, 12, 0);
    QTest::newRow("graph top-left") << qreal(1) << true << graph << QPointF(0, 148) << QPoint(0, 0);
    // 6 / 12 * 469 = 234.5 and 74 / 148 * 421 = 210.5, both cut down.
    QTest::newRow("graph middle") << qreal(1) << true << graph << QPointF(6, 74)
                                  << QPoint(234, 210);
    // The mapping is done in device pixels, 938 by 842 here, which gives 469 and 421. Doubling the
    // result for ratio 1 would give 468 and 420.
    QTest::newRow("graph middle ratio 2")
        << qreal(2) << true << graph << QPointF(6, 74) << QPoint(469, 421);
    // 11.99 / 12 * 469 is 468.6 and 147.8 / 148 * 421 is 420.4, still inside the last column and
    // row.
    QTest::newRow("graph near the bottom-right")
        << qreal(1) << true << graph << QPointF(11.99, 0.2) << QPoint(468, 420);
    // x1 greater than x2 makes x run to the left, so x = 10 is the left edge. y runs downwards
    // here, and 5 of 10 is row 210.
    QTest::newRow("x flipped") << qreal(1) << true << QLineF(10, 0, 0, 10) << QPointF(10, 5)
                               << QPoint(0, 210);
}

void TestCanvas::mapping()
{
    QFETCH(qreal, ratio);
    QFETCH(bool, scaled);
    QFETCH(QLineF, corners);
    QFETCH(QPointF, point);
    QFETCH(QPoint, pixel);

    const auto box = makeCanvas(ratio);
    // Without this call the canvas keeps its initial scale in twips, which the first rows are
    // about.
    if (scaled) {
        scale(*box, corners);
    }
    box->setDrawWidth(1);
    box->PSet(float(point.x()), float(point.y()));
    const QImage image = box->image();
    const Painted painted = PaintedPixels(image, box->background());
    // A dot of width 1 is as many device pixels wide as one logical pixel.
    const int side = int(ratio);
    QCOMPARE(painted.count, side * side);
    // A dot two device pixels wide has no middle pixel. It covers the mapped pixel and its
    // neighbours to the left and above, so its corner is one pixel up and left.
    QCOMPARE(painted.bounds.topLeft(), pixel - QPoint(side / 2, side / 2));
    QCOMPARE(image.pixel(pixel), box->foreground());
}

// A scale whose two x or two y values are equal leaves nothing to divide by. A zero width sends
// the dot to the left edge and a zero height to the bottom edge, whatever the point.
void TestCanvas::zeroSpanScale_data()
{
    QTest::addColumn<QLineF>("corners");
    QTest::addColumn<QPointF>("point");
    QTest::addColumn<QRect>("bounds");

    // A dot of width 2 covers its pixel and the ones left of and above it, so it shows
    // on the bottom edge, which lies just below the last row.
    QTest::newRow("zero width") << QLineF(5, 100, 5, 0) << QPointF(123, 50) << QRect(0, 209, 1, 2);
    // With no width even an x of -1e30 lands in column 0; no part of its size reaches the mapping.
    QTest::newRow("zero width, far x")
        << QLineF(5, 100, 5, 0) << QPointF(-1e30, 50) << QRect(0, 209, 1, 2);
    // x = 5 maps to column 234, so the dot covers 233 and 234. The bottom edge is row 421, and the
    // upper half of the dot shows in row 420.
    QTest::newRow("zero height") << QLineF(0, 3, 10, 3) << QPointF(5, 1234)
                                 << QRect(233, Picture1InnerHeight - 1, 2, 1);
    QTest::newRow("zero width and height")
        << QLineF(1, 1, 1, 1) << QPointF(7, 7) << QRect(0, Picture1InnerHeight - 1, 1, 1);
}

void TestCanvas::zeroSpanScale()
{
    QFETCH(QLineF, corners);
    QFETCH(QPointF, point);
    QFETCH(QRect, bounds);

    const auto box = makeCanvas();
    scale(*box, corners);
    box->setDrawWidth(2);
    box->PSet(float(point.x()), float(point.y()));
    const Painted painted = PaintedPixels(box->image(), box->background());
    QCOMPARE(painted.bounds, bounds);
    // A count equal to the area of the bounds means the visible part is filled without holes.
    QCOMPARE(painted.count, bounds.width() * bounds.height());
}

void TestCanvas::dotsAsWideAsThePen_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<int>("width");
    QTest::addColumn<int>("pixels");

    // The pixels of a d x d box whose centres lie inside the circle of diameter d.
    QTest::newRow("1") << qreal(1) << 1 << 1;
    QTest::newRow("2") << qreal(1) << 2 << 4;
    // Of the 25 pixels the four corners drop out: their centres lie 2.83 from the middle, beyond
    // the radius of 2.5.
    QTest::newRow("5") << qreal(1) << 5 << 21;
    QTest::newRow("8") << qreal(1) << 8 << 52;
    QTest::newRow("1 at ratio 2") << qreal(2) << 1 << 4;
    // The circle is made in device pixels, 4 across, and loses its corners: 16 - 4 = 12. Enlarging
    // the dot of ratio 1 would give 16.
    QTest::newRow("2 at ratio 2") << qreal(2) << 2 << 12;
    QTest::newRow("5 at ratio 2") << qreal(2) << 5 << 80;
    QTest::newRow("8 at ratio 2") << qreal(2) << 8 << 208;
}

void TestCanvas::dotsAsWideAsThePen()
{
    QFETCH(qreal, ratio);
    QFETCH(int, width);
    QFETCH(int, pixels);

    const auto box = makeCanvas(ratio);
    box->setDrawWidth(width);
    box->PSet(1500.0f, 1500.0f);
    const QImage image = box->image();
    const Painted painted = PaintedPixels(image, box->background());
    const int d = width * int(ratio);
    // 1500 twips are 100 logical pixels.
    const int anchor = 100 * int(ratio);
    QCOMPARE(painted.count, pixels);
    // An odd d reaches equally far on both sides. An even one reaches a pixel further to the left
    // and up: d = 8 covers 96 to 103.
    QCOMPARE(painted.bounds, QRect(anchor - d / 2, anchor - d / 2, d, d));
    // Round and symmetric: mirrored pixels agree, so does the transpose.
    for (int y = painted.bounds.top(); y <= painted.bounds.bottom(); ++y) {
        for (int x = painted.bounds.left(); x <= painted.bounds.right(); ++x) {
            // The left-right mirror and the transpose together yield the other symmetries of the
            // square, so these two comparisons are enough.
            const int mx = painted.bounds.left() + painted.bounds.right() - x;
            const int ty = painted.bounds.top() + (x - painted.bounds.left());
            const int tx = painted.bounds.left() + (y - painted.bounds.top());
            QCOMPARE(image.pixel(x, y), image.pixel(mx, y));
            QCOMPARE(image.pixel(x, y), image.pixel(tx, ty));
        }
    }
}

void TestCanvas::segments_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QLineF>("line"); // in twips
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QRect>("bounds");

    // 150 and 1500 twips are pixels 10 and 100. Both ends are painted, hence 91 and not 90.
    QTest::newRow("horizontal, 1 wide")
        << 1 << QLineF(150, 300, 1500, 300) << 91 << QRect(10, 20, 91, 1);
    // The wider stamp adds one column at the left end and one row above: 92 * 2 = 184.
    QTest::newRow("horizontal, 2 wide")
        << 2 << QLineF(150, 300, 1500, 300) << 184 << QRect(9, 19, 92, 2);
    QTest::newRow("vertical, 2 wide")
        << 2 << QLineF(300, 150, 300, 1500) << 184 << QRect(19, 9, 2, 92);
    // One pixel in each column from 0 to 50, with no extra ones at the steps.
    QTest::newRow("diagonal") << 1 << QLineF(0, 0, 15 * 50, 15 * 50) << 51 << QRect(0, 0, 51, 51);
    // The ends are pixels (100, 30) and (0, 0). The longer direction sets the count, so 101
    // columns give 101 pixels.
    QTest::newRow("shallow, reversed")
        << 1 << QLineF(1500, 450, 0, 0) << 101 << QRect(0, 0, 101, 31);
    // 1505 and 1510 twips still fall into pixel 100, so the line has no length in pixels and
    // leaves the 21 pixels of a dot 5 wide.
    QTest::newRow("zero length is a dot")
        << 5 << QLineF(1500, 1500, 1505, 1510) << 21 << QRect(98, 98, 5, 5);
}

void TestCanvas::segments()
{
    QFETCH(int, width);
    QFETCH(QLineF, line);
    QFETCH(int, pixels);
    QFETCH(QRect, bounds);

    const auto box = makeCanvas();
    box->setDrawWidth(width);
    const QColor green(0, 255, 0);
    box->Line(float(line.x1()), float(line.y1()), float(line.x2()), float(line.y2()), green);
    const QImage image = box->image();
    const Painted painted = PaintedPixels(image, box->background());
    QCOMPARE(painted.count, pixels);
    QCOMPARE(painted.bounds, bounds);
    // Each line of the table runs through the middle of its bounds, so this pixel shows that the
    // line has the given colour and not the foreground.
    QCOMPARE(image.pixel(bounds.center()), green.rgb());

    // Drawn the other way round, the same pixels.
    const auto reversed = makeCanvas();
    reversed->setDrawWidth(width);
    reversed->Line(float(line.x2()), float(line.y2()), float(line.x1()), float(line.y1()), green);
    QCOMPARE(reversed->image(), image);
}

void TestCanvas::clipping_data()
{
    QTest::addColumn<bool>("scaled");
    QTest::addColumn<QLineF>("corners");
    QTest::addColumn<QLineF>("line");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QRect>("bounds");

    const QLineF none;
    // From row 10 to the last row, 420, makes 411 pixels. The end is some 1e37 pixels away, so the
    // line must be cut before its coordinates become integers.
    QTest::newRow("down to the largest float")
        << false << none << QLineF(150, 150, 150, Huge) << 411 << QRect(10, 10, 1, 411);
    QTest::newRow("across from -largest to +largest")
        << false << none << QLineF(-Huge, 300, Huge, 300) << Picture1InnerWidth
        << QRect(0, 20, Picture1InnerWidth, 1);
    // A tiny scale puts 1e20 some 1e42 pixels away, far beyond any int.
    QTest::newRow("1e42 pixels down")
        << true << QLineF(0, 0, 1e-20, 1e-20) << QLineF(1e-22, 0, 1e-22, 1e20)
        << Picture1InnerHeight << QRect(4, 0, 1, Picture1InnerHeight);
    // Beside -largest, 2.5e16 pixels out rounds the cut's parameter to the very end.
    QTest::newRow("across from -largest to 2.5e16 pixels right")
        << false << none << QLineF(-Huge, 300, 3.75e17, 300) << Picture1InnerWidth
        << QRect(0, 20, Picture1InnerWidth, 1);
    // The row above with its ends swapped, so the cut at the other end of the line is tried as
    // well.
    QTest::newRow("across from 2.5e16 pixels left to +largest")
        << false << none << QLineF(-3.75e17, 300, Huge, 300) << Picture1InnerWidth
        << QRect(0, 20, Picture1InnerWidth, 1);
    // Both ends are finite, but the whole line runs far above the surface.
    QTest::newRow("both ends far off, missing the surface")
        << false << none << QLineF(-Huge, -Huge, Huge, -Huge) << 0 << QRect();
    QTest::newRow("to +infinity") << false << none << QLineF(150, 150, Inf, 150) << 0 << QRect();
    QTest::newRow("from -infinity") << false << none << QLineF(-Inf, 150, 150, 150) << 0 << QRect();
    QTest::newRow("to NaN") << false << none << QLineF(150, 150, 300, NaN) << 0 << QRect();
    // An infinite corner gives no usable mapping, so even a line between ordinary points paints
    // nothing.
    QTest::newRow("infinite scale")
        << true << QLineF(0, Inf, 10, 0) << QLineF(1, 1, 5, 1) << 0 << QRect();
    // x = 10 maps to column 469, one past the last, and a pen 1 wide does not reach back.
    QTest::newRow("right edge lies just outside")
        << true << QLineF(0, 10, 10, 0) << QLineF(10, 0, 10, 10) << 0 << QRect();
}

// The pen width is left at its initial value, for which the counts in the table are made.
void TestCanvas::clipping()
{
    QFETCH(bool, scaled);
    QFETCH(QLineF, corners);
    QFETCH(QLineF, line);
    QFETCH(int, pixels);
    QFETCH(QRect, bounds);

    const auto box = makeCanvas();
    if (scaled) {
        scale(*box, corners);
    }
    const QColor green(0, 255, 0);
    box->Line(float(line.x1()), float(line.y1()), float(line.x2()), float(line.y2()), green);
    const Painted painted = PaintedPixels(box->image(), box->background());
    QCOMPARE(painted.count, pixels);
    QCOMPARE(painted.bounds, bounds);
    // The position moves to the end given, even when nothing was painted. In the NaN row it is y
    // that is NaN, so x can still be compared.
    QCOMPARE(box->currentX(), float(line.x2()));
}

void TestCanvas::farDotsPaintNothing_data()
{
    QTest::addColumn<QPointF>("point");
    QTest::newRow("+infinity") << QPointF(Inf, 150);
    QTest::newRow("NaN") << QPointF(150, NaN);
    QTest::newRow("largest float") << QPointF(Huge, 150);
    QTest::newRow("-largest float, both") << QPointF(-Huge, -Huge);
    // A dot 8 wide reaches 4 rows up from its own. From row 425 that ends at 421, one below the
    // last row of the surface.
    QTest::newRow("just beyond the reach of the pen")
        << QPointF(150, (Picture1InnerHeight + 4) * 15);
}

void TestCanvas::farDotsPaintNothing()
{
    QFETCH(QPointF, point);
    const auto box = makeCanvas();
    box->setDrawWidth(8);
    box->PSet(float(point.x()), float(point.y()));
    QCOMPARE(PaintedPixels(box->image(), box->background()).count, 0);
    // One pixel nearer and the dot shows.
    box->PSet(150.0f, float((Picture1InnerHeight + 3) * 15));
    // From row 424 the top row of the dot falls on row 420. That row of the circle has 4 pixels,
    // those within 1.5 of the middle.
    QCOMPARE(PaintedPixels(box->image(), box->background()).count, 4);
}

// An unusable vertex costs two segments, the one leading to it and the one leaving it. The
// position still follows the calls, so the curve resumes at the next good vertex.
void TestCanvas::notFiniteVertexBreaksTheCurve()
{
    const auto box = makeCanvas();
    box->setCurrentX(150.0f);
    box->setCurrentY(150.0f);
    box->Line(Inf, 300.0f);
    QCOMPARE(box->currentX(), Inf);
    // Starts at the infinite position and therefore paints nothing, but moves on to (300, 300).
    box->Line(300.0f, 300.0f);
    QCOMPARE(PaintedPixels(box->image(), box->background()).count, 0);
    box->Line(450.0f, 450.0f);
    const Painted painted = PaintedPixels(box->image(), box->background());
    // The last segment alone, from pixel (20, 20) to (30, 30).
    QCOMPARE(painted.bounds, QRect(20, 20, 11, 11));
    QCOMPARE(painted.count, 11);
}

void TestCanvas::currentPosition()
{
    const auto box = makeCanvas();
    box->Scale(0.0f, 148.0f, 12.0f, 0.0f);
    box->Line(0.5f, 1.25f, 7.125f, 99.75f, QColor(0, 255, 0));
    QCOMPARE(box->currentX(), 7.125f);
    QCOMPARE(box->currentY(), 99.75f);
    // A dot on the same pixel again is merged away; the position still moves exactly.
    box->PSet(3.0f, 50.0f);
    // Remembering the pixel instead of the coordinates would let later segments of a curve start
    // slightly off.
    box->PSet(3.0001f, 50.0001f);
    QCOMPARE(box->currentX(), 3.0001f);
    QCOMPARE(box->currentY(), 50.0001f);
    box->setCurrentX(-1e30f);
    box->setCurrentY(NaN);
    QCOMPARE(box->currentX(), -1e30f);
    // NaN is unequal to itself, so it is asked for by isnan.
    QVERIFY(std::isnan(box->currentY()));
    // The segment starts at the position set, not at the last dot.
    box->setCurrentX(0.0f);
    box->setCurrentY(148.0f);
    const QImage before = box->image();
    // y = 140 maps to 8 / 148 * 421 = 22.8, so the segment covers rows 0 to 22 of column 0: the 23
    // new pixels counted below.
    box->Line(0.0f, 140.0f);
    const QImage after = box->image();
    QCOMPARE(after.pixel(0, 0), box->foreground());
    QCOMPARE(PaintedPixels(after, box->background()).count,
             PaintedPixels(before, box->background()).count + 23);
}

// Curves chosen to give the merging much to leave out, or a chance to leave out too much. Each is
// drawn at five ratios, the fractional ones among them because pixel edges and pen widths fall
// differently there.
void TestCanvas::mergedMatchesEveryOp_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<float>("start");
    QTest::addColumn<float>("slope");
    QTest::addColumn<int>("periods");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("greenEvery");
    QTest::addColumn<int>("dotWidth");
    QTest::addColumn<int>("lineWidth");

    for (const qreal ratio : {1.0, 1.25, 1.5, 2.0, 3.0}) {
        const QByteArray r = " @" + QByteArray::number(ratio);
        QTest::newRow("rising" + r) << ratio << 100.0f << 4.0f << 12 << 1.0 << 0 << 5 << 1;
        // The curve starts on the top edge and ends far below the bottom one, so most of it has to
        // be cut off.
        QTest::newRow("falling below the surface" + r)
            << ratio << 1000.0f << -120000.0f << 3 << 1.0 << 0 << 5 << 1;
        // A single vertex on a scale without width.
        QTest::newRow("periods 0" + r) << ratio << 100.0f << 4.0f << 0 << 1.0 << 0 << 5 << 1;
        // 0.1 summed ten times in double is slightly less than 1, so the vertex at the end is
        // still drawn: 11 in all.
        QTest::newRow("step 0.1 over 1 period" + r)
            << ratio << 1000.0f << 87.0f << 1 << 0.1 << 0 << 5 << 1;
        QTest::newRow("ten thousand vertices" + r)
            << ratio << 100.0f << 4.0f << 100 << 0.01 << 0 << 5 << 1;
        QTest::newRow("ten thousand, steep" + r)
            << ratio << 5.0f << 4000.0f << 1 << 1e-4 << 0 << 5 << 1;
        // Green vertices end the runs early and move the position, so what the merging remembers
        // must not outlive a line drawn in between.
        QTest::newRow("ten thousand, green between" + r)
            << ratio << 100.0f << 4.0f << 100 << 0.01 << 37 << 5 << 1;
        // One period to a device pixel at ratio 1: every eighth vertex lies on a pixel's edge.
        QTest::newRow("vertices on pixel edges" + r)
            << ratio << 100.0f << 1.0f << Picture1InnerWidth << 0.125 << 0 << 5 << 1;
        // The segment's pen decides whether a vertex on the dotted pixel repeats the dot.
        QTest::newRow("ten thousand, dots and lines 1 wide" + r)
            << ratio << 100.0f << 4.0f << 100 << 0.01 << 0 << 1 << 1;
        QTest::newRow("ten thousand, dots and lines 3 wide" + r)
            << ratio << 100.0f << 4.0f << 100 << 0.01 << 0 << 3 << 3;
        // Hundreds of vertices to a pixel: the curve tests most against the pixel's singles.
        QTest::newRow("a hundred thousand, flat" + r)
            << ratio << 100.0f << 1.0f << 1 << 1e-5 << 0 << 5 << 1;
        QTest::newRow("a hundred thousand, falling, green between" + r)
            << ratio << 100.0f << -3.0f << 10 << 1e-4 << 5000 << 5 << 1;
        // Here the segments hide the dots: at ratio 1 a dot 2 wide lies inside the stamp 4 wide of
        // a segment starting on its pixel.
        QTest::newRow("ten thousand, lines wider than dots" + r)
            << ratio << 100.0f << 4.0f << 100 << 0.01 << 0 << 2 << 4;
    }
}

void TestCanvas::denseCurveCostsByThePixel_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<float>("slope"); // the curve rises from 0 to slope over [0, 1]
    QTest::addColumn<int>("dotWidth");
    QTest::addColumn<int>("lineWidth");
    QTest::addColumn<bool>("blocks"); // handed to the pen a block at a time, as the graph does
    // Vertices given one at a time and in blocks take different calls into the pen, and both must
    // stay within the bound.
    for (const bool blocks : {false, true}) {
        const QByteArray b = blocks ? ", in blocks" : ", a vertex a call";
        QTest::newRow("rising across the picture, pen 1" + b) << 1.0 << 1.0f << 1 << 1 << blocks;
        QTest::newRow("rising across the picture, ratio 2, pens 3 and 2" + b)
            << 2.0 << 1.0f << 3 << 2 << blocks;
        QTest::newRow("flat, along one row" + b) << 1.0 << 0.0f << 1 << 1 << blocks;
        QTest::newRow("steep, a hundredth of the way across" + b)
            << 1.0 << 100.0f << 2 << 1 << blocks;
    }
}

// A million vertices on a picture a few hundred pixels across: the shapes the rasteriser is
// asked about stay bounded by the pixels the curve crosses (a few dots and segments, and the
// merging's questions, for each: eight today), not by its vertices. The picture alone cannot tell:
// the merging paints the same pixels either way.
void TestCanvas::denseCurveCostsByThePixel()
{
    QFETCH(qreal, ratio);
    QFETCH(float, slope);
    QFETCH(int, dotWidth);
    QFETCH(int, lineWidth);
    QFETCH(bool, blocks);
    const auto canvas = makeCanvas(ratio);
    // Keeps the height of the scale above zero when the slope is 0.
    const float top = std::max(slope, 1.0f);
    canvas->Scale(0.0f, top, 1.0f, 0.0f);
    constexpr int Vertices = 1'000'000;
    // All vertices are prepared beforehand, because block() takes pointers into contiguous arrays.
    std::vector<float> xs(Vertices);
    std::vector<float> ys(Vertices);
    for (int i = 0; i < Vertices; ++i) {
        // Dividing by one less than the count puts the last vertex exactly on 1, the right edge.
        xs[i] = float(i) / float(Vertices - 1);
        ys[i] = slope * xs[i];
    }
    // The counter also holds what was asked before, so the curve's share is taken as a difference.
    const std::uint64_t before = canvas->shapesAsked();
    platform::CurvePen pen(*canvas, dotWidth, lineWidth);
    if (blocks) {
        constexpr std::size_t Block = 4096;
        for (std::size_t i = 0; i < xs.size(); i += Block) {
            // The last block is shorter: 244 blocks of 4096 leave 576 of the million vertices.
            pen.block(xs.data() + i, ys.data() + i, std::min(Block, xs.size() - i));
        }
    } else {
        for (int i = 0; i < Vertices; ++i) {
            pen(xs[i], ys[i]);
        }
    }
    const std::uint64_t asked = canvas->shapesAsked() - before;
    const QImage &image = canvas->image();
    // A curve that does not turn back crosses no more pixels than width plus height: 469 + 421 =
    // 890 at ratio 1.
    const std::uint64_t crossed = std::uint64_t(image.width()) + std::uint64_t(image.height());
    // A counter that stood still would meet the upper bound too.
    QVERIFY2(asked > 0, "the curve is drawn");
    // At ratio 1 this allows 14240 shapes for a million vertices, far too few for even one shape a
    // vertex.
    QVERIFY2(asked <= 16 * crossed,
             qPrintable(QStringLiteral("%1 shapes for %2 pixels across").arg(asked).arg(crossed)));
}

void TestCanvas::mergedMatchesEveryOp()
{
    QFETCH(qreal, ratio);
    QFETCH(float, start);
    QFETCH(float, slope);
    QFETCH(int, periods);
    QFETCH(double, step);
    QFETCH(int, greenEvery);
    QFETCH(int, dotWidth);
    QFETCH(int, lineWidth);

    // The reference paints each dot and segment without merging, so its picture does not depend on
    // the code under test here.
    const auto everyOp = makeCanvas(ratio, false);
    drawCurve(*everyOp, start, slope, periods, step, greenEvery, dotWidth, lineWidth,
              CurveCalls::EachOperation);
    const QImage image = everyOp->image();
    // Two blank pictures would be equal as well.
    QVERIFY(PaintedPixels(image, everyOp->background()).count > 0);
    for (const CurveCalls calls : {CurveCalls::EachOperation, CurveCalls::Curve}) {
        const auto merged = makeCanvas(ratio);
        drawCurve(*merged, start, slope, periods, step, greenEvery, dotWidth, lineWidth, calls);
        QCOMPARE(merged->image(), image);
        // Position and pen width have to match too, since later drawing begins from them.
        QCOMPARE(merged->currentX(), everyOp->currentX());
        QCOMPARE(merged->currentY(), everyOp->currentY());
        QCOMPARE(merged->drawWidth(), everyOp->drawWidth());
    }
}

// Operations on the same pixels with different pens. Merging may drop one that adds nothing, but
// not one that is wider than what is already there.
void TestCanvas::mergeKeepsWiderPens_data()
{
    // Each op: a pen width and a segment in twips; a segment of no length is a PSet.
    QTest::addColumn<QList<QPair<int, QLineF>>>("ops");

    const QLineF dot(1500, 1500, 1500, 1500);
    const QLineF segment(1500, 1500, 3000, 2000);
    // If only the pixel were compared, the second dot would be taken for a repeat, leaving 1 pixel
    // painted where 21 belong.
    QTest::newRow("dot 1, then 5 on the same pixel")
        << QList<QPair<int, QLineF>>{{1, dot}, {5, dot}};
    // The last dot is narrower than the one below it and adds nothing, whether it is merged away
    // or painted again.
    QTest::newRow("dot 5, then 8, then 5")
        << QList<QPair<int, QLineF>>{{5, dot}, {8, dot}, {5, dot}};
    QTest::newRow("segment 1, then 2 on the same pixels")
        << QList<QPair<int, QLineF>>{{1, segment}, {2, segment}};
    QTest::newRow("segment, then reversed and wider")
        << QList<QPair<int, QLineF>>{{1, segment}, {3, QLineF(segment.p2(), segment.p1())}};
    // Both ends of the segment fall into pixel 100, so it paints a dot 1 wide, which must not
    // stand in for the 4 wide one.
    QTest::newRow("zero-length segment 1, then dot 4")
        << QList<QPair<int, QLineF>>{{1, QLineF(1500, 1500, 1505, 1505)}, {4, dot}};
}

void TestCanvas::mergeKeepsWiderPens()
{
    using Ops = QList<QPair<int, QLineF>>;
    // The alias keeps the comma of the type out of the macro, which would read it as one more
    // argument.
    QFETCH(Ops, ops);
    const auto merged = makeCanvas();
    const auto everyOp = makeCanvas(1.0, false);
    for (Canvas *box : {merged.get(), everyOp.get()}) {
        for (const auto &[width, line] : ops) {
            box->setDrawWidth(width);
            if (line.p1() == line.p2()) {
                box->PSet(float(line.x1()), float(line.y1()));
            } else {
                // Sets the start and then uses the short form of Line, the form in which the
                // segments of a curve are drawn.
                box->setCurrentX(float(line.x1()));
                box->setCurrentY(float(line.y1()));
                box->Line(float(line.x2()), float(line.y2()));
            }
        }
    }
    QCOMPARE(merged->image(), everyOp->image());
}

// Cls wipes the picture and sends the position back to the origin but keeps the pen width. It also
// has to forget the dots painted so far, or merging would swallow the first repeat on the blank
// surface.
void TestCanvas::clsClears()
{
    const auto box = makeCanvas();
    const QImage blank = box->image();
    box->setDrawWidth(3);
    box->Line(0.0f, 0.0f, 3000.0f, 3000.0f, QColor(0, 255, 0));
    box->PSet(900.0f, 600.0f);
    QVERIFY(box->image() != blank);
    box->Cls();
    QCOMPARE(box->image(), blank);
    QCOMPARE(box->currentX(), 0.0f);
    QCOMPARE(box->currentY(), 0.0f);
    QCOMPARE(box->drawWidth(), 3);
    // The same dot after Cls paints again though it was painted just before.
    box->PSet(900.0f, 600.0f);
    // A dot 3 wide fills its box of 9 pixels, since the corners lie 1.41 from the middle, within
    // the radius of 1.5.
    QCOMPARE(PaintedPixels(box->image(), box->background()).count, 9);
}

void TestCanvas::widePenIsClamped()
{
    // A pen as wide as an int allows would take minutes to stamp along a line.
    const auto box = makeCanvas(3);
    box->setDrawWidth(std::numeric_limits<int>::max());
    // The setter clamps the width itself, so reading it back gives the width really used.
    QCOMPARE(box->drawWidth(), Canvas::MaxDrawWidth);
    box->Line(-1e30f, -1e30f, 1e30f, 1e30f, QColor(0, 255, 0));
    const auto clamped = makeCanvas(3);
    clamped->setDrawWidth(Canvas::MaxDrawWidth);
    clamped->Line(-1e30f, -1e30f, 1e30f, 1e30f, QColor(0, 255, 0));
    QCOMPARE(box->image(), clamped->image());
    QVERIFY(PaintedPixels(box->image(), box->background()).count > 0);
}

void TestCanvas::pageKeepsTheShownImage()
{
    const auto canvas = makeCanvas();
    canvas->setDrawWidth(5);
    canvas->PSet(1500.0f, 300.0f);
    // Keeps the picture on sight before the page. The damage it caused is taken next, so that the
    // later check sees just what the page adds.
    const QImage last = canvas->image();
    (void)canvas->takeDamage();

    // From here drawing goes to a page out of sight: image() returns the page, while shownImage()
    // still returns the previous picture until ShowPage.
    canvas->BeginPage();
    QVERIFY(canvas->pageOpen());
    canvas->Cls();
    canvas->Line(0.0f, 0.0f, 3000.0f, 3000.0f, QColor(0, 255, 0));
    const QImage page = canvas->image();
    QVERIFY(page != last);
    QCOMPARE(canvas->shownImage(), last);
    // Nothing on sight changed, so nothing is damaged; the page is shown whole.
    QCOMPARE(canvas->takeDamage(), QRect());
    canvas->ShowPage();
    QVERIFY(!canvas->pageOpen());
    QCOMPARE(canvas->shownImage(), page);
    // Everything on sight changed at once.
    QVERIFY(canvas->takeDamage().contains(QRect(QPoint(0, 0), support::Picture1InnerSize)));

    canvas->BeginPage();
    canvas->Cls();
    // Gives up the page and goes back to the state at BeginPage. That covers the position as well:
    // Cls had set it to 0, and it is 3000 again.
    canvas->DiscardPage();
    QCOMPARE(canvas->image(), page);
    QCOMPARE(canvas->currentX(), 3000.0f);
}

void TestCanvas::damageHoldsWhatIsPainted_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("ratio 1") << 1.0;
    QTest::newRow("ratio 1.5") << 1.5;
    QTest::newRow("ratio 3") << 3.0;
}

// The damaged area must contain each pixel that changed, or a repaint of that area would leave
// stale pixels on sight. It should also stay close to the drawing, or little is saved.
void TestCanvas::damageHoldsWhatIsPainted()
{
    QFETCH(qreal, ratio);
    const auto canvas = makeCanvas(ratio);
    // Nothing is pending at the start, so the area taken below comes from the dot and the segment.
    QCOMPARE(canvas->takeDamage(), QRect());
    const QImage before = canvas->image();
    canvas->setDrawWidth(8);
    canvas->PSet(1500.0f, 300.0f);
    canvas->Line(3000.0f, 4500.0f);
    const QRect damage = canvas->takeDamage();
    // Damage is given in logical pixels and the image is in device pixels, so the rectangle is
    // scaled before the two are compared.
    const QRectF device(QPointF(damage.topLeft()) * ratio, QSizeF(damage.size()) * ratio);
    const QImage after = canvas->image();
    int changed = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (after.pixel(x, y) != before.pixel(x, y)) {
                ++changed;
                // The centre of the pixel is tested, which avoids a doubtful answer for pixels
                // that touch the rectangle's edge.
                QVERIFY2(device.contains(QPointF(x + 0.5, y + 0.5)),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
            }
        }
    }
    // Without a changed pixel the loop would have checked nothing.
    QVERIFY(changed > 0);
    // From the dot's left edge to the segment's end, a pixel or two to spare.
    QVERIFY(damage.width() < 120 && damage.height() < 300);
    // Taking the damage also resets it.
    QCOMPARE(canvas->takeDamage(), QRect());
}

// A larger canvas keeps the old pixels at the top left, neither moved nor stretched, and fills the
// columns gained on the right with background.
void TestCanvas::resizeKeepsTheDrawing()
{
    auto canvas = std::make_unique<Canvas>(QSize(100, 80), 2.0);
    canvas->Cls();
    canvas->setDrawWidth(3);
    canvas->Line(0.0f, 0.0f, 1200.0f, 900.0f, QColor(0, 255, 0));
    const QImage drawn = canvas->image();
    canvas->resize(QSize(150, 120), 2.0);
    QCOMPARE(canvas->size(), QSize(150, 120));
    // The ratio of 2 applies to the new size: 150 by 120 logical pixels are 300 by 240 in the
    // image.
    QCOMPARE(canvas->image().size(), QSize(300, 240));
    QCOMPARE(canvas->image().copy(QRect(QPoint(0, 0), drawn.size())), drawn);
    QCOMPARE(PaintedPixels(canvas->image().copy(200, 0, 100, 240), canvas->background()).count, 0);
}

void TestCanvas::pixelCentreAndUserX_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QPointF>("point");  // user coordinates
    QTest::addColumn<QPointF>("centre"); // logical pixels
    QTest::addColumn<double>("userX");   // at the centre's x

    // Graph coordinates (0, 148)-(12, 0) on 469 x 421 logical pixels.
    QTest::newRow("middle") << 1.0 << QPointF(6, 74) << QPointF(234.5, 210.5) << 6.0;
    // The point falls into device pixel (469, 421), whose centre is (469.5, 421.5). Halved, that
    // is (234.75, 210.75) in logical pixels.
    QTest::newRow("middle at ratio 2")
        << 2.0 << QPointF(6, 74) << QPointF(234.75, 210.75) << 6.0 * 469.5 / 469.0;
    QTest::newRow("top-left") << 1.0 << QPointF(0, 148) << QPointF(0.5, 0.5) << 0.5 * 12 / 469.0;
    // Far points are held at a million pixels. y grows upwards in user coordinates, so -1e30 lies
    // below the surface and gives the positive limit.
    QTest::newRow("far off stays finite")
        << 1.0 << QPointF(1e30, -1e30) << QPointF(1e6, 1e6) << 468.5 * 12 / 469.0;
}

void TestCanvas::pixelCentreAndUserX()
{
    QFETCH(qreal, ratio);
    QFETCH(QPointF, point);
    QFETCH(QPointF, centre);
    QFETCH(double, userX);
    const auto canvas = makeCanvas(ratio);
    canvas->Scale(0.0f, 148.0f, 12.0f, 0.0f);
    QCOMPARE(canvas->pixelCentre(float(point.x()), float(point.y())), centre);
    // The limit of 468.9 keeps the far row on the surface. It also shows that x is taken at the
    // pixel's centre: anywhere in column 468 stands for 468.5.
    QCOMPARE(canvas->userXAt(std::min(centre.x(), 468.9)), userX);
}

// Without a width to divide by, a column gives back the one x of the scale.
void TestCanvas::userXWithoutWidth()
{
    const auto canvas = makeCanvas();
    canvas->Scale(5.0f, 100.0f, 5.0f, 0.0f);
    QCOMPARE(canvas->userXAt(200.0), 5.0);
    // A NaN goes to the negative limit instead of spreading, while y is worked out as usual: 50 of
    // 100 is row 210, with its centre at 210.5.
    QCOMPARE(canvas->pixelCentre(NaN, 50.0f), QPointF(-1e6, 210.5));
}

// The canvas paints into an image, so these tests need no user interface.
QTEST_GUILESS_MAIN(TestCanvas)
#include "test_canvas.moc"
