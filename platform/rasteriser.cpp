// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/rasteriser.h"

#include "platform/segment_clip.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

namespace platform {

namespace {

// A closed range check that is false for NaN.
bool within(double v, double lo, double hi)
{
    return v >= lo && v <= hi;
}

bool finite(DevicePoint p)
{
    return std::isfinite(p.x) && std::isfinite(p.y);
}

} // namespace

Rasteriser::Rasteriser(QImage image, bool blank) : m_image(std::move(image)), m_blank(blank) {}

const QImage &Rasteriser::image() const
{
    makePendingFill();
    return m_image;
}

// Writing every pixel of a large picture is the dearest part of clearing it, and a blank one
// is often shown, or cleared again, before anything is painted on it.
void Rasteriser::fill(QRgb color)
{
    m_pendingFill = color;
    m_blank = true;
    forgetPainted();
}

void Rasteriser::makePendingFill() const
{
    if (m_pendingFill) {
        m_image.fill(*m_pendingFill);
        m_pendingFill.reset();
    }
}

void Rasteriser::setMergeRepeats(bool merge)
{
    m_merge = merge;
    forgetPainted();
}

void Rasteriser::forgetPainted()
{
    m_paintedCount = 0;
    m_paintedNext = 0;
}

QRect Rasteriser::paint(DevicePoint a, DevicePoint b, int diameter, QRgb color)
{
    ++m_asked;
    // A vertex that is not a number or infinite is not drawn; the curve breaks there.
    if (!finite(a) || !finite(b)) {
        return {};
    }
    // One direction per pair of end points, so that a segment and its reverse paint the
    // same pixels.
    if (b.x < a.x || (b.x == a.x && b.y < a.y)) {
        std::swap(a, b);
    }
    const Op op{a, b, std::clamp(diameter, 1, MaxDiameter)};
    if (m_merge) {
        // Painting the same pixels again in the same colour changes nothing; any other
        // colour could have covered them since, so it starts the memo afresh.
        if (color != m_paintedColor) {
            forgetPainted();
            m_paintedColor = color;
        } else if (alreadyPainted(op)) {
            return {};
        }
        remember(op);
    }
    // Far enough out that a pen stamp centred there cannot reach the image.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    if (!clip(op, op.diameter + 2.0, x0, y0, x1, y1)) {
        return {};
    }
    const QPoint from(static_cast<int>(x0), static_cast<int>(y0));
    const QPoint to(static_cast<int>(x1), static_cast<int>(y1));
    makePendingFill();
    walkLine(from, to, op.diameter, color);
    m_blank = false;
    return dirtyRect(from, to, op.diameter);
}

bool Rasteriser::repeatsLastDot(DevicePoint at, int diameter, QRgb color) const
{
    ++m_asked;
    if (!m_merge || m_paintedCount == 0 || m_paintedColor != color) {
        return false;
    }
    const Op &last = m_painted[(m_paintedNext + MemoSize - 1) % MemoSize];
    return last.isDot() &&
           discWithin(at, std::clamp(diameter, 1, MaxDiameter), last.a, last.diameter);
}

bool Rasteriser::alreadyPainted(const Op &op) const
{
    for (int i = 0; i < m_paintedCount; ++i) {
        const Op &done = m_painted[i];
        if (done.a.x != op.a.x || done.a.y != op.a.y || done.b.x != op.b.x || done.b.y != op.b.y) {
            continue;
        }
        // A dot of width 1 is its anchor pixel, which every wider dot covers.
        if (done.diameter == op.diameter || (op.diameter == 1 && op.isDot())) {
            return true;
        }
    }
    return false;
}

void Rasteriser::remember(const Op &op)
{
    m_painted[m_paintedNext] = op;
    m_paintedNext = (m_paintedNext + 1) % MemoSize;
    m_paintedCount = std::min(m_paintedCount + 1, MemoSize);
}

bool Rasteriser::clip(const Op &op, double margin, double &x0, double &y0, double &x1,
                      double &y1) const
{
    const double loX = -margin, hiX = m_image.width() - 1 + margin;
    const double loY = -margin, hiY = m_image.height() - 1 + margin;
    x0 = op.a.x;
    y0 = op.a.y;
    x1 = op.b.x;
    y1 = op.b.y;
    if (op.isDot()) {
        return within(x0, loX, hiX) && within(y0, loY, hiY);
    }
    // The end points stay exact where nothing is cut.
    const std::optional<SegmentCut> cut = ClipSegment(x0, y0, x1, y1, {loX, hiX, loY, hiY});
    if (!cut) {
        return false;
    }
    const double dx = x1 - x0, dy = y1 - y0;
    // A cut end lies on its edge exactly; its other coordinate is interpolated from the
    // nearer end, which keeps huge far ends from swamping it.
    const double edges[4] = {loX, hiX, loY, hiY};
    auto cutPoint = [&](double t, int edge, double &x, double &y) {
        const bool fromStart = t <= 0.5;
        x = edge == 0 || edge == 1 ? edges[edge]
            : fromStart            ? op.a.x + t * dx
                                   : op.b.x - (1.0 - t) * dx;
        y = edge == 2 || edge == 3 ? edges[edge]
            : fromStart            ? op.a.y + t * dy
                                   : op.b.y - (1.0 - t) * dy;
        x = std::clamp(std::floor(x), loX, hiX);
        y = std::clamp(std::floor(y), loY, hiY);
    };
    if (cut->enterEdge >= 0) {
        cutPoint(cut->enter, cut->enterEdge, x0, y0);
    }
    if (cut->leaveEdge >= 0) {
        cutPoint(cut->leave, cut->leaveEdge, x1, y1);
    }
    // Next to a much farther end, the parameter of a far end's cut can round to 0 or 1,
    // leaving that end uncut; keep it at the margin all the same.
    x0 = std::clamp(x0, loX, hiX);
    y0 = std::clamp(y0, loY, hiY);
    x1 = std::clamp(x1, loX, hiX);
    y1 = std::clamp(y1, loY, hiY);
    return true;
}

void Rasteriser::stamp(const Target &target, int x, int y, int diameter,
                       const std::vector<Span> &disc, QRgb color)
{
    if (diameter == 1) {
        if (x >= 0 && x < target.width && y >= 0 && y < target.height) {
            target.bits[y * target.stride + x] = color;
        }
        return;
    }
    const int anchor = diameter / 2;
    const int firstRow = std::max(0, anchor - y);
    const int lastRow = std::min(diameter, target.height - y + anchor);
    for (int row = firstRow; row < lastRow; ++row) {
        const int from = std::max(0, x - anchor + disc[row].begin);
        const int to = std::min(target.width, x - anchor + disc[row].end);
        if (from < to) {
            QRgb *line = target.bits + (y - anchor + row) * target.stride;
            std::fill(line + from, line + to, color);
        }
    }
}

void Rasteriser::walkLine(QPoint from, QPoint to, int diameter, QRgb color)
{
    const std::vector<Span> &disc = discSpans(diameter);
    // Fetched once: each is a call into QImage.
    const Target target{reinterpret_cast<QRgb *>(m_image.bits()),
                        m_image.bytesPerLine() / qsizetype(sizeof(QRgb)), m_image.width(),
                        m_image.height()};
    // Bresenham over whole device pixels.
    const int sx = from.x() < to.x() ? 1 : -1, sy = from.y() < to.y() ? 1 : -1;
    const int adx = std::abs(to.x() - from.x()), ady = -std::abs(to.y() - from.y());
    int err = adx + ady;
    int x = from.x(), y = from.y();
    for (;;) {
        stamp(target, x, y, diameter, disc, color);
        if (x == to.x() && y == to.y()) {
            break;
        }
        const int e2 = 2 * err;
        if (e2 >= ady) {
            err += ady;
            x += sx;
        }
        if (e2 <= adx) {
            err += adx;
            y += sy;
        }
    }
}

QRect Rasteriser::dirtyRect(QPoint from, QPoint to, int diameter) const
{
    const int anchor = diameter / 2;
    const int reach = diameter - anchor;
    return QRect(QPoint(std::min(from.x(), to.x()) - anchor, std::min(from.y(), to.y()) - anchor),
                 QPoint(std::max(from.x(), to.x()) + reach, std::max(from.y(), to.y()) + reach));
}

bool Rasteriser::discWithin(DevicePoint p, int d, DevicePoint q, int outer) const
{
    if (!finite(p) || !finite(q)) {
        return false;
    }
    // The inner disc's top-left corner relative to the outer one's.
    const double left = (p.x - d / 2) - (q.x - outer / 2);
    const double top = (p.y - d / 2) - (q.y - outer / 2);
    if (!(left >= 0.0 && top >= 0.0 && left + d <= outer && top + d <= outer)) {
        return false;
    }
    const int dx = static_cast<int>(left), dy = static_cast<int>(top);
    const std::vector<Span> &inner = discSpans(d);
    const std::vector<Span> &around = discSpans(outer);
    for (int row = 0; row < d; ++row) {
        const Span s = inner[static_cast<std::size_t>(row)];
        const Span o = around[static_cast<std::size_t>(row + dy)];
        if (s.begin < s.end && (s.begin + dx < o.begin || s.end + dx > o.end)) {
            return false;
        }
    }
    return true;
}

const std::vector<Rasteriser::Span> &Rasteriser::discSpans(int diameter) const
{
    std::vector<Span> &spans = m_discs[static_cast<std::size_t>(diameter)];
    if (!spans.empty()) {
        return spans;
    }
    // The pixels of a d x d box whose centres lie inside the circle of diameter d.
    spans.resize(static_cast<std::size_t>(diameter));
    const double radius = diameter / 2.0;
    for (int row = 0; row < diameter; ++row) {
        const double dy = row + 0.5 - radius;
        int begin = diameter, end = 0;
        for (int col = 0; col < diameter; ++col) {
            const double dx = col + 0.5 - radius;
            if (dx * dx + dy * dy <= radius * radius) {
                begin = std::min(begin, col);
                end = std::max(end, col + 1);
            }
        }
        spans[static_cast<std::size_t>(row)] = Span{begin, std::max(begin, end)};
    }
    return spans;
}

} // namespace platform
