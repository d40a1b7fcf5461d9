// SPDX-FileCopyrightText: 2027 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/print_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <dlfcn.h>

namespace platform {

namespace {

// Said in the window's message box, in Russian as its other boxes; the system's own reasons
// (dlerror) come in the user's language.
QString text(const char *source)
{
    return QCoreApplication::translate("platform::FormServices", source);
}

} // namespace

QString PrintModulePath()
{
    // Found from the program's own file (/proc/self/exe), never from the environment, the
    // way the loader's $ORIGIN finds a library.
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QLatin1Char('/') +
                           QFile::decodeName(ACCRUAL_PRINT_MODULE));
}

PrintSupport *OpenPrintSupport(const QString &path, QString *error)
{
    const auto fail = [error](const QString &reason) -> PrintSupport * {
        if (error != nullptr) {
            *error = reason;
        }
        return nullptr;
    };
    // A relative path would have dlopen search the library path: only this file will do.
    if (!QDir::isAbsolutePath(path)) {
        return fail(
            text(QT_TRANSLATE_NOOP("platform::FormServices", "%1: путь не абсолютный")).arg(path));
    }
    // Never closed: the printers it made and the dialogs' code stay in use.
    void *module = dlopen(QFile::encodeName(path).constData(), RTLD_NOW | RTLD_LOCAL);
    if (module == nullptr) {
        return fail(QString::fromLocal8Bit(dlerror()));
    }
    using Entry = PrintSupport *(*)();
    const auto entry = reinterpret_cast<Entry>(dlsym(module, PrintSupportEntry));
    if (entry == nullptr) {
        return fail(
            text(QT_TRANSLATE_NOOP("platform::FormServices", "%1: не модуль печати этой программы"))
                .arg(path));
    }
    return entry();
}

PrintSupport *LoadedPrintSupport(QString *error)
{
    return OpenPrintSupport(PrintModulePath(), error);
}

QString PrintUnavailableText(const QString &error)
{
    return text(QT_TRANSLATE_NOOP("platform::FormServices", "Печать недоступна: %1")).arg(error);
}

} // namespace platform
