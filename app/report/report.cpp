// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The report's output: which pages, how many copies, on a printer or into a PDF file.

#include "app/report/report.h"

#include "app/report/report_content.h"
#include "app/report/report_layout.h"
#include "platform/form_services.h"
#include "platform/print_support.h"

#include <QPageRanges>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>
#include <array>

namespace app {

namespace {

// The report's pages that the ranges name, ascending; every page for no ranges.
std::vector<int> pagesIn(const QPageRanges &ranges, int count)
{
    std::vector<int> pages;
    if (ranges.isEmpty()) {
        for (int number = 1; number <= count; ++number) {
            pages.push_back(number);
        }
        return pages;
    }
    for (const QPageRanges::Range &range : ranges.toRangeList()) {
        for (int number = std::max(1, range.from); number <= std::min(count, range.to); ++number) {
            pages.push_back(number);
        }
    }
    return pages;
}

// Paints the laid-out pages numbered in `pages` (every page for none) on the device.
bool paintPages(QPagedPaintDevice &device, const ReportLayout &layout, std::vector<int> pages)
{
    const int count = layout.pageCount();
    if (pages.empty()) {
        for (int number = 1; number <= count; ++number) {
            pages.push_back(number);
        }
    }
    std::erase_if(pages, [&](int number) { return number < 1 || number > count; });
    if (pages.empty()) {
        return false;
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    bool first = true;
    for (const int number : pages) {
        if (!first) {
            device.newPage();
        }
        first = false;
        layout.paint(painter, layout.pageBoxes(number));
    }
    return painter.end();
}

} // namespace

QPageLayout ReportPageLayout(const QLocale &locale)
{
    // The territories whose paper is Letter; everywhere else it is A4.
    static constexpr std::array<QLocale::Territory, 14> LetterTerritories{
        QLocale::UnitedStates, QLocale::Canada,    QLocale::Mexico,    QLocale::Belize,
        QLocale::Chile,        QLocale::Colombia,  QLocale::CostaRica, QLocale::ElSalvador,
        QLocale::Guatemala,    QLocale::Nicaragua, QLocale::Panama,    QLocale::Philippines,
        QLocale::PuertoRico,   QLocale::Venezuela};
    if (std::find(LetterTerritories.begin(), LetterTerritories.end(), locale.territory()) !=
        LetterTerritories.end()) {
        return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait,
                           QMarginsF(1, 1, 1, 1), QPageLayout::Inch);
    }
    // Russian documents keep a wide left margin for binding.
    if (locale.language() == QLocale::Russian) {
        return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                           QMarginsF(30, 20, 15, 20), QPageLayout::Millimeter);
    }
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(25, 25, 25, 25),
                       QPageLayout::Millimeter);
}

int ReportPageCount(QPagedPaintDevice &device, const Report &report)
{
    const ReportContent content = ContentOf(report);
    return ReportLayout(device, content).pageCount();
}

bool PaintReport(QPagedPaintDevice &device, const Report &report, const std::vector<int> &pages)
{
    const ReportContent content = ContentOf(report);
    return paintPages(device, ReportLayout(device, content), pages);
}

bool PrintReport(QPagedPaintDevice &printer, const platform::PrintJob &job, const Report &report)
{
    // Laid out once: the count chooses the pages, the same layout paints them.
    const ReportContent content = ContentOf(report);
    const ReportLayout layout(printer, content);
    // The pages are chosen here, the sheets numbered as in the whole report.
    const std::vector<int> chosen = pagesIn(job.pages, layout.pageCount());
    const auto copies = std::size_t(std::max(1, job.copies));
    std::vector<int> pages;
    if (job.collate) {
        for (std::size_t copy = 0; copy < copies; ++copy) {
            pages.insert(pages.end(), chosen.begin(), chosen.end());
        }
    } else {
        for (const int number : chosen) {
            pages.insert(pages.end(), copies, number);
        }
    }
    return paintPages(printer, layout, pages);
}

std::optional<QString> WriteReportPdf(QIODevice &file, const Report &report)
{
    bool painted = false;
    {
        QPdfWriter writer(&file);
        writer.setTitle(ReportTitle());
        writer.setCreator(QStringLiteral("Accrual " ACCRUAL_VERSION));
        writer.setPageLayout(ReportPageLayout(report.locale));
        painted = PaintReport(writer, report);
    }
    if (!painted) {
        return ReportFailureText();
    }
    return std::nullopt;
}

QString SaveReportPdf(const QString &path, const Report &report)
{
    return platform::SaveWhole(path,
                               [&report](QIODevice &file) { return WriteReportPdf(file, report); })
        .value_or(QString());
}

} // namespace app
