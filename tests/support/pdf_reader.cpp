// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/pdf_reader.h"

#include <QDebug>
#include <QProcess>
#include <QRegularExpression>

namespace support {

// Runs poppler's command line tools on a PDF and turns their output into text, placed words, a
// page count or an answer about a table row. The functions that read a file go through
// popplerOutput, which blocks until the tool ends. A failed run comes back as ordinary text that
// the parsers do not match, so pdfWords then gives an empty list and pdfPages gives -1. hasRow
// starts no tool and searches text the caller already has.
QString popplerOutput(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // waitForFinished is false both when the tool could not start and when it still runs after
    // 120000 ms. The exit code means something only after a normal exit, so exitStatus is tested
    // before it.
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

std::vector<PdfWord> pdfWords(const QString &path, int first, int last)
{
    const QString html =
        popplerOutput(QStringLiteral("pdftotext"), {"-bbox", "-f", QString::number(first), "-l",
                                                    QString::number(last), path, "-"});
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    // Words carry no page number of their own, so page tags are counted: starting one below first,
    // the first tag brings it to first.
    int page = first - 1;
    for (const QRegularExpressionMatch &match : tag.globalMatch(html)) {
        if (match.captured(0) == QStringLiteral("<page ")) {
            ++page;
            continue;
        }
        QString text = match.captured(5);
        // The ampersand goes last: a page showing "&lt;" arrives as "&amp;lt;", and decoding &amp;
        // first would let a later step turn it into "<".
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        words.push_back(
            {page, text,
             QRectF(QPointF(match.captured(1).toDouble(), match.captured(2).toDouble()),
                    QPointF(match.captured(3).toDouble(), match.captured(4).toDouble()))});
    }
    return words;
}

int pdfPages(const QString &path)
{
    const QRegularExpressionMatch pages =
        QRegularExpression(QStringLiteral("^Pages:\\s+(\\d+)$"),
                           QRegularExpression::MultilineOption)
            .match(popplerOutput(QStringLiteral("pdfinfo"), {path}));
    return pages.hasMatch() ? pages.captured(1).toInt() : -1;
}

bool hasRow(const QString &text, const QString &row)
{
    const QStringList cells = QString(row).replace(QChar(0x00a0), u' ').split(u'\t');
    // The bounds keep a cell from matching inside a longer one: the row "1", "108.00" is not found
    // in "11  108.00". Escaping makes the decimal point match a point alone.
    QString pattern = QStringLiteral("(^|\\s)");
    pattern += QRegularExpression::escape(cells.value(0));
    pattern += QStringLiteral("\\s+");
    pattern += QRegularExpression::escape(cells.value(1));
    pattern += QStringLiteral("(\\s|$)");
    return QRegularExpression(pattern, QRegularExpression::MultilineOption).match(text).hasMatch();
}

} // namespace support
