// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The texts outside the window go through Qt's translation system: the source texts are
// Russian (the window's language), and translations/accrual_en.ts holds their English.

#include <QString>

namespace input {

enum class MessageLanguage
{
    English,
    Russian
};

// The source text marked with QT_TRANSLATE_NOOP(context, source), in the language asked
// for: the source itself in Russian, its entry in the English catalogue otherwise.
[[nodiscard]] QString Text(MessageLanguage language, const char *context, const char *source);

} // namespace input
