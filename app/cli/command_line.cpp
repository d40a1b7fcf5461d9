// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cli/command_line.h"

#include "app/cli/answers.h"
#include "app/cli/loan_reading.h"
#include "app/cli/texts.h"
#include "input/terms.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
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
// Qt options that take no value. A name moved to the list above would make the parser take the
// next argument as its value.
constexpr std::array QtFlags = {"reverse", "widgetcount", "nograb",
                                "dograb",  "sync",        "testability"};
// A name listed here is only registered with the parser; it has an effect once answerOptionsOf
// reads it into AnswerOptions.
constexpr std::array AnswerFlags = {"sum", "values", "batch"};
// The options that say how an answer is written.
constexpr std::array FormFlags = {"csv", "no-header", "exact", "json"};
// One of these being non-empty is enough for DisplayInEnvironment.
constexpr std::array DisplayVariables = {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"};

const char *optionOf(input::TermRole role)
{
    return input::TermOf(role).option;
}

// "--style=fusion" -> "style"
QString optionName(const QString &argument)
{
    // Cuts at the first '=' only, so a value that itself holds '=' does not disturb the name.
    QString name = argument.section(QLatin1Char('='), 0, 0);
    while (name.startsWith(QLatin1Char('-'))) {
        name.remove(0, 1);
    }
    return name;
}

// Has to cover the same options that addOptions registers with a value, Qt's and the loan's.
// parseFailure relies on it, and an option left out would be reported as one that accepts no
// value.
bool isOptionWithValue(const QString &argument)
{
    const QString name = optionName(argument);
    const auto named = [&](const char *option) { return name == QLatin1String(option); };
    return std::any_of(QtOptionsWithValue.begin(), QtOptionsWithValue.end(), named) ||
           std::any_of(input::LoanRoles.begin(), input::LoanRoles.end(),
                       [&](input::TermRole role) { return named(optionOf(role)); });
}

// An option as the messages name it: «--sum».
QString option(const char *name)
{
    return Quoted(QStringLiteral("--") + QLatin1String(name));
}

CommandLineOutcome usageError(const QString &problem)
{
    // Exit code 2 is kept for mistakes in the options; a refused loan or a missing display gives
    // 1. The problem is passed without a final newline, since the hint about --help follows on the
    // same line and ends it.
    CommandLineOutcome outcome;
    outcome.startWindow = false;
    outcome.exitCode = 2;
    outcome.standardError = MessageStart + problem + CommandLine::tr("; справка: accrual --help\n");
    return outcome;
}

CommandLineOutcome printed(const QString &text)
{
    CommandLineOutcome outcome;
    outcome.startWindow = false;
    outcome.standardOutput = text;
    return outcome;
}

// --help's synopsis, what the program does, and its options.
QString helpUsage()
{
    // Each tr() piece is looked up in the translations by its whole source text, so changing a
    // single character here leaves that piece in Russian until its entry is updated. The blank
    // lines between the pieces are added outside them.
    return CommandLine::tr(
               "Использование: accrual [параметры Qt]\n"
               "               accrual --sum [--exact] [--json] --loan СУММА --tax ДОЛЯ\n"
               "                       --periods ЧИСЛО --rate ДОЛЯ\n"
               "               accrual --values [--csv | --json] [--no-header] [--exact]\n"
               "                       --loan СУММА --tax ДОЛЯ --periods ЧИСЛО --rate ДОЛЯ\n"
               "               accrual --sum --batch [--csv] [--exact] [--json] < КРЕДИТЫ\n") +
           u'\n' +
           CommandLine::tr(
               "Вычисляет наращенную сумму кредита по простым процентам с налогом на проценты\n"
               "и строит её график по числу периодов. Без параметров открывает окно программы;\n"
               "с --sum или --values печатает ответ окна и выходит, без окна и без дисплея.\n") +
           u'\n' +
           CommandLine::tr(
               "Параметры:\n"
               "  -h, --help       показать эту справку и выйти\n"
               "  -v, --version    показать версию и лицензию и выйти\n"
               "  --sum            напечатать наращенную сумму, как её пишет окно\n"
               "  --values         напечатать таблицу значений, как её копирует окно: заголовок\n"
               "                   и строка на каждый целый период от 0, через табуляцию\n"
               "  --batch          с --sum: читать кредиты со стандартного ввода, по одному в\n"
               "                   строке (сумма, налог, периоды, ставка через табуляцию), и\n"
               "                   писать каждый с его суммой или с причиной отказа; первая\n"
               "                   строка, где ни одно поле не число, — названия столбцов, она\n"
               "                   пишется со столбцом суммы; пустая строка остаётся пустой\n"
               "  --csv            с --values: через запятую; с --batch: и ввод, и вывод\n"
               "  --no-header      с --values: без строки заголовка\n"
               "  --exact          писать каждую сумму всеми цифрами: кратчайшей записью\n"
               "                   с фиксированной точкой, которая читается как то же число\n"
               "                   одинарной точности, а из равных по длине — ближайшей\n"
               "                   (от 2^24 это точное значение числа); от 10^15 — с порядком\n"
               "  --json           с --sum или --values: объект JSON (с --batch: по строке)\n"
               "  --loan СУММА     сумма кредита\n"
               "  --tax ДОЛЯ       ставка налога на проценты (0.13 — это 13 %)\n"
               "  --periods ЧИСЛО  число периодов наращения, целое, не больше 32767\n"
               "  --rate ДОЛЯ      ставка наращения (0.1 — это 10 %)\n");
}

// --help's rules for the values, the exit status and the examples.
QString helpNotes()
{
    // The answers in the examples are literal text, not computed, so a change in how numbers are
    // written must be carried over by hand. The first one: 1000 over 3 periods at 0.1 earns 300,
    // the tax of 0.13 takes 39 of it, and 1261 remains.
    return CommandLine::tr(
               "Значения — простые десятичные числа: цифры и не больше одной точки (1000,\n"
               "0.13, .5), без знака, порядка, разделителей разрядов и запятой. Ставка больше 1\n"
               "вычисляется как задана, с предупреждением. Код выхода: 0 — готово, 1 — значение\n"
               "отклонено, сумма не вычисляется (сообщение окна), кредит из --batch отклонён\n"
               "или ответ не записан, 2 — ошибка в параметрах.\n") +
           u'\n' +
           CommandLine::tr(
               "Примеры:\n"
               "  accrual --sum --loan 1000 --tax 0.13 --periods 3 --rate 0.1\n"
               "      печатает 1261\n"
               "  accrual --sum --exact --loan 100000 --tax 0.13 --periods 32767 --rate 0.1\n"
               "      печатает 285172896 (без --exact: 2.851729E+08)\n"
               "  accrual --sum --json --loan 1000 --tax 0.13 --periods 3 --rate 0.1\n"
               "      печатает "
               "{\"loan\":1000,\"periods\":3,\"rate\":0.1,\"sum\":1261,\"tax\":0.13}\n"
               "  accrual --values --csv --loan 100 --tax 0.2 --periods 12 --rate 0.05 > т.csv\n"
               "      пишет таблицу значений за периоды от 0 до 12 в файл т.csv\n"
               "  accrual --values --no-header --loan 100 --tax 0.2 --periods 2 --rate 0.05\n"
               "      печатает три строки таблицы без заголовка\n"
               "  accrual --values --json --loan 100 --tax 0.2 --periods 1 --rate 0.05\n"
               "      печатает {\"loan\":100,...,\"values\":[{\"period\":0,\"sum\":100},...]}\n"
               "  printf '1000\\t0.13\\t3\\t0.1\\n' | accrual --sum --batch\n"
               "      печатает 1000, 0.13, 3, 0.1 и 1261 через табуляцию\n"
               "  accrual --sum --batch --csv < кредиты.csv > суммы.csv\n"
               "      считает каждый кредит файла кредиты.csv\n") +
           u'\n' +
           CommandLine::tr(
               "Параметры самой Qt (-platform, -style, -reverse и другие) передаются Qt.\n"
               "Подробнее: man accrual\n");
}

// The options given that choose an answer.
struct AnswerOptions
{
    // The flags are as given and may contradict each other; only after conflictOf has found
    // nothing is exactly one of sum and values set.
    bool sum = false;
    bool values = false;
    bool batch = false;
    AnswerForm form;
    // The first value option and the first form option given: nullptr where none is.
    const char *value = nullptr;
    const char *formFlag = nullptr;
};

AnswerOptions answerOptionsOf(const QCommandLineParser &parser)
{
    // For a name that was never registered isSet warns and answers false, so each name asked for
    // here must be among those addOptions adds.
    const auto set = [&](const char *name) { return parser.isSet(QLatin1String(name)); };
    // header is stored the other way round from its option: it is true unless --no-header is
    // given.
    AnswerOptions given{.sum = set("sum"),
                        .values = set("values"),
                        .batch = set("batch"),
                        .form = {.csv = set("csv"),
                                 .header = !set("no-header"),
                                 .exact = set("exact"),
                                 .json = set("json")}};
    // Searched in LoanRoles' order, not in the order typed; the result serves only to name an
    // option in a message.
    const auto value = std::find_if(input::LoanRoles.begin(), input::LoanRoles.end(),
                                    [&](input::TermRole role) { return set(optionOf(role)); });
    if (value != input::LoanRoles.end()) {
        given.value = optionOf(*value);
    }
    // Likewise in FormFlags' order: for "--json --csv" the flag found is csv.
    const auto flag = std::find_if(FormFlags.begin(), FormFlags.end(), set);
    if (flag != FormFlags.end()) {
        given.formFlag = *flag;
    }
    return given;
}

// The options given together that do not go together; empty when they all do.
std::optional<QString> conflictOf(const AnswerOptions &given)
{
    const AnswerForm &form = given.form;
    const auto onlyWith = [](const char *name, const char *with) {
        return CommandLine::tr("параметр %1 действует только с %2").arg(option(name), option(with));
    };
    const auto onlyWithEither = [](const char *name, const char *first, const char *second) {
        return CommandLine::tr("параметр %1 действует только с %2 или %3")
            .arg(option(name), option(first), option(second));
    };
    const auto exclusive = [](const char *first, const char *second) {
        return CommandLine::tr("параметры %1 и %2 несовместимы").arg(option(first), option(second));
    };
    // The first conflict found is the only one reported, and each check relies on those before it.
    // From here on, at most one of sum and values is set.
    if (given.sum && given.values) {
        return exclusive("sum", "values");
    }
    // Catches --batch alone and --values --batch alike; past this check batch implies sum.
    if (given.batch && !given.sum) {
        return onlyWith("batch", "sum");
    }
    // --sum --csv is refused unless --batch is there too, as a single sum has no columns to
    // separate.
    if (form.csv && !given.values && !given.batch) {
        return onlyWithEither("csv", "values", "batch");
    }
    if (!form.header && !given.values) {
        return onlyWith("no-header", "values");
    }
    // Here batch is unset too, and answerOptions calls only when some option was given, so
    // formFlag or value is not null. --csv and --no-header were caught above, which leaves --exact
    // or --json as the flag: "--exact --loan 5" names --exact, "--loan 5" names --loan.
    if (!given.sum && !given.values) {
        return onlyWithEither(given.formFlag ? given.formFlag : given.value, "sum", "values");
    }
    // Only --values is checked: with --sum --batch, --csv and --json go together, the one
    // splitting the input lines and the other shaping the output. When both --csv and --no-header
    // accompany --json, --csv is the one named.
    if (given.values && form.json && (form.csv || !form.header)) {
        return exclusive(form.csv ? "csv" : "no-header", "json");
    }
    // A batch takes its loans from the input lines, so a value given as an option would have no
    // line to belong to.
    if (given.batch && given.value) {
        return exclusive("batch", given.value);
    }
    return std::nullopt;
}

// --sum or --values with the loan read from its options.
CommandLineOutcome loanAnswer(const QCommandLineParser &parser, const AnswerOptions &given)
{
    input::TermTexts texts;
    for (const input::TermRole role : input::LoanRoles) {
        const char *name = optionOf(role);
        // values() returns each occurrence, where value() would quietly take the last one; a
        // repeated option is refused even if both values are the same.
        const QStringList typed = parser.values(QLatin1String(name));
        if (typed.size() > 1) {
            return usageError(CommandLine::tr("параметр %1 задан дважды").arg(option(name)));
        }
        if (typed.isEmpty()) {
            return usageError(CommandLine::tr("не задан параметр %1").arg(option(name)));
        }
        // The text is passed on as typed; turning it into a number, or refusing it, is left to
        // ReadLoan, which --batch uses as well.
        texts.of(role) = typed.front();
    }
    const LoanReading reading = ReadLoan(texts, TermNames::Options);
    // A malformed loan is a usage error, exit code 2 with the hint about --help; a refused one
    // exits with 1 and shows the message alone.
    if (reading.kind == LoanReading::Kind::Malformed) {
        return usageError(reading.message);
    }
    CommandLineOutcome outcome;
    if (reading.kind == LoanReading::Kind::Refused) {
        outcome.startWindow = false;
        outcome.exitCode = 1;
    } else {
        // conflictOf has passed by now, so sum being unset means that values is set.
        outcome = given.sum ? SumAnswer(reading.values, given.form)
                            : ValuesAnswer(reading.values, given.form);
    }
    QString warnings;
    for (const QString &warning : reading.warnings) {
        warnings += MessageStart + warning + u'\n';
    }
    if (reading.kind == LoanReading::Kind::Refused) {
        warnings += MessageStart + reading.message + u'\n';
    }
    // The answer may have put its own refusal on standard error already. Prepending keeps the
    // warnings first: a rate above 1 whose sum fails gives the warning line, then the failure
    // line.
    outcome.standardError.prepend(warnings);
    return outcome;
}

// --sum or --values with the four values, or --sum --batch; empty when none of these
// options is given.
std::optional<CommandLineOutcome> answerOptions(const QCommandLineParser &parser)
{
    const AnswerOptions given = answerOptionsOf(parser);
    // formFlag stands for all four form options and value for the four loan options. Returning
    // nothing lets ReadCommandLine go on towards the window.
    if (!given.sum && !given.values && !given.batch && !given.formFlag && !given.value) {
        return std::nullopt;
    }
    if (const std::optional<QString> conflict = conflictOf(given)) {
        return usageError(*conflict);
    }
    // Standard input is not touched here; the outcome only carries the form for the caller to run
    // the batch with. This has to come before loanAnswer, which would ask for the four values.
    if (given.batch) {
        CommandLineOutcome outcome;
        outcome.startWindow = false;
        outcome.batch = given.form;
        return outcome;
    }
    return loanAnswer(parser, given);
}

void addOptions(QCommandLineParser &parser)
{
    // Qt's options are single-dash words (-style, -reverse); read them the same way.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Help and version are ordinary options, so that ReadCommandLine decides when they apply and
    // prints the program's own texts.
    parser.addOption(QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")}));
    parser.addOption(
        QCommandLineOption(QStringList{QStringLiteral("v"), QStringLiteral("version")}));
    for (const char *name : AnswerFlags) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
    }
    for (const char *name : FormFlags) {
        parser.addOption(QCommandLineOption(QString::fromLatin1(name)));
    }
    for (const input::TermRole role : input::LoanRoles) {
        // The value name in the third argument is what makes an option take a value; without it
        // the parser treats the option as a flag.
        parser.addOption(QCommandLineOption(QString::fromLatin1(optionOf(role)), QString(),
                                            QStringLiteral("value")));
    }
    // Registered so that the parser does not call them unknown when they are still among the
    // arguments. Their values are not used here; only the presence of --platform matters, in
    // ReadCommandLine.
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
}

// The usage error of arguments the parser could not read.
CommandLineOutcome parseFailure(const QCommandLineParser &parser, const QStringList &arguments)
{
    // Unknown options are dealt with first, and only the first of them is named. The searches
    // below start at the second argument because the first is the program's name.
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        // Name the option as it was typed: "-foo", "--foo" and "--foo=1" all read as "foo".
        const auto typed =
            std::find_if(arguments.begin() + 1, arguments.end(), [&](const QString &argument) {
                return argument.startsWith(QLatin1Char('-')) &&
                       optionName(argument) == unknown.first();
            });
        // The value is cut off, so "--foo=1" is shown as --foo. The name with two dashes is the
        // fallback when no argument matches it.
        const QString shown = typed != arguments.end() ? typed->section(QLatin1Char('='), 0, 0)
                                                       : QStringLiteral("--") + unknown.first();
        return usageError(CommandLine::tr("неизвестный параметр %1").arg(Quoted(shown)));
    }
    // The other failures: a value-taking option last with no value, or a value given
    // with '=' to an option that takes none.
    const QString last = arguments.last();
    // Looking at the last argument is enough: anywhere else, such an option takes the next word as
    // its value, whatever it is, so "--loan --tax" reads --tax as the loan.
    if (isOptionWithValue(last) && !last.contains(QLatin1Char('='))) {
        return usageError(CommandLine::tr("нет значения у параметра %1").arg(Quoted(last)));
    }
    // Options that do take a value are passed over: in "--loan=1000 --sum=1" the one found is
    // --sum=1, and it is shown whole. The parser's own error text stands in when there is none.
    const auto valued =
        std::find_if(arguments.begin() + 1, arguments.end(), [](const QString &argument) {
            return argument.startsWith(QLatin1Char('-')) && argument.contains(QLatin1Char('=')) &&
                   !isOptionWithValue(argument);
        });
    const QString shown = Quoted(valued != arguments.end() ? *valued : parser.errorText());
    return usageError(CommandLine::tr("параметр %1 не принимает значения").arg(shown));
}

QString versionText()
{
    return QStringLiteral("accrual ") + ApplicationVersion() +
           QStringLiteral("\nCopyright (C) 2026 The Accrual developers\n") +
           CommandLine::tr("Лицензия GPLv3+: GNU GPL версии 3 или более поздней версии "
                           "<https://gnu.org/licenses/gpl.html>.\n"
                           "Это свободная программа: её можно изменять и распространять.\n"
                           "НИКАКИХ ГАРАНТИЙ не предоставляется, насколько это допускает "
                           "закон.\n");
}

} // namespace

QString ApplicationId()
{
    // ACCRUAL_APP_ID, like ACCRUAL_VERSION below, must expand to a string literal, because
    // QStringLiteral does not take a pointer or a variable.
    return QStringLiteral(ACCRUAL_APP_ID);
}

QString ApplicationVersion()
{
    return QStringLiteral(ACCRUAL_VERSION);
}

MessageLanguage UserMessageLanguage()
{
    // As gettext chooses: the messages' locale is the first of these set, and LANGUAGE, a
    // list of languages by preference, counts only where that locale is not C or POSIX.
    QString locale;
    for (const char *name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = qEnvironmentVariable(name);
        // A variable set to an empty string counts as unset: with LC_ALL empty and
        // LANG=ru_RU.UTF-8, the locale is taken from LANG. If all three are empty, locale stays
        // empty and the test below answers English.
        if (!locale.isEmpty()) {
            break;
        }
    }
    // Only the bare names stop here. C.UTF-8 goes on and, without LANGUAGE, ends as the language
    // "C", which is English too.
    if (locale.isEmpty() || locale == u"C" || locale == u"POSIX") {
        return MessageLanguage::English;
    }
    // SectionSkipEmpty passes over leading colons, so both "ru:en" and ":ru" give "ru". A
    // non-empty LANGUAGE wins over the locale: LANGUAGE=ru with LANG=en_US.UTF-8 gives Russian.
    const QString preferred =
        qEnvironmentVariable("LANGUAGE").section(u':', 0, 0, QString::SectionSkipEmpty);
    const QString chosen = preferred.isEmpty() ? locale : preferred;
    // The language is what comes before the territory, the codeset or the modifier.
    const auto end = std::find_if(chosen.cbegin(), chosen.cend(),
                                  [](QChar c) { return c == u'_' || c == u'.' || c == u'@'; });
    // A view into chosen, not a copy, so chosen must outlive it. "ru_RU.UTF-8" gives "ru", and a
    // text without any of the three characters is taken whole.
    const QStringView language(chosen.cbegin(), end);
    return language == u"ru" ? MessageLanguage::Russian : MessageLanguage::English;
}

QString HelpText()
{
    return helpUsage() + u'\n' + helpNotes();
}

QString OutputFailureText(const QString &reason)
{
    // RunBatch reports its failed writes with this text too, so it is a complete line with the
    // program's prefix and a newline.
    return MessageStart + CommandLine::tr("не удалось записать вывод: %1").arg(reason) + u'\n';
}

QString NoPlatformText(const QList<platform::PlatformRefusal> &refusals)
{
    using Reason = platform::PlatformRefusal::Reason;
    QStringList parts;
    for (const platform::PlatformRefusal &refusal : refusals) {
        // A prefix test, because Qt has more than one Wayland platform name, such as wayland-egl.
        const bool wayland = refusal.platform.startsWith(QLatin1String("wayland"));
        // The branches for a missing plugin come first, so those after them deal only with a
        // display that could not be reached. The general missing-plugin branch must stay below the
        // two that name a package.
        if (refusal.reason == Reason::PluginMissing && wayland) {
            parts << CommandLine::tr("нет модуля Wayland для Qt (установите пакет qt6-wayland)");
        } else if (refusal.reason == Reason::PluginMissing && refusal.platform == u"xcb") {
            parts << CommandLine::tr("нет модуля X11 для Qt (установите пакет libqt6gui6)");
        } else if (refusal.reason == Reason::PluginMissing) {
            parts << CommandLine::tr("у Qt нет модуля платформы %1").arg(Quoted(refusal.platform));
        } else if (refusal.where == u"DISPLAY=") {
            // where ends right after '=' when the variable has no value, so there is no address to
            // show. This has to precede the last branch, which would otherwise report an X server
            // at an empty display.
            parts << CommandLine::tr("DISPLAY не задан");
        } else if (wayland) {
            parts << CommandLine::tr("Wayland-композитор не принимает подключения по %1")
                         .arg(Shown(refusal.where));
        } else {
            parts << CommandLine::tr("X-сервер не отвечает по %1").arg(Shown(refusal.where));
        }
    }
    return MessageStart +
           CommandLine::tr("окну негде открыться: %1").arg(parts.join(QStringLiteral("; "))) +
           u'\n';
}

bool DisplayInEnvironment()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    return std::any_of(DisplayVariables.begin(), DisplayVariables.end(), [&](const char *name) {
        // An empty variable counts as not set. This tells only that a display is named, not that
        // it accepts connections.
        return !environment.value(QLatin1String(name)).isEmpty();
    });
}

CommandLineOutcome ReadCommandLine(const QStringList &arguments, bool displayInEnvironment)
{
    QCommandLineParser parser;
    addOptions(parser);
    // parse() returns false on an error, where process() would print Qt's own message and exit.
    // All the options must be registered before it.
    if (!parser.parse(arguments)) {
        return parseFailure(parser, arguments);
    }
    // Checked ahead of --help and --version, so "accrual --help extra" is a usage error and prints
    // no help.
    if (!parser.positionalArguments().isEmpty()) {
        return usageError(CommandLine::tr("лишний аргумент %1")
                              .arg(Quoted(parser.positionalArguments().first())));
    }
    // Help wins over version, and both come before the answer options are checked: "--help --sum
    // --values" prints the help and reports no conflict.
    if (parser.isSet(QStringLiteral("help"))) {
        return printed(HelpText());
    }
    if (parser.isSet(QStringLiteral("version"))) {
        return printed(versionText());
    }
    // Comes before the display is looked at, so --sum and --values also work where there is no
    // display.
    if (std::optional<CommandLineOutcome> answered = answerOptions(parser)) {
        return *answered;
    }
    // A platform chosen with --platform lets the window start without a display variable, since
    // some Qt platforms, such as offscreen, need no display.
    if (!displayInEnvironment && !parser.isSet(QStringLiteral("platform"))) {
        CommandLineOutcome outcome;
        outcome.startWindow = false;
        outcome.exitCode = 1;
        outcome.standardError =
            MessageStart +
            CommandLine::tr("окну нужен графический сеанс, а DISPLAY и WAYLAND_DISPLAY не заданы; "
                            "запустите его в виртуальном дисплее: xvfb-run accrual") +
            u'\n';
        return outcome;
    }
    // The branches above all set startWindow to false; this outcome leaves it at its default.
    return {};
}

} // namespace app
