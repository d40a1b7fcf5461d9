// SPDX-FileCopyrightText: 2027 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QPageLayout>
#include <QPageRanges>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <memory>

class QPrinter;
class QWidget;

namespace platform {

// What a printer's settings ask to be painted.
struct PrintJob
{
    // The pages the user chose; none for every page.
    QPageRanges pages;
    // How many times to paint the pages: 1 where the printer makes the copies itself.
    int copies = 1;
    // Each copy whole before the next, rather than each page's copies together.
    bool collate = true;
};

using PrinterPaint = std::function<void(QPrinter &)>;

// Qt's print support. The program does not link it: loading it and its relocations would
// slow every start, so it lives in a module of its own, opened at the first print. Every
// call that needs QPrinter's code goes through here; holding a printer and painting on it
// (a QPagedPaintDevice) need none.
class PrintSupport
{
public:
    // A high-resolution printer whose jobs are titled `title`, portrait, with the margins of
    // `layout`; deleted by the module's code.
    virtual std::shared_ptr<QPrinter> makePrinter(const QString &title,
                                                  const QPageLayout &layout) = 0;
    // Qt's print dialog refuses a typed page list («2,5») while its printer holds no page
    // ranges: hands it every page, 1 to `count`, unless the printer holds a list the user
    // chose.
    virtual void offerEveryPage(QPrinter &printer, int count) = 0;
    // Every page, whatever range was chosen before.
    virtual void chooseEveryPage(QPrinter &printer) = 0;
    // The pages, copies and collation the printer is set to. A page list that the dialog
    // also handed CUPS is taken off the job's options, so that CUPS does not pick among the
    // pages sent.
    virtual PrintJob takeJob(QPrinter &printer) = 0;
    // Modal: QPrintDialog, with a tab that previews the pages; paints on the printer once
    // the user prints.
    virtual void print(QWidget *parent, QPrinter &printer, const PrinterPaint &paint) = 0;
    // Modal: QPrintPreviewDialog, most of the screen, the page as wide as the view.
    virtual void preview(QWidget *parent, QPrinter &printer, const PrinterPaint &paint) = 0;

protected:
    ~PrintSupport() = default;
};

// The one symbol the module exports: a function returning its PrintSupport. The number goes
// up with every change to the class above, so that a module of another build is refused
// rather than called wrongly.
#define ACCRUAL_PRINT_SUPPORT_ENTRY accrual_print_support_1
inline constexpr char PrintSupportEntry[] = QT_STRINGIFY(ACCRUAL_PRINT_SUPPORT_ENTRY);

// Where the module is: beside the running program, as installed or as built.
[[nodiscard]] QString PrintModulePath();

// The module at `path`, opened once and kept open for the process; null with the reason in
// `error` when it cannot be opened or is not this program's.
[[nodiscard]] PrintSupport *OpenPrintSupport(const QString &path, QString *error = nullptr);

// The module at PrintModulePath().
[[nodiscard]] PrintSupport *LoadedPrintSupport(QString *error = nullptr);

// What a message box says when the module cannot be opened, for the reason `error`.
[[nodiscard]] QString PrintUnavailableText(const QString &error);

} // namespace platform
