// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/sample_reports.h"

#include "app/report/money.h"
#include "app/window/graph_readout.h"
#include "core/accrued_sum.h"

#include <QDateTime>
#include <QTimeZone>

namespace support {

// Builds reports from fixed graphs and gives the table rows expected of them. ReportOf derives the
// setup from the graph's numbers and the values from that setup, while the typed texts are carried
// over as they are. tsvRows works back from a finished report, using its setup and its locale.
app::Report ReportOf(const ReportedGraph &graph, const QLocale &locale, const QColor &curve)
{
    app::Report report;
    report.setup = SampledGraphSetupOf(graph.numbers);
    report.typed = graph.typed;
    report.values = app::GraphReadout(report.setup, 0).values();
    report.curveColour = curve;
    report.locale = locale;
    report.date = QDateTime::fromSecsSinceEpoch(FixedReportDate, QTimeZone::utc());
    return report;
}

// With these terms loanSum * (1 + accrualRate * periods * (1 - taxRate)) grows by 4 a period, from
// 100 to 148 at period 12.
const ReportedGraph KnownGraph{
    {{.loanSum = 100.0f, .taxRate = 0.2f, .periods = 12, .accrualRate = 0.05f}, 1.0},
    {.loanSum = "100", .taxRate = "0.2", .periods = "12", .accrualRate = "0.05", .step = "1"}};
// Nothing here parses the typed texts, so numbers and texts must be kept in step by hand: "0.13.5"
// stands beside 0.13 and "10.4" beside 10.
const ReportedGraph FractionalGraph{
    {{.loanSum = 100.0f, .taxRate = 0.13f, .periods = 10, .accrualRate = 0.035f}, 0.5},
    {.loanSum = "100",
     .taxRate = "0.13.5",
     .periods = "10.4",
     .accrualRate = "0.035",
     .step = "0.5"}};
const ReportedGraph LongestGraph{
    {{.loanSum = 100.0f, .taxRate = 0.2f, .periods = 32767, .accrualRate = 0.05f}, 1.0},
    {.loanSum = "100", .taxRate = "0.2", .periods = "32767", .accrualRate = "0.05", .step = "1"}};

QStringList tsvRows(const app::Report &report)
{
    const core::GraphSetup &setup = report.setup;
    QStringList rows;
    // Both ends are included, so 12 periods give 13 rows, and the graph's step plays no part.
    for (int period = 0; period <= setup.periods(); ++period) {
        const core::SumResult sum = core::s(setup.terms, float(period));
        rows << QStringLiteral("%1\t%2").arg(QString::number(period),
                                             app::MoneyText(sum.value, report.locale));
    }
    return rows;
}

} // namespace support
