// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Writes the report of the README's example graph (loan 100, tax 0.2, 12 periods, rate 0.05,
// step 1), or of the graph whose five inputs follow the file name, to the PDF named on the
// command line, for the README's picture of a first page.

#include "app/report/report.h"
#include "core/conversions.h"
#include "core/sampling.h"

#include <QGuiApplication>
#include <QPalette>

#include <cstdio>

int main(int argc, char **argv)
{
    QGuiApplication application(argc, argv);
    if (argc != 2 && argc != 7) {
        std::fprintf(stderr, "usage: report_example FILE.pdf [LOAN TAX PERIODS RATE STEP]\n");
        return 2;
    }
    app::Report report;
    report.typed = {QStringLiteral("100"), QStringLiteral("0.2"), QStringLiteral("12"),
                    QStringLiteral("0.05"), QStringLiteral("1")};
    if (argc == 7) {
        report.typed = {QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]),
                        QString::fromLocal8Bit(argv[4]), QString::fromLocal8Bit(argv[5]),
                        QString::fromLocal8Bit(argv[6])};
    }
    const auto number = [](const QString &text) {
        return core::TextToNumber(std::u16string_view(
            reinterpret_cast<const char16_t *>(text.utf16()), std::size_t(text.size())));
    };
    core::GraphSetup &setup = report.setup;
    setup = core::GraphSetupFor(
        {.loanSum = core::DoubleToSingle(number(report.typed.loanSum)),
         .taxRate = core::DoubleToSingle(number(report.typed.taxRate)),
         .periods = float(core::DoubleToInteger(number(report.typed.periods)).value_or(0)),
         .accrualRate = core::DoubleToSingle(number(report.typed.accrualRate))},
        number(report.typed.step));
    if (!(setup.step > 0) || core::StartSampling(setup) != core::SumFailure::None ||
        core::SamplingPass(setup) != core::SumFailure::None) {
        return 1;
    }
    report.values = app::ComputeValuesTable(setup.terms, setup.periods);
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
