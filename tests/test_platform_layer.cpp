// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// The real platform layer, where the window tests use a fake: the Qt message box and the
// save dialog behind FormServices, the folder a save starts in, and the painting of a
// frame's caption. The atomic save is tested with the other failed saves (test_failed_saves).

#include "app/window/form1.h"
#include "app/window/graph_reader.h"
#include "platform/controls.h"
#include "platform/form_services.h"
#include "platform/picture_box.h"
#include "platform/print_support.h"
#include "tests/support/temporary_home.h"
#include "tests/support/window_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QProxyStyle>
#include <QScopeGuard>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTimer>
#include <QTreeView>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

#include <pwd.h>
#include <unistd.h>

using support::TemporaryHome;
using support::WindowFixture;

Q_DECLARE_METATYPE(QMessageBox::Icon)
Q_DECLARE_METATYPE(platform::MsgBoxButtons)

namespace {

using input::TermTexts;

// What a box looked like while it was open.
struct SeenBox
{
    bool seen = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString prompt;
    QStringList buttonTexts;
    bool buttonIcons = false;
    Qt::WindowModality modality = Qt::NonModal;
    QWidget *parent = nullptr;
    Qt::WindowFlags flags;
    QString titleCut; // titleCutOff
};

// Returns where the box's title would be cut off, or an empty text when it is whole: window
// managers centre the title on the bar, so the whole title centred on the box's width must lie
// between the buttons. The bar is the style's title bar drawn as Openbox draws one: the title
// bold, every button whatever the box's flags ask, each square to a bar half again as high as
// the text.
QString titleCutOff(const QMessageBox &box)
{
    QFont font = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    font.setBold(true);
    const QFontMetrics metrics(font);
    QStyleOptionTitleBar option;
    option.initFrom(&box);
    option.text = box.windowTitle();
    option.titleBarFlags = box.windowFlags() | Qt::WindowMinimizeButtonHint |
                           Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint;
    option.subControls = QStyle::SC_All;
    option.rect = QRect(0, 0, box.width(),
                        std::max(box.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &box),
                                 metrics.height() * 3 / 2));
    const QRect room =
        box.style()->subControlRect(QStyle::CC_TitleBar, &option, QStyle::SC_TitleBarLabel, &box);
    const int text = metrics.horizontalAdvance(box.windowTitle());
    const int textLeft = (box.width() - text) / 2;
    if (textLeft >= room.left() && textLeft + text <= room.right() + 1) {
        return {};
    }
    return QStringLiteral("box %1 wide, title %2 centred from %3, room from %4 to %5")
        .arg(box.width())
        .arg(text)
        .arg(textLeft)
        .arg(room.left())
        .arg(room.right());
}

// Waits a while for the application's modal box, records it and presses its button, all from
// the event loop that the box runs. Shared, so that a box that never comes leaves no timer
// writing into a finished test.
void inspectNextBox(const std::shared_ptr<SeenBox> &shared, int triesLeft = 300)
{
    QTimer::singleShot(10, qApp, [shared, triesLeft] {
        SeenBox &seen = *shared;
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box) {
            if (triesLeft > 0) {
                inspectNextBox(shared, triesLeft - 1);
            }
            return;
        }
        seen.seen = true;
        seen.icon = box->icon();
        seen.title = box->windowTitle();
        seen.prompt = box->text();
        for (QAbstractButton *button : box->buttons()) {
            seen.buttonTexts.append(button->text());
            seen.buttonIcons = seen.buttonIcons || !button->icon().isNull();
        }
        seen.modality = box->windowModality();
        seen.parent = box->parentWidget();
        seen.flags = box->windowFlags();
        seen.titleCut = titleCutOff(*box);
        box->buttons().value(0)->click();
    });
}

// Answers the modal windows that a call brings up, from the event loops they run: each step
// waits (up to three seconds) for the application's modal window to be of its kind and acts
// on it. A window still open half a second after the steps are done, or after one waited in
// vain, is named in `unexpected` and closed, so a dialog that goes wrong fails the test
// instead of hanging it.
class ModalAnswers
{
public:
    ModalAnswers()
    {
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { answer(); });
        m_timer.start(10);
    }

    template <typename Window> ModalAnswers &then(std::function<void(Window &)> act)
    {
        m_steps.push_back({&Window::staticMetaObject,
                           [act](QWidget &window) { act(*qobject_cast<Window *>(&window)); }});
        return *this;
    }

    QStringList unexpected;

private:
    struct Step
    {
        const QMetaObject *kind;
        std::function<void(QWidget &)> act;
    };

    void answer()
    {
        QWidget *modal = QApplication::activeModalWidget();
        if (m_next < m_steps.size()) {
            const Step &step = m_steps[m_next];
            if (modal != nullptr && step.kind->cast(modal) != nullptr) {
                ++m_next;
                m_waits = 0;
                // Acts from an event of its own: the act may run the next window's event loop,
                // in which this timer must go on answering, and a timer is never run again
                // from inside its own timeout.
                QMetaObject::invokeMethod(
                    modal, [act = step.act, modal] { act(*modal); }, Qt::QueuedConnection);
                return;
            }
            if (++m_waits < 300) {
                return;
            }
            unexpected << QStringLiteral("no %1 came").arg(step.kind->className());
            m_next = m_steps.size();
            m_waits = 0;
        }
        // A window closing from the last act can still be the modal one for a moment.
        if (modal == nullptr) {
            m_waits = 0;
        } else if (++m_waits >= 50) {
            unexpected << QStringLiteral("%1 «%2» left open")
                              .arg(modal->metaObject()->className(), modal->windowTitle());
            if (auto *dialog = qobject_cast<QDialog *>(modal)) {
                dialog->reject();
            } else {
                modal->close();
            }
        }
    }

    QTimer m_timer;
    std::vector<Step> m_steps;
    std::size_t m_next = 0;
    int m_waits = 0;
};

// What a save dialog proposed when it came up.
struct SeenDialog
{
    QString title;
    QString folder;
    QString name;
    QWidget *parent = nullptr;
    bool forSaving = false; // its button and its checks are a save dialog's
    bool desktops = false;  // the desktop's own dialog where the desktop offers one
};

SeenDialog seenDialog(const QFileDialog &dialog)
{
    const auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    return {dialog.windowTitle(),
            dialog.directory().absolutePath(),
            edit ? edit->text() : QStringLiteral("(no name field)"),
            dialog.parentWidget(),
            dialog.acceptMode() == QFileDialog::AcceptSave,
            !dialog.testOption(QFileDialog::DontUseNativeDialog)};
}

// Types a name into the dialog's name field, as a user would, and presses Enter; a null
// name keeps the name proposed.
void typeNameAndEnter(QFileDialog &dialog, const QString &name)
{
    auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    QVERIFY(edit);
    // The field's completion list comes up once the folder's listing arrives, at no fixed
    // time, and while it is up Enter takes a completion instead of the name; without it the
    // keys do the same every time.
    edit->setCompleter(nullptr);
    if (!name.isNull()) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        WindowFixture::keys(edit, name);
    }
    QTest::keyClick(edit, Qt::Key_Return);
}

// Puts stock icons on dialog buttons, as desktop themes do; the box's one "ОК" must not get one.
// Its title bar can keep more room on the right than on the left, as a bar with several
// buttons on one side does.
class IconsOnButtonsStyle : public QProxyStyle
{
public:
    explicit IconsOnButtonsStyle(int extraRightRoom = 0)
        : QProxyStyle(QStringLiteral("Fusion")), m_extraRightRoom(extraRightRoom)
    {
    }
    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *data) const override
    {
        if (hint == SH_DialogButtonBox_ButtonsHaveIcons) {
            return 1;
        }
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                         SubControl subControl, const QWidget *widget) const override
    {
        QRect rect = QProxyStyle::subControlRect(control, option, subControl, widget);
        if (control == CC_TitleBar && subControl == SC_TitleBarLabel) {
            rect.setRight(rect.right() - m_extraRightRoom);
        }
        return rect;
    }

private:
    int m_extraRightRoom;
};

// Counts the pixels of the given colour in the rectangle of the image.
int pixelsOf(const QImage &image, const QRect &area, QColor colour)
{
    int count = 0;
    const QRect inside = area.intersected(image.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (image.pixelColor(x, y).rgb() == colour.rgb()) {
                ++count;
            }
        }
    }
    return count;
}

// Where a save dialog opens: dir holding a file named existing (none when empty), and window
// shown as the dialog's parent.
[[nodiscard]] bool setUpSave(const QTemporaryDir &dir, const QString &existing, QWidget &window)
{
    if (!dir.isValid()) {
        return false;
    }
    if (!existing.isEmpty()) {
        QFile file(dir.filePath(existing));
        if (!file.open(QIODevice::WriteOnly)) {
            return false;
        }
    }
    window.show();
    return QTest::qWaitForWindowExposed(&window);
}

} // namespace

class TestPlatformLayer : public QObject
{
    Q_OBJECT
private slots:
    void init() { QApplication::setStyle(new IconsOnButtonsStyle); }
    void messageBox_data();
    void messageBox();
    void messageBoxShowsWholeTitle_data();
    void messageBoxShowsWholeTitle();
    void defaultSavePath_data();
    void defaultSavePath();
    void defaultSavePathWithoutHome_data();
    void defaultSavePathWithoutHome();
    void nameTooLongSaysSo_data();
    void nameTooLongSaysSo();
    void saveDialog_data();
    void saveDialog();
    void desktopSaveDialog_data();
    void desktopSaveDialog();
    void saveDialogColumnsAreWhole();
    void saveFromTheWindow_data();
    void saveFromTheWindow();
    void frameCaptionIsPainted_data();
    void frameCaptionIsPainted();
    void printModuleOpensOnlyItsOwnFile_data();
    void printModuleOpensOnlyItsOwnFile();
};

// Each row makes the window show one box through the real services.
void TestPlatformLayer::messageBox_data()
{
    QTest::addColumn<TermTexts>("texts");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<QString>("focus"); // after the box is closed
    QTest::newRow("missing value: OkExclamation")
        << TermTexts{.loanSum = "1000", .taxRate = "", .periods = "3", .accrualRate = "0.1"}
        << QMessageBox::Warning << QStringLiteral("Ошибка при задании параметров")
        << QStringLiteral("Не заданы параметры для расчета") << QStringLiteral("Text2");
    QTest::newRow("overflow: OkOnly")
        << TermTexts{.loanSum = "1" + QString(30, u'0'),
                     .taxRate = "0.5",
                     .periods = "1",
                     .accrualRate = "1" + QString(9, u'0')}
        << QMessageBox::NoIcon << QStringLiteral("Переполнение")
        << QStringLiteral("Ошибка при вычислении!") << QStringLiteral("Text1");
}

void TestPlatformLayer::messageBox()
{
    QFETCH(TermTexts, texts);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(QString, title);
    QFETCH(QString, prompt);
    QFETCH(QString, focus);

    platform::QtFormServices services(platform::SaveDialogs::QtWidgets);
    WindowFixture w(services);
    app::Form1 &form = *w.form;
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    w.fillCalculation(texts);

    const auto shared = std::make_shared<SeenBox>();
    inspectNextBox(shared);
    WindowFixture::click(w.buttons().Command3);
    const SeenBox &seen = *shared;

    QVERIFY(seen.seen);
    QCOMPARE(seen.icon, icon);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.prompt, prompt);
    // One button, captioned with the Cyrillic О and К.
    QCOMPARE(seen.buttonTexts, QStringList{QString::fromUtf16(u"\u041E\u041A")});
    QVERIFY(!seen.buttonIcons);
    QVERIFY(seen.modality != Qt::NonModal);
    QCOMPARE(seen.parent, &form);
    QVERIFY(!QApplication::activeModalWidget());
    // The window's focus child once the box is gone (the offscreen platform does not hand
    // the activation back by itself).
    QCOMPARE(form.focusWidget() ? form.focusWidget()->objectName() : QString(), focus);
}

void TestPlatformLayer::messageBoxShowsWholeTitle_data()
{
    QTest::addColumn<QString>("prompt");
    QTest::addColumn<platform::MsgBoxButtons>("buttons");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QMessageBox::Icon>("icon");
    QTest::addColumn<int>("extraRightRoom"); // beside the style's own buttons
    QTest::newRow("parameter warning")
        << QStringLiteral("Не заданы параметры для расчета")
        << platform::MsgBoxButtons::OkExclamation << QStringLiteral("Ошибка при задании параметров")
        << QMessageBox::Warning << 0;
    QTest::newRow("overflow") << QStringLiteral("Ошибка при вычислении!")
                              << platform::MsgBoxButtons::OkOnly << QStringLiteral("Переполнение")
                              << QMessageBox::NoIcon << 0;
    QTest::newRow("title far longer than the prompt")
        << QStringLiteral("!") << platform::MsgBoxButtons::OkOnly
        << QStringLiteral("Недопустимая операция при вычислении наращенной суммы")
        << QMessageBox::NoIcon << 0;
    QTest::newRow("far more room right of the title than left")
        << QStringLiteral("!") << platform::MsgBoxButtons::OkOnly
        << QStringLiteral("Ошибка при задании параметров") << QMessageBox::NoIcon << 90;
}

// A box wide enough for its whole title in the title bar, a dialog without minimise or
// maximise, and the prompt, icon and one "ОК" as they were.
void TestPlatformLayer::messageBoxShowsWholeTitle()
{
    QFETCH(QString, prompt);
    QFETCH(platform::MsgBoxButtons, buttons);
    QFETCH(QString, title);
    QFETCH(QMessageBox::Icon, icon);
    QFETCH(int, extraRightRoom);
    QApplication::setStyle(new IconsOnButtonsStyle(extraRightRoom));

    const auto shared = std::make_shared<SeenBox>();
    inspectNextBox(shared);
    platform::QtFormServices services(platform::SaveDialogs::QtWidgets);
    services.MsgBox(nullptr, prompt, buttons, title);
    const SeenBox &seen = *shared;

    QVERIFY(seen.seen);
    QCOMPARE(seen.prompt, prompt);
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.icon, icon);
    QCOMPARE(seen.buttonTexts, QStringList{QStringLiteral("ОК")});
    QCOMPARE(seen.titleCut, QString());
    QVERIFY(!(seen.flags & Qt::WindowMinimizeButtonHint));
    QVERIFY(!(seen.flags & Qt::WindowMaximizeButtonHint));
    QVERIFY(seen.flags & Qt::WindowCloseButtonHint);
    QCOMPARE(seen.flags & Qt::WindowType_Mask, Qt::Dialog);
}

void TestPlatformLayer::defaultSavePath_data()
{
    QTest::addColumn<QStandardPaths::StandardLocation>("location");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("userDirs");    // a line of .config/user-dirs.dirs
    QTest::addColumn<QStringList>("folders"); // made in the home folder
    QTest::addColumn<QString>("file");        // made in the home folder
    QTest::addColumn<QString>("expected");    // under the home folder
    const auto pictures = QStandardPaths::PicturesLocation;
    const auto documents = QStandardPaths::DocumentsLocation;
    const QString picture = QStringLiteral("график.png");
    const QString report = QStringLiteral("отчёт.pdf");
    QTest::newRow("pictures folder there")
        << pictures << picture << QString() << QStringList{"Pictures"} << QString()
        << QStringLiteral("Pictures/график.png");
    QTest::newRow("no pictures folder: the home folder")
        << pictures << picture << QString() << QStringList() << QString() << picture;
    QTest::newRow("a file where the pictures folder would be: the home folder")
        << pictures << picture << QString() << QStringList() << QStringLiteral("Pictures")
        << picture;
    QTest::newRow("the desktop's own pictures folder")
        << pictures << picture << QStringLiteral("XDG_PICTURES_DIR=\"$HOME/Изображения\"")
        << QStringList{"Pictures", "Изображения"} << QString()
        << QStringLiteral("Изображения/график.png");
    QTest::newRow("the desktop's own pictures folder missing: the home folder")
        << pictures << picture << QStringLiteral("XDG_PICTURES_DIR=\"$HOME/Изображения\"")
        << QStringList() << QString() << picture;
    QTest::newRow("documents folder there")
        << documents << report << QString() << QStringList{"Documents"} << QString()
        << QStringLiteral("Documents/отчёт.pdf");
    QTest::newRow("no documents folder: the home folder")
        << documents << report << QString() << QStringList{"Pictures"} << QString() << report;
}

void TestPlatformLayer::defaultSavePath()
{
    QFETCH(QStandardPaths::StandardLocation, location);
    QFETCH(QString, fileName);
    QFETCH(QString, userDirs);
    QFETCH(QStringList, folders);
    QFETCH(QString, file);
    QFETCH(QString, expected);
    TemporaryHome home;
    QVERIFY(home.isValid());
    QDir dir(home.path());
    for (const QString &folder : folders) {
        QVERIFY(dir.mkdir(folder));
    }
    if (!file.isEmpty()) {
        QFile made(home.filePath(file));
        QVERIFY(made.open(QIODevice::WriteOnly));
    }
    if (!userDirs.isEmpty()) {
        QVERIFY(dir.mkdir(QStringLiteral(".config")));
        QFile dirs(home.filePath(QStringLiteral(".config/user-dirs.dirs")));
        QVERIFY(dirs.open(QIODevice::WriteOnly));
        dirs.write(userDirs.toUtf8() + '\n');
    }
    QCOMPARE(platform::DefaultSavePath(location, fileName), home.filePath(expected));
}

void TestPlatformLayer::defaultSavePathWithoutHome_data()
{
    QTest::addColumn<QStandardPaths::StandardLocation>("location");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<bool>("emptyHome"); // HOME set but empty; else unset
    QTest::newRow("HOME unset, a picture")
        << QStandardPaths::PicturesLocation << QStringLiteral("график.png") << false;
    QTest::newRow("HOME unset, a report")
        << QStandardPaths::DocumentsLocation << QStringLiteral("отчёт.pdf") << false;
    QTest::newRow("HOME empty, a picture")
        << QStandardPaths::PicturesLocation << QStringLiteral("график.png") << true;
}

// Without HOME the dialog starts in the user's home folder from the password database, not in
// the root folder, where the user may not write and root should not.
void TestPlatformLayer::defaultSavePathWithoutHome()
{
    QFETCH(QStandardPaths::StandardLocation, location);
    QFETCH(QString, fileName);
    QFETCH(bool, emptyHome);
    const passwd *user = ::getpwuid(::getuid());
    if (user == nullptr || user->pw_dir == nullptr) {
        QSKIP("this user has no entry in the password database");
    }
    const QString home = QString::fromLocal8Bit(user->pw_dir);
    const QByteArray before = qgetenv("HOME");
    const auto restore = qScopeGuard([&] { qputenv("HOME", before); });
    if (emptyHome) {
        qputenv("HOME", QByteArray());
    } else {
        qunsetenv("HOME");
    }
    QCOMPARE(platform::DefaultSavePath(location, fileName), QDir(home).filePath(fileName));
}

void TestPlatformLayer::nameTooLongSaysSo_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("told");
    QTest::newRow("a usual name") << QStringLiteral("график.png") << false;
    // 251 bytes and the .png added: 255, the most a Linux file system takes.
    QTest::newRow("255 bytes with the suffix added") << QString(251, u'g') << false;
    QTest::newRow("256 bytes with the suffix added") << QString(252, u'g') << true;
    // Fewer characters than the 255 Qt counts, but 404 bytes: the save would fail.
    QTest::newRow("200 Cyrillic letters") << QString(200, u'г') + QStringLiteral(".png") << true;
    // Qt greys out «Сохранить» alone.
    QTest::newRow("300 letters") << QString(300, u'g') << true;
}

// A name too long for the file system is told under the name as it is typed.
void TestPlatformLayer::nameTooLongSaysSo()
{
    QFETCH(QString, typed);
    QFETCH(bool, told);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QString seen = QStringLiteral("(no dialog)");
    ModalAnswers answers;
    answers.then<QFileDialog>([&](QFileDialog &dialog) {
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *label = dialog.findChild<QLabel *>(QStringLiteral("nameTooLong"));
        if (edit == nullptr || label == nullptr) {
            seen = QStringLiteral("(no name field or no line under it)");
        } else {
            edit->setCompleter(nullptr);
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Backspace);
            WindowFixture::keys(edit, typed);
            seen = label->isVisible() ? label->text() : QString();
        }
        dialog.reject();
    });
    platform::QtFormServices services(platform::SaveDialogs::QtWidgets);
    const QString path =
        services.GetSaveFileName(&window, QStringLiteral("Сохранить изображение"),
                                 dir.filePath(QStringLiteral("график.png")),
                                 QStringLiteral("Изображения PNG (*.png)"), QStringLiteral("png"));
    QVERIFY2(answers.unexpected.isEmpty(), qPrintable(answers.unexpected.join(u';')));
    QCOMPARE(path, QString());
    QCOMPARE(seen, told ? QStringLiteral("Слишком длинное имя файла") : QString());
}

void TestPlatformLayer::saveDialog_data()
{
    QTest::addColumn<QString>("existing"); // a file already in the folder
    QTest::addColumn<QString>("typed");    // null: the name proposed is kept
    QTest::addColumn<QString>("answer");   // to a replace question: a button, or "Enter"
    QTest::addColumn<QString>("expected"); // the answer, in the folder; empty: cancelled
    QTest::addColumn<QString>("title");
    const QString title = QStringLiteral("Сохранить изображение");
    QTest::newRow("the name proposed")
        << QString() << QString() << QString() << QStringLiteral("график.png") << title;
    QTest::newRow("a new name, the suffix added")
        << QString() << QStringLiteral("рост") << QString() << QStringLiteral("рост.png") << title;
    QTest::newRow("a new name with its suffix")
        << QStringLiteral("график.png") << QStringLiteral("рост.png") << QString()
        << QStringLiteral("рост.png") << title;
    QTest::newRow("an existing file, replace answered yes")
        << QStringLiteral("старый.png") << QStringLiteral("старый") << QStringLiteral("Да")
        << QStringLiteral("старый.png") << title;
    QTest::newRow("the name proposed taken, replace answered yes")
        << QStringLiteral("график.png") << QString() << QStringLiteral("Да")
        << QStringLiteral("график.png") << title;
    QTest::newRow("an existing file, replace answered no, then cancelled")
        << QStringLiteral("старый.png") << QStringLiteral("старый.png") << QStringLiteral("Нет")
        << QString() << title;
    // Enter replaces, as it does on the desktop's own question.
    QTest::newRow("an existing file, Enter on the question replaces it")
        << QStringLiteral("старый.png") << QStringLiteral("старый") << QStringLiteral("Enter")
        << QStringLiteral("старый.png") << title;
    QTest::newRow("a title longer than the question, whole on it too")
        << QStringLiteral("старый.png") << QStringLiteral("старый") << QStringLiteral("Да")
        << QStringLiteral("старый.png")
        << QStringLiteral("Сохранить изображение графика наращенной суммы по периодам");
}

// Qt's own save dialog, answered as a user would: it proposes the folder and name it is
// given, takes a new name, and asks before it replaces a file.
void TestPlatformLayer::saveDialog()
{
    QFETCH(QString, existing);
    QFETCH(QString, typed);
    QFETCH(QString, answer);
    QFETCH(QString, expected);
    QFETCH(QString, title);
    QTemporaryDir dir;
    QWidget window;
    QVERIFY(setUpSave(dir, existing, window));

    SeenDialog seen;
    QString question;
    QString questionTitleCut;
    bool stayedOpen = false;
    ModalAnswers answers;
    answers.then<QFileDialog>([&](QFileDialog &dialog) {
        seen = seenDialog(dialog);
        typeNameAndEnter(dialog, typed);
    });
    if (!answer.isEmpty()) {
        answers.then<QMessageBox>([&](QMessageBox &box) {
            QStringList buttons;
            for (QAbstractButton *button : box.buttons()) {
                buttons << button->text() + (button->icon().isNull() ? "" : " (icon)");
            }
            buttons.sort();
            question = QStringList{box.windowTitle(), box.text(), buttons.join(u'/')}.join(u'|');
            questionTitleCut = titleCutOff(box);
            if (answer == QStringLiteral("Enter")) {
                QTest::keyClick(&box, Qt::Key_Return);
                return;
            }
            for (QAbstractButton *button : box.buttons()) {
                if (button->text() == answer) {
                    button->click();
                }
            }
        });
    }
    const bool kept = answer == QStringLiteral("Нет");
    if (kept) {
        answers.then<QFileDialog>([&](QFileDialog &dialog) {
            stayedOpen = true;
            dialog.reject();
        });
    }
    platform::QtFormServices services(platform::SaveDialogs::QtWidgets);
    const QString path =
        services.GetSaveFileName(&window, title, dir.filePath(QStringLiteral("график.png")),
                                 QStringLiteral("Изображения PNG (*.png)"), QStringLiteral("png"));

    QVERIFY2(answers.unexpected.isEmpty(), qPrintable(answers.unexpected.join(u';')));
    QCOMPARE(seen.title, title);
    QCOMPARE(seen.folder, QDir(dir.path()).absolutePath());
    QCOMPARE(seen.name, QStringLiteral("график.png"));
    QCOMPARE(seen.parent, &window);
    QVERIFY(seen.forSaving);
    QVERIFY(!seen.desktops);
    QCOMPARE(path, expected.isEmpty() ? QString() : dir.filePath(expected));
    if (!answer.isEmpty()) {
        QCOMPARE(question, QStringLiteral("%1|Файл «%2» уже существует. Заменить его?|Да/Нет")
                               .arg(title, existing));
        QCOMPARE(questionTitleCut, QString());
    }
    QCOMPARE(stayedOpen, kept);
    QVERIFY(!QApplication::activeModalWidget());
}

void TestPlatformLayer::desktopSaveDialog_data()
{
    QTest::addColumn<QString>("existing"); // a file already in the folder
    QTest::addColumn<QString>("given");    // the name the desktop's dialog gives back
    QTest::addColumn<QString>("answer");   // to the program's replace question: a button, "Enter"
    QTest::addColumn<QString>("expected"); // the answer, in the folder; empty: cancelled
    QTest::newRow("a name without its suffix gets it")
        << QString() << QStringLiteral("рост") << QString() << QStringLiteral("рост.png");
    QTest::newRow("a name with its suffix keeps it once")
        << QString() << QStringLiteral("рост.png") << QString() << QStringLiteral("рост.png");
    // The desktop asked about the name it gave; the program asks nothing more.
    QTest::newRow("a taken name with its suffix, asked by the desktop")
        << QStringLiteral("рост.png") << QStringLiteral("рост.png") << QString()
        << QStringLiteral("рост.png");
    QTest::newRow("a name whose suffixed file is taken, replace answered with Enter")
        << QStringLiteral("рост.png") << QStringLiteral("рост") << QStringLiteral("Enter")
        << QStringLiteral("рост.png");
    QTest::newRow("a name whose suffixed file is taken, replace answered yes")
        << QStringLiteral("рост.png") << QStringLiteral("рост") << QStringLiteral("Да")
        << QStringLiteral("рост.png");
    QTest::newRow("a name whose suffixed file is taken, answered no, then cancelled")
        << QStringLiteral("рост.png") << QStringLiteral("рост") << QStringLiteral("Нет")
        << QString();
}

// The desktop's own dialog (GTK's, the portal's), which the tests cannot run: a stand-in
// answers the program's dialog as a desktop's does, hidden from the screen, having asked
// its own question before it gives a name that is taken. What the program does with the
// name is its own: the suffix added when the name has none, and then its own question when
// that file is taken, with Enter on «Да» as on the desktop's.
void TestPlatformLayer::desktopSaveDialog()
{
    QFETCH(QString, existing);
    QFETCH(QString, given);
    QFETCH(QString, answer);
    QFETCH(QString, expected);
    QTemporaryDir dir;
    QWidget window;
    QVERIFY(setUpSave(dir, existing, window));
    const QString title = QStringLiteral("Сохранить изображение");

    QList<SeenDialog> seen;
    QString question;
    const auto answerAsTheDesktop = [&](QFileDialog &dialog) {
        seen << seenDialog(dialog);
        // A desktop's dialog shows none of the dialog's widgets, asks its own question and
        // hands back the name as given.
        dialog.setAttribute(Qt::WA_DontShowOnScreen);
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        QVERIFY(edit);
        // The name alone, without the widget dialog's own picking of a file it matches.
        const QSignalBlocker quiet(edit);
        edit->setText(given);
        // As the desktop's dialog does when the user saves; QDialog's accept is the public one.
        static_cast<QDialog &>(dialog).accept();
    };
    ModalAnswers answers;
    answers.then<QFileDialog>(answerAsTheDesktop);
    if (!answer.isEmpty()) {
        answers.then<QMessageBox>([&](QMessageBox &box) {
            question = QStringList{box.windowTitle(), box.text(),
                                   box.defaultButton() ? box.defaultButton()->text() : "(none)"}
                           .join(u'|');
            if (answer == QStringLiteral("Enter")) {
                QTest::keyClick(&box, Qt::Key_Return);
                return;
            }
            for (QAbstractButton *button : box.buttons()) {
                if (button->text() == answer) {
                    button->click();
                }
            }
        });
    }
    if (answer == QStringLiteral("Нет")) {
        answers.then<QFileDialog>([&](QFileDialog &dialog) {
            seen << seenDialog(dialog);
            dialog.reject();
        });
    }
    platform::QtFormServices services(platform::SaveDialogs::Desktop);
    const QString path =
        services.GetSaveFileName(&window, title, dir.filePath(QStringLiteral("график.png")),
                                 QStringLiteral("Изображения PNG (*.png)"), QStringLiteral("png"));

    QVERIFY2(answers.unexpected.isEmpty(), qPrintable(answers.unexpected.join(u';')));
    QCOMPARE(path, expected.isEmpty() ? QString() : dir.filePath(expected));
    QVERIFY(!seen.isEmpty());
    QVERIFY(seen.first().desktops);
    QCOMPARE(seen.first().folder, QDir(dir.path()).absolutePath());
    QCOMPARE(seen.first().name, QStringLiteral("график.png"));
    if (!answer.isEmpty()) {
        QCOMPARE(
            question,
            QStringLiteral("%1|Файл «%2» уже существует. Заменить его?|Да").arg(title, existing));
    }
    if (answer == QStringLiteral("Нет")) {
        // Asked again, from the name that was declined.
        QCOMPARE(seen.size(), 2);
        QCOMPARE(seen[1].name, existing);
        QCOMPARE(seen[1].folder, QDir(dir.path()).absolutePath());
    } else {
        QCOMPARE(seen.size(), 1);
    }
    QVERIFY(!QApplication::activeModalWidget());
}

// The widget dialog's detail view, with files in it: each name, size, type and date is
// whole in its column, and the columns whole in the view.
void TestPlatformLayer::saveDialogColumnsAreWhole()
{
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const auto restoreLocale = qScopeGuard([] { QLocale::setDefault(QLocale::c()); });
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const auto &[name, size] :
         {std::pair{QStringLiteral("график наращенной суммы за год.png"), 79000},
          std::pair{QStringLiteral("отчёт.pdf"), 1200000}}) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(size));
    }
    QWidget window;
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    QStringList cut;
    int checkedRows = 0;
    ModalAnswers answers;
    answers.then<QFileDialog>([&](QFileDialog &dialog) {
        auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
        QVERIFY(view);
        QTRY_COMPARE(view->model()->rowCount(view->rootIndex()), 2);
        const auto cutTexts = [&] {
            QStringList texts;
            checkedRows = 0;
            const QHeaderView *header = view->header();
            int total = 0;
            for (int column = 0; column < header->count(); ++column) {
                if (header->isSectionHidden(column))
                    continue;
                total += header->sectionSize(column);
                for (int row = 0; row < 2; ++row) {
                    const QModelIndex index = view->model()->index(row, column, view->rootIndex());
                    const QString text = index.data().toString();
                    const int icon = column == 0 ? view->iconSize().width() + 8 : 0;
                    if (view->fontMetrics().horizontalAdvance(text) + icon >
                        header->sectionSize(column))
                        texts << text;
                }
                ++checkedRows;
            }
            if (total > view->viewport()->width())
                texts << QStringLiteral("columns %1 wide in a view %2 wide")
                             .arg(total)
                             .arg(view->viewport()->width());
            return texts;
        };
        // The columns are fitted once the folder has loaded, a moment after its rows show.
        QTRY_COMPARE(cutTexts(), QStringList());
        cut = cutTexts();
        dialog.reject();
    });
    platform::QtFormServices services(platform::SaveDialogs::QtWidgets);
    const QString path =
        services.GetSaveFileName(&window, QStringLiteral("Сохранить изображение"),
                                 dir.filePath(QStringLiteral("график.png")),
                                 QStringLiteral("Все файлы (*)"), QStringLiteral("png"));
    QVERIFY2(answers.unexpected.isEmpty(), qPrintable(answers.unexpected.join(u';')));
    QVERIFY(path.isEmpty());
    QCOMPARE(checkedRows, 4);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral("; "))));
}

void TestPlatformLayer::saveFromTheWindow_data()
{
    QTest::addColumn<bool>("picturesFolder");
    QTest::addColumn<QString>("folder"); // where the dialog starts, under the home folder
    QTest::newRow("in the pictures folder") << true << QStringLiteral("Pictures");
    QTest::newRow("no pictures folder: in the home folder") << false << QString();
}

// Ctrl+S on the picture opens the real dialog in the default folder with the default name,
// and the name typed there gets the picture.
void TestPlatformLayer::saveFromTheWindow()
{
    QFETCH(bool, picturesFolder);
    QFETCH(QString, folder);
    TemporaryHome home;
    QVERIFY(home.isValid());
    if (picturesFolder) {
        QVERIFY(QDir(home.path()).mkdir(QStringLiteral("Pictures")));
    }
    platform::QtFormServices services(platform::SaveDialogs::QtWidgets);
    WindowFixture w(services);
    app::Form1 &form = *w.form;
    QVERIFY(QTest::qWaitForWindowActive(w.form.get()));
    w.graph(
        {.loanSum = "100", .taxRate = "0.2", .periods = "12", .accrualRate = "0.05", .step = "1"});
    QVERIFY(form.graphReader()->hasGraph());

    SeenDialog seen;
    ModalAnswers answers;
    answers.then<QFileDialog>([&](QFileDialog &dialog) {
        seen = seenDialog(dialog);
        typeNameAndEnter(dialog, QStringLiteral("мой график"));
    });
    platform::PictureBox *picture = form.picture();
    services.SetFocus(picture);
    QTest::keyClick(picture, Qt::Key_S, Qt::ControlModifier);

    QVERIFY2(answers.unexpected.isEmpty(), qPrintable(answers.unexpected.join(u';')));
    QCOMPARE(seen.parent, &form);
    QCOMPARE(seen.folder, QDir(home.filePath(folder)).absolutePath());
    QCOMPARE(seen.name, QStringLiteral("график.png"));
    const QImage saved(QDir(home.filePath(folder)).filePath(QStringLiteral("мой график.png")));
    QVERIFY(!saved.isNull());
    QCOMPARE(saved.convertToFormat(QImage::Format_RGB32),
             picture->canvas().image().convertToFormat(QImage::Format_RGB32));
}

void TestPlatformLayer::frameCaptionIsPainted_data()
{
    QTest::addColumn<bool>("graphFrame");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("Frame1 in StartMode") << false << false;
    QTest::newRow("Frame2 in StartMode") << true << false;
    QTest::newRow("Frame1 in CalculationMode") << false << true;
    QTest::newRow("Frame2 in GraphMode") << true << true;
}

void TestPlatformLayer::frameCaptionIsPainted()
{
    QFETCH(bool, graphFrame);
    QFETCH(bool, enabled);

    platform::QtFormServices services(platform::SaveDialogs::QtWidgets);
    WindowFixture w(services);
    QVERIFY(QTest::qWaitForWindowExposed(w.form.get()));
    if (enabled) {
        w.enterMode(graphFrame ? WindowFixture::Mode::Graph : WindowFixture::Mode::Calculation);
    }
    platform::Frame *frame = graphFrame ? w.frames().Frame2 : w.frames().Frame1;
    QCOMPARE(frame->isEnabled(), enabled);

    // A window-text colour found nowhere else in the frame's own painting.
    QPalette palette = frame->palette();
    palette.setColor(QPalette::WindowText, QColor(200, 0, 30));
    frame->setPalette(palette);
    // A disabled frame paints in its disabled window-text colour, which the frame keeps
    // apart from the enabled one.
    const QColor text = frame->palette().color(enabled ? QPalette::Active : QPalette::Disabled,
                                               QPalette::WindowText);
    QCOMPARE(text == QColor(200, 0, 30), enabled);
    const QImage image = frame->grab().toImage();
    const qreal ratio = image.devicePixelRatio();

    const QFontMetrics metrics = frame->fontMetrics();
    const QRect band(0, 0, frame->width(), metrics.height());
    const QRect device(QPoint(0, 0), (QSizeF(band.size()) * ratio).toSize());
    // The caption's strokes: dozens of pixels in the exact colour, in the top border only.
    QVERIFY2(pixelsOf(image, device, text) > 20,
             qPrintable(QStringLiteral("%1 pixels").arg(pixelsOf(image, device, text))));
    const QRect below(0, device.bottom() + 1, image.width(), image.height());
    QCOMPARE(pixelsOf(image, below, text), 0);
}

void TestPlatformLayer::printModuleOpensOnlyItsOwnFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("reason");
    // <folder> stands for the test's folder, <Qt> for Qt's libraries. The system's reasons
    // come in the user's language: they are known by the path they name.
    QTest::newRow("relative path") << "accrual-print.so"
                                   << "accrual-print.so: путь не абсолютный";
    QTest::newRow("missing file") << "<folder>/accrual-print.so"
                                  << "<folder>/accrual-print.so";
    QTest::newRow("not a library") << "<folder>/text.so"
                                   << "<folder>/text.so";
    QTest::newRow("another library") << "<Qt>/libQt6Core.so.6"
                                     << "<Qt>/libQt6Core.so.6: не модуль печати этой программы";
}

void TestPlatformLayer::printModuleOpensOnlyItsOwnFile()
{
    QFETCH(QString, name);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QFile text(dir.filePath(QStringLiteral("text.so")));
    QVERIFY(text.open(QIODevice::WriteOnly));
    text.write("not a library\n");
    text.close();
    for (QString *path : {&name, &reason}) {
        path->replace(QStringLiteral("<folder>"), dir.path())
            .replace(QStringLiteral("<Qt>"), QLibraryInfo::path(QLibraryInfo::LibrariesPath));
    }
    QString error;
    QCOMPARE(platform::OpenPrintSupport(name, &error), nullptr);
    QVERIFY2(error.contains(reason), qPrintable(error));

    // The module as built opens, once for every caller.
    platform::PrintSupport *support = platform::LoadedPrintSupport(&error);
    QVERIFY2(support != nullptr, qPrintable(error));
    QCOMPARE(platform::OpenPrintSupport(platform::PrintModulePath()), support);
}

QTEST_MAIN(TestPlatformLayer)
#include "test_platform_layer.moc"
