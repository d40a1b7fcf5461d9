// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "core/conversions.h"
#include "core/sampling.h"
#include "core/smallest_step.h"

#include <QRegularExpression>
#include <QTest>

#include <cstdint>

namespace {

double read(const QString &text)
{
    const std::u16string chars = text.toStdU16String();
    return core::TextToNumber(chars);
}

// One unit less in the last digit written; empty when that leaves no step at all.
QString unitBelow(QString text)
{
    const qsizetype last = text.size() - 1;
    text[last] = QChar(text[last].unicode() - 1);
    return read(text) > 0.0 ? text : QString();
}

int significantDigits(QString text)
{
    text.remove(u'.');
    while (text.startsWith(u'0')) {
        text.remove(0, 1);
    }
    return static_cast<int>(text.size());
}

} // namespace

class TestSmallestStep : public QObject
{
    Q_OBJECT
private slots:
    void shownStepIsTheSmallestAccepted_data();
    void shownStepIsTheSmallestAccepted();
    void noPeriodsNoBound();
};

void TestSmallestStep::shownStepIsTheSmallestAccepted_data()
{
    QTest::addColumn<int>("periods");
    for (const int periods :
         {1, 2, 3, 7, 10, 11, 99, 100, 999, 1000, 1001, 9999, 10000, 12345, 32766, 32767}) {
        QTest::addRow("%d periods", periods) << periods;
    }
}

// The figure a refusal names: a text the field keeps, accepted as typed, and the smallest
// such text: a unit less in its last digit is refused.
void TestSmallestStep::shownStepIsTheSmallestAccepted()
{
    QFETCH(int, periods);
    const auto p = static_cast<std::int16_t>(periods);
    const QString shown = QString::fromStdString(core::SmallestStepText(p));
    QVERIFY2(QRegularExpression(QStringLiteral("^(0|[1-9]\\d*)(\\.\\d*[1-9])?$"))
                 .match(shown)
                 .hasMatch(),
             qPrintable(shown));
    QVERIFY2(significantDigits(shown) <= 7, qPrintable(shown));
    QVERIFY2(core::WithinVertexBound(p, read(shown)), qPrintable(shown));
    // Close to the bound, not merely within it.
    QVERIFY2(core::GraphVertexCount(p, read(shown)) > core::MaxGraphVertices * (1.0 - 2e-6),
             qPrintable(shown));
    const QString below = unitBelow(shown);
    if (!below.isEmpty()) {
        QVERIFY2(!core::WithinVertexBound(p, read(below)), qPrintable(below));
    }
}

void TestSmallestStep::noPeriodsNoBound()
{
    QVERIFY(core::SmallestStepText(0).empty());
    QVERIFY(core::WithinVertexBound(0, 1e-300));
}

QTEST_GUILESS_MAIN(TestSmallestStep)
#include "test_smallest_step.moc"
