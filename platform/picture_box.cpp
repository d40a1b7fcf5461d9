// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/picture_box.h"

#include "platform/controls.h"
#include "platform/palette_rule.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QContextMenuEvent>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStyleOptionFrame>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

// Classic width of the sunken 3-D border around the drawing area.
constexpr int BorderWidth = 2;

// Qt asks its installed factories in turn about an object; null for one that is not a PictureBox
// lets it go on to the next. The cast decides, so the class name is not needed. Qt owns the
// returned interface.
QAccessibleInterface *pictureAccessibleFactory(const QString &, QObject *object)
{
    if (auto *box = qobject_cast<PictureBox *>(object)) {
        return new QAccessibleWidget(box, QAccessible::Chart);
    }
    return nullptr;
}

// Nothing comes back for a key that is no move, and keyPressEvent then passes it on.
std::optional<PictureReader::Move> moveOf(const QKeyEvent *event)
{
    // Arrows and paging keys on the numeric pad carry KeypadModifier, so it is masked out; with
    // Shift, Ctrl or Alt held the key is no move.
    if ((event->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier) {
        return std::nullopt;
    }
    switch (event->key()) {
    case Qt::Key_Left:
        return PictureReader::Move::Previous;
    case Qt::Key_Right:
        return PictureReader::Move::Next;
    case Qt::Key_Home:
        return PictureReader::Move::First;
    case Qt::Key_End:
        return PictureReader::Move::Last;
    case Qt::Key_PageUp:
        return PictureReader::Move::PageBack;
    case Qt::Key_PageDown:
        return PictureReader::Move::PageForward;
    default:
        return std::nullopt;
    }
}

// Reads the palette's current colour group, so a disabled box gives the canvas the disabled
// colours. Options not set here keep their defaults.
Canvas::Options coloursOf(const QPalette &palette)
{
    Canvas::Options options;
    options.background = palette.color(QPalette::Button).rgb();
    options.foreground = palette.color(QPalette::ButtonText).rgb();
    return options;
}

} // namespace

// A negative ratio counts as 0. m_fixedRatio must stay declared before m_canvas, whose initialiser
// calls ratio().
PictureBox::PictureBox(QWidget *parent, qreal fixedRatio)
    : QFrame(parent), m_fixedRatio(fixedRatio > 0 ? fixedRatio : 0),
      m_canvas(contentsRect().size(), ratio(), coloursOf(palette()))
{
    // Runs for the first box only, which installs the factory once for the process.
    static const bool accessibleAsChart = [] {
        QAccessible::installFactory(pictureAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleAsChart);
    // Without tracking, Qt reports moves only while a button is held, and the reader would miss a
    // hovering pointer.
    setMouseTracking(true);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(BorderWidth);
    // The border's dark edge is the palette's outline.
    KeepPaletteRule(this);
    // The canvas was built before the frame had its border, which has since narrowed contentsRect.
    fitCanvas();
}

void PictureBox::initStyleOption(QStyleOptionFrame *option) const
{
    // The base goes first: it fills in the palette and state that DrawnAsActive then changes.
    QFrame::initStyleOption(option);
    DrawnAsActive(*option);
}

void PictureBox::Cls()
{
    m_canvas.Cls();
    m_readout.reset();
    update(contentsRect());
}

void PictureBox::showDrawing()
{
    // The damage is in the canvas's coordinates, whose origin is the inner area's corner. With
    // that corner at (2, 2), damage at (10, 5) is repainted at (12, 7), clipped so that it stays
    // off the border.
    const QRect damage = m_canvas.takeDamage();
    if (!damage.isEmpty()) {
        update(damage.translated(contentsRect().topLeft()) & contentsRect());
    }
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    // A move to a screen of another scale need not resize the box, so the ratio is compared at
    // each paint, before the image is fetched. A fixed ratio skips this.
    if (m_fixedRatio == 0 && !qFuzzyCompare(m_canvas.ratio(), devicePixelRatioF())) {
        fitCanvas();
    }
    const QRect inner = contentsRect();
    // Only the exposed part of the inner area is drawn; when just the border was exposed, the
    // frame above was all there was to paint.
    const QRect target = event->rect() & inner;
    if (target.isEmpty()) {
        return;
    }
    QPainter painter(this);
    // A canvas of one blank colour is filled directly, with no image fetched.
    if (const std::optional<QRgb> blank = m_canvas.shownBlankColour()) {
        painter.fillRect(QRectF(target), QColor(*blank));
    } else {
        const QImage &image = m_canvas.shownImage();
        const qreal ratio = image.devicePixelRatio();
        // The source is in image pixels, the target in the box's units. At ratio 2 with the inner
        // corner at (2, 2), a 30 by 20 target at (12, 7) takes 60 by 40 pixels from (20, 10).
        const QRectF source(QPointF(target.topLeft() - inner.topLeft()) * ratio,
                            QSizeF(target.size()) * ratio);
        painter.drawImage(QRectF(target), image, source);
    }
    // What follows lies over the drawing on screen only; the image never holds it.
    painter.setClipRect(target);
    // While a page is open the readout is kept but not painted, so readoutShown can be true with
    // nothing on screen.
    if (m_readout && !m_canvas.pageOpen()) {
        m_readout->paint(painter, m_canvas, inner, QFontMetricsF(font(), this), palette());
    }
    if (hasFocus()) {
        DrawDottedRect(painter, focusRect(), palette().color(QPalette::ButtonText));
    }
}

void PictureBox::showReadout(float x, float y, const QString &text, std::optional<QPointF> pointer)
{
    m_readout.emplace(x, y, text, pointer);
    // The whole inner area is repainted, which covers both the old readout's place and the new
    // one's.
    update(contentsRect());
}

void PictureBox::hideReadout()
{
    // Without a readout nothing is repainted, so repeated calls cost nothing.
    if (m_readout) {
        m_readout.reset();
        update(contentsRect());
    }
}

QString PictureBox::readoutText() const
{
    return m_readout ? m_readout->text() : QString();
}

// Worked out from the canvas and inner area as they are now, not stored, so it holds after a
// resize. A null point when there is no readout.
QPointF PictureBox::readoutPoint() const
{
    return m_readout ? m_readout->ringCentre(m_canvas, contentsRect()) : QPointF();
}

QRect PictureBox::readoutTextRect() const
{
    return m_readout ? m_readout->textRect(m_canvas, contentsRect(), QFontMetricsF(font(), this))
                     : QRect();
}

double PictureBox::userXAt(QPointF position) const
{
    // Takes off the border: with the inner area starting at 2, x = 12 in the box is 10 on the
    // canvas.
    return m_canvas.userXAt(position.x() - contentsRect().left());
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    QFrame::mouseMoveEvent(event);
    if (m_reader != nullptr) {
        m_reader->pointerMoved(event->position());
    }
}

void PictureBox::leaveEvent(QEvent *event)
{
    QFrame::leaveEvent(event);
    if (m_reader != nullptr) {
        m_reader->pointerLeft();
    }
}

// The reader is asked first. A move it refuses, like any key not used here, reaches the base
// class, which leaves it to the parent widget.
void PictureBox::keyPressEvent(QKeyEvent *event)
{
    if (m_reader != nullptr) {
        if (const std::optional<PictureReader::Move> move = moveOf(event);
            move && m_reader->keyMove(*move)) {
            event->accept();
            return;
        }
        // Shift must be the only modifier; Ctrl+Shift+F10 goes on to the base class.
        if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
            event->accept();
            m_reader->menuRequested(mapToGlobal(menuPoint()));
            return;
        }
    }
    QFrame::keyPressEvent(event);
}

void PictureBox::contextMenuEvent(QContextMenuEvent *event)
{
    if (m_reader == nullptr) {
        QFrame::contextMenuEvent(event);
        return;
    }
    event->accept();
    // From the keyboard the pointer may be anywhere; the menu opens on the picture.
    m_reader->menuRequested(event->reason() == QContextMenuEvent::Mouse ? event->globalPos()
                                                                        : mapToGlobal(menuPoint()));
}

// In the box's coordinates; callers map it to the screen.
QPoint PictureBox::menuPoint() const
{
    const QRect inner = contentsRect();
    if (!m_readout) {
        return inner.center();
    }
    // The pixel that holds the ring's centre, as the ring is drawn on it.
    const QPointF centre = readoutPoint();
    const QPoint point(int(std::floor(centre.x())), int(std::floor(centre.y())));
    // The ring's centre may lie outside the inner area, and the menu is to open on the picture.
    // Floor keeps to the pixel on both sides of zero: 12.7 gives 12, and -0.4 gives -1, which is
    // then clamped to the left edge.
    return {std::clamp(point.x(), inner.left(), inner.right()),
            std::clamp(point.y(), inner.top(), inner.bottom())};
}

void PictureBox::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    // Puts up the dotted focus rectangle, which paintEvent draws only while the box has the focus.
    update(contentsRect());
}

void PictureBox::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    // A readout the keys put up goes with the focus, but stays under the menu it opened;
    // the pointer's stays while it hovers.
    if (m_readout && !m_readout->followsPointer() && event->reason() != Qt::PopupFocusReason) {
        // The update below takes it off the screen together with the focus rectangle. The reader
        // is not told.
        m_readout.reset();
    }
    update(contentsRect());
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    fitCanvas();
}

void PictureBox::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // The canvas works with colours handed to it, so a new palette has to be passed on. The
        // filter set by KeepPaletteRule runs before this handler, so palette() already follows the
        // rule.
        const Canvas::Options colours = coloursOf(palette());
        m_canvas.setColours(colours.background, colours.foreground);
        update(contentsRect());
    }
}

// Called while the constructor is still initialising members, so it may depend on m_fixedRatio and
// the base widget but not on the canvas.
qreal PictureBox::ratio() const
{
    return m_fixedRatio > 0 ? m_fixedRatio : devicePixelRatioF();
}

// Size and ratio are set together here, for the constructor, a resize and a change of screen scale
// alike. A 100 by 80 box whose border takes 2 on each side gets a 96 by 76 canvas.
void PictureBox::fitCanvas()
{
    m_canvas.resize(contentsRect().size(), ratio());
}

} // namespace platform
