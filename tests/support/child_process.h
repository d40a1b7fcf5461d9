// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstdint>

class QProcess;

namespace support {

// The process, once started, may write no file past `bytes` (RLIMIT_FSIZE, as a shell's
// ulimit -f sets it), with SIGXFSZ at its default, as a login shell hands every program it
// starts whatever this test inherited: what the program does under the limit is its own.
void LimitFileSize(QProcess &process, std::uint64_t bytes);

// Ends a server or program a test started: asked first, killed when it has not ended within
// five seconds. Does nothing to a process that is not running.
void Stop(QProcess &process);

} // namespace support
