// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/readout_overlay.h"

#include "platform/canvas.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// The ring, its distance from the pointer or ring to the text, and the text's margin.
constexpr double RingRadius = 5.0;
constexpr int TextOffset = 14;
constexpr int TextMargin = 3;

} // namespace

ReadoutOverlay::ReadoutOverlay(float x, float y, QString text, std::optional<QPointF> pointer)
    : m_x(x), m_y(y), m_text(std::move(text)), m_pointer(pointer)
{
}

QPointF ReadoutOverlay::ringCentre(const Canvas &canvas, const QRect &inner) const
{
    return canvas.pixelCentre(m_x, m_y) + QPointF(inner.topLeft());
}

QRect ReadoutOverlay::textRect(const Canvas &canvas, const QRect &inner,
                               const QFontMetrics &metrics) const
{
    const QSize size(metrics.horizontalAdvance(m_text) + 2 * TextMargin + 2,
                     metrics.height() + 2 * TextMargin);
    // Beside the pointer, or beside the ring kept inside the picture.
    QPointF anchor = m_pointer.value_or(ringCentre(canvas, inner));
    anchor.setX(std::clamp(anchor.x(), double(inner.left()), double(inner.right())));
    anchor.setY(std::clamp(anchor.y(), double(inner.top()), double(inner.bottom())));
    const QPoint at = anchor.toPoint();
    int left = at.x() + TextOffset;
    int top = at.y() + TextOffset;
    // Turned to the other side where it would leave the picture, then held inside it.
    if (left + size.width() > inner.right() + 1) {
        left = at.x() - TextOffset - size.width();
    }
    if (top + size.height() > inner.bottom() + 1) {
        top = at.y() - TextOffset - size.height();
    }
    left = std::max(inner.left(), std::min(left, inner.right() + 1 - size.width()));
    top = std::max(inner.top(), std::min(top, inner.bottom() + 1 - size.height()));
    return {QPoint(left, top), size};
}

void ReadoutOverlay::paint(QPainter &painter, const Canvas &canvas, const QRect &inner,
                           const QFontMetrics &metrics, const QPalette &palette) const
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
    painter.setPen(palette.color(QPalette::ToolTipText));
    painter.setBrush(palette.color(QPalette::ToolTipBase));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawText(box.adjusted(TextMargin, TextMargin, -TextMargin, -TextMargin),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_text);
    painter.restore();
}

} // namespace platform
