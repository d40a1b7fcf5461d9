// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPointF>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class QFontMetricsF;
class QPainter;
class QPalette;

namespace platform {

class Canvas;

// A ring on the device pixel that holds a user point and a text beside it, next to the
// pointer when one is given, else next to the ring. It is painted over a canvas shown in
// `inner` and never into the canvas.
class ReadoutOverlay
{
public:
    ReadoutOverlay(float x, float y, QString text, std::optional<QPointF> pointer);

    [[nodiscard]] const QString &text() const { return m_text; }
    // Whether the pointer put it up rather than the keys.
    [[nodiscard]] bool followsPointer() const { return m_pointer.has_value(); }
    // The ring's centre, in the coordinates `inner` is given in.
    [[nodiscard]] QPointF ringCentre(const Canvas &canvas, const QRect &inner) const;
    // The text's box inside `inner`, clear of the ring and the pointer where there is room.
    [[nodiscard]] QRect textRect(const Canvas &canvas, const QRect &inner,
                                 const QFontMetricsF &metrics) const;
    void paint(QPainter &painter, const Canvas &canvas, const QRect &inner,
               const QFontMetricsF &metrics, const QPalette &palette) const;

private:
    [[nodiscard]] QSize textSize(const QFontMetricsF &metrics) const;

    float m_x;
    float m_y;
    QString m_text;
    std::optional<QPointF> m_pointer;
};

} // namespace platform
