// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/accrued_sum.h"
#include "core/detail/sum_block.h"
#include "core/detail/sum_flags.h"
#include "core/detail/vector_state.h"
#include "core/pass_mode.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <type_traits>

namespace core {

// The three numbers of s that stay fixed over a graph; the fourth, x, is the pass's counter.
struct SumArguments
{
    float loanSum = 0.0f;
    float accrualRate = 0.0f;
    float taxRate = 0.0f;
};

// How a pass sums its step: the sampling sums it in single, the curve in double.
enum class Counter
{
    Single,
    Double
};

namespace detail {

// The counter of every pass: body(x) for x = 0, step, 2 step, ... summed in Number while
// x <= limit; ends also after the x that adding the step no longer moves, or when body
// returns false.
template <typename Number, typename Body> void CountUp(double limit, double step, Body &&body)
{
    const Number last = static_cast<Number>(limit);
    // Not guarded: a step beyond the single range becomes an infinite single step.
    const Number by = static_cast<Number>(step);
    for (Number x = 0; !(x > last);) {
        if (!body(x)) {
            return;
        }
        const Number next = x + by;
        // A step too small to move x would never reach the limit.
        if (next == x) {
            return;
        }
        x = next;
    }
}

// Values x, x + increment, ..., x + (count - 1) increment that CountUp would reach from x one
// rounded sum at a time, all within last: count 1 (and no increment) where no closed form holds.
template <typename Number> struct CounterRun
{
    std::size_t count;
    Number increment;
};

// Within one binade [2^e, 2^(e+1)) of ulp u, x = m u and by = (q + f) u with q whole and
// 0 <= f < 1, so x + by rounds to (m + q) u or (m + q + 1) u as f is below or above one half,
// the same for every m while the sum stays in the binade: the counter then moves by a fixed
// whole number d of ulps, and x after k steps is (m + k d) u exactly. A tie (f = 1/2) rounds to
// the even one of m + q and m + q + 1: from an even m every sum is even, so d is whichever of q
// and q + 1 is even, and from an odd m the first sum is left to the serial add. A sum that may
// leave the binade rounds to the next one's ulp, and d = 0 stops x: both are left to the serial
// add.
template <typename Number>
CounterRun<Number> RunFrom(Number x, Number by, Number last, std::size_t most)
{
    using Bits = std::conditional_t<sizeof(Number) == 4, std::uint32_t, std::uint64_t>;
    constexpr int Fraction = std::numeric_limits<Number>::digits - 1;
    constexpr std::int64_t Top = std::int64_t{1} << (Fraction + 1);
    // x normal and finite, by positive and below x (else one step leaves the binade).
    if (!(x >= std::numeric_limits<Number>::min()) || !(x <= std::numeric_limits<Number>::max()) ||
        !(x <= last) || !(by > 0) || !(by < x)) {
        return {1, 0};
    }
    const Bits bits = std::bit_cast<Bits>(x);
    const auto biased = static_cast<int>(bits >> Fraction);
    const std::int64_t m = static_cast<std::int64_t>(bits & ((Bits{1} << Fraction) - 1)) |
                           (std::int64_t{1} << Fraction);
    // The ulp, a power of two, subnormal for the lowest binades.
    const Number u = std::bit_cast<Number>(biased > Fraction ? Bits(biased - Fraction) << Fraction
                                                             : Bits{1} << (biased - 1));
    // Exact: a power-of-two division below 2^(Fraction + 1); one so small it underflows is
    // below one half all the same.
    const Number ulps = by / u;
    const auto q = static_cast<std::int64_t>(ulps);
    const Number f = ulps - static_cast<Number>(q);
    const bool tie = f == Number(0.5);
    if (tie && m % 2 != 0) {
        return {1, 0};
    }
    const std::int64_t d = tie ? q + q % 2 : q + (f > Number(0.5) ? 1 : 0);
    // A step from m stays in the binade while m + q + 1 < Top.
    const std::int64_t lastFrom = Top - 2 - q;
    if (d == 0 || m > lastFrom) {
        return {1, 0};
    }
    std::int64_t count = (lastFrom - m) / d + 2;
    if (static_cast<double>(last) < static_cast<double>(Top) * static_cast<double>(u)) {
        // last lies in this binade, a whole number of ulps.
        const auto lastM = static_cast<std::int64_t>(last / u);
        count = std::min(count, (lastM - m) / d + 1);
    }
    return {std::min(static_cast<std::size_t>(count), most), static_cast<Number>(d) * u};
}

// The number of values CountUp visits, or most if that is fewer: a run of the closed form at a
// time, the rest one rounded sum at a time, so the same count in a few hundred steps at most.
template <typename Number>
std::uint64_t CountUpValues(double limit, double step, std::uint64_t most)
{
    const Number last = static_cast<Number>(limit);
    const Number by = static_cast<Number>(step);
    std::uint64_t values = 0;
    for (Number x = 0; !(x > last) && values < most;) {
        const CounterRun<Number> run = RunFrom(x, by, last, most - values);
        values += run.count;
        x += static_cast<Number>(run.count - 1) * run.increment;
        const Number next = x + by;
        if (next == x) {
            break;
        }
        x = next;
    }
    return values;
}

// A visitor with block(xs, ys, count) takes a block whole; any other one value at a time.
template <typename Visitor>
void VisitBlock(Visitor &visit, const float *xs, const float *ys, std::size_t count)
{
    if constexpr (requires { visit.block(xs, ys, count); }) {
        visit.block(xs, ys, count);
    } else {
        for (std::size_t i = 0; i < count; ++i) {
            visit(xs[i], ys[i]);
        }
    }
}

// The fast run of a pass in blocks: CountUp's counter and s's values, the same bits, with the
// runs of the closed form evaluated on the vector unit and everything else one value at a time.
// Returns the number of values visited.
template <typename Number, typename Visitor>
std::uint64_t VisitInBlocks(const WidenedSum &widened, double limit, double step, Visitor &visit)
{
    // Shorter runs are not worth a call.
    constexpr std::size_t ShortestBlock = 32;
    const Number last = static_cast<Number>(limit);
    const Number by = static_cast<Number>(step);
    alignas(64) float xs[BlockCapacity + BlockPadding];
    alignas(64) float ys[BlockCapacity + BlockPadding];
    std::uint64_t values = 0;
    for (Number x = 0; !(x > last);) {
        const CounterRun<Number> run = RunFrom(x, by, last, BlockCapacity);
        if (run.count >= ShortestBlock) {
            SumBlock(widened, x, run.increment, run.count, xs, ys);
            VisitBlock(visit, xs, ys, run.count);
            x += static_cast<Number>(run.count - 1) * run.increment;
            values += run.count;
        } else {
            const float xs1 = static_cast<float>(x);
            visit(xs1, SumStepsAt(widened, xs1));
            ++values;
        }
        const Number next = x + by;
        if (next == x) {
            break;
        }
        x = next;
    }
    return values;
}

// One pass with CountUp. Checked: each value of s is tested at once and the first failure ends the
// pass before it is visited. Unchecked: the flags are tested once, after the pass; then the
// visitor has also seen the values that follow a failure. inBlocks lets an unchecked pass run in
// blocks where the processor has a vector unit.
template <Counter C, bool Checked, typename Visitor>
PassEnd RunPass(const SumArguments &sum, double limit, double step, Visitor &visit, bool inBlocks)
{
    using Number = std::conditional_t<C == Counter::Single, float, double>;
    PassEnd end;
    WidenedSum widened{};
    if constexpr (!Checked) {
        ClearSumFlags();
        widened = Widen(sum.loanSum, sum.accrualRate, sum.taxRate);
        if (inBlocks && VectorPasses()) {
            end.values = VisitInBlocks<Number>(widened, limit, step, visit);
            end.failure = RaisedSumFailure();
            return end;
        }
    }
    CountUp<Number>(limit, step, [&](Number x) {
        const float xs = static_cast<float>(x);
        ++end.values;
        if constexpr (Checked) {
            const SumResult y = s(sum.loanSum, sum.accrualRate, sum.taxRate, xs);
            if (!y.ok()) {
                end.failure = y.failure;
                return false;
            }
            visit(xs, y.value);
        } else {
            visit(xs, SumStepsAt(widened, xs));
        }
        return true;
    });
    if constexpr (!Checked) {
        end.failure = RaisedSumFailure();
    }
    return end;
}

} // namespace detail

// One pass of a graph over x: calls visit(x, s(x)) for x = 0, step, 2 step, ... up to limit,
// the counter summed as C says, and ends at the first failure of s, which it reports; the
// failing value is not visited. mode says how it runs; all three give the same bits.
//
// Unless mode is PassMode::CheckEveryCall, the pass runs fast first, testing the floating-point
// flags once at its end. Only when a tested flag went up (in s, or in the visitor's own arithmetic)
// does it assign visit its copy from before the pass and run again testing every call, which finds
// the exact first failure. So, while a pass runs, a visitor:
// - must not call s or anything else that clears or tests the floating-point flags;
// - may see, in the fast run, values after a failure, and then the same values again from
//   its start: whatever it does outside itself must be harmless to repeat, and a caller
//   discards it when the pass fails;
// - should use quiet comparisons on values that may be NaN, or it sends the pass the slow way.
template <Counter C, typename Visitor>
PassEnd GraphPass(const SumArguments &sum, double limit, double step, Visitor &visit,
                  PassMode mode = PassMode::Blocks)
{
    // Whatever ran before (Cls's fill, for one) may have left the vector state dirty.
    detail::CleanUpperVectorState();
    if (mode != PassMode::CheckEveryCall) {
        const Visitor start = visit;
        const PassEnd fast =
            detail::RunPass<C, false>(sum, limit, step, visit, mode == PassMode::Blocks);
        if (fast.failure == SumFailure::None) {
            return fast;
        }
        visit = start;
    }
    return detail::RunPass<C, true>(sum, limit, step, visit, false);
}

} // namespace core
