// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// With Highway, each function below is compiled once per vector instruction set it knows (SSSE3,
// SSE4, AVX2, AVX-512) and the best one the processor runs is chosen at the first call; a
// processor with none of them keeps the serial passes (VectorPasses). Every lane does the same
// IEEE operations as the serial code, so the results are the same bits whichever set runs. NaNs
// are taken out of a vector of sums before its minimum and maximum, which raise the invalid flag
// on one; the box test compares them as they are (see vertex_block.h).

#if defined(ACCRUAL_VECTOR_PASSES)
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "core/sum_block.cpp"
#include <hwy/foreach_target.h> // IWYU pragma: keep
#include <hwy/highway.h>
#endif

#include "core/detail/sum_block.h"
#include "core/testing/vector_targets.h"
#include "core/vertex_block.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#if defined(ACCRUAL_VECTOR_PASSES)

HWY_BEFORE_NAMESPACE();
namespace core::detail::HWY_NAMESPACE {

namespace hn = hwy::HWY_NAMESPACE;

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
    auto smallest = hn::Set(d, 0.0f);
    auto largest = smallest;
    auto nan = hn::Ne(smallest, smallest);
    // The last vector ends at count and may overlap the one before, which changes neither end.
    for (std::size_t i = 0;; i += lanes) {
        const std::size_t at = i + lanes < count ? i : count - lanes;
        const auto v = hn::LoadU(d, values + at);
        const auto isNaN = hn::IsNaN(v);
        const auto clean = hn::IfThenZeroElse(isNaN, v);
        if (i == 0) {
            smallest = clean;
            largest = clean;
        }
        nan = hn::Or(nan, isNaN);
        smallest = hn::Min(smallest, clean);
        largest = hn::Max(largest, clean);
        if (at + lanes == count) {
            break;
        }
    }
    return BlockRange{hn::GetLane(hn::MinOfLanes(d, smallest)),
                      hn::GetLane(hn::MaxOfLanes(d, largest)), !hn::AllFalse(d, nan)};
}

std::size_t FirstEqualOn(const float *values, std::size_t count, float value)
{
    const hn::ScalableTag<float> d;
    const std::size_t lanes = hn::Lanes(d);
    if (count < lanes) {
        for (std::size_t i = 0; i < count; ++i) {
            if (values[i] == value) {
                return i;
            }
        }
        return count;
    }
    const auto wanted = hn::Set(d, value);
    for (std::size_t i = 0;; i += lanes) {
        // Overlapping at the end, as in RangeOfOn: the lanes seen before are not equal.
        const std::size_t at = i + lanes < count ? i : count - lanes;
        const auto v = hn::LoadU(d, values + at);
        const auto equal = hn::Eq(hn::IfThenElse(hn::IsNaN(v), wanted, v), wanted);
        const auto nan = hn::IsNaN(v);
        const intptr_t first = hn::FindFirstTrue(d, hn::AndNot(nan, equal));
        if (first >= 0) {
            return at + static_cast<std::size_t>(first);
        }
        if (at + lanes == count) {
            return count;
        }
    }
}

std::size_t FirstOutsideOn(const float *xs, const float *ys, std::size_t count,
                           const VertexBox &box)
{
    const hn::ScalableTag<float> d;
    const std::size_t lanes = hn::Lanes(d);
    const auto inside = [&](float x, float y) {
        return std::islessequal(box.fromX, x) && std::islessequal(x, box.toX) &&
               std::islessequal(box.fromY, y) && std::islessequal(y, box.toY);
    };
    if (count < lanes) {
        for (std::size_t i = 0; i < count; ++i) {
            if (!inside(xs[i], ys[i])) {
                return i;
            }
        }
        return count;
    }
    const auto fromX = hn::Set(d, box.fromX), toX = hn::Set(d, box.toX);
    const auto fromY = hn::Set(d, box.fromY), toY = hn::Set(d, box.toY);
    for (std::size_t i = 0;; i += lanes) {
        const std::size_t at = i + lanes < count ? i : count - lanes;
        const auto x = hn::LoadU(d, xs + at);
        const auto y = hn::LoadU(d, ys + at);
        // A NaN fails every comparison, so it lies outside.
        const auto in = hn::And(hn::And(hn::Le(fromX, x), hn::Le(x, toX)),
                                hn::And(hn::Le(fromY, y), hn::Le(y, toY)));
        const intptr_t first = hn::FindFirstTrue(d, hn::Not(in));
        if (first >= 0) {
            return at + static_cast<std::size_t>(first);
        }
        if (at + lanes == count) {
            return count;
        }
    }
}

} // namespace core::detail::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#endif

#if !defined(ACCRUAL_VECTOR_PASSES) || HWY_ONCE

namespace core {

namespace detail {

#if defined(ACCRUAL_VECTOR_PASSES)
// Its one-lane fallback (HWY_SCALAR, HWY_EMU128) narrows a double beyond the single range
// to the largest single, where s must overflow: blocks run only on real vector sets.
constexpr std::int64_t PortableTargets = HWY_SCALAR | HWY_EMU128;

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

std::size_t FirstOutsideAny(const float *xs, const float *ys, std::size_t count,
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
    for (std::size_t k = 0; k < count; ++k) {
        xs[k] = static_cast<float>(x0 + static_cast<double>(k) * increment);
        ys[k] = SumStepsAt(sum, xs[k]);
    }
}

BlockRange RangeOf(const float *values, std::size_t count)
{
    return SerialRangeOf(values, count);
}

std::size_t FirstEqual(const float *values, std::size_t count, float value)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (values[i] == value) {
            return i;
        }
    }
    return count;
}

namespace {

std::size_t FirstOutsideAny(const float *xs, const float *ys, std::size_t count,
                            const VertexBox &box)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (!(std::islessequal(box.fromX, xs[i]) && std::islessequal(xs[i], box.toX) &&
              std::islessequal(box.fromY, ys[i]) && std::islessequal(ys[i], box.toY))) {
            return i;
        }
    }
    return count;
}

} // namespace

#endif

} // namespace detail

std::size_t FirstOutside(const float *xs, const float *ys, std::size_t count, const VertexBox &box)
{
    return detail::FirstOutsideAny(xs, ys, count, box);
}

#if defined(ACCRUAL_VECTOR_PASSES)

namespace {

std::int64_t TargetNamed(const std::string &name)
{
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        if (name == hwy::TargetName(target)) {
            return target;
        }
    }
    return 0;
}

void Choose(std::int64_t targets)
{
    hwy::SetSupportedTargetsForTest(targets);
    hwy::GetChosenTarget().Update(hwy::SupportedTargets());
}

} // namespace

std::vector<std::string> testing::VectorTargets()
{
    std::vector<std::string> names;
    for (const std::int64_t target : hwy::SupportedAndGeneratedTargets()) {
        if ((target & detail::PortableTargets) == 0) {
            names.emplace_back(hwy::TargetName(target));
        }
    }
    return names;
}

testing::VectorTarget::VectorTarget(const std::string &name)
{
    Choose(TargetNamed(name));
}

testing::VectorTarget::~VectorTarget()
{
    Choose(0);
}

#else

std::vector<std::string> testing::VectorTargets()
{
    return {};
}

testing::VectorTarget::VectorTarget(const std::string &) {}

testing::VectorTarget::~VectorTarget() = default;

#endif

} // namespace core

#endif
