// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/form_services.h"

#include "platform/print_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QSettings>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTreeView>
#include <QWidget>

#include <algorithm>
#include <climits>
#include <vector>

#include <pwd.h>
#include <unistd.h>

namespace platform {

namespace {

// The window's boxes and dialogs speak Russian by design: their texts are marked under
// platform::FormServices and stay out of the English catalogue's scope.
QString text(const char *source)
{
    return QCoreApplication::translate("platform::FormServices", source);
}

// A dialog's title bar: the title, a window menu and a close button; no minimise or
// maximise button.
constexpr Qt::WindowFlags MsgBoxFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The width a title bar needs for the whole title, bold or not, beside every button (Openbox
// shows all three on a dialog), buttons being squares of a bar half again as high as the text.
int titleBarWidth(const QWidget &window, const QString &title)
{
    const QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    QFont boldTitleFont = titleFont;
    boldTitleFont.setBold(true);
    const QFontMetrics boldMetrics(boldTitleFont);
    const int textWidth = std::max(QFontMetrics(titleFont).horizontalAdvance(title),
                                   boldMetrics.horizontalAdvance(title));

    QStyleOptionTitleBar option;
    option.initFrom(&window);
    option.text = title;
    option.titleBarFlags = window.windowFlags() | Qt::WindowMinMaxButtonsHint;
    option.subControls = QStyle::SC_All;
    const int height =
        std::max(window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &window),
                 boldMetrics.height() * 3 / 2);
    option.rect = QRect(0, 0, textWidth + 20 * height, height);
    const QRect label = window.style()->subControlRect(QStyle::CC_TitleBar, &option,
                                                       QStyle::SC_TitleBarLabel, &window);
    // A title bar that centres its title needs the larger side's room on both sides.
    const int room =
        std::max(label.left() - option.rect.left(), option.rect.right() - label.right());
    return textWidth + 2 * room;
}

// QMessageBox sizes itself to its layout whenever it is shown, so the width goes in as an
// empty row of the layout.
void widenForTitle(QMessageBox &box, const QString &title)
{
    auto *grid = qobject_cast<QGridLayout *>(box.layout());
    if (grid == nullptr) {
        return;
    }
    const QMargins margins = grid->contentsMargins();
    const int width = titleBarWidth(box, title) - margins.left() - margins.right();
    grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                  grid->rowCount(), 0, 1, grid->columnCount());
}

// The program's own question before a file is replaced, on a box as wide as its title.
bool replaceAgreed(QWidget *parent, const QString &title, const QString &fileName)
{
    QMessageBox box(
        QMessageBox::Warning, title,
        text(QT_TRANSLATE_NOOP("platform::FormServices", "Файл «%1» уже существует. Заменить его?"))
            .arg(fileName),
        QMessageBox::Yes | QMessageBox::No, parent, MsgBoxFlags);
    // Words alone, as on the program's other boxes.
    box.button(QMessageBox::Yes)->setText(text(QT_TRANSLATE_NOOP("platform::FormServices", "Да")));
    box.button(QMessageBox::Yes)->setIcon(QIcon());
    box.button(QMessageBox::No)->setText(text(QT_TRANSLATE_NOOP("platform::FormServices", "Нет")));
    box.button(QMessageBox::No)->setIcon(QIcon());
    // Enter replaces, as in the desktop's own question (GTK's default is «Заменить»), so that
    // Enter answers alike whichever dialog asks.
    box.setDefaultButton(QMessageBox::Yes);
    widenForTitle(box, title);
    return box.exec() == QMessageBox::Yes;
}

// The desktop's own save dialog where the platform theme offers one, which asks before it
// replaces a file; else Qt's, with the program's own question (Qt's is too narrow for its title).
class SaveDialog : public QFileDialog
{
public:
    SaveDialog(QWidget *parent, const QString &title, const QString &path, const QString &filter,
               const QString &suffix, SaveDialogs dialogs)
        : QFileDialog(parent, title, path, filter)
    {
        setDefaultSuffix(suffix);
        if (dialogs == SaveDialogs::QtWidgets) {
            setOption(QFileDialog::DontUseNativeDialog);
        }
        setAcceptMode(QFileDialog::AcceptSave);
        setFileMode(QFileDialog::AnyFile);
        if (auto *model = findChild<QFileSystemModel *>()) {
            connect(model, &QFileSystemModel::directoryLoaded, this, [this] { fitColumns(); });
        }
    }

    void accept() override
    {
        // A desktop's dialog shows no widget of this one. It has asked about the name it
        // gives, which the suffix would change: the name is taken as given, and the suffix
        // is added, and asked about, once the dialog is closed.
        if (!isVisible() || testAttribute(Qt::WA_DontShowOnScreen)) {
            m_desktopSuffix = defaultSuffix();
            setDefaultSuffix(QString());
            QFileDialog::accept();
            return;
        }
        // The name as the dialog takes it, the default suffix added.
        const QFileInfo chosen(selectedFiles().value(0));
        if (chosen.exists() && !chosen.isDir() &&
            !replaceAgreed(this, windowTitle(), chosen.fileName())) {
            return;
        }
        setOption(QFileDialog::DontConfirmOverwrite, true);
        QFileDialog::accept();
        setOption(QFileDialog::DontConfirmOverwrite, false);
    }

    // Empty for Qt's widget dialog; for a desktop's, the suffix it leaves to add.
    [[nodiscard]] QString desktopSuffix() const { return m_desktopSuffix; }

protected:
    void showEvent(QShowEvent *event) override
    {
        QFileDialog::showEvent(event);
        fitColumns();
        watchNameLength();
    }

private:
    // Qt's widget dialog only greys out its button when a name is longer than the folder's
    // file system allows, and lets through one of fewer characters but more bytes than it
    // allows: a line under the name says why, as it is typed.
    void watchNameLength()
    {
        auto *edit = findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        auto *grid = qobject_cast<QGridLayout *>(layout());
        if (edit == nullptr || grid == nullptr || m_nameTooLong != nullptr) {
            return;
        }
        m_nameTooLong = new QLabel(
            text(QT_TRANSLATE_NOOP("platform::FormServices", "Слишком длинное имя файла")));
        m_nameTooLong->setObjectName(QStringLiteral("nameTooLong"));
        m_nameTooLong->setWordWrap(true);
        grid->addWidget(m_nameTooLong, grid->rowCount(), 0, 1, grid->columnCount());
        const auto check = [this](const QString &typed) {
            QFileInfo named(QDir(directory()).filePath(typed));
            if (named.suffix().isEmpty() && !defaultSuffix().isEmpty()) {
                named.setFile(named.filePath() + QLatin1Char('.') + defaultSuffix());
            }
            const QByteArray folder = QFile::encodeName(named.absolutePath());
            const long most = ::pathconf(folder.constData(), _PC_NAME_MAX);
            const qsizetype bytes = QFile::encodeName(named.fileName()).size();
            m_nameTooLong->setVisible(bytes > (most > 0 ? most : NAME_MAX));
        };
        connect(edit, &QLineEdit::textChanged, m_nameTooLong, check);
        check(edit->text());
    }

    // Widens the name, size, type and date columns of the widget dialog's detail view to
    // their whole texts, and the dialog with them as far as the screen allows.
    void fitColumns()
    {
        auto *view = findChild<QTreeView *>(QStringLiteral("treeView"));
        if (view == nullptr || !isVisible() || testAttribute(Qt::WA_DontShowOnScreen)) {
            return;
        }
        QHeaderView *header = view->header();
        int total = 0;
        for (int column = 0; column < header->count(); ++column) {
            if (header->isSectionHidden(column)) {
                continue;
            }
            const int whole =
                std::max(header->sectionSizeHint(column),
                         static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column));
            if (header->sectionSize(column) < whole) {
                header->resizeSection(column, whole);
            }
            total += header->sectionSize(column);
        }
        const int missing = total - view->viewport()->width();
        if (missing <= 0) {
            return;
        }
        const QScreen *screen = this->screen();
        const int widest = screen ? screen->availableGeometry().width() : width() + missing;
        resize(std::min(width() + missing, widest), height());
    }

    QString m_desktopSuffix;
    QLabel *m_nameTooLong = nullptr;
};

} // namespace

namespace {

// The user's home folder from the password database; empty when the user has no entry.
QString homeFromPasswordDatabase()
{
    const long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? std::size_t(size) : 16384);
    passwd entry{};
    passwd *found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr) {
        return {};
    }
    return QFile::decodeName(found->pw_dir);
}

} // namespace

QString DefaultSavePath(QStandardPaths::StandardLocation folder, const QString &fileName)
{
    // Without HOME (a cron job, env -i) Qt takes the root folder for the home and its
    // folders; the home is then the password database's, as GLib finds it.
    if (qEnvironmentVariableIsEmpty("HOME")) {
        const QString home = homeFromPasswordDatabase();
        return QDir(home.isEmpty() ? QDir::homePath() : home).filePath(fileName);
    }
    const QString location = QStandardPaths::writableLocation(folder);
    const QDir dir(QFileInfo(location).isDir() ? location : QDir::homePath());
    return dir.filePath(fileName);
}

namespace {

// The file being saved, written whole or not at all. A write the system takes only part of
// (a file size limit, a full disk) is a short count to QFile, with no error; asking again
// for the rest makes the system say why, which QFile then keeps as the file's error.
class WholeWrites : public QIODevice
{
public:
    explicit WholeWrites(QSaveFile &file) : m_file(file) { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        qint64 done = 0;
        while (done < length) {
            const qint64 written = m_file.write(data + done, length - done);
            if (written <= 0) {
                return done > 0 ? done : -1;
            }
            done += written;
        }
        return done;
    }

private:
    QSaveFile &m_file;
};

} // namespace

std::optional<QString> SaveWhole(const QString &path, const FileWriter &write)
{
    QSaveFile file(path);
    // Unbuffered, so that no part is left to a flush at commit, which would take a short
    // write as done.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return file.errorString();
    }
    WholeWrites whole(file);
    const std::optional<QString> failure = write(whole);
    // The device's own failure (a full disk, say) says more than the writer's, and counts
    // even where the writer did not look at what its writes returned.
    if (failure || file.error() != QFileDevice::NoError) {
        const QString reason = file.error() != QFileDevice::NoError ? file.errorString() : *failure;
        file.cancelWriting();
        return reason;
    }
    // Flushing, closing and renaming over the old file can each fail, a full disk or a
    // folder gone meanwhile.
    if (!file.commit()) {
        return file.errorString();
    }
    return std::nullopt;
}

void FormServices::SetFocus(QWidget *control)
{
    control->setFocus(Qt::OtherFocusReason);
}

std::optional<QString> FormServices::SaveFile(const QString &path, const FileWriter &write)
{
    return SaveWhole(path, write);
}

PrintSupport *FormServices::PrintModule(QString *error)
{
    return LoadedPrintSupport(error);
}

void QtFormServices::MsgBox(QWidget *parent, const QString &prompt, MsgBoxButtons buttons,
                            const QString &title)
{
    QMessageBox box(buttons == MsgBoxButtons::OkExclamation ? QMessageBox::Warning
                                                            : QMessageBox::NoIcon,
                    title, prompt, QMessageBox::Ok, parent, MsgBoxFlags);
    // The one button reads "ОК" alone; some styles would add a stock icon to it.
    QAbstractButton *ok = box.button(QMessageBox::Ok);
    ok->setText(text(QT_TRANSLATE_NOOP("platform::FormServices", "ОК")));
    ok->setIcon(QIcon());
    widenForTitle(box, title);
    box.exec();
}

QtFormServices::QtFormServices(SaveDialogs dialogs) : m_dialogs(dialogs)
{
    // The program keeps nothing between runs, but Qt's file dialog, the desktop's too, writes
    // the folders it was in into the user's QtProject.conf as it closes and starts there next
    // time. Qt's settings of this process go to a folder that can hold no file, so the dialog
    // reads nothing and writes nothing.
    for (const QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(format, QSettings::UserScope, QStringLiteral("/dev/null"));
    }
}

QString QtFormServices::GetSaveFileName(QWidget *parent, const QString &title, const QString &path,
                                        const QString &filter, const QString &suffix)
{
    QString start = path;
    for (;;) {
        SaveDialog dialog(parent, title, start, filter, suffix, m_dialogs);
        if (dialog.exec() != QDialog::Accepted) {
            return {};
        }
        const QString chosen = dialog.selectedFiles().value(0);
        const QString added = dialog.desktopSuffix();
        if (added.isEmpty() || !QFileInfo(chosen).suffix().isEmpty()) {
            return chosen;
        }
        // A name given without its suffix, which the desktop asked nothing about.
        const QFileInfo named(chosen + QLatin1Char('.') + added);
        if (!named.exists() || replaceAgreed(parent, title, named.fileName())) {
            return named.filePath();
        }
        start = named.filePath();
    }
}

void QtFormServices::Print(QWidget *parent, QPrinter &printer,
                           const std::function<void(QPrinter &)> &paint)
{
    if (PrintSupport *support = printSupport(parent)) {
        support->print(parent, printer, paint);
    }
}

void QtFormServices::Preview(QWidget *parent, QPrinter &printer,
                             const std::function<void(QPrinter &)> &paint)
{
    if (PrintSupport *support = printSupport(parent)) {
        support->preview(parent, printer, paint);
    }
}

PrintSupport *QtFormServices::printSupport(QWidget *parent)
{
    QString error;
    PrintSupport *support = PrintModule(&error);
    if (support == nullptr) {
        MsgBox(parent, PrintUnavailableText(error), MsgBoxButtons::OkExclamation,
               text(QT_TRANSLATE_NOOP("platform::FormServices", "Ошибка печати")));
    }
    return support;
}

void QtFormServices::End()
{
    QCoreApplication::exit(0);
}

} // namespace platform
