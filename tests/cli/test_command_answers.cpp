// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The built program run as a script runs it: no display, no platform it could reach, and
// Qt's plugin loader made to speak, so an answer that touched a window or a platform plugin
// shows in its standard error or its exit status.

#include "app/window/graph_reader.h"
#include "core/accrued_sum.h"
#include "core/conversions.h"
#include "input/parameter_check.h"
#include "tests/support/child_process.h"
#include "tests/support/reference_arithmetic.h"
#include "tests/support/window_fixture.h"

#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <unistd.h>

using support::WindowFixture;

namespace {

using input::TermTexts;

// Picks the LANG a run is given, and with it the language of the headers and messages a row
// expects.
enum class Language
{
    English,
    Russian
};

// What one finished run left behind. When the output went to a file, output and outputBytes stay
// empty and the file itself has to be looked at.
struct Run
{
    // Stays -1 for a run that timed out, and is set to -1 for one that crashed. The rows expect 0,
    // 1 or 2, so neither can pass for an expected end.
    int exitCode = -1;
    QString output;
    QString error;
    // The output's bytes: a byte-order mark shows here, where the text's reading drops it.
    QByteArray outputBytes;
};

QProcessEnvironment scriptEnvironment(Language language)
{
    // Starts from the test process's own environment, so the program still finds its libraries and
    // paths, and then takes out what would make a result depend on the machine.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // The first three would give a window somewhere to open. LC_ALL, LC_MESSAGES and LANGUAGE
    // outrank LANG for messages, so one left over from the user's session would override the
    // language inserted below, and LC_NUMERIC could do the same to the decimal separator.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL",
                             "LC_MESSAGES", "LC_NUMERIC"}) {
        environment.remove(QLatin1String(name));
    }
    environment.insert(QStringLiteral("LANG"), language == Language::Russian
                                                   ? QStringLiteral("ru_RU.UTF-8")
                                                   : QStringLiteral("C.UTF-8"));
    // Makes Qt report its plugin loading on standard error. The tests that compare standard error
    // as a whole therefore fail as soon as an answer loads a plugin it has no use for.
    environment.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
    return environment;
}

// `fileSizeLimit`: the most bytes the program may write into a file (0: no limit), as a
// shell's ulimit -f sets it; signals are left as the program inherits them from a shell.
Run runAccrual(const QStringList &arguments, Language language, const QString &outputFile = {},
               const QByteArray &input = {}, quint64 fileSizeLimit = 0)
{
    QProcess process;
    process.setProcessEnvironment(scriptEnvironment(language));
    // Has to be arranged before start(), since the limit belongs to the child process and not to
    // the test.
    if (fileSizeLimit != 0) {
        support::LimitFileSize(process, fileSizeLimit);
    }
    if (!outputFile.isEmpty()) {
        process.setStandardOutputFile(outputFile);
    }
    process.start(QStringLiteral(ACCRUAL_BINARY), arguments);
    // Input is written and closed at once: a --batch run then meets the end of its input, and a
    // run without input reads an end of file and does not wait for more. A test that needs the
    // channel open has to start its own QProcess, as batchAnswersEachLineBeforeTheNext does.
    process.write(input);
    process.closeWriteChannel();
    Run run;
    // A run that hangs is killed after 20 seconds and waited for, so no child outlives the test.
    // The text put into error makes the comparison of standard error show what happened.
    if (!process.waitForFinished(20000)) {
        process.kill();
        process.waitForFinished();
        run.error = QStringLiteral("(did not finish)");
        return run;
    }
    // exitCode() has a meaning after a normal exit alone, so a crash is turned into -1 here.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Reading drains the channel, so the bytes are kept first and the text is decoded from that
    // copy.
    run.outputBytes = process.readAllStandardOutput();
    run.output = QString::fromUtf8(run.outputBytes);
    run.error = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Builds a --sum command line of nine arguments in the order loan, tax, periods, rate. Callers
// that want another command in front drop "--sum" with mid(1). The texts are read as UTF-8, which
// lets a row pass Cyrillic letters or control characters. Note that core::s takes its arguments in
// another order: loan, rate, tax, periods.
QStringList sum(const char *loan, const char *tax, const char *periods, const char *rate)
{
    return {QStringLiteral("--sum"),    QStringLiteral("--loan"), QString::fromUtf8(loan),
            QStringLiteral("--tax"),    QString::fromUtf8(tax),   QStringLiteral("--periods"),
            QString::fromUtf8(periods), QStringLiteral("--rate"), QString::fromUtf8(rate)};
}

// The same four options in the same order for --values, taking QString where sum() takes C
// strings.
QStringList values(const QString &loan, const QString &tax, const QString &periods,
                   const QString &rate)
{
    return {QStringLiteral("--values"),
            QStringLiteral("--loan"),
            loan,
            QStringLiteral("--tax"),
            tax,
            QStringLiteral("--periods"),
            periods,
            QStringLiteral("--rate"),
            rate};
}

// 10^39, forty characters long. The largest single is about 3.4 * 10^38, so no rounding brings
// this back into range, while a double still holds it.
const QString Infinite = QStringLiteral("1") + QString(39, u'0'); // beyond the single range
const QString Hint = QStringLiteral("; try 'accrual --help'\n");
const QString HintRu = QStringLiteral("; справка: accrual --help\n");
// Ends in its line break, so it closes a whole message line. Where the same text stands inside a
// batch line, chopped(1) takes the break off.
const QString Beyond =
    QStringLiteral(" is beyond the range of a single-precision number (at most 3.4E+38)\n");

} // namespace

// Lets Language be a test data column and be fetched again. The macro has to stand at global
// scope, hence after the unnamed namespace that holds the enum.
Q_DECLARE_METATYPE(Language)

class TestCommandAnswers : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls a slot's _data twin first and then runs the slot once for each row it added.
    // The pairing goes by name, so the two have to be renamed together.
    void answers_data();
    // The one-line slots share checkRun(), which fetches the row of whichever slot is running.
    // Their _data functions must therefore fill the columns that runColumns() declares.
    void answers() { checkRun(); }
    void malformedValues_data();
    void malformedValues() { checkRun(); }
    void missingOptions_data();
    void missingOptions() { checkRun(); }
    void beyondTheSingleRange_data();
    void beyondTheSingleRange() { checkRun(); }
    void fractionsOfAPeriod_data();
    void fractionsOfAPeriod() { checkRun(); }
    void ratesAboveOneWarned_data();
    void ratesAboveOneWarned() { checkRun(); }
    void formOptions_data();
    void formOptions() { checkRun(); }
    void exactRoundTrips_data();
    void exactRoundTrips();
    void exactTableRoundTrips();
    void jsonReadBack_data();
    void jsonReadBack();
    void batch_data();
    void batch();
    void batchAnswersEachLineBeforeTheNext();
    void batchAsASpreadsheetWritesIt_data();
    void batchAsASpreadsheetWritesIt();
    void batchJsonLinesOfOneShape();
    void messagesOneLineAndShort_data();
    void messagesOneLineAndShort() { checkRun(); }
    void exactIsTheShortestFixedDigits_data();
    void exactIsTheShortestFixedDigits();
    void optionsWithoutADisplay_data();
    void optionsWithoutADisplay();
    void valuesAreTheWindowsCopy_data();
    void valuesAreTheWindowsCopy();
    void longestTableWhole();
    void failedWriteIsAnError_data();
    void failedWriteIsAnError();
    void fileSizeLimitIsAFailedWrite_data();
    void fileSizeLimitIsAFailedWrite();
    void closedStandardDescriptorIsAnError_data();
    void closedStandardDescriptorIsAnError();
    void windowWithoutADisplayIsRefused_data();
    void windowWithoutADisplayIsRefused();
    void versionStatesTheLicence_data();
    void versionStatesTheLicence();

private:
    // Kept out of the slots section, because Qt Test would otherwise run it as a test of its own,
    // without any row to fetch.
    void checkRun();
};

namespace {

// The names and types here have to match the QFETCH lines in checkRun(), and each row has to
// supply its values in this order: arguments, language, exit code, output, error.
void runColumns()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Language>("language");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
}

} // namespace

// Runs the program with the row's arguments and compares everything it left. A failed QCOMPARE
// returns from the function, so the order decides what is reported: an unexpected message on
// standard error shows before the bare exit code does.
void TestCommandAnswers::checkRun()
{
    QFETCH(QStringList, arguments);
    QFETCH(Language, language);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);
    const Run run = runAccrual(arguments, language);
    QCOMPARE(run.error, error);
    QCOMPARE(run.output, output);
    QCOMPARE(run.exitCode, exitCode);
}

void TestCommandAnswers::answers_data()
{
    // The sums expected below agree with loan * (1 + periods * rate * (1 - tax)): 1000 * (1 + 3 *
    // 0.1 * 0.87) = 1261. New rows can be worked out the same way.
    runColumns();
    const auto en = Language::English;
    const auto ru = Language::Russian;
    const QString none;

    // The calculation's own cases, as the result box shows them.
    QTest::newRow("1261") << sum("1000", "0.13", "3", "0.1") << en << 0 << "1261\n" << none;
    QTest::newRow("148") << sum("100", "0.2", "12", "0.05") << en << 0 << "148\n" << none;
    // 1000 * (1 + 3 * 10 * (1 - 13)) = 1000 * -359. The answer is still given with exit 0; the
    // warnings go to standard error, one line for each rate above 1, the tax first.
    QTest::newRow("rates as per cent give -359000, each warned")
        << sum("1000", "13", "3", "10") << en << 0 << "-359000\n"
        << "accrual: --tax 13 is read as 1300 %; rates are fractions (0.13 is 13 %)\n"
           "accrual: --rate 10 is read as 1000 %; rates are fractions (0.1 is 10 %)\n";
    // Exit 2 marks arguments that cannot be read as asked, and comes with the hint at --help. Exit
    // 1 marks arguments that were read but cannot be calculated with, and comes without it.
    QTest::newRow("2.5 periods: a fraction of a period")
        << sum("1000", "0.13", "2.5", "0.1") << en << 2 << none
        << "accrual: '--periods' takes a whole number of periods: digits only, not '2.5'" + Hint;
    QTest::newRow("3.5 periods: a fraction of a period")
        << sum("1000", "0.13", "3.5", "0.1") << en << 2 << none
        << "accrual: '--periods' takes a whole number of periods: digits only, not '3.5'" + Hint;
    QTest::newRow("0.5 periods: a fraction of a period")
        << sum("1000", "0.13", "0.5", "0.1") << en << 2 << none
        << "accrual: '--periods' takes a whole number of periods: digits only, not '0.5'" + Hint;
    // The highest number of periods taken: 1000 * (1 + 32767 * 0.087) = 2851729. The row with
    // 40000 further down is past that limit.
    QTest::newRow("32767 periods accepted")
        << sum("1000", "0.13", "32767", "0.1") << en << 0 << "2851729\n"
        << none;
    // 10^-51 lies below half of the smallest single, about 1.4 * 10^-45, and so rounds to 0. A
    // loan that becomes zero this way is calculated with, unlike the typed zero tax below, which
    // is refused.
    QTest::newRow("loan too small for a single gives 0")
        << sum(qPrintable("." + QString(50, u'0') + "1"), "0.13", "3", "0.1") << en << 0 << "0\n"
        << none;
    // The pointer from qPrintable lives until the end of the full expression. That is long enough
    // here, since sum() copies the text into the list it returns.
    QTest::newRow("loan beyond the single range refused")
        << sum(qPrintable(Infinite), "0.13", "3", "0.1") << en << 1 << none
        << "accrual: --loan: " + Infinite + Beyond;
    QTest::newRow("1.2.3 is a usage error")
        << sum("1.2.3", "0.5", "1", "1") << en << 2 << none
        << "accrual: '--loan' takes a plain decimal number: digits with at most one point, not "
           "'1.2.3'" +
               Hint;
    // Mixes both ways to give a value with a Qt option and its value in front: "-style fusion" has
    // to pass without counting as an unknown option or a stray argument.
    QTest::newRow("option=value, any order, Qt options beside")
        << QStringList{"-style", "fusion",     "--rate=0.1", "--periods=3",
                       "--sum",  "--tax=0.13", "--loan=1000"}
        << en << 0 << "1261\n"
        << none;
    // A Russian locale writes a decimal comma, but an answer meant for scripts keeps the point:
    // 100 * (1 + 0.05 * 0.87) = 104.35.
    QTest::newRow("Russian locale, still a point")
        << sum("100", "0.13", "1", "0.05") << ru << 0 << "104.35\n"
        << none;

    // The window's refusals, in its order of checking, exit 1.
    QTest::newRow("missing --rate named")
        << QStringList{"--sum", "--loan", "1000", "--tax", "0.13", "--periods", "3"} << en << 2
        << none << "accrual: missing option '--rate'" + Hint;
    // With several options missing one message is given, for the loan, and not a list of four.
    QTest::newRow("nothing given names the loan first")
        << QStringList{"--sum"} << en << 2 << none << "accrual: missing option '--loan'" + Hint;
    // The message is translated while the option's name stays as it is typed on the command line.
    QTest::newRow("zero tax in Russian") << sum("1000", "0", "3", "0.1") << ru << 1 << none
                                         << "accrual: --tax: Не заданы параметры для расчета\n";
    QTest::newRow("empty periods value")
        << sum("1000", "0.13", "", "0.1") << en << 2 << none
        << "accrual: '--periods' takes a whole number of periods: digits only, not ''" + Hint;
    QTest::newRow("lone point is a usage error")
        << sum(".", "0.13", "3", "0.1") << en << 2 << none
        << "accrual: '--loan' takes a plain decimal number: digits with at most one point, not "
           "'.'" +
               Hint;
    QTest::newRow("0.0.7 is a usage error")
        << sum("1000", "0.13", "3", "0.0.7") << en << 2 << none
        << "accrual: '--rate' takes a plain decimal number: digits with at most one point, not "
           "'0.0.7'" +
               Hint;
    QTest::newRow("40000 periods name the limit")
        << sum("1000", "0.13", "40000", "0.1") << en << 1 << none
        << "accrual: --periods: The number of periods must be at most 32767\n";
    // This value is both a fraction and above 32767. The fraction is told, with exit 2, because
    // the text is judged before its value is held against the limit.
    QTest::newRow("32767.5 periods in Russian")
        << sum("1000", "0.13", "32767.5", "0.1") << ru << 2 << none
        << "accrual: «--periods» принимает целое число периодов: только цифры, а не «32767.5»" +
               HintRu;
    // Two values are refused here, the zero tax and the 40000 periods. The row fixes which one is
    // told: the value that counts as not set.
    QTest::newRow("a missing value before the periods range")
        << sum("1000", "0", "40000", "0.1") << en << 1 << none
        << "accrual: --tax: The parameters of the calculation are not set\n";
    // 10^30 * (1 + 10^9 * 0.5) is about 5 * 10^38, beyond the single range though each input lies
    // within it. The warning about the rate is written before the calculation fails, so it comes
    // first on standard error.
    QTest::newRow("overflow about 5E+38")
        << sum(qPrintable("1" + QString(30, u'0')), "0.5", "1", qPrintable("1" + QString(9, u'0')))
        << en << 1 << none
        << "accrual: --rate 1000000000 is read as 100000000000 %; rates are fractions (10000000 is "
           "1000000000 %)\naccrual: Overflow: Calculation error!\n";
    QTest::newRow("overflow in Russian")
        << sum(qPrintable("1" + QString(30, u'0')), "0.5", "1", qPrintable("1" + QString(9, u'0')))
        << ru << 1 << none
        << "accrual: --rate 1000000000 читается как 100000000000 %; ставки — доли (10000000 — это "
           "1000000000 %)\naccrual: Переполнение: Ошибка при вычислении!\n";
    // 401 digits, too many even for a double. The echo stops after 40 characters and adds "...",
    // while Infinite, with exactly 40, is shown whole. No warning about a rate above 1 goes with
    // this refusal.
    QTest::newRow("an infinite rate beyond the single range")
        << sum("1000", "0.13", "1", qPrintable("1" + QString(400, u'0'))) << en << 1 << none
        << "accrual: --rate: 1" + QString(39, u'0') + "..." + Beyond;
    // 10^38 * (1 + n * 0.5) gives 3 * 10^38 at period 4 and 3.5 * 10^38 at period 5, the first one
    // past about 3.4 * 10^38. Standard output has to stay empty: the rows that could be calculated
    // are not printed.
    QTest::newRow("values: overflow names the first failing period")
        << values("1" + QString(38, u'0'), "0.5", "7", "1") << en << 1 << none
        << "accrual: Overflow: Calculation error! (period 5)\n";
    QTest::newRow("values: overflow in Russian")
        << values("1" + QString(38, u'0'), "0.5", "7", "1") << ru << 1 << none
        << "accrual: Переполнение: Ошибка при вычислении! (период 5)\n";
    QTest::newRow("values: an infinite loan beyond the single range")
        << values(Infinite, "2", "3", "1") << en << 1 << none
        << "accrual: --loan: " + Infinite + Beyond;
    QTest::newRow("values: 40000 periods")
        << values("100", "0.2", "40000", "0.05") << en << 1 << none
        << "accrual: --periods: The number of periods must be at most 32767\n";

    // Tables.
    QTest::newRow("values: a header and periods 0 to 12")
        << values("100", "0.2", "12", "0.05") << en << 0
        << "Period\tAccrued sum\n0\t100\n1\t104\n2\t108\n3\t112\n4\t116\n5\t120\n6\t124\n7\t128\n"
           "8\t132\n9\t136\n10\t140\n11\t144\n12\t148\n"
        << none;
    // The header follows the language, the numbers do not: 104.35 and 108.7 keep their points.
    QTest::newRow("values: Russian header, a point for decimals")
        << values("100", "0.13", "2", "0.05") << ru << 0
        << "Период\tНаращенная сумма\n0\t100\n1\t104.35\n2\t108.7\n"
        << none;
    // The point matters doubly here, since a decimal comma would split 104.35 into two CSV fields.
    QTest::newRow("values --csv: commas between, a point within")
        << values("100", "0.13", "2", "0.05") + QStringList{"--csv"} << en << 0
        << "Period,Accrued sum\n0,100\n1,104.35\n2,108.7\n"
        << none;
    QTest::newRow("values --csv in Russian")
        << QStringList{"--csv"} + values("100", "0.2", "1", "0.05") << ru << 0
        << "Период,Наращенная сумма\n0,100\n1,104\n"
        << none;
    QTest::newRow("values: 0.4 periods, a fraction of a period")
        << values("100", "0.2", "0.4", "0.05") << en << 2 << none
        << "accrual: '--periods' takes a whole number of periods: digits only, not '0.4'" + Hint;
    QTest::newRow("values: an infinite loan refused, in Russian")
        << values(Infinite, "0.13", "2", "0.1") << ru << 1 << none
        << "accrual: --loan: " + Infinite +
               " — за пределами чисел одинарной точности (до 3.4E+38)\n";

    // Usage errors, exit 2.
    QTest::newRow("a comma in --tax")
        << sum("1000", "0,13", "3", "0.1") << en << 2 << none
        << "accrual: '--tax' takes a plain decimal number: digits with at most one point, not "
           "'0,13'" +
               Hint;
    // The Cyrillic letter takes two bytes in UTF-8, so the row also shows that a value is echoed
    // by characters and comes back intact.
    QTest::newRow("a letter in --loan, in Russian")
        << sum("1000р", "0.13", "3", "0.1") << ru << 2 << none
        << "accrual: «--loan» принимает десятичное число: цифры и не больше одной точки, а не "
           "«1000р»" +
               HintRu;
    // "-5" follows an option that takes a value, so it is read as that value and refused as a
    // number, not reported as an unknown option.
    QTest::newRow("a sign in --loan")
        << sum("-5", "0.13", "3", "0.1") << en << 2 << none
        << "accrual: '--loan' takes a plain decimal number: digits with at most one point, not "
           "'-5'" +
               Hint;
    QTest::newRow("an exponent in --rate")
        << sum("1000", "0.13", "3", "1e-1") << en << 2 << none
        << "accrual: '--rate' takes a plain decimal number: digits with at most one point, not "
           "'1e-1'" +
               Hint;
    QTest::newRow("a space in --periods")
        << sum("1000", "0.13", " 3", "0.1") << en << 2 << none
        << "accrual: '--periods' takes a whole number of periods: digits only, not ' 3'" + Hint;
    QTest::newRow("--sum and --values together")
        << sum("1000", "0.13", "3", "0.1") + QStringList{"--values"} << en << 2 << none
        << "accrual: options '--sum' and '--values' exclude each other" + Hint;
    QTest::newRow("--csv without --values")
        << sum("1000", "0.13", "3", "0.1") + QStringList{"--csv"} << en << 2 << none
        << "accrual: option '--csv' works only with '--values' or '--batch'" + Hint;
    QTest::newRow("a value without --sum or --values")
        << QStringList{"--loan", "1000"} << en << 2 << none
        << "accrual: option '--loan' works only with '--sum' or '--values'" + Hint;
    // A repeated option is an error; neither the first nor the last value wins silently.
    QTest::newRow("--periods given twice")
        << sum("1000", "0.13", "3", "0.1") + QStringList{"--periods", "4"} << en << 2 << none
        << "accrual: option '--periods' is given twice" + Hint;
    // --tax and --periods are missing as well, but the option left without its value is told
    // first.
    QTest::newRow("--rate last with no value")
        << QStringList{"--sum", "--loan", "1", "--rate"} << en << 2 << none
        << "accrual: no value after option '--rate'" + Hint;
    // The argument is quoted as typed, with its "=1". The three missing value options go
    // unmentioned, as this mistake is told before them.
    QTest::newRow("a value for --sum") << QStringList{"--sum=1", "--loan", "1"} << en << 2 << none
                                       << "accrual: option '--sum=1' takes no value" + Hint;
    QTest::newRow("--sum with a stray argument")
        << sum("1000", "0.13", "3", "0.1") + QStringList{"extra"} << en << 2 << none
        << "accrual: unexpected argument 'extra'" + Hint;
}

void TestCommandAnswers::malformedValues_data()
{
    runColumns();
    const auto en = Language::English;
    const QString none;
    // Builds the expected refusal from the option's bare name and the typed text. Both are put in
    // by a single arg() call, which fills the places in one pass, so a "%1" within the typed text
    // would not be replaced in its turn.
    const auto decimal = [](const char *option, const QString &typed) {
        return QStringLiteral("accrual: '--%1' takes a plain decimal number: digits with at most "
                              "one point, not '%2'")
                   .arg(QLatin1String(option), typed) +
               Hint;
    };
    QTest::newRow("thousands grouped with points")
        << sum("1.000.000", "0.13", "3", "0.1") << en << 2 << none << decimal("loan", "1.000.000");
    QTest::newRow("two points in the tax")
        << sum("1000", "1.2.3", "3", "0.1") << en << 2 << none << decimal("tax", "1.2.3");
    QTest::newRow("a lone point in the rate")
        << sum("1000", "0.13", "3", ".") << en << 2 << none << decimal("rate", ".");
    // An option present with an empty value is a malformed number, not a missing option: the
    // message quotes ''.
    QTest::newRow("an empty loan")
        << sum("", "0.13", "3", "0.1") << en << 2 << none << decimal("loan", "");
    QTest::newRow("a decimal comma")
        << sum("1000", "0.13", "3", "0,1") << en << 2 << none << decimal("rate", "0,1");
    QTest::newRow("a plus sign") << sum("+1000", "0.13", "3", "0.1") << en << 2 << none
                                 << decimal("loan", "+1000");
    QTest::newRow("grouped with a space")
        << sum("1 000", "0.13", "3", "0.1") << en << 2 << none << decimal("loan", "1 000");
    // This character is a digit to Unicode, so a check built on Unicode's digit class would let it
    // through. The program has to take 0 to 9 alone.
    QTest::newRow("an Arabic-Indic digit")
        << sum("1000", "0.13", "3", "٣") << en << 2 << none << decimal("rate", "٣");
    QTest::newRow("--values is as strict") << values("1.000.000", "0.13", "3", "0.1") << en << 2
                                           << none << decimal("loan", "1.000.000");
    // One side of the point may be empty, though not both, as the lone point above shows. 0.5 * (1
    // + 1 * 0.5) = 0.75.
    QTest::newRow("a leading point is a decimal")
        << sum(".5", "0.5", "1", "1") << en << 0 << "0.75\n"
        << none;
    QTest::newRow("a trailing point is a decimal")
        << sum("1000.", "0.13", "3", "0.1") << en << 0 << "1261\n"
        << none;
}

void TestCommandAnswers::missingOptions_data()
{
    runColumns();
    const auto en = Language::English;
    const QString none;
    const QStringList all = sum("1000", "0.13", "3", "0.1");
    // Takes each option out of a complete command line in turn, so that a single one is missing
    // and the message can name no other.
    for (const char *option : {"loan", "tax", "periods", "rate"}) {
        QStringList arguments = all;
        const qsizetype at = arguments.indexOf(QStringLiteral("--") + QLatin1String(option));
        // Removes the name and the value after it. Taking the name alone would leave its value
        // behind as a stray argument, which is another error.
        arguments.remove(at, 2);
        QTest::addRow("--sum without --%s", option)
            << arguments << en << 2 << none
            << QStringLiteral("accrual: missing option '--%1'").arg(QLatin1String(option)) + Hint;
    }
    QTest::newRow("--values without --periods, in Russian")
        << QStringList{"--values", "--loan", "1", "--tax", "0.1", "--rate", "0.1"}
        << Language::Russian << 2 << none << "accrual: не задан параметр «--periods»" + HintRu;
    // A zero is present and well formed, so it passes the checks for missing and malformed options
    // and is refused by the calculation's rules, with exit 1 and no hint.
    QTest::newRow("a zero stays the window's refusal")
        << sum("1000", "0.13", "0", "0.1") << en << 1 << none
        << "accrual: --periods: The parameters of the calculation are not set\n";
}

void TestCommandAnswers::beyondTheSingleRange_data()
{
    runColumns();
    const auto en = Language::English;
    const QString none;
    // The largest single is about 3.4028235E+38, and 3.4028235E+38 rounds to it; 3.4028236E+38
    // is past the halfway point to the next power of two.
    const QString largest = QStringLiteral("340282350000000000000000000000000000000");
    const QString beyond = QStringLiteral("340282360000000000000000000000000000000");
    QTest::newRow("a loan just beyond") << sum(qPrintable(beyond), "0.13", "1", "0.1") << en << 1
                                        << none << "accrual: --loan: " + beyond + Beyond;
    QTest::newRow("a tax beyond") << sum("1000", qPrintable(Infinite), "1", "0.1") << en << 1
                                  << none << "accrual: --tax: " + Infinite + Beyond;
    QTest::newRow("a rate beyond, --values") << values("1000", "0.13", "2", Infinite) << en << 1
                                             << none << "accrual: --rate: " + Infinite + Beyond;
    // Zero periods are refused after the loan has been accepted. The message about the periods
    // therefore shows that the largest single passed the range check, without a sum that would
    // overflow.
    QTest::newRow("the largest single is a loan")
        << sum(qPrintable(largest), "0.5", "0", "0.1") << en << 1 << none
        << "accrual: --periods: The parameters of the calculation are not set\n";
    // One period multiplies the loan by 1 + 0.1 * 0.5 = 1.05, which is enough to leave the range.
    // The message differs from the one for an input beyond it: here the result is at fault, and no
    // option is named.
    QTest::newRow("the largest single, one period, overflows")
        << sum(qPrintable(largest), "0.5", "1", "0.1") << en << 1 << none
        << "accrual: Overflow: Calculation error!\n";
}

void TestCommandAnswers::fractionsOfAPeriod_data()
{
    runColumns();
    const auto en = Language::English;
    const QString none;
    // Gives the refusal of --periods for the typed text. It is the same with --sum and --values.
    const auto whole = [](const QString &typed) {
        return QStringLiteral("accrual: '--periods' takes a whole number of periods: digits "
                              "only, not '%1'")
                   .arg(typed) +
               Hint;
    };
    QTest::newRow("1.5") << sum("1000", "0.13", "1.5", "0.1") << en << 2 << none << whole("1.5");
    QTest::newRow("2.5") << sum("1000", "0.13", "2.5", "0.1") << en << 2 << none << whole("2.5");
    QTest::newRow("0.4 for --values")
        << values("1000", "0.13", "0.4", "0.1") << en << 2 << none << whole("0.4");
    // The value is whole, but the way it is written is what counts: a point makes it a fraction,
    // even with nothing after it, as the next row has it.
    QTest::newRow("3.0 is written as a fraction")
        << sum("1000", "0.13", "3.0", "0.1") << en << 2 << none << whole("3.0");
    QTest::newRow("a trailing point")
        << sum("1000", "0.13", "3.", "0.1") << en << 2 << none << whole("3.");
    QTest::newRow("whole 3") << sum("1000", "0.13", "3", "0.1") << en << 0 << "1261\n" << none;
    // Leading zeros are plain digits and do not change the number; in particular, "003" is
    // accepted and gives the sum for 3 periods.
    QTest::newRow("leading zeros") << sum("1000", "0.13", "003", "0.1") << en << 0 << "1261\n"
                                   << none;
    // Too large even for a 64-bit integer. It has to end in the message about the limit, where a
    // conversion that overflowed could report a malformed number or wrap to a small one.
    QTest::newRow("twenty digits name the limit")
        << sum("1000", "0.13", "99999999999999999999", "0.1") << en << 1 << none
        << "accrual: --periods: The number of periods must be at most 32767\n";
}

void TestCommandAnswers::ratesAboveOneWarned_data()
{
    runColumns();
    const auto en = Language::English;
    const QString none;
    // 1000 * (1 + 3 * 0.1 * (1 - 13)) = -2600. A warning leaves the sum and exit 0 as they are, so
    // a script goes on and the hint stays on standard error.
    QTest::newRow("--tax 13")
        << sum("1000", "13", "3", "0.1") << en << 0 << "-2600\n"
        << "accrual: --tax 13 is read as 1300 %; rates are fractions (0.13 is 13 %)\n";
    QTest::newRow("--rate 10") << sum("1000", "0.13", "3", "10") << en << 0 << "27100\n"
                               << "accrual: --rate 10 is read as 1000 %; rates are fractions "
                                  "(0.1 is 10 %)\n";
    // The suggested fraction is the typed number divided by 100: 1.5 becomes 0.015. The sum still
    // uses the typed 1.5: 1000 * (1 - 0.3 * 0.5) = 850.
    QTest::newRow("--tax 1.5 with its decimals")
        << sum("1000", "1.5", "3", "0.1") << en << 0 << "850\n"
        << "accrual: --tax 1.5 is read as 150 %; rates are fractions (0.015 is 1.5 %)\n";
    // Decimals have to survive both ways of reading: 100.25 is 10025 % as a fraction and 1.0025 as
    // a percentage. 1 + 100.25 * 0.5 = 51.125 for the single period.
    QTest::newRow("--rate 100.25 for --values")
        << values("1", "0.5", "1", "100.25") << en << 0 << "Period\tAccrued sum\n0\t1\n1\t51.125\n"
        << "accrual: --rate 100.25 is read as 10025 %; rates are fractions (1.0025 is 100.25 %)\n";
    QTest::newRow("in Russian")
        << sum("1000", "13", "3", "0.1") << Language::Russian << 0 << "-2600\n"
        << "accrual: --tax 13 читается как 1300 %; ставки — доли (0.13 — это 13 %)\n";
    // The border itself: 1 is a full 100 % and passes silently for both the tax and the rate. With
    // the whole gain taxed away, the loan comes back unchanged.
    QTest::newRow("a rate of 1 is no warning") << sum("1000", "1", "3", "1") << en << 0 << "1000\n"
                                               << none;
    // Standard output stays one JSON object that a reader can parse, as the warning is kept out of
    // it. The object's keys are in alphabetical order, not in that of the options.
    QTest::newRow("with --json, still on standard error")
        << sum("1000", "13", "3", "0.1") + QStringList{"--json"} << en << 0
        << "{\"loan\":1000,\"periods\":3,\"rate\":0.1,\"sum\":-2600,\"tax\":13}\n"
        << "accrual: --tax 13 is read as 1300 %; rates are fractions (0.13 is 13 %)\n";
}

void TestCommandAnswers::formOptions_data()
{
    runColumns();
    const auto en = Language::English;
    const QString none;
    // The four value options without "--sum", so each row can put its own command and form options
    // in front of them.
    const QStringList loan = sum("100", "0.2", "2", "0.05").mid(1);
    QTest::newRow("--values --no-header")
        << QStringList{"--values", "--no-header"} + loan << en << 0 << "0\t100\n1\t104\n2\t108\n"
        << none;
    QTest::newRow("--values --csv --no-header")
        << QStringList{"--values", "--csv", "--no-header"} + loan << en << 0
        << "0,100\n1,104\n2,108\n"
        << none;
    // Here the digits after --exact are the same as without it, since these sums are short. What
    // the row holds is that the option neither drops the header nor changes its language.
    QTest::newRow("--values --exact keeps the header in Russian")
        << QStringList{"--values", "--exact"} + loan << Language::Russian << 0
        << "Период\tНаращенная сумма\n0\t100\n1\t104\n2\t108\n"
        << none;
    QTest::newRow("--sum --exact") << QStringList{"--sum", "--exact"} + loan << en << 0 << "108\n"
                                   << none;
    QTest::newRow("--csv alone") << QStringList{"--csv"} << en << 2 << none
                                 << "accrual: option '--csv' works only with '--values' or "
                                    "'--batch'" +
                                        Hint;
    QTest::newRow("--exact alone") << QStringList{"--exact"} << en << 2 << none
                                   << "accrual: option '--exact' works only with '--sum' or "
                                      "'--values'" +
                                          Hint;
    // All four values are given, yet without --sum or --values there is no answer to put into a
    // form, so the option is refused and no window is tried.
    QTest::newRow("--json with values but no answer")
        << QStringList{"--json"} + loan << en << 2 << none
        << "accrual: option '--json' works only with '--sum' or '--values'" + Hint;
    QTest::newRow("--no-header with --sum")
        << QStringList{"--sum", "--no-header"} + loan << en << 2 << none
        << "accrual: option '--no-header' works only with '--values'" + Hint;
    QTest::newRow("--batch alone") << QStringList{"--batch"} << en << 2 << none
                                   << "accrual: option '--batch' works only with '--sum'" + Hint;
    // No loan is given either. The clash between the options is told before any missing value.
    QTest::newRow("--batch with --values")
        << QStringList{"--values", "--batch"} << en << 2 << none
        << "accrual: option '--batch' works only with '--sum'" + Hint;
    // A batch takes its values from its input lines, so a value option beside it has nothing to
    // apply to. The message names the two options that clash.
    QTest::newRow("--batch with a value option")
        << QStringList{"--sum", "--batch", "--tax", "0.1"} << en << 2 << none
        << "accrual: options '--batch' and '--tax' exclude each other" + Hint;
    // Two output forms at once are refused; neither one wins by its place on the command line.
    QTest::newRow("--values --json --csv")
        << QStringList{"--values", "--json", "--csv"} + loan << en << 2 << none
        << "accrual: options '--csv' and '--json' exclude each other" + Hint;
    QTest::newRow("--values --json --no-header")
        << QStringList{"--values", "--json", "--no-header"} + loan << en << 2 << none
        << "accrual: options '--no-header' and '--json' exclude each other" + Hint;
}

void TestCommandAnswers::exactRoundTrips_data()
{
    QTest::addColumn<QStringList>("texts"); // loan, tax, periods, rate
    // Whether the same sum without --exact is printed in exponent form. The rows on either side of
    // 10^7 and the tiny one give both answers.
    QTest::addColumn<bool>("exponentWithout");
    QTest::newRow("1261, below 10^7") << QStringList{"1000", "0.13", "3", "0.1"} << false;
    QTest::newRow("104.35, decimals") << QStringList{"100", "0.13", "1", "0.05"} << false;
    QTest::newRow("1/3 of a loan") << QStringList{"1", "0.5", "1", "0.33333334"} << false;
    QTest::newRow("42860942, above 10^7") << QStringList{"1500", "0.13", "32767", "1"} << true;
    QTest::newRow("2.85E+08, above 10^7") << QStringList{"100000", "0.13", "32767", "0.1"} << true;
    // 10^20 * 1.05 is past 10^15, from where on --exact uses an exponent too. The rows before it
    // stay in fixed notation with --exact.
    QTest::newRow("about 10^20, above 10^15")
        << QStringList{"100000000000000000000", "0.5", "1", "0.1"} << true;
    QTest::newRow("a tiny sum") << QStringList{"0.00001", "0.5", "1", "0.1"} << true;
}

// Every digit the single carries: the text reads back as the very single s gives, in fixed
// notation below 10^15 and with a point, where the result box's text may not.
void TestCommandAnswers::exactRoundTrips()
{
    QFETCH(QStringList, texts);
    QFETCH(bool, exponentWithout);
    // texts holds loan, tax, periods, rate, but core::s takes loan, rate, tax, periods, hence the
    // indices 0, 3, 1, 2. Each text goes to a double first and is then narrowed to a single.
    const core::SumResult expected =
        core::s(core::DoubleToSingle(input::NumberOf(texts[0])),
                core::DoubleToSingle(input::NumberOf(texts[3])),
                core::DoubleToSingle(input::NumberOf(texts[1])), texts[2].toFloat());
    QVERIFY(expected.ok());
    // Run under the Russian locale on purpose, so that a number formatted by the locale would show
    // a comma here and fail the check for one below.
    const Run exact =
        runAccrual(QStringList{"--sum", "--exact"} + sum(qPrintable(texts[0]), qPrintable(texts[1]),
                                                         qPrintable(texts[2]), qPrintable(texts[3]))
                                                         .mid(1),
                   Language::Russian);
    QCOMPARE(exact.exitCode, 0);
    QCOMPARE(exact.error, QString());
    const QByteArray digits = exact.output.trimmed().toLatin1();
    float readBack = 0.0f;
    // from_chars reads with a point whatever the locale is. Comparing `end` with the text's end
    // refuses anything left over after the number, such as a second field or a suffix.
    const auto [end, problem] = std::from_chars(digits.begin(), digits.end(), readBack);
    QVERIFY2(problem == std::errc() && end == digits.end(), digits.constData());
    QCOMPARE(readBack, expected.value);
    // With --exact an exponent appears from 10^15 on and not below. The bound is taken from the
    // expected value, so a row needs no flag of its own for it.
    QCOMPARE(digits.contains('e') || digits.contains('E'), std::fabs(expected.value) >= 1e15f);
    QVERIFY(!digits.contains(','));
    const Run plain = runAccrual(
        sum(qPrintable(texts[0]), qPrintable(texts[1]), qPrintable(texts[2]), qPrintable(texts[3])),
        Language::Russian);
    // The plain answer writes its exponent with a capital E, so that letter alone is looked for.
    QCOMPARE(plain.output.contains(u'E'), exponentWithout);
}

// The longest table with every digit: each row reads back as its period's single, and none is
// in exponent form, where the result box's seven digits put most of them there.
void TestCommandAnswers::exactTableRoundTrips()
{
    const Run run = runAccrual(QStringList{"--values", "--exact", "--no-header", "--loan", "1500",
                                           "--tax", "0.13", "--periods", "32767", "--rate", "1"},
                               Language::English);
    QCOMPARE(run.exitCode, 0);
    // The last line break is taken off first; split would otherwise add an empty string and the
    // count would be one too high.
    const QStringList lines = run.output.chopped(1).split(u'\n');
    // Periods 0 to 32767 make 32768 rows. With --no-header the first row is period 0, so the index
    // into `lines` is the period itself.
    QCOMPARE(lines.size(), 32768);
    for (int period = 0; period < lines.size(); ++period) {
        const QByteArray sumText = lines[period].section(u'\t', 1).toLatin1();
        float readBack = 0.0f;
        std::from_chars(sumText.begin(), sumText.end(), readBack);
        // The arguments are loan 1500, rate 1, tax 0.13: rate before tax, unlike on the command
        // line above.
        const core::SumResult expected = core::s(1500.0f, 1.0f, 0.13f, float(period));
        // The two singles have to be equal to the last bit, so != is used on them directly. The
        // failing row is printed with its period, as a number alone would not say where in the
        // table it stood.
        if (readBack != expected.value || sumText.contains('E'))
            QFAIL(qPrintable(QStringLiteral("period %1: %2").arg(period).arg(lines[period])));
    }
}

void TestCommandAnswers::jsonReadBack_data()
{
    QTest::addColumn<QStringList>("texts"); // loan, tax, periods, rate
    QTest::newRow("1261") << QStringList{"1000", "0.13", "3", "0.1"};
    QTest::newRow("a sum above 10^7") << QStringList{"100000", "0.13", "32767", "0.1"};
    QTest::newRow("decimals everywhere") << QStringList{"1234.5", "0.13", "40", "0.0137"};
    // The rates of this row are both above 1, so the runs also warn on standard error, which this
    // test does not compare.
    QTest::newRow("a negative sum") << QStringList{"1000", "13", "3", "10"};
}

// The JSON answers read back with Qt's reader: the inputs as used and each sum, as numbers
// that give back the same singles.
void TestCommandAnswers::jsonReadBack()
{
    QFETCH(QStringList, texts);
    const float loan = core::DoubleToSingle(input::NumberOf(texts[0]));
    const float tax = core::DoubleToSingle(input::NumberOf(texts[1]));
    const int periods = texts[2].toInt();
    const float rate = core::DoubleToSingle(input::NumberOf(texts[3]));
    const QStringList loanArguments =
        sum(qPrintable(texts[0]), qPrintable(texts[1]), qPrintable(texts[2]), qPrintable(texts[3]))
            .mid(1);
    // Checks the inputs as the answer repeats them, for the sum and for the table alike. A
    // QCOMPARE failing in here returns from the lambda alone: the test counts as failed, yet the
    // lines after the call still run.
    const auto checkInputs = [&](const QJsonObject &object) {
        // JSON numbers are read as doubles and narrowed to a single before the comparison, which
        // is what a reader has to do to get the program's own value back.
        QCOMPARE(float(object.value("loan").toDouble()), loan);
        QCOMPARE(float(object.value("tax").toDouble()), tax);
        QCOMPARE(object.value("periods").toInt(-1), periods);
        QCOMPARE(float(object.value("rate").toDouble()), rate);
    };

    const Run one = runAccrual(QStringList{"--sum", "--json"} + loanArguments, Language::English);
    QCOMPARE(one.exitCode, 0);
    QJsonParseError problem;
    const QJsonDocument sumDocument = QJsonDocument::fromJson(one.output.toUtf8(), &problem);
    QVERIFY2(problem.error == QJsonParseError::NoError, qPrintable(problem.errorString()));
    checkInputs(sumDocument.object());
    QCOMPARE(float(sumDocument.object().value("sum").toDouble()),
             core::s(loan, rate, tax, float(periods)).value);
    // The object and its closing line break make up the whole output, so a script can read it as
    // one line.
    QCOMPARE(one.output.count(u'\n'), 1);

    // The table is asked for in Russian while the checks stay the same, so translated keys or
    // decimal commas would fail here.
    const Run table =
        runAccrual(QStringList{"--values", "--json"} + loanArguments, Language::Russian);
    QCOMPARE(table.exitCode, 0);
    const QJsonDocument tableDocument = QJsonDocument::fromJson(table.output.toUtf8(), &problem);
    QVERIFY2(problem.error == QJsonParseError::NoError, qPrintable(problem.errorString()));
    checkInputs(tableDocument.object());
    const QJsonArray rows = tableDocument.object().value("values").toArray();
    // Period 0, the loan itself, is a row as well, so 3 periods give 4 rows. The size is compared
    // before the loop below indexes into the array.
    QCOMPARE(rows.size(), periods + 1);
    for (int period = 0; period <= periods; ++period) {
        const QJsonObject row = rows[period].toObject();
        // The default of -1 matters for the first row: a missing or mistyped key read as 0 would
        // pass there for period 0.
        QCOMPARE(row.value("period").toInt(-1), period);
        if (float(row.value("sum").toDouble()) != core::s(loan, rate, tax, float(period)).value)
            QFAIL(qPrintable(QStringLiteral("period %1").arg(period)));
    }
}

// Rows for --sum --batch: the bytes on standard input against both outputs. An answered line comes
// back with its sum in a further field, a refused one with the reason in that place, and the
// reason goes to standard error as well, with the line's number.
void TestCommandAnswers::batch_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    const QStringList batch{"--sum", "--batch"};
    const QString none;
    QTest::newRow("good lines, tab-separated")
        << batch << QByteArray("1000\t0.13\t3\t0.1\n100\t0.2\t12\t0.05\n") << 0
        << "1000\t0.13\t3\t0.1\t1261\n100\t0.2\t12\t0.05\t148\n"
        << none;
    // Two things at once: the header is answered with a title for the sum's column, and a last
    // line that ends without a line break is still calculated and gets one in the output.
    QTest::newRow("a header line written back with the sum's column, the last line unended")
        << batch << QByteArray("loan\ttax\tperiods\trate\n1000\t0.13\t3\t0.1") << 0
        << "loan\ttax\tperiods\trate\tAccrued sum\n1000\t0.13\t3\t0.1\t1261\n"
        << none;
    // Past the first line, words are no header but a loan that cannot be read. Fields are named
    // without dashes in these messages, as no option was typed.
    QTest::newRow("a header only on the first line")
        << batch << QByteArray("1000\t0.13\t3\t0.1\nloan\ttax\tperiods\trate\n") << 1
        << "1000\t0.13\t3\t0.1\t1261\n"
           "loan\ttax\tperiods\trate\t'loan' takes a plain decimal number: digits with at most "
           "one point, not 'loan'\n"
        << "accrual: line 2: 'loan' takes a plain decimal number: digits with at most one point, "
           "not 'loan'\n";
    // Four of the five lines are refused, each for its own reason, and the fourth is still
    // answered. One refused line is enough for exit 1. The short last line is padded with empty
    // fields, so its message stands in the fifth column like the others.
    QTest::newRow("refused lines in place, the others go on")
        << batch
        << QByteArray("1000\t0\t3\t0.1\n1.000.000\t0.13\t3\t0.1\n1000\t0.13\t2.5\t0.1\n"
                      "1000\t0.13\t3\t0.1\n1\t2\n")
        << 1
        << "1000\t0\t3\t0.1\ttax: The parameters of the calculation are not set\n"
           "1.000.000\t0.13\t3\t0.1\t'loan' takes a plain decimal number: digits with at most "
           "one point, not '1.000.000'\n"
           "1000\t0.13\t2.5\t0.1\t'periods' takes a whole number of periods: digits only, not "
           "'2.5'\n"
           "1000\t0.13\t3\t0.1\t1261\n"
           "1\t2\t\t\ta line holds 4 fields (loan, tax, periods and rate), not 2\n"
        << "accrual: line 1: tax: The parameters of the calculation are not set\n"
           "accrual: line 2: 'loan' takes a plain decimal number: digits with at most one point, "
           "not '1.000.000'\n"
           "accrual: line 3: 'periods' takes a whole number of periods: digits only, not '2.5'\n"
           "accrual: line 5: a line holds 4 fields (loan, tax, periods and rate), not 2\n";
    QTest::newRow("beyond the range, an overflow and a warning")
        << batch
        << QByteArray("1" + QByteArray(39, '0') + "\t0.13\t3\t0.1\n" + "1" + QByteArray(30, '0') +
                      "\t0.5\t1\t1000000000\n1000\t13\t3\t0.1\n")
        << 1
        << "1" + QString(39, u'0') + "\t0.13\t3\t0.1\tloan: 1" + QString(39, u'0') +
               Beyond.chopped(1) + "\n1" + QString(30, u'0') +
               "\t0.5\t1\t1000000000\tOverflow: Calculation error!\n1000\t13\t3\t0.1\t-2600\n"
        << "accrual: line 1: loan: 1" + QString(39, u'0') + Beyond +
               "accrual: line 2: rate 1000000000 is read as 100000000000 %; rates are fractions "
               "(10000000 is 1000000000 %)\naccrual: line 2: Overflow: Calculation error!\n"
               "accrual: line 3: tax 13 is read as 1300 %; rates are fractions (0.13 is 13 %)\n";
    // Quotes that a field does not need are dropped and the lines end in LF alone. What is written
    // back is the fields as read, not the input's bytes.
    QTest::newRow("--csv from a spreadsheet: CRLF, quotes")
        << QStringList{"--sum", "--batch", "--csv"}
        << QByteArray("\"Loan\",\"Tax\",\"Periods\",\"Rate\"\r\n\"1000\",0.13,3,0.1\r\n") << 0
        << "Loan,Tax,Periods,Rate,Accrued sum\n1000,0.13,3,0.1,1261\n"
        << none;
    // The message holds commas of its own and so has to be quoted, or it would spill into further
    // columns. The empty field before it fills the place of the missing rate.
    QTest::newRow("--csv quotes a message with a comma")
        << QStringList{"--sum", "--batch", "--csv"} << QByteArray("1,2,3\n") << 1
        << "1,2,3,,\"a line holds 4 fields (loan, tax, periods and rate), not 3\"\n"
        << "accrual: line 1: a line holds 4 fields (loan, tax, periods and rate), not 3\n";
    // 285172896 has nine digits. It is the single nearest to the sum, since singles of this size
    // lie 32 apart, which is why it does not end in 900.
    QTest::newRow("--exact") << QStringList{"--sum", "--batch", "--exact"}
                             << QByteArray("100000\t0.13\t32767\t0.1\n") << 0
                             << "100000\t0.13\t32767\t0.1\t285172896\n"
                             << none;
    // Each object has its numbers as read and, in "typed", the texts they came from. Exactly one
    // of "sum" and "error" is null in both lines. The zero tax was read, so it stands as 0 even
    // though it is refused.
    QTest::newRow("--json, one object a line")
        << QStringList{"--sum", "--batch", "--json"}
        << QByteArray("1000\t0.13\t3\t0.1\n1\t0\t1\t1\n") << 1
        << "{\"error\":null,\"line\":1,\"loan\":1000,\"periods\":3,\"rate\":0.1,\"sum\":1261,"
           "\"tax\":0.13,\"typed\":{\"loan\":\"1000\",\"periods\":\"3\",\"rate\":\"0.1\","
           "\"tax\":\"0.13\"}}\n"
           "{\"error\":\"tax: The parameters of the calculation are not set\",\"line\":2,"
           "\"loan\":1,\"periods\":1,\"rate\":1,\"sum\":null,\"tax\":0,\"typed\":{\"loan\":\"1\","
           "\"periods\":\"1\",\"rate\":\"1\",\"tax\":\"0\"}}\n"
        << "accrual: line 2: tax: The parameters of the calculation are not set\n";
    // A line past the limit has no fields to write back, so four empty ones stand before the
    // message. Reading then goes on at the next line, which is answered as usual.
    QTest::newRow("a line too long to read")
        << batch << QByteArray(5000, '1') + "\n1000\t0.13\t3\t0.1\n"
        << 1 << "\t\t\t\ta line longer than 4096 bytes is not read\n1000\t0.13\t3\t0.1\t1261\n"
        << "accrual: line 1: a line longer than 4096 bytes is not read\n";
    // Empty input is no error: a script that filters its loans down to none gets empty output and
    // exit 0.
    QTest::newRow("no lines at all") << batch << QByteArray() << 0 << none << none;
}

// As checkRun(), with the row's input on top and English throughout, so these rows have no
// language column.
void TestCommandAnswers::batch()
{
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);
    const Run run = runAccrual(arguments, Language::English, {}, input);
    QCOMPARE(run.error, error);
    QCOMPARE(run.output, output);
    QCOMPARE(run.exitCode, exitCode);
}

// A coprocess that writes a line and waits for its answer gets it: the answer is written
// before the next line is read.
void TestCommandAnswers::batchAnswersEachLineBeforeTheNext()
{
    // Started directly, since runAccrual() closes the input before it reads any output. Here the
    // input has to stay open while the answer is awaited.
    QProcess process;
    process.setProcessEnvironment(scriptEnvironment(Language::English));
    process.start(QStringLiteral(ACCRUAL_BINARY),
                  {QStringLiteral("--sum"), QStringLiteral("--batch")});
    QVERIFY(process.waitForStarted());
    process.write("1000\t0.13\t3\t0.1\n");
    QByteArray answer;
    // An answer may come in pieces, so they are gathered up to the line break. If the program held
    // its output back until more input came, the wait would run out after ten seconds and the
    // comparison below would fail on an incomplete answer.
    while (!answer.endsWith('\n') && process.waitForReadyRead(10000))
        answer += process.readAllStandardOutput();
    QCOMPARE(answer, QByteArray("1000\t0.13\t3\t0.1\t1261\n"));
    process.write("100\t0.2\t12\t0.05\n");
    // Cleared so that the loop does not stop at the line break of the first answer.
    answer.clear();
    while (!answer.endsWith('\n') && process.waitForReadyRead(10000))
        answer += process.readAllStandardOutput();
    QCOMPARE(answer, QByteArray("100\t0.2\t12\t0.05\t148\n"));
    // Closing the input is what ends the batch; until then the program waits for another line.
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(10000));
    QCOMPARE(process.exitCode(), 0);
}

// What a spreadsheet and a script read back: the first line's part, a byte-order mark, blank
// lines, and the texts of refused fields as the output and the messages show them.
void TestCommandAnswers::batchAsASpreadsheetWritesIt_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    const QStringList tsv{"--sum", "--batch"};
    const QStringList csv{"--sum", "--batch", "--csv"};
    const auto en = Language::English;
    const QString none;
    // The start of the refusal for a loan. Rows append the quoted text themselves, because the
    // escaping inside the quotes is what many of them are about.
    const QString takesDecimal =
        QStringLiteral("'loan' takes a plain decimal number: digits with at most one point, not ");
    // One bad field among numbers does not make a header. Taken for one, the loan would have
    // vanished from the answers without a message.
    QTest::newRow("a mistyped first line is a loan refused, not a header")
        << tsv << en << QByteArray("1000\t0.13\t3\t0.1x\n2000\t0.13\t3\t0.1\n") << 1
        << "1000\t0.13\t3\t0.1x\t'rate' takes a plain decimal number: digits with at most one "
           "point, not '0.1x'\n2000\t0.13\t3\t0.1\t2522\n"
        << "accrual: line 1: 'rate' takes a plain decimal number: digits with at most one point, "
           "not '0.1x'\n";
    // The bad field is the first one here, where a header would have its word, yet the line is
    // still refused as a loan.
    QTest::newRow("1e3 on the first line is a loan refused")
        << tsv << en << QByteArray("1e3\t0.13\t3\t0.1\n") << 1
        << "1e3\t0.13\t3\t0.1\t" + takesDecimal + "'1e3'\n"
        << "accrual: line 1: " + takesDecimal + "'1e3'\n";
    // The mark is dropped and not written back, and it does not make the loan unreadable. The
    // literal is in two parts because a hex escape takes in all hex digits after it: "\xbf1000"
    // would be a single escape.
    QTest::newRow("a byte-order mark before the first loan") << csv << en
                                                             << QByteArray("\xef\xbb\xbf"
                                                                           "1000,0.13,3,0.1\n")
                                                             << 0 << "1000,0.13,3,0.1,1261\n"
                                                             << none;
    QTest::newRow("a byte-order mark before the header")
        << csv << en
        << QByteArray("\xef\xbb\xbf"
                      "loan,tax,periods,rate\n1000,0.13,3,0.1\n")
        << 0 << "loan,tax,periods,rate,Accrued sum\n1000,0.13,3,0.1,1261\n"
        << none;
    // The header is known without its words being English, and the title added to it follows the
    // language of the run, not that of the header.
    QTest::newRow("a Cyrillic header, the sum's column named in Russian")
        << tsv << Language::Russian
        << QByteArray("Сумма\tНалог\tПериоды\tСтавка\n1000\t0.13\t3\t0.1\n") << 0
        << "Сумма\tНалог\tПериоды\tСтавка\tНаращенная сумма\n1000\t0.13\t3\t0.1\t1261\n"
        << none;
    QTest::newRow("blank lines stay, the numbers count them")
        << tsv << en << QByteArray("loan\ttax\tperiods\trate\n\n1000\t0.13\t3\t0.1\r\n\r\n1\t2\n")
        << 1
        << "loan\ttax\tperiods\trate\tAccrued sum\n\n1000\t0.13\t3\t0.1\t1261\n\n"
           "1\t2\t\t\ta line holds 4 fields (loan, tax, periods and rate), not 2\n"
        << "accrual: line 5: a line holds 4 fields (loan, tax, periods and rate), not 2\n";
    QTest::newRow("too few fields, told in Russian")
        << tsv << Language::Russian << QByteArray("1000\t0.13\n") << 1
        << "1000\t0.13\t\t\tв строке нужны 4 поля (сумма, налог, периоды, ставка), а не 2\n"
        << "accrual: строка 1: в строке нужны 4 поля (сумма, налог, периоды, ставка), а не 2\n";
    // The field reads as 1"0. In the CSV output both the field and the message that quotes it
    // double the quote again, while standard error shows it once, as it is no CSV.
    QTest::newRow("a refused field's quotes doubled again in CSV")
        << csv << en << QByteArray("\"1\"\"0\",0.13,3,0.1\n") << 1
        << "\"1\"\"0\",0.13,3,0.1,\"" + takesDecimal + "'1\"\"0'\"\n"
        << "accrual: line 1: " + takesDecimal + "'1\"0'\n";
    const QByteArray loan = "\t0.13\t3\t0.1";
    // Exactly 4096 bytes without the line break: 4081 zeros, the four of "1000" and the eleven of
    // the other fields. Leading zeros leave the loan at 1000, so the sum is the familiar 1261.
    const QByteArray longest = QByteArray(4096 - 4 - loan.size(), '0') + "1000" + loan;
    QTest::newRow("the longest line read whole") << tsv << en << longest + "\n"
                                                 << 0 << QString::fromLatin1(longest) + "\t1261\n"
                                                 << none;
    // One more zero in front makes 4097 bytes. The number would still be 1000, so the length alone
    // is what refuses it.
    QTest::newRow("a byte longer is refused")
        << tsv << en << "0" + longest + "\n"
        << 1 << "\t\t\t\ta line longer than 4096 bytes is not read\n"
        << "accrual: line 1: a line longer than 4096 bytes is not read\n";
    // Control characters are written back escaped in the output too, not just in the message, so
    // showing the answers in a terminal cannot set its title.
    QTest::newRow("ESC and BEL in a field escaped")
        << tsv << en << QByteArray("1\x1b]0;title\x07\t0.13\t3\t0.1\n") << 1
        << "1\\033]0;title\\a\t0.13\t3\t0.1\t" + takesDecimal + "'1\\033]0;title\\a'\n"
        << "accrual: line 1: " + takesDecimal + "'1\\033]0;title\\a'\n";
    // The length of 31 is given because the data holds a NUL, at which a plain C string would end:
    // 16 bytes for the first line, 15 for the second. Keep it in step with the text. A CR inside a
    // field is data and is escaped as \r, unlike one at the end of a line.
    QTest::newRow("NUL and CR in fields escaped, each message a line")
        << tsv << en
        << QByteArray("10\x00"
                      "0\t0.13\t3\t0.1\n1\r0\t0.13\t3\t0.1\n",
                      31)
        << 1
        << "10\\0000\t0.13\t3\t0.1\t" + takesDecimal + "'10\\0000'\n1\\r0\t0.13\t3\t0.1\t" +
               takesDecimal + "'1\\r0'\n"
        << "accrual: line 1: " + takesDecimal + "'10\\0000'\naccrual: line 2: " + takesDecimal +
               "'1\\r0'\n";
}

void TestCommandAnswers::batchAsASpreadsheetWritesIt()
{
    QFETCH(QStringList, arguments);
    QFETCH(Language, language);
    QFETCH(QByteArray, input);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);
    const Run run = runAccrual(arguments, language, {}, input);
    QCOMPARE(run.error, error);
    // Compared as bytes, since decoding drops a byte-order mark and would hide one the program had
    // written.
    QCOMPARE(run.outputBytes, output.toUtf8());
    QCOMPARE(run.exitCode, exitCode);
}

// Every --json line read back by Qt's reader has the same keys with the same types: a field
// that did not read is null with its text in "typed", never a string where others have a number.
void TestCommandAnswers::batchJsonLinesOfOneShape()
{
    const QByteArray input = "loan\ttax\tperiods\trate\n"
                             "1000\t0.13\t3\t0.1\n"
                             "1e3\t0.13\t3\t0.1\n"
                             "\n"
                             "1" +
                             QByteArray(30, '0') +
                             "\t0.5\t1\t1000000000\n"
                             "1000\t0.13\t2.5\n" +
                             QByteArray(5000, '1') + "\n";
    const Run run = runAccrual({"--sum", "--batch", "--json"}, Language::English, {}, input);
    QCOMPARE(run.exitCode, 1);
    const QStringList lines = run.output.split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 5);
    // No line for the header or the blank line: each object carries its line's number.
    QVERIFY(!run.output.contains(QLatin1String("\n\n")));
    // In alphabetical order, as QJsonObject::keys() returns them, so the lists can be compared
    // directly.
    const QStringList keys{"error", "line", "loan", "periods", "rate", "sum", "tax", "typed"};
    // A missing key reads as undefined, which is neither a number nor null, so it fails here as
    // well.
    const auto numberOrNull = [](const QJsonValue &value) {
        return value.isDouble() || value.isNull();
    };
    std::vector<QJsonObject> objects;
    for (const QString &line : lines) {
        QJsonParseError problem;
        const QJsonDocument document = QJsonDocument::fromJson(line.toUtf8(), &problem);
        QVERIFY2(problem.error == QJsonParseError::NoError && document.isObject(),
                 qPrintable(line));
        const QJsonObject object = document.object();
        QCOMPARE(object.keys(), keys);
        QVERIFY2(object.value("line").isDouble(), qPrintable(line));
        for (const char *key : {"loan", "tax", "periods", "rate", "sum"})
            QVERIFY2(numberOrNull(object.value(key)), qPrintable(line));
        QVERIFY2(object.value("error").isString() || object.value("error").isNull(),
                 qPrintable(line));
        const QJsonObject typed = object.value("typed").toObject();
        QCOMPARE(typed.keys(), (QStringList{"loan", "periods", "rate", "tax"}));
        // Iterates over the values of "typed": each is the text of a field, or null where the line
        // had no such field to show.
        for (const QJsonValue &text : typed)
            QVERIFY2(text.isString() || text.isNull(), qPrintable(line));
        objects.push_back(object);
    }
    QCOMPARE(objects[0].value("line").toInt(), 2);
    QCOMPARE(objects[0].value("sum").toDouble(), 1261.0);
    QVERIFY(objects[0].value("error").isNull());
    // The loan that could not be read is null, with its text kept in "typed". The tax beside it
    // was read and stays a number, so a refusal does not blank the whole line.
    QCOMPARE(objects[1].value("line").toInt(), 3);
    QVERIFY(objects[1].value("loan").isNull());
    QCOMPARE(objects[1].value("typed").toObject().value("loan").toString(), QStringLiteral("1e3"));
    QCOMPARE(float(objects[1].value("tax").toDouble()), 0.13f);
    QVERIFY(objects[1].value("sum").isNull());
    QVERIFY(objects[1].value("error").toString().contains(QLatin1String("'1e3'")));
    QCOMPARE(objects[2].value("line").toInt(), 5);
    QCOMPARE(objects[2].value("error").toString(), QStringLiteral("Overflow: Calculation error!"));
    QCOMPARE(objects[2].value("rate").toDouble(), 1e9);
    // Two kinds of null meet here. The periods were typed and refused, so "typed" has "2.5"; the
    // rate was not there at all, so it is null in both places.
    QCOMPARE(objects[3].value("line").toInt(), 6);
    QVERIFY(objects[3].value("periods").isNull());
    QVERIFY(objects[3].value("rate").isNull());
    QVERIFY(objects[3].value("typed").toObject().value("rate").isNull());
    QCOMPARE(objects[3].value("typed").toObject().value("periods").toString(),
             QStringLiteral("2.5"));
    // Nothing of an overlong line is kept, so even its first field has no text in "typed". The
    // line number and the error are what is left to find it by.
    QCOMPARE(objects[4].value("line").toInt(), 7);
    QVERIFY(objects[4].value("loan").isNull());
    QVERIFY(objects[4].value("typed").toObject().value("loan").isNull());
    QCOMPARE(objects[4].value("error").toString(),
             QStringLiteral("a line longer than 4096 bytes is not read"));
}

// A value is echoed escaped and short: no control character reaches the terminal, and every
// message is one line.
void TestCommandAnswers::messagesOneLineAndShort_data()
{
    runColumns();
    const auto en = Language::English;
    const QString none;
    const QString takesDecimal = QStringLiteral(
        "accrual: '--loan' takes a plain decimal number: digits with at most one point, not ");
    // The escape character comes out as its octal code \033, and the rest of the sequence as plain
    // text. The last character of the value, the 5, shows that nothing after the escape is lost.
    QTest::newRow("ESC clearing the screen") << sum("\x1b[2J5", "0.13", "3", "0.1") << en << 2
                                             << none << takesDecimal + "'\\033[2J5'" + Hint;
    QTest::newRow("a line break in a value")
        << sum("5\n1", "0.13", "3", "0.1") << en << 2 << none << takesDecimal + "'5\\n1'" + Hint;
    // The typed backslash is doubled, so an escape the program wrote cannot be confused with one
    // the user typed.
    QTest::newRow("CR, tab and a backslash") << sum("5\r\t\\1", "0.13", "3", "0.1") << en << 2
                                             << none << takesDecimal + "'5\\r\\t\\\\1'" + Hint;
    // U+009B is a control character that takes two bytes in UTF-8, C2 9B, shown as \302\233. The 1
    // after them belongs to the value. A check on single bytes below 0x20 would not catch it.
    QTest::newRow("a C1 control character")
        << sum("5\xc2\x9b"
               "1",
               "0.13", "3", "0.1")
        << en << 2 << none << takesDecimal + "'5\\302\\2331'" + Hint;
    // Both break a line for software that follows Unicode, though neither is a \n. U+2028 becomes
    // \342\200\250 and U+0085 becomes \302\205, so the message stays one line there too.
    QTest::newRow("a line separator and NEL")
        << sum("5\xe2\x80\xa8"
               "1\xc2\x85",
               "0.13", "3", "0.1")
        << en << 2 << none << takesDecimal + "'5\\342\\200\\2501\\302\\205'" + Hint;
    // The x at the far end makes the value malformed but falls outside the 40 characters shown.
    QTest::newRow("10000 digits shortened")
        << sum(qPrintable(QString(10000, u'9') + u'x'), "0.13", "3", "0.1") << en << 2 << none
        << takesDecimal + "'" + QString(40, u'9') + "...'" + Hint;
    // Digits alone this time, so the value is well formed and refused for its range. The Russian
    // text marks the cut with a single "…" where the English one has three points.
    QTest::newRow("10000 digits beyond the range shortened in Russian")
        << sum(qPrintable(QString(10000, u'9')), "0.13", "3", "0.1") << Language::Russian << 1
        << none
        << "accrual: --loan: " + QString(40, u'9') +
               "… — за пределами чисел одинарной точности (до 3.4E+38)\n";
    // Names of unknown options are escaped like values. This is the row without sum(), as the text
    // stands where an option is expected.
    QTest::newRow("an unknown option with ESC")
        << QStringList{"--\x1b]0;x\x07"} << en << 2 << none
        << "accrual: unknown option '--\\033]0;x\\a'" + Hint;
}

namespace {

// The shortest digits in fixed notation that read back as value, written apart from the
// program: the C library's correctly rounded "%.*f" at ever more places, read back by strtof.
// At a given number of places "%.*f" is the nearest such decimal, so among the shortest it is
// the one nearest value (from 2^24, value's exact digits).
// The C library's numbers read and written with a point, whatever locale the test process
// was given (QCoreApplication takes the user's, and de_DE writes "104,35").
class PointNumbers
{
public:
    // uselocale changes the locale of the calling thread alone and returns the one in force
    // before. The order of the members matters: m_c is declared first and therefore exists when
    // m_previous is set from it.
    PointNumbers() : m_c(newlocale(LC_ALL_MASK, "C", nullptr)), m_previous(uselocale(m_c)) {}
    ~PointNumbers()
    {
        // The old locale has to be back in force before m_c is freed, since a locale in use must
        // not be freed.
        uselocale(m_previous);
        freelocale(m_c);
    }
    // A copy would restore and free the same locale a second time.
    PointNumbers(const PointNumbers &) = delete;
    PointNumbers &operator=(const PointNumbers &) = delete;

private:
    locale_t m_c;
    locale_t m_previous;
};

// Needs a PointNumbers alive in the caller, as both snprintf and strtof follow the thread's
// locale. For 104.35 it tries "104" and "104.3", which read back as other singles, and returns
// "104.35" at two places.
std::string shortestFixed(float value)
{
    // Large enough for the longest text the loop can write: a sign, 39 digits before the point,
    // the point and 59 places after it make 100 characters.
    std::array<char, 128> text{};
    for (int places = 0; places < 60; ++places) {
        std::snprintf(text.data(), text.size(), "%.*f", places, double(value));
        if (std::strtof(text.data(), nullptr) == value)
            return text.data();
    }
    // An empty text when 59 places were not enough; the comparison with the printed answer then
    // fails.
    return {};
}

} // namespace

void TestCommandAnswers::exactIsTheShortestFixedDigits_data()
{
    QTest::addColumn<QStringList>("texts"); // loan, tax, periods, rate
    QTest::newRow("1261") << QStringList{"1000", "0.13", "3", "0.1"};
    QTest::newRow("104.35, decimals") << QStringList{"100", "0.13", "1", "0.05"};
    QTest::newRow("a third") << QStringList{"1", "0.5", "1", "0.33333334"};
    // From 2^24 on a single is a whole number, so the loop in shortestFixed() stops at zero places
    // with all of the value's digits, where fewer digits padded with zeros could also read back.
    QTest::newRow("285172896, above 2^24") << QStringList{"100000", "0.13", "32767", "0.1"};
    QTest::newRow("42860942, above 2^24") << QStringList{"1500", "0.13", "32767", "1"};
    // 900000000000 * (1 + 1000 * 0.9 * 0.9) is about 7.3 * 10^14, close under the bound where
    // --exact changes to an exponent.
    QTest::newRow("below 10^15") << QStringList{"900000000000", "0.1", "1000", "0.9"};
    QTest::newRow("a tiny sum") << QStringList{"0.00001", "0.5", "1", "0.1"};
    QTest::newRow("a negative sum") << QStringList{"1000", "13", "3", "10"};
    // 10^30 * (1 - 12) is about -1.1 * 10^31. The sign has to be left out when the digits of the
    // exponent form are counted.
    QTest::newRow("a huge negative sum, in exponent form")
        << QStringList{"1" + QString(30, u'0'), "13", "1", "1"};
    QTest::newRow("a huge sum, in exponent form")
        << QStringList{"1" + QString(20, u'0'), "0.5", "1", "0.1"};
}

// --exact against digits found apart from the program, of the sum found apart from it.
void TestCommandAnswers::exactIsTheShortestFixedDigits()
{
    QFETCH(QStringList, texts);
    // Reads and rounds the text with the test's reference arithmetic, not with input::NumberOf and
    // core::DoubleToSingle, so an error in those cannot cancel itself out here.
    const auto single = [](const QString &text) {
        return support::reference::RoundToSingle(
            support::reference::ReadDecimal(text.toStdU16String()));
    };
    const support::reference::Sum expected = support::reference::AccruedSum(
        single(texts[0]), single(texts[3]), single(texts[1]), texts[2].toFloat());
    // Has to stay alive to the end of the test: shortestFixed() as well as the strtof and snprintf
    // calls further down need the point.
    const PointNumbers pointNumbers;
    // Checked before the value is used. The failures are compared as int so that a mismatch is
    // printed as numbers.
    QCOMPARE(int(expected.failure), int(support::reference::Failure::None));
    const Run run =
        runAccrual(QStringList{"--sum", "--exact"} + sum(qPrintable(texts[0]), qPrintable(texts[1]),
                                                         qPrintable(texts[2]), qPrintable(texts[3]))
                                                         .mid(1),
                   Language::English);
    QCOMPARE(run.exitCode, 0);
    const QByteArray printed = run.output.toLatin1();
    // Below the bound the text has to match digit for digit, including the line break, and the
    // test ends here. The rest deals with the exponent form alone.
    if (std::fabs(expected.value) < 1e15f) {
        QCOMPARE(printed, QByteArray::fromStdString(shortestFixed(expected.value)) + '\n');
        return;
    }
    // From 10^15 the exponent form, with the fewest digits that read back.
    QVERIFY2(QRegularExpression(QStringLiteral("^-?[1-9](\\.[0-9]*[1-9])?e[+][0-9]+\n$"))
                 .match(run.output)
                 .hasMatch(),
             printed.constData());
    QCOMPARE(std::strtof(printed.constData(), nullptr), expected.value);
    // Looks for the fewest digits that still read back as the value. Nine are enough for any
    // single, so when none of 1 to 8 fits there is nothing shorter to hold the answer to.
    for (int digits = 1; digits < 9; ++digits) {
        std::array<char, 64> shorter{};
        std::snprintf(shorter.data(), shorter.size(), "%.*e", digits - 1, double(expected.value));
        if (std::strtof(shorter.data(), nullptr) == expected.value) {
            // Counts the printed digits as the characters before the "e", less the sign and the
            // point. "1.05e+20" has its "e" at 4, and less the point that is 3; "-1.1e+31" also
            // has it at 4, and less both that is 2.
            QCOMPARE(printed.indexOf('e') - (printed.startsWith('-') ? 1 : 0) -
                         (digits > 1 ? 1 : 0),
                     qsizetype(digits));
            break;
        }
    }
}

void TestCommandAnswers::optionsWithoutADisplay_data()
{
    // Here output and error are regular expressions and not whole texts, and each row lists the
    // variables it needs as "NAME=value".
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    const QString empty = QStringLiteral("^$");
    QTest::newRow("--version") << QStringList{"--version"} << QStringList{"LANG=C.UTF-8"} << 0
                               << "^accrual " ACCRUAL_EXPECTED_VERSION "\n.*GPL.*NO WARRANTY"
                               << empty;
    QTest::newRow("--help in English") << QStringList{"--help"} << QStringList{"LANG=C.UTF-8"} << 0
                                       << "^Usage: accrual .*--version" << empty;
    QTest::newRow("--help under LANG=ru_RU")
        << QStringList{"--help"} << QStringList{"LANG=ru_RU.UTF-8"} << 0
        << "^Использование: accrual .*--version" << empty;
    // LC_MESSAGES outranks LANG for the language of messages, so the help is Russian although LANG
    // is not. The row also covers -h, the short form.
    QTest::newRow("--help under LC_MESSAGES=ru_RU")
        << QStringList{"-h"} << QStringList{"LANG=C.UTF-8", "LC_MESSAGES=ru_RU.UTF-8"} << 0
        << "^Использование: accrual" << empty;
    // In the C locale LANGUAGE is not consulted, so the header is English. The table itself is the
    // plain one: 1 * (1 + 1 * 0.9) = 1.9 after one period.
    QTest::newRow("LC_ALL=C beats LANGUAGE=ru, as gettext has it")
        << QStringList{"--values", "--loan", "1", "--tax", "0.1", "--periods", "1", "--rate", "1"}
        << QStringList{"LC_ALL=C", "LANGUAGE=ru"} << 0 << "^Period\tAccrued sum\n0\t1\n1\t1.9\n$"
        << empty;
    QTest::newRow("LANGUAGE=ru under LANG=POSIX: English")
        << QStringList{"-h"} << QStringList{"LANG=POSIX", "LANGUAGE=ru"} << 0 << "^Usage: accrual"
        << empty;
    // LANGUAGE is a list in order of preference, so "ru:en" takes the Russian. It applies because
    // C.UTF-8, unlike C and POSIX, is not a locale that switches it off.
    QTest::newRow("LANGUAGE=ru under a Russian-less UTF-8 locale: Russian")
        << QStringList{"-h"} << QStringList{"LANG=C.UTF-8", "LANGUAGE=ru:en"} << 0
        << "^Использование: accrual" << empty;
    // The opposite case: LANGUAGE wins over a Russian LANG.
    QTest::newRow("--help with LANGUAGE=en before a Russian LANG")
        << QStringList{"--help"} << QStringList{"LANG=ru_RU.UTF-8", "LANGUAGE=en"} << 0
        << "^Usage: accrual" << empty;
    // A locale the system has not generated (no territory XX exists) or LC_ALL=C: the language
    // is still the locale's, and standard error holds the program's own lines, none of Qt's
    // (the window's platform check loads Qt's plugins, whose debugging output is turned off).
    QTest::newRow("a Russian locale the system lacks: Russian, nothing else on standard error")
        << QStringList{"--values", "--loan", "1", "--tax", "0.1", "--periods", "1", "--rate", "1"}
        << QStringList{"LANG=ru_XX.UTF-8"} << 0 << "^Период\tНаращенная сумма\n0\t1\n1\t1.9\n$"
        << empty;
    QTest::newRow("a Russian locale the system lacks: the usage error alone")
        << QStringList{"-q"} << QStringList{"LANG=ru_XX.UTF-8"} << 2 << empty
        << "^accrual: неизвестный параметр «-q»; справка: accrual --help\n$";
    // This run goes as far as looking for a platform plugin, so QT_DEBUG_PLUGINS is set to 0. With
    // scriptEnvironment's 1, Qt's own lines would stand beside the refusal that the pattern wants
    // alone.
    QTest::newRow("a Russian locale the system lacks: the window's refusal alone")
        << QStringList{} << QStringList{"LC_ALL=ru_XX.UTF-8", "DISPLAY=:4095", "QT_DEBUG_PLUGINS=0"}
        << 1 << empty << "^accrual: окну негде открыться: X-сервер не отвечает по DISPLAY=:4095\n$";
    QTest::newRow("LC_ALL=C over a Russian LANG: the usage error alone, in English")
        << QStringList{"--no-such-option"} << QStringList{"LC_ALL=C", "LANG=ru_RU.UTF-8"} << 2
        << empty << "^accrual: unknown option '--no-such-option'; try 'accrual --help'\n$";
    QTest::newRow("unknown option")
        << QStringList{"--no-such-option"} << QStringList{"LANG=C.UTF-8"} << 2 << empty
        << "^accrual: unknown option '--no-such-option'; try "
           "'accrual --help'\n$";
    QTest::newRow("unknown option in Russian")
        << QStringList{"-q"} << QStringList{"LANG=ru_RU.UTF-8"} << 2 << empty
        << "^accrual: неизвестный параметр «-q»; справка: accrual --help\n$";
    // Qt's options must reach Qt, not be refused as a usage error: a platform Qt has no
    // plugin for is named in the program's one line, exit 1, where Qt would abort.
    QTest::newRow("-platform handed to Qt")
        << QStringList{"-platform", "no-such-platform"} << QStringList{} << 1 << empty
        << "no platform plugin .no-such-platform.";
    // The plugin is found here and the server is what fails, so the message names the variable and
    // its value as PlatformRefusal's `where` gives them. The start is left open for the same
    // reason as above.
    QTest::newRow("a display named where no X server answers")
        << QStringList{} << QStringList{"DISPLAY=:4095"} << 1 << empty
        << "accrual: the window has nowhere to open: no X server answers at DISPLAY=:4095\n$";
}

// The answers given where no display can be reached and xcb is asked for: one that needed a
// window would fail to connect and abort instead.
void TestCommandAnswers::optionsWithoutADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);
    // The usual environment, but without its LANG, so that the locale is what the row says and
    // nothing else.
    QProcessEnvironment variables = scriptEnvironment(Language::English);
    variables.remove(QStringLiteral("LANG"));
    variables.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Put in last, so a row can override what scriptEnvironment() set. The value is everything
    // after the first "=", and may hold further ones.
    for (const QString &assignment : environment)
        variables.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
    QProcess process;
    process.setProcessEnvironment(variables);
    process.start(QStringLiteral(ACCRUAL_BINARY), arguments);
    QVERIFY(process.waitForFinished(20000));
    const QString out = QString::fromUtf8(process.readAllStandardOutput());
    const QString err = QString::fromUtf8(process.readAllStandardError());
    // 134 is what a shell reports for a program ended by abort (128 + 6). No row expects it, so a
    // crash of whatever kind fails with a number that reads familiar.
    const int code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : 134;
    QCOMPARE(code, exitCode);
    const auto matches = [](const QString &text, const QString &pattern) {
        // The point has to match line breaks too, since patterns such as "^Usage: accrual
        // .*--version" reach across several lines of the help.
        return QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption)
            .match(text)
            .hasMatch();
    };
    QVERIFY2(matches(out, output), qPrintable(out));
    QVERIFY2(matches(err, error), qPrintable(err));
}

void TestCommandAnswers::valuesAreTheWindowsCopy_data()
{
    // TermTexts holds what is typed into the window's fields. Its step has no counterpart among
    // the options of --values, so it goes to the window alone.
    QTest::addColumn<TermTexts>("texts");
    // The lines --values writes on standard error: the warnings, or its refusal of what the
    // window takes.
    QTest::addColumn<QString>("error");
    const QString none;
    QTest::newRow("100, 0.2, 12 periods, 0.05") << TermTexts{.loanSum = "100",
                                                             .taxRate = "0.2",
                                                             .periods = "12",
                                                             .accrualRate = "0.05",
                                                             .step = "1"}
                                                << none;
    QTest::newRow("decimals in every row") << TermTexts{.loanSum = "1234.5",
                                                        .taxRate = "0.13",
                                                        .periods = "40",
                                                        .accrualRate = "0.0137",
                                                        .step = "1"}
                                           << none;
    // The step belongs to the graph. The copied table has to keep to whole periods, or it would
    // have thirty-one rows here against the four that --values prints.
    QTest::newRow("step 0.1, still whole periods") << TermTexts{.loanSum = "1000",
                                                                .taxRate = "0.13",
                                                                .periods = "3",
                                                                .accrualRate = "0.1",
                                                                .step = "0.1"}
                                                   << none;
    // Both rates are above 1. The window's side of the test expects no message box for that, while
    // the command line warns about each on standard error.
    QTest::newRow("falling sums")
        << TermTexts{.loanSum = "1000",
                     .taxRate = "13",
                     .periods = "3",
                     .accrualRate = "10",
                     .step = "1"}
        << QStringLiteral(
               "accrual: --tax 13 читается как 1300 %; ставки — доли (0.13 — это 13 %)\n"
               "accrual: --rate 10 читается как 1000 %; ставки — доли (0.1 — это 10 %)\n");
    // The one case where the two part: the window copies a table with ∞ in it and the command
    // refuses. The test takes its own branch for this row, found by the error's text.
    QTest::newRow("an infinite loan: the window copies ∞, --values refuses")
        << TermTexts{.loanSum = Infinite,
                     .taxRate = "0.13",
                     .periods = "3",
                     .accrualRate = "0.1",
                     .step = "1"}
        << "accrual: --loan: " + Infinite +
               " — за пределами чисел одинарной точности (до 3.4E+38)\n";
    QTest::newRow("32767 periods") << TermTexts{.loanSum = "1234.5",
                                                .taxRate = "0.13",
                                                .periods = "32767",
                                                .accrualRate = "0.0137",
                                                .step = "7"}
                                   << none;
}

// One definition of the table: what «Копировать значения» puts on the clipboard, under a
// locale whose separator is a point, is what --values prints, line for line.
void TestCommandAnswers::valuesAreTheWindowsCopy()
{
    QFETCH(TermTexts, texts);
    QFETCH(QString, error);
    // The window writes numbers by Qt's default locale, so it is set to one with a decimal point
    // before the fixture is built. The program run below keeps the point whatever its language is.
    QLocale::setDefault(QLocale::c());
    WindowFixture w;
    w.graph(texts);
    // No message box has come up, so the window took the values and drew the graph. Without this,
    // a refusal would show later as a puzzling difference between the tables.
    QVERIFY(w.services.boxes.empty());
    // Emptied so that an action that copies nothing cannot pass on text left by an earlier row.
    QGuiApplication::clipboard()->clear();
    w.form->graphReader()->copyValuesAction()->trigger();
    const QStringList copied = QGuiApplication::clipboard()->text().split(u'\n');

    // Run in Russian because the table that the window copies has a Russian header, and the first
    // lines are compared as well.
    const Run run = runAccrual(
        values(texts.loanSum, texts.taxRate, texts.periods, texts.accrualRate), Language::Russian);
    QCOMPARE(run.error, error);
    // The row whose loan is beyond the range. Index 1 is the row of period 0, right after the
    // header, and value() gives an empty text if the copy is shorter than that.
    if (error.contains(QStringLiteral("за пределами"))) {
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.output, QString());
        QVERIFY(copied.value(1).endsWith(QStringLiteral("∞")));
        return;
    }
    QCOMPARE(run.exitCode, 0);
    const QStringList printed = run.output.split(u'\n');
    // The sizes come first, since the loop below uses one index for both lists. Both were split at
    // the line breaks without cutting the end, so a final break that one side lacks shows here
    // too.
    QCOMPARE(printed.size(), copied.size());
    QCOMPARE(printed.front(), QStringLiteral("Период\tНаращенная сумма"));
    for (qsizetype i = 0; i < printed.size(); ++i) {
        QCOMPARE(printed[i], copied[i]);
    }
}

// The longest table comes out whole: 32,768 rows after the header, the last one the
// calculation's sum for 32767 periods.
void TestCommandAnswers::longestTableWhole()
{
    const Run run = runAccrual(values(QStringLiteral("1000"), QStringLiteral("0.13"),
                                      QStringLiteral("32767"), QStringLiteral("0.1")) +
                                   QStringList{QStringLiteral("--csv")},
                               Language::English);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.error, QString());
    const QStringList lines = run.output.chopped(1).split(u'\n');
    // The header is one line more than the 32768 rows, and the first row after it is period 0,
    // which repeats the loan.
    QCOMPARE(lines.size(), 1 + 32768);
    QCOMPARE(lines[1], QStringLiteral("0,1000"));
    // The same sum that --sum gives for 32767 periods, so the end of the table is checked for its
    // value and not just for being there.
    QCOMPARE(lines.back(), QStringLiteral("32767,2851729"));
}

void TestCommandAnswers::failedWriteIsAnError_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QByteArray>("input");
    const QString english = QStringLiteral("accrual: cannot write the output: ");
    QTest::newRow("a sum") << sum("1000", "0.13", "3", "0.1") << Language::English << english
                           << QByteArray();
    // The sum's write can fail as late as the final flush, while a table this long has to be
    // written in part before it is finished. The failure is then met midway and still has to be
    // told once.
    QTest::newRow("a table longer than the buffer")
        << values("1000", "0.13", "32767", "0.1") << Language::English << english << QByteArray();
    QTest::newRow("--help in Russian")
        << QStringList{"--help"} << Language::Russian
        << QStringLiteral("accrual: не удалось записать вывод: ") << QByteArray();
    QTest::newRow("--batch, one line") << QStringList{"--sum", "--batch"} << Language::English
                                       << english << QByteArray("1000\t0.13\t3\t0.1\n");
    // 20000 lines of 16 bytes, each answered with 21, give some 420000 bytes of output, so the
    // batch meets the failing write with much of its input still unread.
    QByteArray many;
    for (int line = 0; line < 20000; ++line)
        many += "1000\t0.13\t3\t0.1\n";
    QTest::newRow("--batch, more lines than the buffer")
        << QStringList{"--sum", "--batch"} << Language::English << english << many;
}

// A report written onto a full disk says so and fails, rather than leaving a cut table.
void TestCommandAnswers::failedWriteIsAnError()
{
    QFETCH(QStringList, arguments);
    QFETCH(Language, language);
    QFETCH(QString, error);
    QFETCH(QByteArray, input);
    // /dev/full takes an open but fails each write as if no space were left. Not every system has
    // it, so the test is skipped where it is missing.
    if (!QFile::exists(QStringLiteral("/dev/full"))) {
        QSKIP("no /dev/full to stand for a full disk");
    }
    const Run run = runAccrual(arguments, language, QStringLiteral("/dev/full"), input);
    // The start alone is compared, because the system's own words for the reason follow and depend
    // on the language.
    QVERIFY2(run.error.startsWith(error), qPrintable(run.error));
    // Said once, however many writes failed.
    QCOMPARE(run.error.count(u'\n'), 1);
    QCOMPARE(run.exitCode, 1);
}

void TestCommandAnswers::fileSizeLimitIsAFailedWrite_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    // The answers to 2000 lines come to about 42000 bytes, well over the limit of 8192 that the
    // test sets.
    QByteArray many;
    for (int line = 0; line < 2000; ++line)
        many += "1000\t0.13\t3\t0.1\n";
    QTest::newRow("a table") << values("1000", "0.13", "32767", "0.1") << QByteArray();
    QTest::newRow("--batch") << QStringList{"--sum", "--batch"} << many;
}

// A file-size limit (ulimit -f) is a write that fails like a full disk's: told in one line and
// exit 1, not the signal that would end the program without a word.
void TestCommandAnswers::fileSizeLimitIsAFailedWrite()
{
    // By default the system ends a process that writes past its file-size limit with a signal. The
    // exit code and the message below can therefore only come about if the program does not let
    // that signal end it.
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString output = dir.filePath(QStringLiteral("out.txt"));
    const Run run = runAccrual(arguments, Language::English, output, input, 8192);
    QCOMPARE(run.error, QStringLiteral("accrual: cannot write the output: File too large\n"));
    QCOMPARE(run.exitCode, 1);
    // Everything up to the limit was written before the failure, so the file holds exactly that
    // many bytes and its size shows that the limit was in force.
    QCOMPARE(QFileInfo(output).size(), 8192);
}

void TestCommandAnswers::closedStandardDescriptorIsAnError_data()
{
    QTest::addColumn<int>("closed");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("error");
    const QString unwritten =
        QStringLiteral("accrual: cannot write the output: Bad file descriptor\n");
    // "1273.61\n" is eight bytes, as many as an event descriptor takes in one write.
    QTest::newRow("a sum of eight bytes, no standard output")
        << STDOUT_FILENO << sum("1010", "0.13", "3", "0.1") << QByteArray() << unwritten;
    // The same closed output met in a batch, where the first answer is what fails to be written.
    QTest::newRow("--batch, no standard output") << STDOUT_FILENO << QStringList{"--sum", "--batch"}
                                                 << QByteArray("1000\t0.13\t3\t0.1\n") << unwritten;
    // With the input closed there is nothing to read from, and the message says so. Taken for an
    // empty input, it would have ended with exit 0 like "no lines at all".
    QTest::newRow("--batch, no standard input")
        << STDIN_FILENO << QStringList{"--sum", "--batch"} << QByteArray()
        << QStringLiteral("accrual: cannot read the input: Bad file descriptor\n");
}

// A script that closes a standard descriptor (accrual >&-) is told so and fails, as the shell's
// own tools do: the answer never lands in a file the program opened on that number.
void TestCommandAnswers::closedStandardDescriptorIsAnError()
{
    QFETCH(int, closed);
    QFETCH(QStringList, arguments);
    QFETCH(QByteArray, input);
    QFETCH(QString, error);
    // Started directly, as runAccrual() has no way to change the child before the program begins.
    QProcess process;
    process.setProcessEnvironment(scriptEnvironment(Language::English));
    // Runs in the child between the fork and the start of the program, after QProcess has put its
    // pipes in place, so the program begins without that descriptor. The number is captured by
    // value, and the modifier does nothing but a system call, as befits code after a fork.
    process.setChildProcessModifier([closed] { ::close(closed); });
    process.start(QStringLiteral(ACCRUAL_BINARY), arguments);
    process.write(input);
    process.closeWriteChannel();
    QVERIFY(process.waitForFinished(20000));
    // A crash would also leave an exit code of some sort, so the way it ended is checked on its
    // own.
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(QString::fromUtf8(process.readAllStandardError()), error);
    QCOMPARE(process.exitCode(), 1);
}

void TestCommandAnswers::windowWithoutADisplayIsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("error");
    const QString english = QStringLiteral(
        "accrual: the window needs a graphical session, and neither DISPLAY nor "
        "WAYLAND_DISPLAY is set; run it under a virtual display: xvfb-run accrual\n");
    const QString russian = QStringLiteral(
        "accrual: окну нужен графический сеанс, а DISPLAY и WAYLAND_DISPLAY не заданы; "
        "запустите его в виртуальном дисплее: xvfb-run accrual\n");
    QTest::newRow("no arguments") << QStringList{} << Language::English << english;
    QTest::newRow("no arguments, in Russian") << QStringList{} << Language::Russian << russian;
    // A session manager starts the program again with -session and an id. Both are Qt's, so they
    // must not be reported as a usage error, and the refusal is the same as with no arguments.
    QTest::newRow("a restored session")
        << QStringList{"-session", "10d4a5e6b7_1234"} << Language::English << english;
    QTest::newRow("Qt's style options")
        << QStringList{"-style", "fusion", "-reverse"} << Language::Russian << russian;
}

// One line and exit 1, where Qt would abort: no plugin is even looked for.
void TestCommandAnswers::windowWithoutADisplayIsRefused()
{
    QFETCH(QStringList, arguments);
    QFETCH(Language, language);
    QFETCH(QString, error);
    // scriptEnvironment() has plugin debugging turned on, and standard error is compared whole. A
    // search for platform plugins before the refusal would add lines and fail the row.
    const Run run = runAccrual(arguments, language);
    QCOMPARE(run.error, error);
    QCOMPARE(run.output, QString());
    QCOMPARE(run.exitCode, 1);
}

void TestCommandAnswers::versionStatesTheLicence_data()
{
    // The expected lines are whole lines of the output, since the test looks them up in the list
    // of lines and not within the text.
    QTest::addColumn<QString>("option");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("licence");
    QTest::addColumn<QString>("warranty");
    QTest::newRow("--version") << "--version" << Language::English
                               << "License GPLv3+: GNU GPL version 3 or later "
                                  "<https://gnu.org/licenses/gpl.html>."
                               << "There is NO WARRANTY, to the extent permitted by law.";
    QTest::newRow("-v in Russian") << "-v" << Language::Russian
                                   << "Лицензия GPLv3+: GNU GPL версии 3 или более поздней "
                                      "версии <https://gnu.org/licenses/gpl.html>."
                                   << "НИКАКИХ ГАРАНТИЙ не предоставляется, насколько это "
                                      "допускает закон.";
}

void TestCommandAnswers::versionStatesTheLicence()
{
    QFETCH(QString, option);
    QFETCH(Language, language);
    QFETCH(QString, licence);
    QFETCH(QString, warranty);
    const Run run = runAccrual({option}, language);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.error, QString());
    const QStringList lines = run.output.split(u'\n');
    QCOMPARE(lines.value(0), QStringLiteral("accrual " ACCRUAL_EXPECTED_VERSION));
    QCOMPARE(lines.value(1), QStringLiteral("Copyright (C) 2026 The Accrual developers"));
    QVERIFY2(lines.contains(licence), qPrintable(run.output));
    QVERIFY2(lines.contains(warranty), qPrintable(run.output));
}

// Makes the application object before the tests run; the clipboard and the window fixture used
// above cannot work without it. The moc file has to be included in this source because the class
// with Q_OBJECT is defined here and not in a header.
QTEST_MAIN(TestCommandAnswers)
#include "test_command_answers.moc"
