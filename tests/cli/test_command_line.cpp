// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cli/command_line.h"

#include <QtTest>

using app::MessageLanguage;

namespace {

// Feeds argument lists to app::ReadCommandLine and compares the outcome it returns: whether the
// window starts, the exit code, and the texts meant for standard output and standard error. A slot
// with a _data partner runs once for each row the partner adds, and QFETCH reads that row's
// columns by name. The message language is state kept outside the arguments, so the tests that
// parse set it through app::UseMessageLanguage before they call the parser. One test rewrites
// environment variables and puts them back before it judges the result.
const QString EnglishVersion =
    QStringLiteral("accrual " ACCRUAL_EXPECTED_VERSION "\n"
                   "Copyright (C) 2026 The Accrual developers\n"
                   "License GPLv3+: GNU GPL version 3 or later "
                   "<https://gnu.org/licenses/gpl.html>.\n"
                   "This is free software: you are free to change and redistribute it.\n"
                   "There is NO WARRANTY, to the extent permitted by law.\n");
// The first two lines stay the same in both languages; the licence lines below them are
// translated.
const QString RussianVersion =
    QStringLiteral("accrual " ACCRUAL_EXPECTED_VERSION "\n"
                   "Copyright (C) 2026 The Accrual developers\n"
                   "Лицензия GPLv3+: GNU GPL версии 3 или более поздней версии "
                   "<https://gnu.org/licenses/gpl.html>.\n"
                   "Это свободная программа: её можно изменять и распространять.\n"
                   "НИКАКИХ ГАРАНТИЙ не предоставляется, насколько это допускает закон.\n");

} // namespace

// QTest columns carry their values through Qt's meta-type system, and this registers the enum
// there. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(MessageLanguage)

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void outcome_data();
    void outcome();
    void versionComesFromTheBuild();
    void windowNeedsADisplay_data();
    void windowNeedsADisplay();
    void displayFromTheEnvironment_data();
    void displayFromTheEnvironment();
    void helpNamesEveryOptionInBothLanguages_data();
    void helpNamesEveryOptionInBothLanguages();
    void helpFitsAnEightyColumnTerminal_data();
    void helpFitsAnEightyColumnTerminal();
};

// Values streamed into a row are matched to the columns by position and checked for type, so a row
// must give all six in the order declared here.
void TestCommandLine::outcome_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<MessageLanguage>("language");
    QTest::addColumn<bool>("startWindow");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("error");

    const auto en = MessageLanguage::English;
    const auto ru = MessageLanguage::Russian;
    // A null QString compares equal to an empty one, so this expects no text on that stream,
    // whichever of the two the outcome holds.
    const QString none;
    // Puts the program's name first, because ReadCommandLine takes the whole list as main receives
    // it: args({"-v"}) gives {"accrual", "-v"}.
    auto args = [](std::initializer_list<const char *> list) {
        QStringList result{QStringLiteral("accrual")};
        for (const char *argument : list)
            result.append(QString::fromUtf8(argument));
        return result;
    };

    QTest::newRow("no arguments opens the window") << args({}) << en << true << 0 << none << none;
    QTest::newRow("-platform with its value")
        << args({"-platform", "offscreen"}) << en << true << 0 << none << none;
    QTest::newRow("--platform=value")
        << args({"--platform=offscreen"}) << en << true << 0 << none << none;
    // Mixes options that take the next word with one that does not. If -style left "fusion" alone,
    // it would be a stray argument; if -reverse took a word, it would swallow -stylesheet and
    // leave "a.qss" stray. Either way the exit code would be 2.
    QTest::newRow("-style, -reverse, -stylesheet")
        << args({"-style", "fusion", "-reverse", "-stylesheet", "a.qss"}) << en << true << 0 << none
        << none;
    QTest::newRow("-style=fusion") << args({"-style=fusion"}) << en << true << 0 << none << none;
    QTest::newRow("xcb's -display and -name")
        << args({"-display", ":1", "-name", "x", "-sync"}) << en << true << 0 << none << none;
    // An option that takes a value takes the next word even when it starts with dashes. Here
    // --version is a window title, so the window opens and no version is printed.
    QTest::newRow("a Qt value that looks like our option")
        << args({"-qwindowtitle", "--version"}) << en << true << 0 << none << none;

    // A session manager restarts a program with -session and an id, so refusing the option would
    // keep the window from coming back with the session.
    QTest::newRow("a restored session's -session")
        << args({"-session", "10d4a5e6b7000171234567890_1234"}) << en << true << 0 << none << none;
    QTest::newRow("--session=id") << args({"--session=10d4a5e6b7_1"}) << en << true << 0 << none
                                  << none;

    // From here on the request is answered without a window: exit code 0, the text on standard
    // output and nothing on standard error.
    QTest::newRow("--version") << args({"--version"}) << en << false << 0 << EnglishVersion << none;
    QTest::newRow("-v under Russian") << args({"-v"}) << ru << false << 0 << RussianVersion << none;
    QTest::newRow("--version after Qt options") << args({"-platform", "offscreen", "--version"})
                                                << en << false << 0 << EnglishVersion << none;
    // The figure agrees with simple interest after tax: 1000 * (1 + 3 * 0.1 * (1 - 0.13)) = 1000 *
    // 1.261 = 1261.
    QTest::newRow("--sum answered here")
        << args({"--sum", "--loan", "1000", "--tax", "0.13", "--periods", "3", "--rate", "0.1"})
        << en << false << 0 << QStringLiteral("1261\n") << none;

    // Usage errors share one shape: exit code 2, nothing on standard output, and one line on
    // standard error that ends by pointing to --help.
    QTest::newRow("unknown long option")
        << args({"--frobnicate"}) << en << false << 2 << none
        << QStringLiteral("accrual: unknown option '--frobnicate'; try 'accrual --help'\n");
    // The message names the option alone and drops "=3", because it is the name that is unknown.
    QTest::newRow("unknown option with a value")
        << args({"--frobnicate=3"}) << en << false << 2 << none
        << QStringLiteral("accrual: unknown option '--frobnicate'; try 'accrual --help'\n");
    // A single dash followed by several letters is one option, not a cluster of short ones, so the
    // message quotes the whole word with its one dash.
    QTest::newRow("unknown single-dash word")
        << args({"-frobnicate"}) << en << false << 2 << none
        << QStringLiteral("accrual: unknown option '-frobnicate'; try 'accrual --help'\n");
    QTest::newRow("unknown option in Russian")
        << args({"-x"}) << ru << false << 2 << none
        << QStringLiteral("accrual: неизвестный параметр «-x»; справка: accrual --help\n");
    // The list is checked to its end before a request is answered: --help comes first here, yet no
    // help text may appear on standard output.
    QTest::newRow("an error wins over --help")
        << args({"--help", "--frobnicate"}) << en << false << 2 << none
        << QStringLiteral("accrual: unknown option '--frobnicate'; try 'accrual --help'\n");
    QTest::newRow("the first of two unknown options")
        << args({"--one", "--two"}) << en << false << 2 << none
        << QStringLiteral("accrual: unknown option '--one'; try 'accrual --help'\n");
    QTest::newRow("a stray argument")
        << args({"report.txt"}) << en << false << 2 << none
        << QStringLiteral("accrual: unexpected argument 'report.txt'; try 'accrual --help'\n");
    // After "--" a word is an argument even if it looks like an option, so --version is refused
    // here instead of being answered.
    QTest::newRow("an argument after --")
        << args({"--", "--version"}) << en << false << 2 << none
        << QStringLiteral("accrual: unexpected argument '--version'; try 'accrual --help'\n");
    // The option is the last word, so there is nothing left for it to take as its value.
    QTest::newRow("-style without its value")
        << args({"-style"}) << en << false << 2 << none
        << QStringLiteral("accrual: no value after option '-style'; try 'accrual --help'\n");
    QTest::newRow("-platform without its value in Russian")
        << args({"-reverse", "-platform"}) << ru << false << 2 << none
        << QStringLiteral(
               "accrual: нет значения у параметра «-platform»; справка: accrual --help\n");
    // Here the message keeps "=2", unlike the one for an unknown option, since the value is what
    // is wrong.
    QTest::newRow("a value for a flag")
        << args({"-reverse", "--version=2"}) << en << false << 2 << none
        << QStringLiteral("accrual: option '--version=2' takes no value; try 'accrual --help'\n");
    QTest::newRow("a value for a Qt flag in Russian")
        << args({"-reverse=1"}) << ru << false << 2 << none
        << QStringLiteral(
               "accrual: параметр «-reverse=1» не принимает значения; справка: accrual --help\n");
}

// The outcome holds finished texts, so the language must be chosen before the call. This call says
// nothing about a display, and the rows that expect a window show that it is then not refused for
// lack of one.
void TestCommandLine::outcome()
{
    QFETCH(QStringList, arguments);
    QFETCH(MessageLanguage, language);
    QFETCH(bool, startWindow);
    QFETCH(int, exitCode);
    QFETCH(QString, output);
    QFETCH(QString, error);

    app::UseMessageLanguage(language);
    const app::CommandLineOutcome outcome = app::ReadCommandLine(arguments);
    QCOMPARE(outcome.startWindow, startWindow);
    QCOMPARE(outcome.exitCode, exitCode);
    QCOMPARE(outcome.standardOutput, output);
    QCOMPARE(outcome.standardError, error);
}

// Both expected values are macros given at compile time, so a version or id that differs between
// the program and the build fails here.
void TestCommandLine::versionComesFromTheBuild()
{
    QCOMPARE(app::ApplicationVersion(), QStringLiteral(ACCRUAL_EXPECTED_VERSION));
    QCOMPARE(app::ApplicationId(), QStringLiteral(ACCRUAL_EXPECTED_APP_ID));
}

// The display counts only once a window would start: --help still exits with 0 and a usage error
// with 2, while 1 is kept for the refusal itself.
void TestCommandLine::windowNeedsADisplay_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("displayInEnvironment");
    QTest::addColumn<bool>("startWindow");
    QTest::addColumn<int>("exitCode");
    const QString accrual = QStringLiteral("accrual");
    QTest::newRow("a display in the environment") << QStringList{accrual} << true << true << 0;
    QTest::newRow("none: refused") << QStringList{accrual} << false << false << 1;
    QTest::newRow("none, a restored session: refused")
        << QStringList{accrual, "-session", "10d4a5e6b7_1"} << false << false << 1;
    // A platform named in the arguments settles where the window goes, so the missing display no
    // longer matters. The next row asks the same of the "=" spelling.
    QTest::newRow("none, but -platform chosen")
        << QStringList{accrual, "-platform", "offscreen"} << false << true << 0;
    QTest::newRow("none, but --platform=")
        << QStringList{accrual, "--platform=vnc"} << false << true << 0;
    QTest::newRow("none, --help answered") << QStringList{accrual, "--help"} << false << false << 0;
    QTest::newRow("none, a usage error first")
        << QStringList{accrual, "--nope"} << false << false << 2;
}

void TestCommandLine::windowNeedsADisplay()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, displayInEnvironment);
    QFETCH(bool, startWindow);
    QFETCH(int, exitCode);
    // Set here so that the result does not hang on the language another test left behind.
    app::UseMessageLanguage(MessageLanguage::English);
    const app::CommandLineOutcome outcome = app::ReadCommandLine(arguments, displayInEnvironment);
    QCOMPARE(outcome.startWindow, startWindow);
    QCOMPARE(outcome.exitCode, exitCode);
    // Only the refusal exits with 1. Its message must be a single line and offer a command that
    // supplies a virtual display.
    if (exitCode == 1) {
        QCOMPARE(outcome.standardError.count(u'\n'), 1);
        QVERIFY2(outcome.standardError.contains(QLatin1String("xvfb-run accrual")),
                 qPrintable(outcome.standardError));
    }
}

void TestCommandLine::displayFromTheEnvironment_data()
{
    QTest::addColumn<QStringList>("set");
    QTest::addColumn<bool>("display");
    QTest::newRow("none") << QStringList{} << false;
    QTest::newRow("DISPLAY") << QStringList{"DISPLAY"} << true;
    QTest::newRow("only WAYLAND_DISPLAY") << QStringList{"WAYLAND_DISPLAY"} << true;
    QTest::newRow("only QT_QPA_PLATFORM") << QStringList{"QT_QPA_PLATFORM"} << true;
}

// A Wayland session without XWayland names only WAYLAND_DISPLAY; it is a display.
void TestCommandLine::displayFromTheEnvironment()
{
    QFETCH(QStringList, set);
    QFETCH(bool, display);
    const QStringList names{"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};
    QHash<QString, QByteArray> saved;
    // Each variable is saved, then set or removed as the row says. Without the removal, the "none"
    // row would see the display of the desktop the tests run on.
    for (const QString &name : names) {
        saved.insert(name, qgetenv(qPrintable(name)));
        if (set.contains(name))
            qputenv(qPrintable(name), "wayland-0");
        else
            qunsetenv(qPrintable(name));
    }
    // The result is kept until the variables are restored. A failing QCOMPARE returns at once, and
    // checking here would leave the changed environment to the tests that follow.
    const bool found = app::DisplayInEnvironment();
    for (const QString &name : names) {
        // qgetenv gives an empty value for an unset variable, so empty is restored by removing the
        // variable.
        if (saved.value(name).isEmpty())
            qunsetenv(qPrintable(name));
        else
            qputenv(qPrintable(name), saved.value(name));
    }
    QCOMPARE(found, display);
}

void TestCommandLine::helpNamesEveryOptionInBothLanguages_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<MessageLanguage>("language");
    QTest::addColumn<QString>("usage");
    QTest::newRow("--help") << QStringLiteral("--help") << MessageLanguage::English
                            << QStringLiteral("Usage: accrual");
    QTest::newRow("-h") << QStringLiteral("-h") << MessageLanguage::English
                        << QStringLiteral("Usage: accrual");
    QTest::newRow("--help in Russian") << QStringLiteral("--help") << MessageLanguage::Russian
                                       << QStringLiteral("Использование: accrual");
}

void TestCommandLine::helpNamesEveryOptionInBothLanguages()
{
    QFETCH(QString, option);
    QFETCH(MessageLanguage, language);
    QFETCH(QString, usage);

    app::UseMessageLanguage(language);
    const app::CommandLineOutcome outcome =
        app::ReadCommandLine({QStringLiteral("accrual"), option});
    // Help that was asked for is an answer, not an error: it goes to standard output with exit
    // code 0.
    QVERIFY(!outcome.startWindow);
    QCOMPARE(outcome.exitCode, 0);
    QVERIFY(outcome.standardError.isEmpty());
    QVERIFY2(outcome.standardOutput.startsWith(usage), qPrintable(outcome.standardOutput));
    // Looks for each piece as plain text anywhere in the help, in both languages, so options and
    // example commands must stay untranslated. The piece itself is the failure message and shows
    // what is missing.
    for (const char *named : {"-h, --help",
                              "-v, --version",
                              "--sum",
                              "--values",
                              "--csv",
                              "--loan",
                              "--tax",
                              "--periods",
                              "--rate",
                              "--batch",
                              "--no-header",
                              "--exact",
                              "--json",
                              "-platform",
                              "-style",
                              "-reverse",
                              "accrual --sum --loan 1000 --tax 0.13 --periods 3",
                              "accrual --sum --exact --loan",
                              "accrual --sum --json --loan",
                              "accrual --values --no-header --loan",
                              "accrual --values --json --loan",
                              "| accrual --sum --batch",
                              "accrual --sum --batch --csv <"})
        QVERIFY2(outcome.standardOutput.contains(QLatin1String(named)), named);
    // The other language's words must not leak in.
    const bool cyrillic = std::any_of(outcome.standardOutput.begin(), outcome.standardOutput.end(),
                                      [](QChar c) { return c.script() == QChar::Script_Cyrillic; });
    // The comparison works both ways: one Cyrillic letter fails the English help, and Russian help
    // without any fails too.
    QCOMPARE(cyrillic, language == MessageLanguage::Russian);
}

void TestCommandLine::helpFitsAnEightyColumnTerminal_data()
{
    QTest::addColumn<MessageLanguage>("language");
    QTest::newRow("English") << MessageLanguage::English;
    QTest::newRow("Russian") << MessageLanguage::Russian;
}

// No line wraps on a terminal 80 characters wide, the cursor's column included.
void TestCommandLine::helpFitsAnEightyColumnTerminal()
{
    QFETCH(MessageLanguage, language);
    app::UseMessageLanguage(language);
    const app::CommandLineOutcome outcome =
        app::ReadCommandLine({QStringLiteral("accrual"), QStringLiteral("--help")});
    const QStringList lines = outcome.standardOutput.split(u'\n');
    // Keeps the width check from passing on nothing: an empty help text would split into a single
    // empty line, which is short enough.
    QVERIFY(lines.size() > 40);
    for (const QString &line : lines) {
        // Cyrillic letters take one QChar each, so size() counts columns for both languages. A
        // failure prints the length and then the line.
        QVERIFY2(line.size() <= 79,
                 qPrintable(QStringLiteral("%1: %2").arg(line.size()).arg(line)));
    }
}

// Creates a QCoreApplication, so the tests run without a display. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "test_command_line.moc"
