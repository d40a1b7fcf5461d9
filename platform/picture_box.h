// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/rasteriser.h"

#include <QColor>
#include <QFrame>
#include <QImage>
#include <QPointF>
#include <QString>

#include <cmath>
#include <optional>

class QPainter;

namespace platform {

// User coordinates to device pixels, the y axis as Scale sets it.
struct Mapping
{
    float left = 0.0f;
    float top = 0.0f;
    double factorX = 0.0;
    double offsetX = 0.0;
    double factorY = 0.0;
    double offsetY = 0.0;

    // Unsnapped, in double so that infinities and far-off points never meet an int.
    [[nodiscard]] double deviceX(float x) const
    {
        return (double(x) - double(left)) * factorX + offsetX;
    }
    [[nodiscard]] double deviceY(float y) const
    {
        return (double(y) - double(top)) * factorY + offsetY;
    }
    // The device pixel that holds a user point.
    [[nodiscard]] DevicePoint snap(float x, float y) const
    {
        return DevicePoint{std::floor(deviceX(x)), std::floor(deviceY(y))};
    }
};

// What reads a picture for its user: told of the pointer, the keys and the menu request
// over the picture box, it answers with the box's readout.
class PictureReader
{
public:
    // The keys that move a readout from vertex to vertex.
    enum class Move
    {
        Previous,
        Next,
        First,
        Last,
        PageBack,
        PageForward
    };

    virtual ~PictureReader() = default;

    // The pointer over the picture box, in the box's own coordinates.
    virtual void pointerMoved(QPointF position) = 0;
    virtual void pointerLeft() = 0;
    // False when there is nothing to move over; the key then goes on as unused.
    virtual bool keyMove(Move move) = 0;
    // The context menu, to be opened at a global position.
    virtual void menuRequested(QPoint globalPosition) = 0;
};

// The drawing surface: a sunken frame whose inner area takes drawing operations in a
// user coordinate system. The drawing is kept in a backing image at the screen's
// device pixel ratio and repainted from it, so it survives being covered or
// minimised; only Cls clears it.
class PictureBox : public QFrame
{
    Q_OBJECT
public:
    class CurvePen;

    // The widest pen, in logical pixels; a wider one is drawn this wide.
    static constexpr int MaxDrawWidth = 64;

    explicit PictureBox(QWidget *parent = nullptr);

    // Clears the drawing to the background colour; the current position goes back to (0, 0).
    void Cls();

    // Makes (x1, y1) the upper-left and (x2, y2) the lower-right corner of the inner area.
    void Scale(float x1, float y1, float x2, float y2);

    // Pen width in (logical) pixels, from 1 to MaxDrawWidth.
    void setDrawWidth(int width);
    [[nodiscard]] int drawWidth() const;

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

    [[nodiscard]] float currentX() const;
    [[nodiscard]] float currentY() const;
    void setCurrentX(float x);
    void setCurrentY(float y);

    // A page drawn out of sight: after BeginPage the operations draw on a copy of the
    // drawing while the screen keeps showing the old one, until ShowPage shows the page or
    // DiscardPage drops it and brings back the drawing as it was, position and pen included.
    void BeginPage();
    void ShowPage();
    void DiscardPage();

    // The inner area's drawing (the page, while one is open) at device resolution.
    [[nodiscard]] QImage image() const;

    // Repeated dots and segments on the same device pixels are merged by default, so a
    // curve of millions of vertices paints each pixel a bounded number of times. Turned
    // off, every operation is painted one by one (the reference in tests and benchmarks).
    void setMergeRepeats(bool merge);

    // The readout: a ring on the device pixel that holds (x, y) and the text beside it,
    // next to the pointer when one is given, else next to the ring. It is painted over the
    // drawing, never into it; Cls removes it.
    void showReadout(float x, float y, const QString &text, std::optional<QPointF> pointer);
    void hideReadout();
    [[nodiscard]] bool readoutShown() const { return m_readout.has_value(); }
    [[nodiscard]] QString readoutText() const;
    // Where the readout sits, in the box's coordinates: the ring's centre and the text's box.
    [[nodiscard]] QPointF readoutPoint() const;
    [[nodiscard]] QRect readoutTextRect() const;

    // The user x under a point in the box's coordinates (the centre of its pixel), by the
    // inverse of the drawing's mapping; the left edge's x when the scale has no width.
    [[nodiscard]] double userXAt(QPointF position) const;

    // Receives the pointer, the keys and menu requests; null for none. Not owned.
    void setReader(PictureReader *reader) { m_reader = reader; }

    // The focus rectangle, in the box's own coordinates: just inside the border.
    [[nodiscard]] QRect focusRect() const { return contentsRect(); }

    // Fixes the backing image's device pixel ratio instead of following the screen's
    // (0 follows the screen again), so high-density output can be checked offscreen.
    void setImageDevicePixelRatio(qreal ratio);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    struct Readout
    {
        float x;
        float y;
        QString text;
        std::optional<QPointF> pointer;
    };

    // Everything a drawing operation changes; a page is a second one.
    struct Drawing
    {
        Rasteriser raster;
        qreal ratio = 1;
        // The corners of the inner area in user coordinates; twips until Scale is called.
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

    void reallocate(Drawing &drawing) const;
    // The drawing, and the page's screen copy while a page is open.
    void reallocateAll();
    void paintReadout(QPainter &painter) const;
    // The widget point at the centre of the device pixel that holds a user point.
    [[nodiscard]] QPointF widgetPoint(float x, float y) const;
    // Where a menu opened from the keyboard appears: on the readout, or mid-picture.
    [[nodiscard]] QPoint menuPoint() const;
    void updateMapping(Drawing &drawing) const;
    [[nodiscard]] static int clampedWidth(int width);
    [[nodiscard]] static int deviceDiameter(const Drawing &drawing, int width);
    void moveTo(float x, float y, const DevicePoint &snapped);
    void paintSegment(DevicePoint a, DevicePoint b, QRgb color);
    // Whether a curve's next vertex on the current pixel would be merged away whole: its dot
    // and its segment both lie inside the last shape painted, a dot on that pixel.
    [[nodiscard]] bool repeatsVertex(int dotDiameter, int lineDiameter) const;
    void curveStep(CurvePen &pen, float x, float y);
    // The finite singles [from, to] around `at` that map into the device pixel [p, p + 1).
    static void pixelRange(double (Mapping::*device)(float) const, const Mapping &mapping, float at,
                           double p, float &from, float &to);

    Drawing m_drawing;
    // The drawing on screen while a page is open.
    std::optional<Drawing> m_shown;
    qreal m_fixedRatio = 0;
    QRgb m_background = 0;
    QRgb m_foreground = 0;
    std::optional<Readout> m_readout;
    PictureReader *m_reader = nullptr;
};

class PictureBox::CurvePen
{
public:
    void operator()(float x, float y)
    {
        // Quiet comparisons: a NaN fails them without raising the invalid flag that a pass
        // over the curve may be testing.
        if (m_repeat == Repeat::Range && std::islessequal(m_fromX, x) &&
            std::islessequal(x, m_toX) && std::islessequal(m_fromY, y) &&
            std::islessequal(y, m_toY)) {
            m_box->m_drawing.currentX = x;
            m_box->m_drawing.currentY = y;
            return;
        }
        m_box->curveStep(*this, x, y);
    }

private:
    friend class PictureBox;
    CurvePen() = default;

    PictureBox *m_box = nullptr;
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
    static constexpr int VerticesBeforeRange = 32;
    Repeat m_repeat = Repeat::No;
    DevicePoint m_pixel;
    int m_pixelVertices = 0;
    float m_fromX = 0.0f;
    float m_toX = 0.0f;
    float m_fromY = 0.0f;
    float m_toY = 0.0f;
};

} // namespace platform
