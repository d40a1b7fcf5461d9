#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QWidget>

namespace platform {

// A text box. KeyPress carries the key's character code (Enter is 13) before the key
// reaches the text; Change is QLineEdit::textChanged, which also fires on setText.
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
