// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/pdf_reader.h"

#include <QDebug>
#include <QProcess>
#include <QRegularExpression>

namespace support {

// Reads PDFs by running poppler's command line tools and searching the text they print. Every run
// goes through popplerOutput, which waits up to two minutes and turns a failure into a warning and
// a marker text, so a failed comparison shows which tool broke.
QString popplerOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning().noquote() << program << arguments << process.readAllStandardError();
        return QStringLiteral("<%1 failed>").arg(program);
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString pdfText(const QString &path)
{
    return popplerOutput(QStringLiteral("pdftotext"), {"-layout", path, "-"});
}

QString pdfPageText(const QString &path, int page)
{
    return popplerOutput(QStringLiteral("pdftotext"), {"-layout", "-f", QString::number(page), "-l",
                                                       QString::number(page), path, "-"});
}

int pdfPages(const QString &path)
{
    // Multiline matching lets ^ and $ find the line within pdfinfo's output; without a match, as
    // after a failed run, the result is -1.
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                           QRegularExpression::MultilineOption)
            .match(popplerOutput(QStringLiteral("pdfinfo"), {path}));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

bool hasRow(const QString &text, const QString &row)
{
    // Only the first two tab-separated cells count. "Sum", tab, "12" matches "Sum     12" but not
    // "Sum 125", since white space or a line end has to follow.
    const QStringList cells = QString(row).replace(QChar(0x00a0), u' ').split(u'\t');
    QString pattern = QStringLiteral("(^|\\s)");
    pattern += QRegularExpression::escape(cells.value(0));
    pattern += QStringLiteral("\\s+");
    pattern += QRegularExpression::escape(cells.value(1));
    pattern += QStringLiteral("(\\s|$)");
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text).hasMatch();
}

} // namespace support
