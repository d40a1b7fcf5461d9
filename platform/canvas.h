// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/rasteriser.h"

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace platform {

// A drawing in a user coordinate system, kept in an image at a device pixel ratio: no widget
// and no application, so a test, a benchmark or a report can draw as the window does.
// Sizes and positions outside the image are logical pixels from its top-left corner.
class Canvas
{
public:
    class CurvePen;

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
    void setDrawWidth(int width);
    [[nodiscard]] int drawWidth() const { return m_drawing.drawWidth; }
    // A segment between two points in the given colour; the current position becomes (x2, y2).
    void Line(float x1, float y1, float x2, float y2, const QColor &color);
    // A segment from the current position to (x2, y2) in the foreground colour.
    void Line(float x2, float y2);
    // A round dot as wide as the pen in the foreground colour; the current position becomes (x, y).
    void PSet(float x, float y);
    // A curve from the current position: pen(x, y) for each vertex is the same as
    // setDrawWidth(dotWidth), PSet(currentX(), currentY()), setDrawWidth(lineWidth) and
    // Line(x, y). A vertex that all four would merge away, as nearly all of a dense curve's
    // are, costs a pixel test. A copy of the pen taken before its first vertex draws the
    // curve again from the same start. Nothing else may draw while the pen is in use.
    [[nodiscard]] CurvePen curve(int dotWidth, int lineWidth);

    // The current position, where Line(x2, y2) and a curve start; setting it draws nothing.
    [[nodiscard]] float currentX() const { return m_drawing.currentX; }
    [[nodiscard]] float currentY() const { return m_drawing.currentY; }
    void setCurrentX(float x);
    void setCurrentY(float y);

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
    // The shapes the drawing (the page, while one is open) asked its rasteriser about, painted
    // or merged away: a dense curve asks about a bounded number for each pixel it crosses.
    [[nodiscard]] std::uint64_t shapesAsked() const { return m_drawing.raster.shapesAsked(); }
    // The part of shownImage that drawing changed since the last call, in logical pixels.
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

    // The user values [from, to] on one axis that fall on the curve pen's pixel; none when
    // from > to.
    struct UserSpan
    {
        float from = 1.0f;
        float to = 0.0f;

        // Quiet comparisons: a NaN fails them without raising the invalid flag that a pass
        // over the curve may be testing.
        [[nodiscard]] bool holds(float v) const
        {
            return std::islessequal(from, v) && std::islessequal(v, to);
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
    [[nodiscard]] static int clampedWidth(int width);
    [[nodiscard]] static int deviceDiameter(const Drawing &drawing, int width);
    void moveTo(float x, float y, const DevicePoint &snapped);
    void paintSegment(DevicePoint a, DevicePoint b, QRgb color);
    // Whether a curve's next vertex on the current pixel would be merged away whole: its dot
    // and its segment both lie inside the last shape painted, a dot on that pixel.
    [[nodiscard]] bool repeatsVertex(int dotDiameter, int lineDiameter) const;
    void curveStep(CurvePen &pen, float x, float y);
    // The finite singles around `at` that map into the device pixel [p, p + 1).
    static UserSpan pixelRange(const Axis &axis, float at, double p);

    QSize m_size;
    Drawing m_drawing;
    // The drawing shown while a page is open.
    std::optional<Drawing> m_shown;
    QRgb m_background;
    QRgb m_foreground;
    // Device pixels painted on the shown drawing since takeDamage.
    QRect m_damage;
};

// What Canvas::curve returns: draws one vertex a call.
class Canvas::CurvePen
{
public:
    void operator()(float x, float y)
    {
        // Quiet comparisons: a NaN fails them without raising the invalid flag that a pass
        // over the curve may be testing.
        if (m_repeat == Repeat::Range && m_spanX.holds(x) && m_spanY.holds(y)) {
            m_canvas->m_drawing.currentX = x;
            m_canvas->m_drawing.currentY = y;
            return;
        }
        m_canvas->curveStep(*this, x, y);
    }

    // The same as a call for each vertex; the runs that stay on the current pixel are found a
    // block at a time.
    void block(const float *xs, const float *ys, std::size_t count);

private:
    friend class Canvas;
    CurvePen() = default;

    Canvas *m_canvas = nullptr;
    int m_dotWidth = 1;
    int m_lineWidth = 1;
    int m_dotDiameter = 1;
    int m_lineDiameter = 1;
    float m_startX = 0.0f;
    float m_startY = 0.0f;
    bool m_started = false;
    // Whether the next vertex on the current pixel would be merged away whole. Pixel: that
    // pixel is known; Range: so are the user coordinates that fall on it, searched once a
    // few vertices landed there, for a sparse curve would waste the search.
    enum class Repeat
    {
        No,
        Pixel,
        Range
    };
    static constexpr int VerticesBeforeRange = 8;
    Repeat m_repeat = Repeat::No;
    DevicePoint m_pixel;
    int m_pixelVertices = 0;
    UserSpan m_spanX;
    UserSpan m_spanY;
};

} // namespace platform
