// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "platform/canvas.h"
#include "platform/readout_overlay.h"

#include <QFrame>
#include <QImage>
#include <QPointF>
#include <QString>

#include <optional>

namespace platform {

// What reads a picture for its user: told of the pointer, the keys and the menu request
// over the picture box, it answers with the box's readout.
class PictureReader
{
public:
    // The keys that move a readout from vertex to vertex.
    enum class Move
    {
        Previous,
        Next,
        First,
        Last,
        PageBack,
        PageForward
    };

    virtual ~PictureReader() = default;

    // The pointer over the picture box, in the box's own coordinates.
    virtual void pointerMoved(QPointF position) = 0;
    virtual void pointerLeft() = 0;
    // False when there is nothing to move over; the key then goes on as unused.
    virtual bool keyMove(Move move) = 0;
    // The context menu, to be opened at a global position.
    virtual void menuRequested(QPoint globalPosition) = 0;
};

// A sunken frame that shows a Canvas in its inner area, kept at the inner area's size and
// the screen's device pixel ratio; the drawing survives being covered or minimised.
class PictureBox : public QFrame
{
    Q_OBJECT
public:
    // fixedRatio: the canvas's device pixel ratio instead of the screen's (0 follows the
    // screen), so that high-density output can be seen offscreen.
    explicit PictureBox(QWidget *parent = nullptr, qreal fixedRatio = 0);

    // The drawing. Drawn on directly, it is shown by showDrawing: draw a command on a page.
    [[nodiscard]] Canvas &canvas() { return m_canvas; }
    [[nodiscard]] const Canvas &canvas() const { return m_canvas; }
    // Repaints what the canvas changed on sight since the last call (a page shown, whole).
    void showDrawing();
    // Clears the canvas (Canvas::Cls) and removes the readout.
    void Cls();

    // The readout over the canvas (see ReadoutOverlay); Cls removes it.
    void showReadout(float x, float y, const QString &text, std::optional<QPointF> pointer);
    void hideReadout();
    [[nodiscard]] bool readoutShown() const { return m_readout.has_value(); }
    [[nodiscard]] QString readoutText() const;
    // Where the readout sits, in the box's coordinates: the ring's centre and the text's box.
    [[nodiscard]] QPointF readoutPoint() const;
    [[nodiscard]] QRect readoutTextRect() const;

    // The user x under a point in the box's coordinates (the centre of its pixel).
    [[nodiscard]] double userXAt(QPointF position) const;

    // Receives the pointer, the keys and menu requests; null for none. Not owned.
    void setReader(PictureReader *reader) { m_reader = reader; }

    // The focus rectangle, in the box's own coordinates: just inside the border.
    [[nodiscard]] QRect focusRect() const { return contentsRect(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    // Its border in an inactive window drawn as in an active one (DrawnAsActive).
    void initStyleOption(QStyleOptionFrame *option) const override;

private:
    [[nodiscard]] qreal ratio() const;
    void fitCanvas();
    // Where a menu opened from the keyboard appears: on the readout, or mid-picture.
    [[nodiscard]] QPoint menuPoint() const;

    qreal m_fixedRatio;
    Canvas m_canvas;
    std::optional<ReadoutOverlay> m_readout;
    PictureReader *m_reader = nullptr;
};

} // namespace platform
