// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QSize>

namespace support {

// Picture1 of the window in logical pixels: 473 x 425 outside, 469 x 421 inside its 2-pixel
// sunken border.
inline constexpr QSize Picture1Size(473, 425);
inline constexpr QSize Picture1InnerSize(469, 421);
inline constexpr int Picture1InnerWidth = Picture1InnerSize.width();
inline constexpr int Picture1InnerHeight = Picture1InnerSize.height();

} // namespace support
