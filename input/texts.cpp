// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "input/texts.h"

#include <QTranslator>

namespace input {

namespace {

// Loaded once from the resources and never changed, so one catalogue serves both languages
// in one process (the tests ask for either).
const QTranslator &englishCatalogue()
{
    static QTranslator catalogue;
    static const bool loaded = catalogue.load(QStringLiteral(":/i18n/accrual_en.qm"));
    (void)loaded;
    return catalogue;
}

} // namespace

QString Text(MessageLanguage language, const char *context, const char *source)
{
    if (language == MessageLanguage::English) {
        const QString translated = englishCatalogue().translate(context, source);
        if (!translated.isEmpty())
            return translated;
    }
    return QString::fromUtf8(source);
}

} // namespace input
