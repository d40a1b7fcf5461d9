// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The command line writes each text where it is used, as CommandLine::tr("…"): the sources in
// Russian, their English in the catalogue (translations/accrual_en.ts), which main() installs
// once for the process (input::UseMessageLanguage).

#include <QCoreApplication>
#include <QString>

namespace app {

// The catalogue's context of the command line's texts.
class CommandLine
{
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// "accrual: ": the start of every message on standard error.
inline constexpr QLatin1String MessageStart{"accrual: "};

// The C library's reason for an errno value, in English whatever the locale (the process's
// QCoreApplication sets the user's), as the messages have always given it.
[[nodiscard]] QString SystemReason(int error);

// A text the user typed, quoted as the language quotes: 'x' or «x». Control characters and
// line separators are shown escaped (\n, \t, \x00, \u2028), so that a message stays one
// line whatever was typed.
[[nodiscard]] QString Quoted(const QString &text);

} // namespace app
