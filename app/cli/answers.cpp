// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cli/answers.h"

#include "app/values_table.h"
#include "core/accrued_sum.h"
#include "core/conversions.h"
#include "input/messages.h"
#include "input/parameter_check.h"

namespace app {

namespace {

CommandLineOutcome refused(const QString &message)
{
    CommandLineOutcome outcome;
    outcome.startWindow = false;
    outcome.exitCode = 1;
    outcome.standardError = QStringLiteral("accrual: ") + message + u'\n';
    return outcome;
}

QString sumFailureMessage(core::SumFailure failure, MessageLanguage language)
{
    return input::SumFailureTitle(failure, language) + QStringLiteral(": ") +
           input::SumFailurePrompt(language);
}

} // namespace

CommandLineOutcome AnswerFor(Answer answer, const std::array<QString, 4> &texts,
                             MessageLanguage language)
{
    // The same steps as the calculation's "ОК": the check, the periods range, the
    // conversions, s.
    if (const std::optional<std::size_t> failing = input::FirstFailingParameter(texts)) {
        return refused(QStringLiteral("--%1: ").arg(QLatin1String(ValueOptions[*failing])) +
                       input::MissingParametersPrompt(language));
    }
    const std::optional<std::int16_t> periods = input::PeriodsOf(texts[2]);
    if (!periods) {
        return refused(QStringLiteral("--periods: ") + input::PeriodsLimitPrompt(language));
    }
    const float loanSum = core::DoubleToSingle(input::NumberOf(texts[0]));
    const float taxRate = core::DoubleToSingle(input::NumberOf(texts[1]));
    const float accrualRate = core::DoubleToSingle(input::NumberOf(texts[3]));

    CommandLineOutcome outcome;
    outcome.startWindow = false;
    if (answer == Answer::Sum) {
        const core::SumResult sum = core::s(loanSum, accrualRate, taxRate, float(*periods));
        if (!sum.ok()) {
            return refused(sumFailureMessage(sum.failure, language));
        }
        outcome.standardOutput = QString::fromStdString(core::SingleToText(sum.value)) + u'\n';
        return outcome;
    }
    const ValuesFormat format{answer == Answer::ValuesCsv ? u',' : u'\t', QStringLiteral("."),
                              language};
    ValuesTable table = WriteValuesTable(loanSum, accrualRate, taxRate, *periods, format);
    if (table.firstFailure) {
        const bool russian = language == MessageLanguage::Russian;
        return refused(sumFailureMessage(table.failure, language) +
                       (russian ? QStringLiteral(" (период %1)") : QStringLiteral(" (period %1)"))
                           .arg(*table.firstFailure));
    }
    outcome.standardOutput = std::move(table.text);
    return outcome;
}

} // namespace app
