#include "Externals/OstrelLib/LUtil.h"

#include "Externals/OstrelLib/LMath.h"

#include <cmath>

namespace OstrelLib::LUtil {

float Angle(const LVector2& center, const LVector2& basePos, const LVector2& destPos)
{
    const float destAngle =
        LMath::Atan2_Approx(destPos.Y - center.Y, destPos.X - center.X) * LMath::RAD_TO_DEG;
    const float baseAngle =
        LMath::Atan2_Approx(basePos.Y - center.Y, basePos.X - center.X) * LMath::RAD_TO_DEG;
    float a = destAngle - baseAngle;
    a = a - std::floor(a / 360.0f) * 360.0f;
    a = LMath::Clamp(a, 0.0f, 360.0f);
    if (a > 180)
        a -= 360;
    return a;
}

}  // namespace OstrelLib::LUtil
