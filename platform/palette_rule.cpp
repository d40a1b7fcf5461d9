// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/palette_rule.h"

#include <QEvent>
#include <QStyleOption>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace platform {

namespace {

// WCAG's relative luminance and contrast ratio.
double relativeLuminance(const QColor &color)
{
    const auto linear = [](double v) {
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = color.toRgb();
    return 0.2126 * linear(rgb.redF()) + 0.7152 * linear(rgb.greenF()) +
           0.0722 * linear(rgb.blueF());
}

double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = relativeLuminance(a);
    const double lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor mixed(const QColor &from, const QColor &to, double t)
{
    const QColor a = from.toRgb();
    const QColor b = to.toRgb();
    const auto channel = [t](int x, int y) {
        return static_cast<int>(std::lround(x + (y - x) * t));
    };
    return QColor(channel(a.red(), b.red()), channel(a.green(), b.green()),
                  channel(a.blue(), b.blue()));
}

// The least luminance contrast between a text colour and its disabled twin.
constexpr double MinDisabledTextContrast = 1.5;
// The least contrast of a control's boundary against what is around it (WCAG's
// non-text contrast).
constexpr double MinOutlineContrast = 3.0;

// Greyed text: halfway to the background, or further in steps of 1/32 until it stands apart from
// the enabled colour, never past the background; halfway where the background itself is too close.
QColor distinctDisabled(const QColor &enabled, const QColor &background)
{
    const QColor halfway = mixed(enabled, background, 0.5);
    if (contrastRatio(enabled, background) < MinDisabledTextContrast) {
        return halfway;
    }
    for (int step = 16; step < 32; ++step) {
        const QColor candidate = mixed(enabled, background, step / 32.0);
        if (contrastRatio(enabled, candidate) >= MinDisabledTextContrast) {
            return candidate;
        }
    }
    return background;
}

// The outline as the theme gives it where it stands apart from the face; else moved toward
// the text colour in steps of 1/32 until it does, the text colour itself at the most.
QColor visibleOutline(const QColor &outline, const QColor &face, const QColor &text)
{
    for (int step = 0; step < 32; ++step) {
        const QColor candidate = mixed(outline, text, step / 32.0);
        if (contrastRatio(candidate, face) >= MinOutlineContrast) {
            return candidate;
        }
    }
    return text;
}

// The edges drawn on the face: the outline (the etched frame's line, the sunken picture's
// top and left) and the light edge (the etch's inner line, the picture's right and bottom),
// each of which alone must show where the control ends.
constexpr QPalette::ColorRole EdgeRoles[] = {QPalette::Dark, QPalette::Light};

// Labels, frames and the window paint their text on the button face.
constexpr std::pair<QPalette::ColorRole, QPalette::ColorRole> TextRoles[] = {
    {QPalette::Text, QPalette::Base},
    {QPalette::WindowText, QPalette::Button},
    {QPalette::ButtonText, QPalette::Button}};

// What the controls paint with, beyond the selection, whose inactive colour is the theme's
// way of showing which window has the keyboard.
constexpr QPalette::ColorRole PaintedRoles[] = {
    QPalette::Text,   QPalette::WindowText, QPalette::ButtonText, QPalette::Base,
    QPalette::Button, QPalette::Window,     QPalette::Dark,       QPalette::Light};

void keepPaletteRule(QWidget *control)
{
    // The controls mostly share their window's palette: the rule is worked out once for it.
    static std::optional<qint64> lastKey;
    static QPalette lastWanted;
    const QPalette current = control->palette();
    if (current.cacheKey() != lastKey) {
        lastWanted = WithPaletteRule(current);
        lastKey = current.cacheKey();
    }
    const QPalette &wanted = lastWanted;
    if (wanted != current) {
        control->setPalette(wanted);
    }
}

// Applies the rule to its control before the control itself sees a palette change.
class PaletteRuleGuard : public QObject
{
public:
    explicit PaletteRuleGuard(QWidget *control) : QObject(control) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::PaletteChange && watched == parent()) {
            keepPaletteRule(static_cast<QWidget *>(watched));
        }
        return false;
    }
};

} // namespace

QPalette WithPaletteRule(const QPalette &palette)
{
    QPalette result = palette;
    const QColor face = palette.color(QPalette::Active, QPalette::Button);
    const QColor windowText = palette.color(QPalette::Active, QPalette::WindowText);
    for (QPalette::ColorRole edge : EdgeRoles) {
        result.setColor(QPalette::Active, edge,
                        visibleOutline(palette.color(QPalette::Active, edge), face, windowText));
    }
    for (QPalette::ColorRole role : PaintedRoles) {
        result.setColor(QPalette::Inactive, role, result.color(QPalette::Active, role));
    }

    for (const auto &[text, background] : TextRoles) {
        const QColor enabled = palette.color(QPalette::Active, text);
        const QColor disabled = palette.color(QPalette::Disabled, text);
        const QColor behind = palette.color(QPalette::Disabled, background);
        if (contrastRatio(enabled, disabled) < MinDisabledTextContrast ||
            contrastRatio(disabled, behind) > contrastRatio(enabled, behind)) {
            result.setColor(QPalette::Disabled, text, distinctDisabled(enabled, behind));
        }
    }

    // A disabled edge brighter against its face than the enabled one is greyed the way text
    // is: halfway from the enabled edge to the face.
    const QColor disabledFace = palette.color(QPalette::Disabled, QPalette::Button);
    for (QPalette::ColorRole edge : EdgeRoles) {
        const QColor enabled = result.color(QPalette::Active, edge);
        const QColor disabled = palette.color(QPalette::Disabled, edge);
        if (contrastRatio(disabled, disabledFace) > contrastRatio(enabled, face)) {
            result.setColor(QPalette::Disabled, edge, mixed(enabled, disabledFace, 0.5));
        }
    }
    return result;
}

void DrawnAsActive(QStyleOption &option)
{
    if (option.palette.currentColorGroup() == QPalette::Inactive) {
        option.palette.setCurrentColorGroup(QPalette::Active);
        option.state |= QStyle::State_Active;
    }
}

void KeepPaletteRule(QWidget *control)
{
    keepPaletteRule(control);
    control->installEventFilter(new PaletteRuleGuard(control));
}

} // namespace platform
