// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "app/report/report.h"
#include "app/window/graph_readout.h"
#include "platform/form_services.h"
#include "platform/picture_box.h"

#include <QObject>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QMenu;
class QPrinter;
class QWidget;

namespace platform {
class PrintSupport;
}

namespace app {

// Reads the graph on a picture box for its user. The pointer shows the vertex nearest to its
// period; Left, Right, Home, End, Page Up and Page Down move the same readout from vertex to
// vertex and end the picture's accessible description with it. The context menu copies the
// picture, saves it in the format its name's suffix names where Qt writes it, else as PNG with
// .png added (the file name asked through the services, a failed write reported in a message
// box) and copies the values table; below a separator it prints the graph's report (report.h)
// through the services' print dialog, previews it in the services' preview window or saves it
// as PDF. Print and preview share one printer for the reader's life, so the printer and its
// options chosen once stay chosen. Without a graph the keys do nothing and the menu's entries
// are disabled.
class GraphReader : public QObject, public platform::PictureReader
{
    Q_OBJECT
public:
    // The menu and its actions live on the picture; message boxes and the save dialog
    // open over `window`.
    GraphReader(platform::PictureBox &picture, platform::FormServices &services, QWidget *window);
    ~GraphReader() override;

    // A graph of vertexCount vertices now on the picture, drawn from the texts `typed`;
    // `description` becomes the picture's accessible description, to which the keys add the
    // vertex read. Clearing removes it.
    void showGraph(const core::GraphSetup &setup, std::uint64_t vertexCount,
                   const input::TermTexts &typed, const QString &description);
    // The picture was cleared.
    void clearGraph();

    [[nodiscard]] bool hasGraph() const { return m_readout.has_value(); }
    [[nodiscard]] QMenu *menu() const { return m_menu; }
    [[nodiscard]] QAction *copyImageAction() const { return m_copyImage; }
    [[nodiscard]] QAction *saveImageAction() const { return m_saveImage; }
    [[nodiscard]] QAction *copyValuesAction() const { return m_copyValues; }
    [[nodiscard]] QAction *printAction() const { return m_print; }
    [[nodiscard]] QAction *previewAction() const { return m_preview; }
    [[nodiscard]] QAction *saveReportAction() const { return m_saveReport; }
    // Where the save dialog starts: «график.png» in the pictures folder, in the home folder
    // when there is none.
    [[nodiscard]] static QString defaultImagePath();
    // «отчёт.pdf» in the documents folder, in the home folder when there is none.
    [[nodiscard]] static QString defaultReportPath();

    void pointerMoved(QPointF position) override;
    void pointerLeft() override;
    bool keyMove(Move move) override;
    void menuRequested(QPoint globalPosition) override;

    // A kind of file the menu saves: the dialog's title, filter and suffix, the failure box's
    // prompt, with the path as %1 and the reason as %2, and the name a chosen name is
    // written under (none: the chosen one).
    struct SavedFile
    {
        QString title;
        QString filter;
        QString suffix;
        QString failurePrompt;
        QString (*writtenName)(const QString &chosen) = nullptr;
    };
    // Fills the file being saved as `path`. Returns the error, or nothing on success.
    using PathWriter = std::function<std::optional<QString>(QIODevice &file, const QString &path)>;

private:
    void showVertex(std::int64_t index, std::optional<QPointF> pointer);
    void enableActions();
    void copyImage();
    void saveImage();
    void copyValues();
    void printReport();
    void previewReport();
    void saveReport();
    // The one printer, made on first use by the print module: the report's title, portrait,
    // its margins. Null, a box having told why, when the module cannot be opened.
    QPrinter *printer();
    // Asks where to save, from defaultPath or from the same name in lastFolder, and saves
    // through the services; a box tells why a save failed, whichever step it failed at. A
    // file saved sets lastFolder to its folder. A written name that differs from the chosen
    // one and names a file already there opens the dialog again on it, which asks before
    // replacing it.
    void saveFile(const SavedFile &kind, const QString &defaultPath, QString &lastFolder,
                  const PathWriter &write);
    // The report of the graph shown, dated now (or SOURCE_DATE_EPOCH).
    [[nodiscard]] Report report() const;

    platform::PictureBox &m_picture;
    platform::FormServices &m_services;
    QWidget *m_window;
    QMenu *m_menu;
    QAction *m_copyImage;
    QAction *m_saveImage;
    QAction *m_copyValues;
    QAction *m_print;
    QAction *m_preview;
    QAction *m_saveReport;
    platform::PrintSupport *m_printSupport = nullptr;
    std::shared_ptr<QPrinter> m_printer;
    std::optional<GraphReadout> m_readout;
    core::GraphSetup m_setup;
    input::TermTexts m_typed;
    std::int64_t m_index = 0;
    QString m_description;
    // Where the user last saved a picture and a report, while the window is open.
    QString m_imageFolder;
    QString m_reportFolder;
};

} // namespace app
