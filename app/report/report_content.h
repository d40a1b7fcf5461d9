// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What a report says, as data: its texts, figures and cells, before any page or font.

#include "app/report/report.h"
#include "app/report/table.h"
#include "core/sampling.h"
#include "input/terms.h"

#include <QColor>
#include <QLocale>
#include <QString>

#include <optional>
#include <vector>

namespace app {

// One input: its role, its name, the value the graph used, and the text typed when it differs.
struct ReportInput
{
    input::TermRole role;
    QString name;
    QString value;
    QString typed;
};

// A line of the header under the inputs: body text or a note, and the space above it.
struct ReportLine
{
    enum class Style
    {
        Text,
        Note
    };
    enum class Space
    {
        None,
        Gap,
        HalfGap
    };
    QString text;
    Style style = Style::Text;
    Space spaceAbove = Space::None;
};

// The chart: the graph and how it is drawn.
struct ChartContent
{
    core::GraphSetup setup;
    QColor curveColour;
    QLocale locale;
};

struct ReportContent
{
    QString title;
    QString date;
    // In the order of the terms' table (input/terms.h).
    std::vector<ReportInput> inputs;
    // The formula, its legend and the results for the last whole period.
    std::vector<ReportLine> summary;
    // No chart and no rows where a term is beyond the single range.
    std::optional<ChartContent> chart;
    TableCells table;
    // The inputs on one line, for the heading of every page after the first.
    QString runningInputs;
};

[[nodiscard]] ReportContent ContentOf(const Report &report);

// The note beside an input whose typed text differs from the value used.
[[nodiscard]] QString TypedNote(const QString &typed);

// The footer of every page: «Страница 2 из 5».
[[nodiscard]] QString PageNumberText(int number, int count);

// Why a report could not be written: its device could not be painted on.
[[nodiscard]] QString ReportFailureText();

} // namespace app
