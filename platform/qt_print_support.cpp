// SPDX-FileCopyrightText: 2027 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The print module: Qt's print support behind platform::PrintSupport. Built on its own and
// opened at the first print, it exports only its entry.

#include "platform/print_support.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QPrintDialog>
#include <QPrintEngine>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScreen>
#include <QStringList>

#include <algorithm>

namespace platform {

namespace {

// The dialogs' titles are marked under platform::FormServices, beside the window's other
// boxes and dialogs, which speak Russian by design.
QString text(const char *source)
{
    return QCoreApplication::translate("platform::FormServices", source);
}

// The print engine's options for a CUPS job, as key and value one after the other (the key
// Qt's CUPS support keeps them under).
constexpr auto CupsJobOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Takes the page range off the printer's CUPS job options: the pages it names, and none left
// for CUPS to choose again.
QPageRanges takeJobPageRanges(QPrinter &printer)
{
    QPrintEngine *engine = printer.printEngine();
    QStringList options = engine->property(CupsJobOptions).toStringList();
    QPageRanges ranges;
    for (qsizetype i = 0; i + 1 < options.size();) {
        if (options[i] == QLatin1String("page-ranges")) {
            ranges = QPageRanges::fromString(options[i + 1]);
            options.remove(i, 2);
        } else {
            i += 2;
        }
    }
    if (!ranges.isEmpty()) {
        engine->setProperty(CupsJobOptions, options);
    }
    return ranges;
}

class QtPrintSupport final : public PrintSupport
{
public:
    std::shared_ptr<QPrinter> makePrinter(const QString &title, const QPageLayout &layout) override
    {
        auto printer = std::make_shared<QPrinter>(QPrinter::HighResolution);
        printer->setDocName(title);
        printer->setPageOrientation(QPageLayout::Portrait);
        printer->setPageMargins(layout.margins(), layout.units());
        return printer;
    }

    void offerEveryPage(QPrinter &printer, int count) override
    {
        if (printer.printRange() != QPrinter::PageRange) {
            QPageRanges every;
            every.addRange(1, std::max(1, count));
            printer.setPageRanges(every);
        }
    }

    void chooseEveryPage(QPrinter &printer) override { printer.setPrintRange(QPrinter::AllPages); }

    PrintJob takeJob(QPrinter &printer) override
    {
        const QPageRanges jobRanges = takeJobPageRanges(printer);
        const QPageRanges chosen =
            printer.printRange() == QPrinter::PageRange ? printer.pageRanges() : QPageRanges();
        PrintJob job;
        job.pages = chosen.isEmpty() ? jobRanges : chosen;
        job.copies = printer.supportsMultipleCopies() ? 1 : std::max(1, printer.copyCount());
        job.collate = printer.collateCopies();
        return job;
    }

    void print(QWidget *parent, QPrinter &printer, const PrinterPaint &paint) override
    {
        QPrintDialog dialog(&printer, parent);
        auto *preview = new QPrintPreviewWidget(&printer);
        preview->setWindowTitle(text(QT_TRANSLATE_NOOP("platform::FormServices", "Просмотр")));
        preview->setZoomMode(QPrintPreviewWidget::FitInView);
        QObject::connect(preview, &QPrintPreviewWidget::paintRequested, preview,
                         [&paint](QPrinter *shown) { paint(*shown); });
        dialog.setOptionTabs({preview});
        if (dialog.exec() == QDialog::Accepted) {
            paint(printer);
        }
    }

    void preview(QWidget *parent, QPrinter &printer, const PrinterPaint &paint) override
    {
        QPrintPreviewDialog dialog(&printer, parent);
        dialog.setWindowTitle(
            text(QT_TRANSLATE_NOOP("platform::FormServices", "Предварительный просмотр")));
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&paint](QPrinter *shown) { paint(*shown); });
        // Readable as it opens: most of the screen, the page as wide as the view (Qt's
        // default, a small window with the whole page in it, writes the text a few pixels
        // high).
        QScreen *screen = parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen();
        if (screen != nullptr) {
            dialog.resize(screen->availableGeometry().size() * 0.8);
        }
        if (auto *fitWidth = dialog.findChild<QAction *>(QStringLiteral("fitWidthAction"))) {
            fitWidth->trigger();
        } else if (auto *view = dialog.findChild<QPrintPreviewWidget *>()) {
            view->fitToWidth();
        }
        dialog.exec();
    }
};

} // namespace

} // namespace platform

extern "C" __attribute__((visibility("default"))) platform::PrintSupport *
ACCRUAL_PRINT_SUPPORT_ENTRY()
{
    static platform::QtPrintSupport support;
    return &support;
}
