// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <hwy/targets.h>

#include <cstdint>

namespace core::detail {

// Highway's one-lane fallbacks narrow a double beyond the single range to the largest single,
// where s must overflow: blocks run only on the real vector sets.
inline constexpr std::int64_t PortableTargets = HWY_SCALAR | HWY_EMU128;

// The instruction sets, in Highway's mask, that this processor and its system run, the portable
// fallbacks included; found once. On x86 the blocks find them themselves with CPUID, so that
// the program need not load Highway's library, whose static initialiser times its clock at
// every start, --sum or window alike.
[[nodiscard]] std::int64_t ProcessorTargets();

// The blocks run on the best of targets (in Highway's mask) that they were compiled for; 0
// gives the best of ProcessorTargets again. For tests and benchmarks that hold each set to the
// same bits and speed.
void ChooseTargets(std::int64_t targets);

} // namespace core::detail
