#pragma once

#include <QColor>
#include <QFrame>
#include <QImage>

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

    void reallocate();
    void updateMapping();
    [[nodiscard]] int deviceDiameter(int width) const;
    [[nodiscard]] Snapped snap(float x, float y) const;
    void moveTo(float x, float y, const Snapped &snapped);
    void forgetPainted();
    // The fast path of a curve's repeated dots: the same foreground dot as the last shape
    // painted, or a dot of width 1 inside it.
    [[nodiscard]] bool repeatsLastDot(const Snapped &at) const;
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

} // namespace platform
