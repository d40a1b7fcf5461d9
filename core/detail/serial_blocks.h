// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The block functions one value at a time: what a build without the vector library runs, and
// the kernels' tail where a block is shorter than one vector.

#include "core/detail/sum_block.h"
#include "core/detail/sum_flags.h"
#include "core/vertex_block.h"

#include <cmath>
#include <cstddef>

namespace core::detail {

// SumBlock without the padding past count.
inline void SerialSumBlock(const WidenedSum &sum, double x0, double increment, std::size_t count,
                           float *xs, float *ys)
{
    for (std::size_t k = 0; k < count; ++k) {
        xs[k] = static_cast<float>(x0 + static_cast<double>(k) * increment);
        ys[k] = SumStepsAt(sum, xs[k]);
    }
}

[[nodiscard]] inline BlockRange SerialRangeOf(const float *values, std::size_t count)
{
    BlockRange range{values[0], values[0], false};
    for (std::size_t i = 0; i < count; ++i) {
        range.anyNaN = range.anyNaN || std::isnan(values[i]);
        range.smallest = std::fmin(range.smallest, values[i]);
        range.largest = std::fmax(range.largest, values[i]);
    }
    return range;
}

[[nodiscard]] inline std::size_t SerialFirstEqual(const float *values, std::size_t count,
                                                  float value)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (values[i] == value) {
            return i;
        }
    }
    return count;
}

[[nodiscard]] inline std::size_t SerialFirstOutside(const float *xs, const float *ys,
                                                    std::size_t count, const VertexBox &box)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (!box.holds(xs[i], ys[i])) {
            return i;
        }
    }
    return count;
}

} // namespace core::detail
