<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>app::Captions</name>
    <message>
        <source>Период</source>
        <translation>Period</translation>
    </message>
    <message>
        <source>Наращенная сумма</source>
        <translation>Accrued sum</translation>
    </message>
</context>
<context>
    <name>CommandLine</name>
    <message>
        <source>Использование: accrual [параметры Qt]
               accrual --sum [--exact] [--json] --loan СУММА --tax ДОЛЯ
                       --periods ЧИСЛО --rate ДОЛЯ
               accrual --values [--csv | --json] [--no-header] [--exact]
                       --loan СУММА --tax ДОЛЯ --periods ЧИСЛО --rate ДОЛЯ
               accrual --sum --batch [--csv] [--exact] [--json] &lt; КРЕДИТЫ
</source>
        <translation>Usage: accrual [Qt options]
       accrual --sum [--exact] [--json] --loan SUM --tax FRACTION
               --periods COUNT --rate FRACTION
       accrual --values [--csv | --json] [--no-header] [--exact]
               --loan SUM --tax FRACTION --periods COUNT --rate FRACTION
       accrual --sum --batch [--csv] [--exact] [--json] &lt; LOANS
</translation>
    </message>
    <message>
        <source>Вычисляет наращенную сумму кредита по простым процентам с налогом на проценты
и строит её график по числу периодов. Без параметров открывает окно программы;
с --sum или --values печатает ответ окна и выходит, без окна и без дисплея.
</source>
        <translation>Computes the sum a loan reaches under simple interest when a tax is taken from
the interest, and draws it against the number of periods. Without options it
opens its window; with --sum or --values it prints the window&apos;s answer and
exits, with no window and no display.
</translation>
    </message>
    <message>
        <source>Параметры:
  -h, --help       показать эту справку и выйти
  -v, --version    показать версию и лицензию и выйти
  --sum            напечатать наращенную сумму, как её пишет окно
  --values         напечатать таблицу значений, как её копирует окно: заголовок
                   и строка на каждый целый период от 0, через табуляцию
  --batch          с --sum: читать кредиты со стандартного ввода, по одному в
                   строке (сумма, налог, периоды, ставка через табуляцию), и
                   писать каждый с его суммой или с причиной отказа; первая
                   строка, где ни одно поле не число, — названия столбцов, она
                   пишется со столбцом суммы; пустая строка остаётся пустой
  --csv            с --values: через запятую; с --batch: и ввод, и вывод
  --no-header      с --values: без строки заголовка
  --exact          писать каждую сумму всеми цифрами: кратчайшей записью
                   с фиксированной точкой, которая читается как то же число
                   одинарной точности, а из равных по длине — ближайшей
                   (от 2^24 это точное значение числа); от 10^15 — с порядком
  --json           с --sum или --values: объект JSON (с --batch: по строке)
  --loan СУММА     сумма кредита
  --tax ДОЛЯ       ставка налога на проценты (0.13 — это 13 %)
  --periods ЧИСЛО  число периодов наращения, целое, не больше 32767
  --rate ДОЛЯ      ставка наращения (0.1 — это 10 %)
</source>
        <translation>Options:
  -h, --help       show this help and exit
  -v, --version    show the version and the licence and exit
  --sum            print the accrued sum as the window writes it
  --values         print the table of values as the window copies it: a header
                   and a row for each whole period from 0, tab-separated
  --batch          with --sum: read loans from standard input, one a line
                   (loan, tax, periods and rate, tab-separated), and write each
                   with its sum or with the reason it is refused; a first line
                   with no field a number names the columns and is written
                   back with a column for the sum; a blank line stays blank
  --csv            with --values: comma-separated; with --batch: both ways
  --no-header      with --values: leave out the header line
  --exact          write each sum with every digit: the shortest fixed-point
                   decimal that reads back as the same single-precision
                   number, the nearest of those as short (from 2^24 on, the
                   single&apos;s exact value); from 10^15 in exponent form
  --json           with --sum or --values: one JSON object (--batch: a line)
  --loan SUM       the loan sum
  --tax FRACTION   the tax rate on the interest (0.13 is 13 %)
  --periods COUNT  the number of periods, a whole number, at most 32767
  --rate FRACTION  the accrual rate (0.1 is 10 %)
</translation>
    </message>
    <message>
        <source>Значения — простые десятичные числа: цифры и не больше одной точки (1000,
0.13, .5), без знака, порядка, разделителей разрядов и запятой. Ставка больше 1
вычисляется как задана, с предупреждением. Код выхода: 0 — готово, 1 — значение
отклонено, сумма не вычисляется (сообщение окна), кредит из --batch отклонён
или ответ не записан, 2 — ошибка в параметрах.
</source>
        <translation>Values are plain decimals: digits with at most one point (1000, 0.13, .5),
with no sign, exponent, digit grouping or comma. A rate above 1 is computed as
given, with a warning. Exit status: 0 done, 1 a value refused, a sum that
cannot be computed (the window&apos;s message), a loan of --batch refused or an
answer that cannot be written, 2 a usage error.
</translation>
    </message>
    <message>
        <source>Примеры:
  accrual --sum --loan 1000 --tax 0.13 --periods 3 --rate 0.1
      печатает 1261
  accrual --sum --exact --loan 100000 --tax 0.13 --periods 32767 --rate 0.1
      печатает 285172896 (без --exact: 2.851729E+08)
  accrual --sum --json --loan 1000 --tax 0.13 --periods 3 --rate 0.1
      печатает {&quot;loan&quot;:1000,&quot;periods&quot;:3,&quot;rate&quot;:0.1,&quot;sum&quot;:1261,&quot;tax&quot;:0.13}
  accrual --values --csv --loan 100 --tax 0.2 --periods 12 --rate 0.05 &gt; т.csv
      пишет таблицу значений за периоды от 0 до 12 в файл т.csv
  accrual --values --no-header --loan 100 --tax 0.2 --periods 2 --rate 0.05
      печатает три строки таблицы без заголовка
  accrual --values --json --loan 100 --tax 0.2 --periods 1 --rate 0.05
      печатает {&quot;loan&quot;:100,...,&quot;values&quot;:[{&quot;period&quot;:0,&quot;sum&quot;:100},...]}
  printf &apos;1000\t0.13\t3\t0.1\n&apos; | accrual --sum --batch
      печатает 1000, 0.13, 3, 0.1 и 1261 через табуляцию
  accrual --sum --batch --csv &lt; кредиты.csv &gt; суммы.csv
      считает каждый кредит файла кредиты.csv
</source>
        <translation>Examples:
  accrual --sum --loan 1000 --tax 0.13 --periods 3 --rate 0.1
      prints 1261
  accrual --sum --exact --loan 100000 --tax 0.13 --periods 32767 --rate 0.1
      prints 285172896 (without --exact: 2.851729E+08)
  accrual --sum --json --loan 1000 --tax 0.13 --periods 3 --rate 0.1
      prints {&quot;loan&quot;:1000,&quot;periods&quot;:3,&quot;rate&quot;:0.1,&quot;sum&quot;:1261,&quot;tax&quot;:0.13}
  accrual --values --csv --loan 100 --tax 0.2 --periods 12 --rate 0.05 &gt; t.csv
      writes the table of values for periods 0 to 12 into t.csv
  accrual --values --no-header --loan 100 --tax 0.2 --periods 2 --rate 0.05
      prints the table&apos;s three rows without the header
  accrual --values --json --loan 100 --tax 0.2 --periods 1 --rate 0.05
      prints {&quot;loan&quot;:100,...,&quot;values&quot;:[{&quot;period&quot;:0,&quot;sum&quot;:100},...]}
  printf &apos;1000\t0.13\t3\t0.1\n&apos; | accrual --sum --batch
      prints 1000, 0.13, 3, 0.1 and 1261, tab-separated
  accrual --sum --batch --csv &lt; loans.csv &gt; sums.csv
      computes each loan of loans.csv
</translation>
    </message>
    <message>
        <source>Параметры самой Qt (-platform, -style, -reverse и другие) передаются Qt.
Подробнее: man accrual
</source>
        <translation>Qt&apos;s own options (-platform, -style, -reverse and others) are passed to Qt.
More: man accrual
</translation>
    </message>
    <message>
        <source>Лицензия GPLv3+: GNU GPL версии 3 или более поздней версии &lt;https://gnu.org/licenses/gpl.html&gt;.
Это свободная программа: её можно изменять и распространять.
НИКАКИХ ГАРАНТИЙ не предоставляется, насколько это допускает закон.
</source>
        <translation>License GPLv3+: GNU GPL version 3 or later &lt;https://gnu.org/licenses/gpl.html&gt;.
This is free software: you are free to change and redistribute it.
There is NO WARRANTY, to the extent permitted by law.
</translation>
    </message>
    <message>
        <source>окну нужен графический сеанс, а DISPLAY и WAYLAND_DISPLAY не заданы; запустите его в виртуальном дисплее: xvfb-run accrual</source>
        <translation>the window needs a graphical session, and neither DISPLAY nor WAYLAND_DISPLAY is set; run it under a virtual display: xvfb-run accrual</translation>
    </message>
    <message>
        <source>«%1»</source>
        <translation>&apos;%1&apos;</translation>
    </message>
    <message>
        <source>; справка: accrual --help
</source>
        <translation>; try &apos;accrual --help&apos;
</translation>
    </message>
    <message>
        <source>неизвестный параметр %1</source>
        <translation>unknown option %1</translation>
    </message>
    <message>
        <source>нет значения у параметра %1</source>
        <translation>no value after option %1</translation>
    </message>
    <message>
        <source>параметр %1 не принимает значения</source>
        <translation>option %1 takes no value</translation>
    </message>
    <message>
        <source>лишний аргумент %1</source>
        <translation>unexpected argument %1</translation>
    </message>
    <message>
        <source>параметры %1 и %2 несовместимы</source>
        <translation>options %1 and %2 exclude each other</translation>
    </message>
    <message>
        <source>параметр %1 действует только с %2</source>
        <translation>option %1 works only with %2</translation>
    </message>
    <message>
        <source>параметр %1 действует только с %2 или %3</source>
        <translation>option %1 works only with %2 or %3</translation>
    </message>
    <message>
        <source>параметр %1 задан дважды</source>
        <translation>option %1 is given twice</translation>
    </message>
    <message>
        <source>не задан параметр %1</source>
        <translation>missing option %1</translation>
    </message>
    <message>
        <source>%1 принимает десятичное число: цифры и не больше одной точки, а не %2</source>
        <translation>%1 takes a plain decimal number: digits with at most one point, not %2</translation>
    </message>
    <message>
        <source>%1 принимает целое число периодов: только цифры, а не %2</source>
        <translation>%1 takes a whole number of periods: digits only, not %2</translation>
    </message>
    <message>
        <source>%1: %2 — за пределами чисел одинарной точности (до 3.4E+38)</source>
        <translation>%1: %2 is beyond the range of a single-precision number (at most 3.4E+38)</translation>
    </message>
    <message>
        <source>%1 %2 читается как %3 %; ставки — доли (%4 — это %2 %)</source>
        <translation>%1 %2 is read as %3 %; rates are fractions (%4 is %2 %)</translation>
    </message>
    <message>
        <source> (период %1)</source>
        <translation> (period %1)</translation>
    </message>
    <message>
        <source>не удалось записать вывод: %1</source>
        <translation>cannot write the output: %1</translation>
    </message>
    <message>
        <source>не удалось прочитать ввод: %1</source>
        <translation>cannot read the input: %1</translation>
    </message>
    <message>
        <source>строка %1: %2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>в строке нужны %1 поля (сумма, налог, периоды, ставка), а не %2</source>
        <translation>a line holds %1 fields (loan, tax, periods and rate), not %2</translation>
    </message>
    <message>
        <source>строка длиннее %1 байт не читается</source>
        <translation>a line longer than %1 bytes is not read</translation>
    </message>
    <message>
        <source>нет модуля Wayland для Qt (установите пакет qt6-wayland)</source>
        <translation>Qt&apos;s Wayland plugin is missing (install the package qt6-wayland)</translation>
    </message>
    <message>
        <source>нет модуля X11 для Qt (установите пакет libqt6gui6)</source>
        <translation>Qt&apos;s X11 plugin is missing (install the package libqt6gui6)</translation>
    </message>
    <message>
        <source>у Qt нет модуля платформы %1</source>
        <translation>Qt has no platform plugin %1</translation>
    </message>
    <message>
        <source>DISPLAY не задан</source>
        <translation>DISPLAY is not set</translation>
    </message>
    <message>
        <source>Wayland-композитор не принимает подключения по %1</source>
        <translation>no Wayland compositor takes connections at %1</translation>
    </message>
    <message>
        <source>X-сервер не отвечает по %1</source>
        <translation>no X server answers at %1</translation>
    </message>
    <message>
        <source>окну негде открыться: %1</source>
        <translation>the window has nowhere to open: %1</translation>
    </message>
    <message>
        <source>%1…</source>
        <translation>%1...</translation>
    </message>
</context>
<context>
    <name>input::Messages</name>
    <message>
        <source>Не заданы параметры для расчета</source>
        <translation>The parameters of the calculation are not set</translation>
    </message>
    <message>
        <source>Ошибка при задании параметров</source>
        <translation>Error in the parameters</translation>
    </message>
    <message>
        <source>Число периодов должно быть не больше 32767</source>
        <translation>The number of periods must be at most 32767</translation>
    </message>
    <message>
        <source>Ошибка при вычислении!</source>
        <translation>Calculation error!</translation>
    </message>
    <message>
        <source>Переполнение</source>
        <translation>Overflow</translation>
    </message>
    <message>
        <source>Недопустимая операция</source>
        <translation>Invalid operation</translation>
    </message>
</context>
</TS>
