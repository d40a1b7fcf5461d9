// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The pointer over a shown picture box, as the window system moves and clicks it, and what the
// screen shows of the box.

#include "platform/picture_box.h"

#include <QImage>
#include <QMetaType>
#include <QPoint>

namespace support {

// Where on the picture's inner area the pointer goes.
enum class At
{
    LeftEdge,
    Middle,
    RightEdge
};

// Returns the point of the inner area at `at`, halfway down.
[[nodiscard]] QPoint InnerPoint(const platform::PictureBox &box, At at);

// The move a tracking widget gets from the window system; sent directly, since QTest drops a
// move to where its last one went.
void Hover(platform::PictureBox *box, QPoint position);

// A right click through the window, which turns it into a context menu event as it does for
// the window system's clicks.
void RightClick(platform::PictureBox *box, QPoint position);

// The pointer leaves the box.
void Leave(platform::PictureBox *box);

// Returns the pixels alone, whatever the format and the pixel ratio.
[[nodiscard]] QImage Rgb(const QImage &image);

// Returns what is on screen inside the border, at the drawing's resolution.
[[nodiscard]] QImage ShownInner(platform::PictureBox *box);

} // namespace support

Q_DECLARE_METATYPE(support::At)
