// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The floating-point flag protocol of s, for core's own passes and the tests that hold them
// to the checked path; app/ and platform/ never call these. A pass clears the flags, sums,
// and tests them once (graph_pass.h).

#include "core/accrued_sum.h"

#if defined(__SSE2_MATH__)
#include <xmmintrin.h>
#else
#include <cfenv>
#endif

namespace core::detail {

// GCC has no FENV_ACCESS: an empty asm that claims to change the value (and memory) pins each
// step in place, so no step is merged with another, folded at compile time or moved across the
// clearing and testing of the flags.
template <typename T> inline void Pin(T &value)
{
#if defined(__SSE2_MATH__)
    asm volatile("" : "+x"(value) : : "memory");
#else
    asm volatile("" : "+g"(value) : : "memory");
#endif
}

#if defined(__SSE2_MATH__)
// The flags live in MXCSR alone, written back only when a tested flag is up: feclearexcept's x87
// round trip stays off the graph's millions of samples. The untested flags decide nothing.
inline constexpr unsigned TestedSumFlags =
    _MM_EXCEPT_INVALID | _MM_EXCEPT_DIV_ZERO | _MM_EXCEPT_OVERFLOW;

inline void ClearSumFlags()
{
    const unsigned csr = _mm_getcsr();
    if (csr & TestedSumFlags) {
        _mm_setcsr(csr & ~TestedSumFlags);
    }
}

// The failure that the tested flags raised since ClearSumFlags tell, overflow first.
[[nodiscard]] inline SumFailure RaisedSumFailure()
{
    const unsigned flags = _mm_getcsr();
    if (flags & _MM_EXCEPT_OVERFLOW) {
        return SumFailure::Overflow;
    }
    if (flags & _MM_EXCEPT_INVALID) {
        return SumFailure::InvalidOperation;
    }
    if (flags & _MM_EXCEPT_DIV_ZERO) {
        return SumFailure::DivisionByZero;
    }
    return SumFailure::None;
}
#else
inline void ClearSumFlags()
{
    std::feclearexcept(FE_ALL_EXCEPT);
}

[[nodiscard]] inline SumFailure RaisedSumFailure()
{
    const int flags = std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
    if (flags & FE_OVERFLOW) {
        return SumFailure::Overflow;
    }
    if (flags & FE_INVALID) {
        return SumFailure::InvalidOperation;
    }
    if (flags & FE_DIVBYZERO) {
        return SumFailure::DivisionByZero;
    }
    return SumFailure::None;
}
#endif

// The three arguments of s that stay fixed over a pass, widened, and the one step that needs
// only them (t2 = 1 - taxRate). A pass computes them once, after clearing the flags: any flag
// they raise stays up for the pass's one test, just as it would be raised again at every value.
struct WidenedSum
{
    double loan;
    double rate;
    double t2;
};

[[nodiscard]] inline WidenedSum Widen(float loanSum, float accrualRate, float taxRate)
{
    // Pinned first, so that a widening (where a signalling NaN raises its invalid operation)
    // cannot be hoisted above the clearing of the flags.
    detail::Pin(loanSum);
    detail::Pin(accrualRate);
    detail::Pin(taxRate);
    double loan = loanSum;
    double rate = accrualRate;
    double tax = taxRate;
    detail::Pin(loan);
    detail::Pin(rate);
    detail::Pin(tax);
    double t2 = 1.0 - tax;
    detail::Pin(t2);
    return {loan, rate, t2};
}

// The rest of s at one number of periods, with the flags left alone.
[[nodiscard]] inline float SumStepsAt(const WidenedSum &sum, float periods)
{
    detail::Pin(periods);
    double count = periods;
    detail::Pin(count);
    double t1 = sum.rate * count;
    detail::Pin(t1);
    double t3 = t1 * sum.t2;
    detail::Pin(t3);
    double t4 = t3 + 1.0;
    detail::Pin(t4);
    double t5 = t4 * sum.loan;
    detail::Pin(t5);
    float result = static_cast<float>(t5);
    detail::Pin(result);
    return result;
}

// The value of s with the flags left alone: a failure only raises its flag, for a pass to find
// with RaisedSumFailure after ClearSumFlags. Inline, so that a pass keeps its millions of
// samples free of calls.
[[nodiscard]] inline float SumSteps(float loanSum, float accrualRate, float taxRate, float periods)
{
    return SumStepsAt(Widen(loanSum, accrualRate, taxRate), periods);
}

} // namespace core::detail
