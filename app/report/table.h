// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <array>
#include <span>
#include <vector>

class QFontMetricsF;
class QPaintDevice;
class QLocale;
class QPainter;

namespace app {

struct ValuesTable;

// The values table of a report as it prints it: the header row and one row per whole period,
// the period and its sum, decimals in the locale's separator.
struct ValuesCells
{
    std::array<QString, 2> header;
    std::vector<std::array<QString, 2>> rows;
};

[[nodiscard]] ValuesCells ValuesCellsOf(const ValuesTable &table, const QLocale &locale);

// How the table flows: side by side groups of its columns, each with the header on top, as
// many rows per group as the area's height takes.
class TableFlow
{
public:
    TableFlow(const ValuesCells &table, const QFont &font, const QFont &headerFont,
              QPaintDevice *device, double width);

    [[nodiscard]] int groupsAcross() const { return m_groups; }
    // Rows one page area of this height holds, all groups together.
    [[nodiscard]] int rowsIn(double height) const;
    // The smallest height that holds the header and `rows` rows in one group.
    [[nodiscard]] double heightFor(int rows) const;

    // Paints rows from `first` on into `area`; gives the row after the last one painted.
    int paint(QPainter &painter, const QRectF &area, int first) const;

private:
    [[nodiscard]] int rowsPerGroup(double height) const;
    // The header and rows [from, to) in one group of columns.
    void paintGroup(QPainter &painter, QPointF topLeft, int from, int to) const;
    void paintCells(QPainter &painter, const QFontMetricsF &metrics, double left, double baseline,
                    std::span<const QString> cells) const;

    const ValuesCells &m_table;
    QFont m_font;
    QFont m_headerFont;
    std::vector<double> m_columnWidths;
    // Each column's right edge from the group's left.
    std::vector<double> m_columnRights;
    double m_columnGap = 0.0;
    double m_groupGap = 0.0;
    double m_groupWidth = 0.0;
    double m_rowHeight = 0.0;
    double m_headerHeight = 0.0;
    int m_groups = 1;
};

} // namespace app
