// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/picture_screen.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

namespace support {

// Sends pointer events to a picture box and reads its pixels back. InnerPoint gives points in the
// box's own coordinates, which Hover and RightClick expect. Hover and Leave send their event
// straight to the box, while RightClick goes through the native window.
QPoint InnerPoint(const platform::PictureBox &box, At at)
{
    const QRect inner = box.contentsRect();
    switch (at) {
    case At::LeftEdge:
        return {inner.left(), inner.center().y()};
    case At::Middle:
        // An inner area 469 wide starting at x 2 has its middle at 2 + 234 = 236 and its right
        // edge at 470, as QRect::right() is left + width - 1.
        return {inner.left() + inner.width() / 2, inner.center().y()};
    case At::RightEdge:
        break;
    }
    return {inner.right(), inner.center().y()};
}

void Hover(platform::PictureBox *box, QPoint position)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(position), QPointF(box->mapToGlobal(position)),
                      Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(box, &event);
}

void RightClick(platform::PictureBox *box, QPoint position)
{
    QWidget *window = box->window();
    // windowHandle() is null until the native window exists, so show the box first.
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, {}, box->mapTo(window, position));
}

void Leave(platform::PictureBox *box)
{
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(box, &event);
}

QImage Rgb(const QImage &image)
{
    QImage pixels = image.convertToFormat(QImage::Format_RGB32);
    pixels.setDevicePixelRatio(1.0);
    return pixels;
}

QImage ShownInner(platform::PictureBox *box)
{
    const QRect inner = box->contentsRect();
    QImage shown = box->grab().toImage().copy(inner);
    return Rgb(shown);
}

} // namespace support
