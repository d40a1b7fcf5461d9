// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// The top-level window that holds Form1: exactly the form where the screen has room for its
// layout, and a scrolling view of it where it has not (a small screen, a large scale), so
// that every control can still be reached.

#include <QScrollArea>

namespace app {

class Form1;

class FormWindow : public QScrollArea
{
    Q_OBJECT
public:
    explicit FormWindow(Form1 *form);

    [[nodiscard]] Form1 *form() const;

protected:
    void showEvent(QShowEvent *event) override;
    // The window manager's frame is known once it has placed the window.
    void moveEvent(QMoveEvent *event) override;

private:
    // The form's minimum, yielding to the screen's available area (title bar included once
    // the window manager has said how tall it is).
    void fitToScreen();

    bool m_sized = false;
    QSize m_frame; // the frame's room around the window, as last fitted
};

} // namespace app
