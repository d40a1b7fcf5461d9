// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>
#include <string>

namespace core {

// The smallest step that a graph of periods accepts, with at most seven significant digits,
// written in plain digits and a point (all that an entry field keeps, so no exponent):
// read back as the field reads it, it keeps the curve within MaxGraphVertices, counted
// exactly, and one unit less in its last digit does not. Empty when periods is below 1,
// where every step is accepted.
[[nodiscard]] std::string SmallestStepText(std::int16_t periods);

} // namespace core
