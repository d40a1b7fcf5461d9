// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/accrued_sum.h"

#include <cmath>
#include <cstdint>

namespace core {

struct SumArguments;

// A loan's terms as the calculation uses them: each number named, so that no caller hands
// them over in an order of its own. The fields follow the window's entry fields.
struct LoanTerms
{
    float loanSum = 0.0f;
    float taxRate = 0.0f;
    // The calculation's periods, a single; the graph runs over WholePeriods().
    float periods = 0.0f;
    float accrualRate = 0.0f;

    // The periods as the graph counts them: whole, within 0..32767 (0 for a NaN).
    [[nodiscard]] std::int16_t WholePeriods() const
    {
        if (!(periods > 0.0f)) {
            return 0;
        }
        if (!(periods < 32767.0f)) {
            return 32767;
        }
        return static_cast<std::int16_t>(std::trunc(periods));
    }
};

// s at the terms' periods.
[[nodiscard]] SumResult s(const LoanTerms &terms);

// s at another period of the same terms.
[[nodiscard]] SumResult s(const LoanTerms &terms, float periods);

// The three fixed arguments of the graph's passes (core/graph_pass.h), from the terms.
[[nodiscard]] SumArguments SumArgumentsOf(const LoanTerms &terms);

} // namespace core
