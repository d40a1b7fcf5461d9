// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The command line writes each text where it is used, as CommandLine::tr("…"): the sources in
// Russian, their English in the catalogue (translations/accrual_en.ts), which main() installs
// once for the process (UseMessageLanguage).

#include <QCoreApplication>
#include <QString>

#include <string>
#include <string_view>

namespace app {

enum class MessageLanguage
{
    English,
    Russian
};

// Sets the language of every translated text of the process: installs the English catalogue
// into the QCoreApplication, or removes it for Russian (the sources' own language). The window
// keeps Russian and never calls it; the command line calls it once.
void UseMessageLanguage(MessageLanguage language);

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

// A text the user typed as a message shows it, on one line and short: its first 40 characters
// (and an ellipsis when there are more), each control character and line separator escaped as
// ls -b and GNU's quoting write it (\n, \t, \033, \000, \342\200\250 ...) and each backslash
// doubled.
[[nodiscard]] QString Shown(const QString &text);

// Shown(text) quoted as the language quotes: 'x' or «x».
[[nodiscard]] QString Quoted(const QString &text);

// Whether bytes hold what AppendEscaped changes: a control character or a backslash.
[[nodiscard]] bool NeedsEscape(std::string_view bytes);

// bytes with their control characters escaped and backslashes doubled, as Shown does,
// appended to out; the other bytes as they are.
void AppendEscaped(std::string &out, std::string_view bytes);

} // namespace app
