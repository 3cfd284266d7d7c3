// Float vectors of two, three and four components for presentation, HUD and tools. Every operation
// rounds each step in IEEE single precision; sums run left to right. Divisions by a length or a
// component go through LMath::Div, so a zero gives the IEEE infinities and NaNs explicitly.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace OstrelLib {

struct LVector3;
struct LVector4;
struct LInt2;
class fixangle;

namespace LVectorDetail {
float Recip(float d);
float Quot(float a, float b);
float Sqrt(float x);
float Min(float a, float b);
float Max(float a, float b);
int32_t Round(float x);
int32_t SafeFloor(float x);
int32_t SafeCeil(float x);
int32_t HashOf(float f);
}  // namespace LVectorDetail

struct LVector2
{
    float X = 0;
    float Y = 0;

    static const LVector2 Zero;      // (0, 0)
    static const LVector2 One;       // (1, 1)
    static const LVector2 MaxValue;  // (3.4028235e38, 3.4028235e38)
    static const LVector2 MinValue;  // (-3.4028235e38, -3.4028235e38)

    constexpr LVector2() = default;
    constexpr LVector2(float x, float y) : X(x), Y(y) {}
    explicit constexpr LVector2(float f) : X(f), Y(f) {}
    // (X, Y) of a three-component vector.
    explicit LVector2(const LVector3& v);

    // Component i (0 = X, 1 = Y); another index is an OutOfRangeError.
    float& operator[](int32_t i);
    float operator[](int32_t i) const;

    friend LVector2 operator+(LVector2 a, LVector2 b) { return {a.X + b.X, a.Y + b.Y}; }
    friend LVector2 operator-(LVector2 a, LVector2 b) { return {a.X - b.X, a.Y - b.Y}; }
    friend LVector2 operator-(LVector2 a) { return {-a.X, -a.Y}; }
    friend LVector2 operator*(LVector2 v, float m) { return {v.X * m, v.Y * m}; }
    friend LVector2 operator*(float m, LVector2 v) { return {v.X * m, v.Y * m}; }
    friend LVector2 operator*(LVector2 a, LVector2 b) { return {a.X * b.X, a.Y * b.Y}; }
    // Every component times (1 / d), the reciprocal rounded first.
    friend LVector2 operator/(LVector2 v, float d)
    {
        const float r = LVectorDetail::Recip(d);
        return {v.X * r, v.Y * r};
    }
    // Exact comparison: a NaN component is never equal.
    friend bool operator==(LVector2 a, LVector2 b) { return a.X == b.X && a.Y == b.Y; }

    template <class O> bool Equals(const O& other) const
    {
        if constexpr (std::is_same_v<O, LVector2>)
            return *this == other;
        else
            return false;
    }
    int32_t GetHashCode() const { return LVectorDetail::HashOf(X) ^ LVectorDetail::HashOf(Y); }
    // "(X, Y)" with two decimals in the current culture.
    std::string ToString() const;

    float Dot(LVector2 arg) const { return arg.X * X + arg.Y * Y; }
    float LengthSq() const { return X * X + Y * Y; }
    float Length() const { return LVectorDetail::Sqrt(X * X + Y * Y); }
    // Every component times (1 / Length); a zero vector gives non-finite components.
    LVector2 Normal() const
    {
        const float r = LVectorDetail::Recip(Length());
        return {X * r, Y * r};
    }
    // Scales this vector by 1 / Length; returns the old length.
    float Normalize();
    // defaultValue when Length < 1e-5, else Normal.
    LVector2 SafeNormal(LVector2 defaultValue) const;
    void TakeMin(LVector2 m);
    void TakeMax(LVector2 m);
    float MaxComponent() const { return LVectorDetail::Max(X, Y); }
    float MinComponent() const { return LVectorDetail::Min(X, Y); }
    static LVector2 Lerp(LVector2 a, LVector2 b, float x)
    {
        return {a.X + (b.X - a.X) * x, a.Y + (b.Y - a.Y) * x};
    }

    LVector2 XX() const { return {X, X}; }
    LVector2 YY() const { return {Y, Y}; }
    LVector2 YX() const { return {Y, X}; }
    LVector3 XXX() const;
    LVector3 YYY() const;
    LVector3 XY0() const;
    LVector3 XY1() const;
    LVector4 XXXX() const;
    LVector4 YYYY() const;
    LVector4 XXYY() const;
    LVector4 YYXX() const;
    LVector4 XYXY() const;

    // X * arg.Y - Y * arg.X.
    float Cross(LVector2 arg) const { return X * arg.Y - Y * arg.X; }
    // (Y, -X): a quarter turn from +Y towards +X.
    LVector2 Right() const { return {Y, -X}; }
    // onto * ((onto.X * X + onto.Y * Y) / (onto.X * onto.X + onto.Y * onto.Y)).
    LVector2 Project(LVector2 onto) const;
    // Every component times (newLen / Length).
    LVector2 Resize(float newLen) const;
    LVector2 Abs() const;
    void Add(float x, float y)
    {
        X += x;
        Y += y;
    }

    // Angles in degrees, 0 along +Y growing towards +X (the convention of fixangle).
    // (Sin(r), Cos(r)) with r = degree * 0.017453292.
    static LVector2 AngleVector(float degree);
    // Atan2_Approx(X, Y) * 57.29578, in (-180, 180].
    float Angle() const;
    // fixangle::degree of the fixfloat truncated from Angle.
    fixangle FixAngle() const;
    // (c * X + s * Y, c * Y - s * X): a turn by degree from +Y towards +X.
    LVector2 RotateByAngle(float degree) const;

    // Integer pairs (LInt2; the template lets this header stay below LInt.h): LMath::Round of each
    // component (halves to even), SafeFloor and SafeCeil with epsilon 0.01 (2.995 floors to 3).
    template <class Int2 = LInt2> Int2 Round() const
    {
        return Int2(LVectorDetail::Round(X), LVectorDetail::Round(Y));
    }
    template <class Int2 = LInt2> Int2 Floor() const
    {
        return Int2(LVectorDetail::SafeFloor(X), LVectorDetail::SafeFloor(Y));
    }
    template <class Int2 = LInt2> Int2 Ceil() const
    {
        return Int2(LVectorDetail::SafeCeil(X), LVectorDetail::SafeCeil(Y));
    }
};

struct LVector3
{
    float X = 0;
    float Y = 0;
    float Z = 0;

    static const LVector3 Zero;

    constexpr LVector3() = default;
    constexpr LVector3(float x, float y, float z) : X(x), Y(y), Z(z) {}
    explicit constexpr LVector3(float f) : X(f), Y(f), Z(f) {}
    constexpr LVector3(LVector2 xy, float z) : X(xy.X), Y(xy.Y), Z(z) {}
    // (X, Y, 0).
    constexpr LVector3(LVector2 xy) : X(xy.X), Y(xy.Y), Z(0) {}

    float& operator[](int32_t i);
    float operator[](int32_t i) const;

    friend LVector3 operator+(LVector3 a, LVector3 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z}; }
    friend LVector3 operator-(LVector3 a, LVector3 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z}; }
    friend LVector3 operator-(LVector3 a) { return {-a.X, -a.Y, -a.Z}; }
    friend LVector3 operator*(LVector3 v, float m) { return {v.X * m, v.Y * m, v.Z * m}; }
    friend LVector3 operator*(float m, LVector3 v) { return {v.X * m, v.Y * m, v.Z * m}; }
    friend LVector3 operator*(LVector3 a, LVector3 b) { return {a.X * b.X, a.Y * b.Y, a.Z * b.Z}; }
    friend LVector3 operator/(LVector3 v, float d)
    {
        const float r = LVectorDetail::Recip(d);
        return {v.X * r, v.Y * r, v.Z * r};
    }
    friend bool operator==(LVector3 a, LVector3 b) { return a.X == b.X && a.Y == b.Y && a.Z == b.Z; }

    template <class O> bool Equals(const O& other) const
    {
        if constexpr (std::is_same_v<O, LVector3>)
            return *this == other;
        else
            return false;
    }
    int32_t GetHashCode() const
    {
        return LVectorDetail::HashOf(X) ^ LVectorDetail::HashOf(Y) ^ LVectorDetail::HashOf(Z);
    }
    std::string ToString() const;

    float Dot(LVector3 arg) const { return arg.X * X + arg.Y * Y + arg.Z * Z; }
    float LengthSq() const { return X * X + Y * Y + Z * Z; }
    float Length() const { return LVectorDetail::Sqrt(X * X + Y * Y + Z * Z); }
    LVector3 Normal() const
    {
        const float r = LVectorDetail::Recip(Length());
        return {X * r, Y * r, Z * r};
    }
    float Normalize();
    // Zero when Length < 1e-5, else Normal.
    LVector3 SafeNormal() const;
    void TakeMin(LVector3 m);
    void TakeMax(LVector3 m);
    float MaxComponent() const { return LVectorDetail::Max(LVectorDetail::Max(X, Y), Z); }
    float MinComponent() const { return LVectorDetail::Min(LVectorDetail::Min(X, Y), Z); }
    static LVector3 Lerp(LVector3 a, LVector3 b, float x)
    {
        return {a.X + (b.X - a.X) * x, a.Y + (b.Y - a.Y) * x, a.Z + (b.Z - a.Z) * x};
    }

    LVector2 XX() const { return {X, X}; }
    LVector2 YY() const { return {Y, Y}; }
    LVector2 ZZ() const { return {Z, Z}; }
    LVector2 XY() const { return {X, Y}; }
    LVector3 XXX() const { return {X, X, X}; }
    LVector3 YYY() const { return {Y, Y, Y}; }
    LVector3 ZZZ() const { return {Z, Z, Z}; }
    LVector3 XY0() const { return {X, Y, 0}; }
    LVector3 XY1() const { return {X, Y, 1}; }
    LVector3 XZY() const { return {X, Z, Y}; }
    LVector3 YZX() const { return {Y, Z, X}; }
    LVector3 YXZ() const { return {Y, X, Z}; }
    LVector3 ZXY() const { return {Z, X, Y}; }
    LVector3 ZYX() const { return {Z, Y, X}; }
    LVector4 XYZ0() const;
    LVector4 XYZ1() const;

    LVector3 Cross(LVector3 arg) const
    {
        return {Y * arg.Z - Z * arg.Y, Z * arg.X - X * arg.Z, X * arg.Y - Y * arg.X};
    }
    // onto * (Dot(onto) / (onto.Z * onto.Z + (onto.X * onto.X + onto.Y * onto.Y))).
    LVector3 Project(LVector3 onto) const;
    // Every component times (scale / Z).
    LVector3 DivideByZ(float scale) const;
    // Comma-separated components read with the data-sheet float reader; missing or unreadable parts
    // are 0, further parts are ignored.
    static LVector3 Parse(std::string_view str);
};

struct LVector4
{
    float X = 0;
    float Y = 0;
    float Z = 0;
    float W = 0;

    static const LVector4 Zero;

    constexpr LVector4() = default;
    constexpr LVector4(float x, float y, float z, float w) : X(x), Y(y), Z(z), W(w) {}
    explicit constexpr LVector4(float f) : X(f), Y(f), Z(f), W(f) {}
    constexpr LVector4(LVector3 xyz, float w) : X(xyz.X), Y(xyz.Y), Z(xyz.Z), W(w) {}
    constexpr LVector4(LVector2 xy, LVector2 zw) : X(xy.X), Y(xy.Y), Z(zw.X), W(zw.Y) {}

    float& operator[](int32_t i);
    float operator[](int32_t i) const;

    friend LVector4 operator+(LVector4 a, LVector4 b) { return {a.X + b.X, a.Y + b.Y, a.Z + b.Z, a.W + b.W}; }
    friend LVector4 operator-(LVector4 a, LVector4 b) { return {a.X - b.X, a.Y - b.Y, a.Z - b.Z, a.W - b.W}; }
    friend LVector4 operator-(LVector4 a) { return {-a.X, -a.Y, -a.Z, -a.W}; }
    friend LVector4 operator*(LVector4 v, float m) { return {v.X * m, v.Y * m, v.Z * m, v.W * m}; }
    friend LVector4 operator*(float m, LVector4 v) { return {v.X * m, v.Y * m, v.Z * m, v.W * m}; }
    friend LVector4 operator*(LVector4 a, LVector4 b) { return {a.X * b.X, a.Y * b.Y, a.Z * b.Z, a.W * b.W}; }
    friend LVector4 operator/(LVector4 v, float d)
    {
        const float r = LVectorDetail::Recip(d);
        return {v.X * r, v.Y * r, v.Z * r, v.W * r};
    }
    friend bool operator==(LVector4 a, LVector4 b)
    {
        return a.X == b.X && a.Y == b.Y && a.Z == b.Z && a.W == b.W;
    }

    template <class O> bool Equals(const O& other) const
    {
        if constexpr (std::is_same_v<O, LVector4>)
            return *this == other;
        else
            return false;
    }
    int32_t GetHashCode() const
    {
        return LVectorDetail::HashOf(X) ^ LVectorDetail::HashOf(Y) ^ LVectorDetail::HashOf(Z) ^
               LVectorDetail::HashOf(W);
    }
    std::string ToString() const;

    float Dot(LVector4 arg) const { return arg.X * X + arg.Y * Y + arg.Z * Z + arg.W * W; }
    float LengthSq() const { return X * X + Y * Y + Z * Z + W * W; }
    float Length() const { return LVectorDetail::Sqrt(X * X + Y * Y + Z * Z + W * W); }
    LVector4 Normal() const
    {
        const float r = LVectorDetail::Recip(Length());
        return {X * r, Y * r, Z * r, W * r};
    }
    float Normalize();
    // defaultValue when Length < 1e-5, else each component times (1 / Length).
    LVector4 SafeNormal(LVector4 defaultValue) const;
    void TakeMin(LVector4 m);
    void TakeMax(LVector4 m);
    // From the back: the larger of Z and W, then of Y and that, then of X and that.
    float MaxComponent() const
    {
        return LVectorDetail::Max(X, LVectorDetail::Max(Y, LVectorDetail::Max(Z, W)));
    }
    static LVector4 Lerp(LVector4 a, LVector4 b, float x)
    {
        return {a.X + (b.X - a.X) * x, a.Y + (b.Y - a.Y) * x, a.Z + (b.Z - a.Z) * x, a.W + (b.W - a.W) * x};
    }

    LVector2 XX() const { return {X, X}; }
    LVector2 YY() const { return {Y, Y}; }
    LVector2 ZZ() const { return {Z, Z}; }
    LVector2 XY() const { return {X, Y}; }
    LVector2 ZW() const { return {Z, W}; }
    LVector3 XXX() const { return {X, X, X}; }
    LVector3 YYY() const { return {Y, Y, Y}; }
    LVector3 ZZZ() const { return {Z, Z, Z}; }
    LVector3 XYZ() const { return {X, Y, Z}; }
    LVector3 XZY() const { return {X, Z, Y}; }
    LVector3 YZX() const { return {Y, Z, X}; }
    LVector3 YXZ() const { return {Y, X, Z}; }
    LVector3 ZXY() const { return {Z, X, Y}; }
    LVector3 ZYX() const { return {Z, Y, X}; }
    LVector4 WZYX() const { return {W, Z, Y, X}; }
    LVector4 YZWX() const { return {Y, Z, W, X}; }
    LVector4 ZWXY() const { return {Z, W, X, Y}; }
    LVector4 WXYZ() const { return {W, X, Y, Z}; }
    LVector4 XYZ0() const { return {X, Y, Z, 0}; }
    LVector4 XYZ1() const { return {X, Y, Z, 1}; }

    // Every component times (1 / W).
    LVector4 DivideByW() const;
};

inline LVector2::LVector2(const LVector3& v) : X(v.X), Y(v.Y) {}
inline LVector3 LVector2::XXX() const
{
    return {X, X, X};
}
inline LVector3 LVector2::YYY() const
{
    return {Y, Y, Y};
}
inline LVector3 LVector2::XY0() const
{
    return {X, Y, 0};
}
inline LVector3 LVector2::XY1() const
{
    return {X, Y, 1};
}
inline LVector4 LVector2::XXXX() const
{
    return {X, X, X, X};
}
inline LVector4 LVector2::YYYY() const
{
    return {Y, Y, Y, Y};
}
inline LVector4 LVector2::XXYY() const
{
    return {X, X, Y, Y};
}
inline LVector4 LVector2::YYXX() const
{
    return {Y, Y, X, X};
}
inline LVector4 LVector2::XYXY() const
{
    return {X, Y, X, Y};
}
inline LVector4 LVector3::XYZ0() const
{
    return {X, Y, Z, 0};
}
inline LVector4 LVector3::XYZ1() const
{
    return {X, Y, Z, 1};
}

}  // namespace OstrelLib
