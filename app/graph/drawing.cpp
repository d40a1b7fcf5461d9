// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/graph/drawing.h"

#include "core/graph_pass.h"
#include "platform/canvas.h"
#include "platform/curve_pen.h"

#include <QColor>

namespace app {

namespace {

// Sets the user coordinates, then draws the guides, the marker and the curve. The canvas carries
// state between these steps: the current point, and the draw width, which goes back to LineWidth
// after each thicker item. A failure of s at the marker or at zero ends the drawing before the
// curve's pass.
constexpr int GuideWidth = 2;
constexpr int MarkerWidth = 8;
constexpr int DotWidth = 5;
constexpr int LineWidth = 1;
constexpr double GuideFactor = 0.01;

} // namespace

core::PassEnd DrawGraph(platform::Canvas &canvas, const core::GraphSetup &setup,
                        core::PassMode mode)
{
    const float periods = static_cast<float>(setup.periods());
    canvas.Scale(0.0f, setup.largestSum, periods, 0.0f);

    const QColor guide(0, 255, 0);
    canvas.setDrawWidth(GuideWidth);
    // One percent in from the axis: a largest sum of 5000 puts this line at 50, and 200 periods
    // put the upright one at 2.
    const float h = static_cast<float>(static_cast<double>(setup.largestSum) * GuideFactor);
    canvas.Line(0.0f, h, periods, h, guide);
    const float v = static_cast<float>(static_cast<double>(setup.periods()) * GuideFactor);
    canvas.Line(v, 0.0f, v, setup.largestSum, guide);
    canvas.setDrawWidth(LineWidth);

    canvas.setCurrentX(setup.smallestAt);
    const core::SumResult marker = core::s(setup.terms, setup.smallestAt);
    if (!marker.ok()) {
        return {.failure = marker.failure};
    }
    canvas.setCurrentY(marker.value);
    canvas.setDrawWidth(MarkerWidth);
    canvas.PSet(canvas.currentX(), canvas.currentY());
    canvas.setDrawWidth(LineWidth);

    // The curve goes on from the current point, so that point moves from the marker to the sum at
    // zero; otherwise the first stroke would start at the marker.
    canvas.setCurrentX(0.0f);
    const core::SumResult start = core::s(setup.terms, 0.0f);
    if (!start.ok()) {
        return {.failure = start.failure};
    }
    canvas.setCurrentY(start.value);

    // Each vertex dots the one reached before it and draws on to it, so the last has no dot.
    platform::CurvePen pen(canvas, DotWidth, LineWidth);
    return core::GraphPass<core::Counter::Double>(core::SumArgumentsOf(setup.terms),
                                                  setup.periods(), setup.step, pen, mode);
}

} // namespace app
