// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A single as the result box writes it, for every room that shows one the same way.

#include <QString>

namespace app {

// Returns the shortest digits that read back as the value, with a point as the separator,
// whatever the locale (core::SingleToText as a QString).
[[nodiscard]] QString ResultText(float value);

} // namespace app
