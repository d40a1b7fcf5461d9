// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

namespace core::testing {

// A switch of the passes that is on while one of these lives and back as it was after, so
// that seams nest and a failing test cannot leave one on.
class ScopedSwitch
{
public:
    ScopedSwitch(const ScopedSwitch &) = delete;
    ScopedSwitch &operator=(const ScopedSwitch &) = delete;

protected:
    explicit ScopedSwitch(bool &flag) : m_flag(flag), m_before(flag) { m_flag = true; }
    ~ScopedSwitch() { m_flag = m_before; }

private:
    bool &m_flag;
    bool m_before;
};

} // namespace core::testing
