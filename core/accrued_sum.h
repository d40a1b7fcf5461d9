// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace core {

enum class SumFailure
{
    None,
    Overflow,
    InvalidOperation,
    DivisionByZero
};

struct SumResult
{
    float value = 0.0f;
    SumFailure failure = SumFailure::None;

    [[nodiscard]] bool ok() const { return failure == SumFailure::None; }
};

// The accrued sum loanSum * (1 + accrualRate * periods * (1 - taxRate)), evaluated
// step by step in double and rounded once to single. A failure is reported, never
// shown: the caller decides what the user sees.
[[nodiscard]] SumResult s(float loanSum, float accrualRate, float taxRate, float periods);

} // namespace core
