// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The texts outside the window go through Qt's translation system, written where they are used
// (QCoreApplication::translate, tr()): the source texts are Russian (the window's language), and
// translations/accrual_en.ts holds their English.

namespace input {

enum class MessageLanguage
{
    English,
    Russian
};

// Sets the language of every translated text of the process: installs the English catalogue
// into the QCoreApplication, or removes it for Russian (the sources' own language). The window
// keeps Russian and never calls it; the command line calls it once.
void UseMessageLanguage(MessageLanguage language);

} // namespace input
