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

// With OncePerPass the curve's result only says whether a tested flag went up anywhere in
// it: in s, or in the picture's own arithmetic on far-off or infinite points.
template <core::FlagTesting Testing>
core::SumFailure Draw(platform::PictureBox &picture, const core::GraphSetup &setup)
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
    if constexpr (Testing == core::FlagTesting::OncePerPass) {
        core::ClearSumFlags();
        double x = 0.0;
        bool more = !(x > limit);
        picture.Curve(DotWidth, LineWidth, [&](float &xs, float &y) {
            if (!more) {
                return false;
            }
            xs = static_cast<float>(x);
            y = core::SumSteps(setup.loanSum, setup.accrualRate, setup.taxRate, xs);
            const double next = x + step;
            // A step too small to move x would never end the pass.
            more = next != x && !(next > limit);
            x = next;
            return true;
        });
        return core::RaisedSumFailure();
    } else {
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
            if (next == x) {
                break;
            }
            x = next;
        }
        return core::SumFailure::None;
    }
}

} // namespace

core::SumFailure DrawGraph(platform::PictureBox &picture, const core::GraphSetup &setup,
                           core::FlagTesting testing)
{
    if (testing == core::FlagTesting::EveryCall) {
        return Draw<core::FlagTesting::EveryCall>(picture, setup);
    }
    if (Draw<core::FlagTesting::OncePerPass>(picture, setup) == core::SumFailure::None) {
        return core::SumFailure::None;
    }
    // Rare: something may have failed. The picture was clear when the graph began; Cls makes
    // it so again, current position and merge memory included, Draw sets everything else anew,
    // and testing every value finds the first failure and what was drawn before it.
    picture.Cls();
    return Draw<core::FlagTesting::EveryCall>(picture, setup);
}

} // namespace app
