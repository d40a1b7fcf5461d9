// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Reports of known graphs, as the window would make them, for the tests that write, print or
// fail to save one.

#include "app/report/report.h"
#include "tests/support/graph_setup_builder.h"

#include <QColor>
#include <QLocale>
#include <QMetaType>
#include <QStringList>

namespace support {

// A graph's numbers and the texts typed for them.
struct ReportedGraph
{
    GraphNumbers numbers;
    input::TermTexts typed;
};

// 2026-12-25 12:00 UTC, the date of every report ReportOf makes.
inline constexpr qint64 FixedReportDate = 1798200000;

// Returns the report of the graph in the locale, dated FixedReportDate, its curve in `curve`.
[[nodiscard]] app::Report ReportOf(const ReportedGraph &graph, const QLocale &locale,
                                   const QColor &curve = QColor(255, 0, 0));

// 100, 0.2, 12 periods, 0.05, step 1.
extern const ReportedGraph KnownGraph;
// Sums with decimals, periods typed with a fraction and a tax rate typed with two points.
extern const ReportedGraph FractionalGraph;
// 100, 0.2, 32767 periods, 0.05, step 1: the longest report of that loan, many pages.
extern const ReportedGraph LongestGraph;

// The rows of the report's values table as the report writes them, period and sum with a tab
// between, the header left out.
[[nodiscard]] QStringList tsvRows(const app::Report &report);

} // namespace support

Q_DECLARE_METATYPE(support::ReportedGraph)
