// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>

namespace input {

// True when every character is a digit 0-9 or a point: the only texts an entry field
// keeps. Any other character, in any script, empties the field. Linear in the length.
[[nodiscard]] bool IsNumericText(QStringView text);

} // namespace input
