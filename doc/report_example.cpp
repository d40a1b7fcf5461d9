// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the report of the README's example graph (loan 100, tax 0.2, 12 periods, rate 0.05,
// step 1), or of the graph whose five inputs follow the file name, to the PDF named on the
// command line, for the README's picture of a first page.

#include "app/graph/command.h"
#include "app/report/report.h"
#include "core/sampling.h"
#include "input/read_terms.h"
#include "platform/canvas.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>
#include <cstdio>
#include <variant>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2 && argc != 7) {
        std::fprintf(stderr, "usage: report_example FILE.pdf [LOAN TAX PERIODS RATE STEP]\n");
        return 2;
    }
    app::Report report;
    report.typed = {.loanSum = QStringLiteral("100"),
                    .taxRate = QStringLiteral("0.2"),
                    .periods = QStringLiteral("12"),
                    .accrualRate = QStringLiteral("0.05"),
                    .step = QStringLiteral("1")};
    if (argc == 7) {
        report.typed = {.loanSum = QString::fromLocal8Bit(argv[2]),
                        .taxRate = QString::fromLocal8Bit(argv[3]),
                        .periods = QString::fromLocal8Bit(argv[4]),
                        .accrualRate = QString::fromLocal8Bit(argv[5]),
                        .step = QString::fromLocal8Bit(argv[6])};
    }
    // The texts read as the window reads them, the graph as its command draws it; the report
    // takes the sampled numbers.
    constexpr std::array<input::TermRole, 5> order{
        input::TermRole::LoanSum, input::TermRole::TaxRate, input::TermRole::Periods,
        input::TermRole::AccrualRate, input::TermRole::Step};
    const auto terms = input::ReadTerms(report.typed, order);
    if (!std::holds_alternative<core::LoanTerms>(terms)) {
        std::fprintf(stderr, "%s\n", qPrintable(std::get<input::TermsRefusal>(terms).prompt));
        return 1;
    }
    platform::Canvas canvas(QSize(469, 421), 1.0);
    const app::GraphResult graph =
        app::RunGraph(canvas, std::get<core::LoanTerms>(terms), input::StepOf(report.typed));
    if (!graph.drawn()) {
        return 1;
    }
    report.setup = graph.setup;
    report.values = app::ComputeValuesTable(graph.setup.terms);
    report.locale = QLocale(QLocale::Russian, QLocale::Russia);
    report.curveColour = QGuiApplication::palette().color(QPalette::ButtonText);
    report.date = app::ReportDate();
    const QString reason = app::SaveReportPdf(QString::fromLocal8Bit(argv[1]), report);
    if (!reason.isEmpty()) {
        std::fprintf(stderr, "%s\n", qPrintable(reason));
        return 1;
    }
    return 0;
}
