// SPDX-FileCopyrightText: 2026 The Accrual developers <maintainers@accrual.invalid>
// SPDX-License-Identifier: GPL-3.0-or-later

// Arbitrary coordinates (infinities, NaN, the largest singles, denormals) for Scale, Line and
// PSet on a small canvas, then shapes straight to a rasteriser. After every operation each pixel
// that changed must have the operation's colour and lie near the segment the operation names, a
// dot or a segment end inside the picture must be painted, and what the canvas reports as damaged
// must hold every changed pixel.

#include "fuzz_check.h"

#include "platform/canvas.h"
#include "platform/curve_pen.h"
#include "platform/rasteriser.h"
#include "platform/twips.h"

#include <QImage>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

namespace {

// Mostly values that matter to a mapping, otherwise any bit pattern.
float coordinateFrom(fuzz::Bytes &bytes)
{
    constexpr float Inf = std::numeric_limits<float>::infinity();
    constexpr float Specials[] = {0.0f,    -0.0f,  1.0f,    -1.0f,    0.5f,  Inf,
                                  -Inf,    NAN,    FLT_MAX, -FLT_MAX, 1e30f, -1e30f,
                                  FLT_MIN, 1e-45f, -1e-45f, 1e7f,     16.0f, 3.0f};
    constexpr std::uint8_t Count = sizeof(Specials) / sizeof(Specials[0]);
    const std::uint8_t tag = bytes.byte();
    if (tag < Count)
        return Specials[tag];
    if (tag < 160)
        return static_cast<float>(tag - 96) * 0.5f; // within a few picture widths
    if (tag < 200)
        return static_cast<float>(bytes.raw<std::int16_t>()) / 8.0f;
    return bytes.raw<float>();
}

// Pens up to a few times the widest the graph uses. A pen of thousands of pixels is stamped
// in full at every step of a margin as wide as itself: minutes of work, not a fault.
int widthFrom(fuzz::Bytes &bytes)
{
    constexpr int Specials[] = {std::numeric_limits<int>::min(), -1, 0};
    const std::uint8_t tag = bytes.byte();
    if (tag < 3)
        return Specials[tag];
    return tag % 24;
}

// Distance from p to the segment a-b, in long double so that ends far off the picture keep
// their precision near it.
long double distance(long double px, long double py, long double ax, long double ay, long double bx,
                     long double by)
{
    const long double dx = bx - ax, dy = by - ay;
    const long double length2 = dx * dx + dy * dy;
    long double t = length2 > 0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0;
    t = std::clamp<long double>(t, 0, 1);
    const long double ex = ax + t * dx - px, ey = ay + t * dy - py;
    return std::sqrt(ex * ex + ey * ey);
}

struct Model
{
    int width = 0, height = 0; // device pixels
    qreal ratio = 1;
    float left = 0, top = 0, right = 0, bottom = 0;
    int drawWidth = 1;
    float currentX = 0, currentY = 0;

    // A user point in device pixels, unsnapped; not finite where the mapping has no scale.
    void map(float x, float y, long double &dx, long double &dy) const
    {
        const long double spanX = static_cast<long double>(right) - left;
        const long double spanY = static_cast<long double>(bottom) - top;
        dx = spanX != 0 ? (x - static_cast<long double>(left)) * width / spanX : NAN;
        dy = spanY != 0 ? (y - static_cast<long double>(top)) * height / spanY : NAN;
    }

    [[nodiscard]] int diameter() const
    {
        return std::max(1,
                        qRound(std::clamp(drawWidth, 1, platform::Canvas::MaxDrawWidth) * ratio));
    }
};

bool nearInteger(long double v)
{
    return std::fabs(v - std::round(v)) < 1e-6L;
}

// The pixels that op changed, judged against the segment a-b in user coordinates.
void checkPainted(const QImage &before, const QImage &after, const Model &model, float x1, float y1,
                  float x2, float y2, QRgb color, const char *op)
{
    FUZZ_REQUIRE(after.size() == before.size(), "%s resized the picture", op);
    long double ax, ay, bx, by;
    model.map(x1, y1, ax, ay);
    model.map(x2, y2, bx, by);
    const bool finite =
        std::isfinite(ax) && std::isfinite(ay) && std::isfinite(bx) && std::isfinite(by);
    // Beyond this the clipping's own double arithmetic may shift a cut end by a pixel or more.
    constexpr long double Near = 1e9L;
    const bool measurable = finite && std::fabs(ax) < Near && std::fabs(ay) < Near &&
                            std::fabs(bx) < Near && std::fabs(by) < Near;
    const long double allowed = model.diameter() / 2.0L + 3.0L;
    for (int y = 0; y < after.height(); ++y) {
        const QRgb *was = reinterpret_cast<const QRgb *>(before.constScanLine(y));
        const QRgb *is = reinterpret_cast<const QRgb *>(after.constScanLine(y));
        for (int x = 0; x < after.width(); ++x) {
            if (was[x] == is[x])
                continue;
            FUZZ_REQUIRE(is[x] == color, "%s painted (%d, %d) in %08x, not %08x", op, x, y, is[x],
                         color);
            if (measurable) {
                const long double d = distance(x + 0.5L, y + 0.5L, ax, ay, bx, by);
                FUZZ_REQUIRE(d <= allowed,
                             "%s (%a, %a)-(%a, %a) painted (%d, %d), %Lg pixels off the segment "
                             "(%Lg, %Lg)-(%Lg, %Lg) on %dx%d",
                             op, double(x1), double(y1), double(x2), double(y2), x, y, d, ax, ay,
                             bx, by, after.width(), after.height());
            }
        }
    }
    // An end that maps unambiguously into a pixel of the picture is painted.
    const auto checkEnd = [&](long double ex, long double ey) {
        if (!measurable || nearInteger(ex) || nearInteger(ey))
            return;
        const long double fx = std::floor(ex), fy = std::floor(ey);
        if (fx < 0 || fy < 0 || fx >= after.width() || fy >= after.height())
            return;
        const int px = static_cast<int>(fx), py = static_cast<int>(fy);
        FUZZ_REQUIRE(after.pixel(px, py) == color, "%s left its end (%d, %d) unpainted", op, px,
                     py);
    };
    checkEnd(ax, ay);
    checkEnd(bx, by);
}

// The rest of the input as shapes in device pixels, straight to a rasteriser on a plain image
// and to its twin that merges nothing: the two images agree after every shape, and what a
// shape changed lies near it and inside the rectangle it reports.
void checkRasteriser(fuzz::Bytes &bytes, int width, int height)
{
    if (width <= 0 || height <= 0)
        return;
    QImage blank(width, height, QImage::Format_RGB32);
    blank.fill(0xffffffffu);
    platform::Rasteriser merged(blank), everyShape(blank);
    everyShape.setMergeRepeats(false);
    for (int shapes = 0; shapes < 32 && !bytes.empty(); ++shapes) {
        const auto point = [&] {
            const float x = coordinateFrom(bytes), y = coordinateFrom(bytes);
            return platform::DevicePoint{std::floor(double(x)), std::floor(double(y))};
        };
        const bool dot = (bytes.byte() & 1) != 0;
        const platform::DevicePoint a = point();
        const platform::DevicePoint b = dot ? a : point();
        // Up to three times the widest pen, and the odd widths (negative ones too) as they are.
        const int pen = widthFrom(bytes);
        const int diameter = pen > 0 ? pen * 3 : pen;
        const QRgb color = (bytes.byte() & 1) != 0 ? 0xff000000u : 0xff00ff00u;
        const QImage before = everyShape.image();
        merged.paint(a, b, diameter, color);
        const QRect dirty = everyShape.paint(a, b, diameter, color);
        FUZZ_REQUIRE(merged.image() == everyShape.image(), "merging changed the pixels");
        const QImage &after = everyShape.image();
        const bool measurable = std::fabs(a.x) < 1e9 && std::fabs(a.y) < 1e9 &&
                                std::fabs(b.x) < 1e9 && std::fabs(b.y) < 1e9;
        const long double allowed =
            std::clamp(diameter, 1, platform::Rasteriser::MaxDiameter) / 2.0L + 3.0L;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                if (before.pixel(x, y) == after.pixel(x, y))
                    continue;
                FUZZ_REQUIRE(dirty.contains(x, y), "(%d, %d) changed outside the dirty rectangle",
                             x, y);
                FUZZ_REQUIRE(!measurable || distance(x + 0.5L, y + 0.5L, a.x + 0.5L, a.y + 0.5L,
                                                     b.x + 0.5L, b.y + 0.5L) <= allowed,
                             "(%d, %d) changed far from the shape", x, y);
            }
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::Bytes bytes(data, size);

    // A picture box's inner area: the outer size less its 2-pixel border.
    const int width = std::max(0, bytes.byte() % 40 - 4);
    const int height = std::max(0, bytes.byte() % 40 - 4);
    constexpr qreal Ratios[] = {1.0, 2.0, 1.5, 3.0, 1.25};
    const qreal ratio = Ratios[bytes.byte() % 5];
    platform::Canvas::Options options;
    options.background = qRgb(0xef, 0xef, 0xef);
    options.mergeRepeats = (bytes.byte() & 1) == 0;

    // The canvas and its twin take the same operations, the twin a curve as its four single
    // steps per vertex.
    platform::Canvas box(QSize(width, height), ratio, options),
        twin(QSize(width, height), ratio, options);
    platform::Canvas *const boxes[] = {&box, &twin};
    for (platform::Canvas *b : boxes)
        b->Cls();
    QImage undamaged = box.image();

    Model model;
    const QImage start = box.image();
    model.width = start.width();
    model.height = start.height();
    model.ratio = start.devicePixelRatio();
    // Twips until Scale is called.
    model.right = static_cast<float>(model.width / model.ratio * platform::TwipsPerPixel);
    model.bottom = static_cast<float>(model.height / model.ratio * platform::TwipsPerPixel);
    const QRgb foreground = options.foreground;

    for (int steps = 0; steps < 64 && !bytes.empty(); ++steps) {
        const QImage before = box.image();
        // An operation drew from (x1, y1) to (x2, y2): its pixels are checked, and the current
        // position moves to its end.
        const auto drew = [&](float x1, float y1, float x2, float y2, QRgb color, const char *op) {
            checkPainted(before, box.image(), model, x1, y1, x2, y2, color, op);
            model.currentX = x2, model.currentY = y2;
        };
        const int operation = bytes.byte() % 10;
        switch (operation) {
        case 0:
            for (const auto &b : boxes)
                b->Cls();
            // Clearing is shown whole, not as damage.
            (void)box.takeDamage();
            undamaged = box.image();
            model.currentX = model.currentY = 0;
            break;
        case 1: {
            const float x1 = coordinateFrom(bytes), y1 = coordinateFrom(bytes);
            const float x2 = coordinateFrom(bytes), y2 = coordinateFrom(bytes);
            for (const auto &b : boxes)
                b->Scale(x1, y1, x2, y2);
            model.left = x1, model.top = y1, model.right = x2, model.bottom = y2;
            FUZZ_REQUIRE(box.image() == before, "Scale changed the drawing");
            break;
        }
        case 2:
            model.drawWidth = widthFrom(bytes);
            for (const auto &b : boxes)
                b->setDrawWidth(model.drawWidth);
            break;
        case 3: {
            const float x1 = coordinateFrom(bytes), y1 = coordinateFrom(bytes);
            const float x2 = coordinateFrom(bytes), y2 = coordinateFrom(bytes);
            const QRgb color = qRgb(bytes.byte(), bytes.byte(), bytes.byte());
            for (const auto &b : boxes)
                b->Line(x1, y1, x2, y2, QColor(color));
            drew(x1, y1, x2, y2, color, "Line");
            break;
        }
        case 4: {
            const float x2 = coordinateFrom(bytes), y2 = coordinateFrom(bytes);
            for (const auto &b : boxes)
                b->Line(x2, y2);
            drew(model.currentX, model.currentY, x2, y2, foreground,
                 "Line from the current position");
            break;
        }
        case 5: {
            const float x = coordinateFrom(bytes), y = coordinateFrom(bytes);
            for (const auto &b : boxes)
                b->PSet(x, y);
            drew(x, y, x, y, foreground, "PSet");
            break;
        }
        case 6:
        case 7: {
            // One coordinate of the current position, without drawing.
            const bool across = operation == 6;
            float &current = across ? model.currentX : model.currentY;
            current = coordinateFrom(bytes);
            for (const auto &b : boxes)
                across ? b->setCurrentX(current) : b->setCurrentY(current);
            break;
        }
        case 8: {
            // Every pixel changed since the last look lies in the damage, at device resolution.
            const QRect logical = box.takeDamage();
            (void)twin.takeDamage();
            const QRectF damage(QPointF(logical.topLeft()) * ratio, QSizeF(logical.size()) * ratio);
            const QImage &now = box.image();
            for (int y = 0; y < now.height(); ++y)
                for (int x = 0; x < now.width(); ++x)
                    FUZZ_REQUIRE(now.pixel(x, y) == undamaged.pixel(x, y) ||
                                     damage.contains(QPointF(x + 0.5, y + 0.5)),
                                 "(%d, %d) changed outside the damage", x, y);
            undamaged = now;
            bytes.byte();
            break;
        }
        case 9: {
            const int dotWidth = widthFrom(bytes), lineWidth = widthFrom(bytes);
            // Enough for a pixel to take the vertices after which the curve searches its range.
            float xs[80], ys[80];
            const int count = bytes.byte() % 81;
            for (int i = 0; i < count; ++i) {
                // Mostly runs of nearby vertices, the case the curve merges.
                const float repeat = (bytes.byte() & 3) != 0 && i > 0 ? 1.0f : 0.0f;
                xs[i] = repeat != 0.0f ? xs[i - 1] + 0.01f : coordinateFrom(bytes);
                ys[i] = repeat != 0.0f ? ys[i - 1] : coordinateFrom(bytes);
            }
            platform::CurvePen pen(box, dotWidth, lineWidth);
            for (int i = 0; i < count; ++i)
                pen(xs[i], ys[i]);
            for (int i = 0; i < count; ++i) {
                twin.setDrawWidth(dotWidth);
                twin.PSet(twin.currentX(), twin.currentY());
                twin.setDrawWidth(lineWidth);
                twin.Line(xs[i], ys[i]);
                model.currentX = xs[i], model.currentY = ys[i];
            }
            if (count > 0)
                model.drawWidth = lineWidth;
            break;
        }
        }
        FUZZ_REQUIRE(box.image() == twin.image(), "a curve painted other pixels than its steps");
        FUZZ_REQUIRE(box.drawWidth() == twin.drawWidth(),
                     "pen %d after a curve, %d after its steps", box.drawWidth(), twin.drawWidth());
        FUZZ_REQUIRE(fuzz::SameBits(box.currentX(), model.currentX) &&
                         fuzz::SameBits(box.currentY(), model.currentY),
                     "current position (%a, %a), not (%a, %a)", double(box.currentX()),
                     double(box.currentY()), double(model.currentX), double(model.currentY));
    }
    checkRasteriser(bytes, model.width, model.height);
    return 0;
}
