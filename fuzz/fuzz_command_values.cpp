// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary bytes as the command line's values. The first byte is the command's shape: --sum
// or --values with the four terms as separate values or joined with "=", the answer's form
// (--csv, --json, --exact), or the bytes as the whole argument list; the rest, split at NUL
// bytes, are the values, decoded as main() decodes its arguments. Whatever they hold: exit 0,
// 1 or 2; a usage error one line; every message on standard error a line of the program's
// own; an answer to --sum one line; and no window for a command that asks for an answer.

#include "fuzz_check.h"

#include "app/cli/command_line.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>

namespace {

qsizetype lineCount(const QString &text)
{
    return text.count(u'\n');
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0) {
        return 0;
    }
    const std::uint8_t shape = data[0];
    QStringList values;
    const char *text = reinterpret_cast<const char *>(data) + 1;
    const std::size_t length = size - 1;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= length; ++i) {
        if (i == length || text[i] == '\0') {
            values.append(QString::fromLocal8Bit(text + start, qsizetype(i - start)));
            start = i + 1;
        }
    }

    const bool raw = (shape & 3) == 3;
    const bool sum = (shape & 1) == 0;
    const bool joined = (shape & 2) != 0;
    QStringList arguments{QStringLiteral("accrual")};
    if (raw) {
        arguments += values;
    } else {
        arguments.append(sum ? QStringLiteral("--sum") : QStringLiteral("--values"));
        const char *options[] = {"--loan", "--tax", "--periods", "--rate"};
        for (int i = 0; i < 4; ++i) {
            const QString option = QLatin1String(options[i]);
            const QString value = values.value(i);
            if (joined) {
                arguments.append(option + u'=' + value);
            } else {
                arguments.append(option);
                arguments.append(value);
            }
        }
        if (shape & 4) {
            arguments.append(QStringLiteral("--csv"));
        }
        if (shape & 8) {
            arguments.append(QStringLiteral("--json"));
        }
        if (shape & 16) {
            arguments.append(QStringLiteral("--exact"));
        }
    }
    const app::CommandLineOutcome outcome = app::ReadCommandLine(arguments, (shape & 32) != 0);

    const int code = outcome.exitCode;
    FUZZ_REQUIRE(code == 0 || code == 1 || code == 2, "exit %d", code);
    const QString &errors = outcome.standardError;
    FUZZ_REQUIRE(errors.isEmpty() || errors.endsWith(u'\n'), "a message without its newline: %s",
                 qPrintable(errors));
    for (const QString &line : errors.chopped(errors.isEmpty() ? 0 : 1).split(u'\n')) {
        FUZZ_REQUIRE(errors.isEmpty() || line.startsWith(QStringLiteral("accrual: ")),
                     "a line not the program's own: %s", qPrintable(line));
    }
    FUZZ_REQUIRE(code != 2 || lineCount(errors) == 1, "a usage error of %lld lines: %s",
                 static_cast<long long>(lineCount(errors)), qPrintable(errors));
    FUZZ_REQUIRE(code == 0 || !errors.isEmpty(), "exit %d told nothing", code);
    if (!raw) {
        FUZZ_REQUIRE(!outcome.startWindow && !outcome.batch, "a window for an answer");
        FUZZ_REQUIRE(code != 0 || !outcome.standardOutput.isEmpty(), "exit 0 answered nothing");
        FUZZ_REQUIRE(code == 0 || outcome.standardOutput.isEmpty(), "exit %d with an answer", code);
        FUZZ_REQUIRE(!sum || code != 0 || lineCount(outcome.standardOutput) == 1,
                     "a sum of %lld lines",
                     static_cast<long long>(lineCount(outcome.standardOutput)));
    }
    return 0;
}
