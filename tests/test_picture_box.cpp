// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/picture_box.h"
#include "tests/support/painted_pixels.h"
#include "tests/support/picture_factory.h"

#include <QApplication>
#include <QTest>

#include <memory>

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
    window.resize(600, 500);
    auto *box = new PictureBox(&window, ratio);
    box->setGeometry(QRect(QPoint(20, 30), Picture1Size));
    window.show();
    return box;
}

// The inner area as painted on screen.
QImage shownInnerArea(PictureBox &box)
{
    return box.grab().toImage().copy(box.contentsRect()).convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestPictureBox : public QObject
{
    Q_OBJECT

private slots:
    void innerAreaAndColours_data();
    void innerAreaAndColours();
    void paletteColours();
    void survivesHideAndShow();
    void paletteChangeKeepsTheDrawing();
    void drawsInTheButtonTextColour();
    void shownAtRatio2_data();
    void shownAtRatio2();
    void pageShownOrDiscarded();
};

void TestPictureBox::innerAreaAndColours_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("ratio 1") << qreal(1);
    QTest::newRow("ratio 2") << qreal(2);
}

void TestPictureBox::innerAreaAndColours()
{
    QFETCH(qreal, ratio);
    const auto box = MakePicture(ratio);
    QCOMPARE(box->contentsRect().size(), support::Picture1InnerSize);
    const QImage image = box->image();
    QCOMPARE(image.size(), support::Picture1InnerSize * ratio);
    QCOMPARE(image.devicePixelRatio(), ratio);
    QCOMPARE(PaintedPixels(image, BackgroundOf(*box)).count, 0);
    QCOMPARE(box->drawWidth(), 1);
}

void TestPictureBox::paletteColours()
{
    PictureBox box(nullptr, 1);
    QPalette palette = box.palette();
    palette.setColor(QPalette::Button, QColor(10, 20, 30));
    palette.setColor(QPalette::ButtonText, QColor(200, 100, 50));
    box.setPalette(palette);
    box.resize(Picture1Size);
    QCOMPARE(box.image().pixel(5, 5), qRgb(10, 20, 30));
    box.PSet(150.0f, 150.0f);
    QCOMPARE(box.image().pixel(10, 10), qRgb(200, 100, 50));
}

void TestPictureBox::survivesHideAndShow()
{
    QWidget window;
    PictureBox *box = showInWindow(window, 1);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->setDrawWidth(5);
    box->Line(150.0f, 150.0f, 3000.0f, 4000.0f, QColor(0, 255, 0));
    box->PSet(1500.0f, 300.0f);
    const QImage drawn = box->image();

    const auto shownInner = [box] { return shownInnerArea(*box); };
    QCOMPARE(shownInner(), drawn);
    box->hide();
    box->show();
    window.hide();
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QCOMPARE(box->image(), drawn);
    QCOMPARE(shownInner(), drawn);
}

void TestPictureBox::paletteChangeKeepsTheDrawing()
{
    const auto box = MakePicture();
    box->setDrawWidth(3);
    box->Line(150.0f, 150.0f, 3000.0f, 2000.0f, QColor(0, 255, 0));
    box->PSet(1500.0f, 300.0f);
    const QImage drawn = box->image();
    QPalette palette = box->palette();
    palette.setColor(QPalette::Button, QColor(10, 20, 30));
    palette.setColor(QPalette::ButtonText, QColor(200, 100, 50));
    box->setPalette(palette);
    QCOMPARE(box->image(), drawn);
    // What is drawn after the change takes the new colour.
    box->PSet(4500.0f, 4500.0f);
    QCOMPARE(box->image().pixel(300, 300), qRgb(200, 100, 50));
}

void TestPictureBox::drawsInTheButtonTextColour()
{
    // Built under the palette, not handed it later: the colours come from the construction.
    const QPalette before = QApplication::palette();
    QPalette palette = before;
    palette.setColor(QPalette::WindowText, QColor(1, 2, 3));
    palette.setColor(QPalette::ButtonText, QColor(200, 100, 50));
    palette.setColor(QPalette::Window, QColor(250, 250, 250));
    palette.setColor(QPalette::Button, QColor(10, 20, 30));
    QApplication::setPalette(palette);
    const auto box = MakePicture();
    QApplication::setPalette(before);
    box->PSet(150.0f, 150.0f);
    const QImage image = box->image();
    QCOMPARE(image.pixel(10, 10), qRgb(200, 100, 50));
    QCOMPARE(image.pixel(5, 5), qRgb(10, 20, 30));
}

void TestPictureBox::shownAtRatio2_data()
{
    QTest::addColumn<QPoint>("corner"); // the dot's logical pixel, from the inner top-left
    QTest::newRow("bottom-right") << QPoint(Picture1InnerWidth - 2, Picture1InnerHeight - 2);
    QTest::newRow("top-left") << QPoint(1, 1);
}

void TestPictureBox::shownAtRatio2()
{
    QFETCH(QPoint, corner);
    QWidget window;
    PictureBox *box = showInWindow(window, 2);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->setDrawWidth(2);
    box->PSet(float(corner.x() * 15 + 7), float(corner.y() * 15 + 7));
    const QImage shown = box->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const qreal ratio = shown.devicePixelRatio();
    // The whole drawing is shown scaled to the widget, not a part of it enlarged.
    const QPoint at = (box->contentsRect().topLeft() + corner) * ratio;
    QCOMPARE(shown.pixel(at), ForegroundOf(*box));
    const Painted painted = PaintedPixels(shown.copy(QRect(box->contentsRect().topLeft() * ratio,
                                                           box->contentsRect().size() * ratio)),
                                          BackgroundOf(*box));
    QVERIFY(painted.count > 0);
    QVERIFY2(painted.bounds.contains(corner * ratio), qPrintable(QString::number(painted.count)));
    QVERIFY(painted.bounds.width() <= 4 * ratio);
}

void TestPictureBox::pageShownOrDiscarded()
{
    QWidget window;
    PictureBox *box = showInWindow(window, 1);
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    box->setDrawWidth(5);
    box->PSet(1500.0f, 300.0f);
    const QImage last = box->image();
    const auto shownInner = [box] { return shownInnerArea(*box); };

    box->BeginPage();
    box->Cls();
    box->setDrawWidth(2);
    box->Line(0.0f, 0.0f, 3000.0f, 3000.0f, QColor(0, 255, 0));
    const QImage page = box->image();
    QVERIFY(page != last);
    // Out of sight until shown.
    QCOMPARE(shownInner(), last);
    box->DiscardPage();
    QCOMPARE(box->image(), last);
    QCOMPARE(shownInner(), last);
    QCOMPARE(box->drawWidth(), 5);
    QCOMPARE(box->currentX(), 1500.0f);

    box->BeginPage();
    box->Cls();
    box->setDrawWidth(2);
    box->Line(0.0f, 0.0f, 3000.0f, 3000.0f, QColor(0, 255, 0));
    box->ShowPage();
    QCOMPARE(box->image(), page);
    QCOMPARE(shownInner(), page);
}

QTEST_MAIN(TestPictureBox)
#include "test_picture_box.moc"
