// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// What `accrual --values` does between reading its options and writing: the window's checks,
// one s and one conversion to text per whole period, and the table in the bytes it writes.

#include "app/cli/answers.h"
#include "app/cli/loan_reading.h"

#include <benchmark/benchmark.h>

#include <QByteArray>

namespace {

void ValuesAnswer(benchmark::State &state)
{
    const input::TermTexts texts{.loanSum = QStringLiteral("1234.5"),
                                 .taxRate = QStringLiteral("0.13"),
                                 .periods = QString::number(state.range(0)),
                                 .accrualRate = QStringLiteral("0.0137")};
    for (auto _ : state) {
        const app::LoanReading reading = app::ReadLoan(texts, app::TermNames::Options);
        const app::CommandLineOutcome outcome =
            app::ValuesAnswer(reading.values, app::AnswerForm{});
        const QByteArray written = outcome.standardOutput.toLocal8Bit();
        benchmark::DoNotOptimize(written.constData());
    }
    state.SetItemsProcessed(state.iterations() * (state.range(0) + 1));
}

} // namespace

BENCHMARK(ValuesAnswer)->Arg(12)->Arg(1000)->Arg(32767)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
