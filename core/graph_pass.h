// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/accrued_sum.h"
#include "core/detail/sum_flags.h"
#include "core/detail/vector_state.h"

#include <cstdint>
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

struct PassEnd
{
    SumFailure failure = SumFailure::None;
    // The values of s taken, the failing one included.
    std::uint64_t values = 0;
};

namespace detail {

// Set only by the test seam in core/testing/every_call.h.
[[nodiscard]] bool CheckingEveryCall();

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

// One pass with CountUp. Checked: each value of s is tested at once and the first failure ends the
// pass before it is visited. Unchecked: the flags are tested once, after the pass; then the
// visitor has also seen the values that follow a failure.
template <Counter C, bool Checked, typename Visitor>
PassEnd RunPass(const SumArguments &sum, double limit, double step, Visitor &visit)
{
    using Number = std::conditional_t<C == Counter::Single, float, double>;
    PassEnd end;
    WidenedSum widened{};
    if constexpr (!Checked) {
        ClearSumFlags();
        widened = Widen(sum.loanSum, sum.accrualRate, sum.taxRate);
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
// failing value is not visited.
//
// The pass runs fast first, testing the floating-point flags once at its end. Only when a
// tested flag went up (in s, or in the visitor's own arithmetic) does it assign visit its
// copy from before the pass and run again testing every call, which finds the exact first
// failure. So, while a pass runs, a visitor:
// - must not call s or anything else that clears or tests the floating-point flags;
// - may see, in the fast run, values after a failure, and then the same values again from
//   its start: whatever it does outside itself must be harmless to repeat, and a caller
//   discards it when the pass fails;
// - should use quiet comparisons on values that may be NaN, or it sends the pass the slow way.
template <Counter C, typename Visitor>
PassEnd GraphPass(const SumArguments &sum, double limit, double step, Visitor &visit)
{
    // Whatever ran before (Cls's fill, for one) may have left the vector state dirty.
    detail::CleanUpperVectorState();
    if (!detail::CheckingEveryCall()) {
        const Visitor start = visit;
        const PassEnd fast = detail::RunPass<C, false>(sum, limit, step, visit);
        if (fast.failure == SumFailure::None) {
            return fast;
        }
        visit = start;
    }
    return detail::RunPass<C, true>(sum, limit, step, visit);
}

} // namespace core
