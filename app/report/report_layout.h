// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// A report's content laid out on a paged device: every part is placed once into boxes, whose
// extent is what the pagination measures and which painting then draws, so the measured and
// the painted page cannot differ.

#include "app/report/report_content.h"
#include "app/report/table.h"

#include <QColor>
#include <QFont>
#include <QLineF>
#include <QPen>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <variant>
#include <vector>

class QPaintDevice;
class QPainter;

namespace app {

// A text from its baseline's left end.
struct TextBox
{
    QPointF baseline;
    QFont font;
    QString text;
    QColor colour = Qt::black;
};

struct RuleBox
{
    QLineF line;
    QPen pen;
};

// The chart in its area.
struct ChartBox
{
    QRectF area;
};

// The table's rows from `first` on in an area.
struct TableBox
{
    QRectF area;
    int first = 0;
};

using Box = std::variant<TextBox, RuleBox, ChartBox, TableBox>;

// Boxes placed from a top edge down, and the bottom they reach.
struct Placed
{
    std::vector<Box> boxes;
    double bottom = 0.0;
};

class ReportLayout
{
public:
    // The content must outlive the layout.
    ReportLayout(QPaintDevice &device, const ReportContent &content);

    [[nodiscard]] int pageCount() const { return m_count; }
    // The boxes of page `number` (from 1), numbered as in the whole report.
    [[nodiscard]] std::vector<Box> pageBoxes(int number) const;
    void paint(QPainter &painter, const std::vector<Box> &boxes) const;

private:
    const ReportContent &m_content;
    QPaintDevice &m_device;
    TableFlow m_flow;
    QRectF m_page;
    // The page above the footer's band.
    QRectF m_body;
    // The first page down to where the table may start, and the heading of every later page.
    Placed m_top;
    Placed m_runningHead;
    int m_onFirst = 0;
    int m_perPage = 1;
    int m_count = 1;
};

} // namespace app
