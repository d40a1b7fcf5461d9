// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The built program run as a script runs it: no display, no platform it could reach, and
// Qt's plugin loader made to speak, so an answer that touched a window or a platform plugin
// shows in its standard error or its exit status.

#include "app/window/graph_reader.h"
#include "tests/support/window_fixture.h"

#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QLocale>
#include <QProcess>
#include <QtTest>

namespace {

// Starts the built program as a child process and compares its standard output, standard error and
// exit status with what is expected. sum() and values() build argument lists, runAccrual() gives
// the child a controlled environment and locale and returns a Run, and the test methods check that
// Run. Beyond plain answers, the tests hold the printed table against what the real window copies
// to the clipboard, write to a full device, and ask for the window with no display. Status 0 is an
// answer, 1 a refusal or failure, 2 a usage error.
enum class Language
{
    English,
    Russian
};

// exitCode stays -1 when the program crashes or does not finish, a value no test expects, so such
// a run cannot pass for an answer.
struct Run
{
    int exitCode = -1;
    QString output;
    QString error;
};

// Runs the program to its end and collects what it wrote. When outputFile is given, standard
// output goes there and Run::output stays empty. A program that cannot be started, or runs longer
// than 20 seconds, comes back with exitCode -1 and a fixed text in error.
Run runAccrual(const QStringList &arguments, Language language, const QString &outputFile = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // LC_ALL and the other LC_ variables outrank LANG, and LANGUAGE can change the choice of
    // messages. If they stayed, the developer's own settings could decide the language instead of
    // the LANG set below.
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_ALL",
                             "LC_MESSAGES", "LC_NUMERIC"}) {
        environment.remove(QLatin1String(name));
    }
    // Both locales are UTF-8, to match the decoding of the output below; expected texts contain ∞
    // and Cyrillic.
    environment.insert(QStringLiteral("LANG"), language == Language::Russian
                                                   ? QStringLiteral("ru_RU.UTF-8")
                                                   : QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("QT_DEBUG_PLUGINS"), QStringLiteral("1"));
    QProcess process;
    process.setProcessEnvironment(environment);
    if (!outputFile.isEmpty()) {
        process.setStandardOutputFile(outputFile);
    }
    // The arguments go as a list, with no shell between, so the empty value and the leading space
    // that some rows pass reach the program unchanged.
    process.start(QStringLiteral(ACCRUAL_BINARY), arguments);
    Run run;
    if (!process.waitForFinished(20000)) {
        // The killed child is waited for too, so that it is not still running when the QProcess
        // goes out of scope.
        process.kill();
        process.waitForFinished();
        run.error = QStringLiteral("(did not finish)");
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.output = QString::fromUtf8(process.readAllStandardOutput());
    run.error = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Copies the C strings into QStrings before it returns. That is why rows may pass qPrintable() of
// a temporary: the temporary lives until the end of the whole statement.
QStringList sum(const char *loan, const char *tax, const char *periods, const char *rate)
{
    return {QStringLiteral("--sum"),    QStringLiteral("--loan"), QString::fromUtf8(loan),
            QStringLiteral("--tax"),    QString::fromUtf8(tax),   QStringLiteral("--periods"),
            QString::fromUtf8(periods), QStringLiteral("--rate"), QString::fromUtf8(rate)};
}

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

const QString Infinite = QStringLiteral("1") + QString(39, u'0'); // beyond the single range
// The usage errors, status 2, end with this pointer to the help; the refusals with status 1 do
// not.
const QString Hint = QStringLiteral("; try 'accrual --help'\n");
const QString HintRu = QStringLiteral("; справка: accrual --help\n");

} // namespace

Q_DECLARE_METATYPE(Language)

class TestCommandAnswers : public QObject
{
    Q_OBJECT
private slots:
    void answers_data();
    void answers();
    void valuesAreTheWindowsCopy_data();
    void valuesAreTheWindowsCopy();
    void longestTableWhole();
    void failedWriteIsAnError_data();
    void failedWriteIsAnError();
    void windowWithoutADisplayIsRefused_data();
    void windowWithoutADisplayIsRefused();
    void versionStatesTheLicence_data();
    void versionStatesTheLicence();
};

// Where the error column is none, standard error must be completely empty. The sums follow loan *
// (1 + periods * rate * (1 - tax)): 1000 * (1 + 3 * 0.1 * 0.87) = 1261, and 100 * (1 + 12 * 0.05 *
// 0.8) = 148.
void TestCommandAnswers::answers_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Language>("language");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");
    const auto en = Language::English;
    const auto ru = Language::Russian;
    const QString none;

    // The calculation's own cases, as the result box shows them.
    QTest::newRow("1261") << sum("1000", "0.13", "3", "0.1") << en << 0 << "1261\n" << none;
    QTest::newRow("148") << sum("100", "0.2", "12", "0.05") << en << 0 << "148\n" << none;
    // Rates are fractions, and per cent figures are calculated as they stand: 1 - 13 = -12, so
    // 1000 * (1 + 3 * 10 * -12) = 1000 * -359 = -359000. A negative sum is an answer, not an
    // error.
    QTest::newRow("rates as per cent give -359000")
        << sum("1000", "13", "3", "10") << en << 0 << "-359000\n"
        << none;
    // Periods are rounded to a whole number, halves to the even neighbour: 2.5 gives 2 and 1000 *
    // 1.174 = 1174, 3.5 gives 4 and 1000 * 1.348 = 1348, and 0.5 gives 0, which leaves the loan
    // itself.
    QTest::newRow("2.5 periods count 2") << sum("1000", "0.13", "2.5", "0.1") << en << 0 << "1174\n"
                                         << none;
    QTest::newRow("3.5 periods count 4") << sum("1000", "0.13", "3.5", "0.1") << en << 0 << "1348\n"
                                         << none;
    QTest::newRow("0.5 periods count 0, the loan itself")
        << sum("1000", "0.13", "0.5", "0.1") << en << 0 << "1000\n"
        << none;
    QTest::newRow("32767 periods accepted")
        << sum("1000", "0.13", "32767", "0.1") << en << 0 << "2851729\n"
        << none;
    // The text stands for 1E-51, below the smallest single, so the sum comes out as 0. The loan is
    // still not refused as missing, unlike the lone point further down.
    QTest::newRow("loan too small for a single gives 0")
        << sum(qPrintable("." + QString(50, u'0') + "1"), "0.13", "3", "0.1") << en << 0 << "0\n"
        << none;
    // The loan is infinite as soon as it is a single, and infinity times 1.261 stays infinite: an
    // answer with status 0. Overflow is reported when finite inputs lead out of the range, as with
    // 1E+30 below.
    QTest::newRow("loan beyond the single range prints ∞")
        << sum(qPrintable(Infinite), "0.13", "3", "0.1") << en << 0 << "∞\n"
        << none;
    QTest::newRow("1.2.3 reads 1.2 as the field does")
        << sum("1.2.3", "0.5", "1", "1") << en << 0 << "1.8\n"
        << none;
    QTest::newRow("option=value, any order, Qt options beside")
        << QStringList{"-style", "fusion",     "--rate=0.1", "--periods=3",
                       "--sum",  "--tax=0.13", "--loan=1000"}
        << en << 0 << "1261\n"
        << none;
    // 100 * (1 + 0.05 * 0.87) = 104.35. Russian usage writes a decimal comma, but the output keeps
    // the point, so a script can read it in either language.
    QTest::newRow("Russian locale, still a point")
        << sum("100", "0.13", "1", "0.05") << ru << 0 << "104.35\n"
        << none;

    // The window's refusals, in its order of checking, exit 1.
    QTest::newRow("missing --rate named")
        << QStringList{"--sum", "--loan", "1000", "--tax", "0.13", "--periods", "3"} << en << 1
        << none << "accrual: --rate: The parameters of the calculation are not set\n";
    QTest::newRow("nothing given names the loan first")
        << QStringList{"--sum"} << en << 1 << none
        << "accrual: --loan: The parameters of the calculation are not set\n";
    QTest::newRow("zero tax in Russian") << sum("1000", "0", "3", "0.1") << ru << 1 << none
                                         << "accrual: --tax: Не заданы параметры для расчета\n";
    QTest::newRow("empty periods value")
        << sum("1000", "0.13", "", "0.1") << en << 1 << none
        << "accrual: --periods: The parameters of the calculation are not set\n";
    // A point is an allowed character, so this is no usage error; it is refused like a missing
    // value, with status 1 and no hint.
    QTest::newRow("lone point fails like zero")
        << sum(".", "0.13", "3", "0.1") << en << 1 << none
        << "accrual: --loan: The parameters of the calculation are not set\n";
    QTest::newRow("0.0.7 stops at the second point")
        << sum("1000", "0.13", "3", "0.0.7") << en << 1 << none
        << "accrual: --rate: The parameters of the calculation are not set\n";
    QTest::newRow("40000 periods name the limit")
        << sum("1000", "0.13", "40000", "0.1") << en << 1 << none
        << "accrual: --periods: The number of periods must be at most 32767\n";
    // 32767.5 lies halfway between two whole numbers and the even one is 32768, which is over the
    // limit.
    QTest::newRow("32767.5 periods in Russian")
        << sum("1000", "0.13", "32767.5", "0.1") << ru << 1 << none
        << "accrual: --periods: Число периодов должно быть не больше 32767\n";
    QTest::newRow("a missing value before the periods range")
        << sum("1000", "0", "40000", "0.1") << en << 1 << none
        << "accrual: --tax: The parameters of the calculation are not set\n";
    // 1E+30 * (1 + 1E+9 * 0.5) is about 5E+38, while the largest single is about 3.4E+38. The
    // inputs fit by themselves; the result does not.
    QTest::newRow("overflow about 5E+38")
        << sum(qPrintable("1" + QString(30, u'0')), "0.5", "1", qPrintable("1" + QString(9, u'0')))
        << en << 1 << none << "accrual: Overflow: Calculation error!\n";
    QTest::newRow("overflow in Russian")
        << sum(qPrintable("1" + QString(30, u'0')), "0.5", "1", qPrintable("1" + QString(9, u'0')))
        << ru << 1 << none << "accrual: Переполнение: Ошибка при вычислении!\n";
    // 0.5 periods round to 0 and 1E+400 is infinite. Infinity times zero has no value, so this is
    // an invalid operation and not an overflow.
    QTest::newRow("infinite rate times zero periods")
        << sum("1000", "0.13", "0.5", qPrintable("1" + QString(400, u'0'))) << en << 1 << none
        << "accrual: Invalid operation: Calculation error!\n";
    // A period adds half the loan: period 4 gives 3E+38, which fits, and period 5 gives 3.5E+38,
    // which does not. Standard output stays empty, so the good periods 0 to 4 are not printed
    // either.
    QTest::newRow("values: overflow names the first failing period")
        << values("1" + QString(38, u'0'), "0.5", "7", "1") << en << 1 << none
        << "accrual: Overflow: Calculation error! (period 5)\n";
    QTest::newRow("values: overflow in Russian")
        << values("1" + QString(38, u'0'), "0.5", "7", "1") << ru << 1 << none
        << "accrual: Переполнение: Ошибка при вычислении! (период 5)\n";
    // Period 0 is infinity times 1 and passes. At period 1 the factor is 1 + 1 * (1 - 2) = 0, and
    // infinity times 0 is invalid.
    QTest::newRow("values: ∞ times zero at period 1")
        << values(Infinite, "2", "3", "1") << en << 1 << none
        << "accrual: Invalid operation: Calculation error! (period 1)\n";
    QTest::newRow("values: 40000 periods")
        << values("100", "0.2", "40000", "0.05") << en << 1 << none
        << "accrual: --periods: The number of periods must be at most 32767\n";

    // Tables.
    QTest::newRow("values: a header and periods 0 to 12")
        << values("100", "0.2", "12", "0.05") << en << 0
        << "Period\tAccrued sum\n0\t100\n1\t104\n2\t108\n3\t112\n4\t116\n5\t120\n6\t124\n7\t128\n"
           "8\t132\n9\t136\n10\t140\n11\t144\n12\t148\n"
        << none;
    QTest::newRow("values: Russian header, a point for decimals")
        << values("100", "0.13", "2", "0.05") << ru << 0
        << "Период\tНаращенная сумма\n0\t100\n1\t104.35\n2\t108.7\n"
        << none;
    QTest::newRow("values --csv: commas between, a point within")
        << values("100", "0.13", "2", "0.05") + QStringList{"--csv"} << en << 0
        << "Period,Accrued sum\n0,100\n1,104.35\n2,108.7\n"
        << none;
    QTest::newRow("values --csv in Russian")
        << QStringList{"--csv"} + values("100", "0.2", "1", "0.05") << ru << 0
        << "Период,Наращенная сумма\n0,100\n1,104\n"
        << none;
    // 0.4 rounds to 0 periods, and the table starts at period 0, so one row remains: the loan
    // itself.
    QTest::newRow("values: 0.4 periods, one row")
        << values("100", "0.2", "0.4", "0.05") << en << 0 << "Period\tAccrued sum\n0\t100\n"
        << none;
    QTest::newRow("values: an infinite loan prints ∞ in every row")
        << values(Infinite, "0.13", "2", "0.1") << en << 0
        << "Period\tAccrued sum\n0\t∞\n1\t∞\n2\t∞\n"
        << none;

    // Usage errors, exit 2.
    QTest::newRow("a comma in --tax")
        << sum("1000", "0,13", "3", "0.1") << en << 2 << none
        << "accrual: option '--tax' takes only digits and points, not '0,13'" + Hint;
    // A character other than a digit or a point is refused outright with status 2, in both
    // languages, whereas a second point merely ends the number, as in 1.2.3 above.
    QTest::newRow("a letter in --loan, in Russian")
        << sum("1000р", "0.13", "3", "0.1") << ru << 2 << none
        << "accrual: у параметра «--loan» допустимы только цифры и точки, а не «1000р»" + HintRu;
    QTest::newRow("a sign in --loan")
        << sum("-5", "0.13", "3", "0.1") << en << 2 << none
        << "accrual: option '--loan' takes only digits and points, not '-5'" + Hint;
    QTest::newRow("an exponent in --rate")
        << sum("1000", "0.13", "3", "1e-1") << en << 2 << none
        << "accrual: option '--rate' takes only digits and points, not '1e-1'" + Hint;
    QTest::newRow("a space in --periods")
        << sum("1000", "0.13", " 3", "0.1") << en << 2 << none
        << "accrual: option '--periods' takes only digits and points, not ' 3'" + Hint;
    QTest::newRow("--sum and --values together")
        << sum("1000", "0.13", "3", "0.1") + QStringList{"--values"} << en << 2 << none
        << "accrual: options '--sum' and '--values' exclude each other" + Hint;
    QTest::newRow("--csv without --values")
        << sum("1000", "0.13", "3", "0.1") + QStringList{"--csv"} << en << 2 << none
        << "accrual: option '--csv' works only with '--values'" + Hint;
    QTest::newRow("a value without --sum or --values")
        << QStringList{"--loan", "1000"} << en << 2 << none
        << "accrual: option '--loan' works only with '--sum' or '--values'" + Hint;
    QTest::newRow("--periods given twice")
        << sum("1000", "0.13", "3", "0.1") + QStringList{"--periods", "4"} << en << 2 << none
        << "accrual: option '--periods' is given twice" + Hint;
    QTest::newRow("--rate last with no value")
        << QStringList{"--sum", "--loan", "1", "--rate"} << en << 2 << none
        << "accrual: no value after option '--rate'" + Hint;
    QTest::newRow("a value for --sum") << QStringList{"--sum=1", "--loan", "1"} << en << 2 << none
                                       << "accrual: option '--sum=1' takes no value" + Hint;
    QTest::newRow("--sum with a stray argument")
        << sum("1000", "0.13", "3", "0.1") + QStringList{"extra"} << en << 2 << none
        << "accrual: unexpected argument 'extra'" + Hint;
}

void TestCommandAnswers::answers()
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

void TestCommandAnswers::valuesAreTheWindowsCopy_data()
{
    // The last text, Text7, goes to the window alone and is not passed to --values. The rows with
    // steps 0.1 and 7 thus show that the copied table has a line for each whole period whatever
    // the step.
    QTest::addColumn<QStringList>("texts"); // Text4, Text5, Text6, Text10, Text7
    QTest::newRow("100, 0.2, 12 periods, 0.05") << QStringList{"100", "0.2", "12", "0.05", "1"};
    QTest::newRow("decimals in every row") << QStringList{"1234.5", "0.13", "40", "0.0137", "1"};
    QTest::newRow("step 0.1, still whole periods")
        << QStringList{"1000", "0.13", "3", "0.1", "0.1"};
    QTest::newRow("falling sums") << QStringList{"1000", "13", "3", "10", "1"};
    QTest::newRow("an infinite loan") << QStringList{Infinite, "0.13", "3", "0.1", "1"};
    QTest::newRow("32767 periods") << QStringList{"1234.5", "0.13", "32767", "0.0137", "7"};
}

// One definition of the table: what «Копировать значения» puts on the clipboard, under a
// locale whose separator is a point, is what --values prints, line for line.
void TestCommandAnswers::valuesAreTheWindowsCopy()
{
    QFETCH(QStringList, texts);
    // Set before the window is built, so that its numbers use a point. The default stays changed
    // for the rest of this process but does not reach the child, whose locale comes from
    // runAccrual().
    QLocale::setDefault(QLocale::c());
    WindowFixture w;
    w.graph(texts[0], texts[1], texts[2], texts[3], texts[4]);
    QVERIFY(w.services.boxes.empty());
    // Emptied so that the text copied by the row before cannot pass for this one if the action
    // does nothing.
    QGuiApplication::clipboard()->clear();
    w.form->graphReader()->copyValuesAction()->trigger();
    const QStringList copied = QGuiApplication::clipboard()->text().split(u'\n');

    const Run run = runAccrual(values(texts[0], texts[1], texts[2], texts[3]), Language::Russian);
    QCOMPARE(run.error, QString());
    QCOMPARE(run.exitCode, 0);
    const QStringList printed = run.output.split(u'\n');
    // The sizes are compared first because the loop uses one index for both lists. A final line
    // end gives an empty last item when split, so it has to agree on both sides too.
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
    // The final line end is cut off first; otherwise split would add an empty last item, and both
    // the size and lines.back() would be off.
    const QStringList lines = run.output.chopped(1).split(u'\n');
    // Periods 0 to 32767 make 32768 rows, plus the header. The size is checked before the list is
    // indexed. The last row is 1000 * (1 + 32767 * 0.087) = 2851729.
    QCOMPARE(lines.size(), 1 + 32768);
    QCOMPARE(lines[1], QStringLiteral("0,1000"));
    QCOMPARE(lines.back(), QStringLiteral("32767,2851729"));
}

void TestCommandAnswers::failedWriteIsAnError_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<Language>("language");
    QTest::addColumn<QString>("error");
    const QString english = QStringLiteral("accrual: cannot write the output: ");
    QTest::newRow("a sum") << sum("1000", "0.13", "3", "0.1") << Language::English << english;
    // A short answer can wait in a buffer until the final flush, while a long table can meet the
    // error in the middle of writing. Both must end in status 1.
    QTest::newRow("a table longer than the buffer")
        << values("1000", "0.13", "32767", "0.1") << Language::English << english;
    QTest::newRow("--help in Russian") << QStringList{"--help"} << Language::Russian
                                       << QStringLiteral("accrual: не удалось записать вывод: ");
}

// A report written onto a full disk says so and fails, rather than leaving a cut table.
void TestCommandAnswers::failedWriteIsAnError()
{
    QFETCH(QStringList, arguments);
    QFETCH(Language, language);
    QFETCH(QString, error);
    // /dev/full is a device on which writes fail for lack of space. Where it does not exist, the
    // row is skipped and not failed.
    if (!QFile::exists(QStringLiteral("/dev/full"))) {
        QSKIP("no /dev/full to stand for a full disk");
    }
    const Run run = runAccrual(arguments, language, QStringLiteral("/dev/full"));
    QVERIFY2(run.error.startsWith(error), qPrintable(run.error));
    QCOMPARE(run.error.count(u'\n'), 1);
    QCOMPARE(run.exitCode, 1);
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
    // Neither -session nor Qt's style options choose a platform, so the window is refused just as
    // it is with no arguments.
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
    const Run run = runAccrual(arguments, language);
    QCOMPARE(run.error, error);
    QCOMPARE(run.output, QString());
    QCOMPARE(run.exitCode, 1);
}

void TestCommandAnswers::versionStatesTheLicence_data()
{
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
    // value() gives an empty string past the end, so output with too few lines fails the
    // comparison instead of being indexed out of range.
    QCOMPARE(lines.value(0), QStringLiteral("accrual " ACCRUAL_EXPECTED_VERSION));
    QCOMPARE(lines.value(1), QStringLiteral("Copyright (C) 2026 The Accrual developers"));
    // On a list, contains() looks for a whole line equal to the text, not for part of one, so the
    // sentence must stand unwrapped on its own line.
    QVERIFY2(lines.contains(licence), qPrintable(run.output));
    QVERIFY2(lines.contains(warranty), qPrintable(run.output));
}

// Unlike the command line tests, this one needs a GUI application: WindowFixture builds the real
// form, and the clipboard belongs to QGuiApplication. The test process therefore needs a platform
// of its own, though the child is given none.
QTEST_MAIN(TestCommandAnswers)
#include "test_command_answers.moc"
