// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/ordered_key.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace platform {

// The user values [from, to] on one axis that fall on one device pixel; none when from > to.
struct UserSpan
{
    float from = 1.0f;
    float to = 0.0f;
};

// The finite singles around `at` for which inside(single) holds, where inside is true on one run
// of the ordered singles (a mapping whose every step rounds monotonically, tested against one
// interval, is): none when it does not hold at `at`. guessA and guessB are where the run's ends
// would lie were the mapping exact, in either order. The ends are exact: the guess, checked and
// moved a few singles, or else a binary search.
template <typename Inside>
UserSpan SingleRunAround(const Inside &inside, float at, double guessA, double guessB)
{
    const auto key = [](float v) { return std::int64_t{core::OrderedKey(v)}; };
    const auto single = [](std::int64_t k) {
        return core::SingleOfKey(static_cast<std::int32_t>(k));
    };
    const auto holds = [&](std::int64_t k) { return inside(single(k)); };
    const std::int64_t lowest = key(-std::numeric_limits<float>::max());
    const std::int64_t highest = key(std::numeric_limits<float>::max());
    constexpr int Steps = 4;
    const auto search = [&](std::int64_t in, std::int64_t out) {
        if (holds(out)) {
            return out;
        }
        while (in - out > 1 || out - in > 1) {
            const std::int64_t mid = in + (out - in) / 2;
            (holds(mid) ? in : out) = mid;
        }
        return in;
    };
    // The end of the run from `start` towards `bound`, starting from a guess near it.
    const auto end = [&](std::int64_t start, std::int64_t bound, double guess) {
        const std::int64_t dir = bound > start ? 1 : -1;
        if (std::isfinite(guess) && std::fabs(guess) <= std::numeric_limits<float>::max()) {
            std::int64_t k = key(static_cast<float>(guess));
            for (int i = 0; i < Steps && !holds(k); ++i) {
                k -= dir;
            }
            if (holds(k)) {
                for (int i = 0; i < Steps; ++i) {
                    if (k == bound || !holds(k + dir)) {
                        return k;
                    }
                    k += dir;
                }
            }
        }
        return search(start, bound);
    };
    const std::int64_t start = key(at);
    if (!std::isfinite(at) || !holds(start)) {
        // No run: the caller takes each value on its own.
        return {};
    }
    return {single(end(start, lowest, std::min(guessA, guessB))),
            single(end(start, highest, std::max(guessA, guessB)))};
}

} // namespace platform
