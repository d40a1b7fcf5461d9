// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/failure_text.h"

#include <QCoreApplication>

#include <cerrno>

namespace platform {

namespace {

struct SystemReason
{
    int error;
    const char *russian;
};

// The errors a save can meet, in the window's language.
constexpr SystemReason Reasons[] = {
    {EACCES, QT_TRANSLATE_NOOP("platform::FormServices", "Доступ запрещён")},
    {EPERM, QT_TRANSLATE_NOOP("platform::FormServices", "Операция не позволена")},
    {ENOENT, QT_TRANSLATE_NOOP("platform::FormServices", "Нет такого файла или каталога")},
    {ENOTDIR, QT_TRANSLATE_NOOP("platform::FormServices", "Это не каталог")},
    {EISDIR, QT_TRANSLATE_NOOP("platform::FormServices", "Это каталог")},
    {ENOSPC, QT_TRANSLATE_NOOP("platform::FormServices", "На устройстве не осталось места")},
    {EDQUOT, QT_TRANSLATE_NOOP("platform::FormServices", "Превышена дисковая квота")},
    {EFBIG, QT_TRANSLATE_NOOP("platform::FormServices", "Файл слишком велик")},
    {ENAMETOOLONG, QT_TRANSLATE_NOOP("platform::FormServices", "Слишком длинное имя файла")},
    {EROFS,
     QT_TRANSLATE_NOOP("platform::FormServices", "Файловая система доступна только для чтения")},
    {EIO, QT_TRANSLATE_NOOP("platform::FormServices", "Ошибка ввода-вывода")},
    {EMFILE, QT_TRANSLATE_NOOP("platform::FormServices", "Слишком много открытых файлов")},
    {ENFILE,
     QT_TRANSLATE_NOOP("platform::FormServices", "Слишком много открытых файлов в системе")},
    {ELOOP, QT_TRANSLATE_NOOP("platform::FormServices", "Слишком много уровней символьных ссылок")},
    {EEXIST, QT_TRANSLATE_NOOP("platform::FormServices", "Файл уже существует")},
    {EXDEV, QT_TRANSLATE_NOOP("platform::FormServices", "Ссылка между устройствами недопустима")},
    {EBUSY, QT_TRANSLATE_NOOP("platform::FormServices", "Устройство или ресурс занято")},
    {ETXTBSY, QT_TRANSLATE_NOOP("platform::FormServices", "Текстовый файл занят")},
    {ENOMEM, QT_TRANSLATE_NOOP("platform::FormServices", "Недостаточно памяти")},
    {EINVAL, QT_TRANSLATE_NOOP("platform::FormServices", "Недопустимый аргумент")},
};

constexpr qsizetype LongestPath = 72;
constexpr qsizetype PathHead = 24;

} // namespace

QString RussianReason(const QString &reason)
{
    // Qt words a system error as qt_error_string does (its own few translated, the rest the
    // C library's), so the error is known by the same words.
    for (const SystemReason &known : Reasons) {
        if (reason == qt_error_string(known.error)) {
            return QCoreApplication::translate("platform::FormServices", known.russian);
        }
    }
    return reason;
}

QString ShortenedPath(const QString &path)
{
    if (path.size() <= LongestPath) {
        return path;
    }
    const QChar ellipsis(u'…');
    qsizetype head = PathHead;
    qsizetype tail = path.size() - (LongestPath - 1 - PathHead);
    // Never between the two halves of a character outside the basic plane.
    if (path.at(head).isLowSurrogate()) {
        --head;
    }
    if (path.at(tail).isLowSurrogate()) {
        ++tail;
    }
    return path.left(head) + ellipsis + path.mid(tail);
}

} // namespace platform
