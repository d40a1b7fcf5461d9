// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cli/command_line.h"

#include "app/cli/answers.h"
#include "input/numeric_field_filter.h"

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
constexpr std::array kQtFlags = {"reverse", "widgetcount", "nograb",
                                 "dograb",  "sync",        "testability"};
constexpr std::array kAnswerFlags = {"sum", "values", "csv"};
constexpr std::array kDisplayVariables = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

const QString kProgram = QStringLiteral("accrual");

QString helpText(MessageLanguage language)
{
    if (language == MessageLanguage::Russian) {
        return QStringLiteral(
            "Использование: accrual [параметры Qt]\n"
            "               accrual --sum --loan СУММА --tax ДОЛЯ --periods ЧИСЛО --rate ДОЛЯ\n"
            "               accrual --values [--csv] --loan СУММА --tax ДОЛЯ --periods ЧИСЛО\n"
            "                       --rate ДОЛЯ\n"
            "\n"
            "Вычисляет наращенную сумму кредита по простым процентам с налогом на проценты\n"
            "и строит её график по числу периодов. Без параметров открывает окно программы;\n"
            "с --sum или --values печатает ответ окна и выходит, без окна и без дисплея.\n"
            "\n"
            "Параметры:\n"
            "  -h, --help       показать эту справку и выйти\n"
            "  -v, --version    показать версию и лицензию и выйти\n"
            "  --sum            напечатать наращенную сумму, как её пишет окно\n"
            "  --values         напечатать таблицу значений, как её копирует окно: заголовок\n"
            "                   и строка на каждый целый период от 0, через табуляцию\n"
            "  --csv            с --values: через запятую\n"
            "  --loan СУММА     сумма кредита\n"
            "  --tax ДОЛЯ       ставка налога на проценты (0.13 — это 13 %)\n"
            "  --periods ЧИСЛО  число периодов наращения, не больше 32767\n"
            "  --rate ДОЛЯ      ставка наращения (0.1 — это 10 %)\n"
            "\n"
            "Значения, как в полях окна, состоят только из цифр и точек. Код выхода: 0 —\n"
            "готово, 1 — значение отклонено или сумма не вычисляется (сообщение окна)\n"
            "или ответ не записан, 2 — ошибка в параметрах.\n"
            "\n"
            "Примеры:\n"
            "  accrual --sum --loan 1000 --tax 0.13 --periods 3 --rate 0.1\n"
            "      печатает 1261\n"
            "  accrual --values --csv --loan 100 --tax 0.2 --periods 12 --rate 0.05 > т.csv\n"
            "      пишет таблицу значений за периоды от 0 до 12 в файл т.csv\n"
            "\n"
            "Параметры самой Qt (-platform, -style, -reverse и другие) передаются Qt.\n"
            "Подробнее: man accrual\n");
    }
    return QStringLiteral(
        "Usage: accrual [Qt options]\n"
        "       accrual --sum --loan SUM --tax FRACTION --periods COUNT --rate FRACTION\n"
        "       accrual --values [--csv] --loan SUM --tax FRACTION --periods COUNT\n"
        "               --rate FRACTION\n"
        "\n"
        "Computes the sum a loan reaches under simple interest when a tax is taken from\n"
        "the interest, and draws it against the number of periods. Without options it\n"
        "opens its window; with --sum or --values it prints the window's answer and\n"
        "exits, with no window and no display.\n"
        "\n"
        "Options:\n"
        "  -h, --help       show this help and exit\n"
        "  -v, --version    show the version and the licence and exit\n"
        "  --sum            print the accrued sum as the window writes it\n"
        "  --values         print the table of values as the window copies it: a header\n"
        "                   and a row for each whole period from 0, tab-separated\n"
        "  --csv            with --values: comma-separated\n"
        "  --loan SUM       the loan sum\n"
        "  --tax FRACTION   the tax rate on the interest (0.13 is 13 %)\n"
        "  --periods COUNT  the number of periods, at most 32767\n"
        "  --rate FRACTION  the accrual rate (0.1 is 10 %)\n"
        "\n"
        "Values hold only digits and points, as the window's fields do. Exit status: 0\n"
        "done, 1 a value refused or a sum that cannot be computed (the window's message)\n"
        "or an answer that cannot be written, 2 a usage error.\n"
        "\n"
        "Examples:\n"
        "  accrual --sum --loan 1000 --tax 0.13 --periods 3 --rate 0.1\n"
        "      prints 1261\n"
        "  accrual --values --csv --loan 100 --tax 0.2 --periods 12 --rate 0.05 > t.csv\n"
        "      writes the table of values for periods 0 to 12 into t.csv\n"
        "\n"
        "Qt's own options (-platform, -style, -reverse and others) are passed to Qt.\n"
        "More: man accrual\n");
}

QString versionText(MessageLanguage language)
{
    const QString first = kProgram + QLatin1Char(' ') + ApplicationVersion() +
                          QStringLiteral("\nCopyright (C) 2026 The Accrual developers\n");
    if (language == MessageLanguage::Russian) {
        return first +
               QStringLiteral("Лицензия GPLv3+: GNU GPL версии 3 или более поздней версии "
                              "<https://gnu.org/licenses/gpl.html>.\n"
                              "Это свободная программа: её можно изменять и распространять.\n"
                              "НИКАКИХ ГАРАНТИЙ не предоставляется, насколько это допускает "
                              "закон.\n");
    }
    return first + QStringLiteral("License GPLv3+: GNU GPL version 3 or later "
                                  "<https://gnu.org/licenses/gpl.html>.\n"
                                  "This is free software: you are free to change and "
                                  "redistribute it.\n"
                                  "There is NO WARRANTY, to the extent permitted by law.\n");
}

QString noDisplayText(MessageLanguage language)
{
    return language == MessageLanguage::Russian
               ? QStringLiteral("accrual: окну нужен графический сеанс, а DISPLAY и "
                                "WAYLAND_DISPLAY не заданы; запустите его в виртуальном "
                                "дисплее: xvfb-run accrual\n")
               : QStringLiteral("accrual: the window needs a graphical session, and neither "
                                "DISPLAY nor WAYLAND_DISPLAY is set; run it under a virtual "
                                "display: xvfb-run accrual\n");
}

QString helpHint(MessageLanguage language)
{
    return language == MessageLanguage::Russian ? QStringLiteral("; справка: accrual --help\n")
                                                : QStringLiteral("; try 'accrual --help'\n");
}

QString quoted(const QString &text, MessageLanguage language)
{
    return language == MessageLanguage::Russian ? QStringLiteral("«%1»").arg(text)
                                                : QStringLiteral("'%1'").arg(text);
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
    return std::any_of(kQtOptionsWithValue.begin(), kQtOptionsWithValue.end(), named) ||
           std::any_of(ValueOptions.begin(), ValueOptions.end(), named);
}

CommandLineOutcome usageError(const QString &problem, MessageLanguage language)
{
    CommandLineOutcome outcome;
    outcome.startWindow = false;
    outcome.exitCode = 2;
    outcome.standardError = kProgram + QStringLiteral(": ") + problem + helpHint(language);
    return outcome;
}

CommandLineOutcome printed(const QString &text)
{
    CommandLineOutcome outcome;
    outcome.startWindow = false;
    outcome.standardOutput = text;
    return outcome;
}

// --sum or --values with the four values, read as the window's fields read them; empty
// when none of these options is given.
std::optional<CommandLineOutcome> answerOptions(const QCommandLineParser &parser,
                                                MessageLanguage language)
{
    const bool russian = language == MessageLanguage::Russian;
    const auto option = [&](const char *name) {
        return quoted(QStringLiteral("--") + QLatin1String(name), language);
    };
    const bool sum = parser.isSet(QStringLiteral("sum"));
    const bool values = parser.isSet(QStringLiteral("values"));
    const bool csv = parser.isSet(QStringLiteral("csv"));
    const auto given =
        std::find_if(ValueOptions.begin(), ValueOptions.end(),
                     [&](const char *name) { return parser.isSet(QLatin1String(name)); });
    if (!sum && !values && !csv && given == ValueOptions.end())
        return std::nullopt;
    if (sum && values) {
        return usageError(russian ? QStringLiteral("параметры %1 и %2 несовместимы")
                                        .arg(option("sum"), option("values"))
                                  : QStringLiteral("options %1 and %2 exclude each other")
                                        .arg(option("sum"), option("values")),
                          language);
    }
    if (csv && !values) {
        return usageError(russian ? QStringLiteral("параметр %1 действует только с %2")
                                        .arg(option("csv"), option("values"))
                                  : QStringLiteral("option %1 works only with %2")
                                        .arg(option("csv"), option("values")),
                          language);
    }
    if (!sum && !values) {
        return usageError(russian ? QStringLiteral("параметр %1 действует только с %2 или %3")
                                        .arg(option(*given), option("sum"), option("values"))
                                  : QStringLiteral("option %1 works only with %2 or %3")
                                        .arg(option(*given), option("sum"), option("values")),
                          language);
    }
    std::array<QString, 4> texts;
    for (std::size_t i = 0; i < ValueOptions.size(); ++i) {
        const QStringList typed = parser.values(QLatin1String(ValueOptions[i]));
        if (typed.size() > 1) {
            return usageError(
                russian ? QStringLiteral("параметр %1 задан дважды").arg(option(ValueOptions[i]))
                        : QStringLiteral("option %1 is given twice").arg(option(ValueOptions[i])),
                language);
        }
        texts[i] = typed.value(0);
        // What a field would empty is a mistake in the command, not a missing value.
        if (!input::IsNumericText(texts[i])) {
            return usageError(russian
                                  ? QStringLiteral("у параметра %1 допустимы только цифры и "
                                                   "точки, а не %2")
                                        .arg(option(ValueOptions[i]), quoted(texts[i], language))
                                  : QStringLiteral("option %1 takes only digits and points, "
                                                   "not %2")
                                        .arg(option(ValueOptions[i]), quoted(texts[i], language)),
                              language);
        }
    }
    return AnswerFor(sum ? Answer::Sum : csv ? Answer::ValuesCsv : Answer::Values, texts, language);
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
    return (language == MessageLanguage::Russian
                ? QStringLiteral("accrual: не удалось записать вывод: %1\n")
                : QStringLiteral("accrual: cannot write the output: %1\n"))
        .arg(reason);
}

QString NoPlatformText(MessageLanguage language, const QList<platform::PlatformRefusal> &refusals)
{
    using Reason = platform::PlatformRefusal::Reason;
    const bool russian = language == MessageLanguage::Russian;
    QStringList parts;
    for (const platform::PlatformRefusal &refusal : refusals) {
        const bool wayland = refusal.platform.startsWith(QLatin1String("wayland"));
        const bool x11 = refusal.platform == QLatin1String("xcb");
        if (refusal.reason == Reason::PluginMissing && (wayland || x11)) {
            const QString package =
                wayland ? QStringLiteral("qt6-wayland") : QStringLiteral("libqt6gui6");
            const QString system = wayland ? QStringLiteral("Wayland") : QStringLiteral("X11");
            parts << (russian
                          ? QStringLiteral("нет модуля %1 для Qt (установите пакет %2)")
                          : QStringLiteral("Qt's %1 plugin is missing (install the package %2)"))
                         .arg(system, package);
        } else if (refusal.reason == Reason::PluginMissing) {
            parts << (russian ? QStringLiteral("у Qt нет модуля платформы %1")
                              : QStringLiteral("Qt has no platform plugin %1"))
                         .arg(quoted(refusal.platform, language));
        } else if (refusal.where == QLatin1String("DISPLAY=")) {
            parts << (russian ? QStringLiteral("DISPLAY не задан")
                              : QStringLiteral("DISPLAY is not set"));
        } else if (wayland) {
            parts << (russian ? QStringLiteral("Wayland-композитор не принимает подключения по %1")
                              : QStringLiteral("no Wayland compositor takes connections at %1"))
                         .arg(refusal.where);
        } else {
            parts << (russian ? QStringLiteral("X-сервер не отвечает по %1")
                              : QStringLiteral("no X server answers at %1"))
                         .arg(refusal.where);
        }
    }
    return (russian ? QStringLiteral("accrual: окну негде открыться: ")
                    : QStringLiteral("accrual: the window has nowhere to open: ")) +
           parts.join(QStringLiteral("; ")) + QLatin1Char('\n');
}

bool DisplayInEnvironment()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    return std::any_of(kDisplayVariables.begin(), kDisplayVariables.end(), [&](const char *name) {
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
    for (const char *name : kAnswerFlags)
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
    for (const char *name : ValueOptions)
        parser.addOption(
            QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char *name : kQtOptionsWithValue) {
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
            return usageError((russian ? QStringLiteral("неизвестный параметр ")
                                       : QStringLiteral("unknown option ")) +
                                  quoted(shown, language),
                              language);
        }
        // The other failures: a value-taking option last with no value, or a value given
        // with '=' to an option that takes none.
        const QString last = arguments.last();
        if (isOptionWithValue(last) && !last.contains(QLatin1Char('='))) {
            return usageError((russian ? QStringLiteral("нет значения у параметра ")
                                       : QStringLiteral("no value after option ")) +
                                  quoted(last, language),
                              language);
        }
        const auto valued =
            std::find_if(arguments.begin() + 1, arguments.end(), [](const QString &argument) {
                return argument.startsWith(QLatin1Char('-')) &&
                       argument.contains(QLatin1Char('=')) && !isOptionWithValue(argument);
            });
        const QString shown =
            quoted(valued != arguments.end() ? *valued : parser.errorText(), language);
        return usageError(russian ? QStringLiteral("параметр %1 не принимает значения").arg(shown)
                                  : QStringLiteral("option %1 takes no value").arg(shown),
                          language);
    }
    if (!parser.positionalArguments().isEmpty()) {
        return usageError((russian ? QStringLiteral("лишний аргумент ")
                                   : QStringLiteral("unexpected argument ")) +
                              quoted(parser.positionalArguments().first(), language),
                          language);
    }
    if (parser.isSet(help))
        return printed(helpText(language));
    if (parser.isSet(version))
        return printed(versionText(language));
    if (std::optional<CommandLineOutcome> answered = answerOptions(parser, language))
        return *answered;
    if (!displayInEnvironment && !parser.isSet(QStringLiteral("platform"))) {
        CommandLineOutcome outcome;
        outcome.startWindow = false;
        outcome.exitCode = 1;
        outcome.standardError = noDisplayText(language);
        return outcome;
    }
    return {};
}

} // namespace app
