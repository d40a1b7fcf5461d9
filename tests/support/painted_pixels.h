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
