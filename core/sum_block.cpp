// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Which form of the block functions runs: with Highway, the kernels of the best instruction set
// the processor runs, chosen at the first call; without, the serial forms.

#if defined(ACCRUAL_VECTOR_PASSES)
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "core/detail/sum_block_kernels-inl.h"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>

#include "core/detail/portable_targets.h"
#include "core/detail/sum_block_kernels-inl.h"
#else
#include "core/detail/serial_blocks.h"
#endif

#include "core/detail/sum_block.h"
#include "core/vertex_block.h"

#if !defined(ACCRUAL_VECTOR_PASSES) || HWY_ONCE

namespace core {

namespace detail {

#if defined(ACCRUAL_VECTOR_PASSES)

bool VectorPasses()
{
    // Asked once: the library detects the processor anew at each asking, and CPUID under a
    // hypervisor costs tens of microseconds, more than a small graph's passes.
    static const bool vector = (hwy::SupportedTargets() & ~PortableTargets) != 0;
    return vector;
}

HWY_EXPORT(SumBlockOn);
HWY_EXPORT(RangeOfOn);
HWY_EXPORT(FirstEqualOn);
HWY_EXPORT(FirstOutsideOn);

void SumBlock(const WidenedSum &sum, double x0, double increment, std::size_t count, float *xs,
              float *ys)
{
    HWY_DYNAMIC_DISPATCH(SumBlockOn)(sum, x0, increment, count, xs, ys);
}

BlockRange RangeOf(const float *values, std::size_t count)
{
    return HWY_DYNAMIC_DISPATCH(RangeOfOn)(values, count);
}

std::size_t FirstEqual(const float *values, std::size_t count, float value)
{
    return HWY_DYNAMIC_DISPATCH(FirstEqualOn)(values, count, value);
}

namespace {

std::size_t firstOutsideAny(const float *xs, const float *ys, std::size_t count,
                            const VertexBox &box)
{
    return HWY_DYNAMIC_DISPATCH(FirstOutsideOn)(xs, ys, count, box);
}

} // namespace

#else

bool VectorPasses()
{
    return false;
}

// Without the vector library the passes do not use blocks; these serve the tests of the pieces.
void SumBlock(const WidenedSum &sum, double x0, double increment, std::size_t count, float *xs,
              float *ys)
{
    SerialSumBlock(sum, x0, increment, count, xs, ys);
}

BlockRange RangeOf(const float *values, std::size_t count)
{
    return SerialRangeOf(values, count);
}

std::size_t FirstEqual(const float *values, std::size_t count, float value)
{
    return SerialFirstEqual(values, count, value);
}

namespace {

std::size_t firstOutsideAny(const float *xs, const float *ys, std::size_t count,
                            const VertexBox &box)
{
    return SerialFirstOutside(xs, ys, count, box);
}

} // namespace

#endif

} // namespace detail

std::size_t FirstOutside(const float *xs, const float *ys, std::size_t count, const VertexBox &box)
{
    return detail::firstOutsideAny(xs, ys, count, box);
}

} // namespace core

#endif
