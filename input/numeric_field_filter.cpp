// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input/numeric_field_filter.h"

#include <algorithm>

namespace input {

bool IsNumericText(QStringView text)
{
    // Compare code units, not QChar::isDigit(): fullwidth and Arabic-Indic digits count
    // as digits there but must empty the field here.
    return std::all_of(text.begin(), text.end(), [](QChar c) {
        const char16_t u = c.unicode();
        return u == u'.' || (u >= u'0' && u <= u'9');
    });
}

} // namespace input
