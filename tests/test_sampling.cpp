// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/graph_pass.h"
#include "core/sampling.h"
#include "tests/support/graph_setup_builder.h"

#include <QTest>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>

using core::GraphSetup;
using core::SumFailure;
using support::GraphSetupOf;

// Checks the sampling of s = loanSum × (1 + accrualRate × x × (1 − taxRate)) along a graph's x
// values: how many vertices a step gives, which extremes a pass records and where a floating-point
// failure ends it. Sampling works in two stages on one GraphSetup: StartSampling opens the
// extremes with s at x = periods, then SamplingPass walks x up from 0 and updates them in place;
// some tests seed those fields by hand instead. Slots ending in _data fill the table that the slot
// of the same stem reads with QFETCH. The declaration here registers SumFailure with Qt's metatype
// system, which a table column needs.
Q_DECLARE_METATYPE(SumFailure)

namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// The curve's vertices counted one double add at a time, as its loop runs: 0, step, 2 step, ...
// while x <= periods, ending also after an x the step no longer moves.
std::uint64_t serialVertexCount(std::int16_t periods, double step)
{
    // The conversion from 16 bits to double is exact, so the limit itself adds no rounding to the
    // count.
    const double last = periods;
    std::uint64_t vertices = 0;
    // The limit is tested before x is counted, so periods 0 still gives one vertex, at x = 0. For
    // 1 by 0.1 the ten additions end at 0.9999999999999999, which is counted as the eleventh
    // vertex; the next x is about 1.1 and ends the loop.
    for (double x = 0.0; !(x > last);) {
        ++vertices;
        const double next = x + step;
        // Without this exit a step smaller than half the spacing of doubles around x would leave x
        // where it is and the loop would never end. The x that stalls has already been counted.
        if (next == x) {
            break;
        }
        x = next;
    }
    return vertices;
}

// Equal as values, or both NaN.
bool same(float a, float b)
{
    // Compares bit patterns, so the match is exact where QCOMPARE on floats allows a small
    // relative difference; +0 and -0 count as different. The second clause is needed because two
    // NaNs may carry different bits.
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b) ||
           (std::isnan(a) && std::isnan(b));
}

} // namespace

// QtTest runs the private slots in their order here and pairs a test with its table by name alone,
// so a slot and its _data partner have to be renamed together.
class TestSampling : public QObject
{
    Q_OBJECT

private slots:
    void graphVertexCount_data();
    void graphVertexCount();
    void startSampling();
    void samplingPass_data();
    void samplingPass();
    void samplingPassFromGivenStart_data();
    void samplingPassFromGivenStart();
    void stepTooSmallToMoveX();
    void failureStopsThePass_data();
    void failureStopsThePass();
    void flagsTestedOnceMatchEveryCall_data();
    void flagsTestedOnceMatchEveryCall();
    void withinVertexBound_data();
    void withinVertexBound();
    void vertexCountNextToTheBound_data();
    void vertexCountNextToTheBound();
    void graphPassVisitsUpToTheFailure_data();
    void graphPassVisitsUpToTheFailure();
};

void TestSampling::graphVertexCount_data()
{
    QTest::addColumn<std::int16_t>("periods");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("expected");
    QTest::addColumn<bool>("beyondMax");

    // The cast matters: a value streamed into a row must have exactly the column's type, and a
    // bare 12 would be an int. The expected count is floor(12 / 1) + 1 = 13, as x = 0 is a vertex
    // too.
    QTest::newRow("12 by 1") << std::int16_t(12) << 1.0 << 13.0 << false;
    QTest::newRow("10 by 3") << std::int16_t(10) << 3.0 << 4.0 << false;
    QTest::newRow("1 by 0.1") << std::int16_t(1) << 0.1 << 11.0 << false;
    QTest::newRow("periods 0") << std::int16_t(0) << 0.5 << 1.0 << false;
    QTest::newRow("step beyond periods") << std::int16_t(3) << 7.0 << 1.0 << false;
    QTest::newRow("largest periods by 0.001") << std::int16_t(32767) << 0.001 << 32767001.0 << true;
    // At 1e40 the added 1 is far below the spacing of doubles, so the count equals the quotient.
    QTest::newRow("1 by 1e-40") << std::int16_t(1) << 1e-40 << 1e40 << true;
    // 32767 divided by the smallest positive double is about 6.6e327, past the largest double, so
    // the quotient is infinite. The count must stay infinite and still compare as beyond the
    // maximum.
    QTest::newRow("quotient beyond the double range")
        << std::int16_t(32767) << std::numeric_limits<double>::denorm_min()
        << std::numeric_limits<double>::infinity() << true;
}

void TestSampling::graphVertexCount()
{
    QFETCH(std::int16_t, periods);
    QFETCH(double, step);
    QFETCH(double, expected);
    QFETCH(bool, beyondMax);

    const double count = core::GraphVertexCount(periods, step);
    // QCOMPARE on doubles tolerates about one part in 10^12, so being off by one at 32,767,001
    // would still show.
    QCOMPARE(count, expected);
    QCOMPARE(count > core::MaxGraphVertices, beyondMax);
}

void TestSampling::startSampling()
{
    GraphSetup setup = GraphSetupOf(
        {{.loanSum = 100.0f, .taxRate = 0.2f, .periods = 12, .accrualRate = 0.05f}, 1.0});
    // Seeded with a value other than 0, so that the check below proves StartSampling resets the
    // field.
    setup.smallestAt = 5.0f;
    QCOMPARE(core::StartSampling(setup), SumFailure::None);
    // 100 × (1 + 0.05 × 12 × 0.8) = 148, the sum at x = periods, opens both extremes, although
    // smallestAt is set to 0 and not to 12.
    QCOMPARE(setup.largestSum, 148.0f);
    QCOMPARE(setup.smallestSum, 148.0f);
    QCOMPARE(setup.smallestAt, 0.0f);

    GraphSetup overflowing =
        GraphSetupOf({{.loanSum = 1e30f, .taxRate = 0.0f, .periods = 1, .accrualRate = 1e9f}, 1.0});
    // 1e30 × (1 + 1e9) is about 1e39, beyond the largest float of about 3.4e38, so the failure is
    // reported before a pass has begun.
    QCOMPARE(core::StartSampling(overflowing), SumFailure::Overflow);
}

void TestSampling::samplingPass_data()
{
    QTest::addColumn<float>("loanSum");
    QTest::addColumn<float>("accrualRate");
    QTest::addColumn<float>("taxRate");
    QTest::addColumn<std::int16_t>("periods");
    QTest::addColumn<double>("step");
    QTest::addColumn<quint64>("samples");
    QTest::addColumn<float>("largestSum");
    QTest::addColumn<float>("smallestSum");

    QTest::newRow("rising, 12 periods by 1")
        << 100.0f << 0.05f << 0.2f << std::int16_t(12) << 1.0 << quint64(13) << 148.0f << 100.0f;
    // The samples fall at 0, 3, 6 and 9, where the largest sum is 136. The expected 140 is the sum
    // at x = 10, which comes from StartSampling and must survive the pass.
    QTest::newRow("rising, step 3 misses periods 10")
        << 100.0f << 0.05f << 0.2f << std::int16_t(10) << 3.0 << quint64(4) << 140.0f << 100.0f;
    QTest::newRow("falling") << 1000.0f << 10.0f << 13.0f << std::int16_t(3) << 1.0 << quint64(4)
                             << 1000.0f << -359000.0f;
    // The eleventh x, 1.0000001 in single, lies beyond 1.
    QTest::newRow("1 period by 0.1")
        << 1000.0f << 0.1f << 0.13f << std::int16_t(1) << 0.1 << quint64(10) << 1087.0f << 1000.0f;
    QTest::newRow("periods 0") << 1000.0f << 0.1f << 0.13f << std::int16_t(0) << 1.0 << quint64(1)
                               << 1000.0f << 1000.0f;
    // The step 1e-50 rounds to 0 in single, so x cannot leave 0 and the pass has to end after one
    // sample instead of looping.
    QTest::newRow("periods 0, step 0 in single")
        << 1000.0f << 0.1f << 0.13f << std::int16_t(0) << 1e-50 << quint64(1) << 1000.0f << 1000.0f;
    QTest::newRow("step 0 in single")
        << 1000.0f << 0.1f << 0.13f << std::int16_t(5) << 1e-50 << quint64(1) << 1435.0f << 1000.0f;
    // Here the step rounds to infinity in single: the second x is infinite, lies beyond periods
    // and ends the pass. The 1435 is again the start value at x = 5.
    QTest::newRow("step infinite in single")
        << 1000.0f << 0.1f << 0.13f << std::int16_t(5) << 1e300 << quint64(1) << 1435.0f << 1000.0f;
}

void TestSampling::samplingPass()
{
    QFETCH(float, loanSum);
    QFETCH(float, accrualRate);
    QFETCH(float, taxRate);
    QFETCH(std::int16_t, periods);
    QFETCH(double, step);
    QFETCH(quint64, samples);
    QFETCH(float, largestSum);
    QFETCH(float, smallestSum);

    // Periods go in as a float, which holds any 16-bit integer exactly; the cast is written out
    // because braces reject the narrowing.
    GraphSetup setup = GraphSetupOf({{.loanSum = loanSum,
                                      .taxRate = taxRate,
                                      .periods = float(periods),
                                      .accrualRate = accrualRate},
                                     step});
    // Has to come before the pass, since the pass compares its samples with the extremes that this
    // call stores.
    QCOMPARE(core::StartSampling(setup), SumFailure::None);
    const core::PassEnd end = core::SamplingPass(setup);
    QCOMPARE(end.failure, SumFailure::None);
    // The count covers the pass's own samples and leaves out the evaluation StartSampling made.
    // The casts give both sides one type, as quint64 and the fixed-width integer types can be
    // distinct types of the same size.
    QCOMPARE(quint64(end.values), samples);
    QCOMPARE(setup.largestSum, largestSum);
    QCOMPARE(setup.smallestSum, smallestSum);
    // Holds for the falling row too: its last sample, -359000 at x = 3, equals the start value,
    // and an equal sample does not move smallestAt.
    QCOMPARE(setup.smallestAt, 0.0f);
}

void TestSampling::samplingPassFromGivenStart_data()
{
    QTest::addColumn<float>("loanSum");
    QTest::addColumn<float>("startLargest");
    QTest::addColumn<float>("startSmallest");
    QTest::addColumn<float>("largestSum");
    QTest::addColumn<float>("smallestSum");
    QTest::addColumn<float>("smallestAt");

    // Sums 1000, -119000, -239000, -359000 at 0 to 3 periods.
    QTest::newRow("every strictly smaller sample moves smallestAt")
        << 1000.0f << 0.0f << 0.0f << 1000.0f << -359000.0f << 3.0f;
    QTest::newRow("a sample equal to the start value changes nothing")
        << 1000.0f << 2000.0f << -359000.0f << 2000.0f << -359000.0f << 0.5f;
    QTest::newRow("a NaN start largest is replaced")
        << 1000.0f << NaN << -359000.0f << 1000.0f << -359000.0f << 0.5f;
    // A sample compared with NaN is never smaller, so a NaN smallest stays for the whole pass and
    // smallestAt keeps its seed. A NaN largest behaves the other way and gives way to the first
    // sample.
    QTest::newRow("a NaN start smallest is kept")
        << 1000.0f << 0.0f << NaN << 1000.0f << NaN << 0.5f;
    QTest::newRow("NaN samples replace the largest, never the smallest")
        << NaN << 5.0f << 5.0f << NaN << 5.0f << 0.5f;
}

void TestSampling::samplingPassFromGivenStart()
{
    QFETCH(float, loanSum);
    QFETCH(float, startLargest);
    QFETCH(float, startSmallest);
    QFETCH(float, largestSum);
    QFETCH(float, smallestSum);
    QFETCH(float, smallestAt);

    GraphSetup setup = GraphSetupOf(
        {{.loanSum = loanSum, .taxRate = 13.0f, .periods = 3, .accrualRate = 10.0f}, 1.0});
    // StartSampling is left out on purpose here: it would overwrite the start values the rows are
    // about.
    setup.largestSum = startLargest;
    setup.smallestSum = startSmallest;
    setup.smallestAt = 0.5f; // a value no sample has, to see whether it is replaced
    QCOMPARE(core::SamplingPass(setup).failure, SumFailure::None);
    // Compared with same because several rows expect NaN, and because a kept start value should
    // come back bit for bit.
    QVERIFY(same(setup.largestSum, largestSum));
    QVERIFY(same(setup.smallestSum, smallestSum));
    QCOMPARE(setup.smallestAt, smallestAt);
}

void TestSampling::stepTooSmallToMoveX()
{
    // x grows by 1e-9 until its own rounding swallows the step, long before it reaches 1.
    GraphSetup setup = GraphSetupOf(
        {{.loanSum = 1000.0f, .taxRate = 0.13f, .periods = 1, .accrualRate = 0.1f}, 1e-9});
    QCOMPARE(core::StartSampling(setup), SumFailure::None);
    const core::PassEnd end = core::SamplingPass(setup);
    QCOMPARE(end.failure, SumFailure::None);
    // The single x stalls at 2^-5 = 0.03125: floats there are 2^-28, about 3.7e-9, apart, and 1e-9
    // is less than half of that. Getting there takes tens of millions of samples, so the limits
    // are set wide around that figure.
    QVERIFY(end.values > 1'000'000);
    QVERIFY(end.values < 100'000'000);
    // This is the sum at x = 1, which the pass never reaches; it stands because StartSampling put
    // it there.
    QCOMPARE(setup.largestSum, 1087.0f);
    QCOMPARE(setup.smallestSum, 1000.0f);
}

void TestSampling::failureStopsThePass_data()
{
    QTest::addColumn<float>("loanSum");
    QTest::addColumn<float>("accrualRate");
    QTest::addColumn<float>("taxRate");
    QTest::addColumn<SumFailure>("failure");
    QTest::addColumn<quint64>("samples");
    QTest::addColumn<float>("largestSum");

    // 1e30 * (1 + 1e8 x) leaves the single range at x = 4.
    QTest::newRow("overflow at the fifth sample")
        << 1e30f << 1e8f << 0.0f << SumFailure::Overflow << quint64(5) << 3.00000005e38f;
    // inf * (1 - x) meets the zero factor at x = 1.
    QTest::newRow("invalid at the second sample")
        << Inf << 1.0f << 2.0f << SumFailure::InvalidOperation << quint64(2) << Inf;
}

void TestSampling::failureStopsThePass()
{
    QFETCH(float, loanSum);
    QFETCH(float, accrualRate);
    QFETCH(float, taxRate);
    QFETCH(SumFailure, failure);
    QFETCH(quint64, samples);
    QFETCH(float, largestSum);

    GraphSetup setup = GraphSetupOf(
        {{.loanSum = loanSum, .taxRate = taxRate, .periods = 20, .accrualRate = accrualRate}, 1.0});
    // The extremes are opened by hand because StartSampling would evaluate x = 20 first, where the
    // overflow row is already out of range. From -Inf the first ordinary sample becomes the
    // largest.
    setup.largestSum = -Inf;
    setup.smallestSum = Inf;
    const core::PassEnd end = core::SamplingPass(setup);
    QCOMPARE(end.failure, failure);
    // The failing sample is included: an overflow at x = 4 gives 5, for x = 0, 1, 2, 3 and 4.
    QCOMPARE(quint64(end.values), samples);
    // The failing sum must not enter the record. In the overflow row the largest is the sum at x =
    // 3, not the infinity computed at x = 4.
    QCOMPARE(setup.largestSum, largestSum);
}

void TestSampling::flagsTestedOnceMatchEveryCall_data()
{
    QTest::addColumn<float>("loanSum");
    QTest::addColumn<float>("accrualRate");
    QTest::addColumn<float>("taxRate");
    QTest::addColumn<std::int16_t>("periods");
    QTest::addColumn<double>("step");
    QTest::addColumn<float>("startLargest");
    QTest::addColumn<float>("startSmallest");
    QTest::addColumn<SumFailure>("failure");

    QTest::newRow("rising, 10^5 samples") << 100.0f << 0.05f << 0.2f << std::int16_t(100) << 0.001
                                          << 500.0f << 500.0f << SumFailure::None;
    // The start values already equal the extremes of the samples, so smallestAt should keep its
    // seed in both modes.
    QTest::newRow("falling") << 1000.0f << 10.0f << 13.0f << std::int16_t(3) << 1.0 << 1000.0f
                             << -359000.0f << SumFailure::None;
    // The rounding of the step overflows before the pass; it is no failure of s.
    QTest::newRow("step infinite in single") << 1000.0f << 0.1f << 0.13f << std::int16_t(5) << 1e300
                                             << 1435.0f << 1435.0f << SumFailure::None;
    QTest::newRow("overflow at the fifth sample")
        << 1e30f << 1e8f << 0.0f << std::int16_t(20) << 1.0 << -Inf << Inf << SumFailure::Overflow;
    // 3e38 * (1 + 0.0134 x) leaves the single range just past x = 10.
    QTest::newRow("overflow after a thousand samples")
        << 3e38f << 0.0134f << 0.0f << std::int16_t(100) << 0.01 << 0.0f << 0.0f
        << SumFailure::Overflow;
    QTest::newRow("invalid at the second sample") << Inf << 1.0f << 2.0f << std::int16_t(20) << 1.0
                                                  << -Inf << Inf << SumFailure::InvalidOperation;
    // Widening a signalling NaN is the invalid operation, at the first value.
    QTest::newRow("signalling NaN tax rate")
        << 100.0f << 0.05f << std::numeric_limits<float>::signaling_NaN() << std::int16_t(12) << 1.0
        << 148.0f << 148.0f << SumFailure::InvalidOperation;
    // The comparisons with NaN raise the invalid flag, though no value of s fails.
    QTest::newRow("NaN samples") << NaN << 10.0f << 13.0f << std::int16_t(3) << 1.0 << 5.0f << 5.0f
                                 << SumFailure::None;
    // The arithmetic is ordinary here and the NaNs sit only in the record. The smallest stays NaN,
    // so comparisons with it go on raising the invalid flag throughout the pass, and neither mode
    // may take that for a failure of s.
    QTest::newRow("NaN start values")
        << 1000.0f << 10.0f << 13.0f << std::int16_t(3) << 1.0 << NaN << NaN << SumFailure::None;
}

void TestSampling::flagsTestedOnceMatchEveryCall()
{
    QFETCH(float, loanSum);
    QFETCH(float, accrualRate);
    QFETCH(float, taxRate);
    QFETCH(std::int16_t, periods);
    QFETCH(double, step);
    QFETCH(float, startLargest);
    QFETCH(float, startSmallest);
    QFETCH(SumFailure, failure);

    GraphSetup once = GraphSetupOf({{.loanSum = loanSum,
                                     .taxRate = taxRate,
                                     .periods = float(periods),
                                     .accrualRate = accrualRate},
                                    step});
    once.largestSum = startLargest;
    once.smallestSum = startSmallest;
    once.smallestAt = 0.5f; // a value no sample has, to see whether it is replaced
    // Copied after the seeds are set and before either pass runs, so both modes start from the
    // same state.
    GraphSetup everyCall = once;
    const core::PassEnd onceEnd = core::SamplingPass(once);
    const core::PassEnd everyCallEnd =
        core::SamplingPass(everyCall, core::PassMode::CheckEveryCall);
    // Both modes are held to the table as well as to each other; agreement alone would let a
    // mistake they share go through.
    QCOMPARE(onceEnd.failure, failure);
    QCOMPARE(everyCallEnd.failure, failure);
    QCOMPARE(quint64(onceEnd.values), quint64(everyCallEnd.values));
    QVERIFY(same(once.largestSum, everyCall.largestSum));
    QVERIFY(same(once.smallestSum, everyCall.smallestSum));
    QCOMPARE(once.smallestAt, everyCall.smallestAt);
}

void TestSampling::withinVertexBound_data()
{
    QTest::addColumn<std::int16_t>("periods");
    QTest::addColumn<double>("step");
    QTest::addColumn<bool>("within");

    // For the first five the division says 10,000,001; the step summed in double overshoots
    // the limit just before the last vertex the division counts, or lands on it.
    QTest::newRow("7 by 0.0000007, exactly ten million") << std::int16_t(7) << 0.0000007 << true;
    QTest::newRow("100 by 0.00001, exactly ten million") << std::int16_t(100) << 0.00001 << true;
    QTest::newRow("32767 by 0.0032767, exactly ten million")
        << std::int16_t(32767) << 0.0032767 << true;
    QTest::newRow("1 by 0.0000001, one more") << std::int16_t(1) << 0.0000001 << false;
    QTest::newRow("10 by 0.000001, one more") << std::int16_t(10) << 0.000001 << false;
    QTest::newRow("far below") << std::int16_t(12) << 1.0 << true;
    QTest::newRow("far above") << std::int16_t(32767) << 0.001 << false;
    // From 0 even 1e-300 moves x, and the sum would stall only after something like 2^53
    // additions. That is far past the bound, so the answer is false.
    QTest::newRow("a step that cannot move x") << std::int16_t(1) << 1e-300 << false;
}

void TestSampling::withinVertexBound()
{
    QFETCH(std::int16_t, periods);
    QFETCH(double, step);
    QFETCH(bool, within);
    QCOMPARE(core::WithinVertexBound(periods, step), within);
}

void TestSampling::vertexCountNextToTheBound_data()
{
    QTest::addColumn<std::int16_t>("periods");
    QTest::addColumn<double>("step");

    // Covers both ends of the positive 16-bit range, exact powers of two (1 and 16384), where
    // periods opens a binade, and values in between.
    for (const std::int16_t periods : {1, 3, 7, 100, 1000, 12345, 16384, 32767}) {
        const auto row = [&](const QByteArray &name, double step) {
            QTest::newRow(QByteArray::number(periods) + " by " + name) << periods << step;
        };
        // With this step the quotient is 10^7 and the division counts 10^7 + 1 vertices, one past
        // the bound. Rounding in the running sum decides whether the last of them is really
        // reached.
        const double atTheBound = periods / 1e7;
        // Steps whose division gives the bound and its neighbours.
        for (const int off : {-2, -1, 0, 1, 2}) {
            row("periods / (10^7 + " + QByteArray::number(off) + ")", periods / (1e7 + off));
        }
        row("the double below periods / 10^7", std::nextafter(atTheBound, 0.0));
        row("the double above periods / 10^7", std::nextafter(atTheBound, 1.0));
        // Steps of q and a half ulps of a binade x passes through: every sum there is a tie.
        for (const int below : {0, 1, 3}) {
            // The spacing of doubles in the chosen binade. For periods 100 and below 0 the binade
            // is 64 to 128, and the spacing is 2^(6 - 52) = 2^-46.
            const double ulp = std::ldexp(1.0, std::ilogb(double(periods)) - below - 52);
            // The two values make the whole part of the step even in one row and odd in the other.
            // Ties round to the even neighbour, so one sum loses half an ulp at each addition in
            // that binade and the other gains half, after at most one addition to settle; the
            // drift is tested in both directions.
            for (const double extra : {0.5, 1.5}) {
                row("a tie " + QByteArray::number(extra) + " ulps up in 2^" +
                        QByteArray::number(std::ilogb(double(periods)) - below),
                    (std::floor(atTheBound / ulp) + extra) * ulp);
            }
        }
        // Binary steps of 24 bits: every sum exact, landing on the binades' edges and, where it
        // divides periods, on periods itself.
        const int unit = std::ilogb(atTheBound) - 23;
        for (const double units : {-1.0, 0.0, 1.0}) {
            row("2^" + QByteArray::number(unit) + " × (⌈periods / 10^7 / 2^" +
                    QByteArray::number(unit) + "⌉ + " + QByteArray::number(units) + ")",
                std::ldexp(std::ceil(std::ldexp(atTheBound, -unit)) + units, unit));
        }
    }
    // Seeded, so a failure repeats: any periods, any step within a few vertices of the bound.
    std::mt19937_64 random(20270103);
    for (int i = 0; i < 64; ++i) {
        // The remainder lies in 0 to 32766, so periods lies in 1 to 32767: never 0, and always
        // within 16 bits.
        const auto periods = std::int16_t(1 + random() % 32767);
        // The seed fixes the engine's sequence, but the mapping to a real number is left to the
        // standard library, so the rows repeat for the same library.
        const double vertices =
            std::uniform_real_distribution<double>(1e7 - 2.5, 1e7 + 2.5)(random);
        QTest::newRow(("random " + std::to_string(i)).c_str()) << periods << periods / vertices;
    }
}

void TestSampling::vertexCountNextToTheBound()
{
    QFETCH(std::int16_t, periods);
    QFETCH(double, step);
    // The reference: it shares no code with the functions under test and makes around ten million
    // additions for a row.
    const std::uint64_t serial = serialVertexCount(periods, step);
    const auto bound = std::uint64_t(core::MaxGraphVertices);
    // The row is where the division cannot tell the side.
    QVERIFY2(serial + 3 >= bound && serial <= bound + 3, qPrintable(QString::number(serial)));
    // With the largest possible limit the count must be complete and match the serial loop
    // exactly.
    QCOMPARE(quint64(core::detail::CountUpValues<double>(periods, step, UINT64_MAX)),
             quint64(serial));
    // With a limit of bound + 1 the count must stop there. That is enough to tell the two sides
    // apart: a result of bound + 1 means too many, however many more there are.
    QCOMPARE(quint64(core::detail::CountUpValues<double>(periods, step, bound + 1)),
             quint64(std::min(serial, bound + 1)));
    QCOMPARE(core::WithinVertexBound(periods, step), serial <= bound);
}

void TestSampling::graphPassVisitsUpToTheFailure_data()
{
    QTest::addColumn<bool>("doubleCounter");
    QTest::addColumn<float>("loanSum");
    QTest::addColumn<double>("step");
    QTest::addColumn<int>("visited");
    QTest::addColumn<SumFailure>("failure");

    // 1.5e38 (1 + x) leaves the single range past x = 1.2685; 3e38 (1 + x) at once.
    for (const bool doubleCounter : {false, true}) {
        const QByteArray counter = doubleCounter ? ", double" : ", single";
        // From 0 to 10 by 0.5 there are 21 values, both ends included.
        QTest::newRow("no failure" + counter)
            << doubleCounter << 100.0f << 0.5 << 21 << SumFailure::None;
        // At x = 1.25 the sum is 3.375e38 and still fits; at 1.5 it is 3.75e38 and does not. The
        // values visited are 0, 0.25, 0.5, 0.75, 1 and 1.25, six in all.
        QTest::newRow("overflow at x = 1.5 by 0.25" + counter)
            << doubleCounter << 1.5e38f << 0.25 << 6 << SumFailure::Overflow;
        QTest::newRow("overflow at the second value" + counter)
            << doubleCounter << 3e38f << 1.0 << 1 << SumFailure::Overflow;
        // The pass widens its fixed arguments once, after clearing the flags; a visitor that
        // compares nothing leaves that widening the only place the failure can show.
        QTest::newRow("signalling NaN loan sum" + counter)
            << doubleCounter << std::numeric_limits<float>::signaling_NaN() << 1.0 << 0
            << SumFailure::InvalidOperation;
    }
}

void TestSampling::graphPassVisitsUpToTheFailure()
{
    QFETCH(bool, doubleCounter);
    QFETCH(float, loanSum);
    QFETCH(double, step);
    QFETCH(int, visited);
    QFETCH(SumFailure, failure);

    // Keeps its own record, so that the copy the pass restores on a failure shows.
    struct Record
    {
        int count = 0;
        float lastX = -1.0f;
        // The sum is left unnamed and unused, so the visitor makes no floating-point comparison
        // that could raise a flag of its own.
        void operator()(float x, float) { ++count, lastX = x; }
    };
    // With rate 1 and tax 0 the sum is simply loanSum × (1 + x), which the rows' thresholds rely
    // on.
    const core::SumArguments sum{.loanSum = loanSum, .accrualRate = 1.0f, .taxRate = 0.0f};
    for (const bool everyCall : {false, true}) {
        // A fresh record for each mode, or the second run would add to the count of the first.
        Record record;
        const core::PassMode mode =
            everyCall ? core::PassMode::CheckEveryCall : core::PassMode::Blocks;
        // The counter type is a template argument, so the row's flag has to choose between two
        // instantiations.
        const core::PassEnd end =
            doubleCounter ? core::GraphPass<core::Counter::Double>(sum, 10.0, step, record, mode)
                          : core::GraphPass<core::Counter::Single>(sum, 10.0, step, record, mode);
        QCOMPARE(end.failure, failure);
        QCOMPARE(record.count, visited);
        // The last vertex before the failure (the steps here sum exactly in either counter).
        QCOMPARE(record.lastX, visited > 0 ? float((visited - 1) * step) : -1.0f);
        // Visits exclude the failing value while the pass's count includes it: the overflow at x =
        // 1.5 gives 6 visits and 7 values, and the signalling NaN gives 0 and 1.
        QCOMPARE(end.values, quint64(failure == SumFailure::None ? visited : visited + 1));
    }
}

// Builds a main with a QCoreApplication, so these tests run without a display.
QTEST_GUILESS_MAIN(TestSampling)
#include "test_sampling.moc"
