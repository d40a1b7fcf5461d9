// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/rasteriser.h"
#include "tests/support/painted_pixels.h"
#include "tests/support/picture_size.h"

#include <QTest>

#include <cmath>
#include <limits>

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

QTEST_GUILESS_MAIN(TestRasteriser)
#include "test_rasteriser.moc"
