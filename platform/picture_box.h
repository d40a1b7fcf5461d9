#pragma once

#include <QColor>
#include <QFrame>
#include <QImage>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <vector>

namespace platform {

// The drawing surface: a sunken frame whose inner area takes drawing operations in a
// user coordinate system. The drawing is kept in a backing image at the screen's
// device pixel ratio and repainted from it, so it survives being covered or
// minimised; only Cls clears it.
class PictureBox : public QFrame
{
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    // Clears the drawing to the background colour; the current position goes back to (0, 0).
    void Cls();

    // Makes (x1, y1) the upper-left and (x2, y2) the lower-right corner of the inner area.
    void Scale(float x1, float y1, float x2, float y2);

    // Pen width in (logical) pixels, at least 1.
    void setDrawWidth(int width);
    [[nodiscard]] int drawWidth() const;

    // A segment between two points in the given colour; the current position becomes (x2, y2).
    void Line(float x1, float y1, float x2, float y2, const QColor &color);
    // A segment from the current position to (x2, y2) in the foreground colour.
    void Line(float x2, float y2);
    // A round dot as wide as the pen in the foreground colour; the current position becomes (x, y).
    void PSet(float x, float y);
    // A curve: for each vertex (x, y) that next(x, y) yields until it returns false, the same
    // as setDrawWidth(dotWidth), PSet(currentX(), currentY()), setDrawWidth(lineWidth) and
    // Line(x, y). A vertex that all four would merge away, as nearly all of a dense curve's
    // are, costs two pixel tests and moves the current position. next must not use the picture.
    template <typename Next> void Curve(int dotWidth, int lineWidth, Next next);

    [[nodiscard]] float currentX() const;
    [[nodiscard]] float currentY() const;
    void setCurrentX(float x);
    void setCurrentY(float y);

    // The inner area's drawing at device resolution.
    [[nodiscard]] QImage image() const;

    // Repeated dots and segments on the same device pixels are merged by default, so a
    // curve of millions of vertices paints each pixel a bounded number of times. Turned
    // off, every operation is painted one by one (the reference in tests and benchmarks).
    void setMergeRepeats(bool merge);

    // Fixes the backing image's device pixel ratio instead of following the screen's
    // (0 follows the screen again), so high-density output can be checked offscreen.
    void setImageDevicePixelRatio(qreal ratio);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    // A user point in device pixels, snapped down to the pixel that holds it. Kept in
    // double so that infinities and far-off points never meet an int conversion.
    struct Snapped
    {
        double x = 0.0;
        double y = 0.0;
    };
    // One painted shape: a segment from a to b with a round pen, or a dot when a == b.
    struct Op
    {
        Snapped a;
        Snapped b;
        int diameter = 1;

        [[nodiscard]] bool isDot() const { return a.x == b.x && a.y == b.y; }
    };
    // The columns [begin, end) of one row of a disc mask.
    struct Span
    {
        int begin = 0;
        int end = 0;
    };
    static constexpr int MemoSize = 4;
    static constexpr int MaxDrawWidth = 32767;

    void reallocate();
    void updateMapping();
    [[nodiscard]] static int clampedWidth(int width);
    [[nodiscard]] int deviceDiameter(int width) const;
    // The unsnapped device coordinates of a user point; snap floors them.
    [[nodiscard]] double deviceX(float x) const;
    [[nodiscard]] double deviceY(float y) const;
    [[nodiscard]] Snapped snap(float x, float y) const;
    // Whether a curve's next vertex on the current pixel would be merged away whole: its dot
    // and its segment both repeat the last shape painted, a dot on that pixel.
    [[nodiscard]] bool repeatsVertex(int dotDiameter, int lineDiameter) const;
    void moveTo(float x, float y, const Snapped &snapped);
    void forgetPainted();
    // The fast path of a curve's repeated dots: a foreground dot of that diameter at `at` is
    // the same as the last shape painted, or of diameter 1 inside it.
    [[nodiscard]] bool repeatsLastDot(const Snapped &at, int diameter) const;
    [[nodiscard]] bool alreadyPainted(const Op &op) const;
    void remember(const Op &op);
    void paintSegment(Snapped a, Snapped b, QRgb color);
    void rasterise(const Op &op, QRgb color);
    const std::vector<Span> &discSpans(int diameter);

    QImage m_image;
    qreal m_ratio = 1;
    qreal m_fixedRatio = 0;
    bool m_blank = true;
    QRgb m_background = 0;
    QRgb m_foreground = 0;

    // The corners of the inner area in user coordinates; twips until Scale is called.
    bool m_userScale = false;
    float m_scaleLeft = 0.0f;
    float m_scaleTop = 0.0f;
    float m_scaleRight = 0.0f;
    float m_scaleBottom = 0.0f;
    double m_factorX = 0.0;
    double m_offsetX = 0.0;
    double m_factorY = 0.0;
    double m_offsetY = 0.0;

    int m_drawWidth = 1;
    int m_diameter = 1;
    float m_currentX = 0.0f;
    float m_currentY = 0.0f;
    Snapped m_currentSnapped;
    bool m_currentSnappedValid = false;

    // The last shapes painted in m_paintedColor with nothing of another colour since.
    bool m_merge = true;
    QRgb m_paintedColor = 0;
    Op m_painted[MemoSize];
    int m_paintedCount = 0;
    int m_paintedNext = 0;

    std::unordered_map<int, std::vector<Span>> m_discs;
};

inline int PictureBox::clampedWidth(int width)
{
    return std::clamp(width, 1, MaxDrawWidth);
}

inline int PictureBox::deviceDiameter(int width) const
{
    return std::max(1, qRound(width * m_ratio));
}

inline double PictureBox::deviceX(float x) const
{
    return (double(x) - double(m_scaleLeft)) * m_factorX + m_offsetX;
}

inline double PictureBox::deviceY(float y) const
{
    return (double(y) - double(m_scaleTop)) * m_factorY + m_offsetY;
}

template <typename Next> void PictureBox::Curve(int dotWidth, int lineWidth, Next next)
{
    const int dotDiameter = deviceDiameter(clampedWidth(dotWidth));
    const int lineDiameter = deviceDiameter(clampedWidth(lineWidth));
    // While repeating, the device pixel [left, right) x [top, bottom) of the current position.
    bool repeating = false;
    double left = 0.0, right = 0.0, top = 0.0, bottom = 0.0;
    float x = 0.0f, y = 0.0f;
    while (next(x, y)) {
        if (repeating) {
            // Quiet comparisons: a NaN fails them without raising the invalid flag that a pass
            // over the curve may be testing. The pen widths are lineWidth since the last vertex.
            const double dx = deviceX(x), dy = deviceY(y);
            if (std::islessequal(left, dx) && std::isless(dx, right) && std::islessequal(top, dy) &&
                std::isless(dy, bottom)) {
                m_currentX = x;
                m_currentY = y;
                continue;
            }
        }
        setDrawWidth(dotWidth);
        PSet(m_currentX, m_currentY);
        setDrawWidth(lineWidth);
        Line(x, y);
        repeating = repeatsVertex(dotDiameter, lineDiameter);
        if (repeating) {
            // Snapped values are whole numbers; beyond 2^53 the range may come out empty,
            // which only sends every vertex the long way.
            left = m_currentSnapped.x;
            right = left + 1.0;
            top = m_currentSnapped.y;
            bottom = top + 1.0;
        }
    }
}

} // namespace platform
