// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The built program on a real X display (Xvfb), as a desktop sees it: the window class a
// launcher matches against the menu entry, and a session manager's restore that starts it;
// and the report saved by a user's keys and clicks (xdotool), under a file-size limit and
// into a home folder that must hold nothing else afterwards.

#include "tests/support/child_process.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Starts one X server for the whole test, then for each data row runs the built program on that
// display and reads the server's window tree over its own xcb connection. initTestCase has to fill
// m_display before a row runs, and cleanupTestCase stops the server at the end. A row polls
// mappedTopLevels until a window named Form1 appears or the program ends. The desktop entry's
// StartupWMClass and the class half of the window's WM_CLASS are both held against the same
// expected name.
struct XcbFree
{
    // xcb allocates replies with malloc and leaves them to the caller, so free has to release
    // them, not delete.
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, XcbFree>;

// xcb_connect returns an object even when connecting fails, and that one has to go through
// xcb_disconnect as well.
struct XcbDisconnect
{
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};

// A top-level window as the window manager would read it.
struct TopLevel
{
    QByteArray name;  // WM_NAME
    QByteArray klass; // WM_CLASS: instance, NUL, class, NUL
    QByteArray title; // _NET_WM_NAME, UTF-8: the title whatever its letters
    xcb_window_t id;
};

xcb_atom_t internedAtom(xcb_connection_t *connection, const char *name)
{
    const Reply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, uint16_t(std::strlen(name)), name), nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

QByteArray property(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t atom,
                    xcb_atom_t type = XCB_ATOM_STRING)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom, type, 0, 1024), nullptr));
    if (!reply) {
        return {};
    }
    return QByteArray(static_cast<const char *>(xcb_get_property_value(reply.get())),
                      xcb_get_property_value_length(reply.get()));
}

// The mapped children of the root: with no window manager, the top-level windows.
QList<TopLevel> mappedTopLevels(xcb_connection_t *connection)
{
    QList<TopLevel> found;
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const Reply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection, xcb_query_tree(connection, screen->root), nullptr));
    if (!tree) {
        return found;
    }
    const xcb_atom_t netWmName = internedAtom(connection, "_NET_WM_NAME");
    const xcb_atom_t utf8 = internedAtom(connection, "UTF8_STRING");
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, children[i]), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
            continue;
        }
        found.append({property(connection, children[i], XCB_ATOM_WM_NAME),
                      property(connection, children[i], XCB_ATOM_WM_CLASS),
                      property(connection, children[i], netWmName, utf8), children[i]});
    }
    return found;
}

bool hasTopLevel(const QList<TopLevel> &windows, const QByteArray &name)
{
    return std::any_of(windows.begin(), windows.end(),
                       [&](const TopLevel &w) { return w.title == name; });
}

// Every file and folder under `path`, relative to it.
QStringList entriesUnder(const QString &path)
{
    QStringList found;
    QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        found.append(QDir(path).relativeFilePath(it.next()));
    }
    found.sort();
    return found;
}

// The text after the first line that starts with the key, whatever group it stands in; empty when
// the file cannot be opened or has no such line.
QByteArray startupWmClass()
{
    QFile entry(QStringLiteral(ACCRUAL_DESKTOP_ENTRY));
    if (!entry.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray key = "StartupWMClass=";
    for (const QByteArray &line : entry.readAll().split('\n')) {
        if (line.startsWith(key)) {
            return line.mid(key.size());
        }
    }
    return {};
}

} // namespace

class TestX11Window : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowClassIsTheEntrysStartupWmClass_data();
    void windowClassIsTheEntrysStartupWmClass();
    void reportSavedByTheUser_data();
    void reportSavedByTheUser();

private:
    QProcessEnvironment programEnvironment() const;
    // Runs xdotool on the test's display; false when it fails.
    bool xdotool(const QStringList &arguments) const;

    QProcess m_server;
    QString m_display;
};

QProcessEnvironment TestX11Window::programEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("SESSION_MANAGER"));
    environment.insert(QStringLiteral("DISPLAY"), m_display);
    return environment;
}

bool TestX11Window::xdotool(const QStringList &arguments) const
{
    QProcess tool;
    tool.setProcessEnvironment(programEnvironment());
    tool.start(QStringLiteral("xdotool"), arguments);
    return tool.waitForFinished(20000) && tool.exitStatus() == QProcess::NormalExit &&
           tool.exitCode() == 0;
}

void TestX11Window::initTestCase()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        QSKIP("Xvfb is not installed (Debian package xvfb, which script/bootstrap installs): "
              "the window class on an X display is not checked");
    }
    // -displayfd 1: the server picks a free display and names it on its standard output. Two
    // servers starting at once can pick the same display, and the later one then exits, so a
    // server that ends without naming one is started again. -noreset: by default the server
    // resets when its last client leaves, between two rows, and refuses the next row's
    // connections until it has reset, which a slow machine reaches.
    QByteArray number;
    for (int attempt = 0; attempt < 3 && number.isEmpty(); ++attempt) {
        m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                              QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp"), QStringLiteral("-noreset")});
        QVERIFY2(m_server.waitForStarted(), qPrintable(m_server.errorString()));
        QTRY_VERIFY_WITH_TIMEOUT(m_server.canReadLine() || m_server.state() == QProcess::NotRunning,
                                 20000);
        number = m_server.readLine().trimmed();
        if (number.isEmpty())
            m_server.waitForFinished();
    }
    QVERIFY2(!number.isEmpty(), m_server.readAllStandardError().constData());
    m_display = QStringLiteral(":") + QString::fromLatin1(number);
}

void TestX11Window::cleanupTestCase()
{
    support::Stop(m_server);
}

void TestX11Window::windowClassIsTheEntrysStartupWmClass_data()
{
    QTest::addColumn<QStringList>("arguments");   // "@" stands for the server's display
    QTest::addColumn<QStringList>("environment"); // beyond DISPLAY naming the server
    QTest::newRow("started from the menu") << QStringList{} << QStringList{};
    // What a session manager passes back to restore a session (-session id_key).
    QTest::newRow("a restored session starts the window")
        << QStringList{QStringLiteral("-session"), QStringLiteral("10d4a5e6b7000171234567890_1")}
        << QStringList{};
    // Wayland asked for by name and no compositor to answer: Qt 6.4 alone would abort.
    QTest::newRow("QT_QPA_PLATFORM=wayland with no compositor: on X11")
        << QStringList{} << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland")};
    // Qt's xcb plugin takes -display over DISPLAY, and so does the check before it.
    QTest::newRow("-display over a DISPLAY with no server")
        << QStringList{QStringLiteral("-display"), QStringLiteral("@")}
        << QStringList{QStringLiteral("DISPLAY=:65000")};
}

void TestX11Window::windowClassIsTheEntrysStartupWmClass()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    arguments.replaceInStrings(QRegularExpression(QStringLiteral("^@$")), m_display);
    const QByteArray expectedClass = "invalid.accrual.accrual";
    QCOMPARE(startupWmClass(), expectedClass);

    QProcess program;
    QProcessEnvironment variables = programEnvironment();
    variables.remove(QStringLiteral("WAYLAND_SOCKET"));
    for (const QString &assignment : environment)
        variables.insert(assignment.section(u'=', 0, 0), assignment.section(u'=', 1));
    program.setProcessEnvironment(variables);
    program.start(QStringLiteral(ACCRUAL_BINARY), arguments);
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    const auto stopProgram = qScopeGuard([&] { support::Stop(program); });

    const std::unique_ptr<xcb_connection_t, XcbDisconnect> connection(
        xcb_connect(m_display.toLatin1().constData(), nullptr));
    QVERIFY(!xcb_connection_has_error(connection.get()));
    QList<TopLevel> windows;
    const auto form = [&] {
        windows = mappedTopLevels(connection.get());
        return std::any_of(windows.begin(), windows.end(),
                           [](const TopLevel &w) { return w.name == "Form1"; });
    };
    QTRY_VERIFY_WITH_TIMEOUT(form() || program.state() == QProcess::NotRunning, 20000);
    const QByteArray error = program.readAllStandardError();
    QVERIFY2(program.state() == QProcess::Running,
             qPrintable(QStringLiteral("exit %1: %2").arg(program.exitCode()).arg(error)));

    const auto window = std::find_if(windows.begin(), windows.end(),
                                     [](const TopLevel &w) { return w.name == "Form1"; });
    QCOMPARE(window->klass.split('\0').value(0), QByteArray("accrual"));
    QCOMPARE(window->klass.split('\0').value(1), expectedClass);
}

void TestX11Window::reportSavedByTheUser_data()
{
    QTest::addColumn<quint64>("fileSizeLimit"); // 0: none
    QTest::addColumn<QStringList>("homeAfterwards");
    // The report is larger than the limit: the write fails, and the window says so.
    QTest::newRow("under a file-size limit the window stays and tells the failure")
        << quint64(4096) << QStringList();
    // Qt's file dialog would write the folders it was in into the home's QtProject.conf.
    QTest::newRow("a saved report is all the home holds afterwards")
        << quint64(0) << QStringList{QStringLiteral("отчёт.pdf")};
}

// The built program as a user runs it: a graph drawn, its report saved with Ctrl+Shift+S into
// the folder the dialog proposes (the home folder, which has no documents folder).
void TestX11Window::reportSavedByTheUser()
{
    QFETCH(quint64, fileSizeLimit);
    QFETCH(QStringList, homeAfterwards);
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty()) {
        QSKIP("xdotool is not installed (Debian package xdotool, which script/bootstrap "
              "installs): saving as a user does is not checked");
    }
    QTemporaryDir home;
    QVERIFY(home.isValid());
    QProcess program;
    QProcessEnvironment environment = programEnvironment();
    environment.insert(QStringLiteral("HOME"), home.path());
    environment.remove(QStringLiteral("XDG_CONFIG_HOME"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    program.setProcessEnvironment(environment);
    if (fileSizeLimit != 0) {
        support::LimitFileSize(program, fileSizeLimit);
    }
    program.start(QStringLiteral(ACCRUAL_BINARY));
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    const auto stopProgram = qScopeGuard([&] { support::Stop(program); });
    const std::unique_ptr<xcb_connection_t, XcbDisconnect> connection(
        xcb_connect(m_display.toLatin1().constData(), nullptr));
    QVERIFY(!xcb_connection_has_error(connection.get()));
    const auto shown = [&](const QByteArray &name) {
        return hasTopLevel(mappedTopLevels(connection.get()), name) ||
               program.state() == QProcess::NotRunning;
    };
    QTRY_VERIFY_WITH_TIMEOUT(shown("Form1"), 20000);

    // The centres of Command2 and Picture1 in the stored layout, 15 twips a pixel.
    const QString window = QStringLiteral("--window");
    QVERIFY(xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                     QStringLiteral("^Form1$"), QStringLiteral("mousemove"), window,
                     QStringLiteral("%1"), QStringLiteral("92"), QStringLiteral("276"),
                     QStringLiteral("click"), QStringLiteral("1")}));
    for (const char *typed : {"100", "0.13", "24", "0.05", "1"}) {
        QVERIFY(xdotool({QStringLiteral("type"), QString::fromLatin1(typed)}));
        QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("Return")}));
    }
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("space")}));
    QVERIFY(xdotool({QStringLiteral("search"), QStringLiteral("--sync"), QStringLiteral("--name"),
                     QStringLiteral("^Form1$"), QStringLiteral("mousemove"), window,
                     QStringLiteral("%1"), QStringLiteral("428"), QStringLiteral("260"),
                     QStringLiteral("click"), QStringLiteral("1")}));
    QVERIFY(xdotool({QStringLiteral("key"), QStringLiteral("ctrl+shift+s")}));
    QTRY_VERIFY_WITH_TIMEOUT(shown("Сохранить отчёт"), 20000);
    QVERIFY(program.state() == QProcess::Running);
    // With no window manager the keys go where the focus is: onto the dialog, once it has it.
    const QList<TopLevel> windows = mappedTopLevels(connection.get());
    const auto dialog = std::find_if(windows.begin(), windows.end(), [](const TopLevel &w) {
        return w.title == "Сохранить отчёт";
    });
    QVERIFY(dialog != windows.end());
    QVERIFY(
        xdotool({QStringLiteral("windowfocus"), QStringLiteral("--sync"),
                 QString::number(dialog->id), QStringLiteral("key"), QStringLiteral("Return")}));

    if (fileSizeLimit != 0) {
        QTRY_VERIFY_WITH_TIMEOUT(shown("Ошибка при сохранении"), 20000);
        QVERIFY2(program.state() == QProcess::Running,
                 qPrintable(QStringLiteral("ended, exit %1, status %2")
                                .arg(program.exitCode())
                                .arg(program.exitStatus())));
    } else {
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(home.filePath(QStringLiteral("отчёт.pdf"))).size() > 0 ||
                                     program.state() == QProcess::NotRunning,
                                 20000);
    }
    support::Stop(program);
    QCOMPARE(entriesUnder(home.path()), homeAfterwards);
}

QTEST_GUILESS_MAIN(TestX11Window)
#include "test_x11_window.moc"
