// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/curve_pen.h"

#include "platform/single_run.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

namespace {

// The finite singles around `at` that `device` (one axis of the canvas's mapping) maps into the
// device pixel [p, p + 1).
template <typename Device> UserSpan pixelRange(const Device &device, float at, double p)
{
    const auto inside = [&](float v) {
        const double d = device(v);
        return std::islessequal(p, d) && std::isless(d, p + 1.0);
    };
    // The user values of the pixel's two edges, were the mapping exact.
    const double origin = device(0.0f);
    const double scale = device(1.0f) - origin;
    return SingleRunAround(inside, at, (p - origin) / scale, (p + 1.0 - origin) / scale);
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
