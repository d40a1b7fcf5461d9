// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/picture_box.h"
#include "tests/support/picture_size.h"

#include <QPointF>
#include <QRect>
#include <QRectF>
#include <QRgb>
#include <QSize>

#include <memory>

namespace support {

// How a made picture box is sized and shown.
struct PictureOptions
{
    QSize size = Picture1Size; // outside the border, in logical pixels
    qreal ratio = 1.0;         // of its image; 0 follows the screen
    bool shown = false;        // shown off screen, so that it gets paint events
};

// A cleared picture box, on no window. Hidden, it still has its image at the size it is given.
[[nodiscard]] std::unique_ptr<platform::PictureBox> MakePicture(const PictureOptions &options = {});

// A cleared Picture1-sized picture box whose image has the given device pixel ratio.
[[nodiscard]] std::unique_ptr<platform::PictureBox> MakePicture(qreal ratio);

// The colours a picture box clears to and draws with, from its palette.
[[nodiscard]] QRgb BackgroundOf(const platform::PictureBox &box);
[[nodiscard]] QRgb ForegroundOf(const platform::PictureBox &box);

// Where the readout's text must not lie. The ring is drawn 5 pixels from its centre in a
// 2-pixel pen with a 1-pixel rim outside it, so nothing of it lies more than 8 pixels away;
// the arrow pointer hangs below and right of its hot spot, a cursor of 24 pixels at most.
[[nodiscard]] inline QRectF RingReach(QPointF centre)
{
    return {centre - QPointF(8, 8), QSizeF(16, 16)};
}
[[nodiscard]] inline QRect PointerReach(QPoint hotSpot)
{
    return {hotSpot - QPoint(1, 1), QSize(14, 26)};
}

// A cleared canvas of Picture1's inner size in the application palette's picture colours.
// mergeRepeats off paints every operation one by one (the reference).
[[nodiscard]] std::unique_ptr<platform::Canvas> MakeCanvas(qreal ratio = 1.0,
                                                           bool mergeRepeats = true);

} // namespace support
