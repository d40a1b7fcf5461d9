// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The controls' palette rule on the palettes real themes give Qt, written out as the themes
// give them (Qt 6.4 on Debian 12): the Adwaita Qt styles' high-contrast pair, GTK's dark
// palette through Qt's GTK platform theme and its light one (Qt's own, Fusion's). The
// expected colours are fixed: the theme's own where it keeps the rule, else the colour the
// rule's steps give, worked out once and checked by eye on the screenshots.

#include "platform/palette_rule.h"

#include <QtTest>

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

} // namespace

class TestPaletteRule : public QObject
{
    Q_OBJECT
private slots:
    void colours_data();
    void colours();
    void ruleAppliedTwiceChangesNothing_data();
    void ruleAppliedTwiceChangesNothing();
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

QTEST_GUILESS_MAIN(TestPaletteRule)
#include "test_palette_rule.moc"
