// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/graph/command.h"

#include "app/graph/drawing.h"
#include "platform/canvas.h"

namespace app {

// Refuses too fine a step before touching the canvas, then samples and draws on a hidden page, so
// a failure in either pass leaves the earlier graph showing.
GraphResult RunGraph(platform::Canvas &canvas, const core::LoanTerms &terms, double step)
{
    GraphResult result;
    result.setup = core::GraphSetupFor(terms, step);
    // An endless or minutes-long pass would freeze the window.
    if (!core::WithinVertexBound(result.setup.periods(), result.setup.step)) {
        result.tooManyVertices = true;
        return result;
    }
    canvas.BeginPage();
    canvas.Cls();
    result.failure = core::SampleGraph(result.setup);
    // DrawGraph scales by the extremes sampling found, so sampling must succeed first.
    if (result.failure == core::SumFailure::None) {
        const core::PassEnd curve = DrawGraph(canvas, result.setup);
        result.failure = curve.failure;
        result.vertexCount = curve.values;
    }
    // Covers both passes: DrawGraph may have replaced None with its own failure.
    if (result.failure != core::SumFailure::None) {
        canvas.DiscardPage();
    } else {
        canvas.ShowPage();
    }
    return result;
}

} // namespace app
