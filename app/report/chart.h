// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "core/sampling.h"

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QString>

#include <cstdint>
#include <vector>

class QColor;
class QLocale;
class QPainter;

namespace app {

// One axis of the report's chart: from 0 to `high`, with ticks at whole multiples of `step`
// (1, 2 or 5 times a power of ten).
struct ChartAxis
{
    double high = 1.0;
    double step = 1.0;
    // Decimals a tick's label needs to tell it from its neighbours.
    int decimals = 0;

    [[nodiscard]] int tickCount() const;
    [[nodiscard]] double tick(int index) const { return index * step; }
    // The tick's value in the locale's own digits and decimal separator.
    [[nodiscard]] QString label(int index, const QLocale &locale) const;
};

// An axis up to `high` with at most about `most` intervals; `roundUp` lets the axis end at
// the first tick at or above `high` rather than at `high` itself. A high that is not a
// positive finite number gives the axis 0 to 1.
[[nodiscard]] ChartAxis RoundAxis(double high, int most, bool roundUp);

// Where the chart's user coordinates land on the output device.
struct ChartScale
{
    QRectF plot;
    ChartAxis x;
    ChartAxis y;

    [[nodiscard]] QPointF device(float userX, float userY) const
    {
        return {plot.left() + double(userX) * (plot.width() / x.high),
                plot.bottom() - double(userY) * (plot.height() / y.high)};
    }
};

// The scale of a graph's chart on a plot rectangle: x from 0 to the periods, y from 0 to the
// round value at or above the largest sum.
[[nodiscard]] ChartScale ChartScaleOf(const core::GraphSetup &setup, const QRectF &plot);

// The curve's vertices, from the window's own pass over x, as polylines on the device,
// clipped to the plot. A vertex on the same device pixel as the point drawn before it is
// merged into it, so a curve of millions of vertices keeps O(pixels) points; a polyline's
// last point is its last vertex itself. vertexCount, when given, receives the vertices the
// pass visited.
[[nodiscard]] std::vector<QPolygonF> CurvePolylines(const core::GraphSetup &setup,
                                                    const ChartScale &scale,
                                                    std::uint64_t *vertexCount = nullptr);

// The chart in `area` (device units): grid, axes with their ticks, labels and names, the
// curve in `curveColour` and the marker on its start point.
void PaintChart(QPainter &painter, const QRectF &area, const core::GraphSetup &setup,
                const QColor &curveColour, const QLocale &locale);

} // namespace app
