// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "app/window/graph_reader.h"

#include "platform/failure_text.h"
#include "platform/form_services.h"
#include "platform/print_support.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImageWriter>
#include <QLocale>
#include <QMenu>
#include <QPrinter>
#include <QStandardPaths>

#include <algorithm>

namespace app {

namespace {

// The format a picture named `path` is written in: the one its suffix names where Qt can
// write it (jpg, bmp, …), else none.
QByteArray namedImageFormat(const QString &path)
{
    // Lower-cased because Qt lists its formats in lower case: "a.JPG" yields "jpg".
    // QFileInfo::suffix() takes only what follows the last dot, so "a.b.png" yields "png".
    const QByteArray suffix = QFileInfo(path).suffix().toLower().toLatin1();
    return !suffix.isEmpty() && QImageWriter::supportedImageFormats().contains(suffix)
               ? suffix
               : QByteArray();
}

// A picture is written in the format its name names; a name that names none Qt can write
// gets the .png that the dialog's filter promises.
QString writtenImageName(const QString &chosen)
{
    // The .png is appended, never swapped in: "график" becomes "график.png", and "график.v2"
    // becomes "график.v2.png", since "v2" is no format. A name that already passed through here
    // comes back unchanged, which is what lets the loop in saveFile() end.
    return namedImageFormat(chosen).isEmpty() ? chosen + QStringLiteral(".png") : chosen;
}

// The dialog's texts and the failure's: built when asked for, so that tr() finds a translator
// installed after start-up.
GraphReader::SavedFile imageFile()
{
    // In the failure text %1 is the path and %2 the reason, both filled in by saveFile().
    return {GraphReader::tr("Сохранить изображение"), GraphReader::tr("Изображения PNG (*.png)"),
            QStringLiteral("png"),
            GraphReader::tr("Не удалось сохранить изображение в файл «%1»: %2"), &writtenImageName};
}

GraphReader::SavedFile reportFile()
{
    // No name function is given, so saveFile() writes to the chosen name as it stands.
    return {GraphReader::tr("Сохранить отчёт"), GraphReader::tr("Документы PDF (*.pdf)"),
            QStringLiteral("pdf"), GraphReader::tr("Не удалось сохранить отчёт в файл «%1»: %2")};
}

// The picture, in the format its name names, into a file being saved.
std::optional<QString> writeImage(const QImage &image, const QString &path, QIODevice &file)
{
    // The writer gets a device, not a file name, so it can't work out the format by itself. The
    // path has already been through writtenImageName(), so its suffix names a format Qt can write.
    QImageWriter writer(&file, namedImageFormat(path));
    if (!writer.write(image)) {
        return writer.errorString();
    }
    return std::nullopt;
}

} // namespace

// The reader and its menu are children of the picture and are deleted with it. Members are
// initialised in the order of their declaration, so m_menu has to be declared before the actions,
// and the actions' declaration order is their order in the menu. The comma expression for m_print
// puts the separator in just before that entry.
GraphReader::GraphReader(platform::PictureBox &picture, platform::FormServices &services,
                         QWidget *window)
    : QObject(&picture), m_picture(picture), m_services(services), m_window(window),
      m_menu(new QMenu(&picture)), m_copyImage(m_menu->addAction(tr("Копировать изображение"))),
      m_saveImage(m_menu->addAction(tr("Сохранить изображение…"))),
      m_copyValues(m_menu->addAction(tr("Копировать значения"))),
      m_print((m_menu->addSeparator(), m_menu->addAction(tr("Печать…")))),
      m_preview(m_menu->addAction(tr("Предварительный просмотр…"))),
      m_saveReport(m_menu->addAction(tr("Сохранить отчёт (PDF)…")))
{
    m_copyImage->setShortcut(QKeySequence::Copy);
    m_saveImage->setShortcut(QKeySequence::Save);
    m_print->setShortcut(QKeySequence::Print);
    m_saveReport->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    // The shortcuts work while the picture has the focus, as the menu shows them.
    for (QAction *action :
         {m_copyImage, m_saveImage, m_copyValues, m_print, m_preview, m_saveReport}) {
        // A widget shortcut fires only for a widget the action was added to, hence the addAction()
        // on the picture as well as on the menu.
        action->setShortcutContext(Qt::WidgetShortcut);
        m_picture.addAction(action);
    }
    connect(m_copyImage, &QAction::triggered, this, &GraphReader::copyImage);
    connect(m_saveImage, &QAction::triggered, this, &GraphReader::saveImage);
    connect(m_copyValues, &QAction::triggered, this, &GraphReader::copyValues);
    connect(m_print, &QAction::triggered, this, &GraphReader::printReport);
    connect(m_preview, &QAction::triggered, this, &GraphReader::previewReport);
    connect(m_saveReport, &QAction::triggered, this, &GraphReader::saveReport);
    enableActions();
    // Done last, when the menu and its actions are ready for use.
    m_picture.setReader(this);
}

GraphReader::~GraphReader() = default;

QString GraphReader::defaultImagePath()
{
    return platform::DefaultSavePath(QStandardPaths::PicturesLocation, tr("график.png"));
}

QString GraphReader::defaultReportPath()
{
    return platform::DefaultSavePath(QStandardPaths::DocumentsLocation, tr("отчёт.pdf"));
}

// Keeps copies of the setup and the typed texts, so that a report made later describes the graph
// shown and not what the fields hold by then. The index returns to 0, so the first Move::Next
// shows vertex 1. The bare description is kept because keyMove() appends to it.
void GraphReader::showGraph(const core::GraphSetup &setup, std::uint64_t vertexCount,
                            const input::TermTexts &typed, const QString &description)
{
    m_readout.emplace(setup, vertexCount);
    m_setup = setup;
    m_typed = typed;
    m_index = 0;
    m_description = description;
    m_picture.setAccessibleDescription(description);
    m_picture.hideReadout();
    enableActions();
}

// An empty m_readout is what marks "no graph". m_setup and m_typed may stay as they were, because
// the report actions return early without a readout.
void GraphReader::clearGraph()
{
    m_readout.reset();
    m_index = 0;
    m_description.clear();
    m_picture.setAccessibleDescription(QString());
    m_picture.hideReadout();
    enableActions();
}

void GraphReader::pointerMoved(QPointF position)
{
    if (!m_readout) {
        return;
    }
    // This also moves m_index, so the keys carry on from the vertex last pointed at.
    showVertex(m_readout->nearestIndex(m_picture.userXAt(position)), position);
}

void GraphReader::pointerLeft()
{
    m_picture.hideReadout();
}

// Returns false only when there is no graph. At either end of the curve the result is still true,
// although the index stays put.
bool GraphReader::keyMove(Move move)
{
    if (!m_readout) {
        return false;
    }
    const std::int64_t page = m_readout->pageSize();
    // Signed, so that a step back from 0 gives -1 and is clamped to 0 below. Likewise, with a page
    // of 10 and a last index of 25, paging forward from 20 gives 30 and ends at 25.
    std::int64_t index = m_index;
    switch (move) {
    case Move::Previous:
        index -= 1;
        break;
    case Move::Next:
        index += 1;
        break;
    case Move::First:
        index = 0;
        break;
    case Move::Last:
        index = m_readout->lastIndex();
        break;
    case Move::PageBack:
        index -= page;
        break;
    case Move::PageForward:
        index += page;
        break;
    }
    showVertex(std::clamp<std::int64_t>(index, 0, m_readout->lastIndex()), std::nullopt);
    // Follows showVertex(), so that the readout text is the new vertex's. It is built from
    // m_description each time, so the values of earlier moves don't pile up.
    m_picture.setAccessibleDescription(
        QStringLiteral("%1. %2").arg(m_description, m_picture.readoutText()));
    return true;
}

void GraphReader::menuRequested(QPoint globalPosition)
{
    enableActions();
    // Not exec(): the menu acts from the event loop like any other window.
    m_menu->popup(globalPosition);
}

void GraphReader::showVertex(std::int64_t index, std::optional<QPointF> pointer)
{
    // Stored before the vertex is looked up: where there is none to show, the readout is hidden
    // but the position still moves.
    m_index = index;
    const std::optional<CurveVertex> vertex = m_readout->vertex(index);
    if (!vertex) {
        m_picture.hideReadout();
        return;
    }
    m_picture.showReadout(vertex->period, vertex->sum, GraphReadout::text(*vertex), pointer);
}

void GraphReader::enableActions()
{
    for (QAction *action :
         {m_copyImage, m_saveImage, m_copyValues, m_print, m_preview, m_saveReport}) {
        action->setEnabled(hasGraph());
    }
}

void GraphReader::copyImage()
{
    if (!m_readout) {
        return;
    }
    QGuiApplication::clipboard()->setImage(m_picture.canvas().image());
}

void GraphReader::saveImage()
{
    if (!m_readout) {
        return;
    }
    saveFile(imageFile(), defaultImagePath(), m_imageFolder,
             [this](QIODevice &file, const QString &path) {
                 // The image is taken when the file is written, after the dialog has closed.
                 return writeImage(m_picture.canvas().image(), path, file);
             });
}

void GraphReader::copyValues()
{
    if (!m_readout) {
        return;
    }
    QGuiApplication::clipboard()->setText(m_readout->valuesTable(QLocale()));
}

// Needs a graph: m_readout is dereferenced unchecked, so callers test it first.
Report GraphReader::report() const
{
    Report report;
    report.setup = m_setup;
    report.typed = m_typed;
    report.locale = QLocale();
    report.values = m_readout->values();
    report.curveColour = QColor::fromRgb(m_picture.canvas().foreground());
    report.date = ReportDate();
    return report;
}

// Made on first use and then kept, so later prints and previews share one printer. A failure isn't
// remembered: the user is told, nullptr is returned and the next call tries again. It also sets
// m_printSupport, so callers must call this before using that.
QPrinter *GraphReader::printer()
{
    if (!m_printer) {
        QString error;
        m_printSupport = m_services.PrintModule(&error);
        if (m_printSupport == nullptr) {
            m_services.MsgBox(m_window, platform::PrintUnavailableText(error),
                              platform::MsgBoxButtons::OkExclamation, tr("Ошибка печати"));
            return nullptr;
        }
        // The printer's own paper, portrait, with the margins the report has on A4.
        m_printer = m_printSupport->makePrinter(ReportTitle(), ReportPageLayout(QLocale()));
    }
    return m_printer.get();
}

void GraphReader::printReport()
{
    if (!m_readout) {
        return;
    }
    // The callback below borrows this report by reference, so it is valid only until this function
    // returns.
    const Report shown = report();
    QPrinter *device = printer();
    if (device == nullptr) {
        return;
    }
    // The page count depends on both the printer and the report, so it is worked out again for
    // each print.
    m_printSupport->offerEveryPage(*device, ReportPageCount(*device, shown));
    platform::PrintSupport &support = *m_printSupport;
    m_services.Print(m_window, *device, [&support, &shown](QPrinter &printed) {
        PrintReport(printed, support.takeJob(printed), shown);
    });
}

void GraphReader::previewReport()
{
    if (!m_readout) {
        return;
    }
    const Report shown = report();
    QPrinter *device = printer();
    if (device == nullptr) {
        return;
    }
    // The preview shows every page; printing from it asks for the range anew.
    m_printSupport->chooseEveryPage(*device);
    platform::PrintSupport &support = *m_printSupport;
    m_services.Preview(m_window, *device, [&support, &shown](QPrinter &printed) {
        PrintReport(printed, support.takeJob(printed), shown);
    });
}

void GraphReader::saveReport()
{
    if (!m_readout) {
        return;
    }
    // The path goes unused, as a report has just one format.
    saveFile(reportFile(), defaultReportPath(), m_reportFolder,
             [this](QIODevice &file, const QString &) { return WriteReportPdf(file, report()); });
}

// Shared by pictures and reports; each passes its own lastFolder, so the two remember their
// folders separately.
void GraphReader::saveFile(const SavedFile &kind, const QString &defaultPath, QString &lastFolder,
                           const PathWriter &write)
{
    // A folder removed since is no place to start.
    QString start = !lastFolder.isEmpty() && QFileInfo(lastFolder).isDir()
                        ? QDir(lastFolder).filePath(QFileInfo(defaultPath).fileName())
                        : defaultPath;
    QString path;
    for (;;) {
        const QString chosen =
            m_services.GetSaveFileName(m_window, kind.title, start, kind.filter, kind.suffix);
        if (chosen.isEmpty()) {
            return;
        }
        path = kind.writtenName ? kind.writtenName(chosen) : chosen;
        // If the name gained a suffix and that file already exists, the dialog opens again with
        // the full name. Choosing "график" beside an existing "график.png" offers "график.png";
        // accepting it leaves the name unchanged and the loop ends.
        if (path == chosen || !QFileInfo::exists(path)) {
            break;
        }
        start = path;
    }
    const std::optional<QString> failure =
        m_services.SaveFile(path, [&](QIODevice &file) { return write(file, path); });
    if (!failure) {
        // Remembered only after a successful save, so a folder that failed isn't offered next
        // time.
        lastFolder = QFileInfo(path).absolutePath();
        return;
    }
    // Both texts go through one arg() call, so a "%2" within the path isn't taken for a
    // placeholder.
    m_services.MsgBox(
        m_window,
        kind.failurePrompt.arg(platform::ShortenedPath(QDir::toNativeSeparators(path)),
                               platform::RussianReason(*failure)),
        platform::MsgBoxButtons::OkExclamation, tr("Ошибка при сохранении"));
}

} // namespace app
