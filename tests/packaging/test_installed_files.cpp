// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Reads the files as installed into a prefix and the Debian package of the same build, and
// holds what they say against values written here, never against the build's own lists: a
// wrong value in the build would otherwise be checked against itself.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QtTest>

#include <algorithm>

namespace {

// Inspects the results of installing and packaging, so both must have been done before these tests
// run. Small helpers read a file under the installed prefix or run a tool such as readelf or
// dpkg-deb, and turn the result into maps, lists or strings for the slots to compare. The helpers
// report failure as an empty or not well-formed result, never as a test failure; the slots have to
// notice it themselves. No slot keeps anything for the next one: each reads its files afresh. The
// id below ties together the file names of the desktop entry, the metainfo and the icons.
const QString appId = QStringLiteral("invalid.accrual.accrual");
// The order counts, because both files' categories are compared with this as lists.
const QStringList categories{QStringLiteral("Office"), QStringLiteral("Finance")};

// The path is relative to the prefix and has no leading slash. The macro has to be a string
// literal, since it is joined to "/" at compile time.
QString installed(const QString &path)
{
    return QStringLiteral(ACCRUAL_INSTALLED_PREFIX "/") + path;
}

// A missing file and an empty one look the same to the caller. desktopEntry() then returns no
// keys, and metainfo() reports that the document is not well formed.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Standard output of a command that must succeed; empty if it did not.
QByteArray output(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    // A tool that cannot be started, or is still running after 60 seconds, makes waitForFinished
    // return false. The exit status comes before the exit code because the code means something
    // only after a normal exit.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return process.readAllStandardOutput();
}

// The keys of the desktop entry's main group.
QMap<QString, QString> desktopEntry()
{
    const QString text = QString::fromUtf8(
        readAll(installed(QStringLiteral("share/applications/%1.desktop").arg(appId))));
    QMap<QString, QString> keys;
    bool inMainGroup = false;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        // Another group, such as a desktop action, can have its own Name and Exec. Leaving the
        // main group here keeps those from replacing the main ones.
        if (line.startsWith(QLatin1Char('[')))
            inMainGroup = line == QLatin1String("[Desktop Entry]");
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Splits at the first "=", so a value may contain more of them: in "Exec=accrual" it
        // stands at 4, which gives the key "Exec" and the value "accrual". Lines with no "=" or
        // with nothing before it are passed over, as are comments.
        if (inMainGroup && equals > 0 && !line.startsWith(QLatin1Char('#')))
            keys.insert(line.left(equals), line.mid(equals + 1));
    }
    return keys;
}

// What metainfo() gathers in one pass. Check wellFormed before the rest, because a parse that
// stops halfway leaves the texts and categories partly filled.
struct Metainfo
{
    // Keyed by element name and language ("name", "name@ru").
    QMap<QString, QString> texts;
    QStringList categories;
    bool wellFormed = false;
};

// Walks the XML while `path` holds the names of the open elements. An element is recognised by
// where it stands as well as by its name, so a name directly under component is taken, but one
// nested in a further element is not.
Metainfo metainfo()
{
    Metainfo result;
    QXmlStreamReader xml(
        readAll(installed(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(appId))));
    QStringList path;
    while (!xml.atEnd()) {
        xml.readNext();
        // Closes elements whose end tag the loop itself meets. The branches below that call
        // readElementText consume the end tag there, so they remove their own name from the path.
        if (xml.isEndElement())
            path.removeLast();
        if (!xml.isStartElement())
            continue;
        const QString name = xml.name().toString();
        const QString parent = path.join(QLatin1Char('/'));
        path.append(name);
        // Matching the start of the path takes in paragraphs directly under the description as
        // well as items in a list within it, whose parent is one level deeper.
        if (parent.startsWith(QLatin1String("component/description")) &&
            (name == QLatin1String("p") || name == QLatin1String("li"))) {
            // The description's paragraphs and items, one text per language.
            const QString lang = xml.attributes().value(QLatin1String("xml:lang")).toString();
            // Indexing creates an empty text the first time a language is met; later paragraphs of
            // that language are added to it, under "description" or, for example,
            // "description@ru".
            QString &text = result.texts[lang.isEmpty() ? QStringLiteral("description")
                                                        : QStringLiteral("description@") + lang];
            // simplified() turns line breaks and indentation into single spaces, so a phrase like
            // "command line" is found even if the XML wraps it. The newline keeps the end of one
            // paragraph from running into the next.
            text += xml.readElementText().simplified() + QLatin1Char('\n');
            // The reader is already past this element's end tag. If its name stayed on the path,
            // the siblings that follow would seem to be nested inside it and would not be
            // recognised.
            path.removeLast();
        } else if (parent == QLatin1String("component/categories") &&
                   name == QLatin1String("category")) {
            result.categories.append(xml.readElementText());
            path.removeLast();
        } else if (parent == QLatin1String("component") &&
                   QStringList{"name", "summary", "project_license", "metadata_license"}.contains(
                       name)) {
            // Read before readElementText, which moves the reader on to the end tag, where there
            // are no attributes.
            const QString lang = xml.attributes().value(QLatin1String("xml:lang")).toString();
            result.texts.insert(lang.isEmpty() ? name : name + QLatin1Char('@') + lang,
                                xml.readElementText());
            path.removeLast();
        }
    }
    // The loop also ends at a parse error, so only this tells a complete document from a broken
    // one. Markup inside a text that is read counts as an error too, since readElementText does
    // not accept child elements by default.
    result.wellFormed = !xml.hasError();
    return result;
}

// Debian's name of this machine's library folder (x86_64-linux-gnu).
QString multiarch()
{
    // The tool ends its line with a newline, which trimmed() removes; it would otherwise land in
    // the middle of the paths built from this name.
    return QString::fromUtf8(output(QStringLiteral("dpkg-architecture"),
                                    {QStringLiteral("-qDEB_HOST_MULTIARCH")}))
        .trimmed();
}

// The libraries an ELF file names as needed, as readelf lists them.
QString neededLibraries(const QString &path)
{
    QString needed;
    const QStringList lines =
        QString::fromUtf8(output(QStringLiteral("readelf"), {QStringLiteral("-d"), path}))
            .split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.contains(QLatin1String("(NEEDED)"))) {
            // Takes what stands between the brackets: from "Shared library: [libQt6Widgets.so.6]"
            // the first section leaves "libQt6Widgets.so.6]" and the second cuts it at "]". The
            // names are joined with spaces.
            needed += line.section(QLatin1Char('['), 1).section(QLatin1Char(']'), 0, 0) +
                      QLatin1Char(' ');
        }
    }
    return needed;
}

QString debianPackage()
{
    const QStringList debs = QDir(QStringLiteral(ACCRUAL_PACKAGE_DIR))
                                 .entryList({QStringLiteral("accrual_*.deb")}, QDir::Files);
    // With several packages in the folder there is no telling which belongs to this build, so that
    // gives an empty string, just as having none does. Callers check for it before running
    // dpkg-deb.
    return debs.size() == 1 ? QStringLiteral(ACCRUAL_PACKAGE_DIR "/") + debs.first() : QString();
}

} // namespace

class TestInstalledFiles : public QObject
{
    Q_OBJECT
private slots:
    void desktopEntryKey_data();
    void desktopEntryKey();
    void categoriesAgree();
    void metainfoText_data();
    void metainfoText();
    void descriptionNamesWhatItDoes_data();
    void descriptionNamesWhatItDoes();
    void everyIconSizeInstalled();
    void smallIconsAreTheirOwnDrawings_data();
    void smallIconsAreTheirOwnDrawings();
    void manualPageIsInItsFoldersSection();
    void gzipHeaderHasNoNameNorTime_data();
    void gzipHeaderHasNoNameNorTime();
    void packageDependsOnWhatTheWindowLoads_data();
    void packageDependsOnWhatTheWindowLoads();
    void programLoadsPrintSupportOnlyToPrint();
    void packageHoldsTheInstalledFiles_data();
    void packageHoldsTheInstalledFiles();
};

void TestInstalledFiles::desktopEntryKey_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("an application") << "Type"
                                    << "Application";
    QTest::newRow("not started in a terminal") << "Terminal"
                                               << "false";
    // Compared as a whole, so the command carries no folder and no arguments; the launcher finds
    // the binary through PATH.
    QTest::newRow("runs the installed binary") << "Exec"
                                               << "accrual";
    // The desktop looks the icon up in the theme by this name, so it must match the file names
    // that everyIconSizeInstalled() checks.
    QTest::newRow("icon under the id") << "Icon" << appId;
    // Lets the desktop match the open window to this entry and show it under the right launcher.
    QTest::newRow("window class is the id") << "StartupWMClass" << appId;
    // The launcher shows it starting until its window maps.
    QTest::newRow("startup notification") << "StartupNotify"
                                          << "true";
    QTest::newRow("Russian name") << "Name[ru]"
                                  << "Наращенная сумма";
}

void TestInstalledFiles::desktopEntryKey()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    const auto keys = desktopEntry();
    // Asked first so that a missing key is reported by name and not as a value that differs from
    // an empty string.
    QVERIFY2(keys.contains(key), qPrintable(key));
    QCOMPARE(keys.value(key), value);
}

// Menus file the entry by its categories, software centres by the metainfo's.
void TestInstalledFiles::categoriesAgree()
{
    // The list may end in a semicolon, as in "Office;Finance;", and skipping empty parts drops the
    // blank that would follow it.
    const QStringList fromEntry = desktopEntry()
                                      .value(QStringLiteral("Categories"))
                                      .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    const Metainfo meta = metainfo();
    QVERIFY(meta.wellFormed);
    QCOMPARE(fromEntry, categories);
    QCOMPARE(meta.categories, categories);
}

void TestInstalledFiles::metainfoText_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("text");
    QTest::newRow("name") << "name"
                          << "Accrual";
    // The desktop entry's Name[ru] is held to the same words in desktopEntryKey_data(), so a new
    // name has to be changed in both tables.
    QTest::newRow("Russian name") << "name@ru"
                                  << "Наращенная сумма";
    QTest::newRow("summary") << "summary"
                             << "Accrued sum of a loan under simple interest, and its graph";
    QTest::newRow("Russian summary") << "summary@ru"
                                     << "Наращенная сумма кредита по простым процентам и её график";
    QTest::newRow("program licence") << "project_license"
                                     << "GPL-3.0-or-later";
    QTest::newRow("metadata licence") << "metadata_license"
                                      << "CC0-1.0";
}

void TestInstalledFiles::metainfoText()
{
    QFETCH(QString, element);
    QFETCH(QString, text);
    const Metainfo meta = metainfo();
    // Checked before the texts, so that a broken or absent document is not reported as a single
    // missing element.
    QVERIFY(meta.wellFormed);
    QVERIFY2(meta.texts.contains(element), qPrintable(element));
    QCOMPARE(meta.texts.value(element), text);
}

// Each row is a fragment to be found somewhere in the joined description, with case respected. The
// Russian row for printing holds only a stem, so that different endings of the word match.
void TestInstalledFiles::descriptionNamesWhatItDoes_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("says");
    QTest::newRow("the report") << "description"
                                << "report";
    QTest::newRow("printing") << "description"
                              << "print";
    QTest::newRow("the report as PDF") << "description"
                                       << "PDF";
    QTest::newRow("the command line") << "description"
                                      << "command line";
    QTest::newRow("many loans at once") << "description"
                                        << "--batch";
    QTest::newRow("the report, in Russian") << "description@ru"
                                            << "отчёт";
    QTest::newRow("printing, in Russian") << "description@ru"
                                          << "печат";
    QTest::newRow("the command line, in Russian") << "description@ru"
                                                  << "командная строка";
    QTest::newRow("many loans at once, in Russian") << "description@ru"
                                                    << "--batch";
}

// A software centre's page says what the program does beyond its window.
void TestInstalledFiles::descriptionNamesWhatItDoes()
{
    QFETCH(QString, element);
    QFETCH(QString, says);
    const Metainfo meta = metainfo();
    QVERIFY(meta.wellFormed);
    QVERIFY2(meta.texts.value(element).contains(says), qPrintable(meta.texts.value(element)));
}

void TestInstalledFiles::everyIconSizeInstalled()
{
    const QList<int> sizes{16, 22, 24, 32, 48, 64, 128, 256};
    QStringList folders{QStringLiteral("scalable")};
    for (int size : sizes)
        folders.append(QStringLiteral("%1x%1").arg(size));
    QStringList found = QDir(installed(QStringLiteral("share/icons/hicolor")))
                            .entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The folders are listed by number but compared as text, where "128x128" sorts before "16x16",
    // so both lists are sorted first. Comparing whole lists means that a folder for a size not
    // named here fails just as a missing one does.
    folders.sort();
    found.sort();
    QCOMPARE(found, folders);
    for (int size : sizes) {
        const QString png =
            installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId));
        const QImage image(png);
        // A null image means that the file is absent or cannot be decoded, and the message gives
        // its path; the comparison after it is about the size alone.
        QVERIFY2(!image.isNull(), qPrintable(png));
        QCOMPARE(image.size(), QSize(size, size));
    }
    QVERIFY(QFile::exists(
        installed(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(appId))));
}

// The small sizes are drawn on whole pixels: the frame and the green axes fill whole pixels in
// their own colours, where the 48 drawing scaled down would blend them with their neighbours.
void TestInstalledFiles::smallIconsAreTheirOwnDrawings_data()
{
    // Pixels are counted from 0 at the top left, so (8, 0) lies on the top row of the 16 drawing
    // and (0, 8) on its left column.
    QTest::addColumn<int>("size");
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");
    const QColor frame(0x1e, 0x3c, 0x6e);
    const QColor axis(0x00, 0xc8, 0x00);
    QTest::newRow("16: frame, top edge") << 16 << QPoint(8, 0) << frame;
    QTest::newRow("16: frame, left edge") << 16 << QPoint(0, 8) << frame;
    QTest::newRow("16: vertical axis") << 16 << QPoint(3, 6) << axis;
    QTest::newRow("16: horizontal axis") << 16 << QPoint(10, 12) << axis;
    QTest::newRow("22: frame, top edge") << 22 << QPoint(11, 0) << frame;
    QTest::newRow("22: vertical axis") << 22 << QPoint(3, 9) << axis;
    QTest::newRow("22: horizontal axis") << 22 << QPoint(14, 18) << axis;
    // The points for 24 are those for 22 moved one pixel right and down: (11, 0) becomes (12, 1),
    // and (3, 9) becomes (4, 10). The frame therefore starts inside a margin, which the next row
    // expects to be fully transparent.
    QTest::newRow("24: frame, top edge") << 24 << QPoint(12, 1) << frame;
    QTest::newRow("24: margin left empty") << 24 << QPoint(0, 12) << QColor(Qt::transparent);
    QTest::newRow("24: vertical axis") << 24 << QPoint(4, 10) << axis;
    QTest::newRow("24: horizontal axis") << 24 << QPoint(15, 19) << axis;
}

void TestInstalledFiles::smallIconsAreTheirOwnDrawings()
{
    QFETCH(int, size);
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);
    const QImage image =
        QImage(
            installed(QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(appId)))
            .convertToFormat(QImage::Format_ARGB32);
    // An image that failed to load has size 0 by 0 and stops here, before a pixel outside it is
    // asked for.
    QCOMPARE(image.size(), QSize(size, size));
    // The names include alpha, as in "#ff1e3c6e", so the right colour at partial opacity fails,
    // and a failure prints both colours readably.
    QCOMPARE(image.pixelColor(pixel).name(QColor::HexArgb), colour.name(QColor::HexArgb));
}

// man finds the page by its folder, man1, and prints the section its header names.
void TestInstalledFiles::manualPageIsInItsFoldersSection()
{
    const QString page = installed(QStringLiteral("share/man/man1/accrual.1.gz"));
    QVERIFY2(QFile::exists(page), qPrintable(page));
    const QString text = QString::fromUtf8(output(QStringLiteral("gzip"), {"-dc", page}));
    // The multiline option lets ^ match at the start of any line, since the .TH line need not be
    // the first in the page. For ".TH ACCRUAL 1" the captures are "ACCRUAL" and "1". If gzip
    // failed, the text is empty and the match fails below.
    const QRegularExpressionMatch header =
        QRegularExpression(QStringLiteral("^\\.TH\\s+(\\S+)\\s+(\\S+)"),
                           QRegularExpression::MultilineOption)
            .match(text);
    QVERIFY2(header.hasMatch(), "no .TH line");
    QCOMPARE(header.captured(1), QStringLiteral("ACCRUAL"));
    QCOMPARE(header.captured(2), QStringLiteral("1"));
}

void TestInstalledFiles::gzipHeaderHasNoNameNorTime_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("manual page") << "share/man/man1/accrual.1.gz";
    QTest::newRow("changelog") << "share/doc/accrual/changelog.gz";
}

// Built twice from the same sources, a compressed file is the same bytes: its gzip header
// names no file and carries no time (gzip -n), as Debian's reproducible builds ask.
void TestInstalledFiles::gzipHeaderHasNoNameNorTime()
{
    QFETCH(QString, path);
    QFile file(installed(path));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.fileName()));
    const QByteArray header = file.read(10);
    // Makes sure that the bytes indexed below are there; a shorter file stops here.
    QCOMPARE(header.size(), 10);
    QCOMPARE(quint8(header[0]), quint8(0x1f));
    QCOMPARE(quint8(header[1]), quint8(0x8b));
    constexpr quint8 NameFlag = 0x08;
    // Only the bit that announces a stored file name has to be clear; the other flags are left
    // open.
    QCOMPARE(quint8(header[3]) & NameFlag, 0);
    // The time is stored lowest byte first: bytes 01 02 00 00 would give 0x0201, or 513. The
    // quint8 casts stop a byte of 0x80 or more from being sign-extended where char is signed, and
    // widening to quint32 before the shift keeps the top byte out of the sign bit of an int.
    const quint32 mtime = quint8(header[4]) | quint32(quint8(header[5])) << 8 |
                          quint32(quint8(header[6])) << 16 | quint32(quint8(header[7])) << 24;
    QCOMPARE(mtime, quint32(0));
}

void TestInstalledFiles::packageDependsOnWhatTheWindowLoads_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("package");
    QTest::newRow("Qt's Russian texts")
        << QStringLiteral("Depends") << QStringLiteral("qt6-translations-l10n");
    QTest::newRow("Liberation fonts")
        << QStringLiteral("Depends") << QStringLiteral("fonts-liberation2");
    QTest::newRow("URW base 35 fonts")
        << QStringLiteral("Depends") << QStringLiteral("fonts-urw-base35");
    QTest::newRow("Qt Widgets, from the binary")
        << QStringLiteral("Depends") << QStringLiteral("libqt6widgets6");
    QTest::newRow("print support, for the print module")
        << QStringLiteral("Depends") << QStringLiteral("libqt6printsupport6");
    // Recommended, not required: without it a Wayland session still shows the window
    // through XWayland.
    QTest::newRow("Qt's Wayland plugin")
        << QStringLiteral("Recommends") << QStringLiteral("qt6-wayland");
}

void TestInstalledFiles::packageDependsOnWhatTheWindowLoads()
{
    QFETCH(QString, field);
    QFETCH(QString, package);
    const QString deb = debianPackage();
    // Without a package there is nothing to ask dpkg-deb about; the message names the folder that
    // was searched.
    QVERIFY2(!deb.isEmpty(), ACCRUAL_PACKAGE_DIR);
    const QString depends =
        QString::fromUtf8(output(QStringLiteral("dpkg-deb"), {"--field", deb, field}));
    QStringList names;
    // Reduces the field to bare package names: "a (>= 6.4), b | c" gives a, b and c. A package
    // offered only as an alternative therefore counts as named.
    for (const QString &alternatives : depends.split(QLatin1Char(',')))
        for (const QString &dependency : alternatives.split(QLatin1Char('|')))
            names.append(dependency.trimmed().section(QLatin1Char(' '), 0, 0));
    // Compares whole names, so a package whose name merely begins the same way does not satisfy
    // the row.
    QVERIFY2(names.contains(package), qPrintable(depends));
}

// The print module lies where the program looks for it, by a path from its own folder
// written into it; the program does not link Qt's print support, only the module does.
void TestInstalledFiles::programLoadsPrintSupportOnlyToPrint()
{
    // An empty name would make a path with a gap in it, and the failure would then seem to be
    // about the module.
    QVERIFY(!multiarch().isEmpty());
    const QString fromProgram =
        QStringLiteral("../lib/%1/accrual/accrual-print.so").arg(multiarch());
    const QString program = installed(QStringLiteral("bin/accrual"));
    // Searches the raw bytes of the binary, so the path must be stored there in one piece as 8-bit
    // text. The same string is then followed from bin/, which shows that the stored path leads to
    // the installed module.
    QVERIFY(readAll(program).contains(fromProgram.toUtf8()));
    const QString module = installed(QStringLiteral("bin/") + fromProgram);
    QVERIFY2(QFileInfo(module).isFile(), qPrintable(module));
    const QString programNeeds = neededLibraries(program);
    // Has to come before the check that print support is absent: if readelf failed, the list would
    // be empty and that check would pass without having looked at anything.
    QVERIFY2(programNeeds.contains(QLatin1String("libQt6Widgets.so.6")), qPrintable(programNeeds));
    QVERIFY2(!programNeeds.contains(QLatin1String("PrintSupport")), qPrintable(programNeeds));
    const QString moduleNeeds = neededLibraries(module);
    QVERIFY2(moduleNeeds.contains(QLatin1String("libQt6PrintSupport.so.6")),
             qPrintable(moduleNeeds));
}

void TestInstalledFiles::packageHoldsTheInstalledFiles_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("binary") << "usr/bin/accrual";
    // The library folder depends on the machine, so its name is asked for while the rows are
    // built.
    QTest::newRow("print module") << "usr/lib/" + multiarch() + "/accrual/accrual-print.so";
    QTest::newRow("desktop entry") << "usr/share/applications/" + appId + ".desktop";
    QTest::newRow("metainfo") << "usr/share/metainfo/" + appId + ".metainfo.xml";
    QTest::newRow("manual page") << "usr/share/man/man1/accrual.1.gz";
    QTest::newRow("Russian manual page") << "usr/share/man/ru/man1/accrual.1.gz";
    QTest::newRow("bash completion") << "usr/share/bash-completion/completions/accrual";
    QTest::newRow("16 px icon") << "usr/share/icons/hicolor/16x16/apps/" + appId + ".png";
    QTest::newRow("scalable icon") << "usr/share/icons/hicolor/scalable/apps/" + appId + ".svg";
    QTest::newRow("copyright") << "usr/share/doc/accrual/copyright";
}

void TestInstalledFiles::packageHoldsTheInstalledFiles()
{
    QFETCH(QString, path);
    const QString deb = debianPackage();
    QVERIFY2(!deb.isEmpty(), ACCRUAL_PACKAGE_DIR);
    // One line a member, as tar -tv lists them: the path comes last.
    const QStringList lines =
        QString::fromUtf8(output(QStringLiteral("dpkg-deb"), {"--contents", deb}))
            .split(QLatin1Char('\n'));
    // The listing shows members as "./usr/bin/accrual", so the space and "./" in front tie the
    // match to the full path and not just its tail. A folder is listed with a slash at the end and
    // a symbolic link with its target, so neither passes for the file itself.
    const bool held = std::any_of(lines.begin(), lines.end(), [&](const QString &line) {
        return line.endsWith(QStringLiteral(" ./") + path);
    });
    QVERIFY2(held, qPrintable(path));
}

// QImage and QColor work without a GUI application, so reading the icons needs no display either.
QTEST_GUILESS_MAIN(TestInstalledFiles)
#include "test_installed_files.moc"
