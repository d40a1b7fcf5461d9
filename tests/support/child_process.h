// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QProcess;

namespace support {

// Ends a server or program a test started: asked first, killed when it has not ended within
// five seconds. Does nothing to a process that is not running.
void Stop(QProcess &process);

} // namespace support
