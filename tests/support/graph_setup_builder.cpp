// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/graph_setup_builder.h"

#include <cstdio>
#include <cstdlib>

namespace support {

core::GraphSetup GraphSetupOf(const GraphNumbers &numbers)
{
    core::GraphSetup setup;
    setup.loanSum = numbers.loanSum;
    setup.accrualRate = numbers.accrualRate;
    setup.taxRate = numbers.taxRate;
    setup.periods = numbers.periods;
    setup.step = numbers.step;
    return setup;
}

void Sample(core::GraphSetup &setup)
{
    if (core::StartSampling(setup) != core::SumFailure::None ||
        core::SamplingPass(setup) != core::SumFailure::None) {
        std::fprintf(stderr, "sampling failed: %g %g %g %d %g\n", double(setup.loanSum),
                     double(setup.accrualRate), double(setup.taxRate), int(setup.periods),
                     setup.step);
        std::abort();
    }
}

core::GraphSetup SampledGraphSetupOf(const GraphNumbers &numbers)
{
    core::GraphSetup setup = GraphSetupOf(numbers);
    Sample(setup);
    return setup;
}

} // namespace support
