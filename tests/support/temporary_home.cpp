// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/temporary_home.h"

namespace support {

namespace {

// Points HOME at a temporary folder while the object lives, then puts the environment back. The
// had flags tell a variable that was set but empty from one that was not set, which the saved
// bytes alone would blur.
void restore(const char *name, bool had, const QByteArray &value)
{
    if (had) {
        qputenv(name, value);
    } else {
        qunsetenv(name);
    }
}

} // namespace

TemporaryHome::TemporaryHome()
    : m_home(qgetenv("HOME")), m_configHome(qgetenv("XDG_CONFIG_HOME")),
      m_hadHome(qEnvironmentVariableIsSet("HOME")),
      m_hadConfigHome(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
{
    qputenv("HOME", m_dir.path().toLocal8Bit());
    qunsetenv("XDG_CONFIG_HOME");
}

TemporaryHome::~TemporaryHome()
{
    // The destructor body runs before the members are destroyed, so HOME is restored before m_dir
    // removes its folder.
    restore("HOME", m_hadHome, m_home);
    restore("XDG_CONFIG_HOME", m_hadConfigHome, m_configHome);
}

} // namespace support
