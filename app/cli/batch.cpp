// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cli/batch.h"

#include "app/captions.h"
#include "app/cli/answers.h"
#include "app/cli/loan_reading.h"
#include "app/cli/number_text.h"
#include "app/cli/texts.h"
#include "core/accrued_sum.h"
#include "input/terms.h"

#include <QJsonDocument>

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace app {

namespace {

// A longer line is refused, so that memory stays bounded whatever the input.
constexpr std::size_t LongestLine = 4096;
constexpr std::size_t Chunk = 64 * 1024;
constexpr std::string_view ByteOrderMark = "\xef\xbb\xbf";

class Batch
{
public:
    Batch(int output, std::FILE *errors, const AnswerForm &form)
        : m_output(output), m_errors(errors), m_form(form), m_separator(form.csv ? ',' : '\t')
    {
        m_out.reserve(2 * Chunk);
    }

    // Returns false once the output cannot be written.
    bool line(std::string_view text, bool tooLong)
    {
        ++m_number;
        // A spreadsheet's "CSV UTF-8" starts with a byte-order mark.
        if (m_number == 1 && text.starts_with(ByteOrderMark)) {
            text.remove_prefix(ByteOrderMark.size());
        }
        if (!text.empty() && text.back() == '\r') {
            text.remove_suffix(1);
        }
        if (!tooLong && text.empty()) {
            // Kept as a line of its own, so the output lines up with the input; a JSON line
            // carries its number instead.
            if (!m_form.json) {
                m_out += '\n';
            }
            return m_out.size() < Chunk || flush();
        }
        if (!tooLong) {
            split(text);
        }
        if (m_number == 1 && !tooLong && namesColumns()) {
            writeHeader();
            return true;
        }
        if (tooLong) {
            m_fields.clear();
            refuse(CommandLine::tr("строка длиннее %1 байт не читается").arg(LongestLine));
        } else if (m_fields.size() != input::LoanTermCount) {
            refuse(
                CommandLine::tr("в строке нужны %1 поля (сумма, налог, периоды, ставка), а не %2")
                    .arg(input::LoanTermCount)
                    .arg(m_fields.size()));
        } else {
            compute();
        }
        return m_out.size() < Chunk || flush();
    }

    // Writes what is waiting; false when it cannot, the failure reported.
    bool flush()
    {
        std::size_t written = 0;
        while (written < m_out.size()) {
            const ssize_t n = ::write(m_output, m_out.data() + written, m_out.size() - written);
            if (n < 0 && errno == EINTR) {
                continue;
            }
            if (n <= 0) {
                // A write that takes no byte sets no errno of its own.
                report(OutputFailureText(SystemReason(n < 0 ? errno : EIO)));
                m_out.clear();
                return false;
            }
            written += std::size_t(n);
        }
        m_out.clear();
        return true;
    }

    void report(const QString &text) { std::fputs(text.toLocal8Bit().constData(), m_errors); }

    [[nodiscard]] bool refusedAny() const { return m_refusedAny; }

private:
    void split(std::string_view text)
    {
        m_fields.clear();
        std::size_t start = 0;
        while (true) {
            std::string field;
            std::size_t end = start;
            if (m_form.csv && end < text.size() && text[end] == '"') {
                // A quoted field as spreadsheets write it: "" stands for a quote.
                for (++end; end < text.size(); ++end) {
                    if (text[end] == '"') {
                        if (end + 1 < text.size() && text[end + 1] == '"') {
                            field += '"';
                            ++end;
                            continue;
                        }
                        ++end;
                        break;
                    }
                    field += text[end];
                }
                while (end < text.size() && text[end] != m_separator) {
                    field += text[end++];
                }
            } else {
                end = text.find(m_separator, start);
                if (end == std::string_view::npos) {
                    end = text.size();
                }
                field.assign(text.substr(start, end - start));
            }
            m_fields.push_back(std::move(field));
            if (end >= text.size()) {
                break;
            }
            start = end + 1;
        }
    }

    // A first line names the columns when none of its fields reads as a value; one that
    // does is a loan, refused with its number when another field is mistyped.
    [[nodiscard]] bool namesColumns() const
    {
        return std::none_of(m_fields.begin(), m_fields.end(), [](const std::string &field) {
            return IsPlainDecimal(QString::fromUtf8(field));
        });
    }

    // The header as given, with a column for the sum: the output lines up with the input.
    void writeHeader()
    {
        if (m_form.json) {
            return;
        }
        writeFields();
        const QByteArray caption = AccruedSumCaption().toUtf8();
        writeField(std::string_view(caption.constData(), std::size_t(caption.size())), false);
        m_out += '\n';
    }

    void compute()
    {
        for (std::size_t i = 0; i < input::LoanRoles.size(); ++i) {
            assign(m_texts.of(input::LoanRoles[i]), m_fields[i]);
        }
        const LoanReading reading = ReadLoan(m_texts, TermNames::Columns);
        for (const QString &warning : reading.warnings) {
            report(lineMessage(warning));
        }
        if (reading.kind != LoanReading::Kind::Read) {
            refuse(reading.message);
            return;
        }
        const core::LoanTerms &loan = reading.values;
        const core::SumResult sum = core::s(loan);
        if (!sum.ok()) {
            refuse(SumFailureMessage(sum.failure));
            return;
        }
        if (m_form.json) {
            QJsonObject object = LoanObject(loan);
            object.insert(QStringLiteral("sum"), ExactNumber(sum.value));
            writeObject(std::move(object), QString());
            return;
        }
        // Fields that read as a loan hold digits and points only.
        writeFields(false);
        m_out += SumText(sum.value, m_form.exact);
        m_out += '\n';
    }

    // The field as a QString, reusing its buffer: the texts are ASCII but for a mistake.
    static void assign(QString &text, const std::string &field)
    {
        const bool ascii =
            std::all_of(field.begin(), field.end(), [](char c) { return (c & 0x80) == 0; });
        if (!ascii) {
            text = QString::fromUtf8(field);
            return;
        }
        text.resize(qsizetype(field.size()));
        QChar *data = text.data();
        for (std::size_t i = 0; i < field.size(); ++i) {
            data[i] = QLatin1Char(field[i]);
        }
    }

    // A field as given, its control characters escaped; a message is written as it is, its
    // typed texts escaped already.
    void writeField(std::string_view field, bool given = true)
    {
        if (given && NeedsEscape(field)) {
            std::string escaped;
            AppendEscaped(escaped, field);
            writeField(escaped, false);
            return;
        }
        const bool quote = m_form.csv && field.find_first_of(",\"") != std::string_view::npos;
        if (!quote) {
            m_out += field;
            return;
        }
        m_out += '"';
        for (const char c : field) {
            if (c == '"') {
                m_out += '"';
            }
            m_out += c;
        }
        m_out += '"';
    }

    // The line's fields as it gave them, one per term, each followed by the separator; given
    // as writeField takes it.
    void writeFields(bool given = true)
    {
        for (std::size_t i = 0; i < input::LoanTermCount; ++i) {
            writeField(i < m_fields.size() ? std::string_view(m_fields[i]) : std::string_view(),
                       given);
            m_out += m_separator;
        }
    }

    // "accrual: line 7: <message>", one line.
    [[nodiscard]] QString lineMessage(const QString &message) const
    {
        return MessageStart + CommandLine::tr("строка %1: %2").arg(m_number).arg(message) + u'\n';
    }

    void refuse(const QString &message)
    {
        m_refusedAny = true;
        report(lineMessage(message));
        if (m_form.json) {
            // The fields that read on their own as numbers, the others null.
            QJsonObject object;
            for (std::size_t i = 0; i < input::LoanRoles.size(); ++i) {
                const input::Term &term = input::TermOf(input::LoanRoles[i]);
                const std::optional<float> single =
                    i < m_fields.size() ? TermSingle(term.role, QString::fromUtf8(m_fields[i]))
                                        : std::nullopt;
                object.insert(QLatin1String(term.jsonKey),
                              single ? TermNumber(term, *single) : QJsonValue());
            }
            object.insert(QStringLiteral("sum"), QJsonValue());
            writeObject(std::move(object), message);
            return;
        }
        const QByteArray text = message.toUtf8();
        writeFields();
        writeField(std::string_view(text.constData(), std::size_t(text.size())), false);
        m_out += '\n';
    }

    // A --json line: object's values and sum, with the line's number, its fields as typed and
    // its refusal (null for a loan answered), so that every line has the same keys.
    void writeObject(QJsonObject object, const QString &error)
    {
        QJsonObject typed;
        for (std::size_t i = 0; i < input::LoanRoles.size(); ++i) {
            typed.insert(QLatin1String(input::TermOf(input::LoanRoles[i]).jsonKey),
                         i < m_fields.size() ? QJsonValue(QString::fromUtf8(m_fields[i]))
                                             : QJsonValue());
        }
        object.insert(QStringLiteral("line"), m_number);
        object.insert(QStringLiteral("typed"), typed);
        object.insert(QStringLiteral("error"), error.isNull() ? QJsonValue() : QJsonValue(error));
        m_out += QJsonDocument(object).toJson(QJsonDocument::Compact).toStdString();
        m_out += '\n';
    }

    int m_output;
    std::FILE *m_errors;
    AnswerForm m_form;
    char m_separator;
    std::string m_out;
    std::vector<std::string> m_fields;
    // The fields in input::LoanRoles' order: --batch's columns.
    input::TermTexts m_texts;
    long long m_number = 0;
    bool m_refusedAny = false;
};

} // namespace

int RunBatch(int input, int output, std::FILE *errors, const AnswerForm &form)
{
    Batch batch(output, errors, form);
    // Of a size the compiler sees, so that the hardened build reads through the checked read
    // (_FORTIFY_SOURCE), which a heap buffer of unknown size would leave unchecked.
    std::array<char, Chunk + LongestLine> buffer;
    std::size_t held = 0;    // the start of a line not yet ended
    bool discarding = false; // the rest of a line too long to hold
    while (true) {
        // What is done is written before a read that may wait for the next line.
        if (!batch.flush()) {
            return 1;
        }
        const ssize_t n = ::read(input, buffer.data() + held, buffer.size() - held);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            batch.report(MessageStart +
                         CommandLine::tr("не удалось прочитать ввод: %1").arg(SystemReason(errno)) +
                         u'\n');
            return 1;
        }
        if (n == 0) {
            break;
        }
        const std::size_t end = held + std::size_t(n);
        std::size_t start = 0;
        for (std::size_t i = held; i < end; ++i) {
            if (buffer[i] != '\n') {
                continue;
            }
            const std::string_view text(buffer.data() + start, i - start);
            if (!discarding && !batch.line(text, text.size() > LongestLine)) {
                return 1;
            }
            discarding = false;
            start = i + 1;
        }
        held = end - start;
        if (held > LongestLine) {
            if (!discarding && !batch.line(std::string_view(), true)) {
                return 1;
            }
            discarding = true;
            held = 0;
        } else {
            std::memmove(buffer.data(), buffer.data() + start, held);
        }
    }
    if (held > 0 && !discarding && !batch.line(std::string_view(buffer.data(), held), false)) {
        return 1;
    }
    if (!batch.flush()) {
        return 1;
    }
    return batch.refusedAny() ? 1 : 0;
}

} // namespace app
