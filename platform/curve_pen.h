// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/canvas.h"
#include "platform/rasteriser.h"

#include "core/vertex_block.h"

#include <cstddef>

namespace platform {

// A curve on a canvas from its current position, one vertex a call: pen(x, y) is the same as
// setDrawWidth(dotWidth), PSet(currentX(), currentY()), setDrawWidth(lineWidth) and Line(x, y).
// A vertex that all four would merge away, as nearly all of a dense curve's are, costs a pixel
// test. A copy of the pen taken before its first vertex draws the curve again from the same
// start. Nothing else may draw on the canvas while the pen is in use.
class CurvePen
{
public:
    CurvePen(Canvas &canvas, int dotWidth, int lineWidth);

    void operator()(float x, float y)
    {
        if (m_repeat == Repeat::Range && m_box.holds(x, y)) {
            m_canvas->moveOnCurrentPixel(x, y);
            return;
        }
        step(x, y);
    }

    // The same as a call for each vertex; the runs that stay on the current pixel are found a
    // block at a time.
    void block(const float *xs, const float *ys, std::size_t count);

private:
    // A vertex that the range does not merge away.
    void step(float x, float y);

    Canvas *m_canvas;
    int m_dotWidth;
    int m_lineWidth;
    float m_startX;
    float m_startY;
    bool m_started = false;
    // Whether the next vertex on the current pixel would be merged away whole. Pixel: that
    // pixel is known; Range: so are the user coordinates that fall on it (m_box), searched once
    // a few vertices landed there, for a sparse curve would waste the search.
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
    core::VertexBox m_box{1.0f, 0.0f, 1.0f, 0.0f};
};

} // namespace platform
