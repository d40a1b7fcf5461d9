// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The window on a screen too small for its layout: a 1920 × 1080 screen at scale 2, whose
// 960 × 540 pixels of the window's are shorter than the layout's 682 × 556. Every control can
// still be reached, by the keys and by the pointer. On a screen large enough (3840 × 2160 at
// scale 2) the window is the layout exactly, as it would be without the scrolling.

#include "app/window/form1.h"
#include "app/window/form_window.h"
#include "platform/controls.h"
#include "tests/support/fake_services.h"

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using support::FakeServices;

namespace {

// The layout's size in the window's pixels: 10230 × 8340 twips at 15 twips a pixel.
const QSize LayoutSize(682, 556);

QScreen *screenNamed(const QString &name)
{
    for (QScreen *screen : QGuiApplication::screens()) {
        if (screen->name() == name)
            return screen;
    }
    return nullptr;
}

struct ShownWindow
{
    FakeServices services;
    app::Form1 *form = nullptr;
    std::unique_ptr<app::FormWindow> window;

    explicit ShownWindow(QScreen *screen)
    {
        form = new app::Form1(services);
        window = std::make_unique<app::FormWindow>(form);
        window->move(screen->availableGeometry().topLeft());
        window->show();
        window->activateWindow();
    }
};

// Whether the whole control shows in the window's view.
bool inView(const app::FormWindow &window, const QWidget *control)
{
    if (!window.viewport()->isAncestorOf(control))
        return false;
    const QRect rect(control->mapTo(window.viewport(), QPoint(0, 0)), control->size());
    return window.viewport()->rect().contains(rect);
}

} // namespace

class TestSmallScreen : public QObject
{
    Q_OBJECT
private slots:
    void windowFitsTheScreen_data();
    void windowFitsTheScreen();
    void everyControlReachedByTab_data();
    void everyControlReachedByTab();
    void exitClickedAfterScrolling();
};

void TestSmallScreen::windowFitsTheScreen_data()
{
    QTest::addColumn<QString>("screen");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("1080p at scale 2: scrolls") << "small" << true;
    QTest::newRow("2160p at scale 2: the layout as it is") << "large" << false;
}

void TestSmallScreen::windowFitsTheScreen()
{
    QFETCH(QString, screen);
    QFETCH(bool, scrolls);
    QScreen *on = screenNamed(screen);
    QVERIFY(on != nullptr);
    QCOMPARE(on->availableGeometry().size(),
             scrolls ? QSize(960, 540) : QSize(1920, 1080)); // the screens as configured
    ShownWindow w(on);
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    QCOMPARE(w.window->screen(), on);

    const QSize frame = w.window->frameGeometry().size() - w.window->geometry().size();
    const QSize room = on->availableGeometry().size() - frame;
    if (scrolls) {
        QVERIFY2(w.window->height() <= room.height(),
                 qPrintable(QStringLiteral("%1 > %2").arg(w.window->height()).arg(room.height())));
        QVERIFY(w.window->minimumHeight() <= room.height());
        QVERIFY(w.window->width() <= room.width());
        QVERIFY(w.window->verticalScrollBar()->isVisible());
        // The form keeps its whole layout inside the view.
        QCOMPARE(w.form->size(), QSize(LayoutSize.width(), LayoutSize.height()));
    } else {
        QCOMPARE(w.window->size(), LayoutSize);
        QCOMPARE(w.window->minimumSize(), LayoutSize);
        QCOMPARE(w.form->geometry(), QRect(QPoint(0, 0), LayoutSize));
        QVERIFY(!w.window->verticalScrollBar()->isVisible());
        QVERIFY(!w.window->horizontalScrollBar()->isVisible());
    }
}

void TestSmallScreen::everyControlReachedByTab_data()
{
    QTest::addColumn<QString>("modeButton"); // the mode entered before the walk
    QTest::addColumn<QStringList>("walk");   // the focus after each Tab, in order
    QTest::newRow("start mode") << QString()
                                << QStringList{"Command5", "Picture1", "Text8", "Command2",
                                               "Command1"};
    QTest::newRow("calculation mode")
        << "Command1" << QStringList{"Text2", "Text3",    "Command5", "Picture1",
                                     "Text8", "Command3", "Text9",    "Text1"};
    QTest::newRow("graph mode") << "Command2" << QStringList{"Text5",    "Text6",    "Text7",
                                                             "Command5", "Picture1", "Text8",
                                                             "Command4", "Text10",   "Text4"};
}

// Whatever the keys reach is scrolled into view: «ВЫХОД» and the graph's «ОК» included.
void TestSmallScreen::everyControlReachedByTab()
{
    QFETCH(QString, modeButton);
    QFETCH(QStringList, walk);
    ShownWindow w(screenNamed(QStringLiteral("small")));
    QVERIFY(QTest::qWaitForWindowActive(w.window.get()));
    if (!modeButton.isEmpty()) {
        auto *button = w.form->findChild<QPushButton *>(modeButton);
        QVERIFY(button != nullptr);
        button->click();
    }
    QStringList seen;
    for (qsizetype i = 0; i < walk.size(); ++i) {
        QWidget *before = QApplication::focusWidget();
        QVERIFY(before != nullptr);
        QTest::keyClick(before, Qt::Key_Tab);
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused != nullptr);
        seen << focused->objectName();
        QVERIFY2(inView(*w.window, focused), qPrintable(seen.join(u' ')));
    }
    QCOMPARE(seen, walk);
}

// The pointer reaches «ВЫХОД» once the view is scrolled down with the wheel.
void TestSmallScreen::exitClickedAfterScrolling()
{
    ShownWindow w(screenNamed(QStringLiteral("small")));
    QVERIFY(QTest::qWaitForWindowExposed(w.window.get()));
    QWidget *exit = w.form->buttons().Command5;
    QVERIFY(!inView(*w.window, exit));
    QScrollBar *bar = w.window->verticalScrollBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 4));
    for (int i = 0; i < 100 && !inView(*w.window, exit); ++i) {
        QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, bar->height() - 4));
    }
    QVERIFY(inView(*w.window, exit));
    QCOMPARE(w.services.ends, 0);
    QTest::mouseClick(exit, Qt::LeftButton);
    QCOMPARE(w.services.ends, 1);
}

// Two offscreen screens at scale 2: a 1080p one and, right of it, a 2160p one.
int main(int argc, char *argv[])
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return 1;
    QFile config(dir.filePath(QStringLiteral("screens.json")));
    if (!config.open(QIODevice::WriteOnly))
        return 1;
    config.write(R"({"screens": [
        {"name": "small", "x": 0, "y": 0, "width": 1920, "height": 1080,
         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1},
        {"name": "large", "x": 1920, "y": 0, "width": 3840, "height": 2160,
         "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})");
    config.close();
    qputenv("QT_QPA_PLATFORM",
            QByteArrayLiteral("offscreen:configfile=") + QFile::encodeName(config.fileName()));
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication application(argc, argv);
    TestSmallScreen test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_small_screen.moc"
