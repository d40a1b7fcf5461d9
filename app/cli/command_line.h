// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/cli/texts.h"
#include "platform/startable_platform.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace app {

// The program's reverse-DNS id (desktop entry, metainfo, icon, window class) and its
// version, both set once in the top-level CMakeLists.txt.
QString ApplicationId();
QString ApplicationVersion();

// How an answer is written: --csv, --no-header, --exact, --json.
struct AnswerForm
{
    bool csv = false;
    bool header = true;
    bool exact = false;
    bool json = false;
};

// Russian when the user's first message language is Russian: LANGUAGE's first entry, else the
// first of LC_ALL, LC_MESSAGES and LANG that is set; English where that locale is unset, C or
// POSIX, whatever LANGUAGE says, and for every other language.
MessageLanguage UserMessageLanguage();

// What the command line asks for, decided before any window or display exists.
struct CommandLineOutcome
{
    bool startWindow = true;
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
    // --sum --batch: the loans are read from standard input, written in this form.
    std::optional<AnswerForm> batch;
};

// --help's text.
[[nodiscard]] QString HelpText();

// "accrual: cannot write the output: <reason>", one line.
[[nodiscard]] QString OutputFailureText(const QString &reason);

// "accrual: the window has nowhere to open: <what each platform lacks>", one line: the
// package to install where a plugin is missing, the variable naming a server that does not
// answer.
[[nodiscard]] QString NoPlatformText(const QList<platform::PlatformRefusal> &refusals);

// Whether the environment names a display or a platform for the window: DISPLAY,
// WAYLAND_DISPLAY or QT_QPA_PLATFORM.
bool DisplayInEnvironment();

// Reads --help, --version, and --sum and --values with their values, which are answered
// here as the window would answer them (--sum --batch is left to RunBatch); Qt's own options
// (-platform, -style, -reverse ...) pass through untouched for QApplication to take. Anything else
// is a usage error (exit 2). A window with no display to go to (none in the environment, no
// -platform) is refused with exit 1, before Qt would abort.
CommandLineOutcome ReadCommandLine(const QStringList &arguments, bool displayInEnvironment = true);

} // namespace app
