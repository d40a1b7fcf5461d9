// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/pass_comparison.h"

#include "core/graph_pass.h"
#include "core/sampling.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <utility>

namespace support {

namespace {

// What a visitor received, kept as a count, a hash of every vertex's bits and the last vertex,
// so that a pass of millions of values needs no memory.
struct Recorder
{
    std::uint64_t count = 0;
    std::uint64_t hash = 14695981039346656037u;
    std::pair<float, float> last{};

    void operator()(float x, float y)
    {
        for (const float v : {x, y}) {
            // One NaN for all: see same().
            hash = (hash ^ (std::isnan(v) ? 0x7fc00000u : std::bit_cast<std::uint32_t>(v))) *
                   1099511628211u;
        }
        ++count;
        last = {x, y};
    }
};

struct CurveRun
{
    core::PassEnd end;
    Recorder received;
};

template <core::Counter C> CurveRun curve(const PassInputs &in, core::PassMode mode)
{
    CurveRun run{};
    run.end = core::GraphPass<C>(in.arguments, in.limit, in.step, run.received, mode);
    return run;
}

struct SamplingRun
{
    core::SumFailure failure;
    std::uint64_t count = 0;
    core::GraphSetup setup;
};

SamplingRun sampling(const PassInputs &in, core::PassMode mode)
{
    SamplingRun run{};
    run.setup.terms = {.loanSum = in.arguments.loanSum,
                       .taxRate = in.arguments.taxRate,
                       .periods = float(static_cast<std::int16_t>(in.limit)),
                       .accrualRate = in.arguments.accrualRate};
    run.setup.step = in.step;
    (void)core::StartSampling(run.setup);
    const core::PassEnd end = core::SamplingPass(run.setup, mode);
    run.failure = end.failure;
    run.count = end.values;
    return run;
}

// The same bits, or both NaN: which payload a NaN carries depends on the order the compiler
// gives two NaN operands, and nothing reads it.
bool same(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

std::string describe(const char *what, double a, double b)
{
    char text[160];
    std::snprintf(text, sizeof text, "%s: %a against %a serially", what, a, b);
    return text;
}

template <core::Counter C> std::string curvesDisagree(const PassInputs &in, const char *name)
{
    const CurveRun fast = curve<C>(in, core::PassMode::Blocks);
    const CurveRun serial = curve<C>(in, core::PassMode::Serial);
    const std::string counter(name);
    if (fast.end.failure != serial.end.failure) {
        return describe((counter + " failure").c_str(), int(fast.end.failure),
                        int(serial.end.failure));
    }
    if (fast.end.values != serial.end.values) {
        return describe((counter + " values").c_str(), double(fast.end.values),
                        double(serial.end.values));
    }
    if (fast.received.count != serial.received.count) {
        return describe((counter + " vertices received").c_str(), double(fast.received.count),
                        double(serial.received.count));
    }
    if (fast.received.hash != serial.received.hash) {
        char what[120];
        std::snprintf(what, sizeof what, "%s vertices (last y %a against %a), last x", name,
                      double(fast.received.last.second), double(serial.received.last.second));
        return describe(what, fast.received.last.first, serial.received.last.first);
    }
    return {};
}

} // namespace

std::string PassesDisagree(const PassInputs &in)
{
    // The double counter runs to the limit however small the step; the single one stops
    // within some 2^24 steps at most, when the step no longer moves x.
    if (in.limit / in.step < 0x1p26) {
        if (std::string d = curvesDisagree<core::Counter::Double>(in, "double counter");
            !d.empty()) {
            return d;
        }
    }
    if (std::string d = curvesDisagree<core::Counter::Single>(in, "single counter"); !d.empty()) {
        return d;
    }
    if (!(in.limit >= 0.0 && in.limit <= 32767.0 && in.limit == std::floor(in.limit))) {
        return {};
    }
    const SamplingRun fast = sampling(in, core::PassMode::Blocks);
    const SamplingRun serial = sampling(in, core::PassMode::Serial);
    if (fast.failure != serial.failure) {
        return describe("sampling failure", int(fast.failure), int(serial.failure));
    }
    if (fast.count != serial.count) {
        return describe("sampling values", double(fast.count), double(serial.count));
    }
    if (!same(fast.setup.largestSum, serial.setup.largestSum)) {
        return describe("largest sum", fast.setup.largestSum, serial.setup.largestSum);
    }
    if (!same(fast.setup.smallestSum, serial.setup.smallestSum)) {
        return describe("smallest sum", fast.setup.smallestSum, serial.setup.smallestSum);
    }
    if (!same(fast.setup.smallestAt, serial.setup.smallestAt)) {
        return describe("smallest at", fast.setup.smallestAt, serial.setup.smallestAt);
    }
    return {};
}

} // namespace support
