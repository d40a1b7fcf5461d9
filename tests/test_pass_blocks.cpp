// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The passes in blocks (counter in closed form, s on the vector unit) against the serial passes,
// bit for bit, on every instruction set this processor runs: chosen setups where the closed form
// must give way, then thousands of random ones.

#include "core/detail/sum_block.h"
#include "core/graph_pass.h"
#include "core/testing/vector_targets.h"
#include "core/vertex_block.h"
#include "tests/support/pass_comparison.h"

#if defined(ACCRUAL_VECTOR_PASSES)
#include "core/detail/portable_targets.h"
#endif

#include <QTest>

#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

using support::PassInputs;

// Qt Test keeps the cells of a data table in QVariant by type, so these types have to be known to
// the meta-type system before addColumn and QFETCH can use them. The macro belongs at global
// scope, outside the unnamed namespace below.
Q_DECLARE_METATYPE(PassInputs)
Q_DECLARE_METATYPE(std::string)
Q_DECLARE_METATYPE(core::VertexBox)

namespace {

constexpr float Inf = std::numeric_limits<float>::infinity();
constexpr float FloatMax = std::numeric_limits<float>::max();

// A step of q and a half ulps of the single binade that starts at 2^exponent: every sum in that
// binade is a tie.
double singleTie(int exponent, double q)
{
    // A single has 23 fraction bits, so its ulp from 2^exponent on is 2^(exponent - 23).
    // singleTie(6, 1000.0) is 1000.5 * 2^-17, about 0.0076332: added to a single between 64 and
    // 128, it lands half way between two neighbours. The result stays a double, and q must be
    // small enough for the half to survive in one.
    return (q + 0.5) * std::ldexp(1.0, exponent - 23);
}

double doubleTie(int exponent, double q)
{
    // The same with 52 fraction bits. doubleTie(6, 68719476736.0) is (2^36 + 0.5) * 2^-46, that is
    // 2^-10 + 2^-47. The sum in brackets needs 38 bits, so the step itself is exact.
    return (q + 0.5) * std::ldexp(1.0, exponent - 52);
}

// Counts the values a pass hands over one at a time and those it hands over in blocks.
struct HandedOver
{
    std::uint64_t single = 0;
    std::uint64_t inBlocks = 0;

    // The values themselves are ignored. A call here adds one and a block adds its count, so the
    // two fields add up to all the values handed over.
    void operator()(float, float) { ++single; }
    void block(const float *, const float *, std::size_t count) { inBlocks += count; }
};

} // namespace

// A slot named with _data fills the rows that the slot without the suffix then runs through. Qt
// Test calls initTestCase before the other slots wherever it is declared, and a skip there skips
// them all; the others run in the order of declaration.
class TestPassBlocks : public QObject
{
    Q_OBJECT

private slots:
    void targetsAsTheLibraryFindsThem();
    void initTestCase();
    void chosenSetups_data();
    void chosenSetups();
    void randomSetups_data();
    void randomSetups();
    void firstOutside_data();

private:
    // best: also the rows of millions of values, which the other sets run the same way.
    static void addChosenRows(const std::string &target, bool best);

private slots:
    void firstOutside();
    void serialPassHandsOverNoBlock_data();
    void serialPassHandsOverNoBlock();
};

// The blocks find this processor's sets themselves; the vector library's own detection is the
// yardstick, on whatever processor runs the test (an emulated one without AVX too).
void TestPassBlocks::targetsAsTheLibraryFindsThem()
{
#if defined(ACCRUAL_VECTOR_PASSES)
    // The blocks never tell AVX3_DL (they run AVX3 there).
    const std::int64_t compiled = HWY_TARGETS & ~HWY_AVX3_DL;
    // Both sides are masked with the compiled targets, so a set that the processor has but this
    // build lacks can't cause a mismatch. The casts give QCOMPARE one unsigned type on both sides.
    QCOMPARE(quint64(core::detail::ProcessorTargets() & compiled),
             quint64(hwy::SupportedTargets() & compiled));
#else
    QSKIP("no vector library in this build");
#endif
}

void TestPassBlocks::initTestCase()
{
    // Skipping here skips the whole class. Without vector passes serialPassHandsOverNoBlock, which
    // expects blocks in its two block rows, could not hold.
    if (!core::detail::VectorPasses()) {
        QSKIP("no vector library in this build, or no SSSE3 here: the passes are serial only");
    }
}

void TestPassBlocks::chosenSetups_data()
{
    QTest::addColumn<std::string>("target");
    QTest::addColumn<PassInputs>("inputs");

    const std::vector<std::string> targets = core::testing::VectorTargets();
    for (const std::string &target : targets) {
        // The first target in the list counts as the best, as it does in randomSetups_data. An
        // empty list adds no rows and never reaches front().
        addChosenRows(target, target == targets.front());
    }
}

void TestPassBlocks::addChosenRows(const std::string &target, bool best)
{
    // Writes the target as the row's first cell and returns the row, so that the calls below add
    // just their PassInputs. newRow copies the name, so the temporary string may go at once.
    const auto row = [&](const char *name) -> QTestData & {
        return QTest::newRow((target + ": " + name).c_str()) << target;
    };

    // In exact arithmetic the step puts index 99999 at 99.9995 and the next at 100.0005, so the
    // limit falls in the middle of a step and 10^5 values fit, counting 0.
    row("benchmark's setup, 10^5 vertices")
        << PassInputs{.arguments = {.loanSum = 100.0f, .accrualRate = 0.05f, .taxRate = 0.2f},
                      .limit = 100.0,
                      .step = 100.0 / (1e5 - 0.5)};
    row("12 by 1, exact steps") << PassInputs{
        .arguments = {.loanSum = 100.0f, .accrualRate = 0.05f, .taxRate = 0.2f},
        .limit = 12.0,
        .step = 1.0};
    // 0.1 is exact in neither type. Ten additions give 0.9999999999999999 in double but 1.0000001
    // in single, so whether a value near 1 is still within the limit depends on the rounding of
    // every sum before it.
    row("1 by 0.1") << PassInputs{
        .arguments = {.loanSum = 1000.0f, .accrualRate = 0.1f, .taxRate = 0.13f},
        .limit = 1.0,
        .step = 0.1};
    // From 16384 up the ulp of a single is 2^-9, so 0.25 is still 128 ulps there and no sum
    // rounds. That makes 4 * 32767 + 1 = 131069 values.
    row("32767 by 0.25, whole ulps in every binade")
        << PassInputs{.arguments = {.loanSum = 1000.0f, .accrualRate = 0.1f, .taxRate = 0.13f},
                      .limit = 32767.0,
                      .step = 0.25};
    row("every single sum from 64 a tie")
        << PassInputs{.arguments = {.loanSum = 100.0f, .accrualRate = 0.05f, .taxRate = 0.2f},
                      .limit = 100.0,
                      .step = singleTie(6, 1000.0)};
    row("every double sum from 64 a tie")
        << PassInputs{.arguments = {.loanSum = 100.0f, .accrualRate = 0.05f, .taxRate = 0.2f},
                      .limit = 100.0,
                      .step = doubleTie(6, 68719476736.0)};
    row("tie of one and a half ulps from 1")
        << PassInputs{.arguments = {.loanSum = 100.0f, .accrualRate = 0.05f, .taxRate = 0.2f},
                      .limit = 2.0,
                      .step = singleTie(0, 1.0) * 1024.0};
    if (best) {
        // Sums of 2^-25 are exact in single up to 0.5, reached after 2^24 steps. There the step is
        // half an ulp and the tie goes to the even 0.5, so the counter stays below the limit for
        // good.
        row("single counter stops moving at 2^23 steps")
            << PassInputs{.arguments = {.loanSum = 100.0f, .accrualRate = 0.05f, .taxRate = 0.2f},
                          .limit = 1.0,
                          .step = 0x1p-25};
        // Here the single counter reaches 1 exactly after 2^24 steps. 1 + 2^-24 is a tie that
        // rounds back to the even 1, so the counter never passes a limit of 1.
        row("single counter stops on a half-ulp tie")
            << PassInputs{.arguments = {.loanSum = 100.0f, .accrualRate = 0.05f, .taxRate = 0.2f},
                          .limit = 1.0,
                          .step = 0x1p-24};
    }
    // Half the least denormal single is about 7e-46, so 1e-50 converts to 0 and a single counter
    // can't leave its start, while the step as a double is still above 0.
    row("step rounding to a single 0")
        << PassInputs{.arguments = {.loanSum = 100.0f, .accrualRate = 0.05f, .taxRate = 0.2f},
                      .limit = 3.0,
                      .step = 1e-50};
    row("step beyond the limit") << PassInputs{
        .arguments = {.loanSum = 100.0f, .accrualRate = 0.05f, .taxRate = 0.2f},
        .limit = 3.0,
        .step = 7.0};
    // 1e300 is finite as a double, but conversion to an IEEE single gives infinity.
    row("step beyond the single range")
        << PassInputs{.arguments = {.loanSum = 100.0f, .accrualRate = 0.05f, .taxRate = 0.2f},
                      .limit = 3.0,
                      .step = 1e300};
    row("limit 0") << PassInputs{
        .arguments = {.loanSum = 100.0f, .accrualRate = 0.05f, .taxRate = 0.2f},
        .limit = 0.0,
        .step = 0.5};
    // Three steps of a third end at the limit or one rounding beside it, so the rounding decides
    // whether a fourth value belongs to the pass.
    row("huge limit, step of a third")
        << PassInputs{.arguments = {.loanSum = 1.0f, .accrualRate = 1e-30f, .taxRate = 0.0f},
                      .limit = 1e30,
                      .step = 1e30 / 3.0};
    row("tiny limit and step") << PassInputs{
        .arguments = {.loanSum = 1.0f, .accrualRate = 1e30f, .taxRate = 0.0f},
        .limit = 1e-30,
        .step = 1e-34};
    row("overflow half way") << PassInputs{
        .arguments = {.loanSum = FloatMax / 2, .accrualRate = 1.0f, .taxRate = 0.0f},
        .limit = 3.0,
        .step = 3.0 / 5000};
    row("overflow at the last value")
        << PassInputs{.arguments = {.loanSum = FloatMax / 4, .accrualRate = 1.0f, .taxRate = 0.0f},
                      .limit = 3.0,
                      .step = 3.0 / 4999};
    row("infinite loan, periods 0 is invalid")
        << PassInputs{.arguments = {.loanSum = Inf, .accrualRate = 0.1f, .taxRate = 0.0f},
                      .limit = 50.0,
                      .step = 0.01};
    row("infinite loan, rising") << PassInputs{
        .arguments = {.loanSum = Inf, .accrualRate = 0.1f, .taxRate = 0.0f},
        .limit = 0.0,
        .step = 0.01};
    row("quiet NaN loan sum") << PassInputs{
        .arguments = {.loanSum = std::numeric_limits<float>::quiet_NaN(),
                      .accrualRate = 0.1f,
                      .taxRate = 0.0f},
        .limit = 50.0,
        .step = 0.01};
    row("falling sums, tax 13") << PassInputs{
        .arguments = {.loanSum = 1000.0f, .accrualRate = 10.0f, .taxRate = 13.0f},
        .limit = 3000.0,
        .step = 0.37};
    row("flat sums, tax 1") << PassInputs{
        .arguments = {.loanSum = 1000.0f, .accrualRate = 10.0f, .taxRate = 1.0f},
        .limit = 3000.0,
        .step = 0.37};
    row("sums of zero and negative zero")
        << PassInputs{.arguments = {.loanSum = -0.0f, .accrualRate = 10.0f, .taxRate = 0.5f},
                      .limit = 3000.0,
                      .step = 0.37};
    // 1e-44 rounds to seven times the least denormal, 2^-149, which leaves three significant bits.
    // Flushing denormals to zero on one side would lose the loan sum entirely.
    row("denormal sums") << PassInputs{
        .arguments = {.loanSum = 1e-44f, .accrualRate = 0.001f, .taxRate = 0.2f},
        .limit = 3000.0,
        .step = 0.37};
}

void TestPassBlocks::chosenSetups()
{
    QFETCH(std::string, target);
    QFETCH(PassInputs, inputs);
    // The object is never read again, but it needs a name: a temporary would be destroyed at the
    // end of this statement, before the passes are compared.
    const core::testing::VectorTarget on(target);
    // An empty string means the passes agree; otherwise the text says where they part and becomes
    // the failure message.
    const std::string disagreement = support::PassesDisagree(inputs);
    QVERIFY2(disagreement.empty(), disagreement.c_str());
}

void TestPassBlocks::randomSetups_data()
{
    QTest::addColumn<std::string>("target");
    QTest::addColumn<int>("setups");

    // The best set, which the program runs, gets the most.
    const std::vector<std::string> targets = core::testing::VectorTargets();
    for (std::size_t i = 0; i < targets.size(); ++i) {
        QTest::newRow(targets[i].c_str()) << targets[i] << (i == 0 ? 3000 : 300);
    }
}

void TestPassBlocks::randomSetups()
{
    QFETCH(std::string, target);
    QFETCH(int, setups);
    const core::testing::VectorTarget on(target);
    // Seeded, so a failure repeats; the setups span the singles' binades and every kind of step.
    std::mt19937_64 random(20261225);
    // Draws from the half-open range [from, to). All draws come from the one generator, so adding,
    // removing or reordering a draw changes every setup after it.
    const auto uniform = [&](double from, double to) {
        return std::uniform_real_distribution<double>(from, to)(random);
    };
    // Gives 0 to n - 1; n must be positive, since it is the divisor.
    const auto pick = [&](int n) { return int(random() % unsigned(n)); };
    // Uniform in the exponent rather than in the value, so that small binades come up as often as
    // large ones.
    const auto magnitude = [&](double fromExp, double toExp) {
        return std::exp2(uniform(fromExp, toExp));
    };
    // Of eight draws, on average, one is 0, one a whole number below 100, one negative and five
    // positive, from 2^-40 to 2^40.
    const auto argument = [&]() -> float {
        switch (pick(8)) {
        case 0:
            return 0.0f;
        case 1:
            return float(pick(100));
        case 2:
            return -float(magnitude(-20, 20));
        default:
            return float(magnitude(-40, 40));
        }
    };
    for (int i = 0; i < setups; ++i) {
        PassInputs in;
        // One loan sum in twenty comes close to the end of the single range. 127.9 keeps it below
        // 2^128, so the conversion itself can't overflow.
        in.arguments.loanSum = pick(20) == 0 ? float(magnitude(100, 127.9)) : argument();
        in.arguments.accrualRate = argument();
        in.arguments.taxRate = pick(3) == 0 ? 0.0f : argument();
        in.limit = pick(2) == 0 ? double(pick(32768)) : magnitude(-60, 60);
        // At most about 2^14 values, so that the counters end long before x stops moving.
        const double fewest = in.limit * std::exp2(-14);
        switch (pick(6)) {
        case 0: {
            // A tie in a random binade below the limit.
            const int exponent = std::ilogb(in.limit) - pick(6);
            const bool single = pick(2) == 0;
            const double ulp = std::ldexp(1.0, exponent - (single ? 23 : 52));
            // Rounding fewest up to whole ulps keeps the number of steps within 2^14, and the
            // added half makes the tie. For a limit of 100 and singles from 64, fewest is 800 ulps
            // of 2^-17; with pick giving 0 the step is 800.5 ulps, about 0.0061073.
            in.step = (std::ceil(fewest / ulp) + double(pick(1000)) + 0.5) * ulp;
            break;
        }
        case 1:
            // A whole number of ulps.
            in.step = std::ldexp(std::ceil(uniform(1, 4096)), std::ilogb(in.limit) - 12);
            break;
        case 2:
            // Huge: one or a few values.
            in.step = in.limit * magnitude(-2, 40);
            break;
        default:
            in.step = in.limit * magnitude(-14, 0);
            break;
        }
        // A limit of 0 makes the products above 0, and a pass needs a step above 0. Written as a
        // negation, the test would catch a NaN as well.
        if (!(in.step > 0.0)) {
            in.step = 1.0;
        }
        const std::string disagreement = support::PassesDisagree(in);
        if (!disagreement.empty()) {
            // %a prints the numbers in hexadecimal, without rounding, so a failing setup can be
            // rebuilt bit for bit as a chosen row. QFAIL returns, which ends the row at its first
            // disagreement.
            const std::string setup =
                QString::asprintf("setup %d: s(%a, %a, %a, x) to %a by %a: ", i,
                                  double(in.arguments.loanSum), double(in.arguments.accrualRate),
                                  double(in.arguments.taxRate), in.limit, in.step)
                    .toStdString();
            QFAIL((setup + disagreement).c_str());
        }
    }
}

void TestPassBlocks::firstOutside_data()
{
    QTest::addColumn<std::string>("target");
    QTest::addColumn<core::VertexBox>("box");
    QTest::addColumn<int>("count");
    // -1 means that no vertex is outside. x and y below go to the vertex at this index, or to the
    // middle one when it is -1.
    QTest::addColumn<int>("outsideAt");
    QTest::addColumn<float>("x");
    QTest::addColumn<float>("y");

    constexpr float NaN = std::numeric_limits<float>::quiet_NaN();
    // Holding zero on both axes, away from it, and below it: the vertices below are in
    // [0.25, 0.75], or negated for the negative box.
    const core::VertexBox zero{0.0f, 1.0f, 0.0f, 1.0f};
    const core::VertexBox away{0.125f, 1.0f, 0.125f, 1.0f};
    const core::VertexBox negative{-1.0f, -0.125f, -1.0f, -0.125f};
    // 64 vertices are a whole number of four vectors on every instruction set.
    for (const std::string &target : core::testing::VectorTargets()) {
        const auto row = [&](const char *name, const core::VertexBox &box) -> QTestData & {
            return QTest::newRow((target + ": " + name).c_str()) << target << box;
        };
        row("all inside", zero) << 100 << -1 << 0.5f << 0.5f;
        row("fewer than a vector, last outside", zero) << 3 << 2 << 2.0f << 0.5f;
        // 1.0000001f is the next single above 1, so a bound that was off by one ulp would show.
        row("x beyond, mid-vector", zero) << 100 << 37 << 1.0000001f << 0.5f;
        row("y below, in the overlapping end", zero) << 37 << 35 << 0.5f << -0.0000001f;
        row("on the bounds is inside", zero) << 64 << -1 << 1.0f << 0.0f;
        // Every ordered comparison with NaN is false, so a check that looks for values beyond a
        // bound would miss it; the vertex has to fail a test for being inside.
        row("NaN is outside", zero) << 64 << 5 << 0.5f << NaN;
        row("negative NaN is outside", zero) << 200 << 150 << -NaN << 0.5f;
        row("first of all", zero) << 17 << 0 << -1.0f << 0.5f;
        row("negative zero on a zero bound is inside", zero) << 128 << -1 << -0.0f << -0.0f;
        row("least negative single below a zero bound", zero) << 128 << 70 << -0x1p-149f << 0.5f;
        row("all inside, four vectors twice", zero) << 128 << -1 << 0.5f << 0.5f;
        row("last of the first four vectors", zero) << 128 << 63 << 0.5f << 1.5f;
        row("first of the second four vectors", zero) << 128 << 64 << 0.5f << 1.5f;
        row("after the last four vectors, overlapping", zero) << 100 << 98 << 0.5f << 1.5f;
        row("away from zero: on the bounds is inside", away) << 128 << -1 << 0.125f << 1.0f;
        // 0.12499999f is the next single below 0.125.
        row("away from zero: x below", away) << 128 << 90 << 0.12499999f << 0.5f;
        row("away from zero: y beyond", away) << 128 << 3 << 0.5f << 1.0000001f;
        row("away from zero: negative zero is outside", away) << 128 << 64 << -0.0f << 0.5f;
        row("away from zero: negative value is outside", away) << 128 << 10 << -0.5f << 0.5f;
        row("away from zero: infinity is outside", away)
            << 128 << 20 << 0.5f << std::numeric_limits<float>::infinity();
        row("away from zero: NaN is outside", away) << 128 << 127 << NaN << 0.5f;
        row("negative: on the bounds is inside", negative) << 128 << -1 << -1.0f << -0.125f;
        row("negative: x beyond", negative) << 128 << 40 << -0.12499999f << -0.5f;
        row("negative: y below", negative) << 128 << 41 << -0.5f << -1.0000001f;
        row("negative: zero is outside", negative) << 128 << 42 << 0.0f << -0.5f;
        row("negative: negative zero is outside", negative) << 128 << 43 << -0.0f << -0.5f;
        row("negative: positive value is outside", negative) << 128 << 44 << -0.5f << 0.5f;
        row("negative: negative NaN is outside", negative) << 128 << 45 << -0.5f << -NaN;
        // No x is both at least 1 and at most 0, so the very first vertex is already outside.
        row("empty box", {1.0f, 0.0f, 0.0f, 1.0f}) << 128 << 0 << 0.5f << 0.5f;
    }
}

void TestPassBlocks::firstOutside()
{
    QFETCH(std::string, target);
    QFETCH(core::VertexBox, box);
    QFETCH(int, count);
    QFETCH(int, outsideAt);
    QFETCH(float, x);
    QFETCH(float, y);

    const core::testing::VectorTarget on(target);
    // toX is below 0 just for the negative box, and mirroring puts the filling vertices inside it.
    const float sign = box.toX < 0.0f ? -1.0f : 1.0f;
    float xs[256], ys[256];
    for (int i = 0; i < count; ++i) {
        // x rises from 0.25 and y falls from 0.75, neither reaching the other end: of 100
        // vertices, number 37 is (0.435, 0.565). They are inside all the boxes but the empty one,
        // so the planted vertex decides the result. The largest count, 200, fits the arrays.
        xs[i] = sign * (0.25f + 0.5f * float(i) / float(count));
        ys[i] = sign * (0.75f - 0.5f * float(i) / float(count));
    }
    // One vertex on the bounds, or outside them.
    const int at = outsideAt >= 0 ? outsideAt : count / 2;
    xs[at] = x;
    ys[at] = y;
    // With nothing outside, the result is the count itself, one past the last index.
    QCOMPARE(core::FirstOutside(xs, ys, std::size_t(count), box),
             std::size_t(outsideAt >= 0 ? outsideAt : count));
}

void TestPassBlocks::serialPassHandsOverNoBlock_data()
{
    QTest::addColumn<bool>("serial");
    QTest::addColumn<bool>("doubleCounter");
    QTest::newRow("in blocks, single counter") << false << false;
    QTest::newRow("in blocks, double counter") << false << true;
    QTest::newRow("serially, single counter") << true << false;
    QTest::newRow("serially, double counter") << true << true;
}

// The serial pass is the reference the blocks are held to, so it must never run in blocks.
void TestPassBlocks::serialPassHandsOverNoBlock()
{
    QFETCH(bool, serial);
    QFETCH(bool, doubleCounter);
    const core::SumArguments sum{.loanSum = 100.0f, .accrualRate = 0.05f, .taxRate = 0.2f};
    const core::PassMode mode = serial ? core::PassMode::Serial : core::PassMode::Blocks;
    HandedOver handed;
    // 0 to 100 by an eighth, exact in either counter: 801 values.
    const core::PassEnd end =
        doubleCounter ? core::GraphPass<core::Counter::Double>(sum, 100.0, 0.125, handed, mode)
                      : core::GraphPass<core::Counter::Single>(sum, 100.0, 0.125, handed, mode);
    QCOMPARE(end.failure, core::SumFailure::None);
    QCOMPARE(end.values, std::uint64_t(801));
    // The total shows that blocks and single values together make up the pass. The next check asks
    // for some values in blocks, not all, since a pass in blocks may hand over the rest one at a
    // time.
    QCOMPARE(handed.single + handed.inBlocks, std::uint64_t(801));
    QCOMPARE(handed.inBlocks > 0, !serial);
}

// No widgets are used, so the test runs on a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestPassBlocks)
#include "test_pass_blocks.moc"
