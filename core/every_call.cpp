// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/testing/every_call.h"
#include "core/graph_pass.h"

namespace core {

namespace {

bool everyCall = false;

} // namespace

bool detail::CheckingEveryCall()
{
    return everyCall;
}

testing::CheckEveryCall::CheckEveryCall() : m_before(everyCall)
{
    everyCall = true;
}

testing::CheckEveryCall::~CheckEveryCall()
{
    everyCall = m_before;
}

} // namespace core
