#pragma once

#include "core/accrued_sum.h"
#include "core/sampling.h"

namespace platform {
class PictureBox;
}

namespace app {

// The drawing half of the graph command, on a picture cleared (Cls) after SamplingPass: the
// coordinate system (0, largestSum)-(periods, 0), the two green guide lines, the marker at
// (smallestAt, s at smallestAt) and CurvePass, the curve summed in double with a dot on every
// vertex but the last. Stops at the first failure of s and reports it. With OncePerPass a
// curve that raised a tested flag is cleared and drawn again with EveryCall, the reference,
// so both leave the same picture and report the same failure.
[[nodiscard]] core::SumFailure
DrawGraph(platform::PictureBox &picture, const core::GraphSetup &setup,
          core::FlagTesting testing = core::FlagTesting::OncePerPass);

} // namespace app
