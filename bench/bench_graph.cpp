// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The whole graph command (sampling pass, guide lines, marker, curve) for 10^3 to 10^7
// vertices, against the same passes without drawing (the floor), against the passes' bare
// arithmetic (what the hardware allows), against painting every operation one by one, and
// against painting every vertex with QPainter. peak_kB is the peak resident set of the
// process during the benchmark. The picture follows the screen's device pixel ratio, so
// QT_SCALE_FACTOR=2 measures a high-density screen.

#include "app/graph_drawing.h"
#include "core/accrued_sum.h"
#include "core/graph_pass.h"
#include "core/sampling.h"
#include "platform/canvas.h"
#include "tests/support/graph_setup_builder.h"
#include "tests/support/picture_factory.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QScreen>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace {

constexpr std::int16_t Periods = 100;

core::GraphSetup setupFor(std::int64_t vertices)
{
    return support::GraphSetupOf(
        {100.0f, 0.05f, 0.2f, Periods, double(Periods) / (double(vertices) - 0.5)});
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
    return std::int64_t(core::GraphVertexCount(setup.periods, setup.step));
}

void runGraph(benchmark::State &state, bool merge)
{
    core::GraphSetup setup = setupFor(state.range(0));
    platform::Canvas &picture = canvas(merge);
    resetPeakMemory();
    for (auto _ : state) {
        picture.Cls();
        support::Sample(setup);
        benchmark::DoNotOptimize(app::DrawGraph(picture, setup));
    }
    finish(state, vertexCount(setup));
}

void BM_Graph(benchmark::State &state)
{
    runGraph(state, true);
}

void BM_GraphEveryOp(benchmark::State &state)
{
    runGraph(state, false);
}

// Both passes with every value of s they take, and nothing drawn: the sampling pass itself
// and the curve's values, with the flags tested once per pass as the graph does.
void BM_Floor(benchmark::State &state)
{
    core::GraphSetup setup = setupFor(state.range(0));
    resetPeakMemory();
    for (auto _ : state) {
        support::Sample(setup);
        benchmark::DoNotOptimize(
            core::s(setup.loanSum, setup.accrualRate, setup.taxRate, setup.smallestAt));
        benchmark::DoNotOptimize(core::s(setup.loanSum, setup.accrualRate, setup.taxRate, 0.0f));
        auto keep = [](float x, float y) {
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
        };
        if (core::GraphPass<core::Counter::Double>(
                core::SumArguments{setup.loanSum, setup.accrualRate, setup.taxRate}, setup.periods,
                setup.step, keep)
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
    const float loan = setup.loanSum, rate = setup.accrualRate, tax = setup.taxRate;
    resetPeakMemory();
    for (auto _ : state) {
        float largest = bareSum(loan, rate, tax, float(setup.periods));
        float smallest = largest, smallestAt = 0.0f;
        const float limit = float(setup.periods), stepS = float(setup.step);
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
        for (double x = 0.0; !(x > setup.periods); x += setup.step) {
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
        const double sx = image.width() / double(setup.periods);
        const double sy = image.height() / -double(setup.largestSum);
        auto map = [&](float x, float y) {
            return QPointF(std::floor(x * sx), std::floor((y - setup.largestSum) * sy));
        };
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        const QPen dot(Qt::black, 5, Qt::SolidLine, Qt::RoundCap);
        const QPen line(Qt::black, 1);
        QPointF current =
            map(0.0f, core::s(setup.loanSum, setup.accrualRate, setup.taxRate, 0).value);
        for (double x = 0.0; !(x > setup.periods); x += setup.step) {
            painter.setPen(dot);
            painter.drawPoint(current);
            painter.setPen(line);
            const float xs = float(x);
            const QPointF next =
                map(xs, core::s(setup.loanSum, setup.accrualRate, setup.taxRate, xs).value);
            painter.drawLine(current, next);
            current = next;
        }
        benchmark::DoNotOptimize(image.constBits());
    }
    finish(state, vertexCount(setup));
}

void sizes(benchmark::internal::Benchmark *bench)
{
    bench->RangeMultiplier(10)->Range(1000, 10'000'000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_ArithmeticLimit)->Apply(sizes);
BENCHMARK(BM_Floor)->Apply(sizes);
BENCHMARK(BM_Graph)->Apply(sizes);
BENCHMARK(BM_GraphEveryOp)->Apply(sizes);
BENCHMARK(BM_GraphQPainter)->Apply(sizes)->Iterations(1);

} // namespace
