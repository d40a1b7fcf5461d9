// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/window/form_window.h"

#include "app/window/form1.h"
#include "platform/palette_rule.h"

#include <QScreen>
#include <QStyle>
#include <QWindow>

#include <algorithm>

namespace app {

FormWindow::FormWindow(Form1 *form)
{
    setObjectName(QStringLiteral("FormWindow"));
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The keys go to the form's controls, never to the view around them.
    setFocusPolicy(Qt::NoFocus);
    viewport()->setFocusPolicy(Qt::NoFocus);
    setBackgroundRole(form->backgroundRole());
    platform::KeepPaletteRule(this);
    setWindowTitle(form->windowTitle());
    setWindowIcon(form->windowIcon());
    setWidget(form);
    // Named as the form is: a screen reader announces the window by its title.
    setAccessibleName(form->windowTitle());
    viewport()->setAccessibleName(form->windowTitle());
    if (form->accessibleName().isEmpty()) {
        form->setAccessibleName(form->windowTitle());
    }
    fitToScreen();
    resize(minimumSize());
}

Form1 *FormWindow::form() const
{
    return static_cast<Form1 *>(widget());
}

void FormWindow::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    if (m_sized) {
        return;
    }
    m_sized = true;
    if (QWindow *handle = windowHandle()) {
        connect(handle, &QWindow::screenChanged, this, [this] { fitToScreen(); });
    }
    fitToScreen();
    resize(minimumSize());
}

void FormWindow::moveEvent(QMoveEvent *event)
{
    QScrollArea::moveEvent(event);
    if (m_sized && frameGeometry().size() - geometry().size() != m_frame) {
        fitToScreen();
    }
}

void FormWindow::fitToScreen()
{
    const QSize layout = form()->minimumSize();
    const QScreen *shownOn = screen();
    if (shownOn == nullptr) {
        setMinimumSize(layout);
        return;
    }
    // A frame the window manager has not drawn yet counts as none.
    const QSize frame = frameGeometry().size() - geometry().size();
    m_frame = frame;
    const QSize room = shownOn->availableGeometry().size() - frame;
    if (layout.width() <= room.width() && layout.height() <= room.height()) {
        setMinimumSize(layout);
        return;
    }
    // Scrolling one way takes a scroll bar's room from the other.
    const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
    const bool tall = layout.height() > room.height();
    const bool wide = layout.width() + (tall ? bar : 0) > room.width();
    setMinimumSize(std::min(layout.width() + (tall ? bar : 0), room.width()),
                   std::min(layout.height() + (wide ? bar : 0), room.height()));
    if (width() > room.width() || height() > room.height()) {
        resize(std::min(width(), room.width()), std::min(height(), room.height()));
    }
}

} // namespace app
