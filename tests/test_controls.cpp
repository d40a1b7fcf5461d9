// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input/numeric_field_filter.h"
#include "platform/controls.h"
#include "platform/form_services.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleFactory>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>
#include <tuple>
#include <utility>

namespace {

// WCAG relative luminance and contrast, written out here apart from the controls' own.
double luminance(const QColor &c)
{
    // The formula takes linear light, while redF() and its siblings give gamma-encoded values from
    // 0 to 1. Thus 0x80, about 0.502, becomes about 0.216 and not one half.
    const auto lin = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.redF()) + 0.7152 * lin(c.greenF()) + 0.0722 * lin(c.blueF());
}

// The order of the arguments does not matter, as the lighter colour goes on top. The result runs
// from 1 for equal luminance to 21 for black against white, so thresholds such as 1.5 and 3.0 are
// lower bounds on a ratio.
double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QPalette lightPalette()
{
    // The caller owns a style made by the factory, hence the unique_ptr. The palette is returned
    // by value and outlives the style.
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    return fusion->standardPalette();
}

// A dark theme whose disabled text is the given colour; its enabled text is #eeeeec.
QPalette darkPalette(const QColor &disabledText)
{
    // The constructor derives a full palette from the button and window colours. The loop then
    // fixes the roles the tests compare, in all three colour groups, so that no derived shade
    // enters an expected value.
    QPalette p(QColor(0x35, 0x35, 0x35), QColor(0x35, 0x35, 0x35));
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // Only the disabled group gets the caller's colour; active and inactive text stay alike,
        // so losing window activation does not change the expected enabled colour.
        const bool off = group == QPalette::Disabled;
        p.setColor(group, QPalette::Base, QColor(0x2d, 0x2d, 0x2d));
        p.setColor(group, QPalette::Button, QColor(0x35, 0x35, 0x35));
        p.setColor(group, QPalette::Window, QColor(0x35, 0x35, 0x35));
        for (QPalette::ColorRole role :
             {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
            p.setColor(group, role, off ? disabledText : QColor(0xee, 0xee, 0xec));
        }
    }
    return p;
}

// The painted colour farthest in luminance from the background inside an area of an image: the
// solid part of glyphs.
QColor inkIn(const QImage &image, const QRect &area, const QColor &background)
{
    // Starting from the background means that an area with nothing drawn in it returns the
    // background itself, and the caller's comparison with a text colour then fails.
    QColor ink = background;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // Antialiased edge pixels lie between the text and the background, so the largest
            // distance belongs to a fully covered pixel. On a tie the first one found stays, since
            // the comparison is strict.
            if (std::abs(luminance(c) - luminance(background)) >
                std::abs(luminance(ink) - luminance(background))) {
                ink = c;
            }
        }
    }
    return ink;
}

// The painted colour farthest in luminance from the background: the solid part of glyphs,
// inside the control's own border.
QColor inkOf(QWidget *widget, const QColor &background)
{
    // The margin of 4 leaves out the border, which may be farther from the background than the
    // text is. The rectangle is in widget coordinates and the image in device pixels, so the two
    // agree at a device pixel ratio of 1.
    return inkIn(widget->grab().toImage(), widget->rect().adjusted(4, 4, -4, -4), background);
}

// A theme's colours: the window, the button face, the field's base, and one text colour
// for enabled text and another for disabled text in every text role.
QPalette themePalette(QRgb window, QRgb button, QRgb base, QRgb text, QRgb disabledText)
{
    // Every group gets the same window, button and base colours. Only the text differs between
    // enabled and disabled, so a test may read a background from either group.
    QPalette p(QColor::fromRgb(button), QColor::fromRgb(window));
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(group, QPalette::Window, QColor::fromRgb(window));
        p.setColor(group, QPalette::Button, QColor::fromRgb(button));
        p.setColor(group, QPalette::Base, QColor::fromRgb(base));
        for (QPalette::ColorRole role :
             {QPalette::Text, QPalette::WindowText, QPalette::ButtonText}) {
            p.setColor(group, role,
                       QColor::fromRgb(group == QPalette::Disabled ? disabledText : text));
        }
    }
    return p;
}

// The entry rule of the window: anything but digits and points empties the field.
void filterLikeTheWindow(platform::TextBox *field)
{
    // Clearing a field that has text emits textChanged once more, with an empty string. Clearing
    // it again then changes nothing and emits nothing, so the nesting ends there. Passing the
    // field as context ties the connection to its lifetime.
    QObject::connect(field, &QLineEdit::textChanged, field, [field](const QString &text) {
        if (!input::IsNumericText(text)) {
            field->clear();
        }
    });
}

// Builds the events by hand because the tests need to choose the native scan code and the text
// independently of the key. sendEvent delivers before it returns, so events on the stack are
// enough and the caller can check the result at once.
void sendKey(QWidget *target, Qt::Key key, Qt::KeyboardModifiers modifiers, const QString &text,
             quint32 scanCode)
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0, text);
    QApplication::sendEvent(target, &release);
}

// A shown, active top-level window holding the controls under test.
struct Host
{
    // Controls made with this window as parent, directly or through a frame, are deleted with it
    // when the Host leaves scope. That is why the tests create them with new and never delete
    // them.
    QWidget window;
    Host()
    {
        window.resize(300, 200);
        window.show();
        window.activateWindow();
        // Widgets get keyboard focus only in the active window. A timeout merely warns and the
        // test goes on, so tests that need no focus can still pass.
        if (!QTest::qWaitForWindowActive(&window)) {
            qWarning("the test window did not become active");
        }
    }

    // A focused entry field under the window's entry rule.
    platform::TextBox *addField()
    {
        auto *field = new platform::TextBox(&window);
        filterLikeTheWindow(field);
        // The window is already visible by now, and a child added to a visible parent stays hidden
        // until it is shown itself. It has to be visible before it can take the focus.
        field->show();
        field->setFocus();
        return field;
    }
};

// Chooses the branch of the switch in pasteTakesFirstLine, so that one table of clipboard texts
// covers every way to paste.
enum class PastePath
{
    CtrlV,
    ShiftInsert,
    ContextMenu
};

// The widest stretch from 100 down to 75 whose advance fits `width`, found by asking every
// one in turn; 75 when none fits.
int WidestFittingStretch(const QFont &font, const QString &caption, int width)
{
    for (int stretch = 100; stretch >= 75; --stretch) {
        QFont stretched = font;
        stretched.setStretch(stretch);
        if (QFontMetrics(stretched).horizontalAdvance(caption) <= width) {
            return stretch;
        }
    }
    return 75;
}

} // namespace

// Lets the enum be a test data column. The macro specialises a template in the global namespace,
// so it has to stand outside the anonymous namespace and before the first use of the column.
Q_DECLARE_METATYPE(PastePath)

class TestControls : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void emptyLabelsLeftOut_data();
    void emptyLabelsLeftOut();

    // Qt Test pairs slots by name: one ending in _data fills the table, and the slot without the
    // suffix then runs once per row.
    void buttonFocusRectangle_data();
    void buttonFocusRectangle();
    void buttonFocusRectangleAtScaleTwo();

    void keypadDecimalKey_data();
    void keypadDecimalKey();
    void keypadDecimalKeyPressIsAPoint();

    void pasteTakesFirstLine_data();
    void pasteTakesFirstLine();
    void pasteIntoReadOnlyChangesNothing();

    void frameIsANamedGrouping_data();
    void frameIsANamedGrouping();

    void disabledTextStandsApart_data();
    void disabledTextStandsApart();
    void disabledTextByTheRule_data();
    void disabledTextByTheRule();

    void captionFitsItsWidth_data();
    void captionFitsItsWidth();
    void captionFitsAsItShows();

private:
    // The palette in force before the current row, taken in init and put back in cleanup.
    QPalette m_appPalette;
};

void TestControls::init()
{
    m_appPalette = QApplication::palette();
}

void TestControls::cleanup()
{
    // The palette and the clipboard belong to the whole application, so what a row leaves in them
    // would reach the next one. This runs after a failed row too.
    QApplication::setPalette(m_appPalette);
    QGuiApplication::clipboard()->clear();
}

void TestControls::buttonFocusRectangle_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light") << lightPalette();
    QTest::newRow("dark") << darkPalette(QColor(0x91, 0x91, 0x90));
}

// Dotted: every second pixel of the rectangle's top and left edges is the text colour
// while the button has the focus, and none is once the focus has left.
void TestControls::buttonFocusRectangle()
{
    QFETCH(QPalette, palette);
    // Set before the controls exist, so that they are built under the row's theme.
    QApplication::setPalette(palette);
    Host host;
    auto *button = new platform::CommandButton(&host.window);
    button->setText(QStringLiteral("ОК"));
    button->setGeometry(10, 10, 153, 25);
    // Gives the focus somewhere to go within the same window, for the second half of the test.
    auto *other = new platform::CommandButton(&host.window);
    other->setGeometry(10, 50, 153, 25);
    button->show();
    other->show();
    button->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(button->hasFocus());

    const QColor ink = button->palette().color(QPalette::ButtonText);
    const QRect r = button->focusRect();
    // Keeps the rectangle at least two pixels clear of every side. For the width of 153 the last
    // column is 152, so the right edge may be at most 150.
    QVERIFY(r.left() >= 2 && r.top() >= 2);
    QVERIFY(r.right() <= button->width() - 3 && r.bottom() <= button->height() - 3);

    // Counts inked pixels on the top and left edges, corners left out, and how often neighbours on
    // the top edge differ. The count alone would accept a line solid over half its length; the
    // alternations rule that out.
    const auto inkOnEdges = [&](const QImage &image) {
        int onTop = 0;
        int alternations = 0;
        for (int x = r.left() + 1; x < r.right(); ++x) {
            const bool on = image.pixelColor(x, r.top()) == ink;
            onTop += on;
            alternations += on != (image.pixelColor(x - 1, r.top()) == ink);
        }
        int onLeft = 0;
        for (int y = r.top() + 1; y < r.bottom(); ++y) {
            onLeft += image.pixelColor(r.left(), y) == ink;
        }
        return std::tuple{onTop, alternations, onLeft};
    };

    const QImage focused = button->grab().toImage();
    const auto [onTop, alternations, onLeft] = inkOnEdges(focused);
    // Matches the number of steps in the top loop. A rectangle from x = 4 to x = 148 gives 143, so
    // 70 to 72 inked pixels and at least 140 alternations are asked for. The slack allows for the
    // parity of the first dot and for the corners.
    const int topLength = r.right() - r.left() - 1;
    QVERIFY2(onTop >= topLength / 2 - 1 && onTop <= topLength / 2 + 1,
             qPrintable(QStringLiteral("%1 of %2 pixels inked").arg(onTop).arg(topLength)));
    QVERIFY(alternations >= topLength - 3);
    QVERIFY(onLeft >= (r.height() - 1) / 2 - 1);
    // Seen against its face, not only differing by a shade.
    QVERIFY(contrast(ink, focused.pixelColor(r.left() + 2, r.top() + 1)) >= 3.0);

    // The same pixels are sampled again without the focus. Zero ink there shows that the earlier
    // counts came from the focus rectangle and not from the caption or the border.
    other->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(other->hasFocus());
    const auto [offTop, offAlternations, offLeft] = inkOnEdges(button->grab().toImage());
    QCOMPARE(offTop, 0);
    QCOMPARE(offLeft, 0);
    Q_UNUSED(offAlternations);
}

// At twice the scale the rectangle's line is two device pixels wide, dotted in pairs.
void TestControls::buttonFocusRectangleAtScaleTwo()
{
    Host host;
    auto *button = new platform::CommandButton(&host.window);
    button->setText(QStringLiteral("ОК"));
    button->setGeometry(10, 10, 153, 25);
    button->show();
    button->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(button->hasFocus());

    // Twice the pixels with a device pixel ratio of 2 keeps the button's logical size while each
    // logical pixel covers two by two device pixels. The ratio has to be set before rendering. The
    // transparent fill keeps unpainted pixels from matching the ink.
    QImage image(button->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(2);
    image.fill(Qt::transparent);
    button->render(&image);

    const QColor ink = button->palette().color(QPalette::ButtonText);
    const QRect r = button->focusRect();
    int inkedRows = 0;
    // Logical row top starts at device row 2 * top. A line two pixels wide may lie on that row and
    // the one before or the one after, so three rows are looked at and exactly two have to be
    // dotted.
    for (int y = 2 * r.top() - 1; y <= 2 * r.top() + 1; ++y) {
        int on = 0;
        // Four device pixels are skipped at each end to keep the corners, where the vertical edges
        // meet the row, out of the count.
        for (int x = 2 * r.left() + 4; x < 2 * r.right() - 4; ++x) {
            on += image.pixelColor(x, y) == ink;
        }
        // About half of the row: dotted, neither missing nor solid.
        const int length = 2 * r.right() - 4 - (2 * r.left() + 4);
        if (on >= length / 2 - 3 && on <= length / 2 + 3) {
            ++inkedRows;
        }
    }
    QCOMPARE(inkedRows, 2);
}

void TestControls::keypadDecimalKey_data()
{
    // Values are streamed into a row in column order and their types must match the columns
    // exactly, hence the explicit int, quint32 and KeyboardModifiers conversions in the rows.
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("text");
    QTest::addColumn<quint32>("scanCode");
    // The text after 0, the key, 1, 3. A key taken as a point gives 0.13. One that inserts a
    // rejected character empties the field, leaving the 13 typed afterwards. One that types
    // nothing gives 013.
    QTest::addColumn<QString>("shown");
    // X11 and Wayland: the keypad's decimal key is key code 91, the main comma 59.
    QTest::newRow("Russian layout: keypad separator")
        << int(Qt::Key_Comma) << Qt::KeyboardModifiers(Qt::KeypadModifier) << QStringLiteral(",")
        << quint32(91) << QStringLiteral("0.13");
    // With no scan code to go by, the keypad modifier is the only thing that sets this comma apart
    // from the main one.
    QTest::newRow("keypad separator, no key code")
        << int(Qt::Key_Comma) << Qt::KeyboardModifiers(Qt::KeypadModifier) << QStringLiteral(",")
        << quint32(0) << QStringLiteral("0.13");
    // The reverse case: no keypad modifier, so only scan code 91 tells. The main keyboard row
    // below has the same key, modifiers and text and differs in the scan code alone.
    QTest::newRow("layout giving the keypad key a plain comma")
        << int(Qt::Key_Comma) << Qt::KeyboardModifiers(Qt::NoModifier) << QStringLiteral(",")
        << quint32(91) << QStringLiteral("0.13");
    QTest::newRow("keypad decimal point")
        << int(Qt::Key_Period) << Qt::KeyboardModifiers(Qt::KeypadModifier) << QStringLiteral(".")
        << quint32(91) << QStringLiteral("0.13");
    // Neither the key nor the text is a comma or a point here, so the expected point can come only
    // from the scan code.
    QTest::newRow("keypad key with another character of the layout")
        << int(Qt::Key_unknown) << Qt::KeyboardModifiers(Qt::NoModifier) << QString(QChar(0x066B))
        << quint32(91) << QStringLiteral("0.13");
    QTest::newRow("main keyboard comma still empties the field")
        << int(Qt::Key_Comma) << Qt::KeyboardModifiers(Qt::NoModifier) << QStringLiteral(",")
        << quint32(59) << QStringLiteral("13");
    // Scan code 91 again, but without text. The cursor is at the end of the field, so Delete finds
    // nothing to remove and the 0 stays.
    QTest::newRow("keypad key with Num Lock off types nothing")
        << int(Qt::Key_Delete) << Qt::KeyboardModifiers(Qt::KeypadModifier) << QString()
        << quint32(91) << QStringLiteral("013");
    // Guards against treating every key with the keypad modifier as the decimal key: the plus has
    // to reach the field as it is and be rejected by the entry rule.
    QTest::newRow("keypad plus is not a point")
        << int(Qt::Key_Plus) << Qt::KeyboardModifiers(Qt::KeypadModifier) << QStringLiteral("+")
        << quint32(86) << QStringLiteral("13");
}

// Typed as 0, the key, 1, 3.
void TestControls::keypadDecimalKey()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, text);
    QFETCH(quint32, scanCode);
    QFETCH(QString, shown);

    Host host;
    platform::TextBox *field = host.addField();
    // keyClicks serves for the plain digits; only the key under test needs sendKey and its scan
    // code.
    QTest::keyClicks(field, QStringLiteral("0"));
    sendKey(field, Qt::Key(key), modifiers, text, scanCode);
    QTest::keyClicks(field, QStringLiteral("13"));
    QCOMPARE(field->text(), shown);
}

void TestControls::keypadDecimalKeyPressIsAPoint()
{
    Host host;
    platform::TextBox *field = host.addField();
    QSignalSpy spy(field, &platform::TextBox::KeyPress);
    sendKey(field, Qt::Key_Comma, Qt::KeypadModifier, QStringLiteral(","), 91);
    // sendKey delivers a press and a release, so a count of one also shows that the release emits
    // nothing more. QCOMPARE leaves the function on a mismatch, so front() is not reached on an
    // empty spy.
    QCOMPARE(spy.size(), 1);
    // The first argument of the first emission: the signal has to carry the point put in place of
    // the comma, not the comma that was typed.
    QCOMPARE(spy.front().front().toInt(), int('.'));
}

void TestControls::pasteTakesFirstLine_data()
{
    QTest::addColumn<QString>("clipboard");
    QTest::addColumn<PastePath>("path");
    QTest::addColumn<QString>("shown");
    const std::pair<PastePath, const char *> paths[] = {{PastePath::CtrlV, "Ctrl+V"},
                                                        {PastePath::ShiftInsert, "Shift+Insert"},
                                                        {PastePath::ContextMenu, "menu"}};
    for (const auto &[path, name] : paths) {
        // clang 14 cannot capture a structured binding.
        const auto row = [name = name](const char *what) -> QTestData & {
            return QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(name, what)));
        };
        row("cell with LF") << QStringLiteral("1000\n") << path << QStringLiteral("51000");
        row("cell with CRLF") << QStringLiteral("1000\r\n") << path << QStringLiteral("51000");
        row("two lines") << QStringLiteral("12\n34") << path << QStringLiteral("512");
        row("blank first line") << QStringLiteral("\n34") << path << QStringLiteral("5");
        row("space is kept and empties") << QStringLiteral("1 000") << path << QString();
        row("comma in the first line empties") << QStringLiteral("0,5\n") << path << QString();
    }
    QTest::newRow("Ctrl+V, line separator")
        << QString::fromUtf16(u"7\u2028 8") << PastePath::CtrlV << QStringLiteral("57");
    QTest::newRow("Ctrl+V, lone CR")
        << QStringLiteral("25\r") << PastePath::CtrlV << QStringLiteral("525");
}

void TestControls::pasteTakesFirstLine()
{
    QFETCH(QString, clipboard);
    QFETCH(PastePath, path);
    QFETCH(QString, shown);

    Host host;
    platform::TextBox *field = host.addField();
    QTest::keyClicks(field, QStringLiteral("5"));
    QGuiApplication::clipboard()->setText(clipboard);

    switch (path) {
    case PastePath::CtrlV:
        QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
        break;
    case PastePath::ShiftInsert:
        QTest::keyClick(field, Qt::Key_Insert, Qt::ShiftModifier);
        break;
    case PastePath::ContextMenu: {
        // A context menu event with the keyboard as its reason takes the same route as the menu
        // key. The lookup below needs the handler to return with the menu still open.
        QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                                field->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field, &event);
        // With no popup open, or one that is not a QMenu, the cast gives null and the check below
        // ends the row.
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        QAction *paste = nullptr;
        for (QAction *action : menu->actions()) {
            // The action is found by its full text, with the mnemonic and the shortcut after the
            // tab, so a changed or translated label leaves paste null and fails the row.
            if (action->text() == QStringLiteral("&Paste\tCtrl+V")) {
                paste = action;
            }
        }
        QVERIFY(paste != nullptr);
        QVERIFY(paste->isEnabled());
        paste->trigger();
        // Triggering from code does not close the popup. Left open, it would still be the active
        // popup in later rows.
        menu->close();
        break;
    }
    }
    QCOMPARE(field->text(), shown);
}

void TestControls::pasteIntoReadOnlyChangesNothing()
{
    Host host;
    platform::TextBox *field = host.addField();
    // 148 passes the entry rule, and so would 1489, the result of a paste. A change would
    // therefore stay visible and not be hidden by the field being emptied.
    field->setText(QStringLiteral("148"));
    field->setReadOnly(true);
    QGuiApplication::clipboard()->setText(QStringLiteral("9\n"));
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    // Called directly as well, so that the read-only state is tested apart from the key handling.
    field->pasteFirstLine();
    QCOMPARE(field->text(), QStringLiteral("148"));
}

void TestControls::emptyLabelsLeftOut_data()
{
    QTest::addColumn<bool>("askedBefore"); // a screen reader asked before the rule was set
    QTest::newRow("rule set first") << false;
    QTest::newRow("interface made before the rule") << true;
}

// A label without text is not among its container's children for a screen reader; given a
// text it is, and told as created; emptied, it leaves again.
void TestControls::emptyLabelsLeftOut()
{
    QFETCH(bool, askedBefore);
    QWidget container;
    if (askedBefore)
        QVERIFY(QAccessible::queryAccessibleInterface(&container) != nullptr);
    platform::LeaveEmptyLabelsOut(&container);
    auto *empty = new platform::Label(&container);
    auto *named = new platform::Label(&container);
    named->setText(QStringLiteral("Шаг"));
    auto *field = new platform::TextBox(&container);
    QAccessibleInterface *tree = QAccessible::queryAccessibleInterface(&container);
    QVERIFY(tree != nullptr);
    const auto children = [tree] {
        QList<QObject *> objects;
        for (int i = 0; i < tree->childCount(); ++i)
            objects << tree->child(i)->object();
        return objects;
    };
    QCOMPARE(children(), (QList<QObject *>{named, field}));
    empty->setText(QStringLiteral("127"));
    QCOMPARE(children(), (QList<QObject *>{empty, named, field}));
    named->setText(QString());
    QCOMPARE(children(), (QList<QObject *>{empty, field}));
    QCOMPARE(tree->indexOfChild(QAccessible::queryAccessibleInterface(field)), 1);
}

void TestControls::frameIsANamedGrouping_data()
{
    QTest::addColumn<QString>("caption");
    QTest::newRow("calculation") << QStringLiteral("Расчёт показателя");
    QTest::newRow("graph") << QStringLiteral("Построение графика");
}

// The fields inside are announced within their frame.
void TestControls::frameIsANamedGrouping()
{
    QFETCH(QString, caption);
    Host host;
    auto *frame = new platform::Frame(caption, &host.window);
    auto *field = new platform::TextBox(frame);
    field->setAccessibleName(QStringLiteral("Сумма кредита"));
    frame->show();

    // The accessibility framework owns and caches interfaces, so they are not deleted here, and
    // asking again for the same widget gives the same pointer. The parent comparison below relies
    // on that.
    QAccessibleInterface *frameInterface = QAccessible::queryAccessibleInterface(frame);
    QVERIFY(frameInterface != nullptr);
    QCOMPARE(frameInterface->role(), QAccessible::Grouping);
    QCOMPARE(frameInterface->text(QAccessible::Name), caption);

    QAccessibleInterface *fieldInterface = QAccessible::queryAccessibleInterface(field);
    QVERIFY(fieldInterface != nullptr);
    QCOMPARE(fieldInterface->role(), QAccessible::EditableText);
    QCOMPARE(fieldInterface->parent(), frameInterface);
    // The field is the frame's only child, so its index is 0.
    QCOMPARE(frameInterface->indexOfChild(fieldInterface), 0);

    frame->setEnabled(false);
    // The state is read through the interface obtained earlier, so it has to follow the frame and
    // not be a copy from when the interface was made.
    QVERIFY(frameInterface->state().disabled);
}

void TestControls::disabledTextStandsApart_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<bool>("themeChangedLater");
    QTest::addColumn<bool>("keepsThemeColour"); // the theme's disabled text already stands apart
    QTest::newRow("light") << lightPalette() << false << true;
    QTest::newRow("dark, disabled text as enabled")
        << darkPalette(QColor(0xee, 0xee, 0xec)) << false << false;
    // #d0d0d0 differs from #eeeeec but contrasts with it by only about 1.33, under the 1.5 the
    // test asks for, so the theme's colour must be replaced. #919190, two rows on, reaches about
    // 2.7 and is kept.
    QTest::newRow("dark, disabled text a shade off")
        << darkPalette(QColor(0xd0, 0xd0, 0xd0)) << false << false;
    QTest::newRow("dark theme arrives after the controls")
        << darkPalette(QColor(0xee, 0xee, 0xec)) << true << false;
    QTest::newRow("dark with a usable disabled text")
        << darkPalette(QColor(0x91, 0x91, 0x90)) << false << true;
}

// What the field and the label paint, enabled and then inside a disabled frame: the two
// text colours stand apart, and the disabled one is the palette's disabled colour.
void TestControls::disabledTextStandsApart()
{
    QFETCH(QPalette, palette);
    QFETCH(bool, themeChangedLater);
    QFETCH(bool, keepsThemeColour);
    // In the late case the controls are built and shown under the old palette, so any correction
    // made only on construction would be missed.
    if (!themeChangedLater) {
        QApplication::setPalette(palette);
    }
    Host host;
    auto *frame = new platform::Frame(QStringLiteral("Расчёт показателя"), &host.window);
    frame->setGeometry(0, 0, 280, 200);
    auto *field = new platform::TextBox(frame);
    auto *label = new platform::Label(frame);
    auto *button = new platform::CommandButton(frame);
    field->setText(QStringLiteral("ШШШ"));
    label->setText(QStringLiteral("ШШШ"));
    button->setText(QStringLiteral("ШШШ"));

    // Ties each control to the roles it paints with. The label is measured against the button
    // colour, not the window colour.
    struct Painted
    {
        const char *name;
        QWidget *widget;
        QPalette::ColorRole text;
        QPalette::ColorRole background;
    };
    const Painted controls[] = {{"field", field, QPalette::Text, QPalette::Base},
                                {"label", label, QPalette::WindowText, QPalette::Button},
                                {"button", button, QPalette::ButtonText, QPalette::Button}};
    // Large bold letters with thick upright strokes give pixels fully covered by the text colour;
    // small text could be antialiased throughout and never show the exact colour.
    QFont big = field->font();
    big.setPixelSize(28);
    big.setBold(true);
    int top = 30;
    for (const Painted &c : controls) {
        c.widget->setFont(big);
        c.widget->setGeometry(10, top, 200, 44);
        top += 52;
    }
    frame->show();
    if (themeChangedLater) {
        QApplication::setPalette(palette);
    }
    // Takes the focus off the controls, since a text cursor or a focus rectangle would be painted
    // in the area searched for ink.
    host.window.setFocus();

    // Filled in the order of controls, so that the second loop can match colours by index.
    QList<QColor> enabledInk;
    for (const Painted &c : controls) {
        const QPalette &p = c.widget->palette();
        enabledInk << inkOf(c.widget, p.color(QPalette::Active, c.background));
        QVERIFY2(enabledInk.back() == p.color(QPalette::Active, c.text), c.name);
    }

    // Only the frame is disabled; the controls inside become disabled through it, without a call
    // of their own.
    frame->setEnabled(false);
    for (std::size_t i = 0; i < std::size(controls); ++i) {
        const Painted &c = controls[i];
        const QPalette &p = c.widget->palette();
        const QColor back = p.color(QPalette::Disabled, c.background);
        const QColor ink = inkOf(c.widget, back);
        // Painted from the palette's disabled group.
        QVERIFY2(ink == p.color(QPalette::Disabled, c.text), c.name);
        QVERIFY2(contrast(enabledInk[qsizetype(i)], ink) >= 1.5,
                 qPrintable(QStringLiteral("%1: %2").arg(c.name).arg(
                     contrast(enabledInk[qsizetype(i)], ink))));
        // Still readable: not lost in its background.
        QVERIFY2(contrast(ink, back) >= 1.5, c.name);
        // A theme whose disabled text already stands apart keeps it; another is changed.
        QVERIFY2((ink == palette.color(QPalette::Disabled, c.text)) == keepsThemeColour, c.name);
    }
}

void TestControls::disabledTextByTheRule_data()
{
    // The rule: halfway from the enabled text to the colour it is drawn on; further toward
    // that colour, in 32nds, until the two texts stand 1.5 apart; never past it. The expected
    // colours are worked out from it by hand.
    QTest::addColumn<QPalette>("palette");
    QTest::addColumn<QColor>("onBase"); // the field's disabled text
    QTest::addColumn<QColor>("onFace"); // the label's, the frame caption's and the button's
    // Window and face differ on purpose, so that a colour worked out against the wrong one of them
    // does not match.
    const QRgb window = qRgb(0xf6, 0xf5, 0xf4), face = qRgb(0xd4, 0xd0, 0xc8);
    const QRgb darkWindow = qRgb(0x24, 0x24, 0x24), darkFace = qRgb(0x35, 0x35, 0x35);
    const QRgb darkBase = qRgb(0x1d, 0x1d, 0x1d);
    // Judged on the window colour instead, the caption would be #7b7b7a.
    QTest::newRow("light, disabled as enabled: halfway to the base and to the face")
        << themePalette(window, face, qRgb(0xff, 0xff, 0xff), qRgb(0, 0, 0), qRgb(0, 0, 0))
        << QColor(0x80, 0x80, 0x80) << QColor(0x6a, 0x68, 0x64);
    // Each channel is a rounded mean: 0xee and 0x1d are 238 and 29, whose mean 133.5 rounds to
    // 134, or 0x86. Against the face, 238 and 53 give 145.5, hence 0x92.
    QTest::newRow("dark, disabled as enabled: halfway")
        << themePalette(darkWindow, darkFace, darkBase, qRgb(0xee, 0xee, 0xec),
                        qRgb(0xee, 0xee, 0xec))
        << QColor(0x86, 0x86, 0x85) << QColor(0x92, 0x92, 0x91);
    // Halfway (#a8a8a8) is too close to #c0c0c0: 18/32 of the way on #808080, 24/32 on
    // #909090, both #9c9c9c; never toward black, past the background.
    QTest::newRow("low contrast, #c0c0c0 on #909090: further than halfway, toward the face")
        << themePalette(qRgb(0xa0, 0xa0, 0xa0), qRgb(0x90, 0x90, 0x90), qRgb(0x80, 0x80, 0x80),
                        qRgb(0xc0, 0xc0, 0xc0), qRgb(0xc0, 0xc0, 0xc0))
        << QColor(0x9c, 0x9c, 0x9c) << QColor(0x9c, 0x9c, 0x9c);
    // The two texts are well apart here, yet the theme's white would stand out more than enabled
    // text, so it is not kept. Halfway from 0xb0 to 0x1d is 102.5, or 0x67 when rounded.
    QTest::newRow("dark, disabled brighter than enabled: halfway instead")
        << themePalette(darkWindow, darkFace, darkBase, qRgb(0xb0, 0xb0, 0xb0),
                        qRgb(0xff, 0xff, 0xff))
        << QColor(0x67, 0x67, 0x67) << QColor(0x73, 0x73, 0x73);
    QTest::newRow("light, the theme's own disabled text kept")
        << themePalette(window, face, qRgb(0xff, 0xff, 0xff), qRgb(0, 0, 0), qRgb(0x8b, 0x8b, 0x8b))
        << QColor(0x8b, 0x8b, 0x8b) << QColor(0x8b, 0x8b, 0x8b);
    // Even the background's own colour contrasts with this text by only about 1.1, so no step
    // toward it can reach 1.5. The expected colour is then plain halfway: 0xa0 and 0x98 give 0x9c.
    QTest::newRow("text barely apart from its background: halfway")
        << themePalette(qRgb(0xf0, 0xf0, 0xf0), qRgb(0x98, 0x98, 0x98), qRgb(0x98, 0x98, 0x98),
                        qRgb(0xa0, 0xa0, 0xa0), qRgb(0xa0, 0xa0, 0xa0))
        << QColor(0x9c, 0x9c, 0x9c) << QColor(0x9c, 0x9c, 0x9c);
}

// Each control's disabled text as painted, on the background it is painted on.
void TestControls::disabledTextByTheRule()
{
    QFETCH(QPalette, palette);
    QFETCH(QColor, onBase);
    QFETCH(QColor, onFace);
    QApplication::setPalette(palette);
    Host host;
    QFont big = host.window.font();
    big.setPixelSize(28);
    big.setBold(true);
    auto *frame = new platform::Frame(QStringLiteral("ШШШ"), &host.window);
    frame->setFont(big);
    frame->setGeometry(0, 0, 280, 200);
    auto *field = new platform::TextBox(frame);
    auto *label = new platform::Label(frame);
    auto *button = new platform::CommandButton(frame);
    int top = 40;
    // The element type is spelled out because the three pointers have different types, from which
    // no common one can be deduced.
    for (QWidget *control : std::initializer_list<QWidget *>{field, label, button}) {
        control->setFont(big);
        control->setGeometry(10, top, 200, 44);
        top += 50;
    }
    field->setText(QStringLiteral("ШШШ"));
    label->setText(QStringLiteral("ШШШ"));
    button->setText(QStringLiteral("ШШШ"));
    frame->show();
    frame->setEnabled(false);

    const QColor base = palette.color(QPalette::Disabled, QPalette::Base);
    const QColor face = palette.color(QPalette::Disabled, QPalette::Button);
    // themePalette gives all text roles the same colour, so this one value serves as the enabled
    // text of every control.
    const QColor enabled = palette.color(QPalette::Active, QPalette::WindowText);
    struct Painted
    {
        const char *name;
        QImage image;
        QRect text;    // where its text lies
        QPoint behind; // a pixel of the background the text is drawn on
        QColor background;
        QColor expected;
    };
    // The caption is drawn at the top of the frame, so one line height bounds its search area. The
    // background pixel lies at x = 7, just left of that area.
    const int captionHeight = QFontMetrics(big).height();
    const Painted painted[] = {
        {"field", field->grab().toImage(), field->rect().adjusted(4, 4, -4, -4), QPoint(194, 22),
         base, onBase},
        {"label", label->grab().toImage(), label->rect(), QPoint(199, 43), face, onFace},
        {"frame caption", frame->grab().toImage(), QRect(8, 0, 60, captionHeight),
         QPoint(7, captionHeight / 2), face, onFace}};
    for (const Painted &p : painted) {
        const QColor behind = p.image.pixelColor(p.behind);
        // The background is checked first because inkIn measures distance from it. rgb() compares
        // 8-bit channels, leaving aside how each QColor stores its value.
        QVERIFY2(behind.rgb() == p.background.rgb(),
                 qPrintable(QStringLiteral("%1 drawn on %2 instead of %3")
                                .arg(p.name, behind.name(), p.background.name())));
        const QColor ink = inkIn(p.image, p.text, behind);
        QVERIFY2(
            ink.rgb() == p.expected.rgb(),
            qPrintable(
                QStringLiteral("%1: %2 instead of %3").arg(p.name, ink.name(), p.expected.name())));
        // Equal contrast is allowed, more is not: disabled text may never stand out more than
        // enabled text, whatever the expected colour says.
        QVERIFY2(contrast(ink, behind) <= contrast(enabled, behind),
                 qPrintable(QStringLiteral("%1 is no further from its background than enabled "
                                           "text")
                                .arg(p.name)));
    }
    // The style shades the button's face from the button colour, and the rule judges the
    // caption on that colour; disabledTextStandsApart holds the painted caption to the palette.
    const QColor caption = button->palette().color(QPalette::Disabled, QPalette::ButtonText);
    QCOMPARE(caption.rgb(), onFace.rgb());
    QVERIFY(contrast(caption, face) <= contrast(enabled, face));
}

void TestControls::captionFitsItsWidth_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("percent"); // the label's width, of the caption's unstretched advance

    QFont sans;
    sans.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    sans.setPixelSize(11);
    QFont bold = sans;
    bold.setBold(true);
    QFont serif;
    serif.setFamilies({QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif")});
    serif.setPixelSize(15);
    // A family with a condensed face of its own beside the synthetic stretch.
    QFont condensable(QStringLiteral("DejaVu Sans"));
    condensable.setPixelSize(11);
    const std::pair<const char *, QFont> fonts[] = {
        {"sans", sans}, {"bold", bold}, {"serif", serif}, {"condensable", condensable}};
    const QString captions[] = {QStringLiteral("число периодов наращения"),
                                QStringLiteral("Ставка наращения(%)"), QStringLiteral("Шаг")};
    for (const auto &[name, font] : fonts) {
        for (const QString &caption : captions) {
            for (const int percent : {100, 99, 97, 93, 91, 85, 80, 76, 75, 60}) {
                QTest::addRow("%s, %s, %d %%", name, qPrintable(caption), percent)
                    << font << caption << percent;
            }
        }
    }
}

// The widest stretch from 100 down to 75 whose advance fits the label, found by asking every
// one in turn; 75 when none fits, and the font untouched when 100 does.
void TestControls::captionFitsItsWidth()
{
    QFETCH(QFont, font);
    QFETCH(QString, caption);
    QFETCH(int, percent);
    const int width = QFontMetrics(font).horizontalAdvance(caption) * percent / 100;
    const int expected = WidestFittingStretch(font, caption, width);
    platform::Label label;
    label.setFont(font);
    label.setText(caption);
    label.resize(width, 20);
    label.fitCaptionToWidth();
    if (expected == 100) {
        QCOMPARE(label.font(), font);
    } else {
        QCOMPARE(label.font().stretch(), expected);
    }
}

// A label fitting its captions measures nothing while hidden, fits as it shows, and fits each
// new caption afresh from the unstretched font: a short caption after a narrowed one is
// drawn unstretched again.
void TestControls::captionFitsAsItShows()
{
    QFont sans;
    sans.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans")});
    sans.setPixelSize(11);
    const QString wide = QStringLiteral("число периодов наращения");
    const QString shorter = QStringLiteral("число периодов нараще");
    const QString narrow = QStringLiteral("Шаг");
    const int width = QFontMetrics(sans).horizontalAdvance(wide) * 90 / 100;
    const int wideStretch = WidestFittingStretch(sans, wide, width);
    QVERIFY(wideStretch < 100);

    QWidget window;
    platform::Label label(&window);
    label.setFont(sans);
    label.resize(width, 20);
    label.setText(wide);
    label.setFitsCaptionToWidth(true);
    QCOMPARE(label.font().stretch(), int(QFont::AnyStretch));

    window.show();
    QCOMPARE(label.font().stretch(), wideStretch);
    label.setText(narrow);
    QCOMPARE(label.font().stretch(), int(QFont::AnyStretch));
    QCOMPARE(QFontInfo(label.font()).family(), QFontInfo(sans).family());
    // Narrowed less than the wide one, or not at all.
    label.setText(shorter);
    const int shorterStretch = WidestFittingStretch(sans, shorter, width);
    QVERIFY(shorterStretch > wideStretch);
    QCOMPARE(label.font().stretch(),
             shorterStretch == 100 ? int(QFont::AnyStretch) : shorterStretch);
    label.setText(QString());
    label.setText(wide);
    QCOMPARE(label.font().stretch(), wideStretch);
}

// Supplies a main that creates the QApplication the widgets need and runs the slots. The moc
// output is included below because the Q_OBJECT class is declared in this source and not in a
// header.
QTEST_MAIN(TestControls)
#include "test_controls.moc"
