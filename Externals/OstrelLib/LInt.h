// LInt2, LInt4: vectors of signed 32-bit integers. Integer operations are exact and wrap in 32 bits
// (computed through unsigned arithmetic). LInt4 is also a rectangle of cells for the battle field's
// coarse grid and the tile grid. The operations involving a length or a float factor answer float
// vectors; they are declared here and defined where the float vectors are complete.
#pragma once

#include <cstdint>
#include <limits>
#include <string>

#include "Externals/OstrelLib/LErrors.h"

namespace OstrelLib {

struct LVector2;
struct LVector4;

namespace LIntDetail {
constexpr int32_t Add(int32_t a, int32_t b) noexcept
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}
constexpr int32_t Sub(int32_t a, int32_t b) noexcept
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}
constexpr int32_t Mul(int32_t a, int32_t b) noexcept
{
    return static_cast<int32_t>(static_cast<uint32_t>(a) * static_cast<uint32_t>(b));
}
constexpr int32_t Neg(int32_t a) noexcept
{
    return static_cast<int32_t>(0u - static_cast<uint32_t>(a));
}
}  // namespace LIntDetail

struct LInt2
{
    int32_t X = 0;
    int32_t Y = 0;

    static const LInt2 Zero;
    static const LInt2 One;
    static const LInt2 MaxValue;
    static const LInt2 MinValue;

    constexpr LInt2() noexcept = default;
    constexpr LInt2(int32_t x, int32_t y) noexcept : X(x), Y(y) {}
    explicit constexpr LInt2(int32_t f) noexcept : X(f), Y(f) {}

    // 0 X, 1 Y; another index raises OutOfRangeError.
    constexpr int32_t& operator[](int32_t i)
    {
        switch (i) {
        case 0:
            return X;
        case 1:
            return Y;
        default:
            ThrowIndex("LInt2", i, 2);
        }
    }
    constexpr int32_t operator[](int32_t i) const { return const_cast<LInt2&>(*this)[i]; }

    constexpr LInt2 XX() const noexcept { return {X, X}; }
    constexpr LInt2 YY() const noexcept { return {Y, Y}; }
    constexpr LInt2 YX() const noexcept { return {Y, X}; }

    // Component-wise, wrapping.
    friend constexpr LInt2 operator+(LInt2 a, LInt2 b) noexcept
    {
        return {LIntDetail::Add(a.X, b.X), LIntDetail::Add(a.Y, b.Y)};
    }
    friend constexpr LInt2 operator-(LInt2 a, LInt2 b) noexcept
    {
        return {LIntDetail::Sub(a.X, b.X), LIntDetail::Sub(a.Y, b.Y)};
    }
    friend constexpr LInt2 operator-(LInt2 a) noexcept
    {
        return {LIntDetail::Neg(a.X), LIntDetail::Neg(a.Y)};
    }
    friend constexpr LInt2 operator+(LInt2 a) noexcept { return a; }
    friend constexpr LInt2 operator*(LInt2 a, LInt2 b) noexcept
    {
        return {LIntDetail::Mul(a.X, b.X), LIntDetail::Mul(a.Y, b.Y)};
    }
    // (X x m, Y x m) in float, each integer converted to float first.
    friend LVector2 operator*(LInt2 v, float m) noexcept;
    friend LVector2 operator*(float m, LInt2 v) noexcept;
    // r = 1 / d in float, then (r x X, r x Y).
    friend LVector2 operator/(LInt2 v, float d) noexcept;
    friend constexpr bool operator==(LInt2 a, LInt2 b) noexcept = default;

    // X x arg.X + Y x arg.Y, wrapping.
    constexpr int32_t Dot(LInt2 arg) const noexcept
    {
        return LIntDetail::Add(LIntDetail::Mul(X, arg.X), LIntDetail::Mul(Y, arg.Y));
    }
    // X x arg.Y - Y x arg.X, wrapping.
    constexpr int32_t Cross(LInt2 arg) const noexcept
    {
        return LIntDetail::Sub(LIntDetail::Mul(X, arg.Y), LIntDetail::Mul(Y, arg.X));
    }
    // (Y, -X), wrapping.
    constexpr LInt2 Right() const noexcept { return {Y, LIntDetail::Neg(X)}; }
    // X x X + Y x Y, wrapping.
    constexpr int32_t LengthSq() const noexcept { return Dot(*this); }
    // LMath::Sqrt of LengthSq converted to float.
    float Length() const noexcept;
    // this / Length() by the float division above.
    LVector2 Normal() const noexcept;
    // defaultValue when Length() < 0.00001, else Normal().
    LVector2 SafeNormal(const LVector2& defaultValue) const noexcept;

    // In place, per component.
    constexpr void TakeMin(LInt2 m) noexcept
    {
        X = m.X < X ? m.X : X;
        Y = m.Y < Y ? m.Y : Y;
    }
    constexpr void TakeMax(LInt2 m) noexcept
    {
        X = m.X > X ? m.X : X;
        Y = m.Y > Y ? m.Y : Y;
    }
    constexpr int32_t MaxComponent() const noexcept { return X < Y ? Y : X; }

    // a converted to float plus (b - a, wrapping, converted to float) x x, per component.
    static LVector2 Lerp(LInt2 a, LInt2 b, float x) noexcept;
    // Each integer to float.
    explicit operator LVector2() const noexcept;

    constexpr bool Equals(LInt2 other) const noexcept { return *this == other; }
    constexpr int32_t GetHashCode() const noexcept { return X ^ Y; }
    // "(X, Y)" in decimal.
    std::string ToString() const;
};

inline constexpr LInt2 LInt2::Zero{0, 0};
inline constexpr LInt2 LInt2::One{1, 1};
inline constexpr LInt2 LInt2::MaxValue{std::numeric_limits<int32_t>::max(),
                                       std::numeric_limits<int32_t>::max()};
inline constexpr LInt2 LInt2::MinValue{std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::min()};

struct LInt4
{
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Z = 0;
    int32_t W = 0;

    static const LInt4 Zero;
    static const LInt4 One;
    static const LInt4 MaxValue;
    static const LInt4 MinValue;

    constexpr LInt4() noexcept = default;
    constexpr LInt4(int32_t x, int32_t y, int32_t z, int32_t w) noexcept : X(x), Y(y), Z(z), W(w) {}
    explicit constexpr LInt4(int32_t f) noexcept : X(f), Y(f), Z(f), W(f) {}

    // 0 X, 1 Y, 2 Z, 3 W; another index raises OutOfRangeError.
    constexpr int32_t& operator[](int32_t i)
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
            ThrowIndex("LInt4", i, 4);
        }
    }
    constexpr int32_t operator[](int32_t i) const { return const_cast<LInt4&>(*this)[i]; }

    constexpr LInt2 XX() const noexcept { return {X, X}; }
    constexpr LInt2 XY() const noexcept { return {X, Y}; }
    constexpr LInt2 XZ() const noexcept { return {X, Z}; }
    constexpr LInt2 XW() const noexcept { return {X, W}; }
    constexpr LInt2 YX() const noexcept { return {Y, X}; }
    constexpr LInt2 YY() const noexcept { return {Y, Y}; }
    constexpr LInt2 YZ() const noexcept { return {Y, Z}; }
    constexpr LInt2 YW() const noexcept { return {Y, W}; }
    constexpr LInt2 ZX() const noexcept { return {Z, X}; }
    constexpr LInt2 ZY() const noexcept { return {Z, Y}; }
    constexpr LInt2 ZZ() const noexcept { return {Z, Z}; }
    constexpr LInt2 ZW() const noexcept { return {Z, W}; }
    constexpr LInt2 WX() const noexcept { return {W, X}; }
    constexpr LInt2 WY() const noexcept { return {W, Y}; }
    constexpr LInt2 WZ() const noexcept { return {W, Z}; }
    constexpr LInt2 WW() const noexcept { return {W, W}; }

    // Component-wise, wrapping.
    friend constexpr LInt4 operator+(LInt4 a, LInt4 b) noexcept
    {
        return {LIntDetail::Add(a.X, b.X), LIntDetail::Add(a.Y, b.Y), LIntDetail::Add(a.Z, b.Z),
                LIntDetail::Add(a.W, b.W)};
    }
    friend constexpr LInt4 operator-(LInt4 a, LInt4 b) noexcept
    {
        return {LIntDetail::Sub(a.X, b.X), LIntDetail::Sub(a.Y, b.Y), LIntDetail::Sub(a.Z, b.Z),
                LIntDetail::Sub(a.W, b.W)};
    }
    friend constexpr LInt4 operator-(LInt4 a) noexcept
    {
        return {LIntDetail::Neg(a.X), LIntDetail::Neg(a.Y), LIntDetail::Neg(a.Z), LIntDetail::Neg(a.W)};
    }
    friend constexpr LInt4 operator+(LInt4 a) noexcept { return a; }
    friend constexpr LInt4 operator*(LInt4 a, LInt4 b) noexcept
    {
        return {LIntDetail::Mul(a.X, b.X), LIntDetail::Mul(a.Y, b.Y), LIntDetail::Mul(a.Z, b.Z),
                LIntDetail::Mul(a.W, b.W)};
    }
    // (X x m, Y x m, Z x m, W x m) in float, each integer converted to float first.
    friend LVector4 operator*(LInt4 v, float m) noexcept;
    friend LVector4 operator*(float m, LInt4 v) noexcept;
    // r = 1 / d in float, then r x each component.
    friend LVector4 operator/(LInt4 v, float d) noexcept;
    friend constexpr bool operator==(LInt4 a, LInt4 b) noexcept = default;

    // Over four components, wrapping.
    constexpr int32_t Dot(LInt4 arg) const noexcept
    {
        return LIntDetail::Add(
            LIntDetail::Add(LIntDetail::Add(LIntDetail::Mul(X, arg.X), LIntDetail::Mul(Y, arg.Y)),
                            LIntDetail::Mul(Z, arg.Z)),
            LIntDetail::Mul(W, arg.W));
    }
    constexpr int32_t LengthSq() const noexcept { return Dot(*this); }
    // LMath::Sqrt of LengthSq converted to float.
    float Length() const noexcept;
    // this / Length() by the float division above.
    LVector4 Normal() const noexcept;
    // defaultValue when Length() < 0.00001, else Normal().
    LVector4 SafeNormal(const LVector4& defaultValue) const noexcept;

    // In place, per component.
    constexpr void TakeMin(LInt4 m) noexcept
    {
        X = m.X < X ? m.X : X;
        Y = m.Y < Y ? m.Y : Y;
        Z = m.Z < Z ? m.Z : Z;
        W = m.W < W ? m.W : W;
    }
    constexpr void TakeMax(LInt4 m) noexcept
    {
        X = m.X > X ? m.X : X;
        Y = m.Y > Y ? m.Y : Y;
        Z = m.Z > Z ? m.Z : Z;
        W = m.W > W ? m.W : W;
    }
    // The largest of X, Y, Z and W.
    constexpr int32_t MaxComponent() const noexcept
    {
        int32_t m = X;
        m = Y > m ? Y : m;
        m = Z > m ? Z : m;
        return W > m ? W : m;
    }

    // a converted to float plus (b - a, wrapping, converted to float) x x, per component.
    static LVector4 Lerp(LInt4 a, LInt4 b, float x) noexcept;
    // Each integer to float.
    explicit operator LVector4() const noexcept;

    constexpr bool Equals(LInt4 other) const noexcept { return *this == other; }
    constexpr int32_t GetHashCode() const noexcept { return X ^ Y ^ Z ^ W; }
    // "(X, Y, Z, W)" in decimal.
    std::string ToString() const;
};

inline constexpr LInt4 LInt4::Zero{0};
inline constexpr LInt4 LInt4::One{1};
inline constexpr LInt4 LInt4::MaxValue{std::numeric_limits<int32_t>::max()};
inline constexpr LInt4 LInt4::MinValue{std::numeric_limits<int32_t>::min()};

}  // namespace OstrelLib
