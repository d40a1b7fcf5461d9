// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cli/answers.h"

#include "app/cli/number_text.h"
#include "app/cli/texts.h"
#include "app/values_table.h"
#include "core/accrued_sum.h"
#include "core/loan_terms.h"
#include "input/messages.h"
#include "input/terms.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace app {

namespace {

// Turns a loan already read into the outcome of --sum or --values; nothing is printed here, the
// caller gets the texts and the exit code in a CommandLineOutcome. Both answers compute first and
// return the refusal before any result is formatted, so a failed answer has exit code 1 and no
// standard output. JSON answers start from LoanObject and add the sum or the rows, and plain ones
// go through SumText or FormatValuesTable.
CommandLineOutcome refused(const QString &message)
{
    CommandLineOutcome outcome;
    outcome.startWindow = false;
    outcome.exitCode = 1;
    outcome.standardError = MessageStart + message + u'\n';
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
    // QJsonObject keeps its keys sorted, so the order of the inserts does not show: a --sum line
    // reads loan, periods, rate, sum, tax.
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)) + u'\n';
}

} // namespace

QString SumFailureMessage(core::SumFailure failure)
{
    return input::SumFailureTitle(failure) + QStringLiteral(": ") + input::SumFailurePrompt();
}

QJsonValue TermNumber(const input::Term &term, float single)
{
    return term.kind == input::TermKind::Whole ? QJsonValue(int(single))
                                               : QJsonValue(ExactNumber(single));
}

QJsonObject LoanObject(const core::LoanTerms &loan)
{
    QJsonObject object;
    for (const input::TermRole role : input::LoanRoles) {
        const input::Term &term = input::TermOf(role);
        // term.single is a pointer to a member of LoanTerms, so the term itself pairs its JSON key
        // with the field it is read from.
        object.insert(QLatin1String(term.jsonKey), TermNumber(term, loan.*term.single));
    }
    return object;
}

CommandLineOutcome SumAnswer(const core::LoanTerms &loan, const AnswerForm &form)
{
    const core::SumResult sum = core::s(loan);
    if (!sum.ok()) {
        return refused(SumFailureMessage(sum.failure));
    }
    // JSON has the exact digits whether or not --exact was given; form.exact matters only for the
    // plain text below.
    if (form.json) {
        QJsonObject object = LoanObject(loan);
        object.insert(QStringLiteral("sum"), ExactNumber(sum.value));
        return printed(jsonLine(object));
    }
    return printed(QString::fromStdString(SumText(sum.value, form.exact)) + u'\n');
}

CommandLineOutcome ValuesAnswer(const core::LoanTerms &loan, const AnswerForm &form)
{
    const QChar separator = form.csv ? u',' : u'\t';
    const ValuesFormat format{.fieldSeparator = separator, .decimalSeparator = QStringLiteral(".")};
    const ValuesTable table = ComputeValuesTable(loan);
    // One period whose sum fails refuses the whole table, and the message names that period.
    if (table.firstFailure) {
        return refused(SumFailureMessage(table.failure) +
                       CommandLine::tr(" (период %1)").arg(*table.firstFailure));
    }
    if (form.json) {
        QJsonArray rows;
        for (const ValueRow &row : table.rows) {
            rows.append(QJsonObject{{QStringLiteral("period"), int(row.period)},
                                    {QStringLiteral("sum"), ExactNumber(row.sum.value)}});
        }
        QJsonObject object = LoanObject(loan);
        object.insert(QStringLiteral("values"), rows);
        return printed(jsonLine(object));
    }
    // format carries the separators only, so FormatValuesTable serves just the plain table with
    // its header; --exact and --no-header are written row by row below.
    if (!form.exact && form.header) {
        return printed(FormatValuesTable(table, format));
    }
    QString text;
    if (form.header) {
        const std::array<QString, 2> header = ValuesHeader();
        text = header[0] + separator + header[1] + u'\n';
    }
    // Only a capacity, about 16 characters a row; longer rows still fit, as the string grows when
    // it must.
    text.reserve(text.size() + qsizetype(table.rows.size()) * 16);
    for (const ValueRow &row : table.rows) {
        text += QString::number(row.period) + separator +
                QString::fromStdString(SumText(row.sum.value, form.exact)) + u'\n';
    }
    return printed(std::move(text));
}

} // namespace app
