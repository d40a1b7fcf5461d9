#include "platform/controls.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace platform {

namespace {

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The keypad Enter arrives with KeypadModifier; it is the same key.
Qt::KeyboardModifiers modifiersOf(const QKeyEvent *event)
{
    return event->modifiers() & ~Qt::KeypadModifier;
}

} // namespace

TextBox::TextBox(QWidget *parent) : QLineEdit(parent) {}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(event)) {
        const Qt::KeyboardModifiers modifiers = modifiersOf(event);
        if ((modifiers & ~Qt::ShiftModifier) == Qt::NoModifier) {
            emit KeyPress(EnterKeyAscii);
        } else if (modifiers == Qt::ControlModifier) {
            emit KeyPress(CtrlEnterKeyAscii);
        }
    } else if (!event->text().isEmpty()) {
        emit KeyPress(event->text().front().unicode());
    }
    QLineEdit::keyPressEvent(event);
}

CommandButton::CommandButton(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(false);
    setDefault(false);
}

void CommandButton::keyPressEvent(QKeyEvent *event)
{
    // Any modifier makes it no press.
    const bool plain = modifiersOf(event) == Qt::NoModifier;
    if (isEnter(event) && plain && !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

Frame::Frame(const QString &caption, QWidget *parent) : QWidget(parent), m_caption(caption)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
}

void Frame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QFontMetrics metrics = fontMetrics();
    const int top = metrics.height() / 2;
    const QRect border = rect().adjusted(0, top, -1, -1);

    // Etched: a dark line with a light one just inside it.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawRect(border.adjusted(0, 0, -1, -1));
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(border.adjusted(1, 1, 0, 0));

    const int left = 6;
    const int textWidth = metrics.horizontalAdvance(m_caption);
    const QRect captionRect(left, 0, std::min(textWidth + 4, width() - 2 * left), metrics.height());
    painter.fillRect(captionRect, palette().color(QPalette::Button));
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(captionRect.adjusted(2, 0, 0, 0),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_caption);
}

Label::Label(QWidget *parent) : QLabel(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    setFrameShape(QFrame::NoFrame);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

void Label::fitCaptionToWidth()
{
    QFont narrowed = font();
    for (int stretch = 100; stretch >= 75; stretch -= 1) {
        narrowed.setStretch(stretch);
        if (QFontMetrics(narrowed).horizontalAdvance(text()) <= width()) {
            break;
        }
    }
    if (narrowed.stretch() != 100) {
        setFont(narrowed);
    }
}

} // namespace platform
