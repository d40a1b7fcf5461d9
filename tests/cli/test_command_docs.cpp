// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Where a shell user looks: both manual pages and the bash completion name the options
// --help names, no more and no fewer.

#include "app/cli/command_line.h"

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QtTest>

Q_DECLARE_METATYPE(app::MessageLanguage)

namespace {

// The long options a text names: "--sum", "--no-header" ("\-\-sum" in a manual page).
QSet<QString> longOptions(QString text)
{
    text.replace(QStringLiteral("\\-"), QStringLiteral("-"));
    QSet<QString> options;
    const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*[a-z]"));
    for (const QRegularExpressionMatch &match : option.globalMatch(text))
        options.insert(match.captured());
    return options;
}

QString fileText(const char *path)
{
    QFile file(QString::fromUtf8(path));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QString describe(const QSet<QString> &options)
{
    QStringList sorted = options.values();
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
    QVERIFY2(help.contains(QStringLiteral("--batch")), qPrintable(describe(help)));
    QSet<QString> named = longOptions(text);
    // Qt's own options are spelt with two dashes only in the completion's patterns.
    named.remove(QStringLiteral("--platform"));
    named.remove(QStringLiteral("--style"));
    QCOMPARE(describe(named), describe(help));
}

QTEST_GUILESS_MAIN(TestCommandDocs)
#include "test_command_docs.moc"
