// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>

namespace core {

// A box of user coordinates, its bounds included; from > to on either axis makes it empty.
struct VertexBox
{
    float fromX;
    float toX;
    float fromY;
    float toY;
};

// The first i < count whose vertex (xs[i], ys[i]) lies outside box (a NaN lies outside), or
// count. On the SSE instruction sets a NaN raises the invalid flag (their comparisons signal);
// a pass's visitor may call it all the same: NaN sums come only from infinite or NaN arguments,
// and the flag only sends the pass the checked way, which gives the same vertices.
[[nodiscard]] std::size_t FirstOutside(const float *xs, const float *ys, std::size_t count,
                                       const VertexBox &box);

} // namespace core
