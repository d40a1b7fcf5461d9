// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QRect>

namespace support {

// The pixels of an image that differ from its background: how many, and their bounding box.
struct Painted
{
    int count = 0;
    QRect bounds;
};

[[nodiscard]] Painted PaintedPixels(const QImage &image, QRgb background);

} // namespace support
