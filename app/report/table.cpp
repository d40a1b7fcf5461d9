// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/report/table.h"

#include "app/report/units.h"
#include "app/values_table.h"

#include <QFontMetricsF>
#include <QLocale>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>

namespace app {

ValuesCells ValuesCellsOf(const ValuesTable &table, const QLocale &locale)
{
    ValuesCells cells;
    cells.header = ValuesHeader(input::MessageLanguage::Russian);
    cells.rows.reserve(table.rows.size());
    const QString decimal = locale.decimalPoint();
    for (const ValueRow &row : table.rows) {
        cells.rows.push_back({QString::number(row.period), ValueText(row.sum, decimal)});
    }
    return cells;
}

TableFlow::TableFlow(const ValuesCells &table, const QFont &font, const QFont &headerFont,
                     QPaintDevice *device, double width)
    : m_table(table), m_font(font, device), m_headerFont(headerFont, device),
      m_columnWidths(table.header.size(), 0.0)
{
    const QFontMetricsF metrics(m_font, device);
    const QFontMetricsF headerMetrics(m_headerFont, device);
    for (std::size_t c = 0; c < table.header.size(); ++c) {
        m_columnWidths[c] = headerMetrics.horizontalAdvance(table.header[c]);
    }
    for (const std::array<QString, 2> &row : table.rows) {
        for (std::size_t c = 0; c < row.size() && c < m_columnWidths.size(); ++c) {
            m_columnWidths[c] = std::max(m_columnWidths[c], metrics.horizontalAdvance(row[c]));
        }
    }
    m_columnGap = Millimetres(device, 4);
    m_groupGap = Millimetres(device, 8);
    for (std::size_t c = 0; c < m_columnWidths.size(); ++c) {
        m_groupWidth += (c > 0 ? m_columnGap : 0.0) + m_columnWidths[c];
        m_columnRights.push_back(m_groupWidth);
    }
    m_rowHeight = metrics.lineSpacing();
    m_headerHeight = headerMetrics.lineSpacing() + Millimetres(device, 1);
    m_groups = std::max(1, int((width + m_groupGap) / (m_groupWidth + m_groupGap)));
}

int TableFlow::rowsPerGroup(double height) const
{
    return std::max(0, int((height - m_headerHeight) / m_rowHeight));
}

int TableFlow::rowsIn(double height) const
{
    return rowsPerGroup(height) * m_groups;
}

double TableFlow::heightFor(int rows) const
{
    return m_headerHeight + rows * m_rowHeight;
}

int TableFlow::paint(QPainter &painter, const QRectF &area, int first) const
{
    const int perGroup = rowsPerGroup(area.height());
    const int total = int(m_table.rows.size());
    int row = first;
    for (int g = 0; g < m_groups && row < total && perGroup > 0; ++g) {
        const double left = area.left() + g * (m_groupWidth + m_groupGap);
        const int end = std::min(total, row + perGroup);
        paintGroup(painter, QPointF(left, area.top()), row, end);
        row = end;
    }
    return row;
}

void TableFlow::paintGroup(QPainter &painter, QPointF topLeft, int from, int to) const
{
    painter.setFont(m_headerFont);
    const QFontMetricsF headerMetrics(m_headerFont, painter.device());
    paintCells(painter, headerMetrics, topLeft.x(), topLeft.y() + headerMetrics.ascent(),
               m_table.header);
    const double rule = topLeft.y() + m_headerHeight - Millimetres(painter.device(), 0.5);
    painter.drawLine(QPointF(topLeft.x(), rule), QPointF(topLeft.x() + m_groupWidth, rule));

    painter.setFont(m_font);
    const QFontMetricsF metrics(m_font, painter.device());
    double baseline = topLeft.y() + m_headerHeight + metrics.ascent();
    for (int row = from; row < to; ++row, baseline += m_rowHeight) {
        paintCells(painter, metrics, topLeft.x(), baseline, m_table.rows[std::size_t(row)]);
    }
}

// Each cell right-aligned in its column, so that digits line up.
void TableFlow::paintCells(QPainter &painter, const QFontMetricsF &metrics, double left,
                           double baseline, std::span<const QString> cells) const
{
    for (std::size_t c = 0; c < cells.size() && c < m_columnRights.size(); ++c) {
        const QString &text = cells[c];
        painter.drawText(
            QPointF(left + m_columnRights[c] - metrics.horizontalAdvance(text), baseline), text);
    }
}

} // namespace app
