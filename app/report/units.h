// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPaintDevice>

namespace app {

// The report is laid out in millimetres on paper; a device paints in its own dots.
[[nodiscard]] inline double Millimetres(const QPaintDevice *device, double mm)
{
    return mm * device->logicalDpiX() / 25.4;
}

[[nodiscard]] inline double Millimetres(double dpi, double mm)
{
    return mm * dpi / 25.4;
}

} // namespace app
