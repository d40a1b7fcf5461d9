#include "platform/picture_box.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

// Classic width of the sunken 3-D border around the drawing area.
constexpr int BorderWidth = 2;
constexpr double TwipsPerPixel = 15.0;

// A closed range check that is false for NaN.
bool within(double v, double lo, double hi)
{
    return v >= lo && v <= hi;
}

} // namespace

PictureBox::PictureBox(QWidget *parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(BorderWidth);
    m_background = palette().color(QPalette::Button).rgb();
    m_foreground = palette().color(QPalette::ButtonText).rgb();
    reallocate();
}

void PictureBox::Cls()
{
    m_image.fill(m_background);
    m_blank = true;
    forgetPainted();
    setCurrentX(0.0f);
    setCurrentY(0.0f);
    update(contentsRect());
}

void PictureBox::Scale(float x1, float y1, float x2, float y2)
{
    m_userScale = true;
    m_scaleLeft = x1;
    m_scaleTop = y1;
    m_scaleRight = x2;
    m_scaleBottom = y2;
    updateMapping();
}

void PictureBox::setDrawWidth(int width)
{
    m_drawWidth = clampedWidth(width);
    m_diameter = deviceDiameter(m_drawWidth);
}

int PictureBox::drawWidth() const
{
    return m_drawWidth;
}

void PictureBox::Line(float x1, float y1, float x2, float y2, const QColor &color)
{
    const Snapped from = snap(x1, y1);
    const Snapped to = snap(x2, y2);
    paintSegment(from, to, color.rgb());
    moveTo(x2, y2, to);
}

void PictureBox::Line(float x2, float y2)
{
    if (!m_currentSnappedValid) {
        m_currentSnapped = snap(m_currentX, m_currentY);
        m_currentSnappedValid = true;
    }
    const Snapped to = snap(x2, y2);
    const bool inPlace = to.x == m_currentSnapped.x && to.y == m_currentSnapped.y;
    if (!inPlace || !repeatsLastDot(to, m_diameter)) {
        paintSegment(m_currentSnapped, to, m_foreground);
    }
    moveTo(x2, y2, to);
}

void PictureBox::PSet(float x, float y)
{
    // A curve dots the point it has just reached, whose pixel is known already.
    const bool atCurrent = m_currentSnappedValid && x == m_currentX && y == m_currentY;
    const Snapped at = atCurrent ? m_currentSnapped : snap(x, y);
    if (!repeatsLastDot(at, m_diameter)) {
        paintSegment(at, at, m_foreground);
    }
    moveTo(x, y, at);
}

float PictureBox::currentX() const
{
    return m_currentX;
}

float PictureBox::currentY() const
{
    return m_currentY;
}

void PictureBox::setCurrentX(float x)
{
    m_currentX = x;
    m_currentSnappedValid = false;
}

void PictureBox::setCurrentY(float y)
{
    m_currentY = y;
    m_currentSnappedValid = false;
}

QImage PictureBox::image() const
{
    return m_image;
}

void PictureBox::setMergeRepeats(bool merge)
{
    m_merge = merge;
    forgetPainted();
}

void PictureBox::setImageDevicePixelRatio(qreal ratio)
{
    m_fixedRatio = ratio > 0 ? ratio : 0;
    reallocate();
}

void PictureBox::paintEvent(QPaintEvent *event)
{
    QFrame::paintEvent(event);
    if (m_fixedRatio == 0 && !qFuzzyCompare(m_image.devicePixelRatio(), devicePixelRatioF())) {
        reallocate();
    }
    const QRect inner = contentsRect();
    const QRect target = event->rect() & inner;
    if (target.isEmpty()) {
        return;
    }
    const qreal ratio = m_image.devicePixelRatio();
    const QRectF source(QPointF(target.topLeft() - inner.topLeft()) * ratio,
                        QSizeF(target.size()) * ratio);
    QPainter painter(this);
    painter.drawImage(QRectF(target), m_image, source);
}

void PictureBox::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    reallocate();
}

void PictureBox::changeEvent(QEvent *event)
{
    QFrame::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        m_background = palette().color(QPalette::Button).rgb();
        m_foreground = palette().color(QPalette::ButtonText).rgb();
        // A drawing keeps its colours; an empty picture takes the new background.
        if (m_blank) {
            m_image.fill(m_background);
            update(contentsRect());
        }
    }
}

void PictureBox::reallocate()
{
    const qreal ratio = m_fixedRatio > 0 ? m_fixedRatio : devicePixelRatioF();
    const QSize logical = contentsRect().size().expandedTo(QSize(0, 0));
    const QSize device(qRound(logical.width() * ratio), qRound(logical.height() * ratio));
    if (!m_image.isNull() && m_image.size() == device &&
        qFuzzyCompare(m_image.devicePixelRatio(), ratio)) {
        return;
    }
    QImage image(device, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(m_background);
    if (!m_blank && !m_image.isNull()) {
        // Keep what is drawn; it sits at the top-left corner as it did before.
        QPainter painter(&image);
        painter.drawImage(QPointF(0, 0), m_image);
    }
    m_image = std::move(image);
    m_ratio = ratio;
    m_discs.clear();
    m_diameter = deviceDiameter(m_drawWidth);
    forgetPainted();
    updateMapping();
}

void PictureBox::updateMapping()
{
    const double width = m_image.width();
    const double height = m_image.height();
    if (!m_userScale) {
        const qreal ratio = m_image.devicePixelRatio();
        m_scaleLeft = 0.0f;
        m_scaleTop = 0.0f;
        m_scaleRight = static_cast<float>(width / ratio * TwipsPerPixel);
        m_scaleBottom = static_cast<float>(height / ratio * TwipsPerPixel);
    }
    const double spanX = double(m_scaleRight) - double(m_scaleLeft);
    const double spanY = double(m_scaleBottom) - double(m_scaleTop);
    // A zero span has no scale: every x lands on the left edge, every y on the bottom.
    m_factorX = spanX != 0.0 ? width / spanX : 0.0;
    m_offsetX = 0.0;
    m_factorY = spanY != 0.0 ? height / spanY : 0.0;
    m_offsetY = spanY != 0.0 ? 0.0 : height;
    m_currentSnappedValid = false;
    forgetPainted();
}

PictureBox::Snapped PictureBox::snap(float x, float y) const
{
    Snapped p;
    p.x = std::floor(deviceX(x));
    p.y = std::floor(deviceY(y));
    return p;
}

void PictureBox::moveTo(float x, float y, const Snapped &snapped)
{
    m_currentX = x;
    m_currentY = y;
    m_currentSnapped = snapped;
    m_currentSnappedValid = true;
}

void PictureBox::forgetPainted()
{
    m_paintedCount = 0;
    m_paintedNext = 0;
}

bool PictureBox::repeatsLastDot(const Snapped &at, int diameter) const
{
    if (!m_merge || m_paintedCount == 0 || m_paintedColor != m_foreground) {
        return false;
    }
    const Op &last = m_painted[(m_paintedNext + MemoSize - 1) % MemoSize];
    return last.isDot() && last.a.x == at.x && last.a.y == at.y &&
           (last.diameter == diameter || diameter == 1);
}

bool PictureBox::repeatsVertex(int dotDiameter, int lineDiameter) const
{
    return m_currentSnappedValid && repeatsLastDot(m_currentSnapped, dotDiameter) &&
           repeatsLastDot(m_currentSnapped, lineDiameter);
}

bool PictureBox::alreadyPainted(const Op &op) const
{
    for (int i = 0; i < m_paintedCount; ++i) {
        const Op &done = m_painted[i];
        if (done.a.x != op.a.x || done.a.y != op.a.y || done.b.x != op.b.x || done.b.y != op.b.y) {
            continue;
        }
        // A dot of width 1 is its anchor pixel, which every wider dot covers.
        if (done.diameter == op.diameter || (op.diameter == 1 && op.isDot())) {
            return true;
        }
    }
    return false;
}

void PictureBox::remember(const Op &op)
{
    m_painted[m_paintedNext] = op;
    m_paintedNext = (m_paintedNext + 1) % MemoSize;
    m_paintedCount = std::min(m_paintedCount + 1, MemoSize);
}

void PictureBox::paintSegment(Snapped a, Snapped b, QRgb color)
{
    // A vertex that is not a number or infinite is not drawn; the curve breaks there.
    if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y)) {
        return;
    }
    // One direction per pair of end points, so that a segment and its reverse paint the
    // same pixels.
    if (b.x < a.x || (b.x == a.x && b.y < a.y)) {
        std::swap(a, b);
    }
    const Op op{a, b, m_diameter};
    if (m_merge) {
        // Painting the same pixels again in the same colour changes nothing; any other
        // colour could have covered them since, so it starts the memo afresh.
        if (color != m_paintedColor) {
            forgetPainted();
            m_paintedColor = color;
        } else if (alreadyPainted(op)) {
            return;
        }
        remember(op);
    }
    rasterise(op, color);
}

void PictureBox::rasterise(const Op &op, QRgb color)
{
    const int d = op.diameter;
    // Far enough out that a pen stamp centred there cannot reach the image.
    const double margin = d + 2.0;
    const double loX = -margin, hiX = m_image.width() - 1 + margin;
    const double loY = -margin, hiY = m_image.height() - 1 + margin;

    double x0 = op.a.x, y0 = op.a.y, x1 = op.b.x, y1 = op.b.y;
    if (op.isDot()) {
        if (!within(x0, loX, hiX) || !within(y0, loY, hiY)) {
            return;
        }
    } else {
        // Liang-Barsky in double; the end points stay exact where nothing is cut.
        const double dx = x1 - x0, dy = y1 - y0;
        double t0 = 0.0, t1 = 1.0;
        int cut0 = -1, cut1 = -1;
        const double p[4] = {-dx, dx, -dy, dy};
        const double q[4] = {x0 - loX, hiX - x0, y0 - loY, hiY - y0};
        for (int i = 0; i < 4; ++i) {
            if (p[i] == 0.0) {
                if (q[i] < 0.0) {
                    return;
                }
                continue;
            }
            const double t = q[i] / p[i];
            if (p[i] < 0.0 && t > t0) {
                t0 = t;
                cut0 = i;
            } else if (p[i] > 0.0 && t < t1) {
                t1 = t;
                cut1 = i;
            }
        }
        if (!(t0 <= t1)) {
            return;
        }
        // A cut end lies on its edge exactly; its other coordinate is interpolated from
        // the nearer end, which keeps huge far ends from swamping it.
        const double edges[4] = {loX, hiX, loY, hiY};
        auto cutPoint = [&](double t, int edge, double &x, double &y) {
            const bool fromStart = t <= 0.5;
            x = edge == 0 || edge == 1 ? edges[edge]
                : fromStart            ? op.a.x + t * dx
                                       : op.b.x - (1.0 - t) * dx;
            y = edge == 2 || edge == 3 ? edges[edge]
                : fromStart            ? op.a.y + t * dy
                                       : op.b.y - (1.0 - t) * dy;
            x = std::clamp(std::floor(x), loX, hiX);
            y = std::clamp(std::floor(y), loY, hiY);
        };
        if (cut0 >= 0) {
            cutPoint(t0, cut0, x0, y0);
        }
        if (cut1 >= 0) {
            cutPoint(t1, cut1, x1, y1);
        }
        // Next to a much farther end, the parameter of a far end's cut can round to 0 or 1,
        // leaving that end uncut; keep it at the margin all the same.
        x0 = std::clamp(x0, loX, hiX);
        y0 = std::clamp(y0, loY, hiY);
        x1 = std::clamp(x1, loX, hiX);
        y1 = std::clamp(y1, loY, hiY);
    }

    const int ix0 = static_cast<int>(x0), iy0 = static_cast<int>(y0);
    const int ix1 = static_cast<int>(x1), iy1 = static_cast<int>(y1);
    const std::vector<Span> &disc = discSpans(d);
    const int anchor = d / 2;
    const int width = m_image.width();
    const int height = m_image.height();
    auto *bits = reinterpret_cast<QRgb *>(m_image.bits());
    const qsizetype stride = m_image.bytesPerLine() / qsizetype(sizeof(QRgb));

    auto stamp = [&](int x, int y) {
        if (d == 1) {
            if (x >= 0 && x < width && y >= 0 && y < height) {
                bits[y * stride + x] = color;
            }
            return;
        }
        for (int row = 0; row < d; ++row) {
            const int py = y - anchor + row;
            if (py < 0 || py >= height) {
                continue;
            }
            const int from = std::max(0, x - anchor + disc[row].begin);
            const int to = std::min(width, x - anchor + disc[row].end);
            QRgb *line = bits + py * stride;
            for (int px = from; px < to; ++px) {
                line[px] = color;
            }
        }
    };

    // Bresenham over whole device pixels.
    const int sx = ix0 < ix1 ? 1 : -1, sy = iy0 < iy1 ? 1 : -1;
    const int adx = std::abs(ix1 - ix0), ady = -std::abs(iy1 - iy0);
    int err = adx + ady;
    int x = ix0, y = iy0;
    for (;;) {
        stamp(x, y);
        if (x == ix1 && y == iy1) {
            break;
        }
        const int e2 = 2 * err;
        if (e2 >= ady) {
            err += ady;
            x += sx;
        }
        if (e2 <= adx) {
            err += adx;
            y += sy;
        }
    }

    m_blank = false;
    if (isVisible()) {
        const int reach = d - anchor;
        const QRect device = QRect(QPoint(std::min(ix0, ix1) - anchor, std::min(iy0, iy1) - anchor),
                                   QPoint(std::max(ix0, ix1) + reach, std::max(iy0, iy1) + reach));
        const qreal ratio = m_image.devicePixelRatio();
        const QRect logical =
            QRectF(QPointF(device.topLeft()) / ratio, QSizeF(device.size()) / ratio)
                .toAlignedRect()
                .adjusted(-1, -1, 1, 1);
        update(logical.translated(contentsRect().topLeft()) & contentsRect());
    }
}

const std::vector<PictureBox::Span> &PictureBox::discSpans(int diameter)
{
    auto found = m_discs.find(diameter);
    if (found != m_discs.end()) {
        return found->second;
    }
    // The pixels of a d x d box whose centres lie inside the circle of diameter d.
    std::vector<Span> spans(static_cast<std::size_t>(diameter));
    const double radius = diameter / 2.0;
    for (int row = 0; row < diameter; ++row) {
        const double dy = row + 0.5 - radius;
        int begin = diameter, end = 0;
        for (int col = 0; col < diameter; ++col) {
            const double dx = col + 0.5 - radius;
            if (dx * dx + dy * dy <= radius * radius) {
                begin = std::min(begin, col);
                end = std::max(end, col + 1);
            }
        }
        spans[static_cast<std::size_t>(row)] = Span{begin, std::max(begin, end)};
    }
    return m_discs.emplace(diameter, std::move(spans)).first->second;
}

} // namespace platform
