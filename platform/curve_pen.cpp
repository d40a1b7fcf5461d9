// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/curve_pen.h"

#include "core/ordered_key.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

namespace {

// The user values [from, to] on one axis that fall on one device pixel; none when from > to.
struct UserSpan
{
    float from = 1.0f;
    float to = 0.0f;
};

// The finite singles around `at` that `device` (one axis of the canvas's mapping) maps into the
// device pixel [p, p + 1).
template <typename Device> UserSpan pixelRange(const Device &device, float at, double p)
{
    // Every step of the mapping rounds monotonically, so the singles that land on one pixel
    // form one run of the ordered singles. Their keys find its two ends exactly: the end next
    // to the inverted mapping, checked and moved a few singles, or else a binary search.
    const auto key = [](float v) { return std::int64_t{core::OrderedKey(v)}; };
    const auto single = [](std::int64_t k) {
        return core::SingleOfKey(static_cast<std::int32_t>(k));
    };
    const auto inside = [&](std::int64_t k) {
        const double v = device(single(k));
        return std::islessequal(p, v) && std::isless(v, p + 1.0);
    };
    const std::int64_t lowest = key(-std::numeric_limits<float>::max());
    const std::int64_t highest = key(std::numeric_limits<float>::max());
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
    const double origin = device(0.0f);
    const double scale = device(1.0f) - origin;
    const double a = (p - origin) / scale, b = (p + 1.0 - origin) / scale;
    return {single(end(start, lowest, std::min(a, b))),
            single(end(start, highest, std::max(a, b)))};
}

} // namespace

CurvePen::CurvePen(Canvas &canvas, int dotWidth, int lineWidth)
    : m_canvas(&canvas), m_dotWidth(dotWidth), m_lineWidth(lineWidth), m_startX(canvas.currentX()),
      m_startY(canvas.currentY())
{
}

void CurvePen::step(float x, float y)
{
    Canvas &canvas = *m_canvas;
    if (m_repeat == Repeat::Pixel) {
        // Quiet comparisons: a NaN fails them without raising the invalid flag that a pass over
        // the curve may be testing.
        const double dx = canvas.deviceX(x), dy = canvas.deviceY(y);
        if (std::islessequal(m_pixel.x, dx) && std::isless(dx, m_pixel.x + 1.0) &&
            std::islessequal(m_pixel.y, dy) && std::isless(dy, m_pixel.y + 1.0)) {
            canvas.moveOnCurrentPixel(x, y);
            // A pixel that keeps taking vertices is worth the search of its range.
            if (++m_pixelVertices == VerticesBeforeRange) {
                const UserSpan spanX =
                    pixelRange([&](float v) { return canvas.deviceX(v); }, x, m_pixel.x);
                const UserSpan spanY =
                    pixelRange([&](float v) { return canvas.deviceY(v); }, y, m_pixel.y);
                m_box = {spanX.from, spanX.to, spanY.from, spanY.to};
                m_repeat = Repeat::Range;
            }
            return;
        }
    }
    if (!m_started) {
        // A copy taken before the first vertex starts where the original started.
        canvas.setCurrentX(m_startX);
        canvas.setCurrentY(m_startY);
        m_started = true;
    }
    canvas.setDrawWidth(m_dotWidth);
    canvas.PSet(canvas.currentX(), canvas.currentY());
    canvas.setDrawWidth(m_lineWidth);
    canvas.Line(x, y);
    // Snapped values are whole numbers; beyond 2^53 the pixel's range may come out empty,
    // which only sends every vertex the long way.
    m_repeat = canvas.dotRepeatsAtCurrent(m_dotWidth) && canvas.dotRepeatsAtCurrent(m_lineWidth)
                   ? Repeat::Pixel
                   : Repeat::No;
    m_pixel = canvas.currentPixel();
    m_pixelVertices = 0;
}

void CurvePen::block(const float *xs, const float *ys, std::size_t count)
{
    for (std::size_t i = 0; i < count;) {
        if (m_repeat == Repeat::Range) {
            const std::size_t out = i + core::FirstOutside(xs + i, ys + i, count - i, m_box);
            if (out > i) {
                m_canvas->moveOnCurrentPixel(xs[out - 1], ys[out - 1]);
                i = out;
                continue;
            }
        }
        (*this)(xs[i], ys[i]);
        ++i;
    }
}

} // namespace platform
