// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/graph_pass.h"
#include "core/testing/every_call.h"
#include "core/testing/serial_passes.h"

namespace core {

namespace {

// Keeps two switches, both off at start, that the scoped objects hand to ScopedSwitch and the
// query functions report; as plain bools they need outside synchronisation between threads.
bool everyCall = false;
bool serial = false;

} // namespace

bool detail::CheckingEveryCall()
{
    return everyCall;
}

bool detail::PassingSerially()
{
    return serial;
}

testing::CheckEveryCall::CheckEveryCall() : ScopedSwitch(everyCall) {}

testing::SerialPasses::SerialPasses() : ScopedSwitch(serial) {}

} // namespace core
