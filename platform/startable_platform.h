// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QList>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace platform {

// Why one of the platforms Qt would try cannot start the window.
struct PlatformRefusal
{
    enum class Reason
    {
        PluginMissing, // Qt has no plugin of that name here
        NoServer,      // the plugin is here, but no server answers where the session says
    };
    QString platform; // "wayland", "xcb", ...
    Reason reason;
    QString where; // for NoServer: the variable and its value, "WAYLAND_DISPLAY=wayland-0"
};

// What the window can start on, decided before QApplication, since Qt aborts the program
// when none of the platforms it tries can start.
struct PlatformOutlook
{
    bool canStart = false;
    // Set when the platforms asked for cannot start and only X11 can, the fallback Qt 6.4
    // takes by itself: the value QT_QPA_PLATFORM then needs so that every Qt takes it.
    QString fallbackPlatforms;
    QList<PlatformRefusal> refusals; // in the order Qt would try them
};

// The platforms Qt would try for these arguments and this environment, in its order: the
// ones -platform or QT_QPA_PLATFORM name, or else Wayland where the session is Wayland's,
// then X11.
[[nodiscard]] QStringList PlatformsToTry(const QStringList &arguments,
                                         const QProcessEnvironment &environment);

// The platform plugins' names Qt finds for these arguments and this environment; needs a
// QCoreApplication, whose library paths are the ones QApplication will search.
[[nodiscard]] QStringList AvailablePlatformPlugins(const QStringList &arguments,
                                                   const QProcessEnvironment &environment);

// Whether Qt finds a platform plugin of that name.
using PluginLookup = std::function<bool(const QString &key)>;

// Answers as AvailablePlatformPlugins(...).contains(key) would, reading as few plugin files
// as it can: Qt's own plugin of the name alone when it is where Qt looks.
[[nodiscard]] PluginLookup PlatformPluginLookup(const QStringList &arguments,
                                                const QProcessEnvironment &environment);

// Whether an X server answers at a display name, as -display or DISPLAY gives it.
using XServerProbe = std::function<bool(const QString &display)>;

// Connects to the X server with xcb.
[[nodiscard]] bool XServerAnswers(const QString &display);

// Tries each platform to try in turn: its plugin among `plugins` (or as `hasPlugin` finds
// it), and for X11 and Wayland a connection to the server the arguments and the environment
// name (the first answer ends the tries). `xServer` asks the X server; the tests give a
// stand-in.
[[nodiscard]] PlatformOutlook StartablePlatform(const QStringList &arguments,
                                                const QProcessEnvironment &environment,
                                                const QStringList &plugins,
                                                const XServerProbe &xServer = XServerAnswers);
[[nodiscard]] PlatformOutlook StartablePlatform(const QStringList &arguments,
                                                const QProcessEnvironment &environment,
                                                const PluginLookup &hasPlugin,
                                                const XServerProbe &xServer = XServerAnswers);

} // namespace platform
