// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/rasteriser.h"
#include "platform/segment_clip.h"
#include "tests/support/painted_pixels.h"
#include "tests/support/picture_size.h"

#include <QTest>

#include <cmath>
#include <limits>
#include <optional>

using platform::DevicePoint;
using platform::Rasteriser;

namespace {

const QRgb White = qRgb(255, 255, 255);
const QRgb Black = qRgb(0, 0, 0);

// The picture's inner area at ratio 1.
Rasteriser makeRaster(int width = support::Picture1InnerWidth,
                      int height = support::Picture1InnerHeight)
{
    Rasteriser raster(QImage(width, height, QImage::Format_RGB32));
    raster.fill(White);
    return raster;
}

} // namespace

// Runs without a widget or a QApplication: the rasteriser paints into a plain image.
class TestRasteriser : public QObject
{
    Q_OBJECT

private slots:
    void discs_data();
    void discs();
    void segmentsAndTheirDirtyRectangle_data();
    void segmentsAndTheirDirtyRectangle();
    void overWideDiameterIsClamped();
    void repeatedShapesAreMerged();
    void repeatsLastDot_data();
    void repeatsLastDot();
    void clipSegment_data();
    void clipSegment();
};

void TestRasteriser::discs_data()
{
    QTest::addColumn<int>("diameter");
    QTest::addColumn<int>("pixels");

    // The pixels of a d x d box whose centres lie inside the circle of diameter d.
    QTest::newRow("1") << 1 << 1;
    QTest::newRow("2") << 2 << 4;
    QTest::newRow("5") << 5 << 21;
    QTest::newRow("8") << 8 << 52;
    QTest::newRow("10") << 10 << 80;
    QTest::newRow("16") << 16 << 208;
}

void TestRasteriser::discs()
{
    QFETCH(int, diameter);
    QFETCH(int, pixels);

    Rasteriser raster = makeRaster(64, 64);
    const DevicePoint at{30, 30};
    const QRect dirty = raster.paint(at, at, diameter, Black);
    const support::Painted painted = support::PaintedPixels(raster.image(), White);
    QCOMPARE(painted.count, pixels);
    QCOMPARE(painted.bounds, QRect(30 - diameter / 2, 30 - diameter / 2, diameter, diameter));
    QVERIFY(dirty.contains(painted.bounds));
    QVERIFY(!raster.blank());
}

void TestRasteriser::segmentsAndTheirDirtyRectangle_data()
{
    QTest::addColumn<QLineF>("line"); // device pixels
    QTest::addColumn<int>("diameter");
    QTest::addColumn<QPoint>("inside");  // a pixel the segment paints
    QTest::addColumn<QPoint>("outside"); // one it leaves alone

    // From the top-left corner to 4.21 rows below the bottom: the segment leaves through the
    // bottom edge near column 464, its cut taken from the nearer end.
    QTest::newRow("far end just past the bottom")
        << QLineF(0, 0, 469, 425) << 1 << QPoint(463, 420) << QPoint(4, 420);
    QTest::newRow("far end 1e30 pixels down")
        << QLineF(100, 100, 100, 1e30) << 2 << QPoint(100, 420) << QPoint(102, 300);
    QTest::newRow("across, both ends far off")
        << QLineF(-1e30, 200, 1e30, 200) << 1 << QPoint(0, 200) << QPoint(0, 201);
    QTest::newRow("wide, reversed")
        << QLineF(300, 50, 10, 40) << 5 << QPoint(155, 45) << QPoint(155, 52);
}

void TestRasteriser::segmentsAndTheirDirtyRectangle()
{
    QFETCH(QLineF, line);
    QFETCH(int, diameter);
    QFETCH(QPoint, inside);
    QFETCH(QPoint, outside);

    Rasteriser raster = makeRaster();
    const QRect dirty = raster.paint(DevicePoint{line.x1(), line.y1()},
                                     DevicePoint{line.x2(), line.y2()}, diameter, Black);
    const QImage image = raster.image();
    QCOMPARE(image.pixel(inside), Black);
    QCOMPARE(image.pixel(outside), White);
    // Every pixel painted lies in the rectangle reported for repainting.
    QVERIFY(dirty.contains(support::PaintedPixels(image, White).bounds));
}

void TestRasteriser::overWideDiameterIsClamped()
{
    // As wide as an int allows, it would be stamped for minutes; it is the widest instead.
    Rasteriser wide = makeRaster(100, 100);
    Rasteriser widest = makeRaster(100, 100);
    const DevicePoint a{-1e30, -1e30}, b{1e30, 1e30};
    wide.paint(a, b, std::numeric_limits<int>::max(), Black);
    widest.paint(a, b, Rasteriser::MaxDiameter, Black);
    QCOMPARE(wide.image(), widest.image());
    QCOMPARE(support::PaintedPixels(wide.image(), White).count, 100 * 100);
}

void TestRasteriser::repeatedShapesAreMerged()
{
    Rasteriser raster = makeRaster(64, 64);
    const DevicePoint a{10, 10}, b{40, 20};
    QVERIFY(!raster.paint(a, b, 3, Black).isEmpty());
    // The same segment, either way round, paints nothing new and reports nothing.
    QVERIFY(raster.paint(a, b, 3, Black).isEmpty());
    QVERIFY(raster.paint(b, a, 3, Black).isEmpty());
    // Another colour in between, and it is painted again.
    QVERIFY(!raster.paint(b, b, 1, qRgb(0, 0, 255)).isEmpty());
    QVERIFY(!raster.paint(a, b, 3, Black).isEmpty());
    // Turned off, every shape is painted.
    raster.setMergeRepeats(false);
    QVERIFY(!raster.paint(a, b, 3, Black).isEmpty());
    // Not a number or infinite: nothing.
    const double inf = std::numeric_limits<double>::infinity();
    QVERIFY(raster.paint(a, DevicePoint{inf, 5}, 3, Black).isEmpty());
    QVERIFY(raster.paint(DevicePoint{std::nan(""), 5}, a, 3, Black).isEmpty());
}

void TestRasteriser::repeatsLastDot_data()
{
    QTest::addColumn<int>("last");      // the diameter of the dot painted last
    QTest::addColumn<QPoint>("offset"); // of the second dot from it, in device pixels
    QTest::addColumn<int>("diameter");  // of the second dot
    QTest::addColumn<bool>("repeats");

    QTest::newRow("the same dot") << 10 << QPoint(0, 0) << 10 << true;
    QTest::newRow("2 inside 10 on the same pixel") << 10 << QPoint(0, 0) << 2 << true;
    QTest::newRow("8 inside 10 on the same pixel") << 10 << QPoint(0, 0) << 8 << true;
    QTest::newRow("2 inside 10, three pixels off") << 10 << QPoint(3, 0) << 2 << true;
    QTest::newRow("2 sticking out of 10, five pixels off") << 10 << QPoint(5, 0) << 2 << false;
    // Inside the bounding box, but the disc's corner is not painted.
    QTest::newRow("2 in the corner of 10") << 10 << QPoint(-4, -4) << 2 << false;
    QTest::newRow("10 around 2") << 2 << QPoint(0, 0) << 10 << false;
    QTest::newRow("1 inside 1") << 1 << QPoint(0, 0) << 1 << true;
    QTest::newRow("1 beside 1") << 1 << QPoint(1, 0) << 1 << false;
    // The square 3-dot has corners the 4-disc lacks.
    QTest::newRow("3 on the pixel of 4 sticks out") << 4 << QPoint(0, 0) << 3 << false;
    QTest::newRow("3 inside 6") << 6 << QPoint(0, 0) << 3 << true;
}

void TestRasteriser::repeatsLastDot()
{
    QFETCH(int, last);
    QFETCH(QPoint, offset);
    QFETCH(int, diameter);
    QFETCH(bool, repeats);

    // The answer must agree with what painting the dot does.
    QImage image(64, 64, QImage::Format_RGB32);
    platform::Rasteriser raster(image);
    raster.fill(qRgb(255, 255, 255));
    const QRgb black = qRgb(0, 0, 0);
    const platform::DevicePoint first{30, 30};
    QVERIFY(!raster.paint(first, first, last, black).isEmpty());
    const platform::DevicePoint second{30.0 + offset.x(), 30.0 + offset.y()};
    QCOMPARE(raster.repeatsLastDot(second, diameter, black), repeats);
    QVERIFY(!raster.repeatsLastDot(second, diameter, qRgb(0, 0, 255)));
    const QImage before = raster.image();
    platform::Rasteriser reference(before);
    reference.setMergeRepeats(false);
    reference.paint(second, second, diameter, black);
    QCOMPARE(reference.image() == before, repeats);
}

void TestRasteriser::clipSegment_data()
{
    // Against the box 0 <= x <= 10, 0 <= y <= 10, edges included. The cut's parameters are
    // worked by hand; edges are 0 lowX, 1 highX, 2 lowY, 3 highY, -1 an end inside.
    QTest::addColumn<QPointF>("from");
    QTest::addColumn<QPointF>("to");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<double>("enter");
    QTest::addColumn<double>("leave");
    QTest::addColumn<int>("enterEdge");
    QTest::addColumn<int>("leaveEdge");
    QTest::newRow("wholly inside")
        << QPointF(1, 1) << QPointF(9, 9) << true << 0.0 << 1.0 << -1 << -1;
    QTest::newRow("a point inside")
        << QPointF(3, 3) << QPointF(3, 3) << true << 0.0 << 1.0 << -1 << -1;
    QTest::newRow("across, left to right")
        << QPointF(-5, 5) << QPointF(15, 5) << true << 0.25 << 0.75 << 0 << 1;
    QTest::newRow("across, right to left")
        << QPointF(15, 5) << QPointF(-5, 5) << true << 0.25 << 0.75 << 1 << 0;
    QTest::newRow("up through both y edges")
        << QPointF(5, -10) << QPointF(5, 30) << true << 0.25 << 0.5 << 2 << 3;
    QTest::newRow("along the left edge, which is inside")
        << QPointF(0, -5) << QPointF(0, 15) << true << 0.25 << 0.75 << 2 << 3;
    QTest::newRow("in at the top, out at the right")
        << QPointF(-1, 12) << QPointF(12, -1) << true << 2.0 / 13 << 11.0 / 13 << 3 << 1;
    QTest::newRow("from inside out at the bottom")
        << QPointF(4, 2) << QPointF(4, -6) << true << 0.0 << 0.25 << -1 << 2;
    QTest::newRow("left of the box")
        << QPointF(-5, -5) << QPointF(-1, 20) << false << 0.0 << 0.0 << 0 << 0;
    QTest::newRow("on the right edge's line, beyond it")
        << QPointF(11, 0) << QPointF(20, 0) << false << 0.0 << 0.0 << 0 << 0;
    QTest::newRow("past the corner")
        << QPointF(8, -5) << QPointF(15, 2) << false << 0.0 << 0.0 << 0 << 0;
}

void TestRasteriser::clipSegment()
{
    QFETCH(QPointF, from);
    QFETCH(QPointF, to);
    QFETCH(bool, inside);
    const std::optional<platform::SegmentCut> cut =
        platform::ClipSegment(from.x(), from.y(), to.x(), to.y(), {0.0, 10.0, 0.0, 10.0});
    QCOMPARE(cut.has_value(), inside);
    if (!inside) {
        return;
    }
    QFETCH(double, enter);
    QFETCH(double, leave);
    QFETCH(int, enterEdge);
    QFETCH(int, leaveEdge);
    QCOMPARE(cut->enter, enter);
    QCOMPARE(cut->leave, leave);
    QCOMPARE(cut->enterEdge, enterEdge);
    QCOMPARE(cut->leaveEdge, leaveEdge);
}

QTEST_GUILESS_MAIN(TestRasteriser)
#include "test_rasteriser.moc"
