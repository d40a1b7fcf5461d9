// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// What the refusal of a too small step adds to the click: working out the smallest step
// that the number of periods allows, a few exact vertex counts next to the bound.

#include "core/smallest_step.h"

#include <benchmark/benchmark.h>

#include <cstdint>

namespace {

void SmallestStep(benchmark::State &state)
{
    const auto periods = static_cast<std::int16_t>(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(core::SmallestStepText(periods));
    }
}

} // namespace

BENCHMARK(SmallestStep)->Arg(1)->Arg(100)->Arg(12345)->Arg(32767)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
