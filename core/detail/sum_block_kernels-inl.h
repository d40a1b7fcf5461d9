// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The block functions on the vector unit, compiled once per instruction set that Highway knows
// (SSSE3, SSE4, AVX2, AVX-512) by sum_block.cpp. Every lane does the same IEEE operations as
// the serial code, so the results are the same bits whichever set runs. NaNs are taken out of
// a vector of sums before its minimum and maximum, which raise the invalid flag on one; the box
// test compares the bits as integers, which put a NaN outside any box. A block shorter than one
// vector takes the serial form (serial_blocks.h).

// Included once per instruction set: the guard toggles with Highway's.
#if defined(ACCRUAL_CORE_SUM_BLOCK_KERNELS_INL_H) == defined(HWY_TARGET_TOGGLE)
#ifdef ACCRUAL_CORE_SUM_BLOCK_KERNELS_INL_H
#undef ACCRUAL_CORE_SUM_BLOCK_KERNELS_INL_H
#else
#define ACCRUAL_CORE_SUM_BLOCK_KERNELS_INL_H
#endif

#include "core/detail/serial_blocks.h"
#include "core/detail/sum_block.h"
#include "core/ordered_key.h"
#include "core/vertex_block.h"

#include <hwy/highway.h>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>

HWY_BEFORE_NAMESPACE();
namespace core::detail::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

// visit(at) for the vectors of `lanes` values from `from` on, in order, until one returns true;
// count >= lanes. The last vector ends at count and may overlap the one before, whose lanes the
// caller has seen already. Returns whether a visit returned true.
template <typename Visit>
bool ForEachVector(std::size_t from, std::size_t count, std::size_t lanes, Visit &&visit)
{
    for (std::size_t i = from; i < count; i += lanes) {
        if (visit(i + lanes < count ? i : count - lanes)) {
            return true;
        }
    }
    return false;
}

void SumBlockOn(const WidenedSum &sum, double x0, double increment, std::size_t count, float *xs,
                float *ys)
{
    const hn::ScalableTag<double> dd;
    const hn::Rebind<float, decltype(dd)> df;
    const std::size_t lanes = hn::Lanes(dd);
    const auto start = hn::Set(dd, x0);
    const auto by = hn::Set(dd, increment);
    const auto lastK = hn::Set(dd, static_cast<double>(count - 1));
    const auto rate = hn::Set(dd, sum.rate);
    const auto t2 = hn::Set(dd, sum.t2);
    const auto loan = hn::Set(dd, sum.loan);
    const auto one = hn::Set(dd, 1.0);
    const auto stride = hn::Set(dd, static_cast<double>(lanes));
    auto k = hn::Iota(dd, 0.0);
    for (std::size_t i = 0; i < count; i += lanes) {
        const auto x = hn::Add(start, hn::Mul(hn::Min(k, lastK), by));
        const auto single = hn::DemoteTo(df, x);
        const auto periods = hn::PromoteTo(dd, single);
        const auto t1 = hn::Mul(rate, periods);
        const auto t3 = hn::Mul(t1, t2);
        const auto t4 = hn::Add(t3, one);
        const auto t5 = hn::Mul(t4, loan);
        hn::StoreU(single, df, xs + i);
        hn::StoreU(hn::DemoteTo(df, t5), df, ys + i);
        k = hn::Add(k, stride);
    }
}

BlockRange RangeOfOn(const float *values, std::size_t count)
{
    const hn::ScalableTag<float> d;
    const std::size_t lanes = hn::Lanes(d);
    if (count < lanes) {
        return SerialRangeOf(values, count);
    }
    const auto first = hn::LoadU(d, values);
    auto nan = hn::IsNaN(first);
    auto smallest = hn::IfThenZeroElse(nan, first);
    auto largest = smallest;
    // An overlapping vector changes neither end.
    ForEachVector(lanes, count, lanes, [&](std::size_t at) {
        const auto v = hn::LoadU(d, values + at);
        const auto isNaN = hn::IsNaN(v);
        const auto clean = hn::IfThenZeroElse(isNaN, v);
        nan = hn::Or(nan, isNaN);
        smallest = hn::Min(smallest, clean);
        largest = hn::Max(largest, clean);
        return false;
    });
    return BlockRange{hn::GetLane(hn::MinOfLanes(d, smallest)),
                      hn::GetLane(hn::MaxOfLanes(d, largest)), !hn::AllFalse(d, nan)};
}

std::size_t FirstEqualOn(const float *values, std::size_t count, float value)
{
    const hn::ScalableTag<float> d;
    const std::size_t lanes = hn::Lanes(d);
    if (count < lanes) {
        return SerialFirstEqual(values, count, value);
    }
    const auto wanted = hn::Set(d, value);
    std::size_t found = count;
    // The lanes an overlapping vector saw before are not equal.
    ForEachVector(0, count, lanes, [&](std::size_t at) {
        const auto v = hn::LoadU(d, values + at);
        const auto equal = hn::Eq(hn::IfThenElse(hn::IsNaN(v), wanted, v), wanted);
        const auto nan = hn::IsNaN(v);
        const intptr_t first = hn::FindFirstTrue(d, hn::AndNot(nan, equal));
        if (first < 0) {
            return false;
        }
        found = at + static_cast<std::size_t>(first);
        return true;
    });
    return found;
}

// The box test in integers, for it costs the pen a third of the comparisons' time and raises no
// flag. On one side of the box, v lies within it when offset(v) = bits(v) - low, both taken
// unsigned, is at most width. The bits of the singles of one sign order them (the negative ones
// backwards), which serves a side that holds no zero; a side that does takes OrderedKey instead.
struct OffsetSpan
{
    std::uint32_t low;
    std::uint32_t width;
};

// [from, to] nonempty; keyed when either side of the box holds a zero. A bound of either zero
// takes both, as the comparisons do.
OffsetSpan OffsetSpanOf(float from, float to, bool keyed)
{
    std::uint32_t low, high;
    if (keyed) {
        low = static_cast<std::uint32_t>(OrderedKey(from == 0.0f ? -0.0f : from));
        high = static_cast<std::uint32_t>(OrderedKey(to == 0.0f ? 0.0f : to));
    } else {
        low = std::bit_cast<std::uint32_t>(from > 0.0f ? from : to);
        high = std::bit_cast<std::uint32_t>(from > 0.0f ? to : from);
    }
    return {low, high - low};
}

// offset(v) for each lane of values; keyed, OrderedKey lane by lane.
template <bool Keyed, class D>
hn::Vec<hn::RebindToUnsigned<D>> OffsetsIn(D d, const float *values, const OffsetSpan &span)
{
    const hn::RebindToUnsigned<D> du;
    auto bits = hn::BitCast(du, hn::LoadU(d, values));
    if constexpr (Keyed) {
        const hn::RebindToSigned<D> di;
        const auto sign = hn::BitCast(du, hn::ShiftRight<31>(hn::BitCast(di, bits)));
        bits = hn::Xor(bits, hn::And(sign, hn::Set(du, 0x7fffffffu)));
    }
    return hn::Sub(bits, hn::Set(du, span.low));
}

// FirstOutsideOn for count >= one vector.
template <bool Keyed>
std::size_t FirstOutsideIn(const float *xs, const float *ys, std::size_t count,
                           const OffsetSpan &spanX, const OffsetSpan &spanY)
{
    const hn::ScalableTag<float> d;
    const hn::RebindToUnsigned<decltype(d)> du;
    const std::size_t lanes = hn::Lanes(d);
    const auto widthX = hn::Set(du, spanX.width), widthY = hn::Set(du, spanY.width);
    const auto outside = [&](auto offsetsX, auto offsetsY) {
        return hn::Or(hn::Gt(offsetsX, widthX), hn::Gt(offsetsY, widthY));
    };
    // Nearly every vertex a pen tests lies inside: four vectors take one test of their largest
    // offsets, and the search vector by vector starts at the first four that hold one outside.
    std::size_t i = 0;
    for (; i + 4 * lanes <= count; i += 4 * lanes) {
        const auto largest = [&](const float *values, const OffsetSpan &span) {
            return hn::Max(hn::Max(OffsetsIn<Keyed>(d, values, span),
                                   OffsetsIn<Keyed>(d, values + lanes, span)),
                           hn::Max(OffsetsIn<Keyed>(d, values + 2 * lanes, span),
                                   OffsetsIn<Keyed>(d, values + 3 * lanes, span)));
        };
        if (!hn::AllFalse(du, outside(largest(xs + i, spanX), largest(ys + i, spanY)))) {
            break;
        }
    }
    std::size_t found = count;
    // The lanes an overlapping vector saw before are inside.
    ForEachVector(i, count, lanes, [&](std::size_t at) {
        const intptr_t first = hn::FindFirstTrue(
            du, outside(OffsetsIn<Keyed>(d, xs + at, spanX), OffsetsIn<Keyed>(d, ys + at, spanY)));
        if (first < 0) {
            return false;
        }
        found = at + static_cast<std::size_t>(first);
        return true;
    });
    return found;
}

std::size_t FirstOutsideOn(const float *xs, const float *ys, std::size_t count,
                           const VertexBox &box)
{
    if (count < hn::Lanes(hn::ScalableTag<float>()) || !std::islessequal(box.fromX, box.toX) ||
        !std::islessequal(box.fromY, box.toY)) {
        return SerialFirstOutside(xs, ys, count, box);
    }
    const auto holdsZero = [](float from, float to) { return !(from > 0.0f) && !(to < 0.0f); };
    const bool keyed = holdsZero(box.fromX, box.toX) || holdsZero(box.fromY, box.toY);
    const OffsetSpan spanX = OffsetSpanOf(box.fromX, box.toX, keyed);
    const OffsetSpan spanY = OffsetSpanOf(box.fromY, box.toY, keyed);
    return keyed ? FirstOutsideIn<true>(xs, ys, count, spanX, spanY)
                 : FirstOutsideIn<false>(xs, ys, count, spanX, spanY);
}

} // namespace core::detail::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif
