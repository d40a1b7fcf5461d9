// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// One readout of the graph under the pointer, for graphs of 10^3 to 10^7 vertices: the whole
// mouse move as Picture1 takes it (vertex, text, repaint request), and the vertex and its
// text alone. Both should stay flat in the number of vertices: nothing walks the curve.

#include "app/graph/command.h"
#include "app/window/graph_reader.h"
#include "app/window/graph_readout.h"
#include "core/sampling.h"
#include "platform/form_services.h"
#include "platform/picture_box.h"
#include "tests/support/graph_setup_builder.h"
#include "tests/support/picture_factory.h"

#include <QCoreApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

namespace {

constexpr std::int16_t Periods = 100;

constexpr core::LoanTerms Terms{
    .loanSum = 100.0f, .taxRate = 0.2f, .periods = Periods, .accrualRate = 0.05f};

double stepFor(std::int64_t vertices)
{
    return double(Periods) / (double(vertices) - 0.5);
}

// The pointer sweeps the picture's inner area, one pixel a move.
void BM_PointerMove(benchmark::State &state)
{
    // Picture1's size, hidden: the repaint it asks for is not part of the move.
    const std::unique_ptr<platform::PictureBox> box =
        support::MakePicture({support::Picture1Size, 0.0, false});
    platform::PictureBox &picture = *box;
    const app::GraphResult graph = app::RunGraph(picture.canvas(), Terms, stepFor(state.range(0)));
    if (!graph.drawn()) {
        qFatal("graph failed");
    }
    picture.showDrawing();
    // Asked for nothing: a pointer move opens no box or dialog.
    platform::QtFormServices services;
    app::GraphReader reader(picture, services, nullptr);
    reader.showGraph(graph.setup, graph.vertexCount, {}, QString());
    const QRect inner = picture.contentsRect();
    int dx = 0;
    for (auto _ : state) {
        const QPointF at(inner.left() + dx, inner.center().y());
        QMouseEvent event(QEvent::MouseMove, at, picture.mapToGlobal(at), Qt::NoButton,
                          Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&picture, &event);
        benchmark::DoNotOptimize(picture.readoutShown());
        dx = (dx + 1) % inner.width();
    }
    if (!picture.readoutShown()) {
        state.SkipWithError("no readout");
    }
}

// The vertex nearest to a period and its text, without the widget.
void BM_VertexText(benchmark::State &state)
{
    const app::GraphReadout readout(support::SampledGraphSetupOf({Terms, stepFor(state.range(0))}),
                                    std::uint64_t(state.range(0)));
    double period = 0.0;
    for (auto _ : state) {
        const std::optional<app::CurveVertex> vertex = readout.vertex(readout.nearestIndex(period));
        QString text = app::GraphReadout::text(*vertex);
        benchmark::DoNotOptimize(text);
        period += 0.173;
        if (period > Periods) {
            period -= Periods;
        }
    }
}

void sizes(benchmark::internal::Benchmark *bench)
{
    bench->RangeMultiplier(10)->Range(1000, 10'000'000)->Unit(benchmark::kMicrosecond);
}

} // namespace

BENCHMARK(BM_PointerMove)->Apply(sizes);
BENCHMARK(BM_VertexText)->Apply(sizes);
