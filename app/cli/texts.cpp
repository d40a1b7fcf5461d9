// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cli/texts.h"

#include <QCoreApplication>
#include <QStringList>

namespace app {

namespace {

// Builds the command line's messages: each function marks its Russian source text with
// QT_TRANSLATE_NOOP, has it looked up for the language asked for and fills the numbered places, if
// there are some. The lookup goes through text(), which supplies the context app::CommandLine; the
// marks must name the same context, because a Qt catalogue is keyed by context and source text
// together. Nothing here prints or keeps state, so the functions can be called in any order. Some
// texts are complete lines with the program's name and a newline, others are fragments that a
// caller joins.
QString text(MessageLanguage language, const char *source)
{
    return input::Text(language, "app::CommandLine", source);
}

} // namespace

// The adjacent literals join into one string, and that whole string is one catalogue key. Changing
// a single space on one line therefore calls for the same change in the catalogue's source text,
// or the English no longer matches it.
QString HelpText(MessageLanguage language)
{
    // The sums in the examples follow the calculation: 1000 * (1 + 3 * 0.1 * (1 - 0.13)) = 1261,
    // and with 32767 periods 1000 * (1 + 2850.729) = 2851729. In the printf example the doubled
    // backslash leaves \t in the help as shown, which the shell's printf then turns into a tab.
    return text(
        language,
        QT_TRANSLATE_NOOP(
            "app::CommandLine",
            "Использование: accrual [параметры Qt]\n"
            "               accrual --sum [--exact] [--json] --loan СУММА --tax ДОЛЯ\n"
            "                       --periods ЧИСЛО --rate ДОЛЯ\n"
            "               accrual --values [--csv | --json] [--no-header] [--exact]\n"
            "                       --loan СУММА --tax ДОЛЯ --periods ЧИСЛО --rate ДОЛЯ\n"
            "               accrual --sum --batch [--csv] [--exact] [--json] < КРЕДИТЫ\n"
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
            "  --batch          с --sum: читать кредиты со стандартного ввода, по одному в\n"
            "                   строке (сумма, налог, периоды, ставка через табуляцию;\n"
            "                   первая строка с названиями столбцов пропускается) и писать\n"
            "                   каждый с его суммой или с причиной отказа\n"
            "  --csv            с --values: через запятую; с --batch: и ввод, и вывод\n"
            "  --no-header      с --values: без строки заголовка\n"
            "  --exact          писать каждую сумму всеми цифрами: кратчайшей десятичной\n"
            "                   записью, которая читается как то же число одинарной\n"
            "                   точности, с точкой и без порядка\n"
            "  --json           с --sum или --values: объект JSON (с --batch: по строке)\n"
            "  --loan СУММА     сумма кредита\n"
            "  --tax ДОЛЯ       ставка налога на проценты (0.13 — это 13 %)\n"
            "  --periods ЧИСЛО  число периодов наращения, целое, не больше 32767\n"
            "  --rate ДОЛЯ      ставка наращения (0.1 — это 10 %)\n"
            "\n"
            "Значения — простые десятичные числа: цифры и не больше одной точки (1000,\n"
            "0.13, .5), без знака, порядка, разделителей разрядов и запятой. Ставка больше 1\n"
            "вычисляется как задана, с предупреждением. Код выхода: 0 — готово, 1 — значение\n"
            "отклонено, сумма не вычисляется (сообщение окна), кредит из --batch отклонён\n"
            "или ответ не записан, 2 — ошибка в параметрах.\n"
            "\n"
            "Примеры:\n"
            "  accrual --sum --loan 1000 --tax 0.13 --periods 3 --rate 0.1\n"
            "      печатает 1261\n"
            "  accrual --sum --exact --loan 1000 --tax 0.13 --periods 32767 --rate 0.1\n"
            "      печатает 2851729 (без --exact: 2851729; при 10^7 и больше — все цифры)\n"
            "  accrual --sum --json --loan 1000 --tax 0.13 --periods 3 --rate 0.1\n"
            "      печатает {\"loan\":1000,\"periods\":3,\"rate\":0.1,\"sum\":1261,\"tax\":0.13}\n"
            "  accrual --values --csv --loan 100 --tax 0.2 --periods 12 --rate 0.05 > т.csv\n"
            "      пишет таблицу значений за периоды от 0 до 12 в файл т.csv\n"
            "  accrual --values --no-header --loan 100 --tax 0.2 --periods 2 --rate 0.05\n"
            "      печатает три строки таблицы без заголовка\n"
            "  accrual --values --json --loan 100 --tax 0.2 --periods 1 --rate 0.05\n"
            "      печатает {\"loan\":100,...,\"values\":[{\"period\":0,\"sum\":100},...]}\n"
            "  printf '1000\\t0.13\\t3\\t0.1\\n' | accrual --sum --batch\n"
            "      печатает 1000, 0.13, 3, 0.1 и 1261 через табуляцию\n"
            "  accrual --sum --batch --csv < кредиты.csv > суммы.csv\n"
            "      считает каждый кредит файла кредиты.csv\n"
            "\n"
            "Параметры самой Qt (-platform, -style, -reverse и другие) передаются Qt.\n"
            "Подробнее: man accrual\n"));
}

// The text has no numbered places and closes its last line itself, so a caller adds no newline.
QString LicenceText(MessageLanguage language)
{
    // A new literal does not start a new line: only \n does, which makes three lines here. The
    // space that ends a piece keeps its last word apart from the next piece.
    return text(language,
                QT_TRANSLATE_NOOP("app::CommandLine",
                                  "Лицензия GPLv3+: GNU GPL версии 3 или более поздней версии "
                                  "<https://gnu.org/licenses/gpl.html>.\n"
                                  "Это свободная программа: её можно изменять и распространять.\n"
                                  "НИКАКИХ ГАРАНТИЙ не предоставляется, насколько это допускает "
                                  "закон.\n"));
}

// Unlike the usage errors this is a complete message: it begins with the program's name and ends
// with a newline, so adding either again would double it.
QString NoDisplayText(MessageLanguage language)
{
    // The wording holds only when both variables are unset. A server that is named but does not
    // answer is worded by NoPlatformText.
    return text(language, QT_TRANSLATE_NOOP("app::CommandLine",
                                            "accrual: окну нужен графический сеанс, а DISPLAY и "
                                            "WAYLAND_DISPLAY не заданы; запустите его в "
                                            "виртуальном дисплее: xvfb-run accrual\n"));
}

// Turns each refusal into one phrase, in the order of the list, and joins them into one line.
// Equal refusals are not merged, and an empty list leaves nothing after the last colon.
QString NoPlatformText(MessageLanguage language, const QList<platform::PlatformRefusal> &refusals)
{
    using Reason = platform::PlatformRefusal::Reason;
    QStringList parts;
    for (const platform::PlatformRefusal &refusal : refusals) {
        // A prefix test, so that a name such as wayland-egl counts as Wayland too. The flag picks
        // the phrase both for a missing plugin and for a compositor that takes no connection.
        const bool wayland = refusal.platform.startsWith(QLatin1String("wayland"));
        // The order of the tests matters. The third PluginMissing branch takes every name the
        // first two leave, so the branches after it see only refusals with another reason.
        if (refusal.reason == Reason::PluginMissing && wayland) {
            parts << text(language, QT_TRANSLATE_NOOP("app::CommandLine",
                                                      "нет модуля Wayland для Qt (установите "
                                                      "пакет qt6-wayland)"));
        } else if (refusal.reason == Reason::PluginMissing && refusal.platform == u"xcb") {
            // xcb is compared whole, not by prefix; a longer name that begins with it gets the
            // general phrase below, without a package.
            parts << text(language, QT_TRANSLATE_NOOP("app::CommandLine",
                                                      "нет модуля X11 для Qt (установите пакет "
                                                      "libqt6gui6)"));
        } else if (refusal.reason == Reason::PluginMissing) {
            // The member call arg() binds tighter than <<, so the platform's name is filled in
            // before the phrase joins the list.
            parts << text(language,
                          QT_TRANSLATE_NOOP("app::CommandLine", "у Qt нет модуля платформы %1"))
                         .arg(Quoted(refusal.platform, language));
        } else if (refusal.where == u"DISPLAY=") {
            // A where of exactly "DISPLAY=" is the variable's name with nothing after the sign. It
            // has to be caught before the last branch, which would otherwise speak of an X server
            // not answering at "DISPLAY=".
            parts << text(language, QT_TRANSLATE_NOOP("app::CommandLine", "DISPLAY не задан"));
        } else if (wayland) {
            parts << text(language,
                          QT_TRANSLATE_NOOP("app::CommandLine", "Wayland-композитор не принимает "
                                                                "подключения по %1"))
                         .arg(refusal.where);
        } else {
            // Takes whatever is left: any reason but a missing plugin, on any platform whose name
            // does not start with wayland. A new reason or platform needs its own branch above, or
            // it is reported as an X server.
            parts << text(language,
                          QT_TRANSLATE_NOOP("app::CommandLine", "X-сервер не отвечает по %1"))
                         .arg(refusal.where);
        }
    }
    // The phrases go in last and by a single arg(), so a %1 inside a variable's value stays as it
    // is. A further arg() after this one would search the inserted phrases too.
    return text(language,
                QT_TRANSLATE_NOOP("app::CommandLine", "accrual: окну негде открыться: %1\n"))
        .arg(parts.join(QStringLiteral("; ")));
}

// The marks are part of the translated text, which is how each language gets its own pair. A mark
// inside typed is neither doubled nor escaped.
QString Quoted(const QString &typed, MessageLanguage language)
{
    return text(language, QT_TRANSLATE_NOOP("app::CommandLine", "«%1»")).arg(typed);
}

// Opens with "; " and closes with the newline, so it fits only at the very end of a usage error
// that has no final punctuation of its own.
QString HelpHint(MessageLanguage language)
{
    return text(language, QT_TRANSLATE_NOOP("app::CommandLine", "; справка: accrual --help\n"));
}

// shown goes in as given. This text adds no quotation marks, so a caller that wants them passes
// the result of Quoted.
QString UnknownOptionText(const QString &shown, MessageLanguage language)
{
    return text(language, QT_TRANSLATE_NOOP("app::CommandLine", "неизвестный параметр %1"))
        .arg(shown);
}

QString NoValueText(const QString &shown, MessageLanguage language)
{
    return text(language, QT_TRANSLATE_NOOP("app::CommandLine", "нет значения у параметра %1"))
        .arg(shown);
}

// The opposite case to NoValueText: here the option was given a value, as in --sum=1, though it is
// a plain switch.
QString TakesNoValueText(const QString &shown, MessageLanguage language)
{
    return text(language,
                QT_TRANSLATE_NOOP("app::CommandLine", "параметр %1 не принимает значения"))
        .arg(shown);
}

QString UnexpectedArgumentText(const QString &shown, MessageLanguage language)
{
    return text(language, QT_TRANSLATE_NOOP("app::CommandLine", "лишний аргумент %1")).arg(shown);
}

// Both names go in by one arg() call, which fills the places in one pass. Chained calls would
// search the first inserted name for markers before placing the second.
QString ExcludeEachOtherText(const QString &first, const QString &second, MessageLanguage language)
{
    return text(language, QT_TRANSLATE_NOOP("app::CommandLine", "параметры %1 и %2 несовместимы"))
        .arg(first, second);
}

// The order of the arguments carries the meaning: option is the one that was given, with is the
// one it depends on.
QString WorksOnlyWithText(const QString &option, const QString &with, MessageLanguage language)
{
    return text(language,
                QT_TRANSLATE_NOOP("app::CommandLine", "параметр %1 действует только с %2"))
        .arg(option, with);
}

QString WorksOnlyWithEitherText(const QString &option, const QString &first, const QString &second,
                                MessageLanguage language)
{
    return text(language,
                QT_TRANSLATE_NOOP("app::CommandLine", "параметр %1 действует только с %2 или %3"))
        .arg(option, first, second);
}

QString GivenTwiceText(const QString &option, MessageLanguage language)
{
    return text(language, QT_TRANSLATE_NOOP("app::CommandLine", "параметр %1 задан дважды"))
        .arg(option);
}

QString MissingOptionText(const QString &option, MessageLanguage language)
{
    return text(language, QT_TRANSLATE_NOOP("app::CommandLine", "не задан параметр %1"))
        .arg(option);
}

// typed can be any text, even one holding "%2". The two-argument arg() does not search what it has
// inserted, so such input appears in the message unchanged.
QString TakesDecimalText(const QString &name, const QString &typed, MessageLanguage language)
{
    return text(language, QT_TRANSLATE_NOOP("app::CommandLine",
                                            "%1 принимает десятичное число: цифры и не больше "
                                            "одной точки, а не %2"))
        .arg(name, typed);
}

// Separate from TakesDecimalText because periods allow no point: "3.0" is a decimal but not digits
// only.
QString TakesWholeText(const QString &name, const QString &typed, MessageLanguage language)
{
    return text(language, QT_TRANSLATE_NOOP("app::CommandLine",
                                            "%1 принимает целое число периодов: только цифры, "
                                            "а не %2"))
        .arg(name, typed);
}

// The limit 3.4E+38 is written into the text and its translation, not computed, so it has to be
// kept in step with the number type by hand.
QString BeyondRangeText(const QString &name, const QString &typed, MessageLanguage language)
{
    return text(language,
                QT_TRANSLATE_NOOP("app::CommandLine",
                                  "%1: %2 — за пределами чисел одинарной точности (до 3.4E+38)"))
        .arg(name, typed);
}

// The caller works out percent and fraction; nothing is calculated here. They must agree with
// typed: for 13 they are 1300 and 0.13.
QString RateWarningText(const QString &name, const QString &typed, const QString &percent,
                        const QString &fraction, MessageLanguage language)
{
    // %2 stands twice and arg() fills both, so typed 13 gives "13 is read as 1300 %" and "0.13 is
    // 13 %". A percent sign followed by a space is no marker and stays in the text.
    return text(language, QT_TRANSLATE_NOOP("app::CommandLine",
                                            "%1 %2 читается как %3 %; ставки — доли (%4 — это "
                                            "%2 %)"))
        .arg(name, typed, percent, fraction);
}

// The leading space belongs to the text, so this is appended straight after a message. Period 0 is
// written like any other.
QString FailingPeriodText(int period, MessageLanguage language)
{
    return text(language, QT_TRANSLATE_NOOP("app::CommandLine", " (период %1)")).arg(period);
}

// Has neither the program's name nor a newline; whoever prints it supplies both.
QString OutputFailureReasonText(const QString &reason, MessageLanguage language)
{
    return text(language, QT_TRANSLATE_NOOP("app::CommandLine", "не удалось записать вывод: %1"))
        .arg(reason);
}

QString InputFailureReasonText(const QString &reason, MessageLanguage language)
{
    return text(language, QT_TRANSLATE_NOOP("app::CommandLine", "не удалось прочитать ввод: %1"))
        .arg(reason);
}

// The number goes in first because digits cannot form a marker. With the calls reversed, a "%1"
// inside message would be taken as the place for the line number.
QString LineText(long long line, const QString &message, MessageLanguage language)
{
    return text(language, QT_TRANSLATE_NOOP("app::CommandLine", "строка %1: %2"))
        .arg(line)
        .arg(message);
}

// count is the number of fields found; the 4 that are needed is fixed in the wording, along with
// the order of the columns.
QString FieldCountText(qsizetype count, MessageLanguage language)
{
    return text(language, QT_TRANSLATE_NOOP("app::CommandLine",
                                            "в строке нужны 4 поля (сумма, налог, периоды, "
                                            "ставка), а не %1"))
        .arg(count);
}

// limit counts bytes, not characters: in UTF-8 a Cyrillic letter takes two. A plain %1 writes the
// number without digit grouping.
QString LineTooLongText(qsizetype limit, MessageLanguage language)
{
    return text(language,
                QT_TRANSLATE_NOOP("app::CommandLine", "строка длиннее %1 байт не читается"))
        .arg(limit);
}

} // namespace app
