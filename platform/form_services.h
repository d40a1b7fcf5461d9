// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStandardPaths>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;
class QPrinter;
class QWidget;

namespace platform {

class PrintSupport;

// The buttons values of a message box that this program uses.
enum class MsgBoxButtons : int
{
    OkOnly = 0,
    OkExclamation = 48,
};

// Fills a file being saved. Returns the error, or nothing on success.
using FileWriter = std::function<std::optional<QString>(QIODevice &)>;

// Saves a file whole or not at all: `write` fills a new file beside `path`, which then
// takes the place of `path`, so an existing file stays as it was when anything fails, the
// last step included. Returns the error, or nothing on success.
[[nodiscard]] std::optional<QString> SaveWhole(const QString &path, const FileWriter &write);

// Where a save dialog starts: `fileName` in the user's folder of the given kind (pictures,
// documents), or in the home folder when that folder does not exist (a fresh account, a
// server), since a dialog would otherwise start in the working directory. Without HOME, the
// home folder is the password database's.
[[nodiscard]] QString DefaultSavePath(QStandardPaths::StandardLocation folder,
                                      const QString &fileName);

// What the window needs from its runtime beyond its own controls. The window gets one
// through its constructor; tests hand it a fake that records instead of blocking.
class FormServices
{
public:
    virtual ~FormServices() = default;

    // Modal; the answer is never used.
    virtual void MsgBox(QWidget *parent, const QString &prompt, MsgBoxButtons buttons,
                        const QString &title) = 0;

    // Ends the program; the caller returns at once and does nothing more.
    virtual void End() = 0;

    virtual void SetFocus(QWidget *control);

    // Modal: asks where to save a file, starting at `path` (a folder and a name), offering
    // the files `filter` names and adding `suffix` to a name typed without one. Empty when
    // the user cancels.
    virtual QString GetSaveFileName(QWidget *parent, const QString &title, const QString &path,
                                    const QString &filter, const QString &suffix) = 0;

    // Saves a file whole or not at all (SaveWhole). Returns the error, or nothing on success.
    virtual std::optional<QString> SaveFile(const QString &path, const FileWriter &write);

    // The print module (print_support.h), opened on first use; null with the reason in
    // `error` when it cannot be.
    virtual PrintSupport *PrintModule(QString *error);

    // Modal: the system's print dialog for `printer`, with a preview of what `paint` draws;
    // paint draws on the printer once the user prints, never when the dialog is cancelled.
    virtual void Print(QWidget *parent, QPrinter &printer,
                       const std::function<void(QPrinter &)> &paint) = 0;

    // Modal: a preview window of what `paint` draws on `printer`, with zoom, fit to width,
    // page navigation and printing, which paints on the printer itself.
    virtual void Preview(QWidget *parent, QPrinter &printer,
                         const std::function<void(QPrinter &)> &paint) = 0;
};

// Which save dialog the real runtime shows: the desktop's own where it offers one, or
// always Qt's widget dialog (the tests, which answer its widgets).
enum class SaveDialogs
{
    Desktop,
    QtWidgets,
};

// The real runtime: QMessageBox and the application's event loop. It keeps Qt's own settings
// of the process (its file dialog's folders) from the user's configuration folder.
class QtFormServices : public FormServices
{
public:
    explicit QtFormServices(SaveDialogs dialogs = SaveDialogs::Desktop);

    void MsgBox(QWidget *parent, const QString &prompt, MsgBoxButtons buttons,
                const QString &title) override;
    void End() override;
    // The desktop's file dialog (GTK's, the XDG desktop portal's), or Qt's widget dialog
    // where the desktop offers none; each asks before it replaces a file, Qt's in a message
    // box of this program's. The widget dialog opens wide enough for its columns.
    QString GetSaveFileName(QWidget *parent, const QString &title, const QString &path,
                            const QString &filter, const QString &suffix) override;
    // QPrintDialog, with a tab that previews the pages (PrintSupport::print).
    void Print(QWidget *parent, QPrinter &printer,
               const std::function<void(QPrinter &)> &paint) override;
    // QPrintPreviewDialog (PrintSupport::preview).
    void Preview(QWidget *parent, QPrinter &printer,
                 const std::function<void(QPrinter &)> &paint) override;

private:
    // The print module; a box over `parent` tells why when it cannot be opened.
    PrintSupport *printSupport(QWidget *parent);

    SaveDialogs m_dialogs;
};

} // namespace platform
