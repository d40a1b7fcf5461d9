// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/readout_overlay.h"

#include "platform/canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// The ring, its distance from the pointer or ring to the text, and the text's margin.
constexpr double RingRadius = 5.0;
constexpr int TextOffset = 14;
constexpr int TextMargin = 3;
// How far the ring reaches from its centre, its outer pen and antialiased rim included.
constexpr double RingReach = RingRadius + 3.0;
// How far the arrow pointer hangs below its hot spot.
constexpr int PointerReach = 24;

QPoint pixelOf(QPointF point)
{
    return {int(std::floor(point.x())), int(std::floor(point.y()))};
}

} // namespace

ReadoutOverlay::ReadoutOverlay(float x, float y, QString text, std::optional<QPointF> pointer)
    : m_x(x), m_y(y), m_text(std::move(text)), m_pointer(pointer)
{
}

QPointF ReadoutOverlay::ringCentre(const Canvas &canvas, const QRect &inner) const
{
    return canvas.pixelCentre(m_x, m_y) + QPointF(inner.topLeft());
}

QSize ReadoutOverlay::textSize(const QFontMetricsF &metrics) const
{
    // The advance, or the ink where a last glyph reaches past it; the border on both sides.
    const double ink =
        std::max(metrics.horizontalAdvance(m_text), metrics.boundingRect(m_text).right());
    return {int(std::ceil(ink)) + 2 * TextMargin + 2,
            int(std::ceil(metrics.height())) + 2 * TextMargin};
}

QRect ReadoutOverlay::textRect(const Canvas &canvas, const QRect &inner,
                               const QFontMetricsF &metrics) const
{
    const QSize size = textSize(metrics);
    const QPointF ring = ringCentre(canvas, inner);
    const QRectF ringRoom(ring - QPointF(RingReach, RingReach),
                          QSizeF(2 * RingReach, 2 * RingReach));
    // Beside the pointer, or beside the ring kept inside the picture, on the pixel that holds
    // it, so that the text keeps the same distance on either side.
    QPointF anchor = m_pointer.value_or(ring);
    anchor.setX(std::clamp(anchor.x(), double(inner.left()), double(inner.right())));
    anchor.setY(std::clamp(anchor.y(), double(inner.top()), double(inner.bottom())));
    const QPoint at = pixelOf(anchor);
    const QRect pointerRoom = m_pointer ? QRect(at - QPoint(TextOffset - 1, TextOffset - 1),
                                                at + QPoint(TextOffset - 1, PointerReach))
                                        : QRect();

    const int right = at.x() + TextOffset;
    const int left = at.x() + 1 - TextOffset - size.width();
    const int below = at.y() + TextOffset;
    const int above = at.y() + 1 - TextOffset - size.height();
    // Too wide for either side: across the anchor, above it, clear below the pointer, or
    // over or under the ring.
    const int across = std::clamp(at.x() - size.width() / 2, inner.left(),
                                  std::max(inner.left(), inner.right() + 1 - size.width()));
    const int underPointer = at.y() + (m_pointer ? PointerReach + 1 : TextOffset);
    const int overRing = int(std::floor(ringRoom.top())) - size.height();
    const int underRing = int(std::ceil(ringRoom.bottom()));
    // Right and below, turned to the other side near the right or the bottom edge; the first
    // place on the picture that covers neither the ring nor the pointer.
    const QPoint places[] = {{right, below},     {left, below},      {right, above},
                             {left, above},      {across, above},    {across, underPointer},
                             {across, overRing}, {across, underRing}};
    for (const QPoint &place : places) {
        const QRect box(place, size);
        if (inner.contains(box) && !QRectF(box).intersects(ringRoom) &&
            !box.intersects(pointerRoom)) {
            return box;
        }
    }
    // A picture too small to leave both free: as near to the first place as it holds.
    return {QPoint(std::max(inner.left(), std::min(right, inner.right() + 1 - size.width())),
                   std::max(inner.top(), std::min(below, inner.bottom() + 1 - size.height()))),
            size};
}

void ReadoutOverlay::paint(QPainter &painter, const Canvas &canvas, const QRect &inner,
                           const QFontMetricsF &metrics, const QPalette &palette) const
{
    painter.save();
    const QPointF point = ringCentre(canvas, inner);
    const QRectF ring(point.x() - RingRadius, point.y() - RingRadius, 2 * RingRadius,
                      2 * RingRadius);
    // A vertex far off the picture (falling sums) gets no ring; only finite, near points are
    // handed to the painter.
    if (QRectF(inner).adjusted(-RingRadius, -RingRadius, RingRadius, RingRadius).contains(point)) {
        // The highlight colour marks it apart from the curve; the text colour around it
        // keeps it plain on a dark background too.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette.color(QPalette::Highlight), 2.0));
        painter.drawEllipse(ring);
        painter.setPen(QPen(palette.color(QPalette::ButtonText), 1.0));
        painter.drawEllipse(ring.adjusted(-1.5, -1.5, 1.5, 1.5));
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    const QRect box = textRect(canvas, inner, metrics);
    // A border one logical pixel wide along the box's edge, at any pixel ratio.
    painter.setPen(QPen(palette.color(QPalette::ToolTipText), 1.0));
    painter.setBrush(palette.color(QPalette::ToolTipBase));
    painter.drawRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.setPen(palette.color(QPalette::ToolTipText));
    painter.drawText(box.adjusted(TextMargin, TextMargin, -TextMargin, -TextMargin),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
    painter.restore();
}

} // namespace platform
