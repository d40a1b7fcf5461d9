// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the report of the README's example graph (loan 100, tax 0.2, 12 periods, rate 0.05,
// step 1) to the PDF named on the command line, for the README's picture of a first page.

#include "app/report/report.h"
#include "app/window/graph_command.h"
#include "app/window/graph_readout.h"
#include "core/sampling.h"
#include "platform/canvas.h"

#include <QGuiApplication>
#include <QPalette>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: report_example FILE.pdf\n");
        return 2;
    }
    app::Report report;
    // The graph as the window's command draws it; the report takes its sampled numbers.
    platform::Canvas canvas(QSize(469, 421), 1.0);
    const app::GraphResult graph = app::RunGraph(
        canvas, {.loanSum = 100.0f, .taxRate = 0.2f, .periods = 12, .accrualRate = 0.05f}, 1.0);
    if (!graph.drawn()) {
        return 1;
    }
    const core::GraphSetup &setup = graph.setup;
    report.setup = setup;
    report.typed = {.loanSum = QStringLiteral("100"),
                    .taxRate = QStringLiteral("0.2"),
                    .periods = QStringLiteral("12"),
                    .accrualRate = QStringLiteral("0.05"),
                    .step = QStringLiteral("1")};
    report.locale = QLocale(QLocale::Russian, QLocale::Russia);
    report.values = app::GraphReadout(setup, 0).values();
    report.curveColour = QGuiApplication::palette().color(QPalette::ButtonText);
    report.date = app::ReportDate();
    const QString reason = app::SaveReportPdf(QString::fromLocal8Bit(argv[1]), report);
    if (!reason.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(reason));
        return 1;
    }
    return 0;
}
