#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace platform {

inline constexpr int TwipsPerPixel = 15; // 1440 twips an inch at 96 dpi

// Twips to logical pixels; Qt's device-pixel-ratio scaling takes it from there.
[[nodiscard]] constexpr int TwipsToPixels(int twips)
{
    return twips / TwipsPerPixel;
}

// The character code of Enter, alone or with Shift.
inline constexpr int EnterKeyAscii = 13;
// Ctrl+Enter gives a line feed instead.
inline constexpr int CtrlEnterKeyAscii = 10;

// A text box. KeyPress carries the key's character code before the key reaches the text:
// EnterKeyAscii for Enter and Shift+Enter, CtrlEnterKeyAscii for Ctrl+Enter, none with Alt.
// Change is QLineEdit::textChanged, which also fires on setText.
class TextBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit TextBox(QWidget *parent = nullptr);

signals:
    void KeyPress(int keyAscii);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A push button that is never a default button and that Enter presses like Space
// while it has the focus.
class CommandButton : public QPushButton
{
    Q_OBJECT
public:
    explicit CommandButton(QWidget *parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};

// A frame: an etched border with its caption set into the top edge. Its children are
// placed from its outer top-left corner; disabling it keeps them from focus and input.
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
};

} // namespace platform
