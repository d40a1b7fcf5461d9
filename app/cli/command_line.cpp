// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cli/command_line.h"

#include "app/cli/answers.h"
#include "app/cli/loan_reading.h"
#include "app/cli/texts.h"
#include "input/terms.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QLocale>
#include <QProcessEnvironment>

#include <algorithm>
#include <array>
#include <optional>

namespace app {

namespace {

// Options QGuiApplication, QApplication and the xcb platform take out of argv themselves.
constexpr std::array QtOptionsWithValue = {"platform",
                                           "platformpluginpath",
                                           "platformtheme",
                                           "plugin",
                                           "qwindowgeometry",
                                           "geometry",
                                           "qwindowtitle",
                                           "title",
                                           "qwindowicon",
                                           "icon",
                                           "session",
                                           "display",
                                           "name",
                                           "visual",
                                           "style",
                                           "stylesheet",
                                           "qmljsdebugger"};
constexpr std::array QtFlags = {"reverse", "widgetcount", "nograb",
                                "dograb",  "sync",        "testability"};
constexpr std::array AnswerFlags = {"sum", "values", "batch"};
// The options that say how an answer is written.
constexpr std::array FormFlags = {"csv", "no-header", "exact", "json"};
constexpr std::array DisplayVariables = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

const QString ProgramName = QStringLiteral("accrual");

const char *optionOf(input::TermRole role)
{
    return input::TermOf(role).option;
}

// "--style=fusion" -> "style"
QString optionName(const QString &argument)
{
    QString name = argument.section(QLatin1Char('='), 0, 0);
    while (name.startsWith(QLatin1Char('-')))
        name.remove(0, 1);
    return name;
}

bool isOptionWithValue(const QString &argument)
{
    const QString name = optionName(argument);
    const auto named = [&](const char *option) { return name == QLatin1String(option); };
    return std::any_of(QtOptionsWithValue.begin(), QtOptionsWithValue.end(), named) ||
           std::any_of(input::LoanRoles.begin(), input::LoanRoles.end(),
                       [&](input::TermRole role) { return named(input::TermOf(role).option); });
}

CommandLineOutcome usageError(const QString &problem, MessageLanguage language)
{
    CommandLineOutcome outcome;
    outcome.startWindow = false;
    outcome.exitCode = 2;
    outcome.standardError = ProgramName + QStringLiteral(": ") + problem + HelpHint(language);
    return outcome;
}

CommandLineOutcome printed(const QString &text)
{
    CommandLineOutcome outcome;
    outcome.startWindow = false;
    outcome.standardOutput = text;
    return outcome;
}

// --sum or --values with the four values, or --sum --batch; empty when none of these
// options is given.
std::optional<CommandLineOutcome> answerOptions(const QCommandLineParser &parser,
                                                MessageLanguage language)
{
    const auto option = [&](const char *name) {
        return Quoted(QStringLiteral("--") + QLatin1String(name), language);
    };
    const auto set = [&](const char *name) { return parser.isSet(QLatin1String(name)); };
    const bool sum = set("sum");
    const bool values = set("values");
    const bool batch = set("batch");
    const AnswerForm form{
        .csv = set("csv"), .header = !set("no-header"), .exact = set("exact"), .json = set("json")};
    const auto given = std::find_if(input::LoanRoles.begin(), input::LoanRoles.end(),
                                    [&](input::TermRole role) { return set(optionOf(role)); });
    const auto flag = std::find_if(FormFlags.begin(), FormFlags.end(), set);
    if (!sum && !values && !batch && flag == FormFlags.end() && given == input::LoanRoles.end())
        return std::nullopt;

    if (sum && values)
        return usageError(ExcludeEachOtherText(option("sum"), option("values"), language),
                          language);
    if (batch && !sum)
        return usageError(WorksOnlyWithText(option("batch"), option("sum"), language), language);
    if (form.csv && !values && !batch) {
        return usageError(
            WorksOnlyWithEitherText(option("csv"), option("values"), option("batch"), language),
            language);
    }
    if (!form.header && !values)
        return usageError(WorksOnlyWithText(option("no-header"), option("values"), language),
                          language);
    if (!sum && !values) {
        const char *alone = flag != FormFlags.end() ? *flag : optionOf(*given);
        return usageError(
            WorksOnlyWithEitherText(option(alone), option("sum"), option("values"), language),
            language);
    }
    if (values && form.json && (form.csv || !form.header)) {
        return usageError(
            ExcludeEachOtherText(option(form.csv ? "csv" : "no-header"), option("json"), language),
            language);
    }
    if (batch && given != input::LoanRoles.end())
        return usageError(ExcludeEachOtherText(option("batch"), option(optionOf(*given)), language),
                          language);
    if (batch) {
        CommandLineOutcome outcome;
        outcome.startWindow = false;
        outcome.batch = form;
        return outcome;
    }

    input::TermTexts texts;
    for (const input::TermRole role : input::LoanRoles) {
        const QStringList typed = parser.values(QLatin1String(optionOf(role)));
        if (typed.size() > 1)
            return usageError(GivenTwiceText(option(optionOf(role)), language), language);
        if (typed.isEmpty())
            return usageError(MissingOptionText(option(optionOf(role)), language), language);
        texts.of(role) = typed.front();
    }
    const LoanReading reading = ReadLoan(texts, TermNames::Options, language);
    if (reading.kind == LoanReading::Kind::Malformed)
        return usageError(reading.message, language);
    CommandLineOutcome outcome;
    if (reading.kind == LoanReading::Kind::Refused) {
        outcome.startWindow = false;
        outcome.exitCode = 1;
    } else {
        outcome = sum ? SumAnswer(reading.values, form, language)
                      : ValuesAnswer(reading.values, form, language);
    }
    QString warnings;
    for (const QString &warning : reading.warnings)
        warnings += ProgramName + QStringLiteral(": ") + warning + u'\n';
    if (reading.kind == LoanReading::Kind::Refused)
        warnings += ProgramName + QStringLiteral(": ") + reading.message + u'\n';
    outcome.standardError.prepend(warnings);
    return outcome;
}

} // namespace

QString ApplicationId()
{
    return QStringLiteral(ACCRUAL_APP_ID);
}

QString ApplicationVersion()
{
    return QStringLiteral(ACCRUAL_VERSION);
}

MessageLanguage UserMessageLanguage()
{
    const QStringList languages = QLocale::system().uiLanguages();
    if (!languages.isEmpty() && QLocale(languages.first()).language() == QLocale::Russian)
        return MessageLanguage::Russian;
    return MessageLanguage::English;
}

QString OutputFailureText(MessageLanguage language, const QString &reason)
{
    return ProgramName + QStringLiteral(": ") + OutputFailureReasonText(reason, language) + u'\n';
}

bool DisplayInEnvironment()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    return std::any_of(DisplayVariables.begin(), DisplayVariables.end(), [&](const char *name) {
        return !environment.value(QLatin1String(name)).isEmpty();
    });
}

CommandLineOutcome ReadCommandLine(const QStringList &arguments, MessageLanguage language,
                                   bool displayInEnvironment)
{
    QCommandLineParser parser;
    // Qt's options are single-dash words (-style, -reverse); read them the same way.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    for (const char *name : AnswerFlags)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
    for (const char *name : FormFlags)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
    for (const input::TermRole role : input::LoanRoles)
        parser.addOption(QCommandLineOption(QString::fromLatin1(optionOf(role)), QString(),
                                            QStringLiteral("value")));
    for (const char *name : QtOptionsWithValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : QtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        if (!unknown.isEmpty()) {
            // Name the option as it was typed: "-foo", "--foo" and "--foo=1" all read as "foo".
            const auto typed =
                std::find_if(arguments.begin() + 1, arguments.end(), [&](const QString &argument) {
                    return argument.startsWith(QLatin1Char('-')) &&
                           optionName(argument) == unknown.first();
                });
            const QString shown = typed != arguments.end() ? typed->section(QLatin1Char('='), 0, 0)
                                                           : QStringLiteral("--") + unknown.first();
            return usageError(UnknownOptionText(Quoted(shown, language), language), language);
        }
        // The other failures: a value-taking option last with no value, or a value given
        // with '=' to an option that takes none.
        const QString last = arguments.last();
        if (isOptionWithValue(last) && !last.contains(QLatin1Char('='))) {
            return usageError(NoValueText(Quoted(last, language), language), language);
        }
        const auto valued =
            std::find_if(arguments.begin() + 1, arguments.end(), [](const QString &argument) {
                return argument.startsWith(QLatin1Char('-')) &&
                       argument.contains(QLatin1Char('=')) && !isOptionWithValue(argument);
            });
        const QString shown =
            Quoted(valued != arguments.end() ? *valued : parser.errorText(), language);
        return usageError(TakesNoValueText(shown, language), language);
    }
    if (!parser.positionalArguments().isEmpty()) {
        return usageError(UnexpectedArgumentText(
                              Quoted(parser.positionalArguments().first(), language), language),
                          language);
    }
    if (parser.isSet(help))
        return printed(HelpText(language));
    if (parser.isSet(version)) {
        return printed(ProgramName + QLatin1Char(' ') + ApplicationVersion() +
                       QStringLiteral("\nCopyright (C) 2026 The Accrual developers\n") +
                       LicenceText(language));
    }
    if (std::optional<CommandLineOutcome> answered = answerOptions(parser, language))
        return *answered;
    if (!displayInEnvironment && !parser.isSet(QStringLiteral("platform"))) {
        CommandLineOutcome outcome;
        outcome.startWindow = false;
        outcome.exitCode = 1;
        outcome.standardError = NoDisplayText(language);
        return outcome;
    }
    return {};
}

} // namespace app
