// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

namespace app {

// The program's reverse-DNS id (desktop entry, metainfo, icon, window class) and its
// version, both set once in the top-level CMakeLists.txt.
QString ApplicationId();
QString ApplicationVersion();

enum class MessageLanguage
{
    English,
    Russian
};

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

// Reads --help and --version; Qt's own options (-platform, -style, -reverse ...) pass
// through untouched for QApplication to take. Anything else is a usage error (exit 2).
CommandLineOutcome ReadCommandLine(const QStringList &arguments, MessageLanguage language);

} // namespace app
