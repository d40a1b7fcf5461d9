// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/values_table.h"
#include "core/sampling.h"
#include "input/read_terms.h"

#include <QColor>
#include <QDateTime>
#include <QLocale>
#include <QPageLayout>
#include <QString>

#include <optional>
#include <vector>

class QIODevice;
class QPagedPaintDevice;

namespace platform {
struct PrintJob;
}

namespace app {

// Everything a report of one graph shows.
struct Report
{
    core::GraphSetup setup;
    // The five entry texts of the graph as the user typed them, by role.
    input::TermTexts typed;
    // The values per whole period, 0 to setup.periods().
    ValuesTable values;
    QColor curveColour;
    QLocale locale;
    QDateTime date;
};

// The report's title, also the PDF's and the print job's.
[[nodiscard]] QString ReportTitle();

// SOURCE_DATE_EPOCH (seconds) as a UTC instant when it is set to a number, else the local
// date and time now.
[[nodiscard]] QDateTime ReportDate();

// The date on the report: a UTC instant's UTC date whatever the time zone; a local time's
// date and time.
[[nodiscard]] QString ReportDateText(const QDateTime &date, const QLocale &locale);

// Portrait, on the locale's paper (Letter where the territory uses it, A4 elsewhere), margins
// as the locale's documents have them.
[[nodiscard]] QPageLayout ReportPageLayout(const QLocale &locale);

// The pages the report takes on the device in its page layout.
[[nodiscard]] int ReportPageCount(QPagedPaintDevice &device, const Report &report);

// Paints the report on the device, one page after another, in the device's page layout:
// every page, or those numbered in `pages` (from 1, ascending; a number may repeat for
// copies), each numbered as in the whole report. False when the device cannot be painted on.
bool PaintReport(QPagedPaintDevice &device, const Report &report,
                 const std::vector<int> &pages = {});

// Paints the report on a printer as its job asks (platform::PrintSupport::takeJob): the
// pages, numbered as in the whole report, the copies and their collation.
bool PrintReport(QPagedPaintDevice &printer, const platform::PrintJob &job, const Report &report);

// Writes the report as a PDF into a file being saved. Returns the error, or nothing on success.
[[nodiscard]] std::optional<QString> WriteReportPdf(QIODevice &file, const Report &report);

// Writes the report as a PDF through a file beside `path` renamed over it, so a failure
// leaves an earlier file whole. Returns the error, or an empty text on success.
[[nodiscard]] QString SaveReportPdf(const QString &path, const Report &report);

} // namespace app
