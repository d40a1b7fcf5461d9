#pragma once

#include "core/accrued_sum.h"
#include "core/sampling.h"

namespace platform {
class PictureBox;
}

namespace app {

// The drawing half of the graph command, on a cleared picture after SamplingPass: the
// coordinate system (0, largestSum)-(periods, 0), the two green guide lines, the marker
// at (smallestAt, s at smallestAt) and CurvePass, the curve summed in double with a dot
// on every vertex but the last. Stops at the first failure of s and reports it.
[[nodiscard]] core::SumFailure DrawGraph(platform::PictureBox &picture,
                                         const core::GraphSetup &setup);

} // namespace app
