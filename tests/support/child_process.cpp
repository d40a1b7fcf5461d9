// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/child_process.h"

#include <QProcess>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

namespace support {

void LimitFileSize(QProcess &process, std::uint64_t bytes)
{
    // Runs in the child between fork and exec, so the test keeps its own limits; it must be set
    // before the process starts.
    process.setChildProcessModifier([bytes] {
        ::signal(SIGXFSZ, SIG_DFL);
        const rlimit limit{rlim_t(bytes), rlim_t(bytes)};
        // _exit leaves without running exit handlers or flushing output buffers that the fork
        // copied from the test.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) {
            ::_exit(125);
        }
    });
}

void Stop(QProcess &process)
{
    if (process.state() != QProcess::NotRunning) {
        process.terminate();
        if (!process.waitForFinished(5000)) {
            process.kill();
            process.waitForFinished();
        }
    }
}

} // namespace support
