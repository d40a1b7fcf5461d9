// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/segment_clip.h"

namespace platform {

// Narrows the range 0 to 1 edge by edge: an edge the segment crosses inwards (p < 0) can raise
// enter, one it crosses outwards can lower leave.
std::optional<SegmentCut> ClipSegment(double x0, double y0, double x1, double y1,
                                      const ClipBox &box)
{
    const double dx = x1 - x0, dy = y1 - y0;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x0 - box.lowX, box.highX - x0, y0 - box.lowY, box.highY - y0};
    SegmentCut cut;
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0.0) {
            // Parallel to this edge: wholly outside it, or no cut.
            if (q[i] < 0.0) {
                return std::nullopt;
            }
            continue;
        }
        // From (-5, 0) to (15, 0) in a box with x from 0 to 10, the enter is 5/20 = 0.25 and the
        // leave 15/20 = 0.75.
        const double t = q[i] / p[i];
        if (p[i] < 0.0 && t > cut.enter) {
            cut.enter = t;
            cut.enterEdge = i;
        } else if (p[i] > 0.0 && t < cut.leave) {
            cut.leave = t;
            cut.leaveEdge = i;
        }
    }
    if (!(cut.enter <= cut.leave)) {
        return std::nullopt;
    }
    return cut;
}

} // namespace platform
