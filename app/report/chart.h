// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/pass_mode.h"
#include "core/sampling.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <vector>

class QColor;
class QFontMetricsF;
class QLocale;
class QPainter;

namespace app {

// One axis of the report's chart: from `low` to `high`, with ticks at whole multiples of
// `step` (1, 2 or 5 times a power of ten) from `low`, itself a multiple of it.
struct ChartAxis
{
    double low = 0.0;
    double high = 1.0;
    double step = 1.0;
    // Decimals a tick's label needs to tell it from its neighbours.
    int decimals = 0;
    // A sum axis labels its ticks as money.
    bool money = false;

    [[nodiscard]] int tickCount() const;
    [[nodiscard]] double span() const { return high - low; }
    [[nodiscard]] double tick(int index) const { return low + index * step; }
    // The tick's value in the locale's own digits and decimal separator.
    [[nodiscard]] QString label(int index, const QLocale &locale) const
    {
        return text(tick(index), locale);
    }
    // Any value of the axis as its labels write it.
    [[nodiscard]] QString text(double value, const QLocale &locale) const;
};

// An axis up to `high` with at most about `most` intervals; `roundUp` lets the axis end at
// the first tick at or above `high` rather than at `high` itself; `whole` keeps the ticks on
// whole numbers. A high that is not a positive finite number gives the axis 0 to 1.
[[nodiscard]] ChartAxis RoundAxis(double high, int most, bool roundUp, bool whole = false);

// The sum axis over a curve from `smallest` to `largest`: 0 and the whole curve within it, each
// end on a round tick strictly beyond the curve's extreme on its side (a flat curve does not lie
// on the frame), the ticks labelled as money.
[[nodiscard]] ChartAxis SumAxis(double smallest, double largest);

// Where the chart's user coordinates land on the output device.
struct ChartScale
{
    QRectF plot;
    ChartAxis x;
    ChartAxis y;

    [[nodiscard]] QPointF device(float userX, float userY) const
    {
        return onEdges({deviceX(double(userX)), deviceY(double(userY))});
    }

    // A value's place on the device along one axis: a double, as a round tick may lie beyond
    // the single range.
    [[nodiscard]] double deviceX(double userX) const
    {
        return plot.left() + userX * (plot.width() / x.high);
    }
    [[nodiscard]] double deviceY(double userY) const
    {
        return plot.bottom() - (userY - y.low) * (plot.height() / y.span());
    }

    // A point that the scale's rounding put a hair outside the plot (the value on the axis's
    // top times height / top is not always height) is put on the edge it belongs to.
    [[nodiscard]] QPointF onEdges(QPointF point) const
    {
        const double slack = 1e-9 * (plot.width() + plot.height());
        const auto snap = [slack](double v, double low, double high) {
            return v < low && v > low - slack ? low : v > high && v < high + slack ? high : v;
        };
        return {snap(point.x(), plot.left(), plot.right()),
                snap(point.y(), plot.top(), plot.bottom())};
    }
};

// The scale of a graph's chart on a plot rectangle: x from 0 to the periods, y the SumAxis of
// the graph's smallest and largest sums.
[[nodiscard]] ChartScale ChartScaleOf(const core::GraphSetup &setup, const QRectF &plot);

// The last vertex the curve's pass visited, in user coordinates.
struct CurveEnd
{
    float x = 0.0f;
    float y = 0.0f;
    bool drawn = false;
};

// The curve on the device, with the vertices its pass visited and the last of them.
struct CurveLines
{
    std::vector<QPolygonF> polylines;
    std::uint64_t vertexCount = 0;
    CurveEnd end;
};

// The curve's vertices, from the window's own pass over x, as polylines on the device,
// clipped to the plot. A vertex on the same device pixel as the point drawn before it is
// merged into it, so a curve of millions of vertices keeps O(pixels) points; a polyline's
// last point is its last vertex itself. mode says how the pass runs (core/graph_pass.h); every
// mode gives the same points.
[[nodiscard]] CurveLines CurvePolylines(const core::GraphSetup &setup, const ChartScale &scale,
                                        core::PassMode mode = core::PassMode::Blocks);

// A tick under the period axis: where on the device, and its label. The round ticks and the
// last period (the axis's end) always, a round label too close to it giving way.
struct PeriodTick
{
    double x;
    QString text;
};

[[nodiscard]] std::vector<PeriodTick> PeriodTicks(const ChartScale &scale, const QLocale &locale,
                                                  const QFontMetricsF &metrics);

// The chart's scale in `area` with labels in `metrics`: the plot is what the labels, ticks and
// names leave of the area.
[[nodiscard]] ChartScale ChartScaleIn(const QFontMetricsF &metrics, const QRectF &area,
                                      const core::GraphSetup &setup, const QLocale &locale);

// The chart in `area` (device units): grid, axes with their ticks, labels and names, the
// curve in `curveColour`, the marker on its start point and, on its last vertex, a marker
// with the vertex's value beside it.
void PaintChart(QPainter &painter, const QRectF &area, const core::GraphSetup &setup,
                const QColor &curveColour, const QLocale &locale);

} // namespace app
