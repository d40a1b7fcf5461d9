// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/window/graph_readout.h"

#include "app/result_text.h"
#include "app/values_table.h"
#include "core/accrued_sum.h"

#include <QCoreApplication>
#include <QLocale>

#include <algorithm>
#include <cmath>

namespace app {

// Turns a period or an index into a vertex by arithmetic on the setup's step and terms:
// nearestIndex picks the index, vertex evaluates the sum there, text words it. A count of zero
// leaves m_last at 0, keeping the clamps' range valid.
GraphReadout::GraphReadout(const core::GraphSetup &setup, std::uint64_t vertexCount)
    : m_setup(setup), m_last(vertexCount > 0 ? static_cast<std::int64_t>(vertexCount - 1) : 0)
{
}

std::int64_t GraphReadout::pageSize() const
{
    // 57 vertices give 5; 7 give 0, raised to 1.
    return std::max<std::int64_t>(1, (m_last + 1) / 10);
}

std::int64_t GraphReadout::nearestIndex(double period) const
{
    const double steps = period / m_setup.step;
    // Negated so that NaN, too, ends at the first vertex.
    if (!(steps > 0.0)) {
        return 0;
    }
    // Settled before rounding: llround has no defined result for infinity.
    if (!(steps < double(m_last))) {
        return m_last;
    }
    // With step 0.5, period 3.3 is 6.6 steps and gives 7.
    return std::clamp<std::int64_t>(std::llround(steps), 0, m_last);
}

std::optional<CurveVertex> GraphReadout::vertex(std::int64_t index) const
{
    const std::int64_t k = std::clamp<std::int64_t>(index, 0, m_last);
    const float period = static_cast<float>(double(k) * m_setup.step);
    const core::SumResult sum = core::s(m_setup.terms, period);
    if (!sum.ok()) {
        return std::nullopt;
    }
    // Carries the clamped k, which may differ from the index asked for.
    return CurveVertex{k, period, sum.value};
}

QString GraphReadout::text(const CurveVertex &vertex)
{
    return QCoreApplication::translate("app::GraphReadout", "Период: %1 · Наращенная сумма: %2")
        .arg(ResultText(vertex.period), ResultText(vertex.sum));
}

ValuesTable GraphReadout::values() const
{
    return ComputeValuesTable(m_setup.terms);
}

QString GraphReadout::valuesTable(const QLocale &locale) const
{
    return FormatValuesTable(
        values(), ValuesFormat{.fieldSeparator = u'\t', .decimalSeparator = locale.decimalPoint()});
}

} // namespace app
