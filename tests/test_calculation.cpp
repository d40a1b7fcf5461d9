// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/window_fixture.h"

#include <QtTest>

using support::FakeServices;
using support::WindowFixture;

using Mode = WindowFixture::Mode;
using input::TermTexts;
using platform::MsgBoxButtons;

// Needed for the buttons column, whose values pass through a QVariant.
Q_DECLARE_METATYPE(MsgBoxButtons)

namespace {
constexpr MsgBoxButtons OkOnly = MsgBoxButtons::OkOnly;
constexpr MsgBoxButtons OkExclamation = MsgBoxButtons::OkExclamation;
const QString ParamTitle = QStringLiteral("Ошибка при задании параметров");
const QString Missing = QStringLiteral("Не заданы параметры для расчета");
const QString Heading = QStringLiteral("Наращенная сумма");
// Put into the result field before a calculation. A refused one must leave it there, which an
// empty field could not show.
const QString Earlier = QStringLiteral("прежний итог");
} // namespace

// Drives the calculation through a whole window: the fixture types four texts and presses the
// button, and the tests read back the fields, labels, focus and mode. Message boxes go to the fake
// services, which record them, so a box can be checked afterwards for its text, its parent and the
// focus at that moment. Each row or slot builds its own fixture and starts from a fresh window.
class TestCalculation : public QObject
{
    Q_OBJECT
private slots:
    void calculation_data();
    void calculation();
    void parameterCheck_data();
    void parameterCheck();
    void secondCalculationReplacesTheFirst();
    void failedCheckRepeatsFromTheFirstField();
    void calculationClearsThePicture();
};

// Four typed texts -> what the window shows afterwards. The box columns are empty when
// no message box may appear.
void TestCalculation::calculation_data()
{
    QTest::addColumn<QString>("loan");    // Text1
    QTest::addColumn<QString>("tax");     // Text2
    QTest::addColumn<QString>("periods"); // Text3
    QTest::addColumn<QString>("rate");    // Text9
    QTest::addColumn<QString>("result");  // Text8 afterwards
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("title");
    QTest::addColumn<MsgBoxButtons>("buttons");
    QTest::addColumn<QString>("focus");

    // An empty prompt stands for a calculation that succeeds, and calculation() picks its branch
    // by it.
    const QString none;
    // 1000 * (1 + 3 * 0.1 * (1 - 0.13)) = 1261.
    QTest::newRow("1261") << "1000"
                          << "0.13"
                          << "3"
                          << "0.1"
                          << "1261" << none << none << OkOnly << "Command1";
    QTest::newRow("148") << "100"
                         << "0.2"
                         << "12"
                         << "0.05"
                         << "148" << none << none << OkOnly << "Command1";
    // The fields take fractions. Typed as per cent, 13 makes the tax factor -12, and the negative
    // sum is shown without a complaint.
    QTest::newRow("rates as per cent give -359000")
        << "1000"
        << "13"
        << "3"
        << "10"
        << "-359000" << none << none << OkOnly << "Command1";
    // Periods are rounded to a whole number with ties going to the even one: 2.5 becomes 2, giving
    // 1000 * 1.174.
    QTest::newRow("2.5 periods count 2") << "1000"
                                         << "0.13"
                                         << "2.5"
                                         << "0.1"
                                         << "1174" << none << none << OkOnly << "Command1";
    // The tie goes up this time, to the even 4: 1000 * (1 + 4 * 0.087) = 1348.
    QTest::newRow("3.5 periods count 4") << "1000"
                                         << "0.13"
                                         << "3.5"
                                         << "0.1"
                                         << "1348" << none << none << OkOnly << "Command1";
    // The typed text is not zero, so it passes the parameter check, and after rounding to 0 the
    // loan sum comes back unchanged.
    QTest::newRow("0.5 periods count 0") << "1000"
                                         << "0.13"
                                         << "0.5"
                                         << "0.1"
                                         << "1000" << none << none << OkOnly << "Command1";
    // The largest count accepted: 32767 * 0.087 + 1 = 2851.729, times 1000.
    QTest::newRow("32767 periods") << "1000"
                                   << "0.13"
                                   << "32767"
                                   << "0.1"
                                   << "2851729" << none << none << OkOnly << "Command1";
    // The text is 1e-51, below half the smallest denormal float. It is not a zero as typed, so the
    // check lets it through, and it becomes 0 on conversion.
    QTest::newRow("loan too small for a single") << "." + QString(50, u'0') + "1"
                                                 << "0.13"
                                                 << "3"
                                                 << "0.1"
                                                 << "0" << none << none << OkOnly << "Command1";
    // 1e39 becomes infinity on conversion. The sum then starts from an infinite operand, which is
    // no overflow of the calculation, so it is shown and no box appears.
    QTest::newRow("loan beyond the single range") << "1" + QString(39, u'0') << "0.13"
                                                  << "3"
                                                  << "0.1"
                                                  << "∞" << none << none << OkOnly << "Command1";
    QTest::newRow("40000 periods refused")
        << "1000"
        << "0.13"
        << "40000"
        << "0.1" << Earlier << "Число периодов должно быть не больше 32767" << ParamTitle
        << OkExclamation << "Text3";
    // Half to even would make this 32768, one above the limit.
    QTest::newRow("32767.5 periods refused")
        << "1000"
        << "0.13"
        << "32767.5"
        << "0.1" << Earlier << "Число периодов должно быть не больше 32767" << ParamTitle
        << OkExclamation << "Text3";
    // 1e30 * (1 + 1e9 * 0.5) is about 5e38. All four inputs fit a float; the product does not.
    QTest::newRow("overflow about 5E+38")
        << "1" + QString(30, u'0') << "0.5"
        << "1"
        << "1" + QString(9, u'0') << Earlier << "Ошибка при вычислении!"
        << "Переполнение" << OkOnly << "Text1";
    // The rate of 1e400 becomes infinity and 0.5 periods become 0, and their product has no value.
    QTest::newRow("infinite rate times zero periods")
        << "1000"
        << "0.13"
        << "0.5"
        << "1" + QString(400, u'0') << Earlier << "Ошибка при вычислении!"
        << "Недопустимая операция" << OkOnly << "Text1";
}

// Runs one row and checks everything the user would see. Success goes back to the start mode with
// a heading; a failure shows one box and stays in the calculation mode with the earlier result in
// place.
void TestCalculation::calculation()
{
    QFETCH(QString, loan);
    QFETCH(QString, tax);
    QFETCH(QString, periods);
    QFETCH(QString, rate);
    QFETCH(QString, result);
    QFETCH(QString, prompt);
    QFETCH(QString, title);
    QFETCH(MsgBoxButtons, buttons);
    QFETCH(QString, focus);

    WindowFixture w;
    w.textBoxes().Text8->setText(Earlier);
    w.calculate({.loanSum = loan, .taxRate = tax, .periods = periods, .accrualRate = rate});

    QCOMPARE(w.textBoxes().Text8->text(), result);
    QCOMPARE(w.services.ends, 0);
    if (prompt.isEmpty()) {
        QVERIFY(w.services.boxes.isEmpty());
        QCOMPARE(w.mode(), Mode::Start);
        QCOMPARE(w.labels().Label8->text(), Heading);
    } else {
        // Comparing the whole list also rules out a second box.
        QCOMPARE(w.services.shown(), QStringList{FakeServices::box(prompt, buttons, title)});
        QCOMPARE(w.services.boxes.front().parent, w.form.get());
        // The box comes while the pressed "ОК" still has the focus; only then does it move.
        QCOMPARE(w.services.boxes.front().focusWhenShown, w.buttons().Command3);
        QCOMPARE(w.mode(), Mode::Calculation);
        QVERIFY(w.labels().Label8->text().isEmpty());
        // After a failure of the sum the loan sum is selected, ready for the correction.
        if (buttons == OkOnly) {
            QCOMPARE(w.textBoxes().Text1->selectedText(), loan);
        }
    }
    QCOMPARE(w.focusName(), focus);
    // The fields keep what was typed, whatever happened.
    QCOMPARE(w.textBoxes().Text1->text(), loan);
    // Rounding must not be written back: after 2.5 periods the field still reads 2.5, not 2.
    QCOMPARE(w.textBoxes().Text3->text(), periods);
}

// The columns give the typed texts and the field that should get the focus. The fields are looked
// at in the order loan sum, tax rate, periods, accrual rate, and the first bad one ends the check.
void TestCalculation::parameterCheck_data()
{
    QTest::addColumn<TermTexts>("texts");
    QTest::addColumn<QString>("focus"); // empty: the check passes
    QTest::newRow("all empty")
        << TermTexts{.loanSum = "", .taxRate = "", .periods = "", .accrualRate = ""} << "Text1";
    // Periods of 0 and an empty accrual rate would be refused as well, but the tax rate comes
    // first.
    QTest::newRow("tax rate empty, later fields not looked at")
        << TermTexts{.loanSum = "100", .taxRate = "", .periods = "0", .accrualRate = ""} << "Text2";
    QTest::newRow("0")
        << TermTexts{.loanSum = "0", .taxRate = "1", .periods = "1", .accrualRate = "1"} << "Text1";
    QTest::newRow("000") << TermTexts{.loanSum = "000",
                                      .taxRate = "1",
                                      .periods = "1",
                                      .accrualRate = "1"}
                         << "Text1";
    QTest::newRow("0.0") << TermTexts{.loanSum = "1",
                                      .taxRate = "0.0",
                                      .periods = "1",
                                      .accrualRate = "1"}
                         << "Text2";
    // A text without a digit counts as not given, just like a zero.
    QTest::newRow("lone point")
        << TermTexts{.loanSum = "1", .taxRate = "1", .periods = ".", .accrualRate = "1"} << "Text3";
    QTest::newRow("two points") << TermTexts{.loanSum = "1",
                                             .taxRate = "1",
                                             .periods = "1",
                                             .accrualRate = ".."}
                                << "Text9";
    // The refusal fits a number that ends at the second point: 0.0 is zero in spite of the 7
    // behind it.
    QTest::newRow("0.0.7") << TermTexts{.loanSum = "0.0.7",
                                        .taxRate = "1",
                                        .periods = "1",
                                        .accrualRate = "1"}
                           << "Text1";
    // Up to its second point this is 1.2, which is not zero.
    QTest::newRow("1.2.3 passes")
        << TermTexts{.loanSum = "1.2.3", .taxRate = "1", .periods = "1", .accrualRate = "1"} << "";
    QTest::newRow(".5 passes")
        << TermTexts{.loanSum = ".5", .taxRate = ".5", .periods = "1", .accrualRate = ".5"} << "";
    // The check judges the text before rounding, so 0.4 passes although it later counts as 0
    // periods.
    QTest::newRow("0.4 periods pass the check")
        << TermTexts{.loanSum = "1", .taxRate = "1", .periods = "0.4", .accrualRate = "1"} << "";
}

void TestCalculation::parameterCheck()
{
    QFETCH(TermTexts, texts);
    QFETCH(QString, focus);
    WindowFixture w;
    w.calculate(texts);
    // For a passing row it is enough that no box came and the window left the calculation mode;
    // the sums have their own table.
    if (focus.isEmpty()) {
        QVERIFY(w.services.boxes.isEmpty());
        QCOMPARE(w.mode(), Mode::Start);
        return;
    }
    QCOMPARE(w.services.shown(),
             QStringList{FakeServices::box(Missing, OkExclamation, ParamTitle)});
    // The box first, then the focus.
    QCOMPARE(w.services.boxes.front().focusWhenShown, w.buttons().Command3);
    QCOMPARE(w.focusName(), focus);
    QCOMPARE(w.mode(), Mode::Calculation);
    QVERIFY(w.textBoxes().Text8->text().isEmpty());
    // Nothing is emptied.
    QCOMPARE(QStringList({w.textBoxes().Text1->text(), w.textBoxes().Text2->text(),
                          w.textBoxes().Text3->text(), w.textBoxes().Text9->text()}),
             QStringList({texts.loanSum, texts.taxRate, texts.periods, texts.accrualRate}));
}

void TestCalculation::secondCalculationReplacesTheFirst()
{
    WindowFixture w;
    w.calculate({.loanSum = "1000", .taxRate = "0.13", .periods = "3", .accrualRate = "0.1"});
    QCOMPARE(w.textBoxes().Text8->text(), QStringLiteral("1261"));
    w.calculate({.loanSum = "100", .taxRate = "0.2", .periods = "12", .accrualRate = "0.05"});
    QCOMPARE(w.textBoxes().Text8->text(), QStringLiteral("148"));
    WindowFixture::click(w.buttons().Command2);
    // The heading is blanked but the number stays.
    QVERIFY(w.labels().Label8->text().isEmpty());
    QCOMPARE(w.textBoxes().Text8->text(), QStringLiteral("148"));
}

// After a refusal at Text2 the loan sum is emptied too. The next press must begin again at Text1
// and not go on from the field that failed last.
void TestCalculation::failedCheckRepeatsFromTheFirstField()
{
    WindowFixture w;
    w.calculate({.loanSum = "1000", .taxRate = "", .periods = "3", .accrualRate = "0.1"});
    QCOMPARE(w.focusName(), QStringLiteral("Text2"));
    WindowFixture::type(w.textBoxes().Text1, QString());
    WindowFixture::click(w.buttons().Command3);
    // One box for each of the two presses.
    QCOMPARE(w.services.boxes.size(), 2);
    QCOMPARE(w.focusName(), QStringLiteral("Text1"));
}

void TestCalculation::calculationClearsThePicture()
{
    WindowFixture w;
    // A QImage shares its pixels until one side is written to, so this copy keeps the blank
    // picture while the canvas is painted.
    const QImage clear = w.picture()->canvas().image();
    w.picture()->canvas().setDrawWidth(5);
    w.picture()->canvas().PSet(600, 600);
    // Makes sure there is something to clear; otherwise the comparison after the calculation would
    // pass without any clearing.
    QVERIFY(w.picture()->canvas().image() != clear);
    // These two labels are given a state of their own to show that a calculation wipes the drawing
    // and leaves them alone.
    w.labels().Label11->setText(QStringLiteral("148"));
    w.labels().Label12->setVisible(true);
    w.calculate({.loanSum = "1000", .taxRate = "0.13", .periods = "3", .accrualRate = "0.1"});
    QCOMPARE(w.picture()->canvas().image(), clear);
    QCOMPARE(w.labels().Label11->text(), QStringLiteral("148"));
    // A widget counts as visible when its parents are shown too, so this relies on the fixture
    // showing its window.
    QVERIFY(w.labels().Label12->isVisible());
}

// The tests build real widgets, which need an application object with a user interface.
QTEST_MAIN(TestCalculation)
#include "test_calculation.moc"
