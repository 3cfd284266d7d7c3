// LUtil: static utilities of the base library (float angles, the data-sheet float reader, text,
// number and colour conversions, enum and list helpers). Hashes live in LUtilHash.h.
#pragma once

#include "Externals/OstrelLib/LVector.h"

namespace OstrelLib::LUtil {

// Signed angle in degrees from the direction basePos - center to destPos - center, counter-
// clockwise positive, in [-180, 180], using the approximate arctangent.
float Angle(const LVector2& center, const LVector2& basePos, const LVector2& destPos);

}  // namespace OstrelLib::LUtil
