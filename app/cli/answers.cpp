// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cli/answers.h"

#include "app/cli/number_text.h"
#include "app/cli/texts.h"
#include "app/values_table.h"
#include "core/accrued_sum.h"
#include "input/messages.h"

#include <QJsonArray>
#include <QJsonDocument>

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

CommandLineOutcome printed(QString text)
{
    CommandLineOutcome outcome;
    outcome.startWindow = false;
    outcome.standardOutput = std::move(text);
    return outcome;
}

QString jsonLine(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + u'\n';
}

} // namespace

QString SumFailureMessage(core::SumFailure failure, MessageLanguage language)
{
    return input::SumFailureTitle(failure, language) + QStringLiteral(": ") +
           input::SumFailurePrompt(language);
}

QJsonObject LoanObject(const LoanValues &loan)
{
    return QJsonObject{{QStringLiteral("loan"), ExactNumber(loan.loanSum)},
                       {QStringLiteral("tax"), ExactNumber(loan.taxRate)},
                       {QStringLiteral("periods"), int(loan.periods)},
                       {QStringLiteral("rate"), ExactNumber(loan.accrualRate)}};
}

CommandLineOutcome SumAnswer(const LoanValues &loan, const AnswerForm &form,
                             MessageLanguage language)
{
    const core::SumResult sum =
        core::s(loan.loanSum, loan.accrualRate, loan.taxRate, float(loan.periods));
    if (!sum.ok())
        return refused(SumFailureMessage(sum.failure, language));
    if (form.json) {
        QJsonObject object = LoanObject(loan);
        object.insert(QStringLiteral("sum"), ExactNumber(sum.value));
        return printed(jsonLine(object));
    }
    return printed(QString::fromStdString(SumText(sum.value, form.exact)) + u'\n');
}

CommandLineOutcome ValuesAnswer(const LoanValues &loan, const AnswerForm &form,
                                MessageLanguage language)
{
    const QChar separator = form.csv ? u',' : u'\t';
    const ValuesFormat format{separator, QStringLiteral("."), language};
    ValuesTable table =
        WriteValuesTable(loan.loanSum, loan.accrualRate, loan.taxRate, loan.periods, format);
    if (table.firstFailure) {
        return refused(SumFailureMessage(table.failure, language) +
                       FailingPeriodText(*table.firstFailure, language));
    }
    if (form.json) {
        QJsonArray rows;
        for (int period = 0; period <= loan.periods; ++period) {
            const core::SumResult sum =
                core::s(loan.loanSum, loan.accrualRate, loan.taxRate, float(period));
            rows.append(QJsonObject{{QStringLiteral("period"), period},
                                    {QStringLiteral("sum"), ExactNumber(sum.value)}});
        }
        QJsonObject object = LoanObject(loan);
        object.insert(QStringLiteral("values"), rows);
        return printed(jsonLine(object));
    }
    QString text;
    if (form.header)
        text = table.text.left(table.text.indexOf(u'\n') + 1);
    if (!form.exact && form.header)
        return printed(std::move(table.text));
    text.reserve(text.size() + (int(loan.periods) + 1) * 16);
    for (int period = 0; period <= loan.periods; ++period) {
        const core::SumResult sum =
            core::s(loan.loanSum, loan.accrualRate, loan.taxRate, float(period));
        text += QString::number(period) + separator +
                QString::fromStdString(SumText(sum.value, form.exact)) + u'\n';
    }
    return printed(std::move(text));
}

} // namespace app
