// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace core::testing {

// While one lives, every graph pass tests each call of s instead of the flags once per pass:
// the slow reference that tests and benchmarks hold the fast passes against.
class CheckEveryCall
{
public:
    CheckEveryCall();
    ~CheckEveryCall();
    CheckEveryCall(const CheckEveryCall &) = delete;
    CheckEveryCall &operator=(const CheckEveryCall &) = delete;

private:
    bool m_before;
};

} // namespace core::testing
