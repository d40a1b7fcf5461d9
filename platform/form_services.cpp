// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/form_services.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGridLayout>
#include <QIcon>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QSpacerItem>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QWidget>

#include <algorithm>

namespace platform {

namespace {

// A dialog's title bar: the title, a window menu and a close button; no minimise or
// maximise button.
constexpr Qt::WindowFlags MsgBoxFlags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// The width a title bar needs to show the whole title beside its buttons: the title in
// the system's title-bar font (window managers often draw it bold, so the wider of the
// two), plus the room the style's title bar leaves for the buttons of these flags.
int titleBarWidth(const QWidget &window, const QString &title)
{
    const QFont titleFont = QFontDatabase::systemFont(QFontDatabase::TitleFont);
    QFont boldTitleFont = titleFont;
    boldTitleFont.setBold(true);
    const int textWidth = std::max(QFontMetrics(titleFont).horizontalAdvance(title),
                                   QFontMetrics(boldTitleFont).horizontalAdvance(title));

    QStyleOptionTitleBar option;
    option.initFrom(&window);
    option.text = title;
    option.titleBarFlags = window.windowFlags();
    option.subControls = QStyle::SC_All;
    const int height = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, &option, &window);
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

} // namespace

void FormServices::SetFocus(QWidget *control)
{
    control->setFocus(Qt::OtherFocusReason);
}

void QtFormServices::MsgBox(QWidget *parent, const QString &prompt, MsgBoxButtons buttons,
                            const QString &title)
{
    QMessageBox box(buttons == MsgBoxButtons::OkExclamation ? QMessageBox::Warning
                                                            : QMessageBox::NoIcon,
                    title, prompt, QMessageBox::Ok, parent, MsgBoxFlags);
    // The one button reads "ОК" alone; some styles would add a stock icon to it.
    QAbstractButton *ok = box.button(QMessageBox::Ok);
    ok->setText(QStringLiteral("ОК"));
    ok->setIcon(QIcon());
    widenForTitle(box, title);
    box.exec();
}

QString QtFormServices::GetSaveFileName(QWidget *parent, const QString &title, const QString &path,
                                        const QString &filter, const QString &suffix)
{
    QFileDialog dialog(parent, title, path, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setDefaultSuffix(suffix);
    if (dialog.exec() != QDialog::Accepted) {
        return {};
    }
    return dialog.selectedFiles().value(0);
}

void QtFormServices::Print(QWidget *parent, QPrinter &printer,
                           const std::function<void(QPrinter &)> &paint)
{
    QPrintDialog dialog(&printer, parent);
    auto *preview = new QPrintPreviewWidget(&printer);
    preview->setWindowTitle(QStringLiteral("Просмотр"));
    preview->setZoomMode(QPrintPreviewWidget::FitInView);
    QObject::connect(preview, &QPrintPreviewWidget::paintRequested, preview,
                     [&paint](QPrinter *shown) { paint(*shown); });
    dialog.setOptionTabs({preview});
    if (dialog.exec() == QDialog::Accepted) {
        paint(printer);
    }
}

void QtFormServices::End()
{
    QCoreApplication::exit(0);
}

} // namespace platform
