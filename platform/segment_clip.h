// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

namespace platform {

// A box with its edges included: lowX <= x <= highX, lowY <= y <= highY.
struct ClipBox
{
    double lowX;
    double highX;
    double lowY;
    double highY;
};

// The part of a segment from (x0, y0) to (x1, y1) that lies in a box: the points
// (x0, y0) + t (x1 - x0, y1 - y0) for enter <= t <= leave. An end that an edge cuts names it, in
// ClipBox's order (0 lowX, 1 highX, 2 lowY, 3 highY); an end inside the box has -1 and its
// parameter 0 or 1.
struct SegmentCut
{
    double enter = 0.0;
    double leave = 1.0;
    int enterEdge = -1;
    int leaveEdge = -1;
};

// Cuts the segment to the box (Liang-Barsky, in double). Returns nothing when none of it lies
// inside. The coordinates must be finite.
[[nodiscard]] std::optional<SegmentCut> ClipSegment(double x0, double y0, double x1, double y1,
                                                    const ClipBox &box);

} // namespace platform
