// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a shell user looks: both manual pages and the bash completion name the options
// --help names, no more and no fewer.

#include "app/cli/command_line.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

// Holds the command's documentation to the options that app::HelpText() names. Two of the tests
// reduce a text to its set of long options and compare it with the help's set as one sorted line,
// so a failure shows the names that differ. The message language is set before the help is
// fetched, so each manual page meets the help in its own language. The last test sources the
// completion in a real bash and compares its replies, order included, with lists written out in
// the rows.
Q_DECLARE_METATYPE(app::MessageLanguage)

namespace {

// The long options a text names: "--sum", "--no-header" ("\-\-sum" in a manual page).
QSet<QString> longOptions(QString text)
{
    // A manual page may write "\-\-no\-header"; without this step the pattern below would not find
    // it.
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    QSet<QString> options;
    // The lookbehind refuses dashes inside a word or a longer run, so "a--b" and "---sum" give
    // nothing. The name ends on a letter, so "--loan=5" gives "--loan".
    const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*[a-z]"));
    for (const QRegularExpressionMatch &match : option.globalMatch(text))
        options.insert(match.captured());
    return options;
}

QString fileText(const char *path)
{
    QFile file(QString::fromUtf8(path));
    // A file that can't be opened comes back as empty text; the tests reject it, by the check for
    // emptiness or for want of an OPTIONS heading.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString describe(const QSet<QString> &options)
{
    QStringList sorted = options.values();
    // QSet has no fixed order, so equal sets give equal strings only once sorted.
    sorted.sort();
    return sorted.join(u' ');
}

} // namespace

class TestCommandDocs : public QObject
{
    Q_OBJECT
private slots:
    void sameOptionsAsHelp_data();
    void sameOptionsAsHelp();
    void everyOptionHasItsEntry_data();
    void everyOptionHasItsEntry();
    void completionOffersOnlyOptions_data();
    void completionOffersOnlyOptions();
};

void TestCommandDocs::sameOptionsAsHelp_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<app::MessageLanguage>("language");
    QTest::newRow("English manual page")
        << fileText(ACCRUAL_MANUAL_EN) << app::MessageLanguage::English;
    QTest::newRow("Russian manual page")
        << fileText(ACCRUAL_MANUAL_RU) << app::MessageLanguage::Russian;
    QTest::newRow("bash completion")
        << fileText(ACCRUAL_COMPLETION) << app::MessageLanguage::English;
}

void TestCommandDocs::sameOptionsAsHelp()
{
    QFETCH(QString, text);
    QFETCH(app::MessageLanguage, language);
    QVERIFY(!text.isEmpty());
    app::UseMessageLanguage(language);
    const QSet<QString> help = longOptions(app::HelpText());
    // Proves that the help yielded options at all: two empty sets would compare equal and the test
    // would pass on nothing.
    QVERIFY2(help.contains(QStringLiteral("--batch")), qPrintable(describe(help)));
    QSet<QString> named = longOptions(text);
    // Qt's own options are spelt with two dashes only in the completion's patterns.
    named.remove(QStringLiteral("--platform"));
    named.remove(QStringLiteral("--style"));
    QCOMPARE(describe(named), describe(help));
}

void TestCommandDocs::everyOptionHasItsEntry_data()
{
    QTest::addColumn<QString>("page");
    QTest::addColumn<app::MessageLanguage>("language");
    QTest::newRow("English manual page")
        << fileText(ACCRUAL_MANUAL_EN) << app::MessageLanguage::English;
    QTest::newRow("Russian manual page")
        << fileText(ACCRUAL_MANUAL_RU) << app::MessageLanguage::Russian;
}

// Each option --help names is the tag of an entry of its own in the page's OPTIONS (the line
// after a .TP there), not only a word somewhere in the text.
void TestCommandDocs::everyOptionHasItsEntry()
{
    QFETCH(QString, page);
    QFETCH(app::MessageLanguage, language);
    const QStringList lines = page.split(u'\n');
    const auto options = std::find_if(lines.begin(), lines.end(), [](const QString &line) {
        return line == u".SH OPTIONS" || line == u".SH ПАРАМЕТРЫ";
    });
    QVERIFY(options != lines.end());
    QSet<QString> tagged;
    // The section ends at the next .SH or at the end of the page; a .SS subsection stays inside
    // it.
    for (auto line = options + 1; line != lines.end() && !line->startsWith(u".SH"); ++line) {
        if (*line == u".TP" && line + 1 != lines.end()) {
            const QSet<QString> named = longOptions(*(line + 1));
            // A tag line such as "-h, --help" counts as one, since only long options are
            // collected.
            QVERIFY2(named.size() == 1, qPrintable(*(line + 1)));
            // Must come before unite, which would silently absorb a second entry for the same
            // option.
            QVERIFY2(!tagged.intersects(named), qPrintable(*(line + 1)));
            tagged.unite(named);
        }
    }
    app::UseMessageLanguage(language);
    QCOMPARE(describe(tagged), describe(longOptions(app::HelpText())));
}

void TestCommandDocs::completionOffersOnlyOptions_data()
{
    // The words as bash hands them to the completion, the last the one being completed: with
    // "=" in COMP_WORDBREAKS, "--loan=5" comes as "--loan", "=", "5".
    QTest::addColumn<QStringList>("words");
    QTest::addColumn<QString>("offered");
    const QString all = QStringLiteral("--help --version --sum --values --batch --csv --no-header "
                                       "--exact --json --loan --tax --periods --rate");
    QTest::newRow("an empty word after accrual") << QStringList{"accrual", ""} << all;
    QTest::newRow("a dash") << QStringList{"accrual", "-"} << all;
    QTest::newRow("a prefix") << QStringList{"accrual", "--sum", "--lo"} << "--loan";
    QTest::newRow("nothing typed for --loan") << QStringList{"accrual", "--loan", ""} << "";
    QTest::newRow("nothing typed for --tax after a prefix")
        << QStringList{"accrual", "--sum", "--tax", "0."} << "";
    QTest::newRow("nothing for --periods") << QStringList{"accrual", "--periods", ""} << "";
    QTest::newRow("nothing for --rate") << QStringList{"accrual", "--rate", "1"} << "";
    QTest::newRow("nothing for --loan=") << QStringList{"accrual", "--loan", "="} << "";
    QTest::newRow("nothing for --loan=1") << QStringList{"accrual", "--loan", "=", "1"} << "";
    QTest::newRow("nothing for --loan= unsplit") << QStringList{"accrual", "--loan="} << "";
    // "5" is taken as the value of --loan. --loan then removes itself and --batch, while --sum
    // removes itself, --values and --no-header.
    QTest::newRow("--loan= given, its value skipped")
        << QStringList{"accrual", "--loan", "=", "5", "--sum", ""}
        << "--help --version --csv --exact --json --tax --periods --rate";
    QTest::newRow("--sum given")
        << QStringList{"accrual", "--sum", ""}
        << "--help --version --batch --csv --exact --json --loan --tax --periods --rate";
    QTest::newRow("--sum --batch given") << QStringList{"accrual", "--sum", "--batch", ""}
                                         << "--help --version --csv --exact --json";
    QTest::newRow("--values --json given")
        << QStringList{"accrual", "--values", "--json", ""}
        << "--help --version --exact --loan --tax --periods --rate";
    // Here "--sum" is the value of --tax, not an option: --no-header is still offered, though the
    // row where --sum is given drops it.
    QTest::newRow("--values --csv given, values skipped")
        << QStringList{"accrual", "--values", "--csv", "--loan", "5", "--tax", "--sum", ""}
        << "--help --version --no-header --exact --periods --rate";
    QTest::newRow("-h given") << QStringList{"accrual", "-h", "--h"} << "";
}

// The completion run by bash itself, as it completes the words given.
void TestCommandDocs::completionOffersOnlyOptions()
{
    QFETCH(QStringList, words);
    QFETCH(QString, offered);
    QStringList quoted;
    for (const QString &word : words) {
        // The quotes keep an empty word as an array element: "accrual" and "" become ('accrual'
        // ''), with COMP_CWORD 1. A word must not itself hold a single quote.
        quoted << u'\'' + word + u'\'';
    }
    // The && chain turns a failure at any step into a nonzero exit code, checked below.
    const QString script = QStringLiteral("source \"$1\" && COMP_WORDS=(%1) && "
                                          "COMP_CWORD=%2 && _accrual && echo \"${COMPREPLY[*]}\"")
                               .arg(quoted.join(u' '))
                               .arg(words.size() - 1);
    QProcess bash;
    // After -c and the script, the next argument becomes $0, so the completion's path arrives as
    // $1.
    bash.start(QStringLiteral("bash"),
               {QStringLiteral("--norc"), QStringLiteral("--noprofile"), QStringLiteral("-c"),
                script, QStringLiteral("bash"), QString::fromUtf8(ACCRUAL_COMPLETION)});
    QVERIFY(bash.waitForFinished(20000));
    // Checked before the exit code, so that a failure shows bash's own message first.
    QCOMPARE(QString::fromUtf8(bash.readAllStandardError()), QString());
    QCOMPARE(bash.exitCode(), 0);
    // echo ends its output with a newline even when COMPREPLY is empty, so a row offering nothing
    // expects a lone newline.
    QCOMPARE(QString::fromUtf8(bash.readAllStandardOutput()), offered + u'\n');
}

QTEST_GUILESS_MAIN(TestCommandDocs)
#include "test_command_docs.moc"
