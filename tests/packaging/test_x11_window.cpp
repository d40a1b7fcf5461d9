// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The built program on a real X display (Xvfb), as a desktop sees it: the window class a
// launcher matches against the menu entry, and a session manager's restore that starts it.

#include "tests/support/child_process.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QtTest>

#include <xcb/xcb.h>

#include <cstdlib>
#include <memory>

namespace {

struct XcbFree
{
    void operator()(void *reply) const { std::free(reply); }
};
template <typename T> using Reply = std::unique_ptr<T, XcbFree>;

struct XcbDisconnect
{
    void operator()(xcb_connection_t *connection) const { xcb_disconnect(connection); }
};

// A top-level window as the window manager would read it.
struct TopLevel
{
    QByteArray name;  // WM_NAME
    QByteArray klass; // WM_CLASS: instance, NUL, class, NUL
};

QByteArray property(xcb_connection_t *connection, xcb_window_t window, xcb_atom_t atom)
{
    const Reply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, atom, XCB_ATOM_STRING, 0, 1024),
        nullptr));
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
    const xcb_window_t *children = xcb_query_tree_children(tree.get());
    for (int i = 0; i < xcb_query_tree_children_length(tree.get()); ++i) {
        const Reply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            connection, xcb_get_window_attributes(connection, children[i]), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
            continue;
        }
        found.append({property(connection, children[i], XCB_ATOM_WM_NAME),
                      property(connection, children[i], XCB_ATOM_WM_CLASS)});
    }
    return found;
}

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

private:
    QProcess m_server;
    QString m_display;
};

void TestX11Window::initTestCase()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty()) {
        QSKIP("Xvfb is not installed (Debian package xvfb, which script/bootstrap installs): "
              "the window class on an X display is not checked");
    }
    // -displayfd 1: the server picks a free display and names it on its standard output. Two
    // servers starting at once can pick the same display, and the later one then exits, so a
    // server that ends without naming one is started again.
    QByteArray number;
    for (int attempt = 0; attempt < 3 && number.isEmpty(); ++attempt) {
        m_server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"),
                              QStringLiteral("-screen"), QStringLiteral("0"),
                              QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                              QStringLiteral("tcp")});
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
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.remove(QStringLiteral("QT_QPA_PLATFORM"));
    variables.remove(QStringLiteral("WAYLAND_DISPLAY"));
    variables.remove(QStringLiteral("WAYLAND_SOCKET"));
    variables.remove(QStringLiteral("SESSION_MANAGER"));
    variables.insert(QStringLiteral("DISPLAY"), m_display);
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

QTEST_GUILESS_MAIN(TestX11Window)
#include "test_x11_window.moc"
