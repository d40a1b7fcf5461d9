// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/report/report_layout.h"

#include "app/report/chart.h"
#include "app/report/units.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>

namespace app {

namespace {

// Shipped with the program's package and embedded in the PDF, so the text can be searched
// and copied wherever the file is opened.
const QString FontFamily = QStringLiteral("Liberation Sans");
constexpr double TitlePoints = 14;
constexpr double TextPoints = 10;
constexpr double NotePoints = 8;
constexpr double ChartPoints = 8;
constexpr double TablePoints = 9;
// Below this many rows the table starts on the second page rather than under the chart.
constexpr int FewestFirstPageRows = 3;
const QColor NoteColour(0x50, 0x50, 0x50);

QFont reportFont(double points, bool bold = false)
{
    QFont font(FontFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(points);
    font.setBold(bold);
    return font;
}

// Table numbers stand in columns: one width per digit, no kerning between digits («11»).
QFont tableFont(bool bold = false)
{
    QFont font = reportFont(TablePoints, bold);
    font.setKerning(false);
    return font;
}

QFontMetricsF metricsOf(const QFont &font, QPaintDevice &device)
{
    return QFontMetricsF(font, &device);
}

// A line of text from y (its top) at `left`; returns the line's bottom.
double placeLine(Placed &placed, QPaintDevice &device, double left, double y, const QFont &font,
                 const QString &text, const QColor &colour = Qt::black)
{
    const QFontMetricsF metrics = metricsOf(font, device);
    placed.boxes.push_back(TextBox{QPointF(left, y + metrics.ascent()), font, text, colour});
    return y + metrics.lineSpacing();
}

// A line of text wrapped at its spaces to `width`, each line from the left; returns the last
// line's bottom. A word wider than `width` keeps a line of its own.
double placeWrapped(Placed &placed, QPaintDevice &device, double left, double y, double width,
                    const QFont &font, const QString &text, const QColor &colour = Qt::black)
{
    const QFontMetricsF metrics = metricsOf(font, device);
    QString line;
    for (const QString &word : text.split(u' ')) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        if (!line.isEmpty() && metrics.horizontalAdvance(longer) > width) {
            y = placeLine(placed, device, left, y, font, line, colour);
            line = word;
        } else {
            line = longer;
        }
    }
    return placeLine(placed, device, left, y, font, line, colour);
}

// The inputs, one column of the values the graph used; a typed text that differs follows
// its value as a short note.
double placeInputs(Placed &placed, QPaintDevice &device, const QRectF &body, double y,
                   const std::vector<ReportInput> &inputs)
{
    const QFont font = reportFont(TextPoints);
    const QFont note = reportFont(NotePoints);
    const QFontMetricsF metrics = metricsOf(font, device);
    const QFontMetricsF noteMetrics = metricsOf(note, device);
    const double gap = Millimetres(&device, 6);
    double nameWidth = 0.0;
    for (const ReportInput &input : inputs) {
        nameWidth = std::max(nameWidth, metrics.horizontalAdvance(input.name));
    }
    const double valueLeft = body.left() + nameWidth + gap;
    for (const ReportInput &input : inputs) {
        const double baseline = y + metrics.ascent();
        placed.boxes.push_back(TextBox{QPointF(body.left(), baseline), font, input.name});
        placed.boxes.push_back(TextBox{QPointF(valueLeft, baseline), font, input.value});
        if (!input.typed.isEmpty()) {
            const double noteLeft =
                valueLeft + metrics.horizontalAdvance(input.value) + Millimetres(&device, 3);
            // A typed text can be as long as a field holds; it never runs off the page.
            const QString text = noteMetrics.elidedText(TypedNote(input.typed), Qt::ElideMiddle,
                                                        body.right() - noteLeft);
            placed.boxes.push_back(TextBox{QPointF(noteLeft, baseline), note, text, NoteColour});
        }
        y += metrics.lineSpacing();
    }
    return y;
}

// The first page down to the table: title, date, inputs, formula and results, then the
// chart; the bottom is where the table may start.
Placed placeTop(QPaintDevice &device, const QRectF &body, const ReportContent &content)
{
    Placed placed;
    const double gap = Millimetres(&device, 3);
    const QFont text = reportFont(TextPoints);
    const QFont note = reportFont(NotePoints);
    double y = placeLine(placed, device, body.left(), body.top(), reportFont(TitlePoints, true),
                         content.title);
    y = placeLine(placed, device, body.left(), y, text, content.date);
    y = placeInputs(placed, device, body, y + gap, content.inputs);
    for (const ReportLine &line : content.summary) {
        switch (line.spaceAbove) {
        case ReportLine::Space::None:
            break;
        case ReportLine::Space::Gap:
            y += gap;
            break;
        case ReportLine::Space::HalfGap:
            y += gap / 2;
            break;
        }
        y = line.style == ReportLine::Style::Note
                ? placeWrapped(placed, device, body.left(), y, body.width(), note, line.text,
                               NoteColour)
                : placeWrapped(placed, device, body.left(), y, body.width(), text, line.text);
    }
    const double chartGap = Millimetres(&device, 5);
    if (!content.chart) {
        placed.bottom = y + chartGap;
        return placed;
    }
    const double chartHeight = std::min(Millimetres(&device, 95), body.height() / 2);
    const double chartTop = y + chartGap;
    placed.boxes.push_back(ChartBox{QRectF(body.left(), chartTop, body.width(), chartHeight)});
    placed.bottom = chartTop + chartHeight + chartGap;
    return placed;
}

// The heading of every page after the first: the title and the date, the five inputs on one
// line, a rule.
Placed placeRunningHead(QPaintDevice &device, const QRectF &body, const ReportContent &content)
{
    Placed placed;
    const QFont bold = reportFont(NotePoints, true);
    const QFont font = reportFont(NotePoints);
    const QFontMetricsF metrics = metricsOf(font, device);
    placed.boxes.push_back(TextBox{
        QPointF(body.left(), body.top() + metricsOf(bold, device).ascent()), bold, content.title});
    placed.boxes.push_back(TextBox{QPointF(body.right() - metrics.horizontalAdvance(content.date),
                                           body.top() + metrics.ascent()),
                                   font, content.date});
    const double second = body.top() + metrics.lineSpacing();
    placeLine(placed, device, body.left(), second, font,
              metrics.elidedText(content.runningInputs, Qt::ElideRight, body.width()));
    const double rule = second + metrics.lineSpacing() + Millimetres(&device, 1);
    placed.boxes.push_back(RuleBox{QLineF(body.left(), rule, body.right(), rule),
                                   QPen(NoteColour, Millimetres(&device, 0.15))});
    placed.bottom = rule + Millimetres(&device, 3);
    return placed;
}

// The page's number centred at the foot of the page.
TextBox footerOf(QPaintDevice &device, const QRectF &page, const QString &text)
{
    const QFont font = tableFont();
    const QFontMetricsF metrics = metricsOf(font, device);
    return TextBox{QPointF(page.center().x() - metrics.horizontalAdvance(text) / 2,
                           page.bottom() - metrics.descent()),
                   font, text};
}

// The footer's band: its line and a line's space between it and the table.
double footerBand(QPaintDevice &device)
{
    return metricsOf(tableFont(), device).lineSpacing() * 2;
}

} // namespace

ReportLayout::ReportLayout(QPaintDevice &device, const ReportContent &content)
    : m_content(content), m_device(device),
      m_flow(content.table, tableFont(), tableFont(true), &device, device.width()),
      m_page(0, 0, device.width(), device.height()),
      m_body(m_page.topLeft(), QPointF(m_page.right(), m_page.bottom() - footerBand(device))),
      m_top(placeTop(device, m_body, content)),
      m_runningHead(placeRunningHead(device, m_body, content))
{
    const int rows = int(content.table.rows.size());
    const int fits = m_flow.rowsIn(m_body.bottom() - m_top.bottom);
    m_onFirst = fits >= FewestFirstPageRows ? std::min(rows, fits) : 0;
    m_perPage = std::max(1, m_flow.rowsIn(m_body.bottom() - m_runningHead.bottom));
    m_count = 1 + (rows - m_onFirst + m_perPage - 1) / m_perPage;
}

std::vector<Box> ReportLayout::pageBoxes(int number) const
{
    std::vector<Box> boxes;
    if (number == 1) {
        boxes = m_top.boxes;
        if (m_onFirst > 0) {
            boxes.push_back(
                TableBox{QRectF(QPointF(m_body.left(), m_top.bottom), m_body.bottomRight()), 0});
        }
    } else {
        boxes = m_runningHead.boxes;
        boxes.push_back(
            TableBox{QRectF(QPointF(m_body.left(), m_runningHead.bottom), m_body.bottomRight()),
                     m_onFirst + (number - 2) * m_perPage});
    }
    boxes.push_back(footerOf(m_device, m_page, PageNumberText(number, m_count)));
    return boxes;
}

void ReportLayout::paint(QPainter &painter, const std::vector<Box> &boxes) const
{
    for (const Box &box : boxes) {
        if (const auto *text = std::get_if<TextBox>(&box)) {
            painter.setFont(text->font);
            painter.setPen(text->colour);
            painter.drawText(text->baseline, text->text);
        } else if (const auto *rule = std::get_if<RuleBox>(&box)) {
            painter.setPen(rule->pen);
            painter.drawLine(rule->line);
        } else if (const auto *chart = std::get_if<ChartBox>(&box)) {
            painter.setFont(reportFont(ChartPoints));
            painter.setPen(Qt::black);
            const ChartContent &content = *m_content.chart;
            PaintChart(painter, chart->area, content.setup, content.curveColour, content.locale);
        } else if (const auto *table = std::get_if<TableBox>(&box)) {
            painter.setPen(Qt::black);
            m_flow.paint(painter, table->area, table->first);
        }
    }
    painter.setPen(Qt::black);
}

} // namespace app
