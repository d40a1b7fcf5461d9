// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// A device pixel, snapped: a whole number kept in double, so that infinities and far-off
// points never meet an int conversion.
struct DevicePoint
{
    double x = 0.0;
    double y = 0.0;
};

// Paints round-pen segments and dots into a plain RGB32 image, needing neither a widget nor
// an application. Shapes that would paint nothing new (the same pixels in the same colour
// with nothing else painted since) are merged away, so a dense curve paints each pixel a
// bounded number of times; turned off, every shape is painted (the reference).
class Rasteriser
{
public:
    // The widest pen stamped, in device pixels; a wider one is stamped this wide.
    static constexpr int MaxDiameter = 256;

    Rasteriser() = default;
    // Paints into image; blank says whether it holds no drawing yet.
    explicit Rasteriser(QImage image, bool blank = true);

    // The pixels; a fill not yet needed is made first.
    [[nodiscard]] const QImage &image() const;
    [[nodiscard]] QSize size() const { return m_image.size(); }
    // Whether nothing was painted since the last fill.
    [[nodiscard]] bool blank() const { return m_blank; }
    // The colour of a fill whose pixels are not made yet: until a shape is painted or the
    // pixels are asked for, a blank image is this colour without its pixels being written.
    [[nodiscard]] std::optional<QRgb> pendingFill() const { return m_pendingFill; }

    void fill(QRgb color);
    void setMergeRepeats(bool merge);
    [[nodiscard]] bool mergeRepeats() const { return m_merge; }
    void forgetPainted();

    // The segment a-b, a dot when a == b, with a round pen of the given diameter. Returns
    // the device rectangle that may have changed; empty when nothing was painted.
    QRect paint(DevicePoint a, DevicePoint b, int diameter, QRgb color);
    // How many shapes were asked about, painted or found merged away (paint and
    // repeatsLastDot): what a curve costs.
    [[nodiscard]] std::uint64_t shapesAsked() const { return m_asked; }

    // Whether a dot at `at` would change nothing: it lies inside the last shape painted, a
    // dot of this colour. Decided from the two discs' spans, whatever their diameters.
    [[nodiscard]] bool repeatsLastDot(DevicePoint at, int diameter, QRgb color) const;

private:
    // The columns [begin, end) of one row of a disc mask.
    struct Span
    {
        int begin = 0;
        int end = 0;
    };
    // One painted shape: a segment from a to b with a round pen, or a dot when a == b.
    struct Op
    {
        DevicePoint a;
        DevicePoint b;
        int diameter = 1;

        [[nodiscard]] bool isDot() const { return a.x == b.x && a.y == b.y; }
    };
    static constexpr int MemoSize = 4;

    [[nodiscard]] bool alreadyPainted(const Op &op) const;
    void remember(const Op &op);
    // Cuts the segment to the box `margin` pixels around the image; false when none is left.
    [[nodiscard]] bool clip(const Op &op, double margin, double &x0, double &y0, double &x1,
                            double &y1) const;
    // The image's pixels as the stamping writes them.
    struct Target
    {
        QRgb *bits;
        qsizetype stride;
        int width;
        int height;
    };
    static void stamp(const Target &target, int x, int y, int diameter,
                      const std::vector<Span> &disc, QRgb color);
    void walkLine(QPoint from, QPoint to, int diameter, QRgb color);
    [[nodiscard]] QRect dirtyRect(QPoint from, QPoint to, int diameter) const;
    [[nodiscard]] bool discWithin(DevicePoint p, int d, DevicePoint q, int outer) const;
    [[nodiscard]] const std::vector<Span> &discSpans(int diameter) const;

    void makePendingFill() const;

    mutable QImage m_image;
    mutable std::optional<QRgb> m_pendingFill;
    bool m_blank = true;
    mutable std::uint64_t m_asked = 0;

    // The last shapes painted in m_paintedColor with nothing of another colour since.
    bool m_merge = true;
    QRgb m_paintedColor = 0;
    Op m_painted[MemoSize];
    int m_paintedCount = 0;
    int m_paintedNext = 0;

    mutable std::array<std::vector<Span>, MaxDiameter + 1> m_discs;
};

} // namespace platform
