// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <cstdint>
#include <optional>
#include <span>

namespace input {

// The number an entry text stands for: its longest leading decimal number, read with a
// point whatever the locale; 0 when there is none.
[[nodiscard]] double NumberOf(QStringView text);

// The index of the first text that is empty or whose number is 0, in the order given;
// empty when every text holds a number other than 0. Later texts are not looked at.
[[nodiscard]] std::optional<std::size_t> FirstFailingParameter(std::span<const QString> texts);

// The number of periods an entry text stands for, rounded to the nearest integer (ties
// to even); empty when it does not fit a 16-bit signed integer.
[[nodiscard]] std::optional<std::int16_t> PeriodsOf(QStringView text);

} // namespace input
