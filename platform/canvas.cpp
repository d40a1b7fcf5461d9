// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/canvas.h"

#include "platform/twips.h"

#include "core/vertex_block.h"

#include <QPainter>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <utility>

namespace platform {

Canvas::Canvas(QSize size, qreal ratio, const Options &options)
    : m_size(size.expandedTo(QSize(0, 0))), m_background(options.background),
      m_foreground(options.foreground)
{
    m_drawing.raster.setMergeRepeats(options.mergeRepeats);
    reallocate(m_drawing, ratio);
}

void Canvas::resize(QSize size, qreal ratio)
{
    m_size = size.expandedTo(QSize(0, 0));
    reallocate(m_drawing, ratio);
    if (m_shown) {
        reallocate(*m_shown, ratio);
    }
}

void Canvas::setColours(QRgb background, QRgb foreground)
{
    m_background = background;
    m_foreground = foreground;
    // A drawing keeps its colours; an empty one takes the new background.
    for (Drawing *drawing : {&m_drawing, m_shown ? &*m_shown : nullptr}) {
        if (drawing != nullptr && drawing->raster.blank()) {
            drawing->raster.fill(m_background);
        }
    }
}

void Canvas::Cls()
{
    m_drawing.raster.fill(m_background);
    setCurrentX(0.0f);
    setCurrentY(0.0f);
}

void Canvas::Scale(float x1, float y1, float x2, float y2)
{
    m_drawing.userScale = true;
    m_drawing.mapping.x.origin = x1;
    m_drawing.mapping.y.origin = y1;
    m_drawing.scaleRight = x2;
    m_drawing.scaleBottom = y2;
    updateMapping(m_drawing);
}

void Canvas::setDrawWidth(int width)
{
    m_drawing.drawWidth = clampedWidth(width);
    m_drawing.diameter = deviceDiameter(m_drawing, m_drawing.drawWidth);
}

void Canvas::Line(float x1, float y1, float x2, float y2, const QColor &color)
{
    const DevicePoint from = m_drawing.mapping.snap(x1, y1);
    const DevicePoint to = m_drawing.mapping.snap(x2, y2);
    paintSegment(from, to, color.rgb());
    moveTo(x2, y2, to);
}

void Canvas::Line(float x2, float y2)
{
    Drawing &d = m_drawing;
    if (!d.currentSnappedValid) {
        d.currentSnapped = d.mapping.snap(d.currentX, d.currentY);
        d.currentSnappedValid = true;
    }
    const DevicePoint to = d.mapping.snap(x2, y2);
    const bool inPlace = to.x == d.currentSnapped.x && to.y == d.currentSnapped.y;
    if (!inPlace || !d.raster.repeatsLastDot(to, d.diameter, m_foreground)) {
        paintSegment(d.currentSnapped, to, m_foreground);
    }
    moveTo(x2, y2, to);
}

void Canvas::PSet(float x, float y)
{
    Drawing &d = m_drawing;
    // A curve dots the point it has just reached, whose pixel is known already.
    const bool atCurrent = d.currentSnappedValid && x == d.currentX && y == d.currentY;
    const DevicePoint at = atCurrent ? d.currentSnapped : d.mapping.snap(x, y);
    if (!d.raster.repeatsLastDot(at, d.diameter, m_foreground)) {
        paintSegment(at, at, m_foreground);
    }
    moveTo(x, y, at);
}

Canvas::CurvePen Canvas::curve(int dotWidth, int lineWidth)
{
    CurvePen pen;
    pen.m_canvas = this;
    pen.m_dotWidth = dotWidth;
    pen.m_lineWidth = lineWidth;
    pen.m_dotDiameter = deviceDiameter(m_drawing, clampedWidth(dotWidth));
    pen.m_lineDiameter = deviceDiameter(m_drawing, clampedWidth(lineWidth));
    pen.m_startX = m_drawing.currentX;
    pen.m_startY = m_drawing.currentY;
    return pen;
}

void Canvas::curveStep(CurvePen &pen, float x, float y)
{
    Drawing &d = m_drawing;
    if (pen.m_repeat == CurvePen::Repeat::Pixel) {
        // Quiet comparisons, as in the pen.
        const double dx = d.mapping.x.device(x), dy = d.mapping.y.device(y);
        if (std::islessequal(pen.m_pixel.x, dx) && std::isless(dx, pen.m_pixel.x + 1.0) &&
            std::islessequal(pen.m_pixel.y, dy) && std::isless(dy, pen.m_pixel.y + 1.0)) {
            d.currentX = x;
            d.currentY = y;
            // A pixel that keeps taking vertices is worth the search of its range.
            if (++pen.m_pixelVertices == CurvePen::VerticesBeforeRange) {
                pen.m_spanX = pixelRange(d.mapping.x, x, pen.m_pixel.x);
                pen.m_spanY = pixelRange(d.mapping.y, y, pen.m_pixel.y);
                pen.m_repeat = CurvePen::Repeat::Range;
            }
            return;
        }
    }
    if (!pen.m_started) {
        // A copy taken before the first vertex starts where the original started.
        setCurrentX(pen.m_startX);
        setCurrentY(pen.m_startY);
        pen.m_started = true;
    }
    setDrawWidth(pen.m_dotWidth);
    PSet(d.currentX, d.currentY);
    setDrawWidth(pen.m_lineWidth);
    Line(x, y);
    // Snapped values are whole numbers; beyond 2^53 the pixel's range may come out empty,
    // which only sends every vertex the long way.
    pen.m_repeat = repeatsVertex(pen.m_dotDiameter, pen.m_lineDiameter) ? CurvePen::Repeat::Pixel
                                                                        : CurvePen::Repeat::No;
    pen.m_pixel = d.currentSnapped;
    pen.m_pixelVertices = 0;
}

void Canvas::CurvePen::block(const float *xs, const float *ys, std::size_t count)
{
    for (std::size_t i = 0; i < count;) {
        if (m_repeat == Repeat::Range) {
            const std::size_t out =
                i + core::FirstOutside(xs + i, ys + i, count - i,
                                       {m_spanX.from, m_spanX.to, m_spanY.from, m_spanY.to});
            if (out > i) {
                m_canvas->m_drawing.currentX = xs[out - 1];
                m_canvas->m_drawing.currentY = ys[out - 1];
                i = out;
                continue;
            }
        }
        (*this)(xs[i], ys[i]);
        ++i;
    }
}

Canvas::UserSpan Canvas::pixelRange(const Axis &axis, float at, double p)
{
    // Every step of the mapping rounds monotonically, so the singles that land on one pixel
    // form one run of the ordered singles. Integers ordered as the singles they stand for
    // find its two ends exactly: the end next to the inverted mapping, checked and moved a
    // few singles, or else a binary search.
    const auto key = [](float v) {
        const auto bits = std::bit_cast<std::uint32_t>(v);
        const auto magnitude = static_cast<std::int64_t>(bits & 0x7fffffffu);
        return (bits & 0x80000000u) != 0 ? -magnitude : magnitude;
    };
    const auto single = [](std::int64_t k) {
        const auto magnitude = static_cast<std::uint32_t>(k < 0 ? -k : k);
        return std::bit_cast<float>(k < 0 ? magnitude | 0x80000000u : magnitude);
    };
    const auto inside = [&](std::int64_t k) {
        const double v = axis.device(single(k));
        return std::islessequal(p, v) && std::isless(v, p + 1.0);
    };
    constexpr std::int64_t Largest = 0x7f7fffff; // the largest finite single
    constexpr int Steps = 4;
    const auto search = [&](std::int64_t in, std::int64_t out) {
        if (inside(out)) {
            return out;
        }
        while (in - out > 1 || out - in > 1) {
            const std::int64_t mid = in + (out - in) / 2;
            (inside(mid) ? in : out) = mid;
        }
        return in;
    };
    // The end of the run from `start` towards `bound`, starting from a guess near it.
    const auto end = [&](std::int64_t start, std::int64_t bound, double guess) {
        const std::int64_t dir = bound > start ? 1 : -1;
        if (std::isfinite(guess) && std::fabs(guess) <= std::numeric_limits<float>::max()) {
            std::int64_t k = key(static_cast<float>(guess));
            for (int i = 0; i < Steps && !inside(k); ++i) {
                k -= dir;
            }
            if (inside(k)) {
                for (int i = 0; i < Steps; ++i) {
                    if (k == bound || !inside(k + dir)) {
                        return k;
                    }
                    k += dir;
                }
            }
        }
        return search(start, bound);
    };
    const std::int64_t start = key(at);
    if (!std::isfinite(at) || !inside(start)) {
        // Only the long way then.
        return {};
    }
    // The user values of the pixel's two edges, were the mapping exact.
    const double origin = axis.device(0.0f);
    const double scale = axis.device(1.0f) - origin;
    const double a = (p - origin) / scale, b = (p + 1.0 - origin) / scale;
    return {single(end(start, -Largest, std::min(a, b))),
            single(end(start, Largest, std::max(a, b)))};
}

void Canvas::setCurrentX(float x)
{
    m_drawing.currentX = x;
    m_drawing.currentSnappedValid = false;
}

void Canvas::setCurrentY(float y)
{
    m_drawing.currentY = y;
    m_drawing.currentSnappedValid = false;
}

void Canvas::BeginPage()
{
    m_shown = m_drawing;
}

void Canvas::ShowPage()
{
    m_shown.reset();
}

void Canvas::DiscardPage()
{
    if (m_shown) {
        m_drawing = std::move(*m_shown);
        m_shown.reset();
    }
}

const QImage &Canvas::shownImage() const
{
    return (m_shown ? *m_shown : m_drawing).raster.image();
}

QRect Canvas::takeDamage()
{
    const QRect device = std::exchange(m_damage, QRect());
    if (device.isEmpty()) {
        return {};
    }
    const qreal ratio = m_drawing.ratio;
    return QRectF(QPointF(device.topLeft()) / ratio, QSizeF(device.size()) / ratio)
        .toAlignedRect()
        .adjusted(-1, -1, 1, 1);
}

QPointF Canvas::pixelCentre(float x, float y) const
{
    const Drawing &d = m_drawing;
    const DevicePoint pixel = d.mapping.snap(x, y);
    const auto logical = [&](double device) {
        const double v = (device + 0.5) / d.ratio;
        // Far-off and non-finite points stay far off, as numbers a painter can take.
        constexpr double Far = 1e6;
        return std::isnan(v) ? -Far : std::clamp(v, -Far, Far);
    };
    return {logical(pixel.x), logical(pixel.y)};
}

double Canvas::userXAt(double logicalX) const
{
    const Drawing &d = m_drawing;
    const double device = std::floor(logicalX * d.ratio) + 0.5;
    const Axis &x = d.mapping.x;
    if (x.factor == 0.0) {
        return x.origin;
    }
    return double(x.origin) + (device - x.offset) / x.factor;
}

void Canvas::reallocate(Drawing &drawing, qreal ratio) const
{
    const QSize device(qRound(m_size.width() * ratio), qRound(m_size.height() * ratio));
    const QImage &old = drawing.raster.image();
    if (!old.isNull() && old.size() == device && qFuzzyCompare(old.devicePixelRatio(), ratio)) {
        return;
    }
    QImage image(device, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(m_background);
    const bool blank = drawing.raster.blank() || old.isNull();
    if (!blank) {
        // Keep what is drawn; it sits at the top-left corner as it did before.
        QPainter painter(&image);
        painter.drawImage(QPointF(0, 0), old);
    }
    Rasteriser raster(std::move(image), blank);
    raster.setMergeRepeats(drawing.raster.mergeRepeats());
    drawing.raster = std::move(raster);
    drawing.ratio = ratio;
    drawing.diameter = deviceDiameter(drawing, drawing.drawWidth);
    updateMapping(drawing);
}

void Canvas::updateMapping(Drawing &drawing) const
{
    const QImage &image = drawing.raster.image();
    const double width = image.width();
    const double height = image.height();
    if (!drawing.userScale) {
        drawing.mapping.x.origin = 0.0f;
        drawing.mapping.y.origin = 0.0f;
        drawing.scaleRight = static_cast<float>(width / drawing.ratio * TwipsPerPixel);
        drawing.scaleBottom = static_cast<float>(height / drawing.ratio * TwipsPerPixel);
    }
    Mapping &m = drawing.mapping;
    const double spanX = double(drawing.scaleRight) - double(m.x.origin);
    const double spanY = double(drawing.scaleBottom) - double(m.y.origin);
    // A zero span has no scale: every x lands on the left edge, every y on the bottom.
    m.x.factor = spanX != 0.0 ? width / spanX : 0.0;
    m.x.offset = 0.0;
    m.y.factor = spanY != 0.0 ? height / spanY : 0.0;
    m.y.offset = spanY != 0.0 ? 0.0 : height;
    drawing.currentSnappedValid = false;
    drawing.raster.forgetPainted();
}

int Canvas::clampedWidth(int width)
{
    return std::clamp(width, 1, MaxDrawWidth);
}

int Canvas::deviceDiameter(const Drawing &drawing, int width)
{
    return std::max(1, qRound(width * drawing.ratio));
}

void Canvas::moveTo(float x, float y, const DevicePoint &snapped)
{
    m_drawing.currentX = x;
    m_drawing.currentY = y;
    m_drawing.currentSnapped = snapped;
    m_drawing.currentSnappedValid = true;
}

void Canvas::paintSegment(DevicePoint a, DevicePoint b, QRgb color)
{
    const QRect device = m_drawing.raster.paint(a, b, m_drawing.diameter, color);
    // A page is shown whole; only what is painted on sight counts as damage.
    if (device.isEmpty() || m_shown) {
        return;
    }
    // By hand: this runs for every shape painted, QRect's union is out of line.
    if (m_damage.isEmpty()) {
        m_damage = device;
    } else {
        m_damage.setCoords(std::min(m_damage.left(), device.left()),
                           std::min(m_damage.top(), device.top()),
                           std::max(m_damage.right(), device.right()),
                           std::max(m_damage.bottom(), device.bottom()));
    }
}

bool Canvas::repeatsVertex(int dotDiameter, int lineDiameter) const
{
    const Drawing &d = m_drawing;
    return d.currentSnappedValid &&
           d.raster.repeatsLastDot(d.currentSnapped, dotDiameter, m_foreground) &&
           d.raster.repeatsLastDot(d.currentSnapped, lineDiameter, m_foreground);
}

} // namespace platform
