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

#if HWY_ARCH_X86
#include <cpuid.h>
#endif
#else
#include "core/detail/serial_blocks.h"
#endif

#include "core/detail/sum_block.h"
#include "core/vertex_block.h"

#if !defined(ACCRUAL_VECTOR_PASSES) || HWY_ONCE

namespace core {

namespace detail {

#if defined(ACCRUAL_VECTOR_PASSES)

namespace {

#if HWY_ARCH_X86

bool hasAll(std::uint32_t word, std::uint32_t bits)
{
    return (word & bits) == bits;
}

constexpr std::uint32_t Bit(int n)
{
    return std::uint32_t{1} << n;
}

// Each set needs the extensions its kernels are compiled with (Highway's target strings) and,
// for AVX and AVX-512, a system that saves their registers (XCR0). These four are the only x86
// sets the kernels are compiled for (core/CMakeLists.txt leaves Highway's others out).
std::int64_t detectedTargets()
{
    std::int64_t targets = PortableTargets;
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0) {
        return targets;
    }
    const std::uint32_t ecx1 = c, edx1 = d;
    const bool ssse3 = hasAll(edx1, Bit(25) | Bit(26)) && hasAll(ecx1, Bit(0) | Bit(9));
    const bool sse4 = ssse3 && hasAll(ecx1, Bit(19) | Bit(20) | Bit(1) | Bit(25));
    std::uint32_t ebx7 = 0;
    if (__get_cpuid_count(7, 0, &a, &b, &c, &d) != 0) {
        ebx7 = b;
    }
    std::uint64_t xcr0 = 0;
    if (hasAll(ecx1, Bit(27))) { // the system uses XSAVE: XCR0 says which registers it saves
        std::uint32_t low = 0, high = 0;
        asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(0));
        xcr0 = (std::uint64_t{high} << 32) | low;
    }
    const bool avxState = (xcr0 & 0x6) == 0x6;
    const bool avx512State = avxState && (xcr0 & 0xe0) == 0xe0;
    // avx, fma, f16c; avx2, bmi, bmi2
    const bool avx2 = sse4 && avxState && hasAll(ecx1, Bit(28) | Bit(12) | Bit(29)) &&
                      hasAll(ebx7, Bit(5) | Bit(3) | Bit(8));
    // avx512f, avx512dq, avx512bw, avx512vl
    const bool avx3 = avx2 && avx512State && hasAll(ebx7, Bit(16) | Bit(17) | Bit(30) | Bit(31));
    targets |= (ssse3 ? HWY_SSSE3 : 0) | (sse4 ? HWY_SSE4 : 0) | (avx2 ? HWY_AVX2 : 0) |
               (avx3 ? HWY_AVX3 : 0);
    return targets;
}

#else

std::int64_t detectedTargets()
{
    return hwy::SupportedTargets();
}

#endif

// Highway's index of the chosen set: the kernels' tables below are in its order.
struct Chosen
{
    hwy::ChosenTarget target;
    Chosen() { target.Update(ProcessorTargets()); }
};

hwy::ChosenTarget &chosen()
{
    static Chosen chosen;
    return chosen.target;
}

// A kernel per set in the order of Highway's own dispatch tables, whose first entry (a lazy
// initialiser there) is never chosen here, the portable fallback last.
#define ACCRUAL_KERNELS(FUNCTION)                                                                  \
    static decltype(&HWY_STATIC_DISPATCH(FUNCTION)) const FUNCTION##Kernels[] = {                  \
        nullptr, HWY_CHOOSE_TARGET_LIST(FUNCTION), HWY_CHOOSE_FALLBACK(FUNCTION)}
#define ACCRUAL_DISPATCH(FUNCTION) (*FUNCTION##Kernels[chosen().GetIndex()])

ACCRUAL_KERNELS(SumBlockOn);
ACCRUAL_KERNELS(RangeOfOn);
ACCRUAL_KERNELS(FirstEqualOn);
ACCRUAL_KERNELS(FirstOutsideOn);

} // namespace

std::int64_t ProcessorTargets()
{
    // Asked once: CPUID under a hypervisor costs tens of microseconds, more than a small graph's
    // passes.
    static const std::int64_t targets = detectedTargets();
    return targets;
}

void ChooseTargets(std::int64_t targets)
{
    chosen().Update(targets != 0 ? targets : ProcessorTargets());
}

bool VectorPasses()
{
    static const bool vector = (ProcessorTargets() & HWY_TARGETS & ~PortableTargets) != 0;
    return vector;
}

void SumBlock(const WidenedSum &sum, double x0, double increment, std::size_t count, float *xs,
              float *ys)
{
    ACCRUAL_DISPATCH(SumBlockOn)(sum, x0, increment, count, xs, ys);
}

BlockRange RangeOf(const float *values, std::size_t count)
{
    return ACCRUAL_DISPATCH(RangeOfOn)(values, count);
}

std::size_t FirstEqual(const float *values, std::size_t count, float value)
{
    return ACCRUAL_DISPATCH(FirstEqualOn)(values, count, value);
}

namespace {

std::size_t firstOutsideAny(const float *xs, const float *ys, std::size_t count,
                            const VertexBox &box)
{
    return ACCRUAL_DISPATCH(FirstOutsideOn)(xs, ys, count, box);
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
