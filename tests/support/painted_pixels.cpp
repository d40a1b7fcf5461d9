// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/painted_pixels.h"

namespace support {

// Visits every pixel, counting those unlike the background and growing one box around them.
Painted PaintedPixels(const QImage &image, QRgb background)
{
    Painted painted;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != background) {
                ++painted.count;
                // Uniting with the initial null rectangle gives the pixel itself; (3, 2) then (5,
                // 2) give x 3, width 3.
                painted.bounds |= QRect(x, y, 1, 1);
            }
        }
    }
    return painted;
}

} // namespace support
