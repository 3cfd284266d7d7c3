// LExtenstion: clamping, minimum and maximum of numbers, and float to integer conversions.
#pragma once

#include <cstdint>

namespace OstrelLib::LExtenstion {

// min when value < min, else max when value > max, else value (min wins when min > max).
inline int32_t Clamp(int32_t value, int32_t min, int32_t max)
{
    return value < min ? min : (value > max ? max : value);
}
inline int32_t Min(int32_t value, int32_t arg)
{
    return arg < value ? arg : value;
}
inline int32_t Max(int32_t value, int32_t arg)
{
    return value < arg ? arg : value;
}
inline int32_t ClampZero(int32_t value)
{
    return value < 0 ? 0 : value;
}
inline float Clamp(float value, float min, float max)
{
    return value < min ? min : (value > max ? max : value);
}
inline float Saturate(float value)
{
    return Clamp(value, 0.0f, 1.0f);
}
inline float Min(float value, float arg)
{
    return value > arg ? arg : value;
}
inline float Max(float value, float arg)
{
    return value < arg ? arg : value;
}
// LMath::Floor: saturating.
int32_t Floor(float value);
// LMath::Round: halves to the even neighbour, saturating.
int32_t Round(float value);

}  // namespace OstrelLib::LExtenstion
