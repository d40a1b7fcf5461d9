// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// What the tests read back from a PDF a report was written into, with poppler-utils
// (pdftotext, pdfinfo, and the other tools through popplerOutput).

#include <QRectF>
#include <QString>
#include <QStringList>

#include <vector>

namespace support {

// A poppler tool's standard output; when the tool does not run cleanly, a warning with its
// error output and a text no check expects ("<tool failed>"), so the test fails.
QString popplerOutput(const QString &program, const QStringList &arguments);

// The text of every page, laid out as on the page (pdftotext -layout), pages apart by '\f'.
[[nodiscard]] QString pdfText(const QString &path);

// One page's text, laid out as on the page; the first page is 1.
[[nodiscard]] QString pdfPageText(const QString &path, int page);

// Returns the number of pages, or -1 when pdfinfo does not tell it.
[[nodiscard]] int pdfPages(const QString &path);

// A word on a page as pdftotext -bbox places it: its box in points from the page's top left.
struct PdfWord
{
    int page = 0;
    QString text;
    QRectF box;
};

// The words of pages first to last (from 1).
[[nodiscard]] std::vector<PdfWord> pdfWords(const QString &path, int first, int last);

// Whether a row of the table, period and sum with a tab between, is on a line of the laid-out
// text: its cells apart from anything else.
[[nodiscard]] bool hasRow(const QString &text, const QString &row);

} // namespace support
