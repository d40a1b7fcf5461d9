// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/sample_reports.h"

#include "app/window/graph_readout.h"

#include <QDateTime>
#include <QTimeZone>

namespace support {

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

const ReportedGraph KnownGraph{
    {{.loanSum = 100.0f, .taxRate = 0.2f, .periods = 12, .accrualRate = 0.05f}, 1.0},
    {"100", "0.2", "12", "0.05", "1"}};
const ReportedGraph FractionalGraph{
    {{.loanSum = 100.0f, .taxRate = 0.13f, .periods = 10, .accrualRate = 0.035f}, 0.5},
    {"100", "0.13.5", "10.4", "0.035", "0.5"}};

} // namespace support
