// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/graph_setup_builder.h"

#include <cstdio>
#include <cstdlib>

namespace support {

core::GraphSetup GraphSetupOf(const GraphNumbers &numbers)
{
    return core::GraphSetupFor(numbers.terms, numbers.step);
}

void Sample(core::GraphSetup &setup)
{
    // SampleGraph writes its results into setup; any value but None ends the program here, so a
    // caller that gets control back holds a setup that sampled without failure.
    if (core::SampleGraph(setup) != core::SumFailure::None) {
        std::fprintf(
            stderr,
            "sampling failed: loan sum %g, tax rate %g, periods %d, accrual rate %g, step %g\n",
            double(setup.terms.loanSum), double(setup.terms.taxRate), int(setup.periods()),
            double(setup.terms.accrualRate), setup.step);
        // Unlike an assert, abort also stops builds that define NDEBUG.
        std::abort();
    }
}

core::GraphSetup SampledGraphSetupOf(const GraphNumbers &numbers)
{
    core::GraphSetup setup = GraphSetupOf(numbers);
    // Needs the terms and step that GraphSetupOf has just filled in.
    Sample(setup);
    return setup;
}

} // namespace support
