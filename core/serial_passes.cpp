// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/testing/serial_passes.h"
#include "core/graph_pass.h"

namespace core {

namespace {

bool serial = false;

} // namespace

bool detail::PassingSerially()
{
    return serial;
}

testing::SerialPasses::SerialPasses() : m_before(serial)
{
    serial = true;
}

testing::SerialPasses::~SerialPasses()
{
    serial = m_before;
}

} // namespace core
