#pragma once

#include <QColor>
#include <QFrame>
#include <QImage>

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

    // Clears the drawing to the background colour.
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

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
};

} // namespace platform
