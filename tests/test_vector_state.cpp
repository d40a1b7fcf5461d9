// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The upper halves of the vector registers are clean when a graph's pass starts: code that
// left them dirty (Cls's fill of the picture, say) would otherwise slow every SSE instruction
// of the pass. Read with XGETBV's in-use bitmap, on processors that have AVX; built both with
// the vector passes and without them (tests/vector_state).

#include "core/graph_pass.h"

#include <QImage>
#include <QtTest>

#include <cstdint>

#if defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {

#if defined(__x86_64__)
// AVX, enabled by the system (OSXSAVE), and XGETBV with ECX = 1 (the in-use bitmap).
bool canReadTheUpperState()
{
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d) == 0 || (c & bit_OSXSAVE) == 0 || (c & bit_AVX) == 0) {
        return false;
    }
    if (__get_cpuid_count(0xd, 1, &a, &b, &c, &d) == 0) {
        return false;
    }
    return (a & (1u << 2)) != 0;
}

// Bit 2 of the in-use bitmap: the upper halves of the YMM registers hold something.
bool upperStateDirty()
{
    std::uint32_t low = 0, high = 0;
    asm volatile("xgetbv" : "=a"(low), "=d"(high) : "c"(1));
    return (low & (1u << 2)) != 0;
}

// What a drawing does before a pass: Cls fills the picture, and whatever 256-bit code the
// libraries chose may leave the upper halves set; one such instruction makes sure of it.
void dirtyTheUpperState()
{
    QImage picture(469, 421, QImage::Format_RGB32);
    picture.fill(qRgb(255, 255, 255));
    asm volatile("vcmpps $15, %%ymm1, %%ymm1, %%ymm1" ::: "xmm1");
}
#else
bool canReadTheUpperState()
{
    return false;
}
bool upperStateDirty()
{
    return false;
}
void dirtyTheUpperState() {}
#endif

// Notes the upper state when the pass first calls it, before anything of its own.
struct StateAtFirstValue
{
    int *calls;
    bool *dirty;

    void operator()(float, float)
    {
        if ((*calls)++ == 0) {
            *dirty = upperStateDirty();
        }
    }
};

} // namespace

class TestVectorState : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void passStartsClean_data();
    void passStartsClean();
};

void TestVectorState::initTestCase()
{
    if (!canReadTheUpperState()) {
        QSKIP("no AVX or no XGETBV in-use bitmap on this processor: the upper state is not read");
    }
}

void TestVectorState::passStartsClean_data()
{
    QTest::addColumn<bool>("doubleCounter");
    QTest::addColumn<double>("limit");
    QTest::addColumn<double>("step");
    // Shorter than a block, so that nothing of the pass's own runs before its first value.
    QTest::newRow("sampling's single counter, 12 periods") << false << 12.0 << 1.0;
    QTest::newRow("the curve's double counter, 12 periods") << true << 12.0 << 1.0;
    QTest::newRow("one value: 0 periods") << true << 0.0 << 1.0;
}

void TestVectorState::passStartsClean()
{
    QFETCH(bool, doubleCounter);
    QFETCH(double, limit);
    QFETCH(double, step);
    const core::SumArguments sum{100.0f, 0.05f, 0.2f};
    for (int pass = 0; pass < 3; ++pass) {
        dirtyTheUpperState();
        QVERIFY2(upperStateDirty(), "the state is dirty before the pass");
        int calls = 0;
        bool dirty = true;
        StateAtFirstValue visit{&calls, &dirty};
        const core::PassEnd end =
            doubleCounter ? core::GraphPass<core::Counter::Double>(sum, limit, step, visit)
                          : core::GraphPass<core::Counter::Single>(sum, limit, step, visit);
        QCOMPARE(end.failure, core::SumFailure::None);
        QVERIFY(calls > 0);
        QVERIFY2(!dirty, qPrintable(QStringLiteral("pass %1 started dirty").arg(pass + 1)));
    }
}

QTEST_GUILESS_MAIN(TestVectorState)
#include "test_vector_state.moc"
