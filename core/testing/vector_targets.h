// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <string>
#include <vector>

namespace core::testing {

// The vector instruction sets the blocks are compiled for that this processor runs, best first
// ("AVX3" is AVX-512); empty without the vector library or on a processor without SSSE3.
[[nodiscard]] std::vector<std::string> VectorTargets();

// While one lives, the blocks run on the named instruction set (one of VectorTargets) instead
// of the best one: for tests and benchmarks that hold each set to the same bits and speed.
class VectorTarget
{
public:
    explicit VectorTarget(const std::string &name);
    ~VectorTarget();
    VectorTarget(const VectorTarget &) = delete;
    VectorTarget &operator=(const VectorTarget &) = delete;
};

} // namespace core::testing
