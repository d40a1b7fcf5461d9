// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// A window with nowhere to open: which platforms Qt would try, whether each can start (its
// plugin, a server that answers), and the built program's one line and exit 1 where Qt
// would abort.

#include "platform/startable_platform.h"

#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <thread>
#include <utility>

using platform::PlatformRefusal;
using Reason = PlatformRefusal::Reason;

// Checks the start-up decision at three depths: the order in which platforms are tried, the
// verdict on each candidate with the reason it was refused, and the exit of the built program
// itself. The in-process cases pass an environment built from a row's NAME=value strings, so the
// tester's own session does not reach them. Servers are faked where they matter: FakeCompositor
// listens on a real socket in a temporary runtime folder and must exist before the question is
// asked, while the X server is a callback that records the displays it is asked at. A final case
// compares the lookup of one plugin with the full plugin list over a folder of misnamed files.
Q_DECLARE_METATYPE(QProcessEnvironment)

namespace {

// A stand-in compositor on a socket: it answers the client's first round trip, or hangs up,
// or answers with a protocol error.
enum class Compositor
{
    Answers,
    HangsUp,
    RaisesError,
};

// Serves one client, once, from its own thread, because the code under test blocks in the test's
// thread while it waits for the reply. The thread holds a pointer to this object, which therefore
// has to stay in place until the destructor has joined it.
class FakeCompositor
{
public:
    FakeCompositor(const QString &path, Compositor behaviour)
    {
        // Zeroed, so the path has its terminating NUL: the memcpy below copies the name's bytes
        // without one.
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        std::memcpy(address.sun_path, name.constData(), static_cast<std::size_t>(name.size()));
        m_listener = socket(AF_UNIX, SOCK_STREAM, 0);
        bind(m_listener, reinterpret_cast<const sockaddr *>(&address), sizeof address);
        // Listening begins before the thread exists. A client that connects as soon as the
        // constructor returns is queued by the kernel even if accept has not been reached yet.
        listen(m_listener, 1);
        m_thread = std::thread([this, behaviour] {
            const int client = accept(m_listener, nullptr, nullptr);
            // Reached when the destructor shuts the listener down with no client connected; there
            // is nothing to answer or close.
            if (client < 0)
                return;
            // A Wayland request is a word for the object, a word holding size << 16 | opcode, then
            // its arguments. wl_display.sync has one argument, the new callback's id, so it takes
            // 12 bytes and the id is request[2].
            std::array<std::uint32_t, 3> request{};
            // MSG_WAITALL holds out for all 12 bytes, so a request that arrives in pieces is not
            // taken for a short one. A client that closes early gives a smaller count and gets no
            // answer.
            if (recv(client, request.data(), sizeof request, MSG_WAITALL) == sizeof request) {
                if (behaviour == Compositor::Answers) {
                    // wl_callback.done on the id the client gave, then wl_display.delete_id.
                    const std::array<std::uint32_t, 6> answer{request[2],      12u << 16, 1, 1,
                                                              (12u << 16) | 1, request[2]};
                    // Two events of 12 bytes each. For callback id 2 the words are 2, 0x000C0000,
                    // 1 (the callback's data), then 1 (wl_display), 0x000C0001, 2. MSG_NOSIGNAL
                    // turns a client that has already gone into an error return, where SIGPIPE
                    // would end the whole test program.
                    send(client, answer.data(), sizeof answer, MSG_NOSIGNAL);
                } else if (behaviour == Compositor::RaisesError) {
                    // wl_display.error(object 1, code 1, an empty string).
                    const std::array<std::uint32_t, 6> error{1, 24u << 16, 1, 1, 1, 0};
                    // One event of 24 bytes: two header words, the object, the code, the string's
                    // length (1, as it counts the NUL), and the NUL padded to a full word.
                    send(client, error.data(), sizeof error, MSG_NOSIGNAL);
                }
            }
            // For HangsUp this is the entire reply: the request has been read, and the client then
            // sees the end of the connection.
            close(client);
        });
    }
    ~FakeCompositor()
    {
        // Wakes a thread still blocked in accept, without which join would wait forever in a row
        // where no client came. The descriptor is closed after the join, so its number cannot be
        // reused while the thread may still pass it to accept.
        shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        close(m_listener);
    }

private:
    int m_listener = -1;
    std::thread m_thread;
};

// Starts from an empty environment. The split is at the first '=' and later ones stay in the
// value: "QT_QPA_PLATFORM=Wayland:x=1;xcb" gives the name QT_QPA_PLATFORM and the value
// "Wayland:x=1;xcb".
QProcessEnvironment environmentOf(const QStringList &assignments)
{
    QProcessEnvironment environment;
    for (const QString &assignment : assignments)
        environment.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
    return environment;
}

// Every platform plugin Qt has here but Wayland's: a copy of the program with a qt.conf
// beside it that points Qt at links to them, as on a system without qt6-wayland.
QString programWithoutWaylandPlugin(const QTemporaryDir &dir)
{
    const QDir root(dir.path());
    root.mkpath(QStringLiteral("bin"));
    root.mkpath(QStringLiteral("plugins/platforms"));
    const QDir real(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    for (const QString &file : real.entryList(QDir::Files)) {
        // Chosen by file name, which leaves out each file with "wayland" in it, whatever
        // compositor interface it is for.
        if (!file.contains(QLatin1String("wayland")))
            QFile::link(real.filePath(file),
                        root.filePath(QStringLiteral("plugins/platforms/") + file));
    }
    const QString program = root.filePath(QStringLiteral("bin/accrual"));
    // A copy and not a link: Qt looks for qt.conf beside the real executable, and a link would
    // lead it back to the build folder. An empty result tells the caller that the set-up failed.
    if (!QFile::copy(QStringLiteral(ACCRUAL_BINARY), program))
        return {};
    QFile conf(root.filePath(QStringLiteral("bin/qt.conf")));
    if (!conf.open(QIODevice::WriteOnly))
        return {};
    // The path is absolute, so it holds from any working directory. The file is flushed when conf
    // goes out of scope, before the caller can start the program.
    conf.write("[Paths]\nPlugins=" + QFile::encodeName(root.filePath(QStringLiteral("plugins"))) +
               "\n");
    return program;
}

// Each refusal as "platform/missing/" or "platform/server/where".
QStringList described(const QList<PlatformRefusal> &refusals)
{
    QStringList seen;
    for (const PlatformRefusal &r : refusals)
        seen << r.platform + (r.reason == Reason::PluginMissing ? "/missing/" : "/server/") +
                    r.where;
    return seen;
}

} // namespace

// Qt Test pairs each slot with the _data slot of the same name and runs it once per row, so the
// two names must change together.
class TestNoPlatform : public QObject
{
    Q_OBJECT
private slots:
    void platformsToTry_data();
    void platformsToTry();
    void startable_data();
    void startable();
    void startableWithAnXServer_data();
    void startableWithAnXServer();
    void programSaysWhatIsMissing_data();
    void programSaysWhatIsMissing();
    void pluginLookupAnswersAsTheWholeList_data();
    void pluginLookupAnswersAsTheWholeList();
};

void TestNoPlatform::platformsToTry_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment");
    QTest::addColumn<QStringList>("expected");
    const QStringList none;
    QTest::newRow("X11 alone") << none << QStringList{"DISPLAY=:0"} << QStringList{"xcb"};
    QTest::newRow("Wayland session: Wayland first, then X11")
        << none << QStringList{"DISPLAY=:0", "WAYLAND_DISPLAY=wayland-0"}
        << QStringList{"wayland", "xcb"};
    QTest::newRow("session type alone names Wayland")
        << none << QStringList{"XDG_SESSION_TYPE=wayland"} << QStringList{"wayland", "xcb"};
    // The value wins over WAYLAND_DISPLAY. Each entry loses what follows its colon and is
    // lowercased: "Wayland:x=1;xcb" becomes wayland, xcb.
    QTest::newRow("QT_QPA_PLATFORM list, arguments dropped")
        << none << QStringList{"WAYLAND_DISPLAY=w", "QT_QPA_PLATFORM=Wayland:x=1;xcb"}
        << QStringList{"wayland", "xcb"};
    QTest::newRow("-platform before QT_QPA_PLATFORM")
        << QStringList{"accrual", "-platform", "offscreen"}
        << QStringList{"QT_QPA_PLATFORM=wayland"} << QStringList{"offscreen"};
    // Qt reads every -platform in turn, so the last one counts; --platform is the same option.
    QTest::newRow("the last of several -platform")
        << QStringList{"accrual", "-platform", "wayland", "-platform", "xcb"} << QStringList{}
        << QStringList{"xcb"};
    QTest::newRow("the last of -platform and --platform")
        << QStringList{"accrual", "-platform", "xcb", "--platform", "offscreen"}
        << QStringList{"DISPLAY=:0"} << QStringList{"offscreen"};
}

void TestNoPlatform::platformsToTry()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QStringList, expected);
    QCOMPARE(platform::PlatformsToTry(arguments, environmentOf(environment)), expected);
}

void TestNoPlatform::startable_data()
{
    QTest::addColumn<QStringList>("environment"); // XDG_RUNTIME_DIR is the test's own
    QTest::addColumn<QStringList>("plugins");
    // Otherwise a Compositor value as an int, which startable() casts back.
    QTest::addColumn<int>("compositor"); // -1: none listening
    QTest::addColumn<bool>("canStart");
    QTest::addColumn<QStringList>("refused"); // platform/reason/where of each refusal
    QTest::addColumn<QString>("fallback");
    const QStringList both{"xcb", "wayland", "offscreen"};
    const QStringList noWayland{"xcb", "offscreen"};
    // The name wayland-test has to match the socket that startable() creates. A refused X11 is
    // reported as "DISPLAY=" with nothing after it, since these rows set no DISPLAY.
    QTest::newRow("Wayland session without the plugin, no X server")
        << QStringList{"WAYLAND_DISPLAY=wayland-test"} << noWayland << -1 << false
        << QStringList{"wayland/missing/", "xcb/server/DISPLAY="} << QString();
    QTest::newRow("compositor answers")
        << QStringList{"WAYLAND_DISPLAY=wayland-test"} << both << int(Compositor::Answers) << true
        << QStringList{} << QString();
    QTest::newRow("compositor hangs up")
        << QStringList{"WAYLAND_DISPLAY=wayland-test"} << both << int(Compositor::HangsUp) << false
        << QStringList{"wayland/server/WAYLAND_DISPLAY=wayland-test", "xcb/server/DISPLAY="}
        << QString();
    QTest::newRow("compositor raises an error")
        << QStringList{"WAYLAND_DISPLAY=wayland-test"} << both << int(Compositor::RaisesError)
        << false
        << QStringList{"wayland/server/WAYLAND_DISPLAY=wayland-test", "xcb/server/DISPLAY="}
        << QString();
    QTest::newRow("no compositor listening")
        << QStringList{"WAYLAND_DISPLAY=wayland-test"} << both << -1 << false
        << QStringList{"wayland/server/WAYLAND_DISPLAY=wayland-test", "xcb/server/DISPLAY="}
        << QString();
    QTest::newRow("QT_QPA_PLATFORM=wayland falls back to no X server")
        << QStringList{"QT_QPA_PLATFORM=wayland"} << noWayland << -1 << false
        << QStringList{"wayland/missing/", "xcb/server/DISPLAY="} << QString();
    QTest::newRow("offscreen needs no server")
        << QStringList{"QT_QPA_PLATFORM=offscreen"} << noWayland << -1 << true << QStringList{}
        << QString();
    // A platform named in the variable is still followed by X11 when its plugin is missing, hence
    // the second refusal.
    QTest::newRow("a plugin Qt lacks")
        << QStringList{"QT_QPA_PLATFORM=vnc"} << noWayland << -1 << false
        << QStringList{"vnc/missing/", "xcb/server/DISPLAY="} << QString();
}

void TestNoPlatform::startable()
{
    QFETCH(QStringList, environment);
    QFETCH(QStringList, plugins);
    QFETCH(int, compositor);
    QFETCH(bool, canStart);
    QFETCH(QStringList, refused);
    QFETCH(QString, fallback);
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment env = environmentOf(environment);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    // Declared after the runtime folder and so destroyed before it: the thread has ended by the
    // time the folder with its socket is removed. Null when the row wants no compositor.
    std::unique_ptr<FakeCompositor> server;
    if (compositor >= 0)
        server = std::make_unique<FakeCompositor>(runtime.filePath(QStringLiteral("wayland-test")),
                                                  Compositor(compositor));

    const platform::PlatformOutlook outlook = platform::StartablePlatform({}, env, plugins);
    // Compared first, so a failing row prints which platform was refused and why before the bare
    // yes or no.
    QCOMPARE(described(outlook.refusals), refused);
    QCOMPARE(outlook.canStart, canStart);
    QCOMPARE(outlook.fallbackPlatforms, fallback);
}

void TestNoPlatform::startableWithAnXServer_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment"); // XDG_RUNTIME_DIR is the test's own, empty
    QTest::addColumn<bool>("canStart");
    QTest::addColumn<QStringList>("refused");
    QTest::addColumn<QString>("fallback");
    // Compared as a whole list, so the order counts and a second question to the same display
    // fails the row.
    QTest::addColumn<QStringList>("asked"); // the displays the X server was asked at
    const QStringList program{"accrual"};
    // Qt 6.4 would abort on Wayland alone; the program names X11 after it for Qt.
    QTest::newRow("QT_QPA_PLATFORM=wayland, no compositor, X answers: X11 after it")
        << program << QStringList{"QT_QPA_PLATFORM=wayland", "DISPLAY=:7"} << true
        << QStringList{"wayland/server/WAYLAND_DISPLAY=wayland-0"} << "wayland;xcb"
        << QStringList{":7"};
    // A server would answer at :7, yet the empty last column requires that it is not even asked.
    QTest::newRow("-platform wayland is no fallback")
        << QStringList{"accrual", "-platform", "wayland"} << QStringList{"DISPLAY=:7"} << false
        << QStringList{"wayland/server/WAYLAND_DISPLAY=wayland-0"} << QString() << QStringList{};
    QTest::newRow("-display before DISPLAY")
        << QStringList{"accrual", "-display", ":7"} << QStringList{"DISPLAY=:8"} << true
        << QStringList{} << QString() << QStringList{":7"};
    // The option replaces the variable outright: :8 fails and :7 is not tried, although it would
    // answer.
    QTest::newRow("-display names a server that does not answer, DISPLAY one that does")
        << QStringList{"accrual", "--display", ":8"} << QStringList{"DISPLAY=:7"} << false
        << QStringList{"xcb/server/-display :8"} << QString() << QStringList{":8"};
    QTest::newRow("DISPLAY alone") << program << QStringList{"DISPLAY=:7"} << true << QStringList{}
                                   << QString() << QStringList{":7"};
    // A client its compositor started gets the connection itself: no socket to look for.
    QTest::newRow("WAYLAND_SOCKET from the compositor")
        << program << QStringList{"QT_QPA_PLATFORM=wayland", "WAYLAND_SOCKET=5"} << true
        << QStringList{} << QString() << QStringList{};
    // Wayland comes first and is accepted, so the X server is left unasked.
    QTest::newRow("WAYLAND_SOCKET in a Wayland session, before X11")
        << program << QStringList{"WAYLAND_SOCKET=5", "XDG_SESSION_TYPE=wayland", "DISPLAY=:7"}
        << true << QStringList{} << QString() << QStringList{};
}

// With a stand-in X server that answers at ":7" alone.
void TestNoPlatform::startableWithAnXServer()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(bool, canStart);
    QFETCH(QStringList, refused);
    QFETCH(QString, fallback);
    QFETCH(QStringList, asked);
    QTemporaryDir runtime;
    QVERIFY(runtime.isValid());
    QProcessEnvironment env = environmentOf(environment);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QStringList seenDisplays;
    const auto xServer = [&seenDisplays](const QString &display) {
        seenDisplays << display;
        return display == QLatin1String(":7");
    };
    const platform::PlatformOutlook outlook =
        platform::StartablePlatform(arguments, env, {"xcb", "wayland", "offscreen"}, xServer);
    QCOMPARE(described(outlook.refusals), refused);
    QCOMPARE(outlook.canStart, canStart);
    QCOMPARE(outlook.fallbackPlatforms, fallback);
    QCOMPARE(seenDisplays, asked);
}

void TestNoPlatform::programSaysWhatIsMissing_data()
{
    QTest::addColumn<QString>("language"); // LANGUAGE, under a UTF-8 locale every system has
    QTest::addColumn<QString>("says");
    QTest::newRow("English") << "en"
                             << "Qt's Wayland plugin is missing (install the package qt6-wayland)";
    QTest::newRow("Russian") << "ru_RU.UTF-8"
                             << "нет модуля Wayland для Qt (установите пакет qt6-wayland)";
}

// WAYLAND_DISPLAY set, no Wayland plugin, no X server: Qt would abort (exit 134).
void TestNoPlatform::programSaysWhatIsMissing()
{
    QFETCH(QString, language);
    QFETCH(QString, says);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString program = programWithoutWaylandPlugin(dir);
    QVERIFY(!program.isEmpty());

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // DISPLAY and QT_QPA_PLATFORM could lead to another platform, the two plugin paths could bring
    // the Wayland plugin back, and LC_ALL and LC_MESSAGES outrank the LANG set below.
    for (const char *name : {"DISPLAY", "QT_QPA_PLATFORM", "LANGUAGE", "LC_MESSAGES", "LC_ALL",
                             "QT_PLUGIN_PATH", "QT_QPA_PLATFORM_PLUGIN_PATH"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("wayland-0"));
    // This folder holds no wayland-0 socket, so a compositor in the tester's session is out of
    // reach.
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    environment.insert(QStringLiteral("LANGUAGE"), language);
    QProcess run;
    run.setProcessEnvironment(environment);
    run.start(program, QStringList{});
    QVERIFY(run.waitForFinished(20000));
    const QString error = QString::fromUtf8(run.readAllStandardError());
    // Checked before the exit code, which means nothing after a crash: an abort by Qt shows up
    // here as CrashExit.
    QCOMPARE(run.exitStatus(), QProcess::NormalExit);
    QVERIFY2(run.exitCode() == 1, qPrintable(error));
    QVERIFY2(error.contains(says), qPrintable(error));
    // Exactly one line: a single newline, and it is the last character.
    QVERIFY2(error.count(u'\n') == 1 && error.endsWith(u'\n'), qPrintable(error));
    QVERIFY(run.readAllStandardOutput().isEmpty());
}

void TestNoPlatform::pluginLookupAnswersAsTheWholeList_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("found");
    QTest::newRow("a plugin under Qt's own name") << "minimal" << true;
    QTest::newRow("a plugin under another name") << "offscreen" << true;
    // The file libqxcb.so is there, but the key inside it is offscreen. A lookup that trusted the
    // file name would wrongly find xcb.
    QTest::newRow("Qt's name on another plugin") << "xcb" << false;
    QTest::newRow("no plugin at all") << "vnc" << false;
}

// One folder searched, the variable's: libqminimal.so is the minimal plugin, renamed.so the
// offscreen one, and libqxcb.so the offscreen one again under the X11 plugin's name.
void TestNoPlatform::pluginLookupAnswersAsTheWholeList()
{
    QFETCH(QString, key);
    QFETCH(bool, found);
    const QString system = QLibraryInfo::path(QLibraryInfo::PluginsPath) + "/platforms/";
    QTemporaryDir folder;
    QVERIFY(folder.isValid());
    for (const auto &[from, to] : {std::pair{"libqminimal.so", "libqminimal.so"},
                                   std::pair{"libqoffscreen.so", "renamed.so"},
                                   std::pair{"libqoffscreen.so", "libqxcb.so"}}) {
        QVERIFY2(QFile::copy(system + from, folder.filePath(QString::fromLatin1(to))), from);
    }
    const QStringList libraryPaths = QCoreApplication::libraryPaths();
    QCoreApplication::setLibraryPaths({});
    // The library paths belong to the whole process, and a failed check returns early from this
    // function. The guard puts them back on either way out.
    const auto restore = qScopeGuard([&] { QCoreApplication::setLibraryPaths(libraryPaths); });
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("QT_QPA_PLATFORM_PLUGIN_PATH"), folder.path());

    const QStringList all = platform::AvailablePlatformPlugins({}, environment);
    QCOMPARE(all.contains(key), found);
    // Held to the same expected value as the full list above, so the lookup cannot differ from it
    // for this key.
    QCOMPARE(platform::PlatformPluginLookup({}, environment)(key), found);
}

// Runs on a QCoreApplication, so the test itself needs no display or platform plugin.
QTEST_GUILESS_MAIN(TestNoPlatform)
#include "test_no_platform.moc"
