// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/command_line.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QLocale>

#include <algorithm>
#include <array>

namespace app {

namespace {

// Options QGuiApplication, QApplication and the xcb platform take out of argv themselves.
constexpr std::array kQtOptionsWithValue = {"platform",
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
// These are registered without a value, so the argument after one is read on its own. A
// value-taking option listed here would leave its value as a positional argument, which
// ReadCommandLine rejects.
constexpr std::array kQtFlags = {"reverse", "widgetcount", "nograb",
                                 "dograb",  "sync",        "testability"};

// Begins the usage errors and the version line.
const QString kProgram = QStringLiteral("accrual");

// Both languages stand here in full, so an option added or changed has to be edited in both texts.
// Each ends with its own newline.
QString HelpText(MessageLanguage language)
{
    if (language == MessageLanguage::Russian) {
        return QStringLiteral(
            "Использование: accrual [параметры Qt]\n"
            "\n"
            "Вычисляет наращенную сумму кредита по простым процентам с налогом на проценты\n"
            "и строит её график по числу периодов. Без параметров открывает окно программы.\n"
            "\n"
            "Параметры:\n"
            "  -h, --help     показать эту справку и выйти\n"
            "  -v, --version  показать версию и выйти\n"
            "\n"
            "Параметры самой Qt (-platform, -style, -reverse и другие) передаются Qt.\n"
            "Подробнее: man accrual\n");
    }
    return QStringLiteral(
        "Usage: accrual [Qt options]\n"
        "\n"
        "Computes the sum a loan reaches under simple interest when a tax is taken from\n"
        "the interest, and draws it against the number of periods. Without options it\n"
        "opens its window.\n"
        "\n"
        "Options:\n"
        "  -h, --help     show this help and exit\n"
        "  -v, --version  show the version and exit\n"
        "\n"
        "Qt's own options (-platform, -style, -reverse and others) are passed to Qt.\n"
        "More: man accrual\n");
}

// Completes the line that UsageError builds: the leading "; " follows the problem directly and the
// newline ends it, so a problem text carries neither.
QString HelpHint(MessageLanguage language)
{
    return language == MessageLanguage::Russian ? QStringLiteral("; справка: accrual --help\n")
                                                : QStringLiteral("; try 'accrual --help'\n");
}

QString Quoted(const QString &text, MessageLanguage language)
{
    return language == MessageLanguage::Russian ? QStringLiteral("«%1»").arg(text)
                                                : QStringLiteral("'%1'").arg(text);
}

// "--style=fusion" -> "style"
QString OptionName(const QString &argument)
{
    // Cuts at the first '=' only, so a value with further equals signs does no harm. An argument
    // without '=' is kept whole.
    QString name = argument.section(QLatin1Char('='), 0, 0);
    // Strips every leading dash, which makes -style and --style equal. A word without dashes also
    // passes unchanged, so a caller that needs an option must test for the dash itself.
    while (name.startsWith(QLatin1Char('-')))
        name.remove(0, 1);
    return name;
}

// Compares the bare name exactly and with case, whether or not a value is attached: "-platform"
// and "--platform=xcb" both match, "-reverse" does not.
bool IsQtOptionWithValue(const QString &argument)
{
    const QString name = OptionName(argument);
    return std::any_of(kQtOptionsWithValue.begin(), kQtOptionsWithValue.end(),
                       [&](const char *option) { return name == QLatin1String(option); });
}

// Puts the whole message on one line of standard error, as in "accrual: unknown option '--foo';
// try 'accrual --help'", and sets exit code 2. Nothing is printed here; the outcome only carries
// the text.
CommandLineOutcome UsageError(const QString &problem, MessageLanguage language)
{
    CommandLineOutcome outcome;
    outcome.startWindow = false;
    outcome.exitCode = 2;
    outcome.standardError = kProgram + QStringLiteral(": ") + problem + HelpHint(language);
    return outcome;
}

// For answers that end the run without a window. The exit code keeps its default, and text must
// bring its own newline.
CommandLineOutcome Printed(const QString &text)
{
    CommandLineOutcome outcome;
    outcome.startWindow = false;
    outcome.standardOutput = text;
    return outcome;
}

} // namespace

QString ApplicationId()
{
    // QStringLiteral works on a literal, so the macro must expand to quoted text; a bare word or
    // number would not compile.
    return QStringLiteral(ACCRUAL_APP_ID);
}

QString ApplicationVersion()
{
    return QStringLiteral(ACCRUAL_VERSION);
}

MessageLanguage UserMessageLanguage()
{
    const QStringList languages = QLocale::system().uiLanguages();
    // Only the user's first language decides: a list of ru-RU, en-US gives Russian, en-US, ru-RU
    // gives English. The empty test must come first, since first() needs an element.
    if (!languages.isEmpty() && QLocale(languages.first()).language() == QLocale::Russian)
        return MessageLanguage::Russian;
    return MessageLanguage::English;
}

// Checks run from errors to answers: parse failures, then stray arguments, then help, then
// version. So --help next to an unknown option or a stray word is still a usage error. Qt's own
// options are only recognised here, their values are not examined.
CommandLineOutcome ReadCommandLine(const QStringList &arguments, MessageLanguage language)
{
    // The first element is the program's name, so one element or none means that no options were
    // given.
    if (arguments.size() <= 1)
        return {};
    QCommandLineParser parser;
    // Qt's options are single-dash words (-style, -reverse); read them the same way.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    for (const char *name : kQtOptionsWithValue) {
        // The value name is what makes the parser expect a value. Without it, "xcb" in "-platform
        // xcb" would count as a positional argument and be refused below.
        QCommandLineOption option(QString::fromLatin1(name), QString(), QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : kQtFlags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }

    const bool russian = language == MessageLanguage::Russian;
    // parse() only reports failure, while process() would print a message and end the program
    // itself.
    if (!parser.parse(arguments)) {
        const QStringList unknown = parser.unknownOptionNames();
        // Unknown options are reported before other failures, and only the first of them is named.
        if (!unknown.isEmpty()) {
            // Name the option as it was typed: "-foo", "--foo" and "--foo=1" all read as "foo".
            const auto typed =
                std::find_if(arguments.begin() + 1, arguments.end(), [&](const QString &argument) {
                    return argument.startsWith(QLatin1Char('-')) &&
                           OptionName(argument) == unknown.first();
                });
            // Shows the dashes as typed but drops the value: "--foo=1" becomes "--foo". The
            // iterator is read only when something was found; otherwise the name gets two dashes.
            const QString shown = typed != arguments.end() ? typed->section(QLatin1Char('='), 0, 0)
                                                           : QStringLiteral("--") + unknown.first();
            return UsageError((russian ? QStringLiteral("неизвестный параметр ")
                                       : QStringLiteral("unknown option ")) +
                                  Quoted(shown, language),
                              language);
        }
        // The other failures: a value-taking option last with no value, or a value given
        // with '=' to an option that takes none.
        const QString last = arguments.last();
        // An option can lack its value only when nothing follows it, so looking at the last
        // argument is enough. With '=' present a value was attached.
        if (IsQtOptionWithValue(last) && !last.contains(QLatin1Char('='))) {
            return UsageError((russian ? QStringLiteral("нет значения у параметра ")
                                       : QStringLiteral("no value after option ")) +
                                  Quoted(last, language),
                              language);
        }
        // Looks for the first switch with a value attached, such as --help=1. Qt options that take
        // a value are passed over, since '=' is right for them.
        const auto valued =
            std::find_if(arguments.begin() + 1, arguments.end(), [](const QString &argument) {
                return argument.startsWith(QLatin1Char('-')) &&
                       argument.contains(QLatin1Char('=')) && !IsQtOptionWithValue(argument);
            });
        // Here the argument is shown whole, value included. If none was found, the parser's own
        // error text stands in its place.
        const QString shown =
            Quoted(valued != arguments.end() ? *valued : parser.errorText(), language);
        return UsageError(russian ? QStringLiteral("параметр %1 не принимает значения").arg(shown)
                                  : QStringLiteral("option %1 takes no value").arg(shown),
                          language);
    }
    // Must come before the help and version answers for a stray word beside them to be refused.
    // Only the first one is named.
    if (!parser.positionalArguments().isEmpty()) {
        return UsageError((russian ? QStringLiteral("лишний аргумент ")
                                   : QStringLiteral("unexpected argument ")) +
                              Quoted(parser.positionalArguments().first(), language),
                          language);
    }
    // Help wins when both are given: "accrual -v -h" prints the help, in either order.
    if (parser.isSet(help))
        return Printed(HelpText(language));
    if (parser.isSet(version))
        return Printed(kProgram + QLatin1Char(' ') + ApplicationVersion() + QLatin1Char('\n'));
    // What remains is a line holding nothing but Qt's options, which gets the same default outcome
    // as an empty one.
    return {};
}

} // namespace app
