// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/accrued_sum.h"
#include "core/loan_terms.h"
#include "core/sampling.h"

#include <cstdint>

namespace platform {
class Canvas;
}

namespace app {

struct GraphResult
{
    // The step gives more than MaxGraphVertices vertices: nothing was drawn, the canvas is as it
    // was.
    bool tooManyVertices = false;
    // The first failure of s, sampling or drawing; the canvas shows the graph before this one.
    core::SumFailure failure = core::SumFailure::None;
    // The graph's numbers, sampled.
    core::GraphSetup setup;
    // The curve's vertices (the failing one included).
    std::uint64_t vertexCount = 0;

    [[nodiscard]] bool drawn() const
    {
        return !tooManyVertices && failure == core::SumFailure::None;
    }
};

// The graph command: the vertex bound, then on a page out of sight (BeginPage) the canvas
// cleared, the sampling pass and the drawing (DrawGraph); the page is shown when the graph is
// whole and discarded when s fails. The largest sum is setup.largestSum.
[[nodiscard]] GraphResult RunGraph(platform::Canvas &canvas, const core::LoanTerms &terms,
                                   double step);

} // namespace app
