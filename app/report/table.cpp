// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/report/table.h"

#include "app/report/units.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace app {

namespace {

// The advance of a sum up to its decimal separator without shaping it again: the sum of its
// Latin-1 characters' advances, each measured once, taken only where they add up exactly to
// the whole text's (nothing between characters then: no kerning, ligature or fallback font).
// Advances are whole 64ths of a unit, so the sums in double are exact.
class LeadAdvances
{
public:
    explicit LeadAdvances(const QFontMetricsF &metrics) : m_metrics(metrics)
    {
        // NaN marks a character not measured yet; zero could not, since it is a possible advance.
        m_advances.fill(std::numeric_limits<double>::quiet_NaN());
    }

    // The advance of text.left(end), given `whole`, the advance of the whole text.
    double lead(const QString &text, qsizetype end, double whole)
    {
        double sum = 0.0;
        double before = 0.0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            // The sum so far is the lead when the loop reaches `end`: for «12,50» with `end` 2, it
            // holds the advances of «1» and «2».
            if (i == end) {
                before = sum;
            }
            const char16_t c = text[i].unicode();
            // A character beyond Latin-1, such as a narrow no-break space between digit groups,
            // has no slot in the cache, so the text is measured directly.
            if (c >= m_advances.size()) {
                return measured(text, end);
            }
            double &advance = m_advances[c];
            if (std::isnan(advance)) {
                advance = m_metrics.horizontalAdvance(QString(QChar(c)));
            }
            sum += advance;
        }
        if (end >= text.size()) {
            before = sum;
        }
        return sum == whole ? before : measured(text, end);
    }

private:
    [[nodiscard]] double measured(const QString &text, qsizetype end) const
    {
        return m_metrics.horizontalAdvance(text.left(end));
    }

    // Held by reference: the metrics must outlive this object.
    const QFontMetricsF &m_metrics;
    std::array<double, 256> m_advances{};
};

} // namespace

// Measures the whole table once and keeps each row's widths, so that painting measures no text.
// Both fonts are bound to the device first, which puts the widths in the units the painter draws
// in.
TableFlow::TableFlow(const TableCells &table, const QFont &font, const QFont &headerFont,
                     QPaintDevice *device, double width)
    : m_table(table), m_font(font, device), m_headerFont(headerFont, device)
{
    const QFontMetricsF metrics(m_font, device);
    const QFontMetricsF headerMetrics(m_headerFont, device);
    for (std::size_t c = 0; c < 2; ++c) {
        m_headerWidths[c] = headerMetrics.horizontalAdvance(table.header[c]);
    }
    double periodWidth = m_headerWidths[0];
    double lead = 0.0;
    double trail = 0.0;
    double wordsLead = 0.0;
    double wordsTrail = 0.0;
    // Sums without a separator (a failed one's dash), right-aligned.
    double words = 0.0;
    m_periodWidths.reserve(table.rows.size());
    m_sumLeads.reserve(table.rows.size());
    LeadAdvances leads(metrics);
    for (const std::array<QString, 2> &row : table.rows) {
        const double period = metrics.horizontalAdvance(row[0]);
        m_periodWidths.push_back(period);
        periodWidth = std::max(periodWidth, period);
        // An empty separator would be found at index 0 of any text, so it is ruled out first.
        const qsizetype point =
            table.decimalPoint.isEmpty() ? -1 : row[1].indexOf(table.decimalPoint);
        const double whole = metrics.horizontalAdvance(row[1]);
        if (point < 0) {
            // The negative sign tells paintGroup that the row has no separator and is
            // right-aligned by its whole width.
            m_sumLeads.push_back(-whole);
            words = std::max(words, whole);
            continue;
        }
        const double before = leads.lead(row[1], point, whole);
        m_sumLeads.push_back(before);
        const std::size_t r = m_sumLeads.size() - 1;
        const bool inWords = r < table.inWords.size() && table.inWords[r];
        // Sums in words keep their own separator position, so their long tails do not push the
        // kopeck sums away from the right edge.
        double &rowsLead = inWords ? wordsLead : lead;
        double &rowsTrail = inWords ? wordsTrail : trail;
        rowsLead = std::max(rowsLead, before);
        rowsTrail = std::max(rowsTrail, whole - before);
    }
    const double columnGap = Millimetres(device, 4);
    m_groupGap = Millimetres(device, 8);
    m_periodRight = periodWidth;
    // With lead 40 and trail 15 for figures, 10 and 60 for words, the column is 70 wide; the
    // separators stand 15 and 60 left of its right edge.
    const double sumWidth =
        std::max({lead + trail, wordsLead + wordsTrail, words, m_headerWidths[1]});
    m_sumRight = m_periodRight + columnGap + sumWidth;
    m_decimalAt = m_sumRight - trail;
    m_wordsDecimalAt = m_sumRight - wordsTrail;
    m_groupWidth = m_sumRight;
    m_rowHeight = metrics.lineSpacing();
    m_ascent = metrics.ascent();
    m_headerAscent = headerMetrics.ascent();
    m_headerHeight = headerMetrics.lineSpacing() + Millimetres(device, 1);
    // n groups need only n − 1 gaps, hence the gap added to the width: 500 wide with groups of 150
    // and gaps of 20 gives 520 / 170, so 3 groups. One group is kept even when it is wider than
    // the page.
    m_groups = std::max(1, int((width + m_groupGap) / (m_groupWidth + m_groupGap)));
}

int TableFlow::rowsPerGroup(double height) const
{
    // Only whole rows count: height 100, header 14 and rows of 12 give 7. A height below the
    // header's gives 0, not a negative count.
    return std::max(0, int((height - m_headerHeight) / m_rowHeight));
}

int TableFlow::rowsIn(double height) const
{
    // ReportLayout paginates by this number, so paint must fill groups by the same rowsPerGroup,
    // or rows would be skipped or repeated between pages.
    return rowsPerGroup(height) * m_groups;
}

double TableFlow::heightFor(int rows) const
{
    // The height of a single group, its header included even for no rows.
    return m_headerHeight + rows * m_rowHeight;
}

// Fills the groups from left to right, each from the top down, and returns the first row not
// painted. With 7 rows a group, 3 groups and 30 rows, starting at 10 paints 10–16, 17–23 and 24–29
// and returns 30. Where no row fits, nothing is drawn, not even a header, and `first` comes back
// unchanged.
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

// Paints rows `from` up to but not including `to` under their own header. The pen is the caller's;
// the painter is left with the table's font.
void TableFlow::paintGroup(QPainter &painter, QPointF topLeft, int from, int to) const
{
    const double left = topLeft.x();
    painter.setFont(m_headerFont);
    const double headerBaseline = topLeft.y() + m_headerAscent;
    painter.drawText(QPointF(left + m_periodRight - m_headerWidths[0], headerBaseline),
                     m_table.header[0]);
    painter.drawText(QPointF(left + m_sumRight - m_headerWidths[1], headerBaseline),
                     m_table.header[1]);
    const double rule = topLeft.y() + m_headerHeight - Millimetres(painter.device(), 0.5);
    painter.drawLine(QPointF(left, rule), QPointF(left + m_groupWidth, rule));

    painter.setFont(m_font);
    double baseline = topLeft.y() + m_headerHeight + m_ascent;
    for (int row = from; row < to; ++row, baseline += m_rowHeight) {
        const std::size_t r = std::size_t(row);
        const std::array<QString, 2> &cells = m_table.rows[r];
        painter.drawText(QPointF(left + m_periodRight - m_periodWidths[r], baseline), cells[0]);
        const double lead = m_sumLeads[r];
        const bool inWords = r < m_table.inWords.size() && m_table.inWords[r];
        // A negative lead is minus the text's width, so adding it ends the text at the right edge;
        // otherwise subtracting the lead puts the separator at its column's position.
        const double x = lead < 0  ? left + m_sumRight + lead
                         : inWords ? left + m_wordsDecimalAt - lead
                                   : left + m_decimalAt - lead;
        painter.drawText(QPointF(x, baseline), cells[1]);
    }
}

} // namespace app
