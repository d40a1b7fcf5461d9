// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cli/texts.h"

#include <QTranslator>

#include <array>
#include <clocale>
#include <cstring>

#include <locale.h>

namespace app {

namespace {

// The most characters of a typed text a message shows.
constexpr qsizetype LongestShown = 40;

bool isControl(unsigned char byte)
{
    return byte < 0x20 || byte == 0x7f;
}

// The bytes at i of a character that breaks a line or controls the terminal beyond ASCII: a C1
// control (U+0080 to U+009F, two bytes) or a line or paragraph separator (U+2028, U+2029,
// three); 0 for any other.
std::size_t wideControlAt(std::string_view bytes, std::size_t i)
{
    const auto at = [&](std::size_t k) {
        return i + k < bytes.size() ? static_cast<unsigned char>(bytes[i + k]) : 0U;
    };
    if (at(0) == 0xc2 && (at(1) & 0xe0) == 0x80) {
        return 2;
    }
    if (at(0) == 0xe2 && at(1) == 0x80 && (at(2) == 0xa8 || at(2) == 0xa9)) {
        return 3;
    }
    return 0;
}

} // namespace

void UseMessageLanguage(MessageLanguage language)
{
    // Loaded once from the resources; installing it again moves it to the front.
    static QTranslator catalogue;
    static const bool loaded = catalogue.load(QStringLiteral(":/i18n/accrual_en.qm"));
    if (language == MessageLanguage::English && loaded) {
        QCoreApplication::installTranslator(&catalogue);
    } else {
        QCoreApplication::removeTranslator(&catalogue);
    }
}

QString SystemReason(int error)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    return QString::fromLocal8Bit(c != locale_t(nullptr) ? strerror_l(error, c)
                                                         : std::strerror(error));
}

bool NeedsEscape(std::string_view bytes)
{
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (isControl(byte) || byte == '\\' || wideControlAt(bytes, i) != 0) {
            return true;
        }
    }
    return false;
}

void AppendEscaped(std::string &out, std::string_view bytes)
{
    static constexpr std::array<char, 7> Letters{'a', 'b', 't', 'n', 'v', 'f', 'r'};
    const auto octal = [&](unsigned char byte) {
        out += '\\';
        out += char('0' + (byte >> 6));
        out += char('0' + ((byte >> 3) & 7));
        out += char('0' + (byte & 7));
    };
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\\') {
            out += "\\\\";
        } else if (byte >= '\a' && byte <= '\r') {
            out += '\\';
            out += Letters[byte - '\a'];
        } else if (isControl(byte)) {
            octal(byte);
        } else if (const std::size_t wide = wideControlAt(bytes, i); wide != 0) {
            for (const std::size_t end = i + wide; i < end; ++i) {
                octal(static_cast<unsigned char>(bytes[i]));
            }
            --i;
        } else {
            out += char(byte);
        }
    }
}

QString Shown(const QString &text)
{
    qsizetype kept = std::min(text.size(), LongestShown);
    if (kept < text.size() && text[kept - 1].isHighSurrogate()) {
        --kept;
    }
    const QByteArray bytes = text.left(kept).toUtf8();
    std::string escaped;
    AppendEscaped(escaped, std::string_view(bytes.constData(), std::size_t(bytes.size())));
    const QString shown = QString::fromStdString(escaped);
    return kept < text.size() ? CommandLine::tr("%1…").arg(shown) : shown;
}

QString Quoted(const QString &typed)
{
    return CommandLine::tr("«%1»").arg(Shown(typed));
}

} // namespace app
