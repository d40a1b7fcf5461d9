// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/report/chart.h"

#include "app/captions.h"
#include "app/report/money.h"
#include "app/report/units.h"
#include "app/result_text.h"
#include "core/graph_pass.h"
#include "core/loan_terms.h"
#include "core/vertex_block.h"
#include "platform/segment_clip.h"
#include "platform/single_run.h"

#include <QColor>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QLocale>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>
#include <optional>

namespace app {

namespace {

// Turns a loan graph into a painted chart. ChartScaleIn picks round axes and shrinks the plot by
// the room the labels need; PaintChart then draws grid, axes and curve through that one scale, so
// their positions agree. The curve's vertices are not stored: the pass hands them to a
// CurveTracer, which clips and thins them into polylines. The painter's font must be set before
// PaintChart, since it both sizes the margins and draws the labels.
const QColor GridColour(0xd9, 0xd9, 0xd9);
const QColor AxisColour(0x40, 0x40, 0x40);
// Axes beyond this use the exponent form in their labels.
constexpr double ExponentFrom = 1e9;

// Clips the segment a-b to the rectangle; false when nothing of it is inside.
bool clipSegment(QPointF &a, QPointF &b, const QRectF &r)
{
    const std::optional<platform::SegmentCut> cut = platform::ClipSegment(
        a.x(), a.y(), b.x(), b.y(), {r.left(), r.right(), r.top(), r.bottom()});
    if (!cut) {
        return false;
    }
    // Both cuts are fractions of the original segment, so its start is kept: for x from 0 to 10
    // with enter 0.2 and leave 0.5, b moves to 5 and a to 2.
    const QPointF from = a;
    const QPointF delta = b - a;
    // An uncut end keeps its exact coordinates; from + 1.0 * delta could round to a neighbour of
    // b.
    if (cut->leave < 1.0) {
        b = from + cut->leave * delta;
    }
    if (cut->enter > 0.0) {
        a = from + cut->enter * delta;
    }
    return true;
}

// The visitor of the curve's pass: device points, clipped, one per device pixel touched. It
// only compares finite doubles, so it raises no flag the pass tests.
class CurveTracer
{
public:
    explicit CurveTracer(const ChartScale &scale)
        : m_scale(scale), m_factorX(scale.plot.width() / scale.x.high),
          m_factorY(scale.plot.height() / scale.y.span()), m_lowY(scale.y.low),
          m_left(scale.plot.left()), m_right(scale.plot.right()), m_top(scale.plot.top()),
          m_bottom(scale.plot.bottom())
    {
    }

    void operator()(float x, float y)
    {
        m_last = CurveEnd{x, y, true};
        const QPointF point = devicePoint(x, y);
        if (!std::isfinite(point.x()) || !std::isfinite(point.y())) {
            close();
            m_hasPrevious = false;
            return;
        }
        const bool inside = point.x() >= m_left && point.x() <= m_right && point.y() >= m_top &&
                            point.y() <= m_bottom;
        if (inside && m_previousInside && !m_line.isEmpty()) {
            append(point); // the common case: nothing to clip
        } else if (!m_hasPrevious) {
            if (inside) {
                start(point);
            }
        } else {
            addSegment(m_previous, point, inside);
        }
        m_previous = point;
        m_hasPrevious = true;
        m_previousInside = inside;
    }

    // The same as a call for each vertex; the runs that stay on the last point's pixel, inside
    // the plot, are found a block at a time: only the last of such a run is kept, as pending.
    void block(const float *xs, const float *ys, std::size_t count)
    {
        for (std::size_t i = 0; i < count;) {
            if (m_boxFound) {
                const std::size_t out = i + core::FirstOutside(xs + i, ys + i, count - i, m_box);
                if (out > i) {
                    const float x = xs[out - 1], y = ys[out - 1];
                    m_last = CurveEnd{x, y, true};
                    m_previous = m_pending = devicePoint(x, y);
                    m_hasPending = true;
                    i = out;
                    continue;
                }
            }
            (*this)(xs[i], ys[i]);
            // A pixel that keeps taking vertices is worth the search of its range.
            if (m_hasPending && m_previousInside && ++m_pixelVertices == VerticesBeforeRange) {
                findPixelBox(xs[i], ys[i]);
            }
            ++i;
        }
    }

    [[nodiscard]] CurveEnd lastVertex() const { return m_last; }

    [[nodiscard]] std::vector<QPolygonF> finish()
    {
        close();
        return std::move(m_lines);
    }

private:
    // ChartScale::device with its two factors worked out once.
    [[nodiscard]] QPointF devicePoint(float x, float y) const
    {
        return m_scale.onEdges(
            QPointF(m_left + double(x) * m_factorX, m_bottom - (double(y) - m_lowY) * m_factorY));
    }

    // The box of user values whose device points lie on the last point's pixel and inside the
    // plot: those the common case would keep as pending. (x, y) is such a vertex.
    void findPixelBox(float x, float y)
    {
        const double fromX = std::max(m_pixelX, m_left), fromY = std::max(m_pixelY, m_top);
        const auto insideX = [&](float v) {
            const double d = devicePoint(v, y).x();
            return d >= fromX && d < m_pixelX + 1 && d <= m_right;
        };
        const auto insideY = [&](float v) {
            const double d = devicePoint(x, v).y();
            return d >= fromY && d < m_pixelY + 1 && d <= m_bottom;
        };
        const platform::UserSpan spanX = platform::SingleRunAround(
            insideX, x, (fromX - m_left) / m_factorX, (m_pixelX + 1 - m_left) / m_factorX);
        const platform::UserSpan spanY =
            platform::SingleRunAround(insideY, y, m_lowY + (m_bottom - fromY) / m_factorY,
                                      m_lowY + (m_bottom - m_pixelY - 1) / m_factorY);
        m_box = {spanX.from, spanX.to, spanY.from, spanY.to};
        m_boxFound = true;
    }

    // Adds the visible part of a segment: an entry point starts a new line, an exit point ends the
    // current one, and a segment that only passes through becomes a line of its own.
    void addSegment(QPointF from, QPointF to, bool toInside)
    {
        if (!clipSegment(from, to, m_scale.plot)) {
            close();
            return;
        }
        // m_previous still holds the unclipped start here, so a difference means the segment came
        // in from outside: with the plot's left edge at 0, a start at x = -10 has become 0.
        if (m_line.isEmpty() || from != m_previous) {
            close();
            start(from);
        }
        append(to);
        if (!toInside) {
            close();
        }
    }

    void start(QPointF point)
    {
        m_line.append(point);
        m_pixelX = std::floor(point.x());
        m_pixelY = std::floor(point.y());
        m_pixelVertices = 0;
        m_boxFound = false;
    }

    void append(QPointF point)
    {
        // Compared with the pixel's bounds: floor is a library call on most of the vertices.
        if (point.x() >= m_pixelX && point.x() < m_pixelX + 1 && point.y() >= m_pixelY &&
            point.y() < m_pixelY + 1) {
            m_pending = point;
            m_hasPending = true;
            return;
        }
        m_line.append(point);
        m_pixelX = std::floor(point.x());
        m_pixelY = std::floor(point.y());
        m_hasPending = false;
        m_pixelVertices = 0;
        m_boxFound = false;
    }

    void close()
    {
        m_boxFound = false;
        if (m_hasPending) {
            m_line.append(m_pending);
            m_hasPending = false;
        }
        if (!m_line.isEmpty()) {
            m_lines.push_back(std::move(m_line));
            m_line = QPolygonF();
        }
    }

    ChartScale m_scale;
    double m_factorX;
    double m_factorY;
    double m_lowY;
    double m_left;
    double m_right;
    double m_top;
    double m_bottom;
    QPolygonF m_line;
    std::vector<QPolygonF> m_lines;
    QPointF m_previous;
    bool m_hasPrevious = false;
    bool m_previousInside = false;
    // The device pixel of the polyline's last point.
    double m_pixelX = 0.0;
    double m_pixelY = 0.0;
    QPointF m_pending;
    bool m_hasPending = false;
    // Vertices kept as pending on the current pixel, and, once there were a few, the box of user
    // values that would be (found once: the search costs about what a dozen vertices one at a
    // time do, which a sparse curve would waste).
    static constexpr int VerticesBeforeRange = 16;
    int m_pixelVertices = 0;
    core::VertexBox m_box{1.0f, 0.0f, 1.0f, 0.0f};
    bool m_boxFound = false;
    CurveEnd m_last;
};

void paintGrid(QPainter &painter, const ChartScale &scale)
{
    painter.setPen(QPen(GridColour, Millimetres(painter.device(), 0.15)));
    for (int i = 1; i < scale.x.tickCount(); ++i) {
        const double x = scale.device(float(scale.x.tick(i)), 0.0f).x();
        painter.drawLine(QPointF(x, scale.plot.top()), QPointF(x, scale.plot.bottom()));
    }
    for (int i = 1; i < scale.y.tickCount(); ++i) {
        const double y = scale.deviceY(scale.y.tick(i));
        painter.drawLine(QPointF(scale.plot.left(), y), QPointF(scale.plot.right(), y));
    }
}

} // namespace

std::vector<PeriodTick> PeriodTicks(const ChartScale &scale, const QLocale &locale,
                                    const QFontMetricsF &metrics)
{
    std::vector<PeriodTick> ticks;
    for (int i = 0; i < scale.x.tickCount(); ++i) {
        ticks.push_back({scale.device(float(scale.x.tick(i)), 0.0f).x(), scale.x.label(i, locale)});
    }
    const double last = scale.x.tick(scale.x.tickCount() - 1);
    // With 47 periods the step is 5 and the round ticks stop at 45, so 47 gets a tick of its own;
    // with 50 the last round tick is already the end.
    if (last < scale.x.high) {
        const PeriodTick end{scale.plot.right(), scale.x.text(scale.x.high, locale)};
        const double room = metrics.horizontalAdvance(end.text) / 2 +
                            metrics.horizontalAdvance(ticks.back().text) / 2 +
                            metrics.horizontalAdvance(QStringLiteral("00"));
        // The size test keeps the tick at 0 even when the end's label crowds it.
        if (ticks.size() > 1 && end.x - ticks.back().x < room) {
            ticks.pop_back();
        }
        ticks.push_back(end);
    }
    return ticks;
}

namespace {

// The ticks below the x axis, each with its label centred under it.
void paintPeriodTicks(QPainter &painter, const ChartScale &scale, const QLocale &locale,
                      double tick)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double bottom = scale.plot.bottom();
    for (const PeriodTick &at : PeriodTicks(scale, locale, metrics)) {
        painter.drawLine(QPointF(at.x, bottom), QPointF(at.x, bottom + tick));
        painter.drawText(QPointF(at.x - metrics.horizontalAdvance(at.text) / 2,
                                 bottom + tick + metrics.ascent()),
                         at.text);
    }
}

// The ticks left of the y axis, each with its label right-aligned before it.
void paintSumTicks(QPainter &painter, const ChartScale &scale, const QLocale &locale, double tick)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double left = scale.plot.left();
    for (int i = 0; i < scale.y.tickCount(); ++i) {
        const double y = scale.deviceY(scale.y.tick(i));
        painter.drawLine(QPointF(left - tick, y), QPointF(left, y));
        const QString text = scale.y.label(i, locale);
        painter.drawText(QPointF(left - 2 * tick - metrics.horizontalAdvance(text),
                                 y + metrics.ascent() / 2 - 1),
                         text);
    }
}

// Both axes with their ticks; the x axis's name at its right end, the y axis's above it.
void paintAxes(QPainter &painter, const ChartScale &scale, const QLocale &locale)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double tick = Millimetres(painter.device(), 1.2);
    const QRectF &plot = scale.plot;
    painter.setPen(QPen(AxisColour, Millimetres(painter.device(), 0.25)));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    painter.drawLine(plot.bottomLeft(), plot.topLeft());
    // A curve below zero: the zero line across the plot tells the loss from the gain.
    if (scale.y.low < 0.0) {
        const double zero = scale.deviceY(0.0);
        painter.drawLine(QPointF(plot.left(), zero), QPointF(plot.right(), zero));
    }
    paintPeriodTicks(painter, scale, locale, tick);
    paintSumTicks(painter, scale, locale, tick);
    const QString periodAxis = PeriodCaption();
    painter.drawText(QPointF(plot.right() - metrics.horizontalAdvance(periodAxis),
                             plot.bottom() + tick + metrics.height() + metrics.ascent()),
                     periodAxis);
    painter.drawText(
        QPointF(plot.left() - 2 * tick, plot.top() - 2 * metrics.height() + metrics.ascent()),
        AccruedSumCaption());
}

// Leaves the painter without a pen and with a filled brush, so later drawing must set its own.
void paintDot(QPainter &painter, QPointF at, const QColor &colour)
{
    const double radius = Millimetres(painter.device(), 0.9);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawEllipse(at, radius, radius);
}

// The label at the curve's end: the sum there, and the period when it is not the last whole one.
QString endLabel(const core::GraphSetup &setup, const CurveEnd &end, const QLocale &locale)
{
    const QString sum = MoneyText(end.y, locale);
    if (end.x == float(setup.periods())) {
        return sum;
    }
    // Short of the last whole period: the label says where it is, so that no reader takes it
    // for the last period's sum.
    return QCoreApplication::translate("app::Report", "%1 (период %2)")
        .arg(sum, LocaleNumber(ResultText(end.x), locale));
}

// Whether the curve ends below where it starts, a tax above 1 taking more than the interest:
// its end's label then goes under the end, clear of the curve coming from above.
bool falls(const core::GraphSetup &setup)
{
    return setup.terms.taxRate > 1.0f;
}

// The last vertex's value beside it, inside the plot: left of the vertex (which lies on the
// plot's right edge), on the side of it the curve does not come from.
void paintLastValue(QPainter &painter, const ChartScale &scale, QPointF at, const QString &text,
                    bool below)
{
    const QFontMetricsF metrics(painter.font(), painter.device());
    const double gap = Millimetres(painter.device(), 1.5);
    const double width = metrics.horizontalAdvance(text);
    const double left =
        std::max(scale.plot.left(), std::min(at.x() + gap, scale.plot.right()) - width - gap);
    const double baseline =
        below ? at.y() + gap + metrics.ascent() : at.y() - gap - metrics.descent();
    // In the axes' colour: a figure to read, which no curve colour makes faint.
    painter.setPen(AxisColour);
    painter.drawText(QPointF(left, baseline), text);
}

void paintCurve(QPainter &painter, const ChartScale &scale, const core::GraphSetup &setup,
                const QColor &colour, const QLocale &locale)
{
    QPen pen(colour, Millimetres(painter.device(), 0.35));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const CurveLines curve = CurvePolylines(setup, scale);
    for (const QPolygonF &line : curve.polylines) {
        painter.drawPolyline(line);
    }
    const core::SumResult marker = core::s(setup.terms, setup.smallestAt);
    if (marker.ok()) {
        const QPointF at = scale.device(setup.smallestAt, marker.value);
        if (scale.plot.contains(at)) {
            paintDot(painter, at, colour);
        }
    }
    if (const CurveEnd &end = curve.end; end.drawn) {
        const QPointF at = scale.device(end.x, end.y);
        if (scale.plot.contains(at)) {
            paintDot(painter, at, colour);
            paintLastValue(painter, scale, at, endLabel(setup, end, locale), falls(setup));
        }
    }
}

} // namespace

int ChartAxis::tickCount() const
{
    return static_cast<int>(std::floor(span() / step * (1 + 1e-12))) + 1;
}

QString ChartAxis::text(double value, const QLocale &locale) const
{
    if (money) {
        const double reach = std::max(std::abs(low), std::abs(high));
        if (reach >= MoneyLimit) {
            if (value == 0.0) {
                return MoneyText(0.0, locale);
            }
            // Every tick in the unit of the axis's reach, with the decimals the finest of
            // them needs for three significant digits: «≈ 50,0», «≈ 100,0», never «≈ 100».
            int decimals = 0;
            for (int i = 0; i < tickCount(); ++i) {
                if (tick(i) != 0.0) {
                    decimals = std::max(decimals, HugeDecimals(tick(i), reach, 3));
                }
            }
            return HugeText(value, locale, reach, decimals);
        }
        return decimals <= 2 ? MoneyText(value, locale) : locale.toString(value, 'f', decimals);
    }
    if (high >= ExponentFrom) {
        return locale.toString(value, 'g', 3);
    }
    return locale.toString(value, 'f', decimals);
}

// Rounds the rough interval up to 1, 2, 5 or 10 times a power of ten. For high 1234 and most 8 it
// is 154.25, or 1.54 times 100, so the step is 200; with roundUp the axis ends at 1400, after
// seven intervals.
ChartAxis RoundAxis(double high, int most, bool roundUp, bool whole)
{
    ChartAxis axis;
    // Written as a negation so that NaN is caught too.
    if (!(high > 0.0) || !std::isfinite(high)) {
        high = 1.0;
    }
    const double rough = high / std::max(1, most);
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    const double fraction = rough / power;
    const double factor = fraction <= 1.0   ? 1.0
                          : fraction <= 2.0 ? 2.0
                          : fraction <= 5.0 ? 5.0
                                            : 10.0;
    // Four periods in at most ten intervals would give a step of 0.5, which whole raises to 1.
    axis.step = whole ? std::max(1.0, factor * power) : factor * power;
    // A step of 0.05 has logarithm -1.3, whose floor -2 gives two decimals. The 1e-9 keeps a power
    // of ten whose logarithm lands a hair low from gaining a digit.
    axis.decimals = std::max(0, static_cast<int>(-std::floor(std::log10(axis.step) + 1e-9)));
    axis.high = roundUp ? std::ceil(high / axis.step * (1 - 1e-12)) * axis.step : high;
    // Rounding up a value near the largest double can overflow; the axis then ends at the value
    // itself.
    if (!std::isfinite(axis.high)) {
        axis.high = high;
    }
    return axis;
}

ChartAxis SumAxis(double smallest, double largest)
{
    const double low = std::isfinite(smallest) ? std::min(0.0, smallest) : 0.0;
    const double high = std::isfinite(largest) ? std::max(0.0, largest) : 0.0;
    ChartAxis axis = RoundAxis(high - low, 8, false);
    const double step = axis.step;
    // The next round tick past each extreme, a value a hair off a tick counted as on it.
    axis.high = (std::floor(high / step * (1 + 1e-9)) + 1) * step;
    axis.low = low < 0.0 ? (std::ceil(low / step * (1 + 1e-9)) - 1) * step : 0.0;
    axis.money = true;
    return axis;
}

ChartScale ChartScaleOf(const core::GraphSetup &setup, const QRectF &plot)
{
    return {plot, RoundAxis(setup.periods(), 10, false, true),
            SumAxis(setup.smallestSum, setup.largestSum)};
}

CurveLines CurvePolylines(const core::GraphSetup &setup, const ChartScale &scale,
                          core::PassMode mode)
{
    CurveTracer tracer(scale);
    const core::PassEnd passEnd = core::GraphPass<core::Counter::Double>(
        core::SumArgumentsOf(setup.terms), setup.periods(), setup.step, tracer, mode);
    return {
        .polylines = tracer.finish(), .vertexCount = passEnd.values, .end = tracer.lastVertex()};
}

ChartScale ChartScaleIn(const QFontMetricsF &metrics, const QRectF &area,
                        const core::GraphSetup &setup, const QLocale &locale)
{
    const double tick = Millimetres(metrics.fontDpi(), 1.2);
    ChartScale scale = ChartScaleOf(setup, area);
    const double top = area.top() + 2 * metrics.height();
    const double bottom = area.bottom() - tick - 2 * metrics.height();
    // The end's label needs its line between the curve's extreme on its side and the frame:
    // the axis goes a round tick further until it has it.
    const bool below = falls(setup);
    const double room = Millimetres(metrics.fontDpi(), 1.5) + metrics.height();
    for (int more = 0; more < 4; ++more) {
        const double perUnit = (bottom - top) / scale.y.span();
        const double free = below ? (double(setup.smallestSum) - scale.y.low) * perUnit
                                  : (scale.y.high - double(setup.largestSum)) * perUnit;
        if (!(free < room)) {
            break;
        }
        if (below) {
            scale.y.low -= scale.y.step;
        } else {
            scale.y.high += scale.y.step;
        }
    }
    double labelWidth = 0.0;
    for (int i = 0; i < scale.y.tickCount(); ++i) {
        labelWidth = std::max(labelWidth, metrics.horizontalAdvance(scale.y.label(i, locale)));
    }
    const double lastLabel = metrics.horizontalAdvance(scale.x.text(scale.x.high, locale)) / 2;
    scale.plot = QRectF(QPointF(area.left() + labelWidth + 2 * tick, top),
                        QPointF(area.right() - lastLabel, bottom));
    return scale;
}

void PaintChart(QPainter &painter, const QRectF &area, const core::GraphSetup &setup,
                const QColor &curveColour, const QLocale &locale)
{
    const ChartScale scale =
        ChartScaleIn(QFontMetricsF(painter.font(), painter.device()), area, setup, locale);
    painter.save();
    // The grid goes first so that the axes and the curve cover it.
    paintGrid(painter, scale);
    paintAxes(painter, scale, locale);
    paintCurve(painter, scale, setup, curveColour, locale);
    painter.restore();
}

} // namespace app
