// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The controls' palette rule on the palettes real themes give Qt, written out as the themes
// give them (Qt 6.4 on Debian 12): the Adwaita Qt styles' high-contrast pair, GTK's dark
// palette through Qt's GTK platform theme and its light one (Qt's own, Fusion's). The
// expected colours are fixed: the theme's own where it keeps the rule, else the colour the
// rule's steps give, worked out once and checked by eye on the screenshots.

#include "platform/controls.h"
#include "platform/palette_rule.h"
#include "platform/picture_box.h"

#include <QProxyStyle>
#include <QStyleOption>
#include <QtTest>

#include <cmath>
#include <memory>

namespace {

// One theme's colours of one group: window text, face, light, dark, text, base, window.
struct Group
{
    QRgb windowText, button, light, dark, text, buttonText, base, window;
};

QPalette themePalette(const Group &active, const Group &inactive, const Group &disabled)
{
    QPalette p;
    const std::pair<QPalette::ColorGroup, const Group *> groups[] = {
        {QPalette::Active, &active},
        {QPalette::Inactive, &inactive},
        {QPalette::Disabled, &disabled}};
    for (const auto &[group, g] : groups) {
        p.setColor(group, QPalette::WindowText, QColor::fromRgb(g->windowText));
        p.setColor(group, QPalette::Button, QColor::fromRgb(g->button));
        p.setColor(group, QPalette::Light, QColor::fromRgb(g->light));
        p.setColor(group, QPalette::Dark, QColor::fromRgb(g->dark));
        p.setColor(group, QPalette::Text, QColor::fromRgb(g->text));
        p.setColor(group, QPalette::ButtonText, QColor::fromRgb(g->buttonText));
        p.setColor(group, QPalette::Base, QColor::fromRgb(g->base));
        p.setColor(group, QPalette::Window, QColor::fromRgb(g->window));
    }
    return p;
}

QPalette adwaitaHighContrast()
{
    return themePalette(
        {0x272c2e, 0xfafaf9, 0xffffff, 0xe3e3dd, 0x272c2e, 0x272c2e, 0xffffff, 0xfdfdfc},
        {0x929595, 0xf6f5f4, 0xffffff, 0xe3e3dd, 0x929595, 0x929595, 0xfcfcfc, 0xf6f5f4},
        {0x929495, 0xfefefd, 0xffffff, 0xe3e3dd, 0x929495, 0x929495, 0xffffff, 0xfefefd});
}

QPalette adwaitaHighContrastInverse()
{
    return themePalette(
        {0xf3f3f1, 0x323232, 0x4c4c4c, 0x191919, 0xf3f3f1, 0xf3f3f1, 0x2d2d2d, 0x303030},
        {0x919190, 0x353535, 0x4c4c4c, 0x191919, 0x919190, 0x919190, 0x303030, 0x353535},
        {0x919191, 0x2f2f2f, 0x4c4c4c, 0x191919, 0x919191, 0x919191, 0x2d2d2d, 0x2f2f2f});
}

QPalette gtkDark()
{
    const Group enabled{0xf0f0f0, 0x323232, 0x4b4b4b, 0x212121,
                        0xf0f0f0, 0xf0f0f0, 0x242424, 0x323232};
    return themePalette(
        enabled, enabled,
        {0x828282, 0x323232, 0x4b4b4b, 0xbebebe, 0x828282, 0x828282, 0x323232, 0x323232});
}

QPalette gtkLight()
{
    const Group enabled{0x000000, 0xefefef, 0xffffff, 0x9f9f9f,
                        0x000000, 0x000000, 0xffffff, 0xefefef};
    return themePalette(
        enabled, enabled,
        {0xbebebe, 0xefefef, 0xffffff, 0xbebebe, 0xbebebe, 0xbebebe, 0xefefef, 0xefefef});
}

// WCAG's contrast ratio, written out here to judge the painted pixels.
double wcagContrast(QRgb a, QRgb b)
{
    const auto luminance = [](QRgb c) {
        const auto linear = [](int v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(qRed(c)) + 0.7152 * linear(qGreen(c)) + 0.0722 * linear(qBlue(c));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Shows `window` and then `other` over it as the active window.
bool showInactive(QWidget &window, QWidget &other)
{
    window.show();
    other.show();
    other.activateWindow();
    return QTest::qWaitFor([&] { return other.isActiveWindow() && !window.isActiveWindow(); }) &&
           window.palette().currentColorGroup() == QPalette::Inactive;
}

// A style that records the colour group and the window state each control is drawn with.
class RecordingStyle : public QProxyStyle
{
public:
    RecordingStyle() : QProxyStyle(QStringLiteral("Fusion")) {}

    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget) const override
    {
        record(option);
        QProxyStyle::drawPrimitive(element, option, painter, widget);
    }
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        record(option);
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    mutable QList<QPalette::ColorGroup> groups;
    mutable QList<bool> active;

private:
    void record(const QStyleOption *option) const
    {
        groups << option->palette.currentColorGroup();
        active << bool(option->state & QStyle::State_Active);
    }
};

} // namespace

class TestPaletteRule : public QObject
{
    Q_OBJECT
private slots:
    void colours_data();
    void colours();
    void ruleAppliedTwiceChangesNothing_data();
    void ruleAppliedTwiceChangesNothing();
    void pictureBorderClosedOnEveryEdge_data();
    void pictureBorderClosedOnEveryEdge();
    void inactiveWindowDrawnAsActive_data();
    void inactiveWindowDrawnAsActive();
};

void TestPaletteRule::colours_data()
{
    QTest::addColumn<QPalette>("theme");
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("role");
    QTest::addColumn<QColor>("expected");
    const int active = QPalette::Active, inactive = QPalette::Inactive,
              disabled = QPalette::Disabled;
    const int caption = QPalette::WindowText, field = QPalette::Text, button = QPalette::ButtonText,
              outline = QPalette::Dark, face = QPalette::Button;

    // The caption of an enabled frame while a message box is active: the active colour,
    // not the theme's inactive grey, which is the disabled one's.
    QTest::newRow("high contrast inverse, inactive caption as active")
        << adwaitaHighContrastInverse() << inactive << caption << QColor(0xf3f3f1);
    QTest::newRow("high contrast inverse, inactive field text as active")
        << adwaitaHighContrastInverse() << inactive << field << QColor(0xf3f3f1);
    QTest::newRow("high contrast inverse, inactive face as active")
        << adwaitaHighContrastInverse() << inactive << face << QColor(0x323232);
    QTest::newRow("high contrast, inactive caption as active")
        << adwaitaHighContrast() << inactive << caption << QColor(0x272c2e);
    QTest::newRow("high contrast, inactive button text as active")
        << adwaitaHighContrast() << inactive << button << QColor(0x272c2e);
    QTest::newRow("high contrast, active caption kept")
        << adwaitaHighContrast() << active << caption << QColor(0x272c2e);
    QTest::newRow("GTK dark, inactive caption kept")
        << gtkDark() << inactive << caption << QColor(0xf0f0f0);

    // The theme's disabled grey already stands apart and no brighter than enabled text.
    QTest::newRow("high contrast inverse, disabled caption kept")
        << adwaitaHighContrastInverse() << disabled << caption << QColor(0x919191);
    QTest::newRow("high contrast, disabled caption kept")
        << adwaitaHighContrast() << disabled << caption << QColor(0x929495);
    QTest::newRow("GTK dark, disabled caption kept")
        << gtkDark() << disabled << caption << QColor(0x828282);
    QTest::newRow("GTK light, disabled caption kept")
        << gtkLight() << disabled << caption << QColor(0xbebebe);

    // #e3e3dd on #fafaf9 is 1.2:1; 15/32 of the way to the text gives the first colour at
    // 3:1 or more (3.2:1).
    QTest::newRow("high contrast, outline made visible")
        << adwaitaHighContrast() << active << outline << QColor(0x8b8d8b);
    QTest::newRow("high contrast, inactive outline as active")
        << adwaitaHighContrast() << inactive << outline << QColor(0x8b8d8b);
    // #191919 on #323232 is 1.4:1: toward the light text, 15/32 of the way (3.2:1); GTK
    // dark's #212121, 14/32 (3.1:1); GTK light's #9f9f9f on #efefef is 2.3:1, 5/32 toward
    // black (3.2:1).
    QTest::newRow("high contrast inverse, outline made visible")
        << adwaitaHighContrastInverse() << active << outline << QColor(0x7f7f7e);
    QTest::newRow("GTK dark, outline made visible")
        << gtkDark() << active << outline << QColor(0x7c7c7c);
    QTest::newRow("GTK light, outline made visible")
        << gtkLight() << active << outline << QColor(0x868686);
    // GTK dark's disabled outline, #bebebe, outshone the enabled one: halfway from the
    // enabled outline to the face instead.
    QTest::newRow("GTK dark, disabled outline below the enabled one")
        << gtkDark() << disabled << outline << QColor(0x575757);
    QTest::newRow("GTK light, disabled outline kept")
        << gtkLight() << disabled << outline << QColor(0xbebebe);
    QTest::newRow("high contrast, disabled outline kept")
        << adwaitaHighContrast() << disabled << outline << QColor(0xe3e3dd);

    // The light edge, the picture's right and bottom: high contrast's #ffffff on #fafaf9 is
    // 1.04:1, 17/32 of the way to the text gives 3.1:1; high contrast inverse's #4c4c4c on
    // #323232 is 1.5:1, 9/32 toward the light text (3.0:1); GTK dark's #4b4b4b, 10/32 (3.2:1);
    // GTK light's #ffffff on #efefef is 1.15:1, 15/32 toward black (3.1:1).
    const int light = QPalette::Light;
    QTest::newRow("high contrast, light edge made visible")
        << adwaitaHighContrast() << active << light << QColor(0x8c8f90);
    QTest::newRow("high contrast, inactive light edge as active")
        << adwaitaHighContrast() << inactive << light << QColor(0x8c8f90);
    QTest::newRow("high contrast inverse, light edge made visible")
        << adwaitaHighContrastInverse() << active << light << QColor(0x7b7b7a);
    QTest::newRow("high contrast inverse, inactive light edge as active")
        << adwaitaHighContrastInverse() << inactive << light << QColor(0x7b7b7a);
    QTest::newRow("GTK dark, light edge made visible")
        << gtkDark() << active << light << QColor(0x7f7f7f);
    QTest::newRow("GTK light, light edge made visible")
        << gtkLight() << active << light << QColor(0x878787);
    // A disabled light edge no more prominent than the enabled one stays the theme's.
    QTest::newRow("high contrast, disabled light edge kept")
        << adwaitaHighContrast() << disabled << light << QColor(0xffffff);
    QTest::newRow("high contrast inverse, disabled light edge kept")
        << adwaitaHighContrastInverse() << disabled << light << QColor(0x4c4c4c);
    QTest::newRow("GTK light, disabled light edge kept")
        << gtkLight() << disabled << light << QColor(0xffffff);
}

void TestPaletteRule::colours()
{
    QFETCH(QPalette, theme);
    QFETCH(int, group);
    QFETCH(int, role);
    QFETCH(QColor, expected);
    const QPalette ruled = platform::WithPaletteRule(theme);
    QCOMPARE(ruled.color(QPalette::ColorGroup(group), QPalette::ColorRole(role)).name(),
             expected.name());
}

void TestPaletteRule::ruleAppliedTwiceChangesNothing_data()
{
    QTest::addColumn<QPalette>("theme");
    QTest::newRow("high contrast") << adwaitaHighContrast();
    QTest::newRow("high contrast inverse") << adwaitaHighContrastInverse();
    QTest::newRow("GTK dark") << gtkDark();
    QTest::newRow("GTK light") << gtkLight();
}

// The rule runs again on every palette change, its own included: a second pass must find
// nothing to change, or the controls would never settle.
void TestPaletteRule::ruleAppliedTwiceChangesNothing()
{
    QFETCH(QPalette, theme);
    const QPalette once = platform::WithPaletteRule(theme);
    QVERIFY(platform::WithPaletteRule(once) == once);
}

void TestPaletteRule::pictureBorderClosedOnEveryEdge_data()
{
    ruleAppliedTwiceChangesNothing_data();
}

// The sunken border reads as a closed box: each of its four edges, as painted in a window
// that is not active, stands 3:1 apart from the face inside and around it.
void TestPaletteRule::pictureBorderClosedOnEveryEdge()
{
    QFETCH(QPalette, theme);
    platform::PictureBox box(nullptr, 1.0);
    box.resize(60, 40);
    box.setPalette(theme);
    QWidget other;
    QVERIFY(showInactive(box, other));
    const QImage image = box.grab().toImage();
    const QRgb inside = image.pixel(30, 20);
    QCOMPARE(QColor(inside).name(), QColor(theme.color(QPalette::Active, QPalette::Button)).name());
    const struct
    {
        const char *edge;
        QPoint at;
    } edges[] = {{"top", {30, 0}}, {"left", {0, 20}}, {"right", {59, 20}}, {"bottom", {30, 39}}};
    for (const auto &e : edges) {
        const QRgb painted = image.pixel(e.at);
        const double ratio = wcagContrast(painted, inside);
        QVERIFY2(ratio >= 3.0, qPrintable(QStringLiteral("%1 edge %2 on %3: %4:1")
                                              .arg(QLatin1String(e.edge), QColor(painted).name(),
                                                   QColor(inside).name())
                                              .arg(ratio, 0, 'f', 2)));
    }
}

void TestPaletteRule::inactiveWindowDrawnAsActive_data()
{
    QTest::addColumn<QString>("control");
    QTest::newRow("entry field") << "field";
    QTest::newRow("button") << "button";
    QTest::newRow("picture's border") << "picture";
}

// Styles that draw outlines from the window's state (the Adwaita styles' fields) are shown an
// inactive window's controls as active ones, as the palette's inactive group is the active
// group's.
void TestPaletteRule::inactiveWindowDrawnAsActive()
{
    QFETCH(QString, control);
    RecordingStyle style;
    std::unique_ptr<QWidget> widget;
    if (control == QLatin1String("field"))
        widget = std::make_unique<platform::TextBox>();
    else if (control == QLatin1String("button"))
        widget = std::make_unique<platform::CommandButton>();
    else
        widget = std::make_unique<platform::PictureBox>(nullptr, 1.0);
    widget->setStyle(&style);
    widget->resize(80, 30);
    QWidget other;
    QVERIFY(showInactive(*widget, other));
    style.groups.clear();
    style.active.clear();
    (void)widget->grab();
    QVERIFY(!style.groups.isEmpty());
    for (qsizetype i = 0; i < style.groups.size(); ++i) {
        QCOMPARE(style.groups[i], QPalette::Active);
        QVERIFY(style.active[i]);
    }
}

QTEST_MAIN(TestPaletteRule)
#include "test_palette_rule.moc"
