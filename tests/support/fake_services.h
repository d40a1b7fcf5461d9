// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/form_services.h"

#include <QIODevice>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QWidget;

namespace support {

// The name of a buttons value, for messages that say which box was shown.
[[nodiscard]] QString NameOf(platform::MsgBoxButtons buttons);

// Records every message box and program end instead of blocking or quitting; focus
// moves and saved files are real so that tests can read QApplication::focusWidget() and
// the files written.
class FakeServices : public platform::FormServices
{
public:
    struct Box
    {
        QString prompt;
        platform::MsgBoxButtons buttons;
        QString title;
        QWidget *parent;
        QWidget *focusWhenShown;
    };

    void MsgBox(QWidget *parent, const QString &prompt, platform::MsgBoxButtons buttons,
                const QString &title) override;
    void End() override { ++ends; }
    // Records the question and returns the first of nextSaveFileAnswers, else saveFileAnswer
    // (empty: the user cancels).
    QString GetSaveFileName(QWidget *parent, const QString &title, const QString &path,
                            const QString &filter, const QString &suffix) override;
    // Saves for real; beforeCommit, when set, runs once the new file is written and before
    // it takes the place of the old, to change the disk under the save.
    std::optional<QString> SaveFile(const QString &path,
                                    const platform::FileWriter &write) override;

    // The print module as the program opens it, from printModulePath where that is set.
    platform::PrintSupport *PrintModule(QString *error) override;
    // Records the request; when printFile is set the user prints to that PDF, else cancels.
    void Print(QWidget *parent, QPrinter &printer,
               const std::function<void(QPrinter &)> &paint) override;
    // Records the request; when previewFile is set the preview's pages are painted into
    // that PDF, as the preview would show them.
    void Preview(QWidget *parent, QPrinter &printer,
                 const std::function<void(QPrinter &)> &paint) override;

    // Every box shown so far as "prompt | buttons | title", for one comparison that
    // names what differs.
    [[nodiscard]] QStringList shown() const;
    [[nodiscard]] static QString box(const QString &prompt, platform::MsgBoxButtons buttons,
                                     const QString &title);

    struct SaveQuestion
    {
        QWidget *parent;
        QString title;
        QString path;
        QString filter;
        QString suffix;
    };

    QList<Box> boxes;
    int ends = 0;
    QList<SaveQuestion> saveQuestions;
    QString saveFileAnswer;
    QStringList nextSaveFileAnswers;
    std::function<void()> beforeCommit;
    // Where the module is looked for; empty: beside the program.
    QString printModulePath;
    int printRequests = 0;
    QString printFile;
    // Before a print paints: a user's choices in the dialog (a page range, copies).
    std::function<void(QPrinter &)> printChoices;
    int previewRequests = 0;
    QString previewFile;
    // The printer of every print and preview request, in order.
    QList<QPrinter *> printers;
};

} // namespace support
