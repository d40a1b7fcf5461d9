// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QRegion>

class QWidget;

namespace support {

// What a shown widget repaints after a change: the rectangles of the paint events its
// window system delivers. grab() and render() paint the widget anew whatever was asked, so
// they show what a repaint would draw but never whether one was asked for; this shows that.
// They paint through the same event, so take painted() before grabbing.
class RepaintWatch : public QObject
{
public:
    explicit RepaintWatch(QWidget *widget);

    // Forgets what was painted so far, after letting pending repaints happen.
    void reset();
    // Lets the repaints asked for so far happen, then what they covered since the last reset,
    // in the widget's coordinates.
    [[nodiscard]] QRegion painted();
    // Whether painted() covers the whole region.
    [[nodiscard]] bool repainted(const QRegion &region) { return (region - painted()).isEmpty(); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *m_widget;
    QRegion m_painted;
};

} // namespace support
