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
    const float r = LMath::Div(1.0f, d);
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
    return Length() < 0.00001f ? defaultValue : Normal();
}

LVector2 LInt2::Lerp(LInt2 a, LInt2 b, float x) noexcept
{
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

namespace {

float F(int32_t n)
{
    return static_cast<float>(n);
}

}  // namespace

LVector4 operator*(LInt4 v, float m) noexcept
{
    return LVector4(F(v.X) * m, F(v.Y) * m, F(v.Z) * m, F(v.W) * m);
}

LVector4 operator*(float m, LInt4 v) noexcept
{
    return v * m;
}

LVector4 operator/(LInt4 v, float d) noexcept
{
    const float r = LMath::Div(1.0f, d);
    return LVector4(r * F(v.X), r * F(v.Y), r * F(v.Z), r * F(v.W));
}

float LInt4::Length() const noexcept
{
    return LMath::Sqrt(static_cast<float>(LengthSq()));
}

LVector4 LInt4::Normal() const noexcept
{
    return *this / Length();
}

LVector4 LInt4::SafeNormal(const LVector4& defaultValue) const noexcept
{
    return Length() < 0.00001f ? defaultValue : Normal();
}

LVector4 LInt4::Lerp(LInt4 a, LInt4 b, float x) noexcept
{
    const LInt4 d = b - a;
    return LVector4(F(a.X) + F(d.X) * x, F(a.Y) + F(d.Y) * x, F(a.Z) + F(d.Z) * x, F(a.W) + F(d.W) * x);
}

LInt4::operator LVector4() const noexcept
{
    return LVector4(F(X), F(Y), F(Z), F(W));
}

std::string LInt4::ToString() const
{
    return fmt::format("({}, {}, {}, {})", X, Y, Z, W);
}

}  // namespace OstrelLib
