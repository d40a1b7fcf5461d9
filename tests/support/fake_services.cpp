// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/fake_services.h"

#include "platform/print_support.h"

#include <QApplication>
#include <QPrinter>

namespace support {

QString NameOf(platform::MsgBoxButtons buttons)
{
    switch (buttons) {
    case platform::MsgBoxButtons::OkOnly:
        return QStringLiteral("OkOnly");
    case platform::MsgBoxButtons::OkExclamation:
        return QStringLiteral("OkExclamation");
    }
    // Reached when no case matches, so the number still shows in a failure message; without a
    // default label the compiler can warn of an enumerator left out.
    return QStringLiteral("MsgBoxButtons(%1)").arg(static_cast<int>(buttons));
}

void FakeServices::MsgBox(QWidget *parent, const QString &prompt, platform::MsgBoxButtons buttons,
                          const QString &title)
{
    // Focus is read at the moment of the call, since a later move would hide where it stood; the
    // widget pointers are borrowed.
    boxes.append({prompt, buttons, title, parent, QApplication::focusWidget()});
}

QStringList FakeServices::shown() const
{
    QStringList texts;
    for (const Box &shownBox : boxes) {
        texts.append(box(shownBox.prompt, shownBox.buttons, shownBox.title));
    }
    return texts;
}

QString FakeServices::box(const QString &prompt, platform::MsgBoxButtons buttons,
                          const QString &title)
{
    // One arg call fills all three places in a single pass, so a prompt holding "%2" is kept as it
    // is.
    return QStringLiteral("%1 | %2 | %3").arg(prompt, NameOf(buttons), title);
}

QString FakeServices::GetSaveFileName(QWidget *parent, const QString &title, const QString &path,
                                      const QString &filter, const QString &suffix)
{
    saveQuestions.append({parent, title, path, filter, suffix});
    // Each call uses up one queued answer: with "a" queued and "b" as saveFileAnswer, three calls
    // return "a", "b", "b".
    return nextSaveFileAnswers.isEmpty() ? saveFileAnswer : nextSaveFileAnswers.takeFirst();
}

std::optional<QString> FakeServices::SaveFile(const QString &path,
                                              const platform::FileWriter &write)
{
    return FormServices::SaveFile(path, [this, &write](QIODevice &file) {
        const std::optional<QString> failure = write(file);
        // A failed write skips the hook, and its failure goes back to the base class unchanged.
        if (!failure && beforeCommit) {
            beforeCommit();
        }
        return failure;
    });
}

platform::PrintSupport *FakeServices::PrintModule(QString *error)
{
    return printModulePath.isEmpty() ? FormServices::PrintModule(error)
                                     : platform::OpenPrintSupport(printModulePath, error);
}

void FakeServices::Print(QWidget *, QPrinter &printer, const std::function<void(QPrinter &)> &paint)
{
    ++printRequests;
    // Recorded before the cancel check, so cancelled requests count too; the pointer is good only
    // while the caller's printer lives.
    printers.append(&printer);
    if (printFile.isEmpty()) {
        return;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(printFile);
    // Runs after the PDF settings and before paint, so the painting sees the choices made.
    if (printChoices) {
        printChoices(printer);
    }
    paint(printer);
}

void FakeServices::Preview(QWidget *, QPrinter &printer,
                           const std::function<void(QPrinter &)> &paint)
{
    ++previewRequests;
    printers.append(&printer);
    // Returning here leaves paint uncalled and the printer's settings untouched.
    if (previewFile.isEmpty()) {
        return;
    }
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(previewFile);
    paint(printer);
}

} // namespace support
