// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cmath>
#include <cstddef>

namespace core {

// A box of user coordinates, its bounds included; from > to on either axis makes it empty.
struct VertexBox
{
    float fromX;
    float toX;
    float fromY;
    float toY;

    // Whether the vertex (x, y) lies in the box. Quiet comparisons: a NaN lies outside without
    // raising the invalid flag that a pass may be testing.
    [[nodiscard]] bool holds(float x, float y) const
    {
        return std::islessequal(fromX, x) && std::islessequal(x, toX) &&
               std::islessequal(fromY, y) && std::islessequal(y, toY);
    }
};

// The first i < count whose vertex (xs[i], ys[i]) lies outside box (a NaN lies outside), or
// count. Raises no floating-point flag, so a pass's visitor may call it.
[[nodiscard]] std::size_t FirstOutside(const float *xs, const float *ys, std::size_t count,
                                       const VertexBox &box);

} // namespace core
