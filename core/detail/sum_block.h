// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The vector side of a graph pass (graph_pass.h): s over a block of counter values whose x
// follows in closed form, and the reductions the sampling pass takes over such a block. The
// kernels are in sum_block_kernels-inl.h, their one-value-at-a-time forms in serial_blocks.h,
// the choice between them in sum_block.cpp.

#include "core/detail/sum_flags.h"

#include <cstddef>

namespace core::detail {

// The most values one block holds; its buffers take BlockPadding more, for the vector unit
// runs over whole vectors.
inline constexpr std::size_t BlockCapacity = 1024;
inline constexpr std::size_t BlockPadding = 16;

// Whether the passes run in blocks: the build has the vector library and the processor one of
// its vector instruction sets (SSSE3 or later). Without, the passes stay serial: the library's
// portable fallback saturates a double beyond the single range instead of overflowing.
[[nodiscard]] bool VectorPasses();

// For k < count (1 to BlockCapacity): xs[k] = x0 + k increment rounded to single, ys[k] = s at
// xs[k], the steps of SumStepsAt in its order, with no fused multiply-add. x0 + k increment must
// be exact in double (the caller's closed form makes it so). The lanes past count repeat the last
// value, so they raise no flag that the real ones do not.
void SumBlock(const WidenedSum &sum, double x0, double increment, std::size_t count, float *xs,
              float *ys);

// The smallest and largest of values[0, count), and whether any is NaN (then the two others
// mean nothing). Raises no flag.
struct BlockRange
{
    float smallest;
    float largest;
    bool anyNaN;
};
[[nodiscard]] BlockRange RangeOf(const float *values, std::size_t count);

// The first i < count with values[i] == value, or count. value must not be NaN.
[[nodiscard]] std::size_t FirstEqual(const float *values, std::size_t count, float value);

} // namespace core::detail
