// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace platform {

// The layout is stored in twips: 1440 an inch, 96 logical pixels an inch.
inline constexpr int TwipsPerPixel = 15;

// Twips to logical pixels; Qt's device-pixel-ratio scaling takes it from there.
[[nodiscard]] constexpr int TwipsToPixels(int twips)
{
    return twips / TwipsPerPixel;
}

} // namespace platform
