// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input/parameter_check.h"

#include "core/conversions.h"

namespace input {

double NumberOf(QStringView text)
{
    return core::TextToNumber(
        std::u16string_view(text.utf16(), static_cast<std::size_t>(text.size())));
}

std::optional<std::size_t> FirstFailingParameter(std::span<const QString> texts)
{
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // The emptiness test is kept beside the zero test although an empty text reads 0.
        if (texts[i].isEmpty() || NumberOf(texts[i]) == 0.0) {
            return i;
        }
    }
    return std::nullopt;
}

std::optional<std::int16_t> PeriodsOf(QStringView text)
{
    return core::DoubleToInteger(NumberOf(text));
}

} // namespace input
