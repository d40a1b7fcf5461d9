// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/window/graph_drawing.h"
#include "app/window/graph_reader.h"
#include "app/window/graph_readout.h"
#include "core/conversions.h"
#include "core/graph_pass.h"
#include "platform/picture_box.h"
#include "tests/support/graph_setup_builder.h"
#include "tests/support/picture_factory.h"
#include "tests/support/reference_arithmetic.h"
#include "tests/support/repaint_watch.h"
#include "tests/support/temporary_home.h"
#include "tests/support/window_fixture.h"

#include <QAccessible>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// Text4, Text5, Text6, Text10, Text7: loan sum, tax rate, periods, accrual rate, step.
const QStringList Known{"100", "0.2", "12", "0.05", "1"};

void drawGraph(const WindowFixture &w, const QStringList &texts)
{
    w.graph(texts[0], texts[1], texts[2], texts[3], texts[4]);
}

// Where on the picture's inner area the pointer goes.
enum class At
{
    LeftEdge,
    Middle,
    RightEdge
};

QPoint innerPoint(const platform::PictureBox &box, At at)
{
    const QRect inner = box.contentsRect();
    switch (at) {
    case At::LeftEdge:
        return {inner.left(), inner.center().y()};
    case At::Middle:
        return {inner.left() + inner.width() / 2, inner.center().y()};
    case At::RightEdge:
        break;
    }
    return {inner.right(), inner.center().y()};
}

// The move a tracking widget gets from the window system; sent directly, since QTest drops a
// move to where its last one went.
void hover(platform::PictureBox *box, QPoint position)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(position), QPointF(box->mapToGlobal(position)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &event);
}

// A right click through the window, which turns it into a context menu event as it does for
// the window system's clicks.
void rightClick(platform::PictureBox *box, QPoint position)
{
    QWidget *window = box->window();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, box->mapTo(window, position));
}

void leave(platform::PictureBox *box)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(box, &event);
}

// The readout's wording is pinned by the literal rows; here it is the vertex that counts.
QString readoutText(float period, float sum)
{
    return app::GraphReadout::text(app::CurveVertex{0, period, sum});
}

// The pixels alone, whatever the format and the pixel ratio.
QImage rgb(const QImage &image)
{
    QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    pixels.setDevicePixelRatio(1.0);
    return pixels;
}

// What is on screen inside the border, at the drawing's resolution.
QImage shownInner(platform::PictureBox *box)
{
    const QRect inner = box->contentsRect();
    QImage shown = box->grab().toImage().copy(inner);
    return rgb(shown);
}

// The curve's own vertex nearest to a period, by walking the curve as it is drawn.
struct NearestVertex
{
    double target = 0.0;
    float period = 0.0f;
    float sum = 0.0f;
    double distance = std::numeric_limits<double>::infinity();
    void operator()(float x, float y)
    {
        const double d = std::fabs(double(x) - target);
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
    return (QRegion(support::RingReach(box->readoutPoint()).toAlignedRect()) +
            box->readoutTextRect()) &
           box->contentsRect();
}

// The menu's save entry, the dialog answered with `path` (empty: cancelled).
void saveAs(WindowFixture &w, const QString &path)
{
    w.services.saveFileAnswer = path;
    w.form->graphReader()->saveImageAction()->trigger();
}

// The same, with a file of that name in dir; returns the file's path.
QString saveInto(WindowFixture &w, const QTemporaryDir &dir, const QString &name)
{
    const QString path = dir.filePath(name);
    saveAs(w, path);
    return path;
}

QString pictureDescription(platform::PictureBox *box)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
    return accessible ? accessible->text(QAccessible::Description) : QStringLiteral("(none)");
}

// What happens to the disk while the picture is saved.
enum class DiskChange
{
    FolderMissing,        // before the save begins
    FolderRemoved,        // after the file is written, before it takes its name
    FolderReplacedByFile, // the same moment
    NameTakenByFolder,    // the same moment
};

} // namespace

Q_DECLARE_METATYPE(At)
Q_DECLARE_METATYPE(DiskChange)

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

    void menuOpens_data();
    void menuOpens();
    void menuEntriesNeedAGraph_data();
    void menuEntriesNeedAGraph();
    void keyboardMenuKeepsTheReadout();
    void shortcutsWhileFocused();
    void copyImage_data();
    void copyImage();
    void copyValues_data();
    void copyValues();
    void valuesMatchTheReferenceSum();
    void saveImage();
    void saveCancelled();
    void saveStartsWhereTheLastOneOfItsKindWent_data();
    void saveStartsWhereTheLastOneOfItsKindWent();
    void saveRefused_data();
    void saveRefused();

    void readoutVertexIndex_data();
    void readoutVertexIndex();
};

void TestGraphReadout::initTestCase()
{
    QLocale::setDefault(QLocale::c());
}

void TestGraphReadout::init()
{
    QLocale::setDefault(QLocale::c());
    QGuiApplication::clipboard()->clear();
}

void TestGraphReadout::pointerReadsTheNearestVertex_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<qreal>("ratio");
    QTest::addColumn<At>("at");
    QTest::addColumn<QString>("expected");
    for (const qreal ratio : {1.0, 2.0}) {
        const QByteArray r = ratio == 1.0 ? " at ratio 1" : " at ratio 2";
        QTest::newRow("12 periods, left edge" + r)
            << Known << ratio << At::LeftEdge << "Период: 0 · Наращенная сумма: 100";
        QTest::newRow("12 periods, middle" + r)
            << Known << ratio << At::Middle << "Период: 6 · Наращенная сумма: 124";
        QTest::newRow("12 periods, right edge" + r)
            << Known << ratio << At::RightEdge << "Период: 12 · Наращенная сумма: 148";
        // Vertices at 0, 3, 6, 9: the middle (5) is nearest to 6, the right edge to 9.
        const QStringList step3{"100", "0.2", "10", "0.05", "3"};
        QTest::newRow("step 3, middle" + r)
            << step3 << ratio << At::Middle << "Период: 6 · Наращенная сумма: 124";
        QTest::newRow("step 3, right edge stops at the last vertex" + r)
            << step3 << ratio << At::RightEdge << "Период: 9 · Наращенная сумма: 136";
        // The double counter reaches 0.9999999999999999, an eleventh vertex at 1.
        QTest::newRow("step 0.1, right edge is the eleventh vertex" + r)
            << QStringList{"1000", "0.13", "1", "0.1", "0.1"} << ratio << At::RightEdge
            << "Период: 1 · Наращенная сумма: 1087";
        QTest::newRow("falling sums, right edge" + r)
            << QStringList{"1000", "13", "3", "10", "1"} << ratio << At::RightEdge
            << "Период: 3 · Наращенная сумма: -359000";
        QTest::newRow("zero periods, anywhere" + r)
            << QStringList{"100", "0.2", "0.4", "0.05", "1"} << ratio << At::Middle
            << "Период: 0 · Наращенная сумма: 100";
    }
}

void TestGraphReadout::pointerReadsTheNearestVertex()
{
    QFETCH(QStringList, texts);
    QFETCH(qreal, ratio);
    QFETCH(At, at);
    QFETCH(QString, expected);
    WindowFixture w(ratio);
    drawGraph(w, texts);
    const QImage drawn = w.picture()->image();
    QCOMPARE(drawn.devicePixelRatio(), ratio);

    const QPoint pointer = innerPoint(*w.picture(), at);
    hover(w.picture(), pointer);
    QVERIFY(w.picture()->readoutShown());
    QCOMPARE(w.picture()->readoutText(), expected);
    // The text lies beside the pointer and the ring, covering neither.
    const QRect text = w.picture()->readoutTextRect();
    QVERIFY(!QRectF(text).intersects(support::RingReach(w.picture()->readoutPoint())));
    QVERIFY(!text.intersects(support::PointerReach(pointer)));
    QCOMPARE(w.picture()->image(), drawn);
}

void TestGraphReadout::pointerOnTenMillionVertices()
{
    // 9,999,901 vertices, just under the bound; drawn once, read at several places.
    WindowFixture w;
    drawGraph(w, QStringList{"100", "0.2", "100", "0.05", "0.0000100001"});
    QVERIFY(w.services.boxes.isEmpty());
    platform::PictureBox *box = w.picture();
    const QRect inner = box->contentsRect();
    for (const double fraction : {0.0, 1.0 / 3.0, 0.5, 0.77, 1.0}) {
        const int dx = std::min(inner.width() - 1, int(fraction * inner.width()));
        hover(box, QPoint(inner.left() + dx, inner.center().y()));

        // The pointer's pixel centre in periods, and the curve's own vertex nearest to it.
        NearestVertex nearest;
        nearest.target = (dx + 0.5) / inner.width() * 100.0;
        const core::PassEnd end = core::GraphPass<core::Counter::Double>(
            core::SumArguments{.loanSum = 100.0f, .accrualRate = 0.05f, .taxRate = 0.2f}, 100.0,
            0.0000100001, nearest);
        QCOMPARE(end.failure, core::SumFailure::None);
        // The counter summed in double passes 100 one vertex before 100 / step does.
        QCOMPARE(end.values, std::uint64_t(9'999'900));
        QVERIFY2(
            box->readoutText() == readoutText(nearest.period, nearest.sum),
            qPrintable(QStringLiteral("at %1 of the width: %2 instead of %3")
                           .arg(fraction)
                           .arg(box->readoutText(), readoutText(nearest.period, nearest.sum))));
    }
}

void TestGraphReadout::noReadoutBeforeAGraphOrAfterACalculation()
{
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    hover(box, innerPoint(*box, At::Middle));
    QVERIFY(!box->readoutShown());

    drawGraph(w, Known);
    hover(box, innerPoint(*box, At::LeftEdge));
    QVERIFY(box->readoutShown());
    const QImage clear = [&] {
        WindowFixture other;
        return other.picture()->image();
    }();

    // The calculation clears the picture with the pointer still over it.
    support::RepaintWatch watch(box);
    w.calculate(QStringLiteral("100"), QStringLiteral("0.2"), QStringLiteral("12"),
                QStringLiteral("0.05"));
    QCOMPARE(w.textBoxes().Text8->text(), QStringLiteral("148"));
    QVERIFY(!box->readoutShown());
    QVERIFY(!w.form->graphReader()->hasGraph());
    QVERIFY(watch.repainted(box->contentsRect()));
    hover(box, innerPoint(*box, At::Middle));
    QVERIFY(!box->readoutShown());
    QCOMPARE(rgb(box->image()), rgb(clear));
    QCOMPARE(shownInner(box), rgb(clear));
}

void TestGraphReadout::readoutIsNeverDrawnIntoThePicture()
{
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    drawGraph(w, Known);
    const QImage drawn = rgb(box->image());
    QCOMPARE(shownInner(box), drawn);
    support::RepaintWatch watch(box);

    hover(box, innerPoint(*box, At::Middle));
    QVERIFY(box->readoutShown());
    const QRegion readout = readoutRegion(box);
    QVERIFY(watch.repainted(readout));
    const QImage withReadout = shownInner(box);
    QVERIFY(withReadout != drawn);
    // The ring's pixel and the text's box differ from the drawing; nothing else does.
    const QRect textBox = box->readoutTextRect().translated(-box->contentsRect().topLeft());
    QVERIFY(withReadout.pixel(textBox.center()) != drawn.pixel(textBox.center()));
    QCOMPARE(rgb(box->image()), drawn);

    watch.reset();
    leave(box);
    QVERIFY(!box->readoutShown());
    QVERIFY2(watch.repainted(readout), "where the readout was is repainted");
    QCOMPARE(shownInner(box), drawn);
}

void TestGraphReadout::newGraphRemovesTheReadout()
{
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    drawGraph(w, Known);
    hover(box, innerPoint(*box, At::Middle));
    QVERIFY(box->readoutShown());
    support::RepaintWatch watch(box);
    drawGraph(w, QStringList{"100", "0.2", "10", "0.05", "3"});
    QVERIFY(!box->readoutShown());
    QVERIFY(watch.repainted(box->contentsRect()));
    QCOMPARE(shownInner(box), rgb(box->image()));
    // The new graph's vertices are read from now on.
    hover(box, innerPoint(*box, At::RightEdge));
    QCOMPARE(box->readoutText(), QStringLiteral("Период: 9 · Наращенная сумма: 136"));
}

void TestGraphReadout::keysMoveTheReadout_data()
{
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<bool>("keypad"); // Num Lock off: the keypad's arrows and the rest
    QTest::addColumn<QString>("expected");
    // 100, 0.2, 10, 0.05, step 0.1: 101 vertices, a page of ten.
    for (const bool keypad : {false, true}) {
        const QByteArray k = keypad ? ", keypad" : "";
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
        QTest::newRow("End, Right, Left: the one before the last" + k)
            << QList<int>{Qt::Key_End, Qt::Key_Right, Qt::Key_Left} << keypad
            << "Период: 9.9 · Наращенная сумма: 139.6";
        QTest::newRow("Page Down twice" + k) << QList<int>{Qt::Key_PageDown, Qt::Key_PageDown}
                                             << keypad << "Период: 2 · Наращенная сумма: 108";
        QTest::newRow("End, Page Up" + k) << QList<int>{Qt::Key_End, Qt::Key_PageUp} << keypad
                                          << "Период: 9 · Наращенная сумма: 136";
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
    drawGraph(w, QStringList{"100", "0.2", "10", "0.05", "0.1"});
    const QString base = box->accessibleDescription();
    QCOMPARE(base, QStringLiteral("Наращенная сумма от 0 до 10 периодов, наибольшая 140"));
    w.services.SetFocus(box);
    QVERIFY(box->hasFocus());
    for (const int key : keys) {
        QTest::keyClick(box, Qt::Key(key), keypad ? Qt::KeypadModifier : Qt::NoModifier);
    }
    QVERIFY(box->hasFocus());
    QCOMPARE(box->readoutText(), expected);
    QCOMPARE(pictureDescription(box), base + QStringLiteral(". ") + expected);
    // The readout of the keys goes with the focus, off the screen too.
    const QRegion readout = readoutRegion(box);
    support::RepaintWatch watch(box);
    w.services.SetFocus(w.buttons().Command1);
    QVERIFY(!box->readoutShown());
    QVERIFY(watch.repainted(readout));
    QCOMPARE(shownInner(box), rgb(box->image()));
}

void TestGraphReadout::pageMovesATenthAtLeastOne_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("expected");
    const QStringList four{"100", "0.2", "10", "0.05", "3"};
    const QStringList twenty{"100", "0.2", "19", "0.05", "1"};
    const QStringList hundred{"100", "0.2", "99", "0.05", "1"};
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
    QFETCH(QStringList, texts);
    QFETCH(QList<int>, keys);
    QFETCH(QString, expected);
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    drawGraph(w, texts);
    QVERIFY(w.services.boxes.isEmpty());
    w.services.SetFocus(box);
    for (const int key : keys) {
        QTest::keyClick(box, Qt::Key(key));
    }
    QCOMPARE(box->readoutText(), expected);
}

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
    drawGraph(w, QStringList{"100", "0.2", "10", "0.05", "0.1"});
    w.services.SetFocus(box);
    QTest::keyClick(box, Qt::Key_End);
    QCOMPARE(box->readoutText(), QStringLiteral("Период: 10 · Наращенная сумма: 140"));
    drawGraph(w, Known);
    w.services.SetFocus(box);
    QTest::keyClick(box, Qt::Key(key));
    QCOMPARE(box->readoutText(), expected);
}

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
    drawGraph(w, Known);
    w.services.SetFocus(box);
    for (const QString &step : steps) {
        if (step == QStringLiteral("key")) {
            QTest::keyClick(box, Qt::Key_End);
        } else {
            hover(box, innerPoint(*box, At::Middle));
        }
    }
    QVERIFY(box->readoutShown());
    const QString text = box->readoutText();
    const QRegion readout = readoutRegion(box);
    support::RepaintWatch watch(box);
    w.services.SetFocus(w.buttons().Command1);
    QVERIFY(!box->hasFocus());
    QCOMPARE(box->readoutShown(), stays);
    if (stays) {
        QCOMPARE(box->readoutText(), text);
        QVERIFY(shownInner(box) != rgb(box->image()));
    } else {
        QVERIFY(watch.repainted(readout));
        QCOMPARE(shownInner(box), rgb(box->image()));
    }
}

void TestGraphReadout::keysWithoutAGraphDoNothing()
{
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    w.services.SetFocus(box);
    const QImage before = shownInner(box);
    for (const Qt::Key key : {Qt::Key_Right, Qt::Key_End, Qt::Key_PageDown}) {
        QTest::keyClick(box, key);
    }
    QVERIFY(box->hasFocus());
    QVERIFY(!box->readoutShown());
    QCOMPARE(box->accessibleDescription(), QString());
    QCOMPARE(shownInner(box), before);

    // After a calculation cleared a graph, the same.
    drawGraph(w, Known);
    w.calculate(QStringLiteral("100"), QStringLiteral("0.2"), QStringLiteral("12"),
                QStringLiteral("0.05"));
    w.services.SetFocus(box);
    QTest::keyClick(box, Qt::Key_End);
    QVERIFY(!box->readoutShown());
    QCOMPARE(box->accessibleDescription(), QString());
}

void TestGraphReadout::tabStillMovesTheFocus()
{
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    // Where Tab and Shift+Tab lead from the picture before any graph...
    w.services.SetFocus(box);
    QTest::keyClick(box, Qt::Key_Tab);
    QWidget *next = QApplication::focusWidget();
    w.services.SetFocus(box);
    QTest::keyClick(box, Qt::Key_Backtab, Qt::ShiftModifier);
    QWidget *previous = QApplication::focusWidget();
    QVERIFY(next != box && previous != box);

    // ...they still lead there with a graph and a readout.
    drawGraph(w, Known);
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
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(box);
    QVERIFY(accessible != nullptr);
    QCOMPARE(accessible->role(), QAccessible::Chart);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("График наращенной суммы"));
    QCOMPARE(accessible->text(QAccessible::Description), QString());
    drawGraph(w, Known);
    QCOMPARE(accessible->text(QAccessible::Description),
             QStringLiteral("Наращенная сумма от 0 до 12 периодов, наибольшая 148"));
    QVERIFY(accessible->state().focusable);
    // The pointer alone does not change what a screen reader reads.
    hover(box, innerPoint(*box, At::Middle));
    QCOMPARE(accessible->text(QAccessible::Description),
             QStringLiteral("Наращенная сумма от 0 до 12 периодов, наибольшая 148"));
}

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
    QTest::newRow("0.4 rounds to 0: plural")
        << "0.4" << QStringLiteral("Наращенная сумма от 0 до 0 периодов, наибольшая 100");
}

void TestGraphReadout::descriptionAgreesWithTheCount()
{
    QFETCH(QString, periods);
    QFETCH(QString, description);
    WindowFixture w;
    drawGraph(w, QStringList{"100", "0.2", periods, "0.05", "1"});
    QCOMPARE(w.picture()->accessibleDescription(), description);
}

void TestGraphReadout::focusRectangleOverThePicture()
{
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    drawGraph(w, Known);
    const QImage drawn = rgb(box->image());
    QVERIFY(!box->hasFocus());
    QCOMPARE(shownInner(box), drawn);
    support::RepaintWatch watch(box);

    w.services.SetFocus(box);
    QVERIFY(box->hasFocus());
    QCOMPARE(box->focusRect(), box->contentsRect());
    QVERIFY(watch.repainted(box->focusRect()));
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
    QVERIFY(dots > r.width() / 2);
    // Inside it the drawing is untouched.
    QCOMPARE(rgb(focused.copy(r.adjusted(1, 1, -1, -1))),
             drawn.copy(QRect(QPoint(1, 1), r.size() - QSize(2, 2))));
    QCOMPARE(rgb(box->image()), drawn);

    watch.reset();
    w.services.SetFocus(w.buttons().Command1);
    QVERIFY(watch.repainted(box->focusRect()));
    QCOMPARE(shownInner(box), drawn);
}

void TestGraphReadout::menuOpens_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("right click") << "right click";
    QTest::newRow("Menu key") << "Menu key";
    QTest::newRow("Shift+F10") << "Shift+F10";
}

void TestGraphReadout::menuOpens()
{
    QFETCH(QString, how);
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    drawGraph(w, Known);
    QMenu *menu = w.form->graphReader()->menu();
    QVERIFY(!menu->isVisible());
    const QPoint at = innerPoint(*box, At::Middle);
    if (how == "right click") {
        rightClick(box, at);
    } else if (how == "Menu key") {
        // The platform turns the Menu key into a context menu event from the keyboard.
        w.services.SetFocus(box);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, box->mapToGlobal(at));
        QCoreApplication::sendEvent(box, &event);
    } else {
        w.services.SetFocus(box);
        QTest::keyClick(box, Qt::Key_F10, Qt::ShiftModifier);
    }
    QTRY_VERIFY(menu->isVisible());
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        texts << action->text();
        QVERIFY(action->isEnabled());
    }
    // The report's two entries stand apart, below a separator (an action without text).
    QCOMPARE(texts,
             (QStringList{"Копировать изображение", "Сохранить изображение…", "Копировать значения",
                          "", "Печать…", "Предварительный просмотр…", "Сохранить отчёт (PDF)…"}));
    QVERIFY(menu->actions()[3]->isSeparator());
    QCOMPARE(w.form->graphReader()->printAction()->shortcut(), QKeySequence(QKeySequence::Print));
    QCOMPARE(w.form->graphReader()->saveReportAction()->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    QCOMPARE(w.form->graphReader()->copyImageAction()->shortcut(),
             QKeySequence(QKeySequence::Copy));
    QCOMPARE(w.form->graphReader()->saveImageAction()->shortcut(),
             QKeySequence(QKeySequence::Save));
    menu->close();
    QTRY_VERIFY(!menu->isVisible());
}

void TestGraphReadout::menuEntriesNeedAGraph_data()
{
    QTest::addColumn<QString>("before"); // what the window has been through
    QTest::addColumn<bool>("act");
    QTest::newRow("a fresh window: nothing to copy or save") << "nothing" << false;
    QTest::newRow("after a calculation cleared the graph: nothing") << "calculation" << false;
    QTest::newRow("with a graph: every entry acts") << "graph" << true;
}

void TestGraphReadout::menuEntriesNeedAGraph()
{
    QFETCH(QString, before);
    QFETCH(bool, act);
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    QMenu *menu = w.form->graphReader()->menu();
    if (before != QStringLiteral("nothing")) {
        drawGraph(w, Known);
    }
    if (before == QStringLiteral("calculation")) {
        w.calculate(QStringLiteral("100"), QStringLiteral("0.2"), QStringLiteral("12"),
                    QStringLiteral("0.05"));
    }
    w.services.saveFileAnswer.clear();
    const auto nothingHappened = [&w] {
        return QGuiApplication::clipboard()->text().isEmpty() &&
               QGuiApplication::clipboard()->image().isNull() &&
               w.services.saveQuestions.isEmpty() && w.services.printRequests == 0 &&
               w.services.previewRequests == 0;
    };
    const auto forget = [&w] {
        QGuiApplication::clipboard()->clear();
        w.services.saveQuestions.clear();
        w.services.printRequests = 0;
        w.services.previewRequests = 0;
    };

    // The shortcuts on the focused picture, before any menu is opened.
    w.services.SetFocus(box);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->image().isNull(), !act);
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w.services.saveQuestions.size(), act ? 1 : 0);
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.services.saveQuestions.size(), act ? 2 : 0);
    QTest::keyClick(box, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(w.services.printRequests, act ? 1 : 0);
    forget();

    // Each entry clicked in the menu as it opens under the pointer.
    QList<QAction *> entries = menu->actions();
    entries.removeIf([](const QAction *action) { return action->isSeparator(); });
    QCOMPARE(entries.size(), 6);
    for (int i = 0; i < entries.size(); ++i) {
        rightClick(box, innerPoint(*box, At::Middle));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(entries[i]->isEnabled(), act);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entries[i]).center());
        QVERIFY2(nothingHappened() != act, qPrintable(entries[i]->text()));
        menu->close();
        QTRY_VERIFY(!menu->isVisible());
        forget();
    }
    // The menu walked with the keys: an entry taken with Enter.
    rightClick(box, innerPoint(*box, At::Middle));
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    QCOMPARE(!nothingHappened(), act);
    menu->close();
    QTRY_VERIFY(!menu->isVisible());
    QVERIFY(w.services.boxes.isEmpty());
}

void TestGraphReadout::keyboardMenuKeepsTheReadout()
{
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    drawGraph(w, Known);
    w.services.SetFocus(box);
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_F10, Qt::ShiftModifier);
    QMenu *menu = w.form->graphReader()->menu();
    QTRY_VERIFY(menu->isVisible());
    // The menu takes the focus from the picture, yet the vertex read stays under it.
    QVERIFY(box->readoutShown());
    QCOMPARE(box->readoutText(), QStringLiteral("Период: 12 · Наращенная сумма: 148"));
    menu->close();
}

void TestGraphReadout::shortcutsWhileFocused()
{
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    drawGraph(w, Known);
    w.services.SetFocus(box);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(rgb(QGuiApplication::clipboard()->image()), rgb(box->image()));
    w.services.saveFileAnswer.clear();
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w.services.saveQuestions.size(), 1);
    // Elsewhere in the window the keys are not the picture's.
    QGuiApplication::clipboard()->clear();
    w.services.SetFocus(w.buttons().Command1);
    QTest::keyClick(w.buttons().Command1, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QGuiApplication::clipboard()->image().isNull());
}

void TestGraphReadout::copyImage_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("ratio 1") << 1.0;
    QTest::newRow("ratio 2") << 2.0;
}

void TestGraphReadout::copyImage()
{
    QFETCH(qreal, ratio);
    WindowFixture w(ratio);
    platform::PictureBox *box = w.picture();
    drawGraph(w, Known);
    // The readout on screen is not part of what is copied.
    hover(box, innerPoint(*box, At::Middle));
    QVERIFY(box->readoutShown());
    w.form->graphReader()->copyImageAction()->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    QCOMPARE(copied.size(), box->contentsRect().size() * ratio);
    QCOMPARE(rgb(copied), rgb(box->image()));
}

void TestGraphReadout::copyValues_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QStringList>("rows"); // the first rows after the header
    QTest::addColumn<int>("rowCount");
    const QStringList decimals{"100", "0.13", "12", "0.05", "1"};
    QTest::newRow("Russian writes a comma")
        << QLocale(QLocale::Russian, QLocale::Russia) << decimals
        << QStringList{"0\t100", "1\t104,35", "2\t108,7"} << 13;
    QTest::newRow("C writes a point")
        << QLocale::c() << decimals << QStringList{"0\t100", "1\t104.35", "2\t108.7"} << 13;
    // Whole periods whatever the step: 3 periods' step gives 11 rows from 0 to 10.
    QTest::newRow("step 3 still every period") << QLocale(QLocale::Russian, QLocale::Russia)
                                               << QStringList{"100", "0.2", "10", "0.05", "3"}
                                               << QStringList{"0\t100", "1\t104", "2\t108"} << 11;
    QTest::newRow("step 0.1 only whole periods")
        << QLocale::c() << QStringList{"1000", "0.13", "1", "0.1", "0.1"}
        << QStringList{"0\t1000", "1\t1087"} << 2;
    QTest::newRow("falling sums, a minus sign")
        << QLocale(QLocale::Russian, QLocale::Russia) << QStringList{"1000", "13", "3", "10", "1"}
        << QStringList{"0\t1000", "1\t-119000"} << 4;
    QTest::newRow("zero periods, one row")
        << QLocale::c() << QStringList{"100", "0.2", "0.4", "0.05", "1"} << QStringList{"0\t100"}
        << 1;
}

void TestGraphReadout::copyValues()
{
    QFETCH(QLocale, locale);
    QFETCH(QStringList, texts);
    QFETCH(QStringList, rows);
    QFETCH(int, rowCount);
    QLocale::setDefault(locale);
    WindowFixture w;
    drawGraph(w, texts);
    w.form->graphReader()->copyValuesAction()->trigger();
    const QString table = QGuiApplication::clipboard()->text();
    QVERIFY(table.endsWith(u'\n'));
    const QStringList lines = table.chopped(1).split(u'\n');
    QCOMPARE(lines.size(), rowCount + 1);
    QCOMPARE(lines.front(), QStringLiteral("Период\tНаращенная сумма"));
    QCOMPARE(lines.mid(1, rows.size()), rows);
    for (int i = 1; i < lines.size(); ++i) {
        QCOMPARE(lines[i].section(u'\t', 0, 0), QString::number(i - 1));
    }
}

void TestGraphReadout::valuesMatchTheReferenceSum()
{
    // 32,767 periods: 32,768 rows, each sum read back and held against the reference.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const core::GraphSetup setup = support::GraphSetupOf(
        {{.loanSum = 1234.5f, .taxRate = 0.13f, .periods = 32767, .accrualRate = 0.0137f}, 7.0});
    const QStringList lines =
        app::GraphReadout(setup, 32767 / 7 + 1).valuesTable(QLocale()).chopped(1).split(u'\n');
    QCOMPARE(lines.size(), 32768 + 1);
    for (int period = 0; period <= 32767; ++period) {
        const QStringList cells = lines[period + 1].split(u'\t');
        QCOMPARE(cells.size(), 2);
        QCOMPARE(cells[0], QString::number(period));
        QVERIFY2(!cells[1].contains(u'.'), qPrintable(cells[1]));
        std::string text = cells[1].toStdString();
        std::replace(text.begin(), text.end(), ',', '.');
        std::size_t used = 0;
        const double read = reference::ReadBack(text, &used);
        QCOMPARE(used, text.size());
        const reference::Sum sum = reference::AccruedSum(
            setup.terms.loanSum, setup.terms.accrualRate, setup.terms.taxRate, float(period));
        QCOMPARE(read, reference::SevenDigits(sum.value));
    }
}

void TestGraphReadout::saveImage()
{
    TemporaryHome home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Pictures")));
    WindowFixture w(2.0);
    platform::PictureBox *box = w.picture();
    drawGraph(w, Known);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = saveInto(w, dir, QStringLiteral("график.png"));

    QCOMPARE(w.services.saveQuestions.size(), 1);
    const FakeServices::SaveQuestion &question = w.services.saveQuestions.front();
    QCOMPARE(question.parent, w.form.get());
    QCOMPARE(question.title, QStringLiteral("Сохранить изображение"));
    QCOMPARE(question.path, home.filePath(QStringLiteral("Pictures/график.png")));
    QVERIFY(question.filter.contains(QStringLiteral("*.png")));
    QCOMPARE(question.suffix, QStringLiteral("png"));

    QVERIFY(w.services.boxes.isEmpty());
    QImage saved(path);
    QVERIFY(!saved.isNull());
    QCOMPARE(saved.size(), box->image().size());
    QCOMPARE(rgb(saved), rgb(box->image()));
}

void TestGraphReadout::saveCancelled()
{
    WindowFixture w;
    drawGraph(w, Known);
    const QImage drawn = w.picture()->image();
    saveAs(w, QString());
    QCOMPARE(w.services.saveQuestions.size(), 1);
    QVERIFY(w.services.boxes.isEmpty());
    QCOMPARE(w.picture()->image(), drawn);
}

void TestGraphReadout::saveStartsWhereTheLastOneOfItsKindWent_data()
{
    QTest::addColumn<QString>("firstSave"); // saved, cancelled, refused, folder removed since
    QTest::addColumn<bool>("startsThere");
    QTest::newRow("after a picture saved: in its folder") << "saved" << true;
    QTest::newRow("after a cancelled save: the default") << "cancelled" << false;
    QTest::newRow("after a refused save: the default") << "refused" << false;
    QTest::newRow("its folder removed since: the default") << "removed" << false;
}

// The second save of a picture starts in the folder the first went to, with the default
// name; a report's save keeps its own folder, untouched by the picture's.
void TestGraphReadout::saveStartsWhereTheLastOneOfItsKindWent()
{
    QFETCH(QString, firstSave);
    QFETCH(bool, startsThere);
    TemporaryHome home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Pictures")));
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    WindowFixture w;
    drawGraph(w, Known);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString chosen = QDir(dir.path()).filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(chosen));
    if (firstSave == QLatin1String("cancelled")) {
        saveAs(w, QString());
    } else if (firstSave == QLatin1String("refused")) {
        saveAs(w, QDir(chosen).filePath(QStringLiteral("missing/мой.png")));
        QCOMPARE(w.services.boxes.size(), 1);
    } else {
        saveAs(w, QDir(chosen).filePath(QStringLiteral("мой.png")));
        QVERIFY(w.services.boxes.isEmpty());
        if (firstSave == QLatin1String("removed")) {
            QVERIFY(QDir(chosen).removeRecursively());
        }
    }

    saveAs(w, QString());
    w.form->graphReader()->saveReportAction()->trigger();
    QCOMPARE(w.services.saveQuestions.size(), 3);
    QCOMPARE(w.services.saveQuestions[1].path,
             startsThere ? QDir(chosen).filePath(QStringLiteral("график.png"))
                         : home.filePath(QStringLiteral("Pictures/график.png")));
    QCOMPARE(w.services.saveQuestions[2].path,
             home.filePath(QStringLiteral("Documents/отчёт.pdf")));
}

void TestGraphReadout::saveRefused_data()
{
    QTest::addColumn<DiskChange>("change");
    QTest::addColumn<int>("error"); // the system's reason, as errno
    // Each is refused to root too, who may write into a read-only folder.
    QTest::newRow("folder missing when the save begins") << DiskChange::FolderMissing << ENOENT;
    QTest::newRow("folder removed before the file takes its name")
        << DiskChange::FolderRemoved << ENOENT;
    QTest::newRow("folder replaced by a file before the file takes its name")
        << DiskChange::FolderReplacedByFile << ENOTDIR;
    QTest::newRow("name taken by a folder before the file takes it")
        << DiskChange::NameTakenByFolder << EISDIR;
}

// A save that fails, at its start or at its very last step, says so in a box that names the
// file, and leaves the window as it was.
void TestGraphReadout::saveRefused()
{
    QFETCH(DiskChange, change);
    QFETCH(int, error);
    WindowFixture w;
    drawGraph(w, Known);
    const QImage drawn = w.picture()->image();
    const QString description = w.picture()->accessibleDescription();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("графики"));
    const QString path = QDir(folder).filePath(QStringLiteral("график.png"));
    if (change != DiskChange::FolderMissing) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("графики")));
    }
    bool changed = false;
    w.services.beforeCommit = [&] {
        changed = true;
        switch (change) {
        case DiskChange::FolderMissing:
            break;
        case DiskChange::FolderRemoved:
            QDir(folder).removeRecursively();
            break;
        case DiskChange::FolderReplacedByFile:
            QDir(folder).removeRecursively();
            QFile(folder).open(QIODevice::WriteOnly);
            break;
        case DiskChange::NameTakenByFolder:
            QDir(folder).mkpath(QStringLiteral("график.png/внутри"));
            break;
        }
    };
    saveAs(w, path);

    QCOMPARE(changed, change != DiskChange::FolderMissing);
    QCOMPARE(w.services.boxes.size(), 1);
    const FakeServices::Box &box = w.services.boxes.front();
    QCOMPARE(box.title, QStringLiteral("Ошибка при сохранении"));
    QCOMPARE(box.buttons, platform::MsgBoxButtons::OkExclamation);
    QCOMPARE(box.parent, w.form.get());
    QCOMPARE(box.prompt, QStringLiteral("Не удалось сохранить изображение в файл «%1»: %2")
                             .arg(QDir::toNativeSeparators(path), qt_error_string(error)));
    QVERIFY(!QFileInfo(path).isFile());
    // Nor is anything left beside it.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(w.picture()->image(), drawn);
    QCOMPARE(w.picture()->accessibleDescription(), description);
    QCOMPARE(w.mode(), WindowFixture::Mode::Start);
}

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
    QTest::newRow("beyond the last") << 3.0 << 10 << 10.0 << qint64(3) << qint64(3);
    QTest::newRow("not a number") << 1.0 << 12 << std::nan("") << qint64(0) << qint64(12);
    QTest::newRow("infinity") << 1.0 << 12 << std::numeric_limits<double>::infinity() << qint64(12)
                              << qint64(12);
    // 1 / 0.1 is 10 exactly; the last vertex is the eleventh.
    QTest::newRow("step 0.1 over 1 period") << 0.1 << 1 << 0.96 << qint64(10) << qint64(10);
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
    std::uint64_t vertices = 0;
    QCOMPARE(app::DrawGraph(*support::MakeCanvas(), setup, &vertices), core::SumFailure::None);
    const app::GraphReadout readout(setup, vertices);
    QCOMPARE(readout.lastIndex(), last);
    QCOMPARE(readout.nearestIndex(period), index);
    const std::optional<app::CurveVertex> vertex = readout.vertex(index);
    QVERIFY(vertex.has_value());
    QCOMPARE(vertex->index, index);
    QCOMPARE(vertex->period, static_cast<float>(double(index) * step));
    const reference::Sum sum = reference::AccruedSum(setup.terms.loanSum, setup.terms.accrualRate,
                                                     setup.terms.taxRate, vertex->period);
    QCOMPARE(vertex->sum, sum.value);
    // An index past either end is the end's vertex.
    QCOMPARE(readout.vertex(last + 5)->index, last);
    QCOMPARE(readout.vertex(-5)->index, qint64(0));
}

QTEST_MAIN(TestGraphReadout)
#include "test_graph_readout.moc"
