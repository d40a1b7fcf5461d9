// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/controls.h"

#include "platform/palette_rule.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

#include <algorithm>

namespace platform {

namespace {

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The keypad's decimal key on X11 and Wayland: layouts that give it a plain comma or another
// character drop the keypad modifier, and only this code tells it from the main keyboard's.
constexpr quint32 KeypadDecimalKeyCode = 91;

bool isKeypadDecimal(const QKeyEvent *event)
{
    // With Num Lock off the key is Delete and types nothing; on other systems the same
    // code can be a keypad digit.
    const QString text = event->text();
    if (text.size() != 1 || !text.front().isPrint() || text.front().isDigit()) {
        return false;
    }
    if (event->modifiers() & Qt::KeypadModifier) {
        return event->key() == Qt::Key_Comma || event->key() == Qt::Key_Period;
    }
    return event->nativeScanCode() == KeypadDecimalKeyCode;
}

QString firstLine(const QString &text)
{
    const auto end = std::find_if(text.cbegin(), text.cend(), [](QChar c) {
        return c == u'\n' || c == u'\r' || c == QChar::LineSeparator ||
               c == QChar::ParagraphSeparator;
    });
    return QString(text.cbegin(), end - text.cbegin());
}

// QLineEdit's menu names each entry's shortcut after a tab, in every language alike.
bool isPasteEntry(const QAction *action)
{
    const QString paste = QKeySequence(QKeySequence::Paste).toString(QKeySequence::NativeText);
    return !paste.isEmpty() && action->text().section(u'\t', 1) == paste;
}

// A container whose children a screen reader sees without the labels that have no text: an
// empty label is nothing to read, and a nameless one is a riddle.
class ContainerAccessible : public QAccessibleWidget
{
public:
    ContainerAccessible(QWidget *container, QAccessible::Role role)
        : QAccessibleWidget(container, role)
    {
    }

    int childCount() const override { return int(shownChildren().size()); }

    QAccessibleInterface *child(int index) const override
    {
        const QList<QAccessibleInterface *> children = shownChildren();
        return index >= 0 && index < children.size() ? children[index] : nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return int(shownChildren().indexOf(const_cast<QAccessibleInterface *>(child)));
    }

private:
    QList<QAccessibleInterface *> shownChildren() const
    {
        QList<QAccessibleInterface *> children;
        const int all = QAccessibleWidget::childCount();
        for (int i = 0; i < all; ++i) {
            QAccessibleInterface *child = QAccessibleWidget::child(i);
            const auto *label = child ? qobject_cast<const Label *>(child->object()) : nullptr;
            if (child && (label == nullptr || !label->text().isEmpty())) {
                children.append(child);
            }
        }
        return children;
    }
};

const char *const LeavesEmptyLabelsOut = "accrualLeavesEmptyLabelsOut";

QAccessibleInterface *containerAccessibleFactory(const QString &, QObject *object)
{
    auto *widget = qobject_cast<QWidget *>(object);
    if (widget != nullptr && widget->property(LeavesEmptyLabelsOut).toBool()) {
        return new ContainerAccessible(widget, QAccessible::Client);
    }
    return nullptr;
}

class FrameAccessible : public ContainerAccessible
{
public:
    explicit FrameAccessible(Frame *frame) : ContainerAccessible(frame, QAccessible::Grouping) {}

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return static_cast<const Frame *>(widget())->caption();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *frameAccessibleFactory(const QString &, QObject *object)
{
    if (auto *frame = qobject_cast<Frame *>(object)) {
        return new FrameAccessible(frame);
    }
    return nullptr;
}

// Ctrl+Enter gives a line feed instead of Enter's code.
constexpr int CtrlEnterKeyAscii = 10;

// The keypad Enter arrives with KeypadModifier; it is the same key.
Qt::KeyboardModifiers modifiersOf(const QKeyEvent *event)
{
    return event->modifiers() & ~Qt::KeypadModifier;
}

} // namespace

// Every second pixel of the outline, as whole pixels: a dash pattern would be stretched
// or smoothed at other scales.
void DrawDottedRect(QPainter &painter, const QRect &r, const QColor &color)
{
    const auto dot = [&](int x, int y) {
        if ((x + y) % 2 == 0) {
            painter.fillRect(x, y, 1, 1, color);
        }
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        dot(x, r.top());
        dot(x, r.bottom());
    }
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        dot(r.left(), y);
        dot(r.right(), y);
    }
}

TextBox::TextBox(QWidget *parent) : QLineEdit(parent)
{
    KeepPaletteRule(this);
}

void TextBox::initStyleOption(QStyleOptionFrame *option) const
{
    QLineEdit::initStyleOption(option);
    DrawnAsActive(*option);
}

void TextBox::keyPressEvent(QKeyEvent *event)
{
    if (typeKeypadDecimalAsPoint(event)) {
        return;
    }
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
    if (event->matches(QKeySequence::Paste)) {
        event->accept();
        pasteFirstLine();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// The keypad's decimal key goes on as the key of a point, KeyPress included.
bool TextBox::typeKeypadDecimalAsPoint(QKeyEvent *event)
{
    if (!isKeypadDecimal(event) || event->text() == QLatin1String(".")) {
        return false;
    }
    QKeyEvent point(event->type(), Qt::Key_Period, event->modifiers(), event->nativeScanCode(),
                    event->nativeVirtualKey(), event->nativeModifiers(), QStringLiteral("."),
                    event->isAutoRepeat(), event->count());
    keyPressEvent(&point);
    event->setAccepted(point.isAccepted());
    return true;
}

void TextBox::pasteFirstLine()
{
    if (isReadOnly()) {
        return;
    }
    const QString line = firstLine(QGuiApplication::clipboard()->text(QClipboard::Clipboard));
    if (!line.isEmpty() || hasSelectedText()) {
        insert(line);
    }
}

void TextBox::mouseReleaseEvent(QMouseEvent *event)
{
    // The middle button pastes the X11 selection.
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (event->button() == Qt::MiddleButton && clipboard->supportsSelection() && !isReadOnly()) {
        deselect();
        insert(firstLine(clipboard->text(QClipboard::Selection)));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

void TextBox::contextMenuEvent(QContextMenuEvent *event)
{
    QMenu *menu = createStandardContextMenu();
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (QAction *action : menu->actions()) {
        if (isPasteEntry(action)) {
            disconnect(action, &QAction::triggered, this, nullptr);
            connect(action, &QAction::triggered, this, &TextBox::pasteFirstLine);
        }
    }
    menu->popup(event->globalPos());
}

CommandButton::CommandButton(QWidget *parent) : QPushButton(parent)
{
    setAutoDefault(false);
    setDefault(false);
    KeepPaletteRule(this);
}

void CommandButton::initStyleOption(QStyleOptionButton *option) const
{
    QPushButton::initStyleOption(option);
    DrawnAsActive(*option);
}

QRect CommandButton::focusRect() const
{
    constexpr int inset = 3;
    return rect().adjusted(inset, inset, -inset, -inset);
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

void CommandButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // The style's own focus cue is a faint tint; the dotted rectangle takes its place.
    option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_PushButton, option);
    if (!hasFocus()) {
        return;
    }
    DrawDottedRect(painter, focusRect(), palette().color(QPalette::ButtonText));
}

Frame::Frame(const QString &caption, QWidget *parent) : QWidget(parent), m_caption(caption)
{
    static const bool accessibleAsGrouping = [] {
        QAccessible::installFactory(frameAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleAsGrouping);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);
    KeepPaletteRule(this);
}

void Frame::paintEvent(QPaintEvent *)
{
    // palette() is in the disabled group while the frame is disabled.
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
    KeepPaletteRule(this);
}

void Label::setFitsCaptionToWidth(bool fits)
{
    m_fitsCaption = fits;
    fitIfShown();
}

void Label::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    fitIfShown();
}

void Label::fitIfShown()
{
    if (m_fitsCaption && isVisible() && !text().isEmpty() && text() != m_fittedCaption) {
        fitCaptionToWidth();
    }
}

void Label::setText(const QString &text)
{
    const bool wasEmpty = this->text().isEmpty();
    QLabel::setText(text);
    fitIfShown();
    if (wasEmpty == text.isEmpty()) {
        return;
    }
    // Its container's children change for a screen reader.
    QAccessibleEvent event(this, text.isEmpty() ? QAccessible::ObjectDestroyed
                                                : QAccessible::ObjectCreated);
    QAccessible::updateAccessibility(&event);
}

void LeaveEmptyLabelsOut(QWidget *container)
{
    static const bool installed = [] {
        QAccessible::installFactory(containerAccessibleFactory);
        return true;
    }();
    Q_UNUSED(installed);
    container->setProperty(LeavesEmptyLabelsOut, true);
    // An interface made before (setting a title makes one on Qt 6.8) is made anew, through
    // the factory.
    if (QAccessibleInterface *made = QAccessible::queryAccessibleInterface(container)) {
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    }
}

void Label::fitCaptionToWidth()
{
    // Each stretch is a font engine of its own, the dearest thing at the window's start, so
    // the search asks few: the caption's advance never shrinks as the stretch grows, and grows
    // nearly in proportion, so the widest stretch that fits lies next to the proportional one.
    constexpr int Widest = 100;
    constexpr int Narrowest = 75;
    QFont narrowed = font();
    if (m_narrowed) {
        narrowed.setStretch(QFont::AnyStretch);
    }
    const QString caption = text();
    m_fittedCaption = caption;
    const auto fits = [&](int stretch) {
        narrowed.setStretch(stretch);
        return QFontMetrics(narrowed).horizontalAdvance(caption) <= width();
    };
    const int full = QFontMetrics(narrowed).horizontalAdvance(caption);
    if (full <= width()) {
        if (m_narrowed) {
            m_narrowed = false;
            setFont(narrowed);
        }
        return;
    }
    // An advance fits while it rounds to the width, so the proportional stretch is taken from
    // the unrounded advance and the width's half pixel: more often the one that fits last,
    // which saves trying the stretch below it.
    const double exact = QFontMetricsF(narrowed).horizontalAdvance(caption);
    int stretch =
        std::clamp(int(Widest * (width() + 0.5) / std::max(exact, 1.0)), Narrowest, Widest - 1);
    if (fits(stretch)) {
        while (stretch < Widest - 1 && fits(stretch + 1)) {
            ++stretch;
        }
    } else {
        while (stretch > Narrowest && !fits(--stretch)) {
        }
    }
    narrowed.setStretch(stretch);
    m_narrowed = true;
    setFont(narrowed);
}

} // namespace platform
