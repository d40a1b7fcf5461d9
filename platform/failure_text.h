// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

namespace platform {

// A failed file operation's reason as the window's boxes say it: the system's words for an
// error (Qt's, or the C library's in the process's locale) in Russian, which the window
// speaks whatever the locale; any other reason as it is.
[[nodiscard]] QString RussianReason(const QString &reason);

// A path as a box shows it: whole up to 72 characters, else its start and its end around an
// ellipsis, so that a box naming a long path stays on the screen.
[[nodiscard]] QString ShortenedPath(const QString &path);

} // namespace platform
