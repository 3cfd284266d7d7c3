/*
 * Supplies the out-of-line arithmetic of the two-, three- and four-component float vectors, along
 * with their indexing, parsing and display text. The header's inline methods reach LMath through
 * the small LVectorDetail functions, which keeps LMath out of the header. Normalize, TakeMin and
 * TakeMax change the vector in place, while the other operations on a vector return a new value.
 * ToString also depends on the current culture, so its text can differ between calls for the same
 * vector.
 */
#include "Externals/OstrelLib/LVector.h"

#include "Externals/OstrelLib/LCulture.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Externals/OstrelLib/LMath.h"

#include <fmt/format.h>

#include <bit>

namespace OstrelLib {

namespace LVectorDetail {

float Recip(float d)
{
    return LMath::Div(1.0f, d);
}

float Quot(float a, float b)
{
    return LMath::Div(a, b);
}

float Sqrt(float x)
{
    return LMath::Sqrt(x);
}

float Min(float a, float b)
{
    return LMath::Min(a, b);
}

float Max(float a, float b)
{
    return LMath::Max(a, b);
}

int32_t Round(float x)
{
    return LMath::Round(x);
}

int32_t SafeFloor(float x)
{
    return LMath::SafeFloor(x, 0.01f);
}

int32_t SafeCeil(float x)
{
    return LMath::SafeCeil(x, 0.01f);
}

// The runtime's float hash: the bit pattern, with both zeros and every NaN folded together.
int32_t HashOf(float f)
{
    int32_t bits = std::bit_cast<int32_t>(f);
    // Subtracting 1 wraps both zeros to 0x7FFFFFFF after the mask and leaves every NaN at or above
    // 0x7F800000, so one comparison catches both. Zeros become 0 and NaNs 0x7F800000, while 1.0f
    // keeps 0x3F800000. The zeros must fold because operator== treats 0 and -0 as equal, and equal
    // vectors need equal hashes.
    if (((static_cast<uint32_t>(bits) - 1u) & 0x7FFFFFFFu) >= 0x7F800000u)
        bits &= 0x7F800000;
    return bits;
}

}  // namespace LVectorDetail

namespace {

// Shared lower limit of the three SafeNormal methods; shorter vectors are treated as having no
// direction.
constexpr float kSafeLength = 1e-5f;

// The component of TakeMin and TakeMax: dst takes src when src is lower (higher); a NaN on either
// side leaves dst as it is.
void KeepLower(float& dst, float src)
{
    if (src < dst)
        dst = src;
}

void KeepHigher(float& dst, float src)
{
    if (src > dst)
        dst = src;
}

// Two decimals with the current culture's separator.
std::string F2(float v)
{
    // fmt writes '.' here whatever the locale, so the separator is swapped afterwards: 1.5 becomes
    // "1,50" under a comma culture. Infinities and NaNs contain no dot and stay as they are.
    std::string text = fmt::format("{:.2f}", v);
    const std::string& sep = LCulture::Current().decimalSeparator;
    if (sep != ".")
        if (const auto dot = text.find('.'); dot != std::string::npos)
            text.replace(dot, 1, sep);
    return text;
}

}  // namespace

// These constants are built by constexpr constructors from constant values, so they are ready
// before any dynamic initializer in another source file runs.
const LVector2 LVector2::Zero{0, 0};
const LVector2 LVector2::One{1, 1};
const LVector2 LVector2::MaxValue{std::numeric_limits<float>::max(), std::numeric_limits<float>::max()};
// The negated maximum is needed because numeric_limits<float>::min() is the smallest positive
// normal value.
const LVector2 LVector2::MinValue{-std::numeric_limits<float>::max(), -std::numeric_limits<float>::max()};
const LVector3 LVector3::Zero{0, 0, 0};
const LVector4 LVector4::Zero{0, 0, 0, 0};

// ---- LVector2 ----

float& LVector2::operator[](int32_t i)
{
    if (i == 0)
        return X;
    if (i == 1)
        return Y;
    // Negative indices also end here.
    ThrowIndex("LVector2", i, 2);
}

float LVector2::operator[](int32_t i) const
{
    // Reuses the checked lookup. The cast is only read through and the result is a copy, so it is
    // valid even on const objects such as Zero.
    return const_cast<LVector2&>(*this)[i];
}

std::string LVector2::ToString() const
{
    return "(" + F2(X) + ", " + F2(Y) + ")";
}

float LVector2::Normalize()
{
    const float length = Length();
    // One rounded reciprocal scales all components, so a last bit may differ from dividing each
    // one. (3, 4) becomes about (0.6, 0.8) and returns 5; a zero vector becomes NaNs and returns
    // 0.
    const float r = LVectorDetail::Recip(length);
    X *= r;
    Y *= r;
    return length;
}

LVector2 LVector2::SafeNormal(LVector2 defaultValue) const
{
    const float length = Length();
    // A NaN length fails this comparison and carries on to give NaN components, not defaultValue.
    if (length < kSafeLength)
        return defaultValue;
    const float r = 1.0f / length;
    return {X * r, Y * r};
}

// Works per component, so the result can mix both vectors: (1, 5) with (3, 2) becomes (1, 2).
void LVector2::TakeMin(LVector2 m)
{
    KeepLower(X, m.X);
    KeepLower(Y, m.Y);
}

void LVector2::TakeMax(LVector2 m)
{
    KeepHigher(X, m.X);
    KeepHigher(Y, m.Y);
}

LVector2 LVector2::Project(LVector2 onto) const
{
    // onto need not have unit length: (3, 4) onto (2, 0) scales it by 6 / 4 = 1.5 and gives (3,
    // 0). A zero onto gives NaNs.
    return onto * LVectorDetail::Quot(onto.X * X + onto.Y * Y, onto.X * onto.X + onto.Y * onto.Y);
}

LVector2 LVector2::Resize(float newLen) const
{
    // (3, 4) resized to 10 is scaled by 2 to (6, 8); a negative length reverses the direction.
    return *this * LVectorDetail::Quot(newLen, Length());
}

LVector2 LVector2::Abs() const
{
    return {LMath::Abs(X), LMath::Abs(Y)};
}

LVector2 LVector2::AngleVector(float degree)
{
    const float r = degree * LMath::DEG_TO_RAD;
    return {LMath::Sin(r), LMath::Cos(r)};
}

float LVector2::Angle() const
{
    // X goes in the place usually taken by y, which measures the angle from +Y: (1, 0) gives about
    // 90.
    return LMath::Atan2_Approx(X, Y) * LMath::RAD_TO_DEG;
}

fixangle LVector2::FixAngle() const
{
    return fixangle::degree(fixfloat::FromFloat(Angle()));
}

LVector2 LVector2::RotateByAngle(float degree) const
{
    const float r = degree * LMath::DEG_TO_RAD;
    const float c = LMath::Cos(r);
    const float s = LMath::Sin(r);
    // Matches AngleVector's direction: turning (0, 1) by 90 degrees gives about (1, 0).
    return {c * X + s * Y, c * Y - s * X};
}

// ---- LVector3 ----

float& LVector3::operator[](int32_t i)
{
    if (i == 0)
        return X;
    if (i == 1)
        return Y;
    if (i == 2)
        return Z;
    ThrowIndex("LVector3", i, 3);
}

float LVector3::operator[](int32_t i) const
{
    return const_cast<LVector3&>(*this)[i];
}

std::string LVector3::ToString() const
{
    return "(" + F2(X) + ", " + F2(Y) + ", " + F2(Z) + ")";
}

float LVector3::Normalize()
{
    const float length = Length();
    const float r = LVectorDetail::Recip(length);
    X *= r;
    Y *= r;
    Z *= r;
    return length;
}

LVector3 LVector3::SafeNormal() const
{
    if (Length() < kSafeLength)
        return Zero;
    return Normal();
}

void LVector3::TakeMin(LVector3 m)
{
    KeepLower(X, m.X);
    KeepLower(Y, m.Y);
    KeepLower(Z, m.Z);
}

void LVector3::TakeMax(LVector3 m)
{
    KeepHigher(X, m.X);
    KeepHigher(Y, m.Y);
    KeepHigher(Z, m.Z);
}

LVector3 LVector3::Project(LVector3 onto) const
{
    // The squares are summed with Z first. Float addition is not associative, so using LengthSq
    // here could change the last bit.
    return onto * LVectorDetail::Quot(Dot(onto), onto.Z * onto.Z + (onto.X * onto.X + onto.Y * onto.Y));
}

LVector3 LVector3::DivideByZ(float scale) const
{
    return *this * LVectorDetail::Quot(scale, Z);
}

LVector3 LVector3::Parse(std::string_view str)
{
    const auto parts = LExtenstion::ParseCSV(str, false);
    LVector3 v;
    // v starts as zeros, so components without a part keep 0: "1,2" gives (1, 2, 0).
    for (std::size_t i = 0; i < 3 && i < parts.size(); ++i)
        v[static_cast<int32_t>(i)] = LExtenstion::ToFloatSafe(parts[i], 0);
    return v;
}

// ---- LVector4 ----

float& LVector4::operator[](int32_t i)
{
    switch (i) {
    case 0:
        return X;
    case 1:
        return Y;
    case 2:
        return Z;
    case 3:
        return W;
    default:
        ThrowIndex("LVector4", i, 4);
    }
}

float LVector4::operator[](int32_t i) const
{
    return const_cast<LVector4&>(*this)[i];
}

std::string LVector4::ToString() const
{
    return "(" + F2(X) + ", " + F2(Y) + ", " + F2(Z) + ", " + F2(W) + ")";
}

float LVector4::Normalize()
{
    const float length = Length();
    const float r = LVectorDetail::Recip(length);
    X *= r;
    Y *= r;
    Z *= r;
    W *= r;
    return length;
}

LVector4 LVector4::SafeNormal(LVector4 defaultValue) const
{
    const float length = Length();
    // W counts towards the length like the other components, so (0, 0, 0, 2) normalizes to (0, 0,
    // 0, 1).
    if (length < kSafeLength)
        return defaultValue;
    const float r = 1.0f / length;
    return {X * r, Y * r, Z * r, W * r};
}

void LVector4::TakeMin(LVector4 m)
{
    KeepLower(X, m.X);
    KeepLower(Y, m.Y);
    KeepLower(Z, m.Z);
    KeepLower(W, m.W);
}

void LVector4::TakeMax(LVector4 m)
{
    KeepHigher(X, m.X);
    KeepHigher(Y, m.Y);
    KeepHigher(Z, m.Z);
    KeepHigher(W, m.W);
}

LVector4 LVector4::DivideByW() const
{
    // W is scaled too and ends at about 1: (2, 4, 6, 2) becomes (1, 2, 3, 1). A zero W gives
    // non-finite components.
    return *this * LVectorDetail::Recip(W);
}

}  // namespace OstrelLib
