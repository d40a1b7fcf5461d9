// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/accrued_sum.h"
#include "core/pass_mode.h"
#include "core/sampling.h"

namespace platform {
class Canvas;
}

namespace app {

// The drawing half of the graph command, on a canvas cleared (Cls) after SamplingPass: the
// coordinate system (0, largestSum)-(periods, 0), the two green guide lines, the marker at
// (smallestAt, s at smallestAt) and the curve, its counter summed in double, with a dot on
// every vertex but the last. Stops at the first failure of s; what it drew by then is not to
// be shown (the graph command draws on a page and discards it). Returns that failure and the
// curve's vertices, the failing one included. mode says how the curve's pass runs
// (core/graph_pass.h).
[[nodiscard]] core::PassEnd DrawGraph(platform::Canvas &canvas, const core::GraphSetup &setup,
                                      core::PassMode mode = core::PassMode::Blocks);

} // namespace app
