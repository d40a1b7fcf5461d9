// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The report's output: which pages, how many copies, on a printer or into a PDF file.

#include "app/report/report.h"

#include "app/report/report_content.h"
#include "app/report/report_layout.h"
#include "platform/form_services.h"

#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>
#include <array>

namespace app {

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
    const ReportLayout layout(device, content);
    const int count = layout.pageCount();
    std::vector<int> wanted = pages;
    if (wanted.empty()) {
        for (int number = 1; number <= count; ++number) {
            wanted.push_back(number);
        }
    }
    std::erase_if(wanted, [&](int number) { return number < 1 || number > count; });
    if (wanted.empty()) {
        return false;
    }
    QPainter painter;
    if (!painter.begin(&device)) {
        return false;
    }
    bool first = true;
    for (const int number : wanted) {
        if (!first) {
            device.newPage();
        }
        first = false;
        layout.paint(painter, layout.pageBoxes(number));
    }
    return painter.end();
}

bool PrintReport(QPrinter &printer, const Report &report)
{
    const int count = ReportPageCount(printer, report);
    int from = 1;
    int to = count;
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::max(1, printer.fromPage());
        to = std::min(count, printer.toPage() > 0 ? printer.toPage() : count);
    }
    // A printer that makes the copies itself is sent each page once.
    const int copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
    std::vector<int> pages;
    if (printer.collateCopies()) {
        for (int copy = 0; copy < copies; ++copy) {
            for (int number = from; number <= to; ++number) {
                pages.push_back(number);
            }
        }
    } else {
        for (int number = from; number <= to; ++number) {
            pages.insert(pages.end(), std::size_t(copies), number);
        }
    }
    return PaintReport(printer, report, pages);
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
