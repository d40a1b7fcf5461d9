// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/rasteriser.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

namespace platform {

// A drawing in a user coordinate system, kept in an image at a device pixel ratio: no widget
// and no application, so a test, a benchmark or a report can draw as the window does.
// Sizes and positions outside the image are logical pixels from its top-left corner.
class Canvas
{
public:
    // The widest pen, in logical pixels; a wider one is drawn this wide.
    static constexpr int MaxDrawWidth = 64;

    // How a canvas is made; the defaults suit a report on white paper.
    struct Options
    {
        QRgb background = qRgb(255, 255, 255); // what Cls clears to
        QRgb foreground = qRgb(0, 0, 0);       // what Line and PSet draw in without a colour
        // Off, every dot and segment is painted one by one: the reference for the merging.
        bool mergeRepeats = true;
    };

    // A blank drawing of `size` logical pixels, its image qRound(size * ratio) device pixels.
    Canvas(QSize size, qreal ratio, const Options &options);
    Canvas(QSize size, qreal ratio) : Canvas(size, ratio, Options{}) {}

    // The logical size and the device pixel ratio, as made or last resized.
    [[nodiscard]] QSize size() const { return m_size; }
    [[nodiscard]] qreal ratio() const { return m_drawing.ratio; }
    // A new size or ratio; what is drawn stays at the top-left corner, the page too.
    void resize(QSize size, qreal ratio);
    // New colours for what comes; a blank drawing takes the new background at once.
    void setColours(QRgb background, QRgb foreground);
    // The colours Cls clears to and Line and PSet draw in.
    [[nodiscard]] QRgb background() const { return m_background; }
    [[nodiscard]] QRgb foreground() const { return m_foreground; }

    // Clears the drawing to the background colour; the current position goes back to (0, 0).
    void Cls();
    // Makes (x1, y1) the upper-left and (x2, y2) the lower-right corner of the drawing.
    void Scale(float x1, float y1, float x2, float y2);
    // Pen width in (logical) pixels, from 1 to MaxDrawWidth.
    void setDrawWidth(int width)
    {
        m_drawing.drawWidth = clampedWidth(width);
        m_drawing.diameter = deviceDiameter(m_drawing, m_drawing.drawWidth);
    }
    [[nodiscard]] int drawWidth() const { return m_drawing.drawWidth; }
    // A segment between two points in the given colour; the current position becomes (x2, y2).
    void Line(float x1, float y1, float x2, float y2, const QColor &color);
    // A segment from the current position to (x2, y2) in the foreground colour.
    void Line(float x2, float y2);
    // A round dot as wide as the pen in the foreground colour; the current position becomes (x, y).
    void PSet(float x, float y);

    // The current position, where Line(x2, y2) and a curve start; setting it draws nothing.
    [[nodiscard]] float currentX() const { return m_drawing.currentX; }
    [[nodiscard]] float currentY() const { return m_drawing.currentY; }
    void setCurrentX(float x);
    void setCurrentY(float y);

    // What a curve pen (curve_pen.h) needs to merge away the vertices that paint nothing new.
    // The device pixel of the current position.
    [[nodiscard]] DevicePoint currentPixel() const
    {
        const Drawing &d = m_drawing;
        return d.currentSnappedValid ? d.currentSnapped : d.mapping.snap(d.currentX, d.currentY);
    }
    // Whether PSet at the current position with a pen `width` wide would paint nothing new.
    [[nodiscard]] bool dotRepeatsAtCurrent(int width) const
    {
        return m_drawing.currentSnappedValid &&
               m_drawing.raster.repeatsLastDot(m_drawing.currentSnapped,
                                               deviceDiameter(m_drawing, clampedWidth(width)),
                                               m_foreground);
    }
    // Moves the current position to (x, y), which must lie on currentPixel: it stays known.
    void moveOnCurrentPixel(float x, float y)
    {
        m_drawing.currentX = x;
        m_drawing.currentY = y;
    }
    // A user x or y in device pixels, unsnapped (floor gives its pixel), by the mapping Scale
    // sets; in double, so that infinities and far-off points never meet an int.
    [[nodiscard]] double deviceX(float x) const { return m_drawing.mapping.x.device(x); }
    [[nodiscard]] double deviceY(float y) const { return m_drawing.mapping.y.device(y); }

    // A page drawn out of sight: after BeginPage the operations draw on a copy of the drawing
    // while shownImage keeps the old one, until ShowPage shows the page or DiscardPage drops it
    // and brings back the drawing as it was, position and pen included.
    void BeginPage();
    void ShowPage();
    void DiscardPage();
    [[nodiscard]] bool pageOpen() const { return m_shown.has_value(); }

    // The drawing (the page, while one is open) at device resolution.
    [[nodiscard]] const QImage &image() const { return m_drawing.raster.image(); }
    // What a screen shows: the drawing, or while a page is open the drawing from before it.
    [[nodiscard]] const QImage &shownImage() const;
    // The colour of the shown drawing while it is blank and its pixels are not made yet:
    // a screen can paint the colour without them.
    [[nodiscard]] std::optional<QRgb> shownBlankColour() const;
    // The shapes the drawing (the page, while one is open) asked its rasteriser about, painted
    // or merged away: a dense curve asks about a bounded number for each pixel it crosses.
    [[nodiscard]] std::uint64_t shapesAsked() const { return m_drawing.raster.shapesAsked(); }
    // The part of shownImage that drawing or a page shown changed since the last call, in
    // logical pixels.
    [[nodiscard]] QRect takeDamage();

    // The centre of the device pixel that holds a user point, in logical pixels; far-off
    // and non-finite points come out far off but finite.
    [[nodiscard]] QPointF pixelCentre(float x, float y) const;
    // The user x at the centre of the device pixel under a logical x, by the inverse of the
    // mapping; the left edge's x when the scale has no width.
    [[nodiscard]] double userXAt(double logicalX) const;

private:
    // One axis of the user coordinates in device pixels.
    struct Axis
    {
        float origin = 0.0f; // the user coordinate of the left or top edge
        double factor = 0.0;
        double offset = 0.0;

        // Unsnapped, in double so that infinities and far-off points never meet an int.
        [[nodiscard]] double device(float v) const
        {
            return (double(v) - double(origin)) * factor + offset;
        }
    };
    // User coordinates to device pixels, the y axis as Scale sets it.
    struct Mapping
    {
        Axis x;
        Axis y;

        // The device pixel that holds a user point.
        [[nodiscard]] DevicePoint snap(float ux, float uy) const
        {
            return DevicePoint{std::floor(x.device(ux)), std::floor(y.device(uy))};
        }
    };

    // Everything a drawing operation changes; a page is a second one.
    struct Drawing
    {
        Rasteriser raster;
        qreal ratio = 1;
        // The corners of the drawing in user coordinates; twips until Scale is called.
        bool userScale = false;
        float scaleRight = 0.0f;
        float scaleBottom = 0.0f;
        Mapping mapping;
        int drawWidth = 1;
        int diameter = 1;
        float currentX = 0.0f;
        float currentY = 0.0f;
        DevicePoint currentSnapped;
        bool currentSnappedValid = false;
    };

    void reallocate(Drawing &drawing, qreal ratio) const;
    void updateMapping(Drawing &drawing) const;
    [[nodiscard]] static int clampedWidth(int width) { return std::clamp(width, 1, MaxDrawWidth); }
    [[nodiscard]] static int deviceDiameter(const Drawing &drawing, int width)
    {
        return std::max(1, qRound(width * drawing.ratio));
    }
    void moveTo(float x, float y, const DevicePoint &snapped);
    void paintSegment(DevicePoint a, DevicePoint b, QRgb color);

    QSize m_size;
    Drawing m_drawing;
    // The drawing shown while a page is open.
    std::optional<Drawing> m_shown;
    QRgb m_background;
    QRgb m_foreground;
    // Device pixels painted on the shown drawing since takeDamage.
    QRect m_damage;
};

} // namespace platform
