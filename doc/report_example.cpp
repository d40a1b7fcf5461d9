// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the report of the README's example graph (loan 100, tax 0.2, 12 periods, rate 0.05,
// step 1) to the PDF named on the command line, for the README's picture of a first page.

#include "app/report/report.h"
#include "app/window/graph_readout.h"
#include "core/sampling.h"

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
    core::GraphSetup &setup = report.setup;
    setup.loanSum = 100.0f;
    setup.taxRate = 0.2f;
    setup.periods = 12;
    setup.accrualRate = 0.05f;
    setup.step = 1.0;
    if (core::StartSampling(setup) != core::SumFailure::None ||
        core::SamplingPass(setup) != core::SumFailure::None) {
        return 1;
    }
    report.typed = {QStringLiteral("100"), QStringLiteral("0.2"), QStringLiteral("12"),
                    QStringLiteral("0.05"), QStringLiteral("1")};
    report.locale = QLocale(QLocale::Russian, QLocale::Russia);
    report.values = app::GraphReadout(setup, 0).valuesTable(report.locale);
    report.curveColour = QGuiApplication::palette().color(QPalette::ButtonText);
    report.date = app::ReportDate();
    const QString reason = app::SaveReportPdf(QString::fromLocal8Bit(argv[1]), report);
    if (!reason.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(reason));
        return 1;
    }
    return 0;
}
