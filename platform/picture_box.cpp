// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

#include "platform/picture_box.h"

#include "platform/controls.h"
#include "platform/twips.h"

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

#include <algorithm>
#include <bit>
#include <cstdint>
#include <limits>
#include <utility>

namespace platform {

namespace {

// Classic width of the sunken 3-D border around the drawing area.
constexpr int BorderWidth = 2;

// The readout's ring, its distance from the pointer or ring to the text, and the text's margin.
constexpr double RingRadius = 5.0;
constexpr int TextOffset = 14;
constexpr int TextMargin = 3;

QAccessibleInterface *pictureAccessibleFactory(const QString &, QObject *object)
{
    if (auto *box = qobject_cast<PictureBox *>(object)) {
        return new QAccessibleWidget(box, QAccessible::Chart);
    }
    return nullptr;
}

std::optional<PictureReader::Move> moveOf(const QKeyEvent *event)
{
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

} // namespace

PictureBox::PictureBox(QWidget *parent) : QFrame(parent)
{
    static const bool accessibleAsChart = [] {
        QAccessible::installFactory(pictureAccessibleFactory);
        return true;
    }();
    Q_UNUSED(accessibleAsChart);
    setMouseTracking(true);
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(BorderWidth);
    m_background = palette().color(QPalette::Button).rgb();
    m_foreground = palette().color(QPalette::ButtonText).rgb();
    reallocate(m_drawing);
}

void PictureBox::Cls()
{
    m_drawing.raster.fill(m_background);
    setCurrentX(0.0f);
    setCurrentY(0.0f);
    m_readout.reset();
    update(contentsRect());
}

void PictureBox::Scale(float x1, float y1, float x2, float y2)
{
    m_drawing.userScale = true;
    m_drawing.mapping.left = x1;
    m_drawing.mapping.top = y1;
    m_drawing.scaleRight = x2;
    m_drawing.scaleBottom = y2;
    updateMapping(m_drawing);
}

void PictureBox::setDrawWidth(int width)
{
    m_drawing.drawWidth = clampedWidth(width);
    m_drawing.diameter = deviceDiameter(m_drawing, m_drawing.drawWidth);
}

int PictureBox::drawWidth() const
{
    return m_drawing.drawWidth;
}

void PictureBox::Line(float x1, float y1, float x2, float y2, const QColor &color)
{
    const DevicePoint from = m_drawing.mapping.snap(x1, y1);
    const DevicePoint to = m_drawing.mapping.snap(x2, y2);
    paintSegment(from, to, color.rgb());
    moveTo(x2, y2, to);
}

void PictureBox::Line(float x2, float y2)
{
    Drawing &d = m_drawing;
    if (!d.currentSnappedValid) {
        d.currentSnapped = d.mapping.snap(d.currentX, d.currentY);
        d.currentSnappedValid = true;
    }
    const DevicePoint to = d.mapping.snap(x2, y2);
    const bool inPlace = to.x == d.currentSnapped.x && to.y == d.currentSnapped.y;
    if (!inPlace || !d.raster.repeatsLastDot(to, d.diameter, m_foreground)) {
        paintSegment(d.currentSnapped, to, m_foreground);
    }
    moveTo(x2, y2, to);
}

void PictureBox::PSet(float x, float y)
{
    Drawing &d = m_drawing;
    // A curve dots the point it has just reached, whose pixel is known already.
    const bool atCurrent = d.currentSnappedValid && x == d.currentX && y == d.currentY;
    const DevicePoint at = atCurrent ? d.currentSnapped : d.mapping.snap(x, y);
    if (!d.raster.repeatsLastDot(at, d.diameter, m_foreground)) {
        paintSegment(at, at, m_foreground);
    }
    moveTo(x, y, at);
}

PictureBox::CurvePen PictureBox::curve(int dotWidth, int lineWidth)
{
    CurvePen pen;
    pen.m_box = this;
    pen.m_dotWidth = dotWidth;
    pen.m_lineWidth = lineWidth;
    pen.m_dotDiameter = deviceDiameter(m_drawing, clampedWidth(dotWidth));
    pen.m_lineDiameter = deviceDiameter(m_drawing, clampedWidth(lineWidth));
    pen.m_startX = m_drawing.currentX;
    pen.m_startY = m_drawing.currentY;
    return pen;
}

void PictureBox::curveStep(CurvePen &pen, float x, float y)
{
    Drawing &d = m_drawing;
    if (pen.m_repeat == CurvePen::Repeat::Pixel) {
        // Quiet comparisons, as in the pen.
        const double dx = d.mapping.deviceX(x), dy = d.mapping.deviceY(y);
        if (std::islessequal(pen.m_pixel.x, dx) && std::isless(dx, pen.m_pixel.x + 1.0) &&
            std::islessequal(pen.m_pixel.y, dy) && std::isless(dy, pen.m_pixel.y + 1.0)) {
            d.currentX = x;
            d.currentY = y;
            // A pixel that keeps taking vertices is worth the search of its range.
            if (++pen.m_pixelVertices == CurvePen::VerticesBeforeRange) {
                pixelRange(&Mapping::deviceX, d.mapping, x, pen.m_pixel.x, pen.m_fromX, pen.m_toX);
                pixelRange(&Mapping::deviceY, d.mapping, y, pen.m_pixel.y, pen.m_fromY, pen.m_toY);
                pen.m_repeat = CurvePen::Repeat::Range;
            }
            return;
        }
    }
    if (!pen.m_started) {
        // A copy taken before the first vertex starts where the original started.
        setCurrentX(pen.m_startX);
        setCurrentY(pen.m_startY);
        pen.m_started = true;
    }
    setDrawWidth(pen.m_dotWidth);
    PSet(d.currentX, d.currentY);
    setDrawWidth(pen.m_lineWidth);
    Line(x, y);
    // Snapped values are whole numbers; beyond 2^53 the pixel's range may come out empty,
    // which only sends every vertex the long way.
    pen.m_repeat = repeatsVertex(pen.m_dotDiameter, pen.m_lineDiameter) ? CurvePen::Repeat::Pixel
                                                                        : CurvePen::Repeat::No;
    pen.m_pixel = d.currentSnapped;
    pen.m_pixelVertices = 0;
}

void PictureBox::pixelRange(double (Mapping::*device)(float) const, const Mapping &mapping,
                            float at, double p, float &from, float &to)
{
    // Every step of the mapping rounds monotonically, so the singles that land on one pixel
    // form one run of the ordered singles. Integers ordered as the singles they stand for
    // find its two ends exactly: the end next to the inverted mapping, checked and moved a
    // few singles, or else a binary search.
    const auto key = [](float v) {
        const auto bits = std::bit_cast<std::uint32_t>(v);
        const auto magnitude = static_cast<std::int64_t>(bits & 0x7fffffffu);
        return (bits & 0x80000000u) != 0 ? -magnitude : magnitude;
    };
    const auto single = [](std::int64_t k) {
        const auto magnitude = static_cast<std::uint32_t>(k < 0 ? -k : k);
        return std::bit_cast<float>(k < 0 ? magnitude | 0x80000000u : magnitude);
    };
    const auto inside = [&](std::int64_t k) {
        const double v = (mapping.*device)(single(k));
        return std::islessequal(p, v) && std::isless(v, p + 1.0);
    };
    constexpr std::int64_t Largest = 0x7f7fffff; // the largest finite single
    constexpr int Steps = 4;
    const auto search = [&](std::int64_t in, std::int64_t out) {
        if (inside(out)) {
            return out;
        }
        while (in - out > 1 || out - in > 1) {
            const std::int64_t mid = in + (out - in) / 2;
            (inside(mid) ? in : out) = mid;
        }
        return in;
    };
    // The end of the run from `start` towards `bound`, starting from a guess near it.
    const auto end = [&](std::int64_t start, std::int64_t bound, double guess) {
        const std::int64_t dir = bound > start ? 1 : -1;
        if (std::isfinite(guess) && std::fabs(guess) <= std::numeric_limits<float>::max()) {
            std::int64_t k = key(static_cast<float>(guess));
            for (int i = 0; i < Steps && !inside(k); ++i) {
                k -= dir;
            }
            if (inside(k)) {
                for (int i = 0; i < Steps; ++i) {
                    if (k == bound || !inside(k + dir)) {
                        return k;
                    }
                    k += dir;
                }
            }
        }
        return search(start, bound);
    };
    const std::int64_t start = key(at);
    if (!std::isfinite(at) || !inside(start)) {
        // Only the long way then.
        from = 1.0f;
        to = 0.0f;
        return;
    }
    // The user values of the pixel's two edges, were the mapping exact.
    const double origin = (mapping.*device)(0.0f);
    const double scale = (mapping.*device)(1.0f) - origin;
    const double a = (p - origin) / scale, b = (p + 1.0 - origin) / scale;
    from = single(end(start, -Largest, std::min(a, b)));
    to = single(end(start, Largest, std::max(a, b)));
}

float PictureBox::currentX() const
{
    return m_drawing.currentX;
}

float PictureBox::currentY() const
{
    return m_drawing.currentY;
}

void PictureBox::setCurrentX(float x)
{
    m_drawing.currentX = x;
    m_drawing.currentSnappedValid = false;
}

void PictureBox::setCurrentY(float y)
{
    m_drawing.currentY = y;
    m_drawing.currentSnappedValid = false;
}

void PictureBox::BeginPage()
{
    m_shown = m_drawing;
}

void PictureBox::ShowPage()
{
    m_shown.reset();
    update(contentsRect());
}

void PictureBox::DiscardPage()
{
    if (m_shown) {
        m_drawing = std::move(*m_shown);
        m_shown.reset();
    }
    update(contentsRect());
}

QImage PictureBox::image() const
{
    return m_drawing.raster.image();
}

void PictureBox::setMergeRepeats(bool merge)
{
    m_drawing.raster.setMergeRepeats(merge);
}

void PictureBox::reallocateAll()
{
    reallocate(m_drawing);
    if (m_shown) {
        reallocate(*m_shown);
    }
}

void PictureBox::setImageDevicePixelRatio(qreal ratio)
{
    m_fixedRatio = ratio > 0 ? ratio : 0;
    reallocateAll();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_fixedRatio == 0 && !qFuzzyCompare(m_drawing.ratio, devicePixelRatioF())) {
        reallocateAll();
    }
    const QRect inner = contentsRect();
    const QRect target = event->rect() & inner;
    if (target.isEmpty()) {
        return;
    }
    const QImage &image = (m_shown ? *m_shown : m_drawing).raster.image();
    const qreal ratio = image.devicePixelRatio();
    const QRectF source(QPointF(target.topLeft() - inner.topLeft()) * ratio,
                        QSizeF(target.size()) * ratio);
    QPainter painter(this);
    painter.drawImage(QRectF(target), image, source);
    // What follows lies over the drawing on screen only; the image never holds it.
    painter.setClipRect(target);
    if (m_readout && !m_shown) {
        paintReadout(painter);
    }
    if (hasFocus()) {
        DrawDottedRect(painter, focusRect(), palette().color(QPalette::ButtonText));
    }
}

void PictureBox::paintReadout(QPainter &painter) const
{
    painter.save();
    const QPointF point = readoutPoint();
    const QRectF ring(point.x() - RingRadius, point.y() - RingRadius, 2 * RingRadius,
                      2 * RingRadius);
    // A vertex far off the picture (falling sums) gets no ring; only finite, near points are
    // handed to the painter.
    if (QRectF(contentsRect())
            .adjusted(-RingRadius, -RingRadius, RingRadius, RingRadius)
            .contains(point)) {
        // The highlight colour marks it apart from the curve; the text colour around it
        // keeps it plain on a dark background too.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(palette().color(QPalette::Highlight), 2.0));
        painter.drawEllipse(ring);
        painter.setPen(QPen(palette().color(QPalette::ButtonText), 1.0));
        painter.drawEllipse(ring.adjusted(-1.5, -1.5, 1.5, 1.5));
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    const QRect box = readoutTextRect();
    painter.setPen(palette().color(QPalette::ToolTipText));
    painter.setBrush(palette().color(QPalette::ToolTipBase));
    painter.drawRect(box.adjusted(0, 0, -1, -1));
    painter.drawText(box.adjusted(TextMargin, TextMargin, -TextMargin, -TextMargin),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_readout->text);
    painter.restore();
}

void PictureBox::showReadout(float x, float y, const QString &text, std::optional<QPointF> pointer)
{
    m_readout = Readout{x, y, text, pointer};
    update(contentsRect());
}

void PictureBox::hideReadout()
{
    if (m_readout) {
        m_readout.reset();
        update(contentsRect());
    }
}

QString PictureBox::readoutText() const
{
    return m_readout ? m_readout->text : QString();
}

QPointF PictureBox::readoutPoint() const
{
    return m_readout ? widgetPoint(m_readout->x, m_readout->y) : QPointF();
}

QRect PictureBox::readoutTextRect() const
{
    if (!m_readout) {
        return {};
    }
    const QRect inner = contentsRect();
    const QFontMetrics metrics(font());
    const QSize size(metrics.horizontalAdvance(m_readout->text) + 2 * TextMargin + 2,
                     metrics.height() + 2 * TextMargin);
    // Beside the pointer, or beside the ring kept inside the picture.
    QPointF anchor = m_readout->pointer.value_or(readoutPoint());
    anchor.setX(std::clamp(anchor.x(), double(inner.left()), double(inner.right())));
    anchor.setY(std::clamp(anchor.y(), double(inner.top()), double(inner.bottom())));
    const QPoint at = anchor.toPoint();
    int left = at.x() + TextOffset;
    int top = at.y() + TextOffset;
    // Turned to the other side where it would leave the picture, then held inside it.
    if (left + size.width() > inner.right() + 1) {
        left = at.x() - TextOffset - size.width();
    }
    if (top + size.height() > inner.bottom() + 1) {
        top = at.y() - TextOffset - size.height();
    }
    left = std::max(inner.left(), std::min(left, inner.right() + 1 - size.width()));
    top = std::max(inner.top(), std::min(top, inner.bottom() + 1 - size.height()));
    return {QPoint(left, top), size};
}

QPointF PictureBox::widgetPoint(float x, float y) const
{
    const Drawing &d = m_drawing;
    const DevicePoint pixel = d.mapping.snap(x, y);
    const QPointF inner = contentsRect().topLeft();
    const auto logical = [&](double device, double origin) {
        const double v = (device + 0.5) / d.ratio + origin;
        // Far-off and non-finite points stay far off, as numbers a painter can take.
        constexpr double Far = 1e6;
        return std::isnan(v) ? -Far : std::clamp(v, -Far, Far);
    };
    return {logical(pixel.x, inner.x()), logical(pixel.y, inner.y())};
}

double PictureBox::userXAt(QPointF position) const
{
    const Drawing &d = m_drawing;
    const double device = std::floor((position.x() - contentsRect().left()) * d.ratio) + 0.5;
    if (d.mapping.factorX == 0.0) {
        return d.mapping.left;
    }
    return double(d.mapping.left) + (device - d.mapping.offsetX) / d.mapping.factorX;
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

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    if (m_reader != nullptr) {
        if (const std::optional<PictureReader::Move> move = moveOf(event);
            move && m_reader->keyMove(*move)) {
            event->accept();
            return;
        }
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

QPoint PictureBox::menuPoint() const
{
    const QRect inner = contentsRect();
    if (!m_readout) {
        return inner.center();
    }
    const QPoint point = readoutPoint().toPoint();
    return {std::clamp(point.x(), inner.left(), inner.right()),
            std::clamp(point.y(), inner.top(), inner.bottom())};
}

void PictureBox::focusInEvent(QFocusEvent *event)
{
    QFrame::focusInEvent(event);
    update(contentsRect());
}

void PictureBox::focusOutEvent(QFocusEvent *event)
{
    QFrame::focusOutEvent(event);
    // A readout the keys put up goes with the focus, but stays under the menu it opened;
    // the pointer's stays while it hovers.
    if (m_readout && !m_readout->pointer && event->reason() != Qt::PopupFocusReason) {
        m_readout.reset();
    }
    update(contentsRect());
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    reallocateAll();
}

void PictureBox::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        m_background = palette().color(QPalette::Button).rgb();
        m_foreground = palette().color(QPalette::ButtonText).rgb();
        // A drawing keeps its colours; an empty picture takes the new background.
        for (Drawing *drawing : {&m_drawing, m_shown ? &*m_shown : nullptr}) {
            if (drawing != nullptr && drawing->raster.blank()) {
                drawing->raster.fill(m_background);
            }
        }
        update(contentsRect());
    }
}

void PictureBox::reallocate(Drawing &drawing) const
{
    const qreal ratio = m_fixedRatio > 0 ? m_fixedRatio : devicePixelRatioF();
    const QSize logical = contentsRect().size().expandedTo(QSize(0, 0));
    const QSize device(qRound(logical.width() * ratio), qRound(logical.height() * ratio));
    const QImage &old = drawing.raster.image();
    if (!old.isNull() && old.size() == device && qFuzzyCompare(old.devicePixelRatio(), ratio)) {
        return;
    }
    QImage image(device, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(m_background);
    const bool blank = drawing.raster.blank() || old.isNull();
    if (!blank) {
        // Keep what is drawn; it sits at the top-left corner as it did before.
        QPainter painter(&image);
        painter.drawImage(QPointF(0, 0), old);
    }
    Rasteriser raster(std::move(image), blank);
    raster.setMergeRepeats(drawing.raster.mergeRepeats());
    drawing.raster = std::move(raster);
    drawing.ratio = ratio;
    drawing.diameter = deviceDiameter(drawing, drawing.drawWidth);
    updateMapping(drawing);
}

void PictureBox::updateMapping(Drawing &drawing) const
{
    const QImage &image = drawing.raster.image();
    const double width = image.width();
    const double height = image.height();
    if (!drawing.userScale) {
        drawing.mapping.left = 0.0f;
        drawing.mapping.top = 0.0f;
        drawing.scaleRight = static_cast<float>(width / drawing.ratio * TwipsPerPixel);
        drawing.scaleBottom = static_cast<float>(height / drawing.ratio * TwipsPerPixel);
    }
    Mapping &m = drawing.mapping;
    const double spanX = double(drawing.scaleRight) - double(m.left);
    const double spanY = double(drawing.scaleBottom) - double(m.top);
    // A zero span has no scale: every x lands on the left edge, every y on the bottom.
    m.factorX = spanX != 0.0 ? width / spanX : 0.0;
    m.offsetX = 0.0;
    m.factorY = spanY != 0.0 ? height / spanY : 0.0;
    m.offsetY = spanY != 0.0 ? 0.0 : height;
    drawing.currentSnappedValid = false;
    drawing.raster.forgetPainted();
}

int PictureBox::clampedWidth(int width)
{
    return std::clamp(width, 1, MaxDrawWidth);
}

int PictureBox::deviceDiameter(const Drawing &drawing, int width)
{
    return std::max(1, qRound(width * drawing.ratio));
}

void PictureBox::moveTo(float x, float y, const DevicePoint &snapped)
{
    m_drawing.currentX = x;
    m_drawing.currentY = y;
    m_drawing.currentSnapped = snapped;
    m_drawing.currentSnappedValid = true;
}

void PictureBox::paintSegment(DevicePoint a, DevicePoint b, QRgb color)
{
    const QRect device = m_drawing.raster.paint(a, b, m_drawing.diameter, color);
    if (device.isEmpty() || m_shown || !isVisible()) {
        return;
    }
    const qreal ratio = m_drawing.ratio;
    const QRect logical = QRectF(QPointF(device.topLeft()) / ratio, QSizeF(device.size()) / ratio)
                              .toAlignedRect()
                              .adjusted(-1, -1, 1, 1);
    update(logical.translated(contentsRect().topLeft()) & contentsRect());
}

bool PictureBox::repeatsVertex(int dotDiameter, int lineDiameter) const
{
    const Drawing &d = m_drawing;
    return d.currentSnappedValid &&
           d.raster.repeatsLastDot(d.currentSnapped, dotDiameter, m_foreground) &&
           d.raster.repeatsLastDot(d.currentSnapped, lineDiameter, m_foreground);
}

} // namespace platform
