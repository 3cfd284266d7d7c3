// fixfloat: the number of the battle, a signed 16.16 fixed-point value in one 32-bit integer
// (raw = value x 65536). Every operation is defined to the bit so that every client reaches the same
// state: sums wrap in 32 bits, products and quotients round as stated on each operation, and a zero
// divisor gives 0. Floating point enters only through the named FromFloat; an operator that would take a
// float or a double is deleted, so a stray float in the simulation does not compile.
#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/core.h>

#include "Externals/OstrelLib/LCulture.h"

namespace OstrelLib {

class fixfloat
{
public:
    static constexpr int32_t FRACTBITS = 16;
    static constexpr int32_t FRACTMASK = 0xFFFF;
    static constexpr int32_t INTMASK = -65536;  // 0xFFFF0000
    static constexpr int32_t FRACTRANGE = 65536;
    static constexpr int32_t ROUNDING = 0x8000;
    static constexpr int32_t SMALL = 65;

    static const fixfloat Zero;      // raw 0
    static const fixfloat One;       // raw 0x10000
    static const fixfloat Half;      // raw 0x8000
    static const fixfloat MinValue;  // raw -2^31
    static const fixfloat MaxValue;  // raw 0x7FFFFFFF
    static const fixfloat Epsilon;   // raw 1
    static const fixfloat Small;     // raw 65, about 0.001

    constexpr fixfloat() noexcept = default;

    // From a whole number: n << 16, wraps (integers outside -32768..32767 lose their high bits).
    constexpr fixfloat(int32_t n) noexcept : v(Wrap(static_cast<uint32_t>(n) << FRACTBITS)) {}

    // No implicit entry from floating point: use FromFloat.
    template <std::floating_point F> fixfloat(F) = delete;

    // The raw value unchanged.
    static constexpr fixfloat FromValue(int32_t raw) noexcept
    {
        fixfloat r;
        r.v = raw;
        return r;
    }
    template <std::floating_point F> static fixfloat FromValue(F) = delete;

    // From a float: f x 65536 truncated toward zero and saturated to the 32-bit range; NaN gives 0.
    // A product that is +infinity (f = +inf or f above about 5.19e33) gives MinValue. 0.1f is raw 6553.
    static constexpr fixfloat FromFloat(float f) noexcept
    {
        const float p = f * 65536.0f;  // exact unless it overflows to infinity
        if (p != p) {
            return FromValue(0);
        }
        if (p == std::numeric_limits<float>::infinity()) {
            return FromValue(std::numeric_limits<int32_t>::min());
        }
        if (p >= 2147483648.0f) {
            return FromValue(std::numeric_limits<int32_t>::max());
        }
        if (p <= -2147483648.0f) {
            return FromValue(std::numeric_limits<int32_t>::min());
        }
        return FromValue(static_cast<int32_t>(p));
    }

    // As FromFloat(float); an empty optional raises InvalidOperationError.
    static fixfloat FromFloat(std::optional<float> f);

    constexpr int32_t RawValue() const noexcept { return v; }

    // Truncation toward zero: (v <= 0 ? v + 0xFFFF : v) >> 16.
    explicit constexpr operator int32_t() const noexcept { return (v <= 0 ? v + FRACTMASK : v) >> FRACTBITS; }

    // Exact: (v & 0xFFFF) x 2^-16 + (v >> 16).
    explicit constexpr operator double() const noexcept
    {
        return static_cast<double>(v & FRACTMASK) * (1.0 / 65536.0) + static_cast<double>(v >> FRACTBITS);
    }

    // The exact double rounded to the nearest float.
    explicit constexpr operator float() const noexcept
    {
        return static_cast<float>(static_cast<double>(*this));
    }

    // ---- arithmetic (all on raw values, no errors) ----

    // a.v + b.v, wraps.
    friend constexpr fixfloat operator+(fixfloat a, fixfloat b) noexcept
    {
        return FromValue(Wrap(static_cast<uint32_t>(a.v) + static_cast<uint32_t>(b.v)));
    }
    // a.v - b.v, wraps.
    friend constexpr fixfloat operator-(fixfloat a, fixfloat b) noexcept
    {
        return FromValue(Wrap(static_cast<uint32_t>(a.v) - static_cast<uint32_t>(b.v)));
    }
    // -a.v; -MinValue stays MinValue.
    friend constexpr fixfloat operator-(fixfloat a) noexcept
    {
        return FromValue(Wrap(0u - static_cast<uint32_t>(a.v)));
    }
    friend constexpr fixfloat operator+(fixfloat a) noexcept { return a; }

    // (a.v x b.v in 64 bits + 0x8000) >> 16, low 32 bits: halves round toward +infinity, overflow wraps
    // (200 x 200 = -25536).
    friend constexpr fixfloat operator*(fixfloat a, fixfloat b) noexcept
    {
        const int64_t p = static_cast<int64_t>(a.v) * static_cast<int64_t>(b.v) + ROUNDING;
        return FromValue(static_cast<int32_t>(p >> FRACTBITS));
    }

    // (((a.v << 17) / b.v truncated) + 1) >> 1 in 64 bits, low 32 bits: the quotient to half a unit,
    // then halves up (1/3 = 21845, -2/3 = -43690). A zero divisor gives 0.
    friend constexpr fixfloat operator/(fixfloat a, fixfloat b) noexcept
    {
        return FromValue(static_cast<int32_t>(DivRaw(a.v, b.v)));
    }

    // a.v x n, wraps; no rounding, no shift.
    friend constexpr fixfloat operator*(fixfloat a, int32_t n) noexcept
    {
        return FromValue(Wrap(static_cast<uint32_t>(a.v) * static_cast<uint32_t>(n)));
    }
    friend constexpr fixfloat operator*(int32_t n, fixfloat a) noexcept { return a * n; }

    // a.v / n truncated toward zero; n = 0 gives 0; MinValue / -1 gives MinValue.
    friend constexpr fixfloat operator/(fixfloat a, int32_t n) noexcept
    {
        if (n == 0) {
            return FromValue(0);
        }
        if (n == -1) {
            return -a;
        }
        return FromValue(a.v / n);
    }

    template <std::floating_point F> friend fixfloat operator*(fixfloat, F) = delete;
    template <std::floating_point F> friend fixfloat operator*(F, fixfloat) = delete;
    template <std::floating_point F> friend fixfloat operator/(fixfloat, F) = delete;
    template <std::floating_point F> friend fixfloat operator/(F, fixfloat) = delete;

    constexpr fixfloat& operator+=(fixfloat b) noexcept { return *this = *this + b; }
    constexpr fixfloat& operator-=(fixfloat b) noexcept { return *this = *this - b; }
    constexpr fixfloat& operator*=(fixfloat b) noexcept { return *this = *this * b; }
    constexpr fixfloat& operator*=(int32_t n) noexcept { return *this = *this * n; }
    constexpr fixfloat& operator/=(fixfloat b) noexcept { return *this = *this / b; }
    constexpr fixfloat& operator/=(int32_t n) noexcept { return *this = *this / n; }
    template <std::floating_point F> fixfloat& operator*=(F) = delete;
    template <std::floating_point F> fixfloat& operator/=(F) = delete;

    // Comparison of the signed raw values.
    friend constexpr bool operator==(fixfloat a, fixfloat b) noexcept = default;
    friend constexpr auto operator<=>(fixfloat a, fixfloat b) noexcept = default;

    // ---- members (this unchanged) ----

    constexpr bool IsZero() const noexcept { return v == 0; }
    constexpr bool IsNonZero() const noexcept { return v != 0; }

    // True when v - f.v, computed with wrap-around, lies in -64..64.
    constexpr bool IsSame(fixfloat f) const noexcept
    {
        const int32_t d = Wrap(static_cast<uint32_t>(v) - static_cast<uint32_t>(f.v));
        return d >= -64 && d <= 64;
    }

    // min if v < min, else max if v > max, else this (the lower bound is tested first).
    constexpr fixfloat Clamp(fixfloat min, fixfloat max) const noexcept
    {
        if (v < min.v) {
            return min;
        }
        if (v > max.v) {
            return max;
        }
        return *this;
    }
    // Clamp(Zero, One).
    constexpr fixfloat Saturate() const noexcept { return Clamp(FromValue(0), FromValue(FRACTRANGE)); }
    constexpr fixfloat Min(fixfloat arg) const noexcept { return arg.v < v ? arg : *this; }
    constexpr fixfloat Max(fixfloat arg) const noexcept { return arg.v > v ? arg : *this; }

    // (v + 0x8000) >> 16, the addition wraps: halves go up (1.5 -> 2, -1.5 -> -1, -2.5 -> -2).
    constexpr int32_t Round() const noexcept { return AddWrap(v, ROUNDING) >> FRACTBITS; }
    // v >> 16: toward minus infinity.
    constexpr int32_t Floor() const noexcept { return v >> FRACTBITS; }
    // (v + 65) >> 16, wraps: a value up to 65 raw units below a whole number counts as that number.
    constexpr int32_t SafeFloor() const noexcept { return AddWrap(v, SMALL) >> FRACTBITS; }
    // (v + 0xFFFF) >> 16, wraps.
    constexpr int32_t Ceil() const noexcept { return AddWrap(v, FRACTMASK) >> FRACTBITS; }
    // (v + 65470) >> 16, wraps: a fraction of up to 65 raw units above a whole number is ignored.
    constexpr int32_t SafeCeil() const noexcept { return AddWrap(v, FRACTMASK - SMALL) >> FRACTBITS; }

    // Raw v & 0xFFFF: the fraction above the floor (-0.25 gives 0.75).
    constexpr fixfloat Fract() const noexcept { return FromValue(v & FRACTMASK); }
    // this x this, rounded as multiplication; wraps.
    constexpr fixfloat Square() const noexcept { return *this * *this; }
    // -v when v < 0; MinValue stays MinValue.
    constexpr fixfloat Abs() const noexcept { return v < 0 ? -*this : *this; }
    // 1, 0 or -1.
    constexpr int32_t Sign() const noexcept { return v > 0 ? 1 : (v < 0 ? -1 : 0); }

    // Bitwise square root in unsigned 32-bit arithmetic, 24 steps. For raw 0 .. 2^30 - 1 it is the exact
    // root truncated to a raw unit; larger and negative inputs (read as unsigned) give what the steps give,
    // not the true root (Sqrt(30000) = raw 10495584, Sqrt(-1) = raw 11863056).
    constexpr fixfloat Sqrt() const noexcept
    {
        // Fast path with the same result: for raw 0 .. 2^30 - 1 the steps give floor(sqrt(v x 2^16)),
        // which the hardware root of the exact double (below 2^46) gives after a one-unit correction.
        if (!std::is_constant_evaluated() && v >= 0 && v < (int32_t{1} << 30)) {
            const uint64_t n = static_cast<uint64_t>(v) << FRACTBITS;
            auto r = static_cast<uint64_t>(std::sqrt(static_cast<double>(n)));
            if (r * r > n)
                --r;
            else if ((r + 1) * (r + 1) <= n)
                ++r;
            return FromValue(static_cast<int32_t>(r));
        }
        return SqrtSteps();
    }
    // The bitwise square root itself, for every input (the reference of the fast path).
    constexpr fixfloat SqrtSteps() const noexcept
    {
        uint32_t x = static_cast<uint32_t>(v);
        uint32_t root = 0;
        uint32_t bit = 0x40000000u;
        uint32_t oldBit;
        do {
            const uint32_t t = root + bit;
            if (x >= t) {
                x -= t;
                root = t + bit;
            }
            oldBit = bit;
            bit >>= 1;
            x <<= 1;
        } while (oldBit > 0x81u);
        return FromValue(static_cast<int32_t>(root >> 8));
    }

    constexpr bool Equals(fixfloat f) const noexcept { return v == f.v; }
    // The raw value.
    constexpr int32_t GetHashCode() const noexcept { return v; }
    // v - arg.v in 32 bits with wrap-around (so it can have the wrong sign for values far apart).
    constexpr int32_t CompareTo(fixfloat arg) const noexcept
    {
        return Wrap(static_cast<uint32_t>(v) - static_cast<uint32_t>(arg.v));
    }

    // The exact value in the general form of a double: at most 15 significant digits, trailing zeros
    // dropped, scientific below 0.0001 ("1.52587890625E-05"), the current culture's decimal separator.
    std::string ToString() const;

    // The exact value formatted with a standard numeric format: "F<n>" fixed, "N<n>" grouped, "G<n>"
    // general, "E<n>" scientific ("1.234500E+003"), "P<n>" percent ("12.50 %"), "C<n>" currency
    // ("<symbol>1,234.50", negative in parentheses), "R" round trip (15 digits, 17 when 15 do not read back
    // as the same double); a missing precision means 2 for F, N, P and C, 6 for E, 15 for G. Any other text
    // is a picture format such as "0.00", "#,##0.#", "0.0%", "0.00E+00" or "#,##0;(#,##0);zero". Digits are
    // rounded half away from zero on the exact value; separators and symbols come from `provider`. An
    // empty format means "F2". A letter with a precision of more than two digits, or one that names no
    // form here (D and X are for integers), raises FormatError naming the format.
    std::string ToString(std::string_view format, const LCulture& provider = LCulture::Current()) const;

    // Raw helpers for the types built on fixfloat (angles, vectors).

    // The fixfloat quotient of two raw values in 64 bits, before narrowing to 32 bits: ((a << 17) / b
    // truncated + 1) >> 1; a zero divisor gives 0. Cannot overflow (|a << 17| <= 2^48).
    static constexpr int64_t DivRaw(int32_t a, int32_t b) noexcept
    {
        if (b == 0) {
            return 0;
        }
        return ((static_cast<int64_t>(a) * (int64_t{1} << 17)) / b + 1) >> 1;
    }

private:
    static constexpr int32_t Wrap(uint32_t u) noexcept { return static_cast<int32_t>(u); }
    static constexpr int32_t AddWrap(int32_t a, int32_t b) noexcept
    {
        return Wrap(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
    }

    int32_t v = 0;
};

inline constexpr fixfloat fixfloat::Zero = fixfloat::FromValue(0);
inline constexpr fixfloat fixfloat::One = fixfloat::FromValue(0x10000);
inline constexpr fixfloat fixfloat::Half = fixfloat::FromValue(0x8000);
inline constexpr fixfloat fixfloat::MinValue = fixfloat::FromValue(std::numeric_limits<int32_t>::min());
inline constexpr fixfloat fixfloat::MaxValue = fixfloat::FromValue(std::numeric_limits<int32_t>::max());
inline constexpr fixfloat fixfloat::Epsilon = fixfloat::FromValue(1);
inline constexpr fixfloat fixfloat::Small = fixfloat::FromValue(fixfloat::SMALL);

// Writes ToString() (the general form).
std::ostream& operator<<(std::ostream& os, fixfloat f);

}  // namespace OstrelLib

template <> struct std::hash<OstrelLib::fixfloat>
{
    std::size_t operator()(OstrelLib::fixfloat f) const noexcept
    {
        return static_cast<std::size_t>(static_cast<uint32_t>(f.GetHashCode()));
    }
};

// fmt: "{}" is the composite-format default "F2"; "{:F3}", "{:N0}", "{:0.00}" take the formats of ToString,
// all with the current culture.
template <> struct fmt::formatter<OstrelLib::fixfloat>
{
    char formatText[64] = {};
    std::size_t length = 0;

    constexpr auto parse(fmt::format_parse_context& ctx)
    {
        auto it = ctx.begin();
        while (it != ctx.end() && *it != '}') {
            if (length == sizeof(formatText)) {
                ctx.on_error("fixfloat format too long");
            }
            formatText[length++] = *it++;
        }
        return it;
    }

    template <typename FormatContext> auto format(OstrelLib::fixfloat f, FormatContext& ctx) const
    {
        const std::string text = f.ToString(std::string_view(formatText, length));
        return std::copy(text.begin(), text.end(), ctx.out());
    }
};
