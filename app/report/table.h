// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <vector>

class QPaintDevice;
class QPainter;

namespace app {

// The report's values table as text: two columns, the period and the sum, the sums already
// written as money.
struct TableCells
{
    std::array<QString, 2> header;
    std::vector<std::array<QString, 2>> rows;
    // Per row: whether the sum is written in words (beyond what kopecks hold), aligned on its
    // own separator among such sums, not on the money's.
    std::vector<bool> inWords;
    // The decimal separator the sums are aligned on.
    QString decimalPoint;
};

// How the table flows: side by side groups of its columns, each with the header on top, as
// many rows per group as the area's height takes. Periods are right-aligned, sums aligned on
// their decimal separator (a sum without one, in words, right-aligned), every width measured
// once with the metrics of the font the body is painted in.
class TableFlow
{
public:
    TableFlow(const TableCells &table, const QFont &font, const QFont &headerFont,
              QPaintDevice *device, double width);

    [[nodiscard]] int groupsAcross() const { return m_groups; }
    // Rows one page area of this height holds, all groups together.
    [[nodiscard]] int rowsIn(double height) const;
    // The smallest height that holds the header and `rows` rows in one group.
    [[nodiscard]] double heightFor(int rows) const;

    // Paints rows from `first` on into `area`; returns the row after the last one painted.
    int paint(QPainter &painter, const QRectF &area, int first) const;

    // What row `row` is aligned by: the period's advance, and the sum's advance up to its
    // decimal separator (the whole sum's, negated, for a sum without one).
    [[nodiscard]] double periodAdvance(std::size_t row) const { return m_periodWidths[row]; }
    [[nodiscard]] double sumLead(std::size_t row) const { return m_sumLeads[row]; }

private:
    [[nodiscard]] int rowsPerGroup(double height) const;
    // The header and rows [from, to) in one group of columns.
    void paintGroup(QPainter &painter, QPointF topLeft, int from, int to) const;

    const TableCells &m_table;
    QFont m_font;
    QFont m_headerFont;
    // Per row: the period's advance and the advance of the sum up to its decimal separator
    // (the whole sum's, negated, for a sum without one).
    std::vector<double> m_periodWidths;
    std::vector<double> m_sumLeads;
    std::array<double, 2> m_headerWidths{};
    double m_periodRight = 0.0;
    double m_decimalAt = 0.0;
    double m_wordsDecimalAt = 0.0;
    double m_sumRight = 0.0;
    double m_groupGap = 0.0;
    double m_groupWidth = 0.0;
    double m_rowHeight = 0.0;
    double m_headerHeight = 0.0;
    double m_ascent = 0.0;
    double m_headerAscent = 0.0;
    int m_groups = 1;
};

} // namespace app
