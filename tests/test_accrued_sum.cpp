// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/accrued_sum.h"
#include "core/detail/sum_flags.h"
#include "tests/support/reference_arithmetic.h"

#include <QTest>

#include <bit>
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>

using core::SumFailure;

// Qt Test carries column values in a QVariant, so the enum must be known to the meta-type system
// before addColumn and QFETCH can use it.
Q_DECLARE_METATYPE(SumFailure)

namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float FltMax = std::numeric_limits<float>::max();
// The smallest normal float, 2^-126. Results below it are denormal and lose precision down to
// Denorm, 2^-149.
constexpr float FltMin = std::numeric_limits<float>::min();
constexpr float Denorm = std::numeric_limits<float>::denorm_min();

// Builds a float from its exact pattern, for values that a decimal literal would hide: 0x3F7FFFFF
// is 1 - 2^-24, the neighbour just below 1.
float fromBits(std::uint32_t bits)
{
    return std::bit_cast<float>(bits);
}
// Comparing patterns tells -0.0 from 0.0 and allows no tolerance, while QCOMPARE on two floats
// accepts values that are merely close.
std::uint32_t bitsOf(float value)
{
    return std::bit_cast<std::uint32_t>(value);
}

// Translates the reference's failure so the two results can be compared. None leaves the switch
// and shares the final return.
SumFailure failureOf(support::reference::Failure failure)
{
    switch (failure) {
    case support::reference::Failure::None:
        break;
    case support::reference::Failure::Overflow:
        return SumFailure::Overflow;
    case support::reference::Failure::Invalid:
        return SumFailure::InvalidOperation;
    }
    return SumFailure::None;
}

// Draws one argument from five equally likely families. Raw bit patterns alone would mostly give
// huge or tiny numbers and hardly ever meet the exact values where rounding, zero factors and
// infinities matter.
float randomArgument(std::mt19937_64 &random)
{
    // Values chosen to meet each other: zeros against infinities, the limits of the range, and a
    // NaN whose quiet bit is clear (0x7F800001), which can raise the invalid flag where a quiet
    // NaN would not.
    static const float specials[] = {0.0f,
                                     -0.0f,
                                     1.0f,
                                     -1.0f,
                                     2.0f,
                                     0.5f,
                                     Inf,
                                     -Inf,
                                     std::numeric_limits<float>::quiet_NaN(),
                                     fromBits(0x7F800001u),
                                     FltMax,
                                     -FltMax,
                                     FltMin,
                                     Denorm,
                                     fromBits(0x7F000000u),
                                     fromBits(0x3F7FFFFFu),
                                     32767.0f,
                                     1e30f,
                                     1e-30f};
    switch (random() % 5) {
    case 0:
        return fromBits(static_cast<std::uint32_t>(random()));
    case 1:
        return specials[random() % std::size(specials)];
    case 2:
        // Eighths from 0 to 8191.875, which a float holds exactly.
        return static_cast<float>(random() % 65536) / 8.0f;
    case 3:
        // Around 1 and 2 the tax factor 1 - taxRate is near zero or near -1, so the steps cancel.
        return std::uniform_real_distribution<float>(-2.0f, 2.0f)(random);
    default:
        // The exponent runs from -150 to 129, past both ends of the float range, so ldexp may
        // itself return a denormal, zero or infinity and raise flags on the way.
        return std::ldexp(std::uniform_real_distribution<float>(1.0f, 2.0f)(random),
                          static_cast<int>(random() % 280) - 150);
    }
}

} // namespace

// Checks two ways to the same sum. core::s returns value and failure together; SumSteps returns
// the bare value, and the caller clears the flags before it and reads them after it. The table
// slots feed fixed rows to both ways, and the last slot compares both with a separately written
// reference on random arguments. Slots ending in _data supply rows to the slot of the same name.
class TestAccruedSum : public QObject
{
    Q_OBJECT

private slots:
    void values_data();
    void values();
    void failures_data();
    void failures();
    void earlierFlagsAreNotBlamed();
    void agreesWithIndependentEvaluation();
};

void TestAccruedSum::values_data()
{
    QTest::addColumn<float>("loanSum");
    QTest::addColumn<float>("accrualRate");
    QTest::addColumn<float>("taxRate");
    QTest::addColumn<float>("periods");
    QTest::addColumn<float>("expected");

    // 1 - 0.13 is 0.87, times 0.1 and 3 periods is 0.261, and 1000 * 1.261 is 1261. Rates are
    // fractions, not per cent.
    QTest::newRow("1000 at 0.1 taxed 0.13 for 3") << 1000.0f << 0.1f << 0.13f << 3.0f << 1261.0f;
    QTest::newRow("100 at 0.05 taxed 0.2 for 12") << 100.0f << 0.05f << 0.2f << 12.0f << 148.0f;
    QTest::newRow("rate 5 is 500 per cent") << 1000.0f << 5.0f << 0.0f << 1.0f << 6000.0f;
    // The tax factor is 1 - 13 = -12, so the interest is 10 * 3 * -12 = -360 and the sum 1000 *
    // -359.
    QTest::newRow("tax 13 turns interest negative")
        << 1000.0f << 10.0f << 13.0f << 3.0f << -359000.0f;
    QTest::newRow("periods 0 gives the loan sum")
        << 1234.5678f << 0.37f << 0.13f << 0.0f << 1234.5678f;
    QTest::newRow("tax 1 gives the loan sum") << 98765.43f << 7.5f << 1.0f << 321.0f << 98765.43f;
    QTest::newRow("tax 2 gives zero") << 1.0f << 1.0f << 2.0f << 1.0f << 0.0f;
    // The factor is 2, and -0.0 * 2 stays -0.0. A comparison by value would accept 0.0 here too.
    QTest::newRow("negative zero loan keeps its sign") << -0.0f << 1.0f << 0.0f << 1.0f << -0.0f;
    QTest::newRow("infinite loan sum") << Inf << 0.1f << 0.0f << 1.0f << Inf;
    // 1 - Inf is -Inf and stays so through the later steps. An infinity that comes from an
    // infinite operand raises no overflow flag, so this is a value and not a failure.
    QTest::newRow("infinite tax rate") << 1.0f << 1.0f << Inf << 1.0f << -Inf;
    // 2^127 * (2 - 2^-24 - 2^-52) is the double just below the midpoint of FLT_MAX and 2^128.
    QTest::newRow("just below the overflow midpoint")
        << std::ldexp(1.0f, 127) << fromBits(0x3F7FFFFFu) << std::ldexp(1.0f, -52) << 1.0f
        << FltMax;
    // The factor is 1 - 0.5 = 0.5, and half of 2^-126 is 2^-127, which a denormal holds without
    // rounding.
    QTest::newRow("exact denormal result")
        << FltMin << 1.0f << 1.5f << 1.0f << fromBits(0x00400000u);
    // The product is 1.5 times the smallest denormal, halfway between one and two units; the even
    // two wins.
    QTest::newRow("denormal tie to even")
        << Denorm << 1.0f << 0.5f << 1.0f << fromBits(0x00000002u);
    // A quarter of the smallest denormal rounds to zero. Underflow is not among the failures, so
    // the row still expects None.
    QTest::newRow("below half the smallest denormal") << Denorm << 1.0f << 1.75f << 1.0f << 0.0f;
}

void TestAccruedSum::values()
{
    QFETCH(float, loanSum);
    QFETCH(float, accrualRate);
    QFETCH(float, taxRate);
    QFETCH(float, periods);
    QFETCH(float, expected);

    const core::SumResult result = core::s(loanSum, accrualRate, taxRate, periods);
    QCOMPARE(result.failure, SumFailure::None);
    QVERIFY(result.ok());
    QCOMPARE(bitsOf(result.value), bitsOf(expected));

    // The steps a pass uses without touching the flags give the same bits and raise nothing.
    core::detail::ClearSumFlags();
    QCOMPARE(bitsOf(core::detail::SumSteps(loanSum, accrualRate, taxRate, periods)),
             bitsOf(expected));
    QCOMPARE(core::detail::RaisedSumFailure(), SumFailure::None);
}

void TestAccruedSum::failures_data()
{
    QTest::addColumn<float>("loanSum");
    QTest::addColumn<float>("accrualRate");
    QTest::addColumn<float>("taxRate");
    QTest::addColumn<float>("periods");
    QTest::addColumn<SumFailure>("expected");

    // 1e30 * (1 + 1e9) is about 1e39, above the largest float of about 3.4e38.
    QTest::newRow("beyond the single range")
        << 1e30f << 1e9f << 0.0f << 1.0f << SumFailure::Overflow;
    QTest::newRow("negative beyond the single range")
        << 1e30f << 1e9f << 2.0f << 1.0f << SumFailure::Overflow;
    // t5 = 2^127 * (2 - 2^-24) is the midpoint itself; the tie goes to the even 2^128.
    QTest::newRow("overflow midpoint")
        << std::ldexp(1.0f, 127) << fromBits(0x3F7FFFFFu) << 0.0f << 1.0f << SumFailure::Overflow;
    QTest::newRow("infinite rate times zero periods")
        << 1000.0f << Inf << 0.13f << 0.0f << SumFailure::InvalidOperation;
    // The factor is 1 + 1 * (1 - 2) = 0, and infinity times zero has no value.
    QTest::newRow("infinite loan times zero factor")
        << Inf << 1.0f << 2.0f << 1.0f << SumFailure::InvalidOperation;
    QTest::newRow("infinite periods times zero tax factor")
        << 1.0f << 1.0f << 1.0f << Inf << SumFailure::InvalidOperation;
}

// Takes each failing row through both ways, then shows that the flags outlive later successes and
// go away when cleared.
void TestAccruedSum::failures()
{
    QFETCH(float, loanSum);
    QFETCH(float, accrualRate);
    QFETCH(float, taxRate);
    QFETCH(float, periods);
    QFETCH(SumFailure, expected);

    const core::SumResult result = core::s(loanSum, accrualRate, taxRate, periods);
    QCOMPARE(result.failure, expected);
    QVERIFY(!result.ok());

    // A pass that tests the flags once at its end still sees the failure after later values
    // that succeed.
    core::detail::ClearSumFlags();
    const float unchecked = core::detail::SumSteps(loanSum, accrualRate, taxRate, periods);
    // A NaN may carry different bits on the two ways, so it is matched as a NaN and other values
    // bit for bit.
    QVERIFY(std::isnan(result.value) ? std::isnan(unchecked)
                                     : bitsOf(unchecked) == bitsOf(result.value));
    // A hundred ordinary sums follow the failing one. The floating-point flags are sticky, so
    // success must not erase them.
    for (float later = 0.0f; later < 100.0f; later += 1.0f) {
        QVERIFY(core::detail::SumSteps(1000.0f, 0.1f, 0.13f, later) > 0.0f);
    }
    QCOMPARE(core::detail::RaisedSumFailure(), expected);
    core::detail::ClearSumFlags();
    QCOMPARE(core::detail::RaisedSumFailure(), SumFailure::None);
}

void TestAccruedSum::earlierFlagsAreNotBlamed()
{
    // Leaves flags standing as unrelated arithmetic might. core::s has to report what its own
    // steps raised.
    std::feraiseexcept(FE_OVERFLOW | FE_INVALID | FE_DIVBYZERO);
    const core::SumResult result = core::s(1000.0f, 0.1f, 0.13f, 3.0f);
    QCOMPARE(result.failure, SumFailure::None);
    QCOMPARE(result.value, 1261.0f);

    // And a failure does not stick to the next call.
    QCOMPARE(core::s(1e30f, 1e9f, 0.0f, 1.0f).failure, SumFailure::Overflow);
    QCOMPARE(core::s(100.0f, 0.05f, 0.2f, 12.0f).failure, SumFailure::None);
}

void TestAccruedSum::agreesWithIndependentEvaluation()
{
    // The fixed seed repeats the same arguments on each run of one build, so a reported mismatch
    // can be met again.
    std::mt19937_64 random(20240611);
    int failures = 0;
    for (int i = 0; i < 200000; ++i) {
        // Separate statements fix the order of the draws; as arguments of a single call they could
        // be evaluated in any order.
        const float loanSum = randomArgument(random);
        const float accrualRate = randomArgument(random);
        const float taxRate = randomArgument(random);
        const float periods = randomArgument(random);
        const support::reference::Sum expected =
            support::reference::AccruedSum(loanSum, accrualRate, taxRate, periods);
        const core::SumResult actual = core::s(loanSum, accrualRate, taxRate, periods);
        // The draws, the reference and core::s may all have left flags behind, and the raised
        // failure must come from SumSteps alone.
        core::detail::ClearSumFlags();
        const float unchecked = core::detail::SumSteps(loanSum, accrualRate, taxRate, periods);
        const SumFailure raised = core::detail::RaisedSumFailure();

        const bool sameValue = std::isnan(expected.value)
                                   ? std::isnan(actual.value)
                                   : bitsOf(actual.value) == bitsOf(expected.value);
        // Which NaN operand a step passes on is the compiler's choice, so NaNs match as NaNs.
        const bool sameUnchecked = std::isnan(actual.value)
                                       ? std::isnan(unchecked)
                                       : bitsOf(unchecked) == bitsOf(actual.value);
        // On a failure the value is not held against the reference, but the two ways must still
        // agree on it.
        const bool same = actual.failure == failureOf(expected.failure) &&
                          (!actual.ok() || sameValue) && raised == actual.failure && sameUnchecked;
        // The increment sits behind !same, so mismatches are counted to the end while the log
        // stops after five.
        if (!same && ++failures <= 5) {
            // %a prints the exact binary value, so the arguments can be copied back without
            // rounding.
            qWarning("s(%a, %a, %a, %a): got %a failure %d, expected %a failure %d",
                     static_cast<double>(loanSum), static_cast<double>(accrualRate),
                     static_cast<double>(taxRate), static_cast<double>(periods),
                     static_cast<double>(actual.value), static_cast<int>(actual.failure),
                     static_cast<double>(expected.value),
                     static_cast<int>(failureOf(expected.failure)));
        }
    }
    QCOMPARE(failures, 0);
}

QTEST_GUILESS_MAIN(TestAccruedSum)
#include "test_accrued_sum.moc"
