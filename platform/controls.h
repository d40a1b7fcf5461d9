#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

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

// An opaque, unframed, left-aligned label of fixed size on the 3-D face colour.
class Label : public QLabel
{
    Q_OBJECT
public:
    explicit Label(QWidget *parent = nullptr);
};

} // namespace platform
