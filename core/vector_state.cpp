// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/detail/vector_state.h"

namespace core::detail {

namespace {

#if defined(__x86_64__) || defined(__i386__)
// vzeroupper is not an SSE2 instruction: it is issued only where the processor runs it. Asked
// from a static initialiser, so the feature table is filled first.
const bool hasAvx = (__builtin_cpu_init(), __builtin_cpu_supports("avx"));
#endif

} // namespace

void CleanUpperVectorState()
{
#if defined(__x86_64__) || defined(__i386__)
    if (hasAvx) {
        asm volatile("vzeroupper");
    }
#endif
}

} // namespace core::detail
