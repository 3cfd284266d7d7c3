// fixangle: a direction of the battle as a 16-bit binary angle. The whole turn is the whole range of the
// integer, so every result is narrowed to 16 bits and wraps around the circle by itself. Angle 0 points
// along +Y and grows toward +X: 0x4000 is +X, -0x4000 is -X, -0x8000 is -Y.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>

#include "Externals/OstrelLib/LFixFloat.h"

namespace OstrelLib {

struct DVector2;

class fixangle
{
public:
    static constexpr int32_t SMALL = 182;  // about one degree

    static const fixangle zero;  // 0, straight ahead (+Y)
    static const fixangle D0;    // 0
    static const fixangle D45;   // 0x2000
    static const fixangle D60;   // 0x2AAA (10922, truncated)
    static const fixangle D90;   // 0x4000, a quarter turn toward +X
    static const fixangle D_90;  // -0x4000, a quarter turn toward -X
    static const fixangle D180;  // 0x7FFF: a half turn one raw unit short, not 0x8000

    constexpr fixangle() noexcept = default;
    // The raw value unchanged.
    explicit constexpr fixangle(int16_t raw) noexcept : v(raw) {}
    template <std::floating_point F> explicit fixangle(F) = delete;

    // The low 16 bits of raw.
    static constexpr fixangle FromValue(int32_t raw) noexcept { return fixangle(Narrow(raw)); }
    template <std::floating_point F> static fixangle FromValue(F) = delete;

    constexpr int16_t RawValue() const noexcept { return v; }
    explicit constexpr operator int16_t() const noexcept { return v; }

    // (deg x 32768) / 180, the product wrapping in 32 bits, the division truncated, narrowed:
    // degree(90) = 0x4000, degree(1) = 182, degree(180) = -32768 (not D180), degree(360) = 0.
    static constexpr fixangle degree(int32_t deg) noexcept
    {
        const int32_t product = static_cast<int32_t>(static_cast<uint32_t>(deg) * 32768u);
        return FromValue(product / 180);
    }
    // Raw deg.v / 360, truncated toward zero, narrowed.
    static constexpr fixangle degree(fixfloat deg) noexcept { return FromValue(deg.RawValue() / 360); }
    template <std::floating_point F> static fixangle degree(F) = delete;

    // ---- arithmetic (every result narrowed to 16 bits) ----

    friend constexpr fixangle operator+(fixangle a, fixangle b) noexcept { return FromValue(a.v + b.v); }
    friend constexpr fixangle operator-(fixangle a, fixangle b) noexcept { return FromValue(a.v - b.v); }
    friend constexpr fixangle operator-(fixangle a) noexcept { return FromValue(-a.v); }
    friend constexpr fixangle operator+(fixangle a) noexcept { return a; }

    // (a.v x f.v + 0x8000) >> 16 in 64 bits, as fixfloat multiplication, narrowed.
    friend constexpr fixangle operator*(fixangle a, fixfloat f) noexcept
    {
        return FromValue(static_cast<int32_t>((int64_t{a.v} * f.RawValue() + 0x8000) >> 16));
    }
    // a.v x n, narrowed (only the low 16 bits of the product matter, so it cannot overflow).
    friend constexpr fixangle operator*(fixangle a, int32_t n) noexcept
    {
        return FromValue(static_cast<int32_t>(static_cast<uint32_t>(a.v) * static_cast<uint32_t>(n)));
    }
    friend constexpr fixangle operator*(int32_t n, fixangle a) noexcept { return a * n; }
    // fixfloat division of a.v by f.v, narrowed; f = 0 gives 0.
    friend constexpr fixangle operator/(fixangle a, fixfloat f) noexcept
    {
        return FromValue(static_cast<int32_t>(fixfloat::DivRaw(a.v, f.RawValue())));
    }
    // a.v / n truncated toward zero, narrowed; n = 0 gives 0.
    friend constexpr fixangle operator/(fixangle a, int32_t n) noexcept
    {
        return n == 0 ? fixangle() : FromValue(a.v / n);
    }
    template <std::floating_point F> friend fixangle operator*(fixangle, F) = delete;
    template <std::floating_point F> friend fixangle operator*(F, fixangle) = delete;
    template <std::floating_point F> friend fixangle operator/(fixangle, F) = delete;

    constexpr fixangle& operator+=(fixangle b) noexcept { return *this = *this + b; }
    constexpr fixangle& operator-=(fixangle b) noexcept { return *this = *this - b; }

    // Raw equality; ordering by the signed raw values (-0x8000 smallest), without regard to the circle.
    friend constexpr bool operator==(fixangle a, fixangle b) noexcept = default;
    friend constexpr auto operator<=>(fixangle a, fixangle b) noexcept = default;

    // ---- members (this unchanged) ----

    // Whole degrees (v x 180 + 0x4000) >> 15, halves up: 0x7FFF -> 180, -0x8000 -> -180.
    constexpr int32_t Degree() const noexcept { return (v * 180 + 0x4000) >> 15; }
    // Degrees as fixfloat, raw v x 360 (exact).
    constexpr fixfloat DegreeF() const noexcept { return fixfloat::FromValue(v * 360); }
    // The angle as a fraction of a half turn, raw v << 1 (a quarter turn gives 0.5).
    constexpr fixfloat Ratio() const noexcept { return fixfloat::FromValue(v * 2); }

    constexpr bool IsZero() const noexcept { return v == 0; }
    constexpr bool NotZero() const noexcept { return v != 0; }
    // v within -90..90 (about half a degree).
    constexpr bool IsNearlyZero() const noexcept { return v >= -90 && v <= 90; }

    constexpr bool Equals(fixangle f) const noexcept { return v == f.v; }
    // (v as unsigned 16 bits) | (v << 16).
    constexpr int32_t GetHashCode() const noexcept
    {
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint16_t>(v)) |
                                    (static_cast<uint32_t>(int32_t{v}) << 16));
    }
    // v - arg.v as a 32-bit integer (exact).
    constexpr int32_t CompareTo(fixangle arg) const noexcept { return int32_t{v} - arg.v; }

    // d = (v - f.v) narrowed; true when -epsilon < d < epsilon (strict).
    constexpr bool IsSame(fixangle f, int32_t epsilon) const noexcept
    {
        const int32_t d = Narrow(v - f.v);
        return -int64_t{epsilon} < d && d < epsilon;
    }

    constexpr fixangle Min(fixangle arg) const noexcept { return arg.v < v ? arg : *this; }
    constexpr fixangle Max(fixangle arg) const noexcept { return arg.v > v ? arg : *this; }
    // -v when v < 0; Abs(-0x8000) = -0x8000.
    constexpr fixangle Abs() const noexcept { return v < 0 ? -*this : *this; }
    // min if v < min, else max if v > max, else this (signed raw values, the lower bound tested first).
    constexpr fixangle Clamp(fixangle min, fixangle max) const noexcept
    {
        if (v < min.v) {
            return min;
        }
        if (v > max.v) {
            return max;
        }
        return *this;
    }

    // A quarter turn toward +X: v + 0x4000.
    constexpr fixangle Right() const noexcept { return FromValue(v + 0x4000); }
    // The exact opposite direction: v - 0x8000 (0x8000 from 0, not D180).
    constexpr fixangle Back() const noexcept { return FromValue(v - 0x8000); }

    // The unit direction (Sin(this), Cos(this)). Defined in DVector.h, which callers include.
    constexpr DVector2 Vector() const noexcept;
    // Vector() of v + 0x4000.
    constexpr DVector2 RightVector() const noexcept;
    // The direction of a vector: LFixMath::Atan2(vec.X, vec.Y).
    static constexpr fixangle FromVector(const DVector2& vec) noexcept;

    // One step of at most `move` toward `to`. d = (to - this) narrowed: the shorter way, and a target
    // exactly half a turn away (d = -0x8000) is approached by decreasing the angle.
    constexpr fixangle RotateTo(fixangle to, fixangle move) const noexcept
    {
        const int32_t d = Narrow(to.v - v);
        const int32_t m = move.v;
        if (d < 0) {
            return m >= -d ? to : FromValue(v - m);
        }
        return d <= m ? to : FromValue(v + m);
    }

    // Interpolation the shorter way in single-precision float, for the presentation only: alpha below
    // 0.0001 gives from, above 0.9999 gives to, else trunc(d x alpha + from) narrowed. A NaN alpha gives 0.
    static fixangle Lerp(fixangle from, fixangle to, float alpha) noexcept;

    // d = (this - center) narrowed; true when -limit < d < limit (strict).
    constexpr bool WithinLimit(fixangle center, fixangle limit) const noexcept
    {
        const int32_t d = Narrow(v - center.v);
        return -limit.v < d && d < limit.v;
    }

    // Clamped into the cone of half-width `angle` around `center`.
    constexpr fixangle Constrain(fixangle center, fixangle angle) const noexcept
    {
        const int32_t d = Narrow(v - center.v);
        const int32_t w = angle.v;
        if (d < -w) {
            return center - angle;
        }
        if (d > w) {
            return center + angle;
        }
        return *this;
    }

    // Pushed out of the cone of half-width `angle` around `center`. Measured from the back direction with
    // D180 = 0x7FFF, so the far side lands on center - angle - 2 (with center 0 and angle 0x1000, -0x1000
    // becomes -0x1002); steering depends on that asymmetry.
    constexpr fixangle InverseConstrain(fixangle center, fixangle angle) const noexcept
    {
        constexpr int32_t d180 = 0x7FFF;
        const int32_t c = Narrow(v - center.v - d180);
        const int32_t e = Narrow(d180 - angle.v);
        if (c < -e) {
            return center + angle;
        }
        if (c > e) {
            return FromValue(center.v + 2 * d180 - angle.v);
        }
        return *this;
    }

private:
    static constexpr int16_t Narrow(int32_t raw) noexcept { return static_cast<int16_t>(raw); }

    int16_t v = 0;
};

inline constexpr fixangle fixangle::zero = fixangle(0);
inline constexpr fixangle fixangle::D0 = fixangle(0);
inline constexpr fixangle fixangle::D45 = fixangle(0x2000);
inline constexpr fixangle fixangle::D60 = fixangle(0x2AAA);
inline constexpr fixangle fixangle::D90 = fixangle(0x4000);
inline constexpr fixangle fixangle::D_90 = fixangle(-0x4000);
inline constexpr fixangle fixangle::D180 = fixangle(0x7FFF);

}  // namespace OstrelLib

template <> struct std::hash<OstrelLib::fixangle>
{
    std::size_t operator()(OstrelLib::fixangle a) const noexcept
    {
        return static_cast<std::size_t>(static_cast<uint32_t>(a.GetHashCode()));
    }
};
