// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The picture's menu and its shortcuts: when its entries act, copying the image and the values,
// saving the image, and the report's entries (save, print, preview) read back from the PDF
// they make. The report's own pages are tested in test_report.

#include "app/report/money.h"
#include "app/report/report.h"
#include "app/window/graph_reader.h"
#include "app/window/graph_readout.h"
#include "platform/picture_box.h"
#include "tests/support/graph_setup_builder.h"
#include "tests/support/pdf_reader.h"
#include "tests/support/picture_screen.h"
#include "tests/support/reference_arithmetic.h"
#include "tests/support/sample_reports.h"
#include "tests/support/temporary_home.h"
#include "tests/support/window_fixture.h"

#include <QClipboard>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QImageWriter>
#include <QLocale>
#include <QMenu>
#include <QPageLayout>
#include <QPrinter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>

using support::FakeServices;
using support::TemporaryHome;
using support::WindowFixture;

namespace {

using input::TermTexts;
using support::At;
using support::hasRow;
using support::Hover;
using support::InnerPoint;
using support::pdfPages;
using support::pdfPageText;
using support::pdfText;
using support::ReportOf;
using support::Rgb;
using support::RightClick;
using support::tsvRows;

// The graph a test draws unless it needs another.
const TermTexts &Known = support::KnownGraph.typed;

// Graphs whose reports the report's entries write.
const support::ReportedGraph &Fractional = support::FractionalGraph;
// The report of this graph runs to more than ten pages, which the preview and print-dialog tests
// rely on to tell a chosen page range from the whole report.
const support::ReportedGraph &Longest = support::LongestGraph;

// The menu's save entry, the dialog answered with `path` (empty: cancelled).
void saveAs(WindowFixture &w, const QString &path)
{
    // The answer has to be in place before the action is triggered, because the save dialog is
    // asked for and answered while trigger() runs.
    w.services.saveFileAnswer = path;
    w.form->graphReader()->saveImageAction()->trigger();
}

// The same, with a file of that name in dir; returns the file's path.
QString saveInto(WindowFixture &w, const QTemporaryDir &dir, const QString &name)
{
    // The path is only composed here; no file of that name is made beforehand. What ends up on
    // disk may carry another name, since a suffix that names no format gets .png added.
    const QString path = dir.filePath(name);
    saveAs(w, path);
    return path;
}

} // namespace

// Qt Test finds the private slots by name: a slot ending in _data fills the table of rows, and its
// partner runs once for each row with a new WindowFixture. FakeServices stands in for the dialogs,
// the message boxes and the printing, so a test first sets the answers, then triggers an action or
// sends keys, then reads what the services recorded. The clipboard, the default locale and m_dir
// outlive a test, so each test that depends on them has to start from a known state. A failed
// QVERIFY or QCOMPARE returns from the slot at once, skipping whatever follows it.
class TestPictureMenu : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void menuOpens_data();
    void menuOpens();
    void menuEntriesNeedAGraph_data();
    void menuEntriesNeedAGraph();
    void keyboardMenuKeepsTheReadout();
    void shortcutsWhileFocused();

    void copyImage_data();
    void copyImage();
    void copyValues_data();
    void copyValues();
    void valuesMatchTheReferenceSum();

    void saveImage();
    void savedInTheFormatItsNameNames_data();
    void savedInTheFormatItsNameNames();
    void pngNameTakenAsksAgain_data();
    void pngNameTakenAsksAgain();
    void saveCancelled();
    void saveStartsWhereTheLastOneOfItsKindWent_data();
    void saveStartsWhereTheLastOneOfItsKindWent();

    void menuSavesTheGraphShown();
    void defaultFolder_data();
    void defaultFolder();
    void menuPrints_data();
    void menuPrints();
    void printWithoutTheModuleSaysWhy_data();
    void printWithoutTheModuleSaysWhy();
    void shortcutsWorkFromThePicture();
    void menuPreviewsEveryPageOnTheOnePrinter();
    void printDialogOpensOnEveryPage();

private:
    // One folder serves the whole run and is removed with the test object. Files written by one
    // row are still there for the next, so tests use different names here or remove the old file
    // first.
    QTemporaryDir m_dir;
};

void TestPictureMenu::initTestCase()
{
    // This runs once, before the first table of rows is built; init() comes only after the table,
    // so it could not cover that moment.
    QLocale::setDefault(QLocale::c());
}

void TestPictureMenu::init()
{
    // Qt Test runs init() before every row, and a failure here skips the row rather than letting
    // it write to a folder that does not exist.
    QVERIFY(m_dir.isValid());
    // copyValues() and valuesMatchTheReferenceSum() change the default locale and do not put it
    // back, so it is reset here before the next row formats a number.
    QLocale::setDefault(QLocale::c());
    // The clipboard is shared by the whole process. An image or table left by an earlier test
    // would make the checks for an empty clipboard fail.
    QGuiApplication::clipboard()->clear();
}

void TestPictureMenu::menuOpens_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("right click") << "right click";
    QTest::newRow("Menu key") << "Menu key";
    QTest::newRow("Shift+F10") << "Shift+F10";
}

void TestPictureMenu::menuOpens()
{
    QFETCH(QString, how);
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    w.graph(Known);
    QMenu *menu = w.form->graphReader()->menu();
    QVERIFY(!menu->isVisible());
    // One point in the middle of the picture serves both the right click and the position carried
    // by the keyboard event.
    const QPoint at = InnerPoint(*box, At::Middle);
    if (how == "right click") {
        RightClick(box, at);
    } else if (how == "Menu key") {
        // The platform turns the Menu key into a context menu event from the keyboard.
        w.services.SetFocus(box);
        QContextMenuEvent event(QContextMenuEvent::Keyboard, at, box->mapToGlobal(at));
        QCoreApplication::sendEvent(box, &event);
    } else {
        w.services.SetFocus(box);
        QTest::keyClick(box, Qt::Key_F10, Qt::ShiftModifier);
    }
    // The menu may become visible only after events are processed, so the check is repeated until
    // it holds or times out.
    QTRY_VERIFY(menu->isVisible());
    QStringList texts;
    for (const QAction *action : menu->actions()) {
        texts << action->text();
        // Separators pass this check too, so the loop needs no special case for them.
        QVERIFY(action->isEnabled());
    }
    // The report's two entries stand apart, below a separator (an action without text).
    QCOMPARE(texts,
             (QStringList{"Копировать изображение", "Сохранить изображение…", "Копировать значения",
                          "", "Печать…", "Предварительный просмотр…", "Сохранить отчёт (PDF)…"}));
    // The list of texts shows only that the fourth action has no text; this shows that it really
    // is a separator and not an entry with its name missing.
    QVERIFY(menu->actions()[3]->isSeparator());
    QCOMPARE(w.form->graphReader()->printAction()->shortcut(), QKeySequence(QKeySequence::Print));
    QCOMPARE(w.form->graphReader()->saveReportAction()->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+Shift+S")));
    QCOMPARE(w.form->graphReader()->copyImageAction()->shortcut(),
             QKeySequence(QKeySequence::Copy));
    QCOMPARE(w.form->graphReader()->saveImageAction()->shortcut(),
             QKeySequence(QKeySequence::Save));
    // The popup is closed and seen to be gone before the fixture is destroyed, so that an open
    // menu does not take the input of the next row.
    menu->close();
    QTRY_VERIFY(!menu->isVisible());
}

void TestPictureMenu::menuEntriesNeedAGraph_data()
{
    QTest::addColumn<QString>("before"); // what the window has been through
    QTest::addColumn<bool>("act");
    QTest::newRow("a fresh window: nothing to copy or save") << "nothing" << false;
    QTest::newRow("after a calculation cleared the graph: nothing") << "calculation" << false;
    QTest::newRow("with a graph: every entry acts") << "graph" << true;
}

void TestPictureMenu::menuEntriesNeedAGraph()
{
    QFETCH(QString, before);
    QFETCH(bool, act);
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    QMenu *menu = w.form->graphReader()->menu();
    // The "calculation" row draws the graph as well, because it is about a graph that existed and
    // was then cleared, which is a different state from a window that has not drawn one.
    if (before != QStringLiteral("nothing")) {
        w.graph(Known);
    }
    if (before == QStringLiteral("calculation")) {
        w.calculate({.loanSum = "100", .taxRate = "0.2", .periods = "12", .accrualRate = "0.05"});
    }
    // An empty answer cancels the dialog, so no file is written. The question is still recorded,
    // and that record is how the test sees that a save entry acted.
    w.services.saveFileAnswer.clear();
    // This looks at every effect the six entries can have: text or an image on the clipboard, a
    // save question, a print request or a preview request. One check therefore serves whichever
    // entry was used.
    const auto nothingHappened = [&w] {
        return QGuiApplication::clipboard()->text().isEmpty() &&
               QGuiApplication::clipboard()->image().isNull() &&
               w.services.saveQuestions.isEmpty() && w.services.printRequests == 0 &&
               w.services.previewRequests == 0;
    };
    // The effects add up over the test, so they are wiped after each step; otherwise one entry's
    // effect would be credited to the next.
    const auto forget = [&w] {
        QGuiApplication::clipboard()->clear();
        w.services.saveQuestions.clear();
        w.services.printRequests = 0;
        w.services.previewRequests = 0;
    };

    // The shortcuts on the focused picture, before any menu is opened.
    w.services.SetFocus(box);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    // With a graph (act is true) the image must not be null, and without one it must be, hence the
    // comparison with !act.
    QCOMPARE(QGuiApplication::clipboard()->image().isNull(), !act);
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w.services.saveQuestions.size(), act ? 1 : 0);
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    // The count goes on from the Ctrl+S step: the image's question is the first and the report's
    // the second, so 2 is expected with a graph and 0 without.
    QCOMPARE(w.services.saveQuestions.size(), act ? 2 : 0);
    QTest::keyClick(box, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(w.services.printRequests, act ? 1 : 0);
    forget();

    // Each entry clicked in the menu as it opens under the pointer.
    QList<QAction *> entries = menu->actions();
    // The separator has no effect to test and would fail the check that the entry acted. Removing
    // it from this copy leaves the menu's own list as it was.
    entries.removeIf([](const QAction *action) { return action->isSeparator(); });
    QCOMPARE(entries.size(), 6);
    for (int i = 0; i < entries.size(); ++i) {
        // The menu is opened anew for each entry, since taking an entry closes it.
        RightClick(box, InnerPoint(*box, At::Middle));
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(entries[i]->isEnabled(), act);
        // The click goes to the entry's place in the menu and not to trigger(), so it also covers
        // what a disabled entry does when it is clicked. The geometry is read while the menu is
        // shown, after it has been laid out.
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(entries[i]).center());
        // The two values must be opposites: with a graph "nothing happened" has to be false,
        // without one it has to be true. The entry's text is printed on failure to tell which of
        // the six it was.
        QVERIFY2(nothingHappened() != act, qPrintable(entries[i]->text()));
        // A click on a disabled entry may leave the menu open, so it is closed explicitly before
        // the next round opens it again.
        menu->close();
        QTRY_VERIFY(!menu->isVisible());
        forget();
    }
    // The menu walked with the keys: an entry taken with Enter.
    RightClick(box, InnerPoint(*box, At::Middle));
    QTRY_VERIFY(menu->isVisible());
    QTest::keyClick(menu, Qt::Key_Down);
    QTest::keyClick(menu, Qt::Key_Return);
    // Any recorded effect counts here. The step is about the keyboard reaching an entry and not
    // about which entry comes first.
    QCOMPARE(!nothingHappened(), act);
    menu->close();
    QTRY_VERIFY(!menu->isVisible());
    // Entries without a graph must stay silent: neither the shortcuts, the clicks nor the keys may
    // have raised a message box. forget() leaves the boxes alone, so this covers the whole test.
    QVERIFY(w.services.boxes.isEmpty());
}

void TestPictureMenu::keyboardMenuKeepsTheReadout()
{
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    w.graph(Known);
    w.services.SetFocus(box);
    // End moves the readout to the last vertex, which for this graph is period 12 with the sum
    // 148. The text compared below shows that it is still that vertex once the menu is open.
    QTest::keyClick(box, Qt::Key_End);
    QTest::keyClick(box, Qt::Key_F10, Qt::ShiftModifier);
    QMenu *menu = w.form->graphReader()->menu();
    QTRY_VERIFY(menu->isVisible());
    // The menu takes the focus from the picture, yet the vertex read stays under it.
    QVERIFY(box->readoutShown());
    QCOMPARE(box->readoutText(), QStringLiteral("Период: 12 · Наращенная сумма: 148"));
    menu->close();
}

void TestPictureMenu::shortcutsWhileFocused()
{
    WindowFixture w;
    platform::PictureBox *box = w.picture();
    w.graph(Known);
    w.services.SetFocus(box);
    QTest::keyClick(box, Qt::Key_C, Qt::ControlModifier);
    // Both images go through the same Rgb conversion, so a difference in pixel format between the
    // clipboard and the canvas does not count as a difference in the picture.
    QCOMPARE(Rgb(QGuiApplication::clipboard()->image()), Rgb(box->canvas().image()));
    w.services.saveFileAnswer.clear();
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(w.services.saveQuestions.size(), 1);
    // Elsewhere in the window the keys are not the picture's.
    QGuiApplication::clipboard()->clear();
    // The clipboard still held the image from the first Ctrl+C, so it had to be emptied before
    // this; otherwise the null check below could not tell an old copy from a new one.
    w.services.SetFocus(w.buttons().Command1);
    QTest::keyClick(w.buttons().Command1, Qt::Key_C, Qt::ControlModifier);
    QVERIFY(QGuiApplication::clipboard()->image().isNull());
}

void TestPictureMenu::copyImage_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("ratio 1") << 1.0;
    QTest::newRow("ratio 2") << 2.0;
}

void TestPictureMenu::copyImage()
{
    QFETCH(qreal, ratio);
    // The ratio is the number of device pixels to one logical pixel that the window is made with,
    // so each row needs its own fixture.
    WindowFixture w(ratio);
    platform::PictureBox *box = w.picture();
    w.graph(Known);
    // The readout on screen is not part of what is copied.
    Hover(box, InnerPoint(*box, At::Middle));
    QVERIFY(box->readoutShown());
    w.form->graphReader()->copyImageAction()->trigger();
    const QImage copied = QGuiApplication::clipboard()->image();
    // contentsRect() is in logical pixels and the image in device pixels. At ratio 2 a picture 300
    // wide must be copied 600 wide, so a copy scaled down to logical size fails here.
    QCOMPARE(copied.size(), box->contentsRect().size() * ratio);
    // The canvas holds the graph without the readout, so equal pixels show that the readout
    // visible at this moment was left out of the copy.
    QCOMPARE(Rgb(copied), Rgb(box->canvas().image()));
}

void TestPictureMenu::copyValues_data()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<TermTexts>("texts");
    QTest::addColumn<QStringList>("rows"); // the first rows after the header
    // The header is not counted: 12 periods give 13 rows, from 0 to 12, and the copied table then
    // has 14 lines.
    QTest::addColumn<int>("rowCount");
    // Each period adds 100 × 0.05 × (1 − 0.13) = 4.35, so the rows run 100, 104.35, 108.7. The
    // fractions are what make the decimal sign visible in the two rows that use these terms.
    const TermTexts decimals{
        .loanSum = "100", .taxRate = "0.13", .periods = "12", .accrualRate = "0.05", .step = "1"};
    QTest::newRow("Russian writes a comma")
        << QLocale(QLocale::Russian, QLocale::Russia) << decimals
        << QStringList{"0\t100", "1\t104,35", "2\t108,7"} << 13;
    QTest::newRow("C writes a point")
        << QLocale::c() << decimals << QStringList{"0\t100", "1\t104.35", "2\t108.7"} << 13;
    // Whole periods whatever the step: 3 periods' step gives 11 rows from 0 to 10.
    QTest::newRow("step 3 still every period") << QLocale(QLocale::Russian, QLocale::Russia)
                                               << TermTexts{.loanSum = "100",
                                                            .taxRate = "0.2",
                                                            .periods = "10",
                                                            .accrualRate = "0.05",
                                                            .step = "3"}
                                               << QStringList{"0\t100", "1\t104", "2\t108"} << 11;
    // The graph has ten steps of 0.1 within its single period, yet the table holds only periods 0
    // and 1. The sum grows by 1000 × 0.1 × 0.87 = 87, to 1087.
    QTest::newRow("step 0.1 only whole periods") << QLocale::c()
                                                 << TermTexts{.loanSum = "1000",
                                                              .taxRate = "0.13",
                                                              .periods = "1",
                                                              .accrualRate = "0.1",
                                                              .step = "0.1"}
                                                 << QStringList{"0\t1000", "1\t1087"} << 2;
    // A tax rate of 13 makes the factor 1 − 13 = −12, so a period adds 1000 × 10 × (−12) = −120000
    // and the first sum is 1000 − 120000 = −119000. It is written with a plain minus and without
    // group separators.
    QTest::newRow("falling sums, a minus sign") << QLocale(QLocale::Russian, QLocale::Russia)
                                                << TermTexts{.loanSum = "1000",
                                                             .taxRate = "13",
                                                             .periods = "3",
                                                             .accrualRate = "10",
                                                             .step = "1"}
                                                << QStringList{"0\t1000", "1\t-119000"} << 4;
    // The 0.4 typed for the periods counts as 0 whole periods, which leaves only the starting sum.
    QTest::newRow("zero periods, one row") << QLocale::c()
                                           << TermTexts{.loanSum = "100",
                                                        .taxRate = "0.2",
                                                        .periods = "0.4",
                                                        .accrualRate = "0.05",
                                                        .step = "1"}
                                           << QStringList{"0\t100"} << 1;
}

void TestPictureMenu::copyValues()
{
    QFETCH(QLocale, locale);
    QFETCH(TermTexts, texts);
    QFETCH(QStringList, rows);
    QFETCH(int, rowCount);
    // The locale is set before the window is made, so that the window and the copy both work under
    // it. init() puts the C locale back before the next row.
    QLocale::setDefault(locale);
    WindowFixture w;
    w.graph(texts);
    w.form->graphReader()->copyValuesAction()->trigger();
    const QString table = QGuiApplication::clipboard()->text();
    QVERIFY(table.endsWith(u'\n'));
    // The last line break is taken off before splitting; otherwise the list would end in an empty
    // string and the row count would be one too high.
    const QStringList lines = table.chopped(1).split(u'\n');
    QCOMPARE(lines.size(), rowCount + 1);
    QCOMPARE(lines.front(), QStringLiteral("Период\tНаращенная сумма"));
    // Only the first rows are given in the table, so only that many are compared. The loop below
    // checks the period column of the remaining ones.
    QCOMPARE(lines.mid(1, rows.size()), rows);
    for (int i = 1; i < lines.size(); ++i) {
        QCOMPARE(lines[i].section(u'\t', 0, 0), QString::number(i - 1));
    }
}

void TestPictureMenu::valuesMatchTheReferenceSum()
{
    // 32,767 periods: 32,768 rows, each sum read back and held against the reference.
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    // The readout is built directly from a setup, without a window. The step of 7 is far coarser
    // than a period, so most rows of the table fall between the graph's own vertices.
    const core::GraphSetup setup = support::GraphSetupOf(
        {{.loanSum = 1234.5f, .taxRate = 0.13f, .periods = 32767, .accrualRate = 0.0137f}, 7.0});
    // 7 goes into 32767 exactly 4681 times, so the second argument is 4682: the multiples of 7
    // from 0 to 32767, both ends included.
    const QStringList lines =
        app::GraphReadout(setup, 32767 / 7 + 1).valuesTable(QLocale()).chopped(1).split(u'\n');
    QCOMPARE(lines.size(), 32768 + 1);
    for (int period = 0; period <= 32767; ++period) {
        // The header takes the first line, which shifts every period down by one.
        const QStringList cells = lines[period + 1].split(u'\t');
        QCOMPARE(cells.size(), 2);
        QCOMPARE(cells[0], QString::number(period));
        // This has to come before the commas are replaced. Afterwards a point written by mistake
        // would look the same as a converted comma.
        QVERIFY2(!cells[1].contains(u'.'), qPrintable(cells[1]));
        std::string text = cells[1].toStdString();
        // The text is brought to the point notation that the reference reads back.
        std::replace(text.begin(), text.end(), ',', '.');
        std::size_t used = 0;
        const double read = support::reference::ReadBack(text, &used);
        // The number must take up the whole cell. A group separator or stray character that
        // stopped the reading early would leave used smaller than the length.
        QCOMPARE(used, text.size());
        const support::reference::Sum sum = support::reference::AccruedSum(
            setup.terms.loanSum, setup.terms.accrualRate, setup.terms.taxRate, float(period));
        // The reference sum is cut to seven digits before the comparison, because that is the
        // precision the table is written in. QCOMPARE lets doubles differ by a tiny relative
        // amount, far below the seventh digit.
        QCOMPARE(read, support::reference::SevenDigits(sum.value));
    }
}

void TestPictureMenu::saveImage()
{
    // The home folder is replaced before the window is made, so the default path can be compared
    // in full and does not depend on the machine.
    TemporaryHome home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Pictures")));
    // A ratio of 2 makes the logical and the device size differ, so a file saved at the smaller
    // size would be noticed.
    WindowFixture w(2.0);
    platform::PictureBox *box = w.picture();
    w.graph(Known);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = saveInto(w, dir, QStringLiteral("график.png"));

    QCOMPARE(w.services.saveQuestions.size(), 1);
    // This refers into the recorded list, so no further save may be triggered while it is in use.
    const FakeServices::SaveQuestion &question = w.services.saveQuestions.front();
    QCOMPARE(question.parent, w.form.get());
    QCOMPARE(question.title, QStringLiteral("Сохранить изображение"));
    // The dialog starts from the default folder and name, whatever file the user then picks; the
    // chosen path is checked through the saved image.
    QCOMPARE(question.path, home.filePath(QStringLiteral("Pictures/график.png")));
    QVERIFY(question.filter.contains(QStringLiteral("*.png")));
    QCOMPARE(question.suffix, QStringLiteral("png"));

    QVERIFY(w.services.boxes.isEmpty());
    QImage saved(path);
    QVERIFY(!saved.isNull());
    QCOMPARE(saved.size(), box->canvas().image().size());
    QCOMPARE(Rgb(saved), Rgb(box->canvas().image()));
}

void TestPictureMenu::savedInTheFormatItsNameNames_data()
{
    QTest::addColumn<QString>("name");     // as the dialog answers
    QTest::addColumn<QString>("written");  // the file's name
    QTest::addColumn<QByteArray>("magic"); // the format's first bytes
    // JPEG and WebP may change the pixels when they save, so for those rows only the size of the
    // image is compared.
    QTest::addColumn<bool>("lossless");
    const QByteArray png("\x89PNG\r\n\x1a\n", 8);
    const QByteArray jpeg("\xff\xd8\xff", 3);
    QTest::newRow("png") << "график.png"
                         << "график.png" << png << true;
    QTest::newRow("jpg") << "график.jpg"
                         << "график.jpg" << jpeg << false;
    // The suffix is recognised whatever its case, and the name is kept as it was typed.
    QTest::newRow("JPEG in capitals") << "график.JPEG"
                                      << "график.JPEG" << jpeg << false;
    QTest::newRow("bmp") << "график.bmp"
                         << "график.bmp" << QByteArray("BM") << true;
    QTest::newRow("ppm") << "график.ppm"
                         << "график.ppm" << QByteArray("P6") << true;
    QTest::newRow("a suffix no format has: PNG, .png added") << "график.2026"
                                                             << "график.2026.png" << png << true;
    // WebP where Qt's plugin for it is installed (qt6-image-formats-plugins), else PNG.
    if (QImageWriter::supportedImageFormats().contains("webp")) {
        QTest::newRow("webp") << "график.webp"
                              << "график.webp" << QByteArray("RIFF") << false;
    } else {
        QTest::newRow("webp without its plugin: PNG, .png added")
            << "график.webp"
            << "график.webp.png" << png << true;
    }
}

// A picture named .jpg holds a JPEG, not PNG data; a name that names no format Qt writes gets
// the .png the dialog's filter promises.
void TestPictureMenu::savedInTheFormatItsNameNames()
{
    QFETCH(QString, name);
    QFETCH(QString, written);
    QFETCH(QByteArray, magic);
    QFETCH(bool, lossless);
    WindowFixture w;
    w.graph(Known);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    saveInto(w, dir, name);
    QCOMPARE(w.services.shown(), QStringList());
    QCOMPARE(w.services.saveQuestions.size(), 1);
    // The folder must hold this one file and nothing else. That rules out a second copy under the
    // name without .png as well as a leftover temporary file, and hidden files are listed for the
    // same reason.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{written});
    QFile file(dir.filePath(written));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The first bytes tell the real format. Loading the image would not be enough, since Qt can
    // recognise PNG data in a file whose name says otherwise.
    QCOMPARE(file.read(magic.size()), magic);
    const QImage saved(dir.filePath(written));
    const QImage drawn = w.picture()->canvas().image();
    QCOMPARE(saved.size(), drawn.size());
    if (lossless) {
        QCOMPARE(Rgb(saved), Rgb(drawn));
    }
}

void TestPictureMenu::pngNameTakenAsksAgain_data()
{
    QTest::addColumn<QString>("secondAnswer"); // empty: cancelled
    QTest::newRow("cancelled: the file there stays") << QString();
    QTest::newRow("the .png name chosen: replaced") << QStringLiteral("график.xyz.png");
}

// The .png added to a name may name a file already there: the dialog asks again on that
// name, which asks before replacing it, rather than replacing it unasked.
void TestPictureMenu::pngNameTakenAsksAgain()
{
    QFETCH(QString, secondAnswer);
    WindowFixture w;
    w.graph(Known);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString taken = dir.filePath(QStringLiteral("график.xyz.png"));
    {
        // The inner scope closes the file, and so writes its bytes out, before the save looks at
        // the folder.
        QFile file(taken);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("прежнее");
    }
    // The answers are used in order, one for each question. The first, "график.xyz", becomes
    // "график.xyz.png" and meets the file already there; the second answers the repeated question,
    // either cancelling it or accepting that name.
    w.services.nextSaveFileAnswers = {dir.filePath(QStringLiteral("график.xyz")),
                                      secondAnswer.isEmpty() ? QString()
                                                             : dir.filePath(secondAnswer)};
    w.form->graphReader()->saveImageAction()->trigger();
    QCOMPARE(w.services.saveQuestions.size(), 2);
    // The second question already starts on the full name with .png, so the user sees which file
    // would be replaced.
    QCOMPARE(w.services.saveQuestions[1].path, taken);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("график.xyz.png")});
    QFile file(taken);
    QVERIFY(file.open(QIODevice::ReadOnly));
    if (secondAnswer.isEmpty()) {
        // Cancelling must leave the old bytes as they were, so the file may not be opened for
        // writing before the second answer.
        QCOMPARE(file.readAll(), QByteArray("прежнее"));
    } else {
        QCOMPARE(file.read(4), QByteArray("\x89PNG", 4));
    }
}

void TestPictureMenu::saveCancelled()
{
    WindowFixture w;
    w.graph(Known);
    // QImage shares its data and copies it on a change, so this keeps the picture as it was even
    // if the canvas is drawn on later.
    const QImage drawn = w.picture()->canvas().image();
    saveAs(w, QString());
    QCOMPARE(w.services.saveQuestions.size(), 1);
    QVERIFY(w.services.boxes.isEmpty());
    QCOMPARE(w.picture()->canvas().image(), drawn);
}

void TestPictureMenu::saveStartsWhereTheLastOneOfItsKindWent_data()
{
    QTest::addColumn<QString>("firstSave"); // saved, cancelled, refused, folder removed since
    QTest::addColumn<bool>("startsThere");
    QTest::newRow("after a picture saved: in its folder") << "saved" << true;
    QTest::newRow("after a cancelled save: the default") << "cancelled" << false;
    QTest::newRow("after a refused save: the default") << "refused" << false;
    // The folder is there; the file could not be written.
    QTest::newRow("after a save refused in its folder: the default") << "failed" << false;
    QTest::newRow("its folder removed since: the default") << "removed" << false;
}

// The second save of a picture starts in the folder the first went to, with the default
// name; a report's save keeps its own folder, untouched by the picture's.
void TestPictureMenu::saveStartsWhereTheLastOneOfItsKindWent()
{
    QFETCH(QString, firstSave);
    QFETCH(bool, startsThere);
    TemporaryHome home;
    QVERIFY(home.isValid());
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Pictures")));
    QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Documents")));
    WindowFixture w;
    w.graph(Known);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // A folder inside the temporary one is used so that the "removed" row can delete it while its
    // parent stays.
    const QString chosen = QDir(dir.path()).filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(chosen));
    if (firstSave == QLatin1String("cancelled")) {
        saveAs(w, QString());
    } else if (firstSave == QLatin1String("refused")) {
        // The folder "missing" is not created, so the file cannot be written and one box reports
        // it. A folder that failed this way must not be remembered.
        saveAs(w, QDir(chosen).filePath(QStringLiteral("missing/мой.png")));
        QCOMPARE(w.services.boxes.size(), 1);
    } else if (firstSave == QLatin1String("failed")) {
        // A folder of the file's name: the folder exists, the file cannot take its name.
        QVERIFY(QDir(chosen).mkdir(QStringLiteral("мой.png")));
        saveAs(w, QDir(chosen).filePath(QStringLiteral("мой.png")));
        QCOMPARE(w.services.boxes.size(), 1);
    } else {
        saveAs(w, QDir(chosen).filePath(QStringLiteral("мой.png")));
        QVERIFY(w.services.boxes.isEmpty());
        if (firstSave == QLatin1String("removed")) {
            // The save itself succeeded and its folder was remembered, so the default is expected
            // only because the folder is gone by the time of the next question.
            QVERIFY(QDir(chosen).removeRecursively());
        }
    }

    // This second save is cancelled on purpose: only the path its dialog starts from matters. The
    // empty answer stays for the report's save below, which therefore writes nothing either.
    saveAs(w, QString());
    w.form->graphReader()->saveReportAction()->trigger();
    // The three questions are the first picture, the second picture and the report, in that order,
    // so the indexes 1 and 2 below pick the last two.
    QCOMPARE(w.services.saveQuestions.size(), 3);
    QCOMPARE(w.services.saveQuestions[1].path,
             startsThere ? QDir(chosen).filePath(QStringLiteral("график.png"))
                         : home.filePath(QStringLiteral("Pictures/график.png")));
    QCOMPARE(w.services.saveQuestions[2].path,
             home.filePath(QStringLiteral("Documents/отчёт.pdf")));
}

void TestPictureMenu::menuSavesTheGraphShown()
{
    WindowFixture w;
    w.graph(Fractional.typed);
    // Texts typed after the graph are not the graph's.
    w.fillGraph(
        {.loanSum = "7", .taxRate = "0.1", .periods = "3", .accrualRate = "0.2", .step = "1"});
    const QString path = m_dir.filePath(QStringLiteral("из меню.pdf"));
    w.services.saveFileAnswer = path;
    w.form->graphReader()->saveReportAction()->trigger();

    QCOMPARE(w.services.saveQuestions.size(), 1);
    const FakeServices::SaveQuestion &question = w.services.saveQuestions.front();
    QCOMPARE(question.parent, w.form.get());
    QCOMPARE(question.title, QStringLiteral("Сохранить отчёт"));
    // Only the end of the path is compared, because this test does not replace the home folder and
    // the default one depends on the machine.
    QVERIFY(question.path.endsWith(QStringLiteral("/отчёт.pdf")));
    QVERIFY(question.filter.contains(QStringLiteral("*.pdf")));
    QCOMPARE(question.suffix, QStringLiteral("pdf"));
    QVERIFY(w.services.boxes.isEmpty());

    const QString text = pdfText(path);
    // The gaps between the columns vary in width in the text read from the PDF. Each run of two or
    // more spaces becomes exactly three, which is how the expected parts are written; single
    // spaces within a phrase stay.
    const QString flat = QString(text).replace(QRegularExpression(" {2,}"), "   ");
    const QLocale locale;
    for (const QString &part :
         {QStringLiteral("Сумма кредита   %1\n").arg(app::MoneyText(100.0, locale)),
          QStringLiteral("Число периодов   10 введено «10.4»"),
          QStringLiteral("Наибольшая сумма: %1").arg(app::MoneyText(130.45f, locale))}) {
        QVERIFY2(flat.contains(part), qPrintable(part + "\n" + text));
    }
    // The rows of the graph shown, in the locale the window runs in.
    const QStringList rows = tsvRows(ReportOf(Fractional, locale));
    // The periods were typed as 10.4 and count as 10, which gives the rows 0 to 10. Checking the
    // number also keeps the loop below from passing on an empty list.
    QCOMPARE(rows.size(), 11);
    for (const QString &row : rows) {
        QVERIFY2(hasRow(text, row), qPrintable(row + "\n" + text));
    }
}

void TestPictureMenu::defaultFolder_data()
{
    QTest::addColumn<bool>("documentsExist");
    QTest::newRow("documents folder") << true;
    QTest::newRow("no documents folder: home") << false;
}

void TestPictureMenu::defaultFolder()
{
    QFETCH(bool, documentsExist);
    // The folder serves as the configuration folder and also holds the documents folder that the
    // configuration names.
    QTemporaryDir config;
    QVERIFY(config.isValid());
    const QString documents = config.filePath(QStringLiteral("Документы"));
    if (documentsExist) {
        QVERIFY(QDir().mkdir(documents));
    }
    QFile dirs(config.filePath(QStringLiteral("user-dirs.dirs")));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    // On Linux Qt takes the documents folder from this file. The entry is written in both rows; in
    // the second it names a folder that does not exist.
    dirs.write("XDG_DOCUMENTS_DIR=\"" + documents.toUtf8() + "\"\n");
    // The file is closed so that its contents are on disk before the window's save looks for the
    // folder.
    dirs.close();
    // A variable that is not set comes back as a null array and one set to nothing as an empty
    // array, which is why isNull() decides below whether to unset it or restore it.
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());

    WindowFixture w;
    w.graph(Known);
    w.form->graphReader()->saveReportAction()->trigger();
    // The variable is put back before the first QCOMPARE after it was changed. A failing
    // comparison returns from the function, and later tests would then run with a configuration
    // folder that has been deleted.
    if (oldConfig.isNull()) {
        qunsetenv("XDG_CONFIG_HOME");
    } else {
        qputenv("XDG_CONFIG_HOME", oldConfig);
    }
    QCOMPARE(w.services.saveQuestions.size(), 1);
    const QString folder = documentsExist ? documents : QDir::homePath();
    QCOMPARE(w.services.saveQuestions.front().path,
             QDir(folder).filePath(QStringLiteral("отчёт.pdf")));
}

void TestPictureMenu::menuPrints_data()
{
    QTest::addColumn<bool>("printed");
    QTest::newRow("printed") << true;
    QTest::newRow("dialog cancelled") << false;
}

void TestPictureMenu::menuPrints()
{
    QFETCH(bool, printed);
    WindowFixture w;
    w.graph(Known);
    const QString path = m_dir.filePath(QStringLiteral("напечатано.pdf"));
    // Both rows use the same name in the shared folder. Without this the cancelled row would find
    // the file that the printed row left and fail.
    QFile::remove(path);
    // An empty name stands for a cancelled dialog. The request is counted in both rows, and only
    // the file shows whether anything was printed.
    w.services.printFile = printed ? path : QString();
    w.form->graphReader()->printAction()->trigger();
    QCOMPARE(w.services.printRequests, 1);
    QVERIFY(w.services.boxes.isEmpty());
    QCOMPARE(QFile::exists(path), printed);
    if (printed) {
        const QString text = pdfText(path);
        QVERIFY2(text.contains(app::ReportTitle()), qPrintable(text));
        // The last row of the report is looked for, period 12 with the sum 148, so a print cut
        // short would be noticed.
        QVERIFY2(hasRow(text, QStringLiteral("12\t%1").arg(app::MoneyText(148.0, QLocale()))),
                 qPrintable(text));
        QCOMPARE(pdfPages(path), 1);
    }
}

void TestPictureMenu::printWithoutTheModuleSaysWhy_data()
{
    QTest::addColumn<bool>("preview");
    QTest::newRow("print") << false;
    QTest::newRow("preview") << true;
}

// A broken installation, the print module gone: a box says so, and neither dialog opens.
void TestPictureMenu::printWithoutTheModuleSaysWhy()
{
    QFETCH(bool, preview);
    WindowFixture w;
    w.graph(Known);
    app::GraphReader *reader = w.form->graphReader();
    QAction *action = preview ? reader->previewAction() : reader->printAction();
    // Looked for where no file is, the system's loader says why, in the user's language.
    const QString missing = m_dir.filePath(QStringLiteral("accrual-print.so"));
    w.services.printModulePath = missing;
    action->trigger();
    QCOMPARE(w.services.boxes.size(), 1);
    const FakeServices::Box &box = w.services.boxes.front();
    // Only the beginning is compared: the fixed words, the path and a colon. What follows is the
    // loader's own text, which varies with the system and its language.
    QVERIFY2(box.prompt.startsWith(QStringLiteral("Печать недоступна: ") + missing + u':'),
             qPrintable(box.prompt));
    QCOMPARE(box.buttons, platform::MsgBoxButtons::OkExclamation);
    QCOMPARE(box.title, QStringLiteral("Ошибка печати"));
    // The sum of the two counters lets one check serve both rows. It must be 0 here, and 1 once
    // the module can be found again.
    QCOMPARE(w.services.printRequests + w.services.previewRequests, 0);
    QVERIFY(w.services.printers.isEmpty());

    // Once the module is back, the same menu entry prints.
    w.services.printModulePath.clear();
    // The same action is used again in the same window, which shows that a failed load is not
    // remembered and needs no restart.
    action->trigger();
    QCOMPARE(w.services.printRequests + w.services.previewRequests, 1);
    QCOMPARE(w.services.printers.size(), 1);
    // The count is still 1, the box from the failed attempt, so the successful one raised none.
    QCOMPARE(w.services.boxes.size(), 1);
}

void TestPictureMenu::shortcutsWorkFromThePicture()
{
    WindowFixture w;
    w.graph(Known);
    platform::PictureBox *box = w.picture();
    w.services.SetFocus(box);
    QTest::keyClick(box, Qt::Key_P, Qt::ControlModifier);
    QCOMPARE(w.services.printRequests, 1);
    QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(w.services.saveQuestions.size(), 1);
    QCOMPARE(w.services.saveQuestions.front().title, QStringLiteral("Сохранить отчёт"));
    // Elsewhere in the window the keys are not the picture's.
    w.services.SetFocus(w.buttons().Command1);
    QTest::keyClick(w.buttons().Command1, Qt::Key_P, Qt::ControlModifier);
    // The count stays at the 1 reached from the picture, so Ctrl+P on the button asked for
    // nothing.
    QCOMPARE(w.services.printRequests, 1);
}

void TestPictureMenu::menuPreviewsEveryPageOnTheOnePrinter()
{
    WindowFixture w;
    w.graph(Longest.typed);
    app::GraphReader *reader = w.form->graphReader();
    QVERIFY(reader->previewAction()->isEnabled());
    QCOMPARE(reader->previewAction()->text(), QStringLiteral("Предварительный просмотр…"));
    QVERIFY(reader->menu()->actions().contains(reader->previewAction()));

    // A print of pages 2 to 3 in landscape, as a user chooses them in the dialog.
    const QString printed = m_dir.filePath(QStringLiteral("печать.pdf"));
    w.services.printFile = printed;
    // These choices are applied to the printer when the print is asked for, in the place of a user
    // changing them in the dialog.
    w.services.printChoices = [](QPrinter &printer) {
        printer.setPrintRange(QPrinter::PageRange);
        printer.setFromTo(2, 3);
        printer.setPageOrientation(QPageLayout::Landscape);
    };
    reader->printAction()->trigger();
    // Pages 2 and 3 make two pages, so the chosen range was followed and not the whole report.
    QCOMPARE(pdfPages(printed), 2);

    // The preview shows every page, on the same printer, its orientation kept.
    const QString previewed = m_dir.filePath(QStringLiteral("просмотр.pdf"));
    w.services.previewFile = previewed;
    reader->previewAction()->trigger();
    QCOMPARE(w.services.previewRequests, 1);
    QCOMPARE(w.services.printers.size(), 2);
    // The list gets the printer of each request, and here the pointers themselves are compared:
    // the print and the preview must be handed the same object, which is how the settings carry
    // over.
    QCOMPARE(w.services.printers[0], w.services.printers[1]);
    QCOMPARE(w.services.printers[1]->pageLayout().orientation(), QPageLayout::Landscape);
    const int pages = pdfPages(previewed);
    // The page range 2 to 3 chosen for the print must not limit the preview, unlike the
    // orientation, which is kept.
    QVERIFY(pages > 10);
    // The pattern has %1 twice and a single arg() fills both, so the last page must give its own
    // number as the total, for example 12 of 12.
    QVERIFY(pdfPageText(previewed, pages).contains(QStringLiteral("Страница %1 из %1").arg(pages)));

    // Without choices the printer is left as the reader hands it over. The third request must
    // still bring the same object, so a preview in between does not replace it.
    w.services.printChoices = nullptr;
    reader->printAction()->trigger();
    QCOMPARE(w.services.printers.size(), 3);
    QCOMPARE(w.services.printers[2], w.services.printers[0]);
}

// Qt's print dialog takes a typed page list only from a printer that holds page ranges: it
// opens on every page of the report, printing all of them unless the user chooses.
void TestPictureMenu::printDialogOpensOnEveryPage()
{
    WindowFixture w;
    w.graph(Longest.typed);
    const QString printed = m_dir.filePath(QStringLiteral("все страницы.pdf"));
    w.services.printFile = printed;
    w.form->graphReader()->printAction()->trigger();
    QCOMPARE(w.services.printers.size(), 1);
    // The reference is used again after the second print. It then shows the new state because the
    // reader keeps one printer for its prints.
    const QPrinter &handed = *w.services.printers.front();
    const int pages = pdfPages(printed);
    QVERIFY(pages > 10);
    QCOMPARE(handed.printRange(), QPrinter::AllPages);
    // There must be one unbroken range from 1 to the last page, compared with the number of pages
    // actually found in the PDF.
    QCOMPARE(handed.pageRanges().toRangeList().size(), 1);
    QCOMPARE(handed.pageRanges().firstPage(), 1);
    QCOMPARE(handed.pageRanges().lastPage(), pages);

    // The next report's own pages, not the first one's.
    w.graph(support::KnownGraph.typed);
    w.form->graphReader()->printAction()->trigger();
    QCOMPARE(w.services.printers.size(), 2);
    // The second print goes to the same file, so this counts the pages of the new report.
    const int fewer = pdfPages(printed);
    QVERIFY(fewer < pages);
    QCOMPARE(handed.printRange(), QPrinter::AllPages);
    QCOMPARE(handed.pageRanges().firstPage(), 1);
    QCOMPARE(handed.pageRanges().lastPage(), fewer);
}

// The macro supplies main() with an application object, which the widgets and the clipboard need.
// The .moc file is included after it because a class with Q_OBJECT declared in a .cpp file needs
// its generated code in the same file.
QTEST_MAIN(TestPictureMenu)
#include "test_picture_menu.moc"
