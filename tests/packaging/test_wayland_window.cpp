// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The built program on a real Wayland compositor (Weston's headless backend), as a Wayland
// desktop sees it: the app id its dock matches against the menu entry, a window that maps,
// and a message box that opens over it and closes. Read from the client's own protocol log
// (WAYLAND_DEBUG), which names every request and event (interface@id before libwayland 1.23,
// interface#id since).

#include "platform/startable_platform.h"
#include "tests/support/child_process.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Weston 10 names its backends by module, later ones by a short name.
QString headlessBackend(const QString &weston)
{
    QProcess help;
    help.start(weston, {QStringLiteral("--help")});
    help.waitForFinished(10000);
    const QByteArray text = help.readAllStandardOutput() + help.readAllStandardError();
    return text.contains("headless-backend.so") ? QStringLiteral("headless-backend.so")
                                                : QStringLiteral("headless");
}

} // namespace

class TestWaylandWindow : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void windowMapsWithTheEntrysAppId();
    void messageBoxOpensAndCloses();

private:
    [[nodiscard]] QProcessEnvironment clientEnvironment() const;

    QTemporaryDir m_runtime;
    QProcess m_compositor;
    QString m_socket = QStringLiteral("accrual-test");
};

void TestWaylandWindow::initTestCase()
{
    const QString weston = QStandardPaths::findExecutable(QStringLiteral("weston"));
    if (weston.isEmpty()) {
        QSKIP("Weston is not installed (Debian package weston, which script/bootstrap test "
              "installs): the window on a Wayland compositor is not checked");
    }
    const QStringList plugins =
        platform::AvailablePlatformPlugins({}, QProcessEnvironment::systemEnvironment());
    if (!plugins.contains(QStringLiteral("wayland"))) {
        QSKIP("Qt's Wayland plugin is not installed (Debian package qt6-wayland, which "
              "script/bootstrap installs): the window on a Wayland compositor is not checked");
    }
    // The compositor and its clients meet in a runtime folder only the user may enter.
    QVERIFY(m_runtime.isValid());
    QVERIFY(QFile::setPermissions(m_runtime.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("DISPLAY"));
    m_compositor.setProcessEnvironment(environment);
    m_compositor.setProcessChannelMode(QProcess::MergedChannels);
    m_compositor.start(weston,
                       {QStringLiteral("--backend=") + headlessBackend(weston),
                        QStringLiteral("--socket=") + m_socket, QStringLiteral("--idle-time=0"),
                        QStringLiteral("--width=1024"), QStringLiteral("--height=768")});
    QVERIFY2(m_compositor.waitForStarted(), qPrintable(m_compositor.errorString()));
    const QString socket = QDir(m_runtime.path()).filePath(m_socket);
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(socket) || m_compositor.state() == QProcess::NotRunning,
                             20000);
    QVERIFY2(m_compositor.state() == QProcess::Running, m_compositor.readAll().constData());
}

void TestWaylandWindow::cleanupTestCase()
{
    support::Stop(m_compositor);
}

QProcessEnvironment TestWaylandWindow::clientEnvironment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_runtime.path());
    environment.insert(QStringLiteral("WAYLAND_DISPLAY"), m_socket);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("wayland"));
    environment.insert(QStringLiteral("WAYLAND_DEBUG"), QStringLiteral("client"));
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
    environment.remove(QStringLiteral("SESSION_MANAGER"));
    return environment;
}

// Mapped: the compositor configured the toplevel, the client acknowledged it and attached
// a buffer to the surface.
void TestWaylandWindow::windowMapsWithTheEntrysAppId()
{
    QProcess program;
    program.setProcessEnvironment(clientEnvironment());
    program.start(QStringLiteral(ACCRUAL_BINARY), QStringList{});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));
    const auto stopProgram = qScopeGuard([&] { support::Stop(program); });

    QByteArray log;
    const QRegularExpression mapped(
        QStringLiteral(R"(set_app_id\("invalid\.accrual\.accrual"\)[\s\S]*)"
                       R"(xdg_toplevel[@#]\d+\.configure\([\s\S]*ack_configure\([\s\S]*)"
                       R"(wl_surface[@#]\d+\.attach\(wl_buffer[@#])"));
    QTRY_VERIFY_WITH_TIMEOUT(
        (log += program.readAllStandardError(), mapped.match(QString::fromUtf8(log)).hasMatch() ||
                                                    program.state() == QProcess::NotRunning),
        20000);
    QVERIFY2(program.state() == QProcess::Running, log.right(2000).constData());
    QVERIFY(log.contains(R"(set_title("Form1"))"));
}

// The box is a toplevel of its own whose parent is the window's, destroyed once closed.
void TestWaylandWindow::messageBoxOpensAndCloses()
{
    QProcess driver;
    driver.setProcessEnvironment(clientEnvironment());
    driver.start(QStringLiteral(ACCRUAL_BOX_DRIVER), QStringList{});
    QVERIFY2(driver.waitForStarted(), qPrintable(driver.errorString()));
    const auto stopDriver = qScopeGuard([&] { support::Stop(driver); });
    QByteArray log;
    QTRY_VERIFY_WITH_TIMEOUT(
        (log += driver.readAllStandardError(), driver.state() == QProcess::NotRunning), 30000);
    log += driver.readAllStandardError();
    const QByteArray said = driver.readAllStandardOutput();
    QVERIFY2(driver.exitStatus() == QProcess::NormalExit && driver.exitCode() == 0,
             (said + log.right(2000)).constData());
    QCOMPARE(said, QByteArray("box shown\nbox closed\n"));

    const QRegularExpression parent(
        QStringLiteral(R"(xdg_toplevel([@#]\d+)\.set_parent\(xdg_toplevel[@#])"));
    const QRegularExpressionMatch box = parent.match(QString::fromUtf8(log));
    QVERIFY2(box.hasMatch(), log.right(2000).constData());
    QVERIFY(log.indexOf("xdg_toplevel" + box.captured(1).toLatin1() + ".destroy()",
                        box.capturedEnd()) >= 0);
}

QTEST_GUILESS_MAIN(TestWaylandWindow)
#include "test_wayland_window.moc"
