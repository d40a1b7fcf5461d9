// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Every text the command line writes, each once, in Russian with its English in the
// catalogue (translations/accrual_en.ts). The parser and the answers only choose which.

#include "input/texts.h"
#include "platform/startable_platform.h"

#include <QString>

namespace app {

using input::MessageLanguage;

[[nodiscard]] QString HelpText(MessageLanguage language);
// The licence lines after "accrual <version>" and the copyright line.
[[nodiscard]] QString LicenceText(MessageLanguage language);
[[nodiscard]] QString NoDisplayText(MessageLanguage language);

// "accrual: the window has nowhere to open: <what each platform lacks>", one line: the
// package to install where a plugin is missing, the variable naming a server that does not
// answer.
[[nodiscard]] QString NoPlatformText(MessageLanguage language,
                                     const QList<platform::PlatformRefusal> &refusals);

// A text the user typed, quoted as the language quotes: 'x' or «x».
[[nodiscard]] QString Quoted(const QString &text, MessageLanguage language);

// The usage errors, each without the program's name and the hint to --help.
[[nodiscard]] QString HelpHint(MessageLanguage language);
[[nodiscard]] QString UnknownOptionText(const QString &shown, MessageLanguage language);
[[nodiscard]] QString NoValueText(const QString &shown, MessageLanguage language);
[[nodiscard]] QString TakesNoValueText(const QString &shown, MessageLanguage language);
[[nodiscard]] QString UnexpectedArgumentText(const QString &shown, MessageLanguage language);
[[nodiscard]] QString ExcludeEachOtherText(const QString &first, const QString &second,
                                           MessageLanguage language);
[[nodiscard]] QString WorksOnlyWithText(const QString &option, const QString &with,
                                        MessageLanguage language);
[[nodiscard]] QString WorksOnlyWithEitherText(const QString &option, const QString &first,
                                              const QString &second, MessageLanguage language);
[[nodiscard]] QString GivenTwiceText(const QString &option, MessageLanguage language);
[[nodiscard]] QString MissingOptionText(const QString &option, MessageLanguage language);

// What a value takes; name is the option ("--loan") or the column ("loan") quoted.
[[nodiscard]] QString TakesDecimalText(const QString &name, const QString &typed,
                                       MessageLanguage language);
[[nodiscard]] QString TakesWholeText(const QString &name, const QString &typed,
                                     MessageLanguage language);
// "--loan: 1E+39 is beyond the range of a single": name unquoted, as the window's refusals.
[[nodiscard]] QString BeyondRangeText(const QString &name, const QString &typed,
                                      MessageLanguage language);
// "--tax 13 is read as 1300 %; rates are fractions (0.13 is 13 %)".
[[nodiscard]] QString RateWarningText(const QString &name, const QString &typed,
                                      const QString &percent, const QString &fraction,
                                      MessageLanguage language);
// " (period 5)": the first period whose sum fails in a table.
[[nodiscard]] QString FailingPeriodText(int period, MessageLanguage language);

[[nodiscard]] QString OutputFailureReasonText(const QString &reason, MessageLanguage language);
[[nodiscard]] QString InputFailureReasonText(const QString &reason, MessageLanguage language);
// --batch: "line 7: <message>", and what a line must hold.
[[nodiscard]] QString LineText(long long line, const QString &message, MessageLanguage language);
[[nodiscard]] QString FieldCountText(qsizetype count, MessageLanguage language);
[[nodiscard]] QString LineTooLongText(qsizetype limit, MessageLanguage language);

} // namespace app
