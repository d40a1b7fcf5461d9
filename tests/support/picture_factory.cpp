// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "tests/support/picture_factory.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QPalette>
#include <QResizeEvent>

namespace support {

// Makes cleared picture boxes and canvases for tests to draw on, and reads a box's colours from
// its palette. The ratio overload only fills in PictureOptions and forwards, so a box made either
// way goes through the same steps: size, resize event, optional show, Cls.
std::unique_ptr<platform::PictureBox> MakePicture(const PictureOptions &options)
{
    auto box = std::make_unique<platform::PictureBox>(nullptr, options.ratio);
    box->resize(options.size);
    // A hidden widget gets its resize only when shown; hand it over now.
    QResizeEvent resized(box->size(), QSize());
    QCoreApplication::sendEvent(box.get(), &resized);
    if (options.shown) {
        // Qt looks at this attribute when the window is shown, so it has to be set before show().
        box->setAttribute(Qt::WA_DontShowOnScreen);
        box->show();
    }
    box->Cls();
    return box;
}

std::unique_ptr<platform::PictureBox> MakePicture(qreal ratio)
{
    return MakePicture(PictureOptions{Picture1Size, ratio, false});
}

QRgb BackgroundOf(const platform::PictureBox &box)
{
    return box.palette().color(QPalette::Button).rgb();
}

QRgb ForegroundOf(const platform::PictureBox &box)
{
    return box.palette().color(QPalette::ButtonText).rgb();
}

std::unique_ptr<platform::Canvas> MakeCanvas(qreal ratio, bool mergeRepeats)
{
    const QPalette palette = QGuiApplication::palette();
    platform::Canvas::Options options;
    // The same two palette roles as BackgroundOf and ForegroundOf read, so a canvas matches a box
    // that has the application palette.
    options.background = palette.color(QPalette::Button).rgb();
    options.foreground = palette.color(QPalette::ButtonText).rgb();
    options.mergeRepeats = mergeRepeats;
    auto canvas = std::make_unique<platform::Canvas>(Picture1InnerSize, ratio, options);
    canvas->Cls();
    return canvas;
}

} // namespace support
