// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole graph command (sampling pass, guide lines, marker, curve) for 10^3 to 10^7
// vertices, against the same passes without drawing (the floor), against the passes' bare
// serial arithmetic, against painting every operation one by one, and against painting every
// vertex with QPainter; then, per vector instruction set, the graph and what the vector unit
// allows for the same arithmetic and the floor on that set. peak_kB is the peak resident set of the
// process during the benchmark. The picture follows the screen's device pixel ratio, so
// QT_SCALE_FACTOR=2 measures a high-density screen.

#include "app/graph/command.h"
#include "core/accrued_sum.h"
#include "core/detail/sum_block.h"
#include "core/graph_pass.h"
#include "core/sampling.h"
#include "core/testing/vector_targets.h"
#include "platform/canvas.h"
#include "tests/support/graph_setup_builder.h"
#include "tests/support/picture_factory.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace {

constexpr std::int16_t Periods = 100;

core::GraphSetup setupFor(std::int64_t vertices)
{
    return support::GraphSetupOf(
        {{.loanSum = 100.0f, .taxRate = 0.2f, .periods = Periods, .accrualRate = 0.05f},
         double(Periods) / (double(vertices) - 0.5)});
}

// Linux resets the peak resident set when 5 is written to clear_refs.
void resetPeakMemory()
{
    QFile file(QStringLiteral("/proc/self/clear_refs"));
    if (file.open(QIODevice::WriteOnly)) {
        file.write("5");
    }
}

double peakMemoryKiB()
{
    QFile file(QStringLiteral("/proc/self/status"));
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) {
            return line.mid(6).trimmed().split(' ').front().toDouble();
        }
    }
    return 0;
}

// A canvas of Picture1's inner size at the screen's device pixel ratio, merging or painting
// every operation; one at a time, made again only when the merging changes.
platform::Canvas &canvas(bool merge)
{
    static std::unique_ptr<platform::Canvas> made;
    static bool madeMerging = false;
    if (!made || madeMerging != merge) {
        made.reset();
        made = support::MakeCanvas(QGuiApplication::primaryScreen()->devicePixelRatio(), merge);
        madeMerging = merge;
    }
    return *made;
}

void finish(benchmark::State &state, std::int64_t vertices)
{
    state.SetItemsProcessed(state.iterations() * vertices);
    state.counters["vertices"] = double(vertices);
    state.counters["peak_kB"] = peakMemoryKiB();
}

std::int64_t vertexCount(const core::GraphSetup &setup)
{
    return std::int64_t(core::GraphVertexCount(setup.periods(), setup.step));
}

// What a 256-bit instruction without vzeroupper leaves behind (as Qt's AVX2 fill does): the
// upper halves of the vector registers dirty, which every SSE instruction after it then pays
// for unless the passes clean them. Does nothing on a processor without AVX.
void dirtyUpperVectorState()
{
#if defined(__x86_64__)
    if (__builtin_cpu_supports("avx")) {
        asm volatile("vpcmpeqd %%ymm8, %%ymm8, %%ymm8" : : : "xmm8");
    }
#endif
}

void runGraph(benchmark::State &state, bool merge, bool dirty = false)
{
    const core::GraphSetup setup = setupFor(state.range(0));
    platform::Canvas &picture = canvas(merge);
    resetPeakMemory();
    for (auto _ : state) {
        if (dirty) {
            dirtyUpperVectorState();
        }
        const app::GraphResult graph = app::RunGraph(picture, setup.terms, setup.step);
        if (!graph.drawn()) {
            qFatal("graph failed");
        }
    }
    finish(state, vertexCount(setup));
}

void BM_Graph(benchmark::State &state)
{
    runGraph(state, true);
}

// The graph with the vector state dirtied on purpose before each command, so that a processor
// whose own libraries happen to leave it clean shows the cost too.
void BM_GraphDirtyState(benchmark::State &state)
{
    runGraph(state, true, true);
}

void BM_GraphEveryOp(benchmark::State &state)
{
    runGraph(state, false);
}

// Takes every vertex of a pass, one at a time or a block at a time, and draws nothing.
struct Keep
{
    void operator()(float x, float y)
    {
        benchmark::DoNotOptimize(x);
        benchmark::DoNotOptimize(y);
    }

    void block(const float *xs, const float *ys, std::size_t)
    {
        benchmark::DoNotOptimize(xs);
        benchmark::DoNotOptimize(ys);
        benchmark::ClobberMemory();
    }
};

// Both passes with every value of s they take, and nothing drawn: the sampling pass itself
// and the curve's values, with the flags tested once per pass as the graph does.
void BM_Floor(benchmark::State &state)
{
    core::GraphSetup setup = setupFor(state.range(0));
    resetPeakMemory();
    for (auto _ : state) {
        support::Sample(setup);
        benchmark::DoNotOptimize(core::s(setup.terms, setup.smallestAt));
        benchmark::DoNotOptimize(core::s(setup.terms, 0.0f));
        Keep keep;
        if (core::GraphPass<core::Counter::Double>(core::SumArgumentsOf(setup.terms),
                                                   setup.periods(), setup.step, keep)
                .failure != core::SumFailure::None) {
            qFatal("curve failed");
        }
    }
    finish(state, vertexCount(setup));
}

// s's five double steps and its rounding, nothing pinned and no flags.
float bareSum(float loanSum, float accrualRate, float taxRate, float x)
{
    const double t1 = double(accrualRate) * double(x);
    const double t2 = 1.0 - double(taxRate);
    const double t3 = t1 * t2;
    const double t4 = t3 + 1.0;
    return float(t4 * double(loanSum));
}

// The two passes' bare arithmetic: the single counter with the largest and smallest sums,
// then the double counter, written with ordinary branches and no flags at all. The floor
// cannot beat it; the gap is what the flag protocol and the pinned steps cost.
void BM_ArithmeticLimit(benchmark::State &state)
{
    core::GraphSetup setup = setupFor(state.range(0));
    const float loan = setup.terms.loanSum, rate = setup.terms.accrualRate,
                tax = setup.terms.taxRate;
    resetPeakMemory();
    for (auto _ : state) {
        float largest = bareSum(loan, rate, tax, float(setup.periods()));
        float smallest = largest, smallestAt = 0.0f;
        const float limit = float(setup.periods()), stepS = float(setup.step);
        for (float x = 0.0f; !(x > limit); x += stepS) {
            const float r = bareSum(loan, rate, tax, x);
            if (smallest > r) {
                smallest = r;
                smallestAt = x;
            }
            if (!(largest >= r)) {
                largest = r;
            }
        }
        benchmark::DoNotOptimize(largest);
        benchmark::DoNotOptimize(smallest);
        benchmark::DoNotOptimize(smallestAt);
        for (double x = 0.0; !(x > setup.periods()); x += setup.step) {
            const float xs = float(x);
            float y = bareSum(loan, rate, tax, xs);
            benchmark::DoNotOptimize(xs);
            benchmark::DoNotOptimize(y);
        }
    }
    finish(state, vertexCount(setup));
}

// The same curve with a QPainter on an image of the picture's size: a round point of
// width 5 and a segment of width 1 for every vertex.
void BM_GraphQPainter(benchmark::State &state)
{
    core::GraphSetup setup = setupFor(state.range(0));
    QImage image(support::Picture1InnerSize, QImage::Format_RGB32);
    resetPeakMemory();
    for (auto _ : state) {
        image.fill(Qt::lightGray);
        support::Sample(setup);
        const double sx = image.width() / double(setup.periods());
        const double sy = image.height() / -double(setup.largestSum);
        auto map = [&](float x, float y) {
            return QPointF(std::floor(x * sx), std::floor((y - setup.largestSum) * sy));
        };
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QPen dot(Qt::black, 5, Qt::SolidLine, Qt::RoundCap);
        const QPen line(Qt::black, 1);
        QPointF current = map(0.0f, core::s(setup.terms, 0).value);
        for (double x = 0.0; !(x > setup.periods()); x += setup.step) {
            painter.setPen(dot);
            painter.drawPoint(current);
            painter.setPen(line);
            const float xs = float(x);
            const QPointF next = map(xs, core::s(setup.terms, xs).value);
            painter.drawLine(current, next);
            current = next;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    finish(state, vertexCount(setup));
}

// What the vector unit allows for this arithmetic: two passes of N values each with the counter
// in closed form (x = k u, no planning, no serial add), s in double rounded to single, the
// smallest and largest kept, the flags not tested. Not the same bits as the graph; the same work.
void BM_VectorLimit(benchmark::State &state, const std::string &target)
{
    const core::testing::VectorTarget on(target);
    const core::GraphSetup setup = setupFor(state.range(0));
    const auto widened =
        core::detail::Widen(setup.terms.loanSum, setup.terms.accrualRate, setup.terms.taxRate);
    const auto values = std::size_t(vertexCount(setup));
    alignas(64) float xs[core::detail::BlockCapacity + core::detail::BlockPadding];
    alignas(64) float ys[core::detail::BlockCapacity + core::detail::BlockPadding];
    for (auto _ : state) {
        for (int pass = 0; pass < 2; ++pass) {
            float smallest = ys[0] = 0.0f, largest = 0.0f;
            for (std::size_t k = 0; k < values; k += core::detail::BlockCapacity) {
                const std::size_t n = std::min(core::detail::BlockCapacity, values - k);
                core::detail::SumBlock(widened, double(k) * setup.step, setup.step, n, xs, ys);
                const core::detail::BlockRange range = core::detail::RangeOf(ys, n);
                smallest = std::min(smallest, range.smallest);
                largest = std::max(largest, range.largest);
            }
            benchmark::DoNotOptimize(smallest);
            benchmark::DoNotOptimize(largest);
        }
    }
    finish(state, std::int64_t(values));
}

// The whole graph command with the blocks on one instruction set.
void BM_GraphOn(benchmark::State &state, const std::string &target)
{
    const core::testing::VectorTarget on(target);
    runGraph(state, true);
}

// The floor on one instruction set, for the command's ratio to it on that set.
void BM_FloorOn(benchmark::State &state, const std::string &target)
{
    const core::testing::VectorTarget on(target);
    BM_Floor(state);
}

void sizes(benchmark::internal::Benchmark *bench)
{
    bench->RangeMultiplier(10)->Range(1000, 10'000'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ArithmeticLimit)->Apply(sizes);
BENCHMARK(BM_Floor)->Apply(sizes);
BENCHMARK(BM_Graph)->Apply(sizes);
BENCHMARK(BM_GraphDirtyState)->Apply(sizes);
BENCHMARK(BM_GraphEveryOp)->Apply(sizes);
BENCHMARK(BM_GraphQPainter)->Apply(sizes)->Iterations(1);

// One of each per vector instruction set this processor runs, at 10^7 vertices.
const bool perTarget = [] {
    for (const std::string &target : core::testing::VectorTargets()) {
        benchmark::RegisterBenchmark(("BM_VectorLimit_" + target).c_str(), BM_VectorLimit, target)
            ->Arg(10'000'000)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_GraphOn_" + target).c_str(), BM_GraphOn, target)
            ->Arg(10'000'000)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_FloorOn_" + target).c_str(), BM_FloorOn, target)
            ->Arg(10'000'000)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
