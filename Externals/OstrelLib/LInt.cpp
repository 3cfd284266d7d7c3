/*
 * Holds the LInt2 and LInt4 members that need the complete float vectors, a square root or text
 * formatting.
 */
#include "Externals/OstrelLib/LInt.h"

#include <fmt/core.h>

#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LVector.h"

namespace OstrelLib {

LVector2 operator*(LInt2 v, float m) noexcept
{
    return LVector2(static_cast<float>(v.X) * m, static_cast<float>(v.Y) * m);
}

LVector2 operator*(float m, LInt2 v) noexcept
{
    return v * m;
}

LVector2 operator/(LInt2 v, float d) noexcept
{
    // One division and two multiplications, so a result can differ in its last bit from dividing
    // each component by d.
    const float r = 1.0f / d;
    return LVector2(r * static_cast<float>(v.X), r * static_cast<float>(v.Y));
}

float LInt2::Length() const noexcept
{
    return LMath::Sqrt(static_cast<float>(LengthSq()));
}

LVector2 LInt2::Normal() const noexcept
{
    return *this / Length();
}

LVector2 LInt2::SafeNormal(const LVector2& defaultValue) const noexcept
{
    // While the squares fit in 32 bits, a length is 0 or at least 1, so the threshold picks out
    // just the zero vector.
    return Length() < 0.00001f ? defaultValue : Normal();
}

LVector2 LInt2::Lerp(LInt2 a, LInt2 b, float x) noexcept
{
    // x is not clamped: from 0 to 10, an x of 2 gives 20.
    const LInt2 d = b - a;
    return LVector2(static_cast<float>(a.X) + static_cast<float>(d.X) * x,
                    static_cast<float>(a.Y) + static_cast<float>(d.Y) * x);
}

LInt2::operator LVector2() const noexcept
{
    return LVector2(static_cast<float>(X), static_cast<float>(Y));
}

std::string LInt2::ToString() const
{
    return fmt::format("({}, {})", X, Y);
}

float LInt4::Length() const noexcept
{
    return LMath::Sqrt(static_cast<float>(LengthSq()));
}

std::string LInt4::ToString() const
{
    return fmt::format("({}, {}, {}, {})", X, Y, Z, W);
}

}  // namespace OstrelLib
