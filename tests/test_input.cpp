// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cli/texts.h"
#include "input/messages.h"
#include "input/numeric_field_filter.h"
#include "input/parameter_check.h"

#include <QtTest>

#include <vector>

// Checks typed text on its way to a calculation: which characters a number may hold, which
// parameter is the first to fail, how a text becomes a count of periods, and the wording of the
// messages. Each slot ending in _data builds a table, and QtTest runs the slot of the same name
// without the suffix once per row, where QFETCH reads the columns by name and type. The message
// table differs from the others: it calls the functions under test while it is being built,
// because their result depends on the language set at that moment.
class TestInput : public QObject
{
    Q_OBJECT
private slots:
    void numericText_data();
    void numericText();
    void firstFailingParameter_data();
    void firstFailingParameter();
    void periods_data();
    void periods();
    void periodsGenitive_data();
    void periodsGenitive();
    void messagesInEitherLanguage_data();
    void messagesInEitherLanguage();
};

void TestInput::numericText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("kept");
    // Empty text is kept here but fails as a parameter further down: this check judges characters,
    // the other one the value.
    QTest::newRow("empty") << QString() << true;
    QTest::newRow("12.5") << QStringLiteral("12.5") << true;
    QTest::newRow("007") << QStringLiteral("007") << true;
    QTest::newRow("lone point") << QStringLiteral(".") << true;
    // Only the characters count, not the form of the number, so several points are kept.
    QTest::newRow("1.2.3") << QStringLiteral("1.2.3") << true;
    QTest::newRow("all eleven") << QStringLiteral("0123456789.") << true;
    QTest::newRow("comma") << QStringLiteral("1,5") << false;
    QTest::newRow("minus") << QStringLiteral("-5") << false;
    QTest::newRow("plus") << QStringLiteral("+5") << false;
    QTest::newRow("leading space") << QStringLiteral(" 5") << false;
    QTest::newRow("exponent") << QStringLiteral("1e5") << false;
    QTest::newRow("percent") << QStringLiteral("5%") << false;
    QTest::newRow("cyrillic") << QStringLiteral("5б") << false;
    // Unicode classes this character and the next row's as digits, so a check built on
    // QChar::isDigit would wrongly keep both. The ASCII 1 in front shows that a good first
    // character is not enough.
    QTest::newRow("fullwidth digit") << QString::fromUtf16(u"1\uFF12") << false;
    QTest::newRow("arabic-indic digit") << QString::fromUtf16(u"\u0661") << false;
    QTest::newRow("slash, just below '0'") << QStringLiteral("/") << false;
    QTest::newRow("colon, just above '9'") << QStringLiteral(":") << false;
    // This string has length one, so it must not be taken for the empty text of the first row.
    QTest::newRow("NUL") << QString(QChar(0)) << false;
    QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << false;
    // The + binds tighter than <<, giving 30001 characters with the bad one at the very end; a
    // check that stops early would keep the text.
    QTest::newRow("wrong last of many") << QString(30000, u'7') + u'x' << false;
}

void TestInput::numericText()
{
    QFETCH(QString, text);
    QFETCH(bool, kept);
    QCOMPARE(input::IsNumericText(text), kept);
}

void TestInput::firstFailingParameter_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<int>("failing"); // -1: all pass
    QTest::newRow("all empty") << QStringList{"", "", "", ""} << 0;
    // Three entries fail here, and the lowest index is the one expected.
    QTest::newRow("second empty") << QStringList{"100", "", "", ""} << 1;
    QTest::newRow("0") << QStringList{"0", "1"} << 0;
    QTest::newRow("000") << QStringList{"000", "1"} << 0;
    QTest::newRow("0.0") << QStringList{"0.0", "1"} << 0;
    QTest::newRow("lone point") << QStringList{".", "1"} << 0;
    QTest::newRow("two points") << QStringList{"..", "1"} << 0;
    // Reading ends at the second point, so the value is 0.0 and the 7 never counts. By the same
    // reading 1.2.3 in the next row is 1.2, which passes.
    QTest::newRow("0.0.7 stops at the second point") << QStringList{"1", "0.0.7"} << 1;
    QTest::newRow("1.2.3 passes") << QStringList{"1.2.3", "1"} << -1;
    QTest::newRow(".5 passes") << QStringList{".5", "1"} << -1;
    // The text is 1e-51, which a float would round to zero but a double still holds, so the value
    // must not be narrowed before it is compared with zero.
    QTest::newRow("too small for a single, not zero")
        << QStringList{"." + QString(50, u'0') + "1"} << -1;
    QTest::newRow("last fails") << QStringList{"1", "2", "3", "0"} << 3;
}

void TestInput::firstFailingParameter()
{
    QFETCH(QStringList, texts);
    QFETCH(int, failing);
    const std::vector<QString> list(texts.begin(), texts.end());
    const std::optional<std::size_t> result = input::FirstFailingParameter(list);
    // An index is never negative, so -1 can stand for the empty optional without hiding a real
    // result.
    QCOMPARE(result.has_value() ? int(*result) : -1, failing);
}

void TestInput::periods_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("periods"); // -1: out of range
    // A tie goes to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where rounding halves up
    // would give 3 and 4.
    QTest::newRow("2.5 to even") << QStringLiteral("2.5") << 2;
    QTest::newRow("3.5 to even") << QStringLiteral("3.5") << 4;
    QTest::newRow("0.5 to even") << QStringLiteral("0.5") << 0;
    QTest::newRow("0.4") << QStringLiteral("0.4") << 0;
    QTest::newRow("32767") << QStringLiteral("32767") << 32767;
    QTest::newRow("32767.4") << QStringLiteral("32767.4") << 32767;
    // The tie rounds to the even 32768, one more than std::int16_t holds, while 32767.4 rounds
    // down and fits. The range therefore applies to the rounded value.
    QTest::newRow("32767.5") << QStringLiteral("32767.5") << -1;
    QTest::newRow("40000") << QStringLiteral("40000") << -1;
    // Four hundred nines are about 1e400, past the largest double (about 1.8e308), and must give
    // no count rather than a wrapped one.
    QTest::newRow("beyond double") << QString(400, u'9') << -1;
}

void TestInput::periods()
{
    QFETCH(QString, text);
    QFETCH(int, periods);
    const std::optional<std::int16_t> result = input::PeriodsOf(text);
    QCOMPARE(result.has_value() ? int(*result) : -1, periods);
}

// The singular goes with counts ending in 1 but not in 11: 21 and 101 take it, 111 and 211 do not.
// In the genitive 2 takes the plural too, unlike the form used after a bare 2.
void TestInput::periodsGenitive_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("text");
    QTest::newRow("1 takes the singular") << 1 << QStringLiteral("1 периода");
    QTest::newRow("21 takes the singular") << 21 << QStringLiteral("21 периода");
    QTest::newRow("101 takes the singular") << 101 << QStringLiteral("101 периода");
    QTest::newRow("32761 takes the singular") << 32761 << QStringLiteral("32761 периода");
    QTest::newRow("0 takes the plural") << 0 << QStringLiteral("0 периодов");
    QTest::newRow("2 takes the plural") << 2 << QStringLiteral("2 периодов");
    QTest::newRow("5 takes the plural") << 5 << QStringLiteral("5 периодов");
    QTest::newRow("11 takes the plural") << 11 << QStringLiteral("11 периодов");
    QTest::newRow("111 takes the plural") << 111 << QStringLiteral("111 периодов");
    QTest::newRow("211 takes the plural") << 211 << QStringLiteral("211 периодов");
    QTest::newRow("12 takes the plural") << 12 << QStringLiteral("12 периодов");
    QTest::newRow("32767 takes the plural") << 32767 << QStringLiteral("32767 периодов");
}

void TestInput::periodsGenitive()
{
    QFETCH(int, count);
    QFETCH(QString, text);
    QCOMPARE(input::PeriodsGenitive(count), text);
}

// The English comes from the command line's catalogue (:/i18n), which holds input's messages; a
// catalogue that is missing or under another resource path gives the Russian source instead.
void TestInput::messagesInEitherLanguage_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("text");
    using app::MessageLanguage;
    // The message as the process writes it in that language.
    const auto in = [](MessageLanguage language, const auto &message) {
        // The language must be set before the message is made. Nothing here sets it back, so the
        // last row leaves it Russian.
        app::UseMessageLanguage(language);
        return message();
    };
    // The lambda fixes the argument, so that this title can be called with none, as the helper
    // above requires.
    const auto overflowTitle = [] { return input::SumFailureTitle(core::SumFailure::Overflow); };
    QTest::newRow("missing parameters in English")
        << in(MessageLanguage::English, input::MissingParametersPrompt)
        << QStringLiteral("The parameters of the calculation are not set");
    QTest::newRow("missing parameters in Russian")
        << in(MessageLanguage::Russian, input::MissingParametersPrompt)
        << QStringLiteral("Не заданы параметры для расчета");
    QTest::newRow("parameter error title in English")
        << in(MessageLanguage::English, input::ParameterErrorTitle)
        << QStringLiteral("Error in the parameters");
    QTest::newRow("overflow title in English")
        << in(MessageLanguage::English, overflowTitle) << QStringLiteral("Overflow");
    QTest::newRow("overflow title in Russian")
        << in(MessageLanguage::Russian, overflowTitle) << QStringLiteral("Переполнение");
}

void TestInput::messagesInEitherLanguage()
{
    QFETCH(QString, message);
    QFETCH(QString, text);
    // Both strings were finished when the table was built, so the language in force now has no
    // effect.
    QCOMPARE(message, text);
}

// The guiless main creates a QCoreApplication, so these tests need no display. The moc include
// after it is required because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestInput)
#include "test_input.moc"
