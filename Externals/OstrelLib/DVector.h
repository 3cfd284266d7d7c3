// DVector2, DVector3, DVector4: the battle's fixed-point vectors. Every operation is composed of the
// exact fixfloat operations, each step rounded on its own, so vector arithmetic gives the same bits on
// every client: sums and differences wrap in 32 bits, x is fixfloat's rounded product and / its rounded
// quotient. Division by a scalar multiplies by k = One / d (two roundings per component; d = 0 gives
// the zero vector). Lengths are exact (truncated) below 128 and wrap from about 181 (LengthSq >= 32768).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"
#include "Externals/OstrelLib/LFixMath.h"
#include "Externals/OstrelLib/LInt.h"
#include "Externals/OstrelLib/LVector.h"

namespace OstrelLib {

struct DVector2
{
    fixfloat X;
    fixfloat Y;

    static const DVector2 Zero;      // (0, 0)
    static const DVector2 One;       // (One, One)
    static const DVector2 MaxValue;  // (MaxValue, MaxValue)
    static const DVector2 MinValue;  // (MinValue, MinValue)

    constexpr DVector2() noexcept = default;
    constexpr DVector2(fixfloat x, fixfloat y) noexcept : X(x), Y(y) {}
    explicit constexpr DVector2(fixfloat f) noexcept : X(f), Y(f) {}
    // From a float vector: each component truncated toward zero with saturation (fixfloat::FromFloat).
    explicit DVector2(const LVector2& v) noexcept : X(fixfloat::FromFloat(v.X)), Y(fixfloat::FromFloat(v.Y))
    {
    }
    // To a float vector: each component's exact value rounded to the nearest float.
    operator LVector2() const noexcept { return LVector2(static_cast<float>(X), static_cast<float>(Y)); }

    // 0 X, 1 Y; another index raises OutOfRangeError.
    fixfloat& operator[](int32_t i);
    fixfloat operator[](int32_t i) const { return const_cast<DVector2&>(*this)[i]; }

    constexpr DVector2 XX() const noexcept { return {X, X}; }
    constexpr DVector2 YY() const noexcept { return {Y, Y}; }
    constexpr DVector2 YX() const noexcept { return {Y, X}; }

    friend constexpr DVector2 operator+(DVector2 a, DVector2 b) noexcept { return {a.X + b.X, a.Y + b.Y}; }
    friend constexpr DVector2 operator-(DVector2 a, DVector2 b) noexcept { return {a.X - b.X, a.Y - b.Y}; }
    friend constexpr DVector2 operator-(DVector2 a) noexcept { return {-a.X, -a.Y}; }
    friend constexpr DVector2 operator+(DVector2 a) noexcept { return a; }
    // Each component x f, rounded.
    friend constexpr DVector2 operator*(DVector2 v, fixfloat f) noexcept { return {v.X * f, v.Y * f}; }
    friend constexpr DVector2 operator*(fixfloat f, DVector2 v) noexcept { return {v.X * f, v.Y * f}; }
    // Each raw component x n, wrapping, no rounding.
    friend constexpr DVector2 operator*(DVector2 v, int32_t n) noexcept { return {v.X * n, v.Y * n}; }
    friend constexpr DVector2 operator*(int32_t n, DVector2 v) noexcept { return {v.X * n, v.Y * n}; }
    // Component-wise products, each rounded.
    friend constexpr DVector2 operator*(DVector2 a, DVector2 b) noexcept { return {a.X * b.X, a.Y * b.Y}; }
    // k = One / d, then each component x k; d = 0 gives the zero vector.
    friend constexpr DVector2 operator/(DVector2 v, fixfloat d) noexcept
    {
        const fixfloat k = fixfloat::One / d;
        return {v.X * k, v.Y * k};
    }
    friend constexpr bool operator==(DVector2 a, DVector2 b) noexcept = default;

    // X x arg.X + Y x arg.Y.
    constexpr fixfloat Dot(DVector2 arg) const noexcept { return X * arg.X + Y * arg.Y; }
    // X x arg.Y - Y x arg.X.
    constexpr fixfloat Cross(DVector2 arg) const noexcept { return X * arg.Y - Y * arg.X; }
    // (Y, -X): a quarter turn toward +X.
    constexpr DVector2 Right() const noexcept { return {Y, -X}; }
    // X x X + Y x Y, wrapping.
    constexpr fixfloat LengthSq() const noexcept { return X * X + Y * Y; }
    // LFixMath::Sqrt(LengthSq()).
    constexpr fixfloat Length() const noexcept { return LFixMath::Sqrt(LengthSq()); }
    // this / Length(); the zero vector stays zero. (3, 4) gives raw (39321, 52428).
    constexpr DVector2 Normal() const noexcept { return *this / Length(); }
    // In place: k = One / Length(), each component x k; returns the length it had.
    constexpr fixfloat Normalize() noexcept
    {
        const fixfloat length = Length();
        const fixfloat k = fixfloat::One / length;
        X = X * k;
        Y = Y * k;
        return length;
    }
    // this x (newLen / Length()).
    constexpr DVector2 Resize(fixfloat newLen) const noexcept { return *this * (newLen / Length()); }
    // defaultValue when Length() < Small (65 raw), else this / Length().
    constexpr DVector2 SafeNormal(DVector2 defaultValue) const noexcept
    {
        const fixfloat length = Length();
        return length < fixfloat::Small ? defaultValue : *this / length;
    }
    // onto x (Dot(onto) / onto.LengthSq()); a zero-length onto gives the zero vector.
    constexpr DVector2 Project(DVector2 onto) const noexcept { return onto * (Dot(onto) / onto.LengthSq()); }
    // In place, per component.
    constexpr void TakeMin(DVector2 m) noexcept
    {
        X = X.Min(m.X);
        Y = Y.Min(m.Y);
    }
    constexpr void TakeMax(DVector2 m) noexcept
    {
        X = X.Max(m.X);
        Y = Y.Max(m.Y);
    }
    constexpr fixfloat MinComponent() const noexcept { return X.Min(Y); }
    constexpr fixfloat MaxComponent() const noexcept { return X.Max(Y); }
    // a + (b - a) x x.
    static constexpr DVector2 Lerp(DVector2 a, DVector2 b, fixfloat x) noexcept { return a + (b - a) * x; }

    // (Sin(angle), Cos(angle)): angle 0 is +Y, 0x4000 is +X.
    static constexpr DVector2 AngleVector(fixangle angle) noexcept
    {
        return {LFixMath::Sin(angle), LFixMath::Cos(angle)};
    }
    // LFixMath::Atan2(X, Y): the direction measured from +Y toward +X.
    constexpr fixangle Angle() const noexcept { return LFixMath::Atan2(X, Y); }
    // With c = Cos(angle), s = Sin(angle): (X x c + Y x s, Y x c + X x (-s)); -s is negated before its
    // product is rounded.
    constexpr DVector2 RotateByAngle(fixangle angle) const noexcept
    {
        const fixfloat c = LFixMath::Cos(angle);
        const fixfloat s = LFixMath::Sin(angle);
        return {X * c + Y * s, Y * c + X * (-s)};
    }

    // Each component rounded, halves up.
    constexpr LInt2 Round() const noexcept { return {X.Round(), Y.Round()}; }
    // Each component (raw + 65) >> 16.
    constexpr LInt2 Floor() const noexcept { return {X.SafeFloor(), Y.SafeFloor()}; }
    // Each component (raw + 65470) >> 16.
    constexpr LInt2 Ceil() const noexcept { return {X.SafeCeil(), Y.SafeCeil()}; }
    constexpr DVector2 Abs() const noexcept { return {X.Abs(), Y.Abs()}; }
    // In place: X + x, Y + y.
    constexpr void Add(fixfloat x, fixfloat y) noexcept
    {
        X = X + x;
        Y = Y + y;
    }
    // The vector unchanged; the argument has no effect.
    constexpr DVector2 Precision(int32_t digits) const noexcept
    {
        (void)digits;
        return *this;
    }

    // Empty text gives Zero; otherwise the text is cut at its first comma (both parts trimmed) and each
    // part read with LUtil::ParseFloat (default 0), then truncated to fixfloat.
    static DVector2 Parse(std::string_view str);

    constexpr bool Equals(DVector2 other) const noexcept { return *this == other; }
    // X raw ^ Y raw.
    constexpr int32_t GetHashCode() const noexcept { return X.RawValue() ^ Y.RawValue(); }
    // "({0:F2}, {1:F2})" in the current culture.
    std::string ToString() const;
};

inline constexpr DVector2 DVector2::Zero{fixfloat::Zero, fixfloat::Zero};
inline constexpr DVector2 DVector2::One{fixfloat::One, fixfloat::One};
inline constexpr DVector2 DVector2::MaxValue{fixfloat::MaxValue, fixfloat::MaxValue};
inline constexpr DVector2 DVector2::MinValue{fixfloat::MinValue, fixfloat::MinValue};

struct DVector3
{
    fixfloat X;
    fixfloat Y;
    fixfloat Z;

    static const DVector3 Zero;

    constexpr DVector3() noexcept = default;
    constexpr DVector3(fixfloat x, fixfloat y, fixfloat z) noexcept : X(x), Y(y), Z(z) {}
    explicit constexpr DVector3(fixfloat f) noexcept : X(f), Y(f), Z(f) {}
    // (xy.X, xy.Y, z); without z also the implicit conversion from DVector2, (X, Y, 0).
    constexpr DVector3(DVector2 xy, fixfloat z = fixfloat::Zero) noexcept : X(xy.X), Y(xy.Y), Z(z) {}

    // 0 X, 1 Y, 2 Z; another index raises OutOfRangeError.
    fixfloat& operator[](int32_t i);
    fixfloat operator[](int32_t i) const { return const_cast<DVector3&>(*this)[i]; }

    constexpr DVector2 XX() const noexcept { return {X, X}; }
    constexpr DVector2 YY() const noexcept { return {Y, Y}; }
    constexpr DVector2 ZZ() const noexcept { return {Z, Z}; }
    constexpr DVector2 XY() const noexcept { return {X, Y}; }
    constexpr DVector3 XXX() const noexcept { return {X, X, X}; }
    constexpr DVector3 YYY() const noexcept { return {Y, Y, Y}; }
    constexpr DVector3 ZZZ() const noexcept { return {Z, Z, Z}; }
    constexpr DVector3 XZY() const noexcept { return {X, Z, Y}; }
    constexpr DVector3 YZX() const noexcept { return {Y, Z, X}; }
    constexpr DVector3 YXZ() const noexcept { return {Y, X, Z}; }
    constexpr DVector3 ZXY() const noexcept { return {Z, X, Y}; }
    constexpr DVector3 ZYX() const noexcept { return {Z, Y, X}; }
    constexpr DVector3 XY0() const noexcept { return {X, Y, fixfloat::Zero}; }
    constexpr DVector3 XY1() const noexcept { return {X, Y, fixfloat::One}; }

    friend constexpr DVector3 operator+(DVector3 a, DVector3 b) noexcept
    {
        return {a.X + b.X, a.Y + b.Y, a.Z + b.Z};
    }
    friend constexpr DVector3 operator-(DVector3 a, DVector3 b) noexcept
    {
        return {a.X - b.X, a.Y - b.Y, a.Z - b.Z};
    }
    friend constexpr DVector3 operator-(DVector3 a) noexcept { return {-a.X, -a.Y, -a.Z}; }
    friend constexpr DVector3 operator+(DVector3 a) noexcept { return a; }
    friend constexpr DVector3 operator*(DVector3 v, fixfloat f) noexcept
    {
        return {v.X * f, v.Y * f, v.Z * f};
    }
    friend constexpr DVector3 operator*(fixfloat f, DVector3 v) noexcept
    {
        return {v.X * f, v.Y * f, v.Z * f};
    }
    friend constexpr DVector3 operator*(DVector3 a, DVector3 b) noexcept
    {
        return {a.X * b.X, a.Y * b.Y, a.Z * b.Z};
    }
    // k = One / d, then each component x k; d = 0 gives the zero vector.
    friend constexpr DVector3 operator/(DVector3 v, fixfloat d) noexcept
    {
        const fixfloat k = fixfloat::One / d;
        return {v.X * k, v.Y * k, v.Z * k};
    }
    friend constexpr bool operator==(DVector3 a, DVector3 b) noexcept = default;

    constexpr fixfloat Dot(DVector3 arg) const noexcept { return X * arg.X + Y * arg.Y + Z * arg.Z; }
    // (Y x arg.Z - Z x arg.Y, Z x arg.X - X x arg.Z, X x arg.Y - Y x arg.X).
    constexpr DVector3 Cross(DVector3 arg) const noexcept
    {
        return {Y * arg.Z - Z * arg.Y, Z * arg.X - X * arg.Z, X * arg.Y - Y * arg.X};
    }
    constexpr fixfloat LengthSq() const noexcept { return X * X + Y * Y + Z * Z; }
    constexpr fixfloat Length() const noexcept { return LFixMath::Sqrt(LengthSq()); }
    constexpr DVector3 Normal() const noexcept { return *this / Length(); }
    // In place: k = One / Length(), each component x k; returns the length it had.
    constexpr fixfloat Normalize() noexcept
    {
        const fixfloat length = Length();
        const fixfloat k = fixfloat::One / length;
        X = X * k;
        Y = Y * k;
        Z = Z * k;
        return length;
    }
    // Zero when Length() < Small (65 raw), else this / Length().
    constexpr DVector3 SafeNormal() const noexcept
    {
        const fixfloat length = Length();
        return length < fixfloat::Small ? Zero : *this / length;
    }
    // onto x (Dot(onto) / onto.LengthSq()); a zero-length onto gives the zero vector.
    constexpr DVector3 Project(DVector3 onto) const noexcept { return onto * (Dot(onto) / onto.LengthSq()); }
    constexpr void TakeMin(DVector3 m) noexcept
    {
        X = X.Min(m.X);
        Y = Y.Min(m.Y);
        Z = Z.Min(m.Z);
    }
    constexpr void TakeMax(DVector3 m) noexcept
    {
        X = X.Max(m.X);
        Y = Y.Max(m.Y);
        Z = Z.Max(m.Z);
    }
    constexpr fixfloat MinComponent() const noexcept { return X.Min(Y).Min(Z); }
    constexpr fixfloat MaxComponent() const noexcept { return X.Max(Y).Max(Z); }
    static constexpr DVector3 Lerp(DVector3 a, DVector3 b, fixfloat x) noexcept { return a + (b - a) * x; }
    constexpr DVector3 Precision(int32_t digits) const noexcept
    {
        (void)digits;
        return *this;
    }

    // Split at every comma (parts trimmed, empty parts kept); the first three parts read with
    // LUtil::ParseFloat (default 0) and truncated to fixfloat; missing parts give 0.
    static DVector3 Parse(std::string_view str);

    constexpr bool Equals(DVector3 other) const noexcept { return *this == other; }
    constexpr int32_t GetHashCode() const noexcept { return X.RawValue() ^ Y.RawValue() ^ Z.RawValue(); }
    // "({0:F2}, {1:F2}, {2:F2})" in the current culture.
    std::string ToString() const;
};

inline constexpr DVector3 DVector3::Zero{fixfloat::Zero, fixfloat::Zero, fixfloat::Zero};

struct DVector4
{
    fixfloat X;
    fixfloat Y;
    fixfloat Z;
    fixfloat W;

    static const DVector4 Zero;

    constexpr DVector4() noexcept = default;
    constexpr DVector4(fixfloat x, fixfloat y, fixfloat z, fixfloat w) noexcept : X(x), Y(y), Z(z), W(w) {}
    explicit constexpr DVector4(fixfloat f) noexcept : X(f), Y(f), Z(f), W(f) {}
    constexpr DVector4(DVector2 xy, DVector2 zw) noexcept : X(xy.X), Y(xy.Y), Z(zw.X), W(zw.Y) {}
    // x, y and z truncated from float with saturation (fixfloat::FromFloat).
    explicit DVector4(const LVector3& xyz, fixfloat w) noexcept
        : X(fixfloat::FromFloat(xyz.X)), Y(fixfloat::FromFloat(xyz.Y)), Z(fixfloat::FromFloat(xyz.Z)), W(w)
    {
    }

    // 0 X, 1 Y, 2 Z, 3 W; another index raises OutOfRangeError.
    fixfloat& operator[](int32_t i);
    fixfloat operator[](int32_t i) const { return const_cast<DVector4&>(*this)[i]; }

    constexpr DVector2 XX() const noexcept { return {X, X}; }
    constexpr DVector2 YY() const noexcept { return {Y, Y}; }
    constexpr DVector2 ZZ() const noexcept { return {Z, Z}; }
    constexpr DVector2 XY() const noexcept { return {X, Y}; }
    constexpr DVector2 ZW() const noexcept { return {Z, W}; }
    constexpr DVector3 XXX() const noexcept { return {X, X, X}; }
    constexpr DVector3 YYY() const noexcept { return {Y, Y, Y}; }
    constexpr DVector3 ZZZ() const noexcept { return {Z, Z, Z}; }
    constexpr DVector3 XYZ() const noexcept { return {X, Y, Z}; }
    constexpr DVector3 XZY() const noexcept { return {X, Z, Y}; }
    constexpr DVector3 YZX() const noexcept { return {Y, Z, X}; }
    constexpr DVector3 YXZ() const noexcept { return {Y, X, Z}; }
    constexpr DVector3 ZXY() const noexcept { return {Z, X, Y}; }
    constexpr DVector3 ZYX() const noexcept { return {Z, Y, X}; }
    constexpr DVector4 WZYX() const noexcept { return {W, Z, Y, X}; }
    constexpr DVector4 YZWX() const noexcept { return {Y, Z, W, X}; }
    constexpr DVector4 ZWXY() const noexcept { return {Z, W, X, Y}; }
    constexpr DVector4 WXYZ() const noexcept { return {W, X, Y, Z}; }
    constexpr DVector4 XYZ0() const noexcept { return {X, Y, Z, fixfloat::Zero}; }
    constexpr DVector4 XYZ1() const noexcept { return {X, Y, Z, fixfloat::One}; }

    friend constexpr DVector4 operator+(DVector4 a, DVector4 b) noexcept
    {
        return {a.X + b.X, a.Y + b.Y, a.Z + b.Z, a.W + b.W};
    }
    friend constexpr DVector4 operator-(DVector4 a, DVector4 b) noexcept
    {
        return {a.X - b.X, a.Y - b.Y, a.Z - b.Z, a.W - b.W};
    }
    friend constexpr DVector4 operator-(DVector4 a) noexcept { return {-a.X, -a.Y, -a.Z, -a.W}; }
    friend constexpr DVector4 operator+(DVector4 a) noexcept { return a; }
    friend constexpr DVector4 operator*(DVector4 v, fixfloat f) noexcept
    {
        return {v.X * f, v.Y * f, v.Z * f, v.W * f};
    }
    friend constexpr DVector4 operator*(fixfloat f, DVector4 v) noexcept { return v * f; }
    friend constexpr DVector4 operator*(DVector4 a, DVector4 b) noexcept
    {
        return {a.X * b.X, a.Y * b.Y, a.Z * b.Z, a.W * b.W};
    }
    // k = One / d, then each component x k; d = 0 gives the zero vector.
    friend constexpr DVector4 operator/(DVector4 v, fixfloat d) noexcept
    {
        const fixfloat k = fixfloat::One / d;
        return {v.X * k, v.Y * k, v.Z * k, v.W * k};
    }
    friend constexpr bool operator==(DVector4 a, DVector4 b) noexcept = default;

    constexpr fixfloat Dot(DVector4 arg) const noexcept
    {
        return X * arg.X + Y * arg.Y + Z * arg.Z + W * arg.W;
    }
    constexpr fixfloat LengthSq() const noexcept { return X * X + Y * Y + Z * Z + W * W; }
    constexpr fixfloat Length() const noexcept { return LFixMath::Sqrt(LengthSq()); }
    constexpr DVector4 Normal() const noexcept { return *this / Length(); }
    // In place: k = One / Length(), each component x k; returns the length it had.
    constexpr fixfloat Normalize() noexcept
    {
        const fixfloat length = Length();
        *this = *this / length;
        return length;
    }
    // defaultValue when Length() < Small (65 raw), else this / Length().
    constexpr DVector4 SafeNormal(DVector4 defaultValue) const noexcept
    {
        const fixfloat length = Length();
        return length < fixfloat::Small ? defaultValue : *this / length;
    }
    constexpr void TakeMin(DVector4 m) noexcept
    {
        X = X.Min(m.X);
        Y = Y.Min(m.Y);
        Z = Z.Min(m.Z);
        W = W.Min(m.W);
    }
    constexpr void TakeMax(DVector4 m) noexcept
    {
        X = X.Max(m.X);
        Y = Y.Max(m.Y);
        Z = Z.Max(m.Z);
        W = W.Max(m.W);
    }
    // The largest of the four.
    constexpr fixfloat MaxComponent() const noexcept { return X.Max(Y).Max(Z).Max(W); }
    static constexpr DVector4 Lerp(DVector4 a, DVector4 b, fixfloat x) noexcept { return a + (b - a) * x; }
    // this / W: W too is multiplied by One / W, giving One or a raw unit or so from it (W = 3 gives
    // raw 65535); W = 0 gives the zero vector.
    constexpr DVector4 DivideByW() const noexcept { return *this / W; }

    constexpr bool Equals(DVector4 other) const noexcept { return *this == other; }
    constexpr int32_t GetHashCode() const noexcept
    {
        return X.RawValue() ^ Y.RawValue() ^ Z.RawValue() ^ W.RawValue();
    }
    // "({0:F2}, {1:F2}, {2:F2}, {3:F2})" in the current culture.
    std::string ToString() const;
};

inline constexpr DVector4 DVector4::Zero{fixfloat::Zero, fixfloat::Zero, fixfloat::Zero, fixfloat::Zero};

constexpr DVector2 fixangle::Vector() const noexcept
{
    return DVector2::AngleVector(*this);
}
constexpr DVector2 fixangle::RightVector() const noexcept
{
    return DVector2::AngleVector(Right());
}
constexpr fixangle fixangle::FromVector(const DVector2& vec) noexcept
{
    return vec.Angle();
}

}  // namespace OstrelLib
