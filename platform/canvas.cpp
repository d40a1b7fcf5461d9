// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/canvas.h"

#include "platform/twips.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace platform {

// Draws in user coordinates onto a raster and keeps the current position between calls. A shape is
// snapped to device pixels through the mapping, painted by paintSegment unless it repeats the last
// dot, and closed by moveTo, which stores the end point with its pixel for the next shape. This
// state sits in one Drawing, so a page is begun or dropped by copying or moving that value whole.
// The stored pixel holds only under the mapping it was snapped with, so updateMapping drops it.
Canvas::Canvas(QSize size, qreal ratio, const Options &options)
    : m_size(size.expandedTo(QSize(0, 0))), m_background(options.background),
      m_foreground(options.foreground)
{
    // Set before reallocate, which carries the setting over to the raster it makes.
    m_drawing.raster.setMergeRepeats(options.mergeRepeats);
    reallocate(m_drawing, ratio);
}

void Canvas::resize(QSize size, qreal ratio)
{
    m_size = size.expandedTo(QSize(0, 0));
    reallocate(m_drawing, ratio);
    if (m_shown) {
        // The drawing behind an open page follows too, so DiscardPage brings back one of the
        // current size.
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
    // Keeps updateMapping from putting the twips corners back, so the user's scale outlives a
    // resize.
    m_drawing.userScale = true;
    m_drawing.mapping.x.origin = x1;
    m_drawing.mapping.y.origin = y1;
    m_drawing.scaleRight = x2;
    m_drawing.scaleBottom = y2;
    updateMapping(m_drawing);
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
    // Setting currentX or currentY or changing the mapping leaves the pixel unknown; it is snapped
    // here once, when a line needs it.
    if (!d.currentSnappedValid) {
        d.currentSnapped = d.mapping.snap(d.currentX, d.currentY);
        d.currentSnappedValid = true;
    }
    const DevicePoint to = d.mapping.snap(x2, y2);
    const bool inPlace = to.x == d.currentSnapped.x && to.y == d.currentSnapped.y;
    // A line that stays within its pixel is just a dot, and is skipped if the last dot already
    // covers it. One that leaves the pixel is always painted.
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
    if (m_shown) {
        m_shown.reset();
        // Shapes drawn on the page recorded no damage, so the whole image is marked; that covers
        // any damage still waiting from before.
        m_damage = QRect(QPoint(0, 0), m_drawing.raster.size());
    }
}

void Canvas::DiscardPage()
{
    if (m_shown) {
        // No damage is added: the screen was showing this drawing all along.
        m_drawing = std::move(*m_shown);
        m_shown.reset();
    }
}

const QImage &Canvas::shownImage() const
{
    return (m_shown ? *m_shown : m_drawing).raster.image();
}

std::optional<QRgb> Canvas::shownBlankColour() const
{
    return (m_shown ? *m_shown : m_drawing).raster.pendingFill();
}

QRect Canvas::takeDamage()
{
    const QRect device = std::exchange(m_damage, QRect());
    if (device.isEmpty()) {
        return {};
    }
    const qreal ratio = m_drawing.ratio;
    // Rounded outwards, then widened by a pixel on each side. At ratio 1.5, device columns 3 to 6
    // span 2 to 4.67 logical, which aligns to columns 2 to 4 and is returned as 1 to 5.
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
        // NaN is tested first because clamp would let it through.
        return std::isnan(v) ? -Far : std::clamp(v, -Far, Far);
    };
    return {logical(pixel.x), logical(pixel.y)};
}

double Canvas::userXAt(double logicalX) const
{
    const Drawing &d = m_drawing;
    // Takes the pixel's centre, as pixelCentre does: at ratio 2, a logical x of 10.3 is device
    // 20.6, in pixel 20, so 20.5 is mapped back.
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
    const QSize old = drawing.raster.size();
    // Nothing changed, so the pixels, the mapping and the known current pixel all stay. An empty
    // raster goes on, to take its ratio, pen diameter and mapping.
    if (!old.isEmpty() && old == device && qFuzzyCompare(drawing.ratio, ratio)) {
        return;
    }
    QImage image(device, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    const bool blank = drawing.raster.blank() || old.isEmpty();
    if (!blank) {
        // Keep what is drawn; it sits at the top-left corner as it did before.
        image.fill(m_background);
        QPainter painter(&image);
        // Both images carry their ratio, so the old one keeps its logical size: 10 logical pixels
        // drawn at ratio 1 cover 20 device pixels at ratio 2.
        painter.drawImage(QPointF(0, 0), drawing.raster.image());
    }
    Rasteriser raster(std::move(image), blank);
    if (blank) {
        raster.fill(m_background);
    }
    raster.setMergeRepeats(drawing.raster.mergeRepeats());
    drawing.raster = std::move(raster);
    // The ratio must be in place before the two calls below, which both read it; updateMapping
    // also needs the new raster's size.
    drawing.ratio = ratio;
    drawing.diameter = deviceDiameter(drawing, drawing.drawWidth);
    updateMapping(drawing);
}

void Canvas::updateMapping(Drawing &drawing) const
{
    const QSize image = drawing.raster.size();
    const double width = image.width();
    const double height = image.height();
    if (!drawing.userScale) {
        drawing.mapping.x.origin = 0.0f;
        drawing.mapping.y.origin = 0.0f;
        drawing.scaleRight = static_cast<float>(width / drawing.ratio * TwipsPerPixel);
        drawing.scaleBottom = static_cast<float>(height / drawing.ratio * TwipsPerPixel);
    }
    Mapping &m = drawing.mapping;
    // A negative span turns the axis round. With top 10, bottom 0 and a height of 200, the y
    // factor is -20, so y = 10 lands at 0 and y = 2.5 at 150.
    const double spanX = double(drawing.scaleRight) - double(m.x.origin);
    const double spanY = double(drawing.scaleBottom) - double(m.y.origin);
    // A zero span has no scale: every x lands on the left edge, every y on the bottom.
    m.x.factor = spanX != 0.0 ? width / spanX : 0.0;
    m.x.offset = 0.0;
    m.y.factor = spanY != 0.0 ? height / spanY : 0.0;
    m.y.offset = spanY != 0.0 ? 0.0 : height;
    // Pixels found under the old mapping may no longer match their points, so the next line snaps
    // its start afresh.
    drawing.currentSnappedValid = false;
    drawing.raster.forgetPainted();
}

// snapped must be the pixel of (x, y) under the present mapping: the next line starts from it
// without snapping again.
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

} // namespace platform
