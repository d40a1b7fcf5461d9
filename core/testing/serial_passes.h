// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/testing/scoped_switch.h"

namespace core::testing {

// While one lives, the fast run of every graph pass adds its step one value at a time and
// evaluates s one value at a time, as a build without the vector library does: the serial
// reference that tests and fuzz targets hold the block passes against.
class SerialPasses : public ScopedSwitch
{
public:
    SerialPasses();
};

} // namespace core::testing
