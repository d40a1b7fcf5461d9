// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/repaint_watch.h"

#include <QCoreApplication>
#include <QPaintEvent>
#include <QWidget>

namespace support {

namespace {

// A widget's update reaches its window as a posted request, handled by the event loop.
void deliverRepaints()
{
    for (int round = 0; round < 3; ++round) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

} // namespace

RepaintWatch::RepaintWatch(QWidget *widget) : QObject(widget), m_widget(widget)
{
    deliverRepaints();
    widget->installEventFilter(this);
}

void RepaintWatch::reset()
{
    deliverRepaints();
    m_painted = QRegion();
}

QRegion RepaintWatch::painted()
{
    deliverRepaints();
    return m_painted;
}

bool RepaintWatch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_widget && event->type() == QEvent::Paint) {
        m_painted += static_cast<QPaintEvent *>(event)->region();
    }
    return QObject::eventFilter(watched, event);
}

} // namespace support
