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
        const bool c1 = byte == 0xc2 && i + 1 < bytes.size() &&
                        (static_cast<unsigned char>(bytes[i + 1]) & 0xe0) == 0x80;
        if (isControl(byte) || byte == '\\' || c1) {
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
        } else if (byte == 0xc2 && i + 1 < bytes.size() &&
                   (static_cast<unsigned char>(bytes[i + 1]) & 0xe0) == 0x80) {
            // A C1 control character (U+0080 to U+009F), both of its bytes.
            octal(byte);
            octal(static_cast<unsigned char>(bytes[++i]));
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
