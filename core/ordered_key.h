// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <bit>
#include <cstdint>

namespace core {

// Integers that order as the singles they stand for, taken signed: a single's bits with the
// magnitude of a negative one turned round. Neighbouring singles have neighbouring keys; -0
// comes just below +0, and a NaN beyond an infinity.
[[nodiscard]] constexpr std::int32_t OrderedKey(float v)
{
    const auto bits = std::bit_cast<std::int32_t>(v);
    return bits ^ ((bits >> 31) & 0x7fffffff);
}

// The single whose OrderedKey is key.
[[nodiscard]] constexpr float SingleOfKey(std::int32_t key)
{
    return std::bit_cast<float>(key ^ ((key >> 31) & 0x7fffffff));
}

} // namespace core
