// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/startable_platform.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QScopeGuard>

#include <xcb/xcb.h>

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <optional>

namespace platform {

namespace {

// How long a Wayland compositor may take to answer the first request.
constexpr int WaylandAnswerMs = 3000;

// The value of a Qt option given as "-name value" or "--name value"; the last one counts.
std::optional<QString> optionValue(const QStringList &arguments, const QString &name)
{
    // The last argument is never taken as a name, since no value follows it: "accrual -platform"
    // alone leaves the result empty. A later match overwrites an earlier one, so "-platform
    // wayland -platform xcb" gives "xcb".
    std::optional<QString> value;
    for (qsizetype i = 1; i + 1 < arguments.size(); ++i) {
        if (arguments[i] == QLatin1Char('-') + name || arguments[i] == QLatin1String("--") + name) {
            value = arguments[i + 1];
        }
    }
    return value;
}

// The command line outranks QT_QPA_PLATFORM. An argument given with an empty value still counts as
// a choice, whereas an empty variable counts as unset and leaves PlatformsToTry to judge by the
// session.
std::optional<QString> chosenPlatforms(const QStringList &arguments,
                                       const QProcessEnvironment &environment)
{
    if (std::optional<QString> argument = optionValue(arguments, QStringLiteral("platform"))) {
        return argument;
    }
    const QString variable = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    if (!variable.isEmpty()) {
        return variable;
    }
    return std::nullopt;
}

// StartablePlatform asks this to keep its xcb fallback away from a platform the user typed.
bool chosenOnCommandLine(const QStringList &arguments)
{
    return optionValue(arguments, QStringLiteral("platform")).has_value();
}

// One Wayland message: the object, then its size (header included) and opcode in one word,
// in the host's byte order.
struct WaylandHeader
{
    std::uint32_t object;
    std::uint32_t sizeAndOpcode;
};

// Object 1 is the display in the Wayland protocol; 2 is the id this client gives its callback, the
// first one free after it.
constexpr std::uint32_t WlDisplayId = 1;
constexpr std::uint32_t WlCallbackId = 2;
constexpr std::uint32_t WlDisplaySync = 0;
constexpr std::uint32_t WlDisplayError = 0;
constexpr std::uint32_t WlCallbackDone = 0;

// Sends wl_display.sync and waits for its callback, as every client's first round trip
// does: a compositor that closes the connection or answers with an error refuses clients.
bool compositorAnswers(const QString &socketPath)
{
    const QByteArray path = QFile::encodeName(socketPath);
    sockaddr_un address{};
    // One byte of sun_path stays for the terminating zero that address{} has already put there:
    // with 108 bytes of room, a path of 107 fits and one of 108 is refused, not cut.
    if (path.size() >= static_cast<qsizetype>(sizeof address.sun_path)) {
        return false;
    }
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.constData(), static_cast<std::size_t>(path.size()));
    const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return false;
    }
    // From here on each return closes the socket through this guard, so new early returns need no
    // close of their own.
    const auto closeSocket = qScopeGuard([fd] { close(fd); });
    if (connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) != 0) {
        return false;
    }
    // Twelve bytes: the eight of the header, then the new callback's id as the sole argument. The
    // second word holds 12 in its upper half and opcode 0 in its lower, 0x000C0000.
    const std::array<std::uint32_t, 3> sync{WlDisplayId, (12u << 16) | WlDisplaySync, WlCallbackId};
    // MSG_NOSIGNAL turns a connection already closed by the other side into a failed send; without
    // it SIGPIPE could end the program.
    if (send(fd, sync.data(), sizeof sync, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof sync)) {
        return false;
    }

    // A stream socket keeps no message borders: one recv may bring half a message or several, so
    // the bytes gather here until a message can be judged.
    QByteArray received;
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < WaylandAnswerMs) {
        pollfd readable{fd, POLLIN, 0};
        // The wait shrinks with each round, so a compositor sending other events cannot stretch
        // the total: after 1000 ms, 2000 remain. A negative timeout would make poll wait without
        // end, hence the floor of 0 below.
        const int left = WaylandAnswerMs - static_cast<int>(clock.elapsed());
        if (poll(&readable, 1, std::max(left, 0)) <= 0) {
            return false;
        }
        char buffer[512];
        const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
        if (n <= 0) {
            return false;
        }
        received.append(buffer, n);
        while (received.size() >= static_cast<qsizetype>(sizeof(WaylandHeader))) {
            WaylandHeader header;
            std::memcpy(&header, received.constData(), sizeof header);
            const std::uint32_t size = header.sizeAndOpcode >> 16;
            const std::uint32_t opcode = header.sizeAndOpcode & 0xffff;
            // The size counts its own header, so less than eight bytes cannot be a message. A size
            // of 0 let through would remove nothing and keep this loop on the same bytes.
            if (size < sizeof header || size % 4 != 0) {
                return false;
            }
            // The header alone settles both the callback and the error, so neither waits for its
            // body to arrive.
            if (header.object == WlCallbackId && opcode == WlCallbackDone) {
                return true;
            }
            if (header.object == WlDisplayId && opcode == WlDisplayError) {
                return false;
            }
            // Another event is skipped whole. When its tail has not come yet, the inner loop stops
            // and the outer one reads more, or runs out of time.
            if (received.size() < static_cast<qsizetype>(size)) {
                break;
            }
            received.remove(0, size);
        }
    }
    return false;
}

// An empty result means nothing speaks against the platform. The plugin is checked first, so no
// server is contacted for a platform that could not be loaded anyway.
std::optional<PlatformRefusal> refusal(const QString &platform, const QStringList &arguments,
                                       const QProcessEnvironment &environment,
                                       const PluginLookup &hasPlugin, const XServerProbe &xServer)
{
    if (!hasPlugin(platform)) {
        return PlatformRefusal{platform, PlatformRefusal::Reason::PluginMissing, {}};
    }
    if (platform == QLatin1String("xcb")) {
        const std::optional<QString> option = optionValue(arguments, QStringLiteral("display"));
        // -display wins over DISPLAY even when its value is empty. The refusal names the source
        // that was used: "-display :5" or "DISPLAY=:5".
        const QString display = option.value_or(environment.value(QStringLiteral("DISPLAY")));
        if (display.isEmpty() || !xServer(display)) {
            const QString where = option ? QStringLiteral("-display ") : QStringLiteral("DISPLAY=");
            return PlatformRefusal{platform, PlatformRefusal::Reason::NoServer, where + display};
        }
        return std::nullopt;
    }
    // The prefix also takes in names such as "wayland-egl", which need the same compositor.
    if (platform.startsWith(QLatin1String("wayland"))) {
        // A socket handed over by the compositor that started the program is its own.
        if (!environment.value(QStringLiteral("WAYLAND_SOCKET")).isEmpty()) {
            return std::nullopt;
        }
        const QString name =
            environment.value(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
        const QString runtime = environment.value(QStringLiteral("XDG_RUNTIME_DIR"));
        // An absolute name is the socket's path itself; another is looked up in the runtime
        // directory, so "wayland-0" in /run/user/1000 becomes /run/user/1000/wayland-0. With no
        // runtime directory a relative name is unreachable.
        const bool reachable =
            QDir::isAbsolutePath(name)
                ? compositorAnswers(name)
                : !runtime.isEmpty() && compositorAnswers(QDir(runtime).filePath(name));
        if (!reachable) {
            return PlatformRefusal{platform, PlatformRefusal::Reason::NoServer,
                                   QStringLiteral("WAYLAND_DISPLAY=") + name};
        }
        return std::nullopt;
    }
    // Offscreen, VNC, framebuffers: nothing to ask beforehand.
    return std::nullopt;
}

// The names a plugin file gives itself, read from its metadata without loading it.
QStringList keysOf(const QString &file)
{
    // Names are stored in lower case, as PlatformsToTry writes the ones it asks for. A file
    // without plugin metadata yields an empty object and so adds no names.
    QStringList keys;
    QPluginLoader loader(file);
    const QJsonObject meta = loader.metaData().value(QLatin1String("MetaData")).toObject();
    for (const QJsonValue &key : meta.value(QLatin1String("Keys")).toArray()) {
        keys.append(key.toString().toLower());
    }
    return keys;
}

QStringList pluginKeysIn(const QStringList &folders)
{
    QStringList keys;
    for (const QString &folder : folders) {
        const QDir dir(folder);
        for (const QString &file : dir.entryList(QDir::Files)) {
            keys += keysOf(dir.filePath(file));
        }
    }
    return keys;
}

// The folders Qt searches for platform plugins, in its order.
QStringList platformPluginFolders(const QStringList &arguments,
                                  const QProcessEnvironment &environment)
{
    // Order matters: the command line's folder comes first, then the variable's, then "platforms"
    // under each library path.
    QStringList folders;
    if (const std::optional<QString> own =
            optionValue(arguments, QStringLiteral("platformpluginpath"))) {
        folders.append(*own);
    }
    const QString variable = environment.value(QStringLiteral("QT_QPA_PLATFORM_PLUGIN_PATH"));
    if (!variable.isEmpty()) {
        folders.append(variable);
    }
    for (const QString &path : QCoreApplication::libraryPaths()) {
        folders.append(QDir(path).filePath(QStringLiteral("platforms")));
    }
    return folders;
}

} // namespace

bool XServerAnswers(const QString &display)
{
    // xcb_connect hands back a connection object even on failure, so the error is asked of that
    // object, and the disconnect is due in both cases.
    xcb_connection_t *connection = xcb_connect(display.toLocal8Bit().constData(), nullptr);
    const bool answered = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return answered;
}

QStringList PlatformsToTry(const QStringList &arguments, const QProcessEnvironment &environment)
{
    QStringList names;
    if (const std::optional<QString> chosen = chosenPlatforms(arguments, environment)) {
        // Each entry may carry options after a colon, which are cut off: "Wayland;xcb:opt" gives
        // "wayland" and "xcb". A choice that holds no name gives an empty list, not the session's
        // defaults.
        for (const QString &entry : chosen->split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
            const QString name = entry.section(QLatin1Char(':'), 0, 0).toLower();
            if (!name.isEmpty()) {
                names.append(name);
            }
        }
        return names;
    }
    // The presence of WAYLAND_DISPLAY is enough here, even with an empty value; whether a
    // compositor answers is left to refusal().
    if (environment.contains(QStringLiteral("WAYLAND_DISPLAY")) ||
        environment.value(QStringLiteral("XDG_SESSION_TYPE")) == QLatin1String("wayland")) {
        names.append(QStringLiteral("wayland"));
    }
    names.append(QStringLiteral("xcb"));
    return names;
}

QStringList AvailablePlatformPlugins(const QStringList &arguments,
                                     const QProcessEnvironment &environment)
{
    QStringList keys = pluginKeysIn(platformPluginFolders(arguments, environment));
    keys.removeDuplicates();
    return keys;
}

PluginLookup PlatformPluginLookup(const QStringList &arguments,
                                  const QProcessEnvironment &environment)
{
    // The folder list is captured by value, so the lookup may outlive both parameters. The files
    // are read anew at each call.
    return [folders = platformPluginFolders(arguments, environment)](const QString &key) {
        // Qt's own plugins are named libq<key>.so: read that file first, and every file of
        // every folder only when it does not answer.
        const QString named = QStringLiteral("libq%1.so").arg(key);
        for (const QString &folder : folders) {
            const QString file = QDir(folder).filePath(named);
            if (QFileInfo::exists(file) && keysOf(file).contains(key, Qt::CaseInsensitive)) {
                return true;
            }
        }
        return pluginKeysIn(folders).contains(key, Qt::CaseInsensitive);
    };
}

PlatformOutlook StartablePlatform(const QStringList &arguments,
                                  const QProcessEnvironment &environment,
                                  const QStringList &plugins, const XServerProbe &xServer)
{
    // Holds `plugins` by reference, which is sound because the lookup is used within this call
    // alone.
    const PluginLookup listed = [&plugins](const QString &key) {
        return plugins.contains(key, Qt::CaseInsensitive);
    };
    return StartablePlatform(arguments, environment, listed, xServer);
}

PlatformOutlook StartablePlatform(const QStringList &arguments,
                                  const QProcessEnvironment &environment,
                                  const PluginLookup &hasPlugin, const XServerProbe &xServer)
{
    PlatformOutlook outlook;
    QStringList names = PlatformsToTry(arguments, environment);
    // Without an explicit choice PlatformsToTry ends its list with xcb, so a list lacking it came
    // from QT_QPA_PLATFORM or the command line, and the second test leaves the variable.
    const bool fallback = !names.contains(QLatin1String("xcb")) && !chosenOnCommandLine(arguments);
    if (fallback) {
        names.append(QStringLiteral("xcb"));
    }
    for (const QString &name : names) {
        std::optional<PlatformRefusal> refused =
            refusal(name, arguments, environment, hasPlugin, xServer);
        if (!refused) {
            outlook.canStart = true;
            // With QT_QPA_PLATFORM=wayland and no compositor, xcb is tried next and the value
            // becomes "wayland;xcb". The wayland refusal stays in the list, so a start can come
            // with refusals.
            if (fallback && name == QLatin1String("xcb")) {
                outlook.fallbackPlatforms =
                    environment.value(QStringLiteral("QT_QPA_PLATFORM")) + QStringLiteral(";xcb");
            }
            return outlook;
        }
        outlook.refusals.append(*refused);
    }
    return outlook;
}

} // namespace platform
