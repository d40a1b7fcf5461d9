// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <hwy/targets.h>

#include <cstdint>

namespace core::detail {

// Highway's one-lane fallbacks narrow a double beyond the single range to the largest single,
// where s must overflow: blocks run only on the real vector sets.
inline constexpr std::int64_t PortableTargets = HWY_SCALAR | HWY_EMU128;

} // namespace core::detail
