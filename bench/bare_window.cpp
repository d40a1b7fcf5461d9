// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The least a Qt Widgets window does to start: the yardstick bench_startup holds the
// program's window to.

#include <QApplication>
#include <QLabel>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QLabel label(QStringLiteral("Наращенная сумма"));
    label.show();
    return QApplication::exec();
}
