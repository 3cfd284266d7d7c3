#include "Externals/OstrelLib/LFixAngle.h"

namespace OstrelLib {

fixangle fixangle::Lerp(fixangle from, fixangle to, float alpha) noexcept
{
    if (alpha < 0.0001f) {
        return from;
    }
    if (alpha > 0.9999f) {
        return to;
    }
    const int32_t d = Narrow(to.v - from.v);
    const float product = static_cast<float>(d) * alpha;
    const float r = product + static_cast<float>(from.v);
    if (r != r) {
        // A NaN alpha: both device families convert NaN to an integer whose low 16 bits are 0.
        return zero;
    }
    // |r| < 65536 here, so the truncating conversion is in range.
    return FromValue(static_cast<int32_t>(r));
}

}  // namespace OstrelLib
