// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/picture_box.h"
#include "tests/support/painted_pixels.h"
#include "tests/support/picture_factory.h"
#include "tests/support/repaint_watch.h"

#include <QApplication>
#include <QFont>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <memory>
#include <optional>

using platform::PictureBox;
using support::BackgroundOf;
using support::ForegroundOf;
using support::MakePicture;
using support::Painted;
using support::PaintedPixels;
using support::Picture1InnerHeight;
using support::Picture1InnerWidth;
using support::Picture1Size;

namespace {

// A picture box at its place in a shown window, its image at a fixed ratio.
PictureBox *showInWindow(QWidget &window, qreal ratio)
{
    // The window owns the box, so the pointer is good as long as the window lives. The box is
    // created before show(), which then shows it too; a child added to a visible window would stay
    // hidden. Callers still have to wait for the exposure before they grab anything.
    window.resize(600, 500);
    auto *box = new PictureBox(&window, ratio);
    box->setGeometry(QRect(QPoint(20, 30), Picture1Size));
    window.show();
    return box;
}

// A reader that only notes where the picture box asks for its menu.
struct MenuRecorder : platform::PictureReader
{
    // In global coordinates, and empty until a menu is asked for, which lets a test tell no
    // request from one at (0, 0).
    std::optional<QPoint> menuAt;
    void pointerMoved(QPointF) override {}
    void pointerLeft() override {}
    bool keyMove(Move) override { return false; }
    void menuRequested(QPoint globalPosition) override { menuAt = globalPosition; }
};

// The box as its paint event draws it on a device of the given pixel ratio, at the box's
// own resolution so that its fonts have their screen size.
QImage rendered(PictureBox &box, qreal ratio)
{
    // The size is in device pixels, while the ratio set next lets the box paint in its logical
    // ones. At 96 dots per inch the resolution comes to 3780 dots per metre. The fill matters
    // because a new QImage holds undefined pixels.
    QImage image(box.size() * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.setDotsPerMeterX(qRound(box.logicalDpiX() / 0.0254));
    image.setDotsPerMeterY(qRound(box.logicalDpiY() / 0.0254));
    image.fill(Qt::black);
    box.render(&image);
    // From here on callers treat the image as plain device pixels, so the ratio must not scale it
    // again.
    image.setDevicePixelRatio(1.0);
    return image;
}

// The bounding box, in device pixels, of the pixels that differ between two images inside
// an area.
QRect differenceBounds(const QImage &a, const QImage &b, const QRect &area)
{
    // Starts as a null rectangle, and uniting that with a pixel gives the pixel alone. Images that
    // agree therefore return an empty rectangle, which callers test for. The area is clipped to
    // the first image, so the second must be at least as large there.
    QRect bounds;
    const QRect within = area & a.rect();
    for (int y = within.top(); y <= within.bottom(); ++y) {
        for (int x = within.left(); x <= within.right(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return bounds;
}

// The logical pixel that holds a point.
QPoint pixelOf(QPointF point)
{
    // A plain cast would round towards zero and put -0.5 in pixel 0; floor puts it in pixel -1.
    return {int(std::floor(point.x())), int(std::floor(point.y()))};
}

// The readout's text as the window writes its widest.
const QString WidestText = QStringLiteral("Период: 32767 · Наращенная сумма: -3.402823E+38");
const QString TypicalText = QStringLiteral("Период: 12 · Наращенная сумма: 148");
// Short enough, in an 8-point font, to fit on either side of the picture's middle.
const QString ShortText = QStringLiteral("Период: 1 · Наращенная сумма: 2");

// A "ratio" column with a row at device pixel ratio 1 and one at 2.
void AtBothRatios()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("ratio 1") << qreal(1);
    QTest::newRow("ratio 2") << qreal(2);
}

// The inner area as painted on screen.
QImage shownInnerArea(PictureBox &box)
{
    // contentsRect is in logical pixels and is used as image pixels here, which match on a screen
    // of ratio 1. The conversion gives the format of the drawing's image, since QImage never
    // compares equal across formats such as RGB32 and ARGB32.
    return box.grab().toImage().copy(box.contentsRect()).convertToFormat(QImage::Format_RGB32);
}

} // namespace

// The first group of slots checks the drawing, its colours and its repaints, the second the
// readout: its ring, its text and the room left for the pointer. Tests that look at the screen use
// showInWindow; the others render the box, or read its canvas, without showing it.
class TestPictureBox : public QObject
{
    Q_OBJECT

private slots:
    void innerAreaAndColours_data();
    void innerAreaAndColours();
    void paletteColours();
    void survivesHideAndShow();
    void blankPictureShowsItsBackground_data();
    void blankPictureShowsItsBackground();
    void paletteChangeKeepsTheDrawing();
    void drawsInTheButtonTextColour();
    void shownAtRatio2_data();
    void shownAtRatio2();
    void pageShownOrDiscarded();
    void changesAskForTheirRepaint_data();
    void changesAskForTheirRepaint();

    void readoutOnTheVertexPixel_data();
    void readoutOnTheVertexPixel();
    void readoutTextLeavesRingAndPointerFree_data();
    void readoutTextLeavesRingAndPointerFree();
    void readoutTextBoxHoldsTheWholeText_data();
    void readoutTextBoxHoldsTheWholeText();
};

void TestPictureBox::innerAreaAndColours_data()
{
    AtBothRatios();
}

void TestPictureBox::innerAreaAndColours()
{
    QFETCH(qreal, ratio);
    const auto box = MakePicture(ratio);
    QCOMPARE(box->contentsRect().size(), support::Picture1InnerSize);
    const QImage image = box->canvas().image();
    // The canvas image grows with the ratio, while the inner area keeps its logical size.
    QCOMPARE(image.size(), support::Picture1InnerSize * ratio);
    QCOMPARE(image.devicePixelRatio(), ratio);
    // PaintedPixels counts the pixels that differ from the given colour, so 0 means the background
    // and nothing else.
    QCOMPARE(PaintedPixels(image, BackgroundOf(*box)).count, 0);
    QCOMPARE(box->canvas().drawWidth(), 1);
}

void TestPictureBox::paletteColours()
{
    PictureBox box(nullptr, 1);
    QPalette palette = box.palette();
    palette.setColor(QPalette::Button, QColor(10, 20, 30));
    palette.setColor(QPalette::ButtonText, QColor(200, 100, 50));
    box.setPalette(palette);
    box.resize(Picture1Size);
    QCOMPARE(box.canvas().image().pixel(5, 5), qRgb(10, 20, 30));
    // A pixel is 15 user units wide before any Scale, so 150 falls on pixel 10. Pixel (5, 5), read
    // above, is not touched by the dot.
    box.canvas().PSet(150.0f, 150.0f);
    QCOMPARE(box.canvas().image().pixel(10, 10), qRgb(200, 100, 50));
}

void TestPictureBox::blankPictureShowsItsBackground_data()
{
    AtBothRatios();
}

// Before anything is drawn, after Cls, and after the colour changes on a blank picture, the
// screen shows the background alone, as the drawing's own pixels would be.
void TestPictureBox::blankPictureShowsItsBackground()
{
    QFETCH(qreal, ratio);
    QWidget window;
    PictureBox *box = showInWindow(window, ratio);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Grabs the box again at every call, so it sees the screen as it is then and not an earlier
    // image.
    const auto shownAlone = [box](QRgb colour) {
        return PaintedPixels(shownInnerArea(*box), colour).count == 0;
    };
    QVERIFY(shownAlone(BackgroundOf(*box)));

    box->canvas().setDrawWidth(3);
    box->canvas().Line(150.0f, 150.0f, 3000.0f, 4000.0f, QColor(0, 255, 0));
    // Shows that the line really reached the screen; otherwise the check after Cls would pass even
    // if Cls did nothing.
    QVERIFY(!shownAlone(BackgroundOf(*box)));
    box->Cls();
    QVERIFY(shownAlone(BackgroundOf(*box)));

    QPalette palette = box->palette();
    palette.setColor(QPalette::Button, QColor(10, 20, 30));
    box->setPalette(palette);
    QVERIFY(shownAlone(qRgb(10, 20, 30)));
    // The canvas itself has taken the new background, not just what the widget paints over it.
    QCOMPARE(box->canvas().image().pixel(3, 3), qRgb(10, 20, 30));
}

void TestPictureBox::survivesHideAndShow()
{
    QWidget window;
    PictureBox *box = showInWindow(window, 1);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->canvas().setDrawWidth(5);
    box->canvas().Line(150.0f, 150.0f, 3000.0f, 4000.0f, QColor(0, 255, 0));
    box->canvas().PSet(1500.0f, 300.0f);
    // A QImage is shared until it is written to, so this copy keeps the pixels of this moment
    // whatever is drawn later.
    const QImage drawn = box->canvas().image();

    const auto shownInner = [box] { return shownInnerArea(*box); };
    // Compared once before hiding, so that a later mismatch can be put down to the hiding and
    // showing.
    QCOMPARE(shownInner(), drawn);
    // First the box alone, then the window around it: the two reach the box by different events.
    // The second needs a new wait for exposure before the screen can be read.
    box->hide();
    box->show();
    window.hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(box->canvas().image(), drawn);
    QCOMPARE(shownInner(), drawn);
}

void TestPictureBox::paletteChangeKeepsTheDrawing()
{
    const auto box = MakePicture();
    box->canvas().setDrawWidth(3);
    box->canvas().Line(150.0f, 150.0f, 3000.0f, 2000.0f, QColor(0, 255, 0));
    box->canvas().PSet(1500.0f, 300.0f);
    const QImage drawn = box->canvas().image();
    QPalette palette = box->palette();
    palette.setColor(QPalette::Button, QColor(10, 20, 30));
    palette.setColor(QPalette::ButtonText, QColor(200, 100, 50));
    box->setPalette(palette);
    // With something drawn, even the untouched background pixels keep their old colour. On a blank
    // picture the same change recolours them, as blankPictureShowsItsBackground checks.
    QCOMPARE(box->canvas().image(), drawn);
    // What is drawn after the change takes the new colour.
    box->canvas().PSet(4500.0f, 4500.0f);
    // 4500 units at 15 to the pixel is pixel 300, well away from the line and the first dot.
    QCOMPARE(box->canvas().image().pixel(300, 300), qRgb(200, 100, 50));
}

void TestPictureBox::drawsInTheButtonTextColour()
{
    // Built under the palette, not handed it later: the colours come from the construction.
    const QPalette before = QApplication::palette();
    QPalette palette = before;
    // The window roles get colours of their own, so a box that took them in place of the button
    // roles would fail the checks below.
    palette.setColor(QPalette::WindowText, QColor(1, 2, 3));
    palette.setColor(QPalette::ButtonText, QColor(200, 100, 50));
    palette.setColor(QPalette::Window, QColor(250, 250, 250));
    palette.setColor(QPalette::Button, QColor(10, 20, 30));
    QApplication::setPalette(palette);
    const auto box = MakePicture();
    // Put back before the first check, because a failing QCOMPARE returns at once and would leave
    // the changed palette to the tests that follow.
    QApplication::setPalette(before);
    box->canvas().PSet(150.0f, 150.0f);
    const QImage image = box->canvas().image();
    QCOMPARE(image.pixel(10, 10), qRgb(200, 100, 50));
    QCOMPARE(image.pixel(5, 5), qRgb(10, 20, 30));
}

void TestPictureBox::shownAtRatio2_data()
{
    QTest::addColumn<QPoint>("corner"); // the dot's logical pixel, from the inner top-left
    // One pixel in from the last column and row, so that a dot two pixels wide still fits. A
    // drawing shown at the wrong scale would move this corner a long way, while the top-left one
    // would hardly move.
    QTest::newRow("bottom-right") << QPoint(Picture1InnerWidth - 2, Picture1InnerHeight - 2);
    QTest::newRow("top-left") << QPoint(1, 1);
}

void TestPictureBox::shownAtRatio2()
{
    QFETCH(QPoint, corner);
    QWidget window;
    PictureBox *box = showInWindow(window, 2);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->canvas().setDrawWidth(2);
    // The 7 aims at the middle of a logical pixel: corner 1 gives 22 units, and 22 / 15 is 1.47,
    // inside pixel 1.
    box->canvas().PSet(float(corner.x() * 15 + 7), float(corner.y() * 15 + 7));
    const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // The ratio of the screen grab, which need not be the 2 the canvas was made with. The
    // positions below are multiplied by it to become pixels of the grab.
    const qreal ratio = shown.devicePixelRatio();
    // The whole drawing is shown scaled to the widget, not a part of it enlarged.
    const QPoint at = (box->contentsRect().topLeft() + corner) * ratio;
    QCOMPARE(shown.pixel(at), ForegroundOf(*box));
    const Painted painted = PaintedPixels(shown.copy(QRect(box->contentsRect().topLeft() * ratio,
                                                           box->contentsRect().size() * ratio)),
                                          BackgroundOf(*box));
    QVERIFY(painted.count > 0);
    QVERIFY2(painted.bounds.contains(corner * ratio), qPrintable(QString::number(painted.count)));
    // The dot is two logical pixels wide; up to four leaves room for the blur of scaling at its
    // edges, but not for a dot drawn much too large.
    QVERIFY(painted.bounds.width() <= 4 * ratio);
}

void TestPictureBox::pageShownOrDiscarded()
{
    QWidget window;
    PictureBox *box = showInWindow(window, 1);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->canvas().setDrawWidth(5);
    box->canvas().PSet(1500.0f, 300.0f);
    // The picture as it stands before the page, which both the screen and a discarded page have to
    // come back to.
    const QImage last = box->canvas().image();
    const auto shownInner = [box] { return shownInnerArea(*box); };

    box->canvas().BeginPage();
    box->Cls();
    box->canvas().setDrawWidth(2);
    box->canvas().Line(0.0f, 0.0f, 3000.0f, 3000.0f, QColor(0, 255, 0));
    const QImage page = box->canvas().image();
    // Without this, a page that drew nothing would pass the checks that follow.
    QVERIFY(page != last);
    // Out of sight until shown.
    QCOMPARE(shownInner(), last);
    // Discarding brings back more than the pixels: the draw width returns from 2 to 5 and the
    // current x to 1500, where PSet left it.
    box->canvas().DiscardPage();
    box->showDrawing();
    QCOMPARE(box->canvas().image(), last);
    QCOMPARE(shownInner(), last);
    QCOMPARE(box->canvas().drawWidth(), 5);
    QCOMPARE(box->canvas().currentX(), 1500.0f);

    // The same steps as for the discarded page, so the image saved from that one is what has to
    // appear now.
    box->canvas().BeginPage();
    box->Cls();
    box->canvas().setDrawWidth(2);
    box->canvas().Line(0.0f, 0.0f, 3000.0f, 3000.0f, QColor(0, 255, 0));
    box->canvas().ShowPage();
    box->showDrawing();
    QCOMPARE(box->canvas().image(), page);
    QCOMPARE(shownInner(), page);
}

void TestPictureBox::changesAskForTheirRepaint_data()
{
    QTest::addColumn<qreal>("ratio");
    // Names the branch the test takes. "palette" has no test of its own there and is what the last
    // else handles.
    QTest::addColumn<QString>("change");
    for (const qreal ratio : {1.0, 2.0}) {
        // Qt Test tells rows apart by name, so the ratio is added to keep the two rounds distinct.
        const QByteArray r = ratio == 1.0 ? ", ratio 1" : ", ratio 2";
        QTest::newRow("PSet" + r) << ratio << "PSet";
        QTest::newRow("Line" + r) << ratio << "Line";
        QTest::newRow("Cls" + r) << ratio << "Cls";
        QTest::newRow("a page shown" + r) << ratio << "ShowPage";
        QTest::newRow("a new background colour" + r) << ratio << "palette";
    }
}

void TestPictureBox::changesAskForTheirRepaint()
{
    QFETCH(qreal, ratio);
    QFETCH(QString, change);
    QWidget window;
    PictureBox *box = showInWindow(window, ratio);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->canvas().setDrawWidth(3);
    box->canvas().Line(300.0f, 300.0f, 2000.0f, 900.0f, QColor(0, 255, 0));
    const QImage before = box->canvas().image();
    // Created after the first line is drawn and the drawing is copied, and just before the change
    // it is meant to watch.
    support::RepaintWatch watch(box);
    if (change == QStringLiteral("PSet")) {
        box->canvas().PSet(4000.0f, 3000.0f);
    } else if (change == QStringLiteral("Line")) {
        box->canvas().Line(500.0f, 4500.0f, 5500.0f, 5000.0f, QColor(255, 0, 0));
    } else if (change == QStringLiteral("Cls")) {
        box->Cls();
    } else if (change == QStringLiteral("ShowPage")) {
        box->canvas().BeginPage();
        box->canvas().PSet(4000.0f, 3000.0f);
        box->canvas().Line(500.0f, 4500.0f, 5500.0f, 5000.0f, QColor(255, 0, 0));
        box->canvas().ShowPage();
    } else {
        // A new palette leaves an existing drawing as it is, so Cls has to follow to bring the new
        // background into it.
        QPalette palette = box->palette();
        palette.setColor(QPalette::Button, QColor(10, 20, 30));
        box->setPalette(palette);
        box->Cls();
    }
    box->showDrawing();
    // What changed in the drawing, as logical pixels of the box.
    const QImage after = box->canvas().image();
    QImage a = before, b = after;
    a.setDevicePixelRatio(1.0);
    b.setDevicePixelRatio(1.0);
    const QRect device = differenceBounds(a, b, a.rect());
    // The change must alter some pixel, or an empty area would count as repainted.
    QVERIFY(!device.isEmpty());
    // Device pixels divided by the ratio may end in the middle of a logical pixel, so the
    // rectangle is rounded outwards. At ratio 2, device columns 401 to 404 become 200.5 to 202.5,
    // which takes logical columns 200 to 202.
    const QRect changed =
        QRectF(QRectF(device).topLeft() / ratio, QRectF(device).size() / ratio).toAlignedRect();
    // The drawing starts at the corner of the inner area, so its pixels are shifted by the border
    // before they are looked up in the box.
    QVERIFY2(watch.repainted(changed.translated(box->contentsRect().topLeft())),
             "the change is repainted");
    // At ratio 2 the image has more pixels than the area it is shown in, so a pixel by pixel
    // comparison has no meaning there.
    if (ratio == 1.0) {
        QCOMPARE(shownInnerArea(*box), after.convertToFormat(QImage::Format_RGB32));
    }
}

void TestPictureBox::readoutOnTheVertexPixel_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QPointF>("vertex"); // in user coordinates, 0 to 100 on both axes
    QTest::addColumn<bool>("pointer");
    for (const qreal ratio : {1.0, 2.0}) {
        const QByteArray r = ratio == 1.0 ? ", ratio 1" : ", ratio 2";
        QTest::newRow("mid-picture, from the keys" + r) << ratio << QPointF(50.3, 40.7) << false;
        QTest::newRow("mid-picture, from the pointer" + r) << ratio << QPointF(50.3, 40.7) << true;
        QTest::newRow("right of a pixel's middle, keys" + r)
            << ratio << QPointF(73.37, 22.22) << false;
        QTest::newRow("left of a pixel's middle, keys" + r)
            << ratio << QPointF(20.01, 60.99) << false;
        QTest::newRow("low and left, from the pointer" + r) << ratio << QPointF(12.9, 88.8) << true;
    }
}

void TestPictureBox::readoutOnTheVertexPixel()
{
    QFETCH(qreal, ratio);
    QFETCH(QPointF, vertex);
    QFETCH(bool, pointer);
    const auto box = MakePicture(ratio);
    MenuRecorder reader;
    box->setReader(&reader);
    // The arguments are left, top, right and bottom, so y grows upwards, from 0 at the bottom to
    // 100 at the top.
    box->canvas().Scale(0.0f, 100.0f, 100.0f, 0.0f);
    const QRect inner = box->contentsRect();
    // Taken before the readout appears; what differs from it later is the readout.
    const QImage bare = rendered(*box, ratio);

    // The device pixel the drawing maps the vertex to: a one-pixel dot on a canvas as many
    // pixels wide at ratio 1.
    platform::Canvas canvas(inner.size() * ratio, 1.0);
    canvas.Cls();
    canvas.Scale(0.0f, 100.0f, 100.0f, 0.0f);
    canvas.PSet(float(vertex.x()), float(vertex.y()));
    const Painted dot = PaintedPixels(canvas.image(), canvas.background());
    QCOMPARE(dot.count, 1);
    const QPoint devicePixel = dot.bounds.topLeft() + inner.topLeft() * ratio;
    // The pixel's middle in logical coordinates: at ratio 2, device pixel 101 has its centre at
    // 101.5 / 2 = 50.75.
    const QPointF centre = (QPointF(devicePixel) + QPointF(0.5, 0.5)) / ratio;

    // No position stands for a readout moved by the keys. The pointer is well away from most of
    // the vertices, and the ring has to stay on the vertex either way.
    const std::optional<QPointF> at =
        pointer ? std::optional<QPointF>(QPointF(inner.topLeft()) + QPointF(300.4, 120.6))
                : std::nullopt;
    box->showReadout(float(vertex.x()), float(vertex.y()), TypicalText, at);
    QCOMPARE(box->readoutPoint(), centre);

    // The ring as painted is centred on that pixel's centre, on either side alike.
    const QImage shown = rendered(*box, ratio);
    const QRect around =
        QRectF(centre * ratio - QPointF(10, 10) * ratio, QSizeF(20, 20) * ratio).toAlignedRect();
    const QRect ring = differenceBounds(shown, bare, around);
    QVERIFY(!ring.isEmpty());
    // Text reaching into the square would widen the bounds, up to the square's edge, or pull them
    // to one side, which the next check finds.
    QVERIFY2(ring.width() < 20 * ratio && ring.height() < 20 * ratio, "the ring is alone there");
    // right() and bottom() are the last pixels inside, hence the + 1. A ring over columns 96 to
    // 104 gives (96 + 104 + 1) / 2 = 100.5, the centre of pixel 100.
    QCOMPARE(QPointF(ring.left() + ring.right() + 1, ring.top() + ring.bottom() + 1) / 2,
             QPointF(devicePixel) + QPointF(0.5, 0.5));

    // A menu asked for from the keyboard opens on the logical pixel holding the ring's centre.
    QTest::keyClick(box.get(), Qt::Key_F10, Qt::ShiftModifier);
    // Has to come before the dereference, since menuAt is still empty if the key asked for no
    // menu.
    QVERIFY(reader.menuAt.has_value());
    QCOMPARE(box->mapFromGlobal(*reader.menuAt), pixelOf(centre));
}

void TestPictureBox::readoutTextLeavesRingAndPointerFree_data()
{
    // Logical pixels inside the inner area; a pointer at (-1, -1) means none.
    QTest::addColumn<qreal>("ratio");
    // ShortText rows use 8 points, so that both sides have room and the choice of side is tested;
    // WidestText rows test that the text finds a free place at all.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QPoint>("ring");
    QTest::addColumn<QPoint>("pointer");
    QTest::addColumn<int>("font");     // point size; 0 keeps the box's own font
    QTest::addColumn<QString>("side"); // where the text lies from the pointer or ring, or "any"
    const QPoint none(-1, -1);
    const int w = Picture1InnerWidth;
    const int h = Picture1InnerHeight;
    for (const qreal ratio : {1.0, 2.0}) {
        const QByteArray r = ratio == 1.0 ? ", ratio 1" : ", ratio 2";
        QTest::newRow("keys, near the top-left: right and below" + r)
            << ratio << TypicalText << QPoint(30, 30) << none << 0 << "right below";
        // 20 pixels are left on the right, too few for the text and its gap, so it has to turn to
        // the left while it stays below.
        QTest::newRow("keys, near the right edge: left of the ring" + r)
            << ratio << TypicalText << QPoint(w - 20, 100) << none << 0 << "left below";
        QTest::newRow("keys, near the bottom edge: above the ring" + r)
            << ratio << TypicalText << QPoint(40, h - 10) << none << 0 << "right above";
        QTest::newRow("keys, bottom-right corner: left and above" + r)
            << ratio << TypicalText << QPoint(w - 3, h - 3) << none << 0 << "left above";
        QTest::newRow("pointer near the right edge: left of it" + r)
            << ratio << TypicalText << QPoint(w - 30, 250) << QPoint(w - 25, 200) << 0
            << "left below";
        QTest::newRow("pointer near the bottom edge: above it" + r)
            << ratio << TypicalText << QPoint(60, h - 60) << QPoint(62, h - 8) << 0
            << "right above";
        QTest::newRow("pointer mid-picture, room on both sides: right of it and below" + r)
            << ratio << ShortText << QPoint(w / 2 - 40, h / 2 - 60) << QPoint(w / 2, h / 2) << 8
            << "right below";
        QTest::newRow("keys mid-picture, room on both sides: right of the ring and below" + r)
            << ratio << ShortText << QPoint(w / 2, h / 2) << none << 8 << "right below";
        QTest::newRow("widest text, pointer at y 14, ring at y 56: clear of the whole arrow" + r)
            << ratio << WidestText << QPoint(w / 2 + 4, 56) << QPoint(w / 2, 14) << 0 << "any";
        QTest::newRow("widest text mid-picture, keys" + r)
            << ratio << WidestText << QPoint(w / 2, h / 2) << none << 0 << "any";
        QTest::newRow("widest text mid-picture, ring just under the pointer" + r)
            << ratio << WidestText << QPoint(w / 2 + 6, h / 2 + 26) << QPoint(w / 2, h / 2) << 0
            << "any";
        QTest::newRow("widest text near the top, ring just under the pointer" + r)
            << ratio << WidestText << QPoint(w / 2 - 4, 40) << QPoint(w / 2, 12) << 0 << "any";
        QTest::newRow("widest text near the bottom, ring just over the pointer" + r)
            << ratio << WidestText << QPoint(w / 2 + 3, h - 40) << QPoint(w / 2, h - 12) << 0
            << "any";
        QTest::newRow("large font, pointer below and right of the ring" + r)
            << ratio << TypicalText << QPoint(200, 150) << QPoint(230, 120) << 16 << "any";
        QTest::newRow("large font, pointer near the bottom-right corner, ring above it" + r)
            << ratio << TypicalText << QPoint(w - 40, h - 50) << QPoint(w - 10, h - 10) << 16
            << "any";
        QTest::newRow("large font, pointer near the bottom-right corner" + r)
            << ratio << TypicalText << QPoint(w - 12, h - 8) << QPoint(w - 10, h - 10) << 16
            << "left above";
    }
}

void TestPictureBox::readoutTextLeavesRingAndPointerFree()
{
    QFETCH(qreal, ratio);
    QFETCH(QString, text);
    QFETCH(QPoint, ring);
    QFETCH(QPoint, pointer);
    QFETCH(int, font);
    QFETCH(QString, side);
    const auto box = MakePicture(ratio);
    if (font > 0) {
        QFont large = box->font();
        large.setPointSize(font);
        box->setFont(large);
    }
    const QRect inner = box->contentsRect();
    // One user unit to the logical pixel; a vertex in the middle of its pixel.
    box->canvas().Scale(0.0f, float(inner.height()), float(inner.width()), 0.0f);
    const bool hasPointer = pointer != QPoint(-1, -1);
    const QPointF pointerAt = QPointF(inner.topLeft() + pointer) + QPointF(0.5, 0.5);
    box->showReadout(float(ring.x()) + 0.5f, float(inner.height() - ring.y()) - 0.5f, text,
                     hasPointer ? std::optional<QPointF>(pointerAt) : std::nullopt);
    const QPointF centre = box->readoutPoint();
    // The ring must be on the pixel the row names, or the placement checks would measure from the
    // wrong point.
    QCOMPARE(pixelOf(centre), inner.topLeft() + ring);
    const QRect placed = box->readoutTextRect();
    if (side == QStringLiteral("right below") && text == ShortText) {
        // The case needs the room on the left too.
        QVERIFY2(placed.width() + 14 <= (hasPointer ? pointer : ring).x(),
                 qPrintable(QString::number(placed.width())));
    }
    QVERIFY2(inner.contains(placed), "on the picture");
    QVERIFY2(!QRectF(placed).intersects(support::RingReach(centre)), "the ring is free");
    if (hasPointer) {
        QVERIFY2(!placed.intersects(support::PointerReach(pixelOf(pointerAt))),
                 "the pointer is free");
    }
    // When there is a pointer, the side is judged from it and not from the ring. The checks below
    // look for single words, so "left above" runs two of them and "any" none.
    const QPoint anchor = hasPointer ? pixelOf(pointerAt) : pixelOf(centre);
    if (side.contains(QStringLiteral("right"))) {
        QVERIFY2(placed.left() > anchor.x(), "on the right");
    }
    if (side.contains(QStringLiteral("left"))) {
        QVERIFY2(placed.right() < anchor.x(), "on the left");
    }
    if (side.contains(QStringLiteral("below"))) {
        QVERIFY2(placed.top() > anchor.y(), "below");
    }
    if (side.contains(QStringLiteral("above"))) {
        QVERIFY2(placed.bottom() < anchor.y(), "above");
    }
    // Beside the ring or the pointer the gap is the same on either side, whatever the ratio.
    if (side != QStringLiteral("any")) {
        const QPointF from = hasPointer ? pointerAt : centre;
        // Measured from the facing edge of the text, with + 1 because right() is the last pixel
        // inside. From 200.5, text starting at 214 has a gap of 13.5, and so has text ending at
        // pixel 186.
        const double gapX =
            placed.left() > anchor.x() ? placed.left() - from.x() : from.x() - (placed.right() + 1);
        const double gapY =
            placed.top() > anchor.y() ? placed.top() - from.y() : from.y() - (placed.bottom() + 1);
        // The text box sits on whole logical pixels while the point may lie anywhere within one,
        // so the gap may vary by up to one pixel.
        QVERIFY2(gapX >= 13.0 && gapX <= 14.0, qPrintable(QString::number(gapX)));
        QVERIFY2(gapY >= 13.0 && gapY <= 14.0, qPrintable(QString::number(gapY)));
    }
}

void TestPictureBox::readoutTextBoxHoldsTheWholeText_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<QString>("family"); // empty keeps the box's own font
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<QString>("text");
    for (const qreal ratio : {1.0, 2.0}) {
        const QByteArray r = ratio == 1.0 ? ", ratio 1" : ", ratio 2";
        QTest::newRow("the box's font" + r) << ratio << QString() << 0 << false << TypicalText;
        QTest::newRow("the box's font, widest text" + r)
            << ratio << QString() << 0 << false << WidestText;
        QTest::newRow("large bold serif" + r)
            << ratio << QStringLiteral("Liberation Serif") << 15 << true << TypicalText;
        QTest::newRow("small sans, widest text" + r)
            << ratio << QStringLiteral("Liberation Sans") << 7 << false << WidestText;
        QTest::newRow("monospace, a last digit 7" + r)
            << ratio << QStringLiteral("Liberation Mono") << 11 << false
            << QStringLiteral("Период: 7 · Наращенная сумма: 1177777");
    }
}

void TestPictureBox::readoutTextBoxHoldsTheWholeText()
{
    QFETCH(qreal, ratio);
    QFETCH(QString, family);
    QFETCH(int, size);
    QFETCH(bool, bold);
    QFETCH(QString, text);
    const auto box = MakePicture(ratio);
    if (!family.isEmpty()) {
        // If the family isn't installed, Qt takes a substitute. The test still holds, because the
        // free text below is drawn in the same box->font().
        QFont font(family, size);
        font.setBold(bold);
        box->setFont(font);
    }
    box->canvas().Scale(0.0f, 100.0f, 100.0f, 0.0f);
    // Close to the left edge and near the top, which leaves the long texts the width they need.
    box->showReadout(5.0f, 90.0f, text, std::nullopt);
    const QRect textBox = box->readoutTextRect();
    const QImage shown = rendered(*box, ratio);
    const QRgb base = box->palette().color(QPalette::ToolTipBase).rgb();
    const QRgb ink = box->palette().color(QPalette::ToolTipText).rgb();
    // Inside the box's border, in device pixels.
    const QRect inside(textBox.topLeft() * ratio + QPoint(1, 1) * ratio,
                       textBox.size() * ratio - QSize(2, 2) * ratio);
    // The corner inside the border has to be plain base colour, since the count that follows takes
    // everything unlike it for text.
    QCOMPARE(shown.pixel(inside.topLeft()), base);
    const Painted drawn = PaintedPixels(shown.copy(inside), base);
    QVERIFY(drawn.count > 0);

    // The same text drawn free, on its own, in the box's font at the same resolution.
    QImage free(QSize(900, 120) * ratio, QImage::Format_RGB32);
    free.setDevicePixelRatio(ratio);
    // The point size turns into pixels through the image's resolution, so without the same values
    // the two texts would differ in size.
    free.setDotsPerMeterX(shown.dotsPerMeterX());
    free.setDotsPerMeterY(shown.dotsPerMeterY());
    free.fill(base);
    {
        // The block ends the painter before the image is changed and read below.
        QPainter painter(&free);
        painter.setFont(box->font());
        painter.setPen(QColor::fromRgb(ink));
        painter.drawText(QPointF(20, 60), text);
    }
    free.setDevicePixelRatio(1.0);
    const Painted whole = PaintedPixels(free, base);
    // The text starts at 20 in an image 900 wide, so 880 is all the room there is. Narrower than
    // that, the free text was not cut off and can serve as the measure.
    QVERIFY(whole.bounds.width() < 880 * ratio);
    // Equal width means that no letter is cut at the sides of the box, and an equal count that
    // none is cut above or below, or painted over.
    QCOMPARE(drawn.bounds.width(), whole.bounds.width());
    QCOMPARE(drawn.count, whole.count);
    // With room to spare before the border on the right.
    QVERIFY2(drawn.bounds.right() < inside.width() - 1,
             qPrintable(QString::number(inside.width() - 1 - drawn.bounds.right())));
}

// Widgets, palettes and fonts need a QApplication, which this macro creates.
QTEST_MAIN(TestPictureBox)
#include "test_picture_box.moc"
