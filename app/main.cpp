// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/cli/batch.h"
#include "app/cli/command_line.h"
#include "app/cli/texts.h"
#include "app/qt_translations.h"
#include "app/window/form1.h"
#include "app/window/form_window.h"
#include "platform/form_services.h"
#include "platform/startable_platform.h"

#include <QApplication>
#include <QProcessEnvironment>
#include <QTranslator>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

namespace {

QtMessageHandler qtHandler = nullptr;

// Under a locale whose characters are not UTF-8 (C, POSIX, or one the system has not generated)
// each QCoreApplication switches LC_CTYPE to a UTF-8 one and says so on standard error. The
// program reads and writes UTF-8 whatever the locale, and a script's standard error carries the
// program's own messages only: that notice is dropped, every other message goes on to Qt.
void withoutLocaleNotice(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (type == QtWarningMsg && text.startsWith(QLatin1String("Detected locale \"")) &&
        text.contains(QLatin1String("which is not UTF-8"))) {
        return;
    }
    if (qtHandler != nullptr) {
        qtHandler(type, context, text);
    }
}

// A standard descriptor the caller closed (accrual >&-) would be the number of the next file
// the program opens, Qt's event descriptor among them, where an answer could be written without
// an error. Held by /dev/null opened the other way round, its reads and writes fail with EBADF
// as a closed descriptor's do.
void holdClosedStandardDescriptors()
{
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(descriptor, F_GETFD) == -1 && errno == EBADF) {
            // The lowest free number, which is this one: the ones below are open by now.
            const int held = ::open("/dev/null", descriptor == STDIN_FILENO ? O_WRONLY : O_RDONLY);
            if (held >= 0 && held != descriptor) {
                ::close(held);
            }
        }
    }
}

} // namespace

int main(int argc, char *argv[])
{
    holdClosedStandardDescriptors();
    qtHandler = qInstallMessageHandler(withoutLocaleNotice);

    // Under a file-size limit (ulimit -f) the system would end the program mid-write, the
    // window and its graph gone without a word; ignored, the write fails with EFBIG, which every
    // save and the command line's output tell the user as they tell a full disk.
    std::signal(SIGXFSZ, SIG_IGN);

    // --help, --version, --sum, --values and usage errors are answered before QApplication
    // exists, so they need no display and never open the window; nor does a window with no
    // display to go to, which Qt would abort on. They speak the user's language, through the
    // catalogue installed here once; the window keeps Russian, its QApplication having none.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.append(QString::fromLocal8Bit(argv[i]));
    }
    platform::PlatformOutlook outlook;
    {
        const QCoreApplication commandLine(argc, argv);
        // The catalogue is read only where a message may be written: a start with no
        // arguments and a display writes one only when no platform can start.
        const bool display = app::DisplayInEnvironment();
        const bool plainStart = arguments.size() == 1 && display;
        if (!plainStart) {
            app::UseMessageLanguage(app::UserMessageLanguage());
        }
        const app::CommandLineOutcome outcome = app::ReadCommandLine(arguments, display);
        if (outcome.batch) {
            return app::RunBatch(0, 1, stderr, *outcome.batch);
        }
        if (!outcome.startWindow) {
            std::fputs(outcome.standardOutput.toLocal8Bit().constData(), stdout);
            // A report written by a script onto a full disk must not end as if it were whole.
            if (std::fflush(stdout) != 0 || std::ferror(stdout)) {
                const QString reason = app::SystemReason(errno);
                std::fputs(app::OutputFailureText(reason).toLocal8Bit().constData(), stderr);
                return 1;
            }
            std::fputs(outcome.standardError.toLocal8Bit().constData(), stderr);
            return outcome.exitCode;
        }

        // Qt aborts when no platform it tries can start, so the program asks first, under
        // this QCoreApplication, whose plugin paths are the ones QApplication will search.
        const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        outlook = platform::StartablePlatform(
            arguments, environment, platform::PlatformPluginLookup(arguments, environment));
        if (!outlook.canStart) {
            if (plainStart) {
                app::UseMessageLanguage(app::UserMessageLanguage());
            }
            std::fputs(app::NoPlatformText(outlook.refusals).toLocal8Bit().constData(), stderr);
            return 1;
        }
    }
    if (!outlook.fallbackPlatforms.isEmpty()) {
        qputenv("QT_QPA_PLATFORM", outlook.fallbackPlatforms.toLocal8Bit());
    }

    QApplication application(argc, argv);
    // The application name is the X11 window class: the desktop entry's StartupWMClass.
    QApplication::setApplicationName(app::ApplicationId());
    QApplication::setApplicationVersion(app::ApplicationVersion());
    QApplication::setDesktopFileName(app::ApplicationId());

    QTranslator qtTranslator;
    app::InstallQtTranslations(qtTranslator);

    platform::QtFormServices services;
    app::FormWindow window(new app::Form1(services));
    window.show();
    return QApplication::exec();
}
