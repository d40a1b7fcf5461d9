// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

class QKeyEvent;
class QPainter;
class QStyleOptionButton;
class QStyleOptionFrame;

namespace platform {

// The character code of Enter, alone or with Shift.
inline constexpr int EnterKeyAscii = 13;

// A text box. KeyPress carries the key's character code before the key reaches the text:
// EnterKeyAscii for Enter and Shift+Enter, a line feed (10) for Ctrl+Enter, none with Alt.
// Change is QLineEdit::textChanged, which also fires on setText.
// A paste inserts the clipboard's first line only, the way a one-line field takes a
// copied cell ("1000\n"); the keypad's decimal key types the program's decimal point.
class TextBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

    // Inserts the first line of the clipboard's text at the cursor, over the selection.
    void pasteFirstLine();

signals:
    void KeyPress(int keyAscii);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    // Its frame in an inactive window drawn as in an active one (DrawnAsActive).
    void initStyleOption(QStyleOptionFrame *option) const override;

private:
    bool typeKeypadDecimalAsPoint(QKeyEvent *event);
};

// A push button that is never a default button and that Enter presses like Space
// while it has the focus. The focus shows as a dotted rectangle inside the button.
class CommandButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CommandButton(QWidget *parent = nullptr);

    // The focus rectangle, in the button's own coordinates.
    [[nodiscard]] QRect focusRect() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void initStyleOption(QStyleOptionButton *option) const override;
};

// A frame: an etched border with its caption set into the top edge. Its children are
// placed from its outer top-left corner; disabling it keeps them from focus and input.
// Screen readers see it as a grouping named by its caption.
class Frame : public QWidget
{
    Q_OBJECT
public:
    explicit Frame(const QString &caption, QWidget *parent = nullptr);

    [[nodiscard]] QString caption() const { return m_caption; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_caption;
};

// An opaque, unframed, left-aligned label of fixed size on the 3-D face colour.
class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);

    // A stand-in face can be wider than the one the layout was made for: narrow the font
    // just enough that the caption fits the label's fixed width on one line.
    void fitCaptionToWidth();

    // Fits the caption whenever it shows: as the label is shown with a caption, and as its
    // caption changes while shown. A label hidden or blank at first measures nothing (each
    // stretch tried is a font engine of its own) until it has a caption to show.
    void setFitsCaptionToWidth(bool fits);

    // QLabel's setText, and screen readers told when the label comes into their tree or
    // leaves it: a label without text is left out (LeaveEmptyLabelsOut).
    void setText(const QString &text);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fitIfShown();

    bool m_fitsCaption = false;
    bool m_narrowed = false; // the font's stretch is the fit's own
    QString m_fittedCaption;
};

// Screen readers see no label of `container` (a plain widget of labels and controls) that
// has no text; frames leave theirs out as well.
void LeaveEmptyLabelsOut(QWidget *container);

// A dotted 1-pixel rectangle on r's edge pixels, every other pixel set: the focus cue of
// the controls that draw their own.
void DrawDottedRect(QPainter &painter, const QRect &r, const QColor &color);

} // namespace platform
