// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/values_table.h"
#include "core/sampling.h"

#include <QString>

#include <cstdint>
#include <optional>

class QLocale;

namespace app {

// One vertex of a drawn curve: its index, its period as the curve rounds it to single and
// its sum by s.
struct CurveVertex
{
    std::int64_t index = 0;
    float period = 0.0f;
    float sum = 0.0f;
};

// The vertices of one graph's curve, each found from a period in constant time; none is
// stored. The k-th vertex lies at k times the step rounded to single: the curve sums the
// step in double, which k·step matches but for the rare last bit, too little to move off
// the vertex a user points at. Where the curve ends, the last bit decides whether a vertex
// exists, so the number of vertices is the one the drawing counted.
class GraphReadout
{
public:
    GraphReadout(const core::GraphSetup &setup, std::uint64_t vertexCount);

    [[nodiscard]] std::int64_t lastIndex() const { return m_last; }
    // A tenth of the vertices, at least one.
    [[nodiscard]] std::int64_t pageSize() const;

    // The nearest whole number of steps to the period, clamped to the first and last vertex.
    [[nodiscard]] std::int64_t nearestIndex(double period) const;
    // The vertex at the index, clamped; empty when s fails there.
    [[nodiscard]] std::optional<CurveVertex> vertex(std::int64_t index) const;

    // "Период: 6 · Наращенная сумма: 124", both numbers as the result box writes them.
    [[nodiscard]] static QString text(const CurveVertex &vertex);

    // The values per whole period (values_table.h).
    [[nodiscard]] ValuesTable values() const;
    // The values table as text, tab-separated, decimals in the locale's separator so
    // that a spreadsheet in that locale reads numbers. A row whose sum fails has an empty sum.
    [[nodiscard]] QString valuesTable(const QLocale &locale) const;

private:
    core::GraphSetup m_setup;
    std::int64_t m_last = 0;
};

} // namespace app
