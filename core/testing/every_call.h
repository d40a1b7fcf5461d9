// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/testing/scoped_switch.h"

namespace core::testing {

// While one lives, every graph pass tests each call of s instead of the flags once per pass:
// the slow reference that tests and benchmarks hold the fast passes against.
class CheckEveryCall : public ScopedSwitch
{
public:
    CheckEveryCall();
};

} // namespace core::testing
