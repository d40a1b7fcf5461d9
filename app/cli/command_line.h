// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "input/messages.h"
#include "platform/startable_platform.h"

#include <QString>
#include <QStringList>

namespace app {

// The program's reverse-DNS id (desktop entry, metainfo, icon, window class) and its
// version, both set once in the top-level CMakeLists.txt.
QString ApplicationId();
QString ApplicationVersion();

using input::MessageLanguage;

// Russian when the user's first message language is Russian (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG), English otherwise.
MessageLanguage UserMessageLanguage();

// What the command line asks for, decided before any window or display exists.
struct CommandLineOutcome
{
    bool startWindow = true;
    int exitCode = 0;
    QString standardOutput;
    QString standardError;
};

// "accrual: cannot write the output: <reason>", one line.
QString OutputFailureText(MessageLanguage language, const QString &reason);

// "accrual: the window has nowhere to open: <what each platform lacks>", one line: the
// package to install where a plugin is missing, the variable naming a server that does
// not answer.
QString NoPlatformText(MessageLanguage language, const QList<platform::PlatformRefusal> &refusals);

// Whether the environment names a display or a platform for the window: DISPLAY,
// WAYLAND_DISPLAY or QT_QPA_PLATFORM.
bool DisplayInEnvironment();

// Reads --help, --version, and --sum and --values with their values, which are answered
// here as the window would answer them; Qt's own options (-platform, -style, -reverse ...)
// pass through untouched for QApplication to take. Anything else is a usage error (exit 2).
// A window with no display to go to (none in the environment, no -platform) is refused
// with exit 1, before Qt would abort.
CommandLineOutcome ReadCommandLine(const QStringList &arguments, MessageLanguage language,
                                   bool displayInEnvironment = true);

} // namespace app
