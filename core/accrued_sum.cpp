#include "core/accrued_sum.h"

#include <cfenv>

#if defined(__SSE2_MATH__)
#include <xmmintrin.h>
#endif

namespace core {

namespace {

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
// All the arithmetic here runs in SSE registers, so its flags live in MXCSR alone. Reading MXCSR
// and writing it back only when a tested flag is still up keeps the slow x87 environment round
// trip of feclearexcept (and a register write) off the graph's millions of samples; the untested
// flags (inexact, underflow, denormal) may stay raised, they decide nothing.
constexpr unsigned TestedFlags = _MM_EXCEPT_INVALID | _MM_EXCEPT_DIV_ZERO | _MM_EXCEPT_OVERFLOW;

inline void ClearFlags()
{
    const unsigned csr = _mm_getcsr();
    if (csr & TestedFlags)
        _mm_setcsr(csr & ~TestedFlags);
}

inline SumFailure RaisedFailure()
{
    const unsigned flags = _mm_getcsr();
    if (flags & _MM_EXCEPT_OVERFLOW)
        return SumFailure::Overflow;
    if (flags & _MM_EXCEPT_INVALID)
        return SumFailure::InvalidOperation;
    if (flags & _MM_EXCEPT_DIV_ZERO)
        return SumFailure::DivisionByZero;
    return SumFailure::None;
}
#else
inline void ClearFlags()
{
    std::feclearexcept(FE_ALL_EXCEPT);
}

inline SumFailure RaisedFailure()
{
    const int flags = std::fetestexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
    if (flags & FE_OVERFLOW)
        return SumFailure::Overflow;
    if (flags & FE_INVALID)
        return SumFailure::InvalidOperation;
    if (flags & FE_DIVBYZERO)
        return SumFailure::DivisionByZero;
    return SumFailure::None;
}
#endif

} // namespace

SumResult s(float loanSum, float accrualRate, float taxRate, float periods)
{
    ClearFlags();
    // Widening is exact; only a signalling NaN raises anything here, and that is an invalid
    // operation like any other.
    double loan = loanSum;
    double rate = accrualRate;
    double tax = taxRate;
    double count = periods;
    Pin(loan);
    Pin(rate);
    Pin(tax);
    Pin(count);

    double t1 = rate * count;
    Pin(t1);
    double t2 = 1.0 - tax;
    Pin(t2);
    double t3 = t1 * t2;
    Pin(t3);
    double t4 = t3 + 1.0;
    Pin(t4);
    double t5 = t4 * loan;
    Pin(t5);
    float result = static_cast<float>(t5);
    Pin(result);

    return SumResult{result, RaisedFailure()};
}

} // namespace core
