#include "app/graph_drawing.h"

#include "platform/picture_box.h"

#include <QColor>

namespace app {

namespace {

constexpr int GuideWidth = 2;
constexpr int MarkerWidth = 8;
constexpr int DotWidth = 5;
constexpr int LineWidth = 1;
constexpr double GuideFactor = 0.01;

} // namespace

core::SumFailure DrawGraph(platform::PictureBox &picture, const core::GraphSetup &setup)
{
    const float periods = static_cast<float>(setup.periods);
    picture.Scale(0.0f, setup.largestSum, periods, 0.0f);

    const QColor guide(0, 255, 0);
    picture.setDrawWidth(GuideWidth);
    const float h = static_cast<float>(static_cast<double>(setup.largestSum) * GuideFactor);
    picture.Line(0.0f, h, periods, h, guide);
    const float v = static_cast<float>(static_cast<double>(setup.periods) * GuideFactor);
    picture.Line(v, 0.0f, v, setup.largestSum, guide);
    picture.setDrawWidth(LineWidth);

    picture.setCurrentX(setup.smallestAt);
    const core::SumResult marker =
        core::s(setup.loanSum, setup.accrualRate, setup.taxRate, setup.smallestAt);
    if (!marker.ok()) {
        return marker.failure;
    }
    picture.setCurrentY(marker.value);
    picture.setDrawWidth(MarkerWidth);
    picture.PSet(picture.currentX(), picture.currentY());
    picture.setDrawWidth(LineWidth);

    picture.setCurrentX(0.0f);
    const core::SumResult start = core::s(setup.loanSum, setup.accrualRate, setup.taxRate, 0.0f);
    if (!start.ok()) {
        return start.failure;
    }
    picture.setCurrentY(start.value);

    // The counter sums in double, unlike the sampling pass; each iteration dots the vertex
    // reached so far and draws on to the next, so the last vertex has no dot.
    const double limit = setup.periods;
    const double step = setup.step;
    for (double x = 0.0; !(x > limit);) {
        picture.setDrawWidth(DotWidth);
        picture.PSet(picture.currentX(), picture.currentY());
        picture.setDrawWidth(LineWidth);
        const float xs = static_cast<float>(x);
        const core::SumResult y = core::s(setup.loanSum, setup.accrualRate, setup.taxRate, xs);
        if (!y.ok()) {
            return y.failure;
        }
        picture.Line(xs, y.value);
        const double next = x + step;
        // A step too small to move x would never end the pass.
        if (next == x) {
            break;
        }
        x = next;
    }
    return core::SumFailure::None;
}

} // namespace app
