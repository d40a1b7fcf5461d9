// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves that fail: the atomic save under a writer or a disk that fails, and the picture and the
// report saved from the menu into a place that refuses them. Each leaves the file as it was,
// nothing beside it, and the window as it was.

#include "app/report/report.h"
#include "app/window/graph_reader.h"
#include "platform/failure_text.h"
#include "platform/form_services.h"
#include "platform/picture_box.h"
#include "tests/support/sample_reports.h"
#include "tests/support/window_fixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <cerrno>
#include <csignal>
#include <optional>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

using support::FakeServices;
using support::WindowFixture;

namespace {

using input::TermTexts;
using support::FractionalGraph;
using support::KnownGraph;
using support::ReportOf;

const QLocale Russian(QLocale::Russian, QLocale::Russia);

// The graph a test draws unless it needs another.
const TermTexts &Known = support::KnownGraph.typed;

// The menu's picture save entry, the dialog answered with `path`.
void saveAs(WindowFixture &w, const QString &path)
{
    w.services.saveFileAnswer = path;
    w.form->graphReader()->saveImageAction()->trigger();
}

// A file's bytes in hex; empty when it cannot be read.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll().toHex()) : QString();
}

// What happens to the disk while the picture is saved.
enum class DiskChange
{
    FolderMissing,        // before the save begins
    FolderRemoved,        // after the file is written, before it takes its name
    FolderReplacedByFile, // the same moment
    NameTakenByFolder,    // the same moment
};

} // namespace

Q_DECLARE_METATYPE(DiskChange)

class TestFailedSaves : public QObject
{
    Q_OBJECT
private slots:
    void saveWhole_data();
    void saveWhole();
    void saveFailingOnTheDiskGivesTheDisksReason_data();
    void saveFailingOnTheDiskGivesTheDisksReason();

    void failedPictureSaveFromTheMenu_data();
    void failedPictureSaveFromTheMenu();
    void reasonsInRussian_data();
    void reasonsInRussian();
    void longPathsShortened_data();
    void longPathsShortened();
    void nameTooLongForTheFileSystem();

    void failedReportWriteChangesNothing_data();
    void failedReportWriteChangesNothing();
    void failedReportSaveFromTheMenu_data();
    void failedReportSaveFromTheMenu();
};

void TestFailedSaves::saveWhole_data()
{
    QTest::addColumn<QByteArray>("earlier");    // the file before the save; null: none
    QTest::addColumn<QString>("writerFailure"); // null: the writer writes it all
    QTest::addColumn<QByteArray>("after");
    QTest::newRow("a new file written whole") << QByteArray() << QString() << QByteArray("новое");
    QTest::newRow("an earlier file replaced whole")
        << QByteArray("прежнее") << QString() << QByteArray("новое");
    QTest::newRow("a writer that fails halfway leaves the earlier file")
        << QByteArray("прежнее") << QStringLiteral("нет места") << QByteArray("прежнее");
    QTest::newRow("a writer that fails halfway leaves no file")
        << QByteArray() << QStringLiteral("нет места") << QByteArray();
}

// The file is the writer's whole output or what it was before; nothing is left beside it.
void TestFailedSaves::saveWhole()
{
    QFETCH(QByteArray, earlier);
    QFETCH(QString, writerFailure);
    QFETCH(QByteArray, after);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("файл.bin"));
    if (!earlier.isNull()) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(earlier);
    }
    const std::optional<QString> failure =
        platform::SaveWhole(path, [&](QIODevice &file) -> std::optional<QString> {
            file.write(QByteArray("новое"));
            if (writerFailure.isNull()) {
                return std::nullopt;
            }
            return writerFailure;
        });

    QCOMPARE(failure.value_or(QString()), writerFailure);
    QCOMPARE(failure.has_value(), !writerFailure.isNull());
    QFile file(path);
    QCOMPARE(file.exists(), !after.isNull());
    if (!after.isNull()) {
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), after);
    }
    const QStringList left =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(left, after.isNull() ? QStringList() : QStringList{QStringLiteral("файл.bin")});
}

void TestFailedSaves::saveFailingOnTheDiskGivesTheDisksReason_data()
{
    QTest::addColumn<int>("bytes"); // what the writer writes, past the 4 KiB the disk allows
    QTest::addColumn<bool>("writerFails");
    QTest::newRow("too large while the writer writes: the disk's reason, not the writer's")
        << 256 * 1024 << true;
    QTest::newRow("too large only when the last buffer is written out") << 8 * 1024 << false;
}

// A real device error: a child process may write no file past 4 KiB (RLIMIT_FSIZE) and ignores
// SIGXFSZ as the program's main() does, so its writes fail with EFBIG. The reason given is the
// system's, as the device reported it. The built program under the limit: test_x11_window and
// test_command_answers.
void TestFailedSaves::saveFailingOnTheDiskGivesTheDisksReason()
{
    QFETCH(int, bytes);
    QFETCH(bool, writerFails);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("файл.png"));
    int pipeEnds[2];
    QCOMPARE(::pipe(pipeEnds), 0);
    const pid_t child = ::fork();
    QVERIFY(child >= 0);
    if (child == 0) {
        ::close(pipeEnds[0]);
        const rlimit limit{4096, 4096};
        ::signal(SIGXFSZ, SIG_IGN);
        QByteArray answer("no limit");
        if (::setrlimit(RLIMIT_FSIZE, &limit) == 0) {
            const std::optional<QString> failure =
                platform::SaveWhole(path, [&](QIODevice &file) -> std::optional<QString> {
                    const QByteArray data(bytes, 'x');
                    if (file.write(data) != data.size() && writerFails) {
                        return QStringLiteral("the writer's own words");
                    }
                    return std::nullopt;
                });
            answer = failure ? failure->toUtf8() : QByteArray("saved");
        }
        const auto written = ::write(pipeEnds[1], answer.constData(), size_t(answer.size()));
        ::_exit(written == answer.size() ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    QByteArray answer;
    char buffer[512];
    for (ssize_t got = 0; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
        answer.append(buffer, got);
    }
    ::close(pipeEnds[0]);
    int status = 0;
    QCOMPARE(::waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    QCOMPARE(QString::fromUtf8(answer), qt_error_string(EFBIG));
    const QStringList left =
        QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    QCOMPARE(left, QStringList());
}

void TestFailedSaves::failedPictureSaveFromTheMenu_data()
{
    QTest::addColumn<DiskChange>("change");
    QTest::addColumn<QString>("reason"); // the system's, in Russian whatever the locale
    const QString missing = QStringLiteral("Нет такого файла или каталога");
    // Each is refused to root too, who may write into a read-only folder.
    QTest::newRow("folder missing when the save begins") << DiskChange::FolderMissing << missing;
    QTest::newRow("folder removed before the file takes its name")
        << DiskChange::FolderRemoved << missing;
    QTest::newRow("folder replaced by a file before the file takes its name")
        << DiskChange::FolderReplacedByFile << QStringLiteral("Это не каталог");
    QTest::newRow("name taken by a folder before the file takes it")
        << DiskChange::NameTakenByFolder << QStringLiteral("Это каталог");
}

// A save that fails, at its start or at its very last step, says so in a box that names the
// file, and leaves the window as it was.
void TestFailedSaves::failedPictureSaveFromTheMenu()
{
    QFETCH(DiskChange, change);
    QFETCH(QString, reason);
    WindowFixture w;
    w.graph(Known);
    const QImage drawn = w.picture()->canvas().image();
    const QString description = w.picture()->accessibleDescription();
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("графики"));
    const QString path = QDir(folder).filePath(QStringLiteral("график.png"));
    if (change != DiskChange::FolderMissing) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("графики")));
    }
    bool changed = false;
    w.services.beforeCommit = [&] {
        changed = true;
        switch (change) {
        case DiskChange::FolderMissing:
            break;
        case DiskChange::FolderRemoved:
            QDir(folder).removeRecursively();
            break;
        case DiskChange::FolderReplacedByFile:
            QDir(folder).removeRecursively();
            QFile(folder).open(QIODevice::WriteOnly);
            break;
        case DiskChange::NameTakenByFolder:
            QDir(folder).mkpath(QStringLiteral("график.png/внутри"));
            break;
        }
    };
    saveAs(w, path);

    QCOMPARE(changed, change != DiskChange::FolderMissing);
    QCOMPARE(w.services.boxes.size(), 1);
    const FakeServices::Box &box = w.services.boxes.front();
    QCOMPARE(box.title, QStringLiteral("Ошибка при сохранении"));
    QCOMPARE(box.buttons, platform::MsgBoxButtons::OkExclamation);
    QCOMPARE(box.parent, w.form.get());
    QCOMPARE(box.prompt, QStringLiteral("Не удалось сохранить изображение в файл «%1»: %2")
                             .arg(QDir::toNativeSeparators(path), reason));
    QVERIFY(!QFileInfo(path).isFile());
    // Nor is anything left beside it.
    QCOMPARE(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList());
    QCOMPARE(w.picture()->canvas().image(), drawn);
    QCOMPARE(w.picture()->accessibleDescription(), description);
    QCOMPARE(w.mode(), WindowFixture::Mode::Start);
}

void TestFailedSaves::reasonsInRussian_data()
{
    QTest::addColumn<QString>("reason"); // as Qt gives it
    QTest::addColumn<QString>("russian");
    QTest::newRow("file too large") << qt_error_string(EFBIG) << "Файл слишком велик";
    QTest::newRow("disk full") << qt_error_string(ENOSPC) << "На устройстве не осталось места";
    QTest::newRow("quota") << qt_error_string(EDQUOT) << "Превышена дисковая квота";
    QTest::newRow("name too long") << qt_error_string(ENAMETOOLONG) << "Слишком длинное имя файла";
    QTest::newRow("permission") << qt_error_string(EACCES) << "Доступ запрещён";
    QTest::newRow("read-only file system")
        << qt_error_string(EROFS) << "Файловая система доступна только для чтения";
    QTest::newRow("input/output") << qt_error_string(EIO) << "Ошибка ввода-вывода";
    QTest::newRow("a reason of no system error stays")
        << QStringLiteral("Unsupported image format") << "Unsupported image format";
}

// The window speaks Russian whatever the locale: the system's reason too, not the C library's
// English (or German) words inside a Russian sentence.
void TestFailedSaves::reasonsInRussian()
{
    QFETCH(QString, reason);
    QFETCH(QString, russian);
    QCOMPARE(platform::RussianReason(reason), russian);
}

void TestFailedSaves::longPathsShortened_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("shown");
    const QString folder = QStringLiteral("/home/пользователь/");
    const QString seventyTwo = folder + QString(72 - folder.size() - 4, u'г') + ".png";
    QTest::newRow("72 characters: whole") << seventyTwo << seventyTwo;
    const QString long1 = folder + QString(300, u'г') + QStringLiteral("конец.png");
    // 24 characters, the ellipsis, the last 47: 72 in all.
    QTest::newRow("a long name: its start and its end")
        << long1 << long1.left(24) + QStringLiteral("…") + long1.right(47);
    // A character beyond the basic plane is two halves: the cut keeps both or neither.
    const QString emoji = QStringLiteral("\U0001F4C8");
    const QString astral = QString(23, u'a') + emoji + QString(104, u'b') + emoji +
                           QString(42, u'c') + QStringLiteral(".png");
    QTest::newRow("the cuts fall beside a character outside the basic plane")
        << astral << QString(23, u'a') + QStringLiteral("…") + QString(42, u'c') + ".png";
}

// A box naming a long path stays on the screen.
void TestFailedSaves::longPathsShortened()
{
    QFETCH(QString, path);
    QFETCH(QString, shown);
    QCOMPARE(platform::ShortenedPath(path), shown);
}

// A name longer than the file system allows (255 bytes; here 200 Cyrillic letters, 400 bytes,
// which Qt's dialog lets through) says so in Russian, the path shortened.
void TestFailedSaves::nameTooLongForTheFileSystem()
{
    WindowFixture w;
    w.graph(Known);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(QString(200, u'г') + QStringLiteral(".png"));
    saveAs(w, path);
    QCOMPARE(w.services.boxes.size(), 1);
    const QString shown = path.left(24) + QStringLiteral("…") + path.right(47);
    QCOMPARE(w.services.boxes.front().prompt,
             QStringLiteral("Не удалось сохранить изображение в файл «%1»: "
                            "Слишком длинное имя файла")
                 .arg(shown));
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList());
}

void TestFailedSaves::failedReportWriteChangesNothing_data()
{
    QTest::addColumn<QString>("relative");
    QTest::newRow("folder is a regular file") << QStringLiteral("earlier.pdf/отчёт.pdf");
    QTest::newRow("folder does not exist") << QStringLiteral("missing/отчёт.pdf");
    QTest::newRow("path is a folder") << QStringLiteral("folder");
}

void TestFailedSaves::failedReportWriteChangesNothing()
{
    QFETCH(QString, relative);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString earlier = dir.filePath(QStringLiteral("earlier.pdf"));
    QCOMPARE(app::SaveReportPdf(earlier, ReportOf(KnownGraph, Russian)), QString());
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    QFile file(earlier);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    file.close();
    const QStringList entries = QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden);

    const QString reason =
        app::SaveReportPdf(dir.filePath(relative), ReportOf(FractionalGraph, Russian));
    QVERIFY(!reason.isEmpty());
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden), entries);
    QVERIFY(QDir(dir.filePath(QStringLiteral("folder"))).isEmpty());
}

void TestFailedSaves::failedReportSaveFromTheMenu_data()
{
    QTest::addColumn<QString>("relative");
    QTest::addColumn<bool>("goneAtTheEnd"); // the folder, once the report is written
    QTest::newRow("folder is a regular file") << QStringLiteral("earlier.pdf/отчёт.pdf") << false;
    QTest::newRow("folder does not exist") << QStringLiteral("missing/отчёт.pdf") << false;
    QTest::newRow("folder removed before the report takes its name")
        << QStringLiteral("later/отчёт.pdf") << true;
}

void TestFailedSaves::failedReportSaveFromTheMenu()
{
    QFETCH(QString, relative);
    QFETCH(bool, goneAtTheEnd);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    WindowFixture w;
    w.graph(Known);
    w.services.saveFileAnswer = dir.filePath(QStringLiteral("earlier.pdf"));
    w.form->graphReader()->saveReportAction()->trigger();
    const QString before = readAll(w.services.saveFileAnswer);
    QVERIFY(!before.isEmpty());
    const QImage drawn = w.picture()->canvas().image();

    const QString path = dir.filePath(relative);
    if (goneAtTheEnd) {
        const QString folder = QFileInfo(path).path();
        QVERIFY(QDir().mkdir(folder));
        w.services.beforeCommit = [folder] { QDir(folder).removeRecursively(); };
    }
    w.services.saveFileAnswer = path;
    w.form->graphReader()->saveReportAction()->trigger();
    QCOMPARE(w.services.boxes.size(), 1);
    const FakeServices::Box &box = w.services.boxes.front();
    QVERIFY2(box.prompt.startsWith(
                 QStringLiteral("Не удалось сохранить отчёт в файл «%1»: ").arg(path)) &&
                 box.prompt.size() > path.size() + 40,
             qPrintable(box.prompt));
    QCOMPARE(box.title, QStringLiteral("Ошибка при сохранении"));
    QCOMPARE(box.buttons, platform::MsgBoxButtons::OkExclamation);
    QCOMPARE(readAll(dir.filePath(QStringLiteral("earlier.pdf"))), before);
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{"earlier.pdf"});
    QCOMPARE(w.picture()->canvas().image(), drawn);
}

QTEST_MAIN(TestFailedSaves)
#include "test_failed_saves.moc"
