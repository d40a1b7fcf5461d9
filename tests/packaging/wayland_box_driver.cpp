// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The window and its real services on whatever platform it is started on, clicked from
// inside since a headless compositor has no seat: the calculation's OK with its fields
// empty raises the parameter box, which is closed by its button once the compositor has
// shown it. Prints "box shown" and "box closed" on standard output; exits 0 when both
// happened.

#include "app/window/form1.h"
#include "platform/controls.h"
#include "platform/form_services.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>

#include <cstdio>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral("invalid.accrual.accrual"));
    platform::QtFormServices services;
    app::Form1 window(services);
    window.show();

    bool shown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (box == nullptr || box->windowHandle() == nullptr || !box->windowHandle()->isExposed())
            return;
        if (!shown) {
            shown = true;
            std::puts("box shown");
            std::fflush(stdout);
        }
        box->buttons().value(0)->click();
    });
    // Once the compositor shows the window, which Command3's box needs as its parent.
    QTimer start;
    QObject::connect(&start, &QTimer::timeout, &start, [&] {
        if (!window.windowHandle()->isExposed())
            return;
        start.stop();
        window.buttons().Command1->click();
        watch.start(50);
        window.buttons().Command3->click(); // returns when the box is closed
        watch.stop();
        const bool closed = shown && QApplication::activeModalWidget() == nullptr;
        std::puts(closed ? "box closed" : "no box");
        QApplication::exit(closed ? 0 : 1);
    });
    start.start(50);
    QTimer::singleShot(20000, &window, [] { QApplication::exit(2); });
    return QApplication::exec();
}
