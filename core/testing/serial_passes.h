// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace core::testing {

// While one lives, the fast run of every graph pass adds its step one value at a time and
// evaluates s one value at a time, as a build without the vector library does: the serial
// reference that tests and fuzz targets hold the block passes against.
class SerialPasses
{
public:
    SerialPasses();
    ~SerialPasses();
    SerialPasses(const SerialPasses &) = delete;
    SerialPasses &operator=(const SerialPasses &) = delete;

private:
    bool m_before;
};

} // namespace core::testing
