// LFixMath: the scalar functions over fixfloat and the table trigonometry of the battle. Sine and
// direction come from two constant tables with linear interpolation, never from floating point, so every
// client turns units by the same amount.
#pragma once

#include <array>
#include <cstdint>

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LFixAngle.h"
#include "Externals/OstrelLib/LFixFloat.h"

namespace OstrelLib {

struct LFixMath
{
    static constexpr fixfloat PI = fixfloat::FromValue(205887);
    static constexpr fixfloat PI_2 = fixfloat::FromValue(102944);
    static constexpr fixfloat mDeg2Rad = fixfloat::FromValue(1144);
    static constexpr fixfloat mRad2Deg = fixfloat::FromValue(3754936);

    // Entry i (0..128) is floor(65536 x sin(i x pi / 256)) limited to 65535; entry 129 repeats 65535 so
    // that interpolation at the quarter turn may read one entry further.
    static constexpr std::array<uint16_t, 130> mSinTable{
        0,     804,   1608,  2412,  3215,  4018,  4821,  5622,  6423,  7223,  8022,  8819,  9616,
        10410, 11204, 11995, 12785, 13573, 14359, 15142, 15923, 16702, 17479, 18253, 19024, 19792,
        20557, 21319, 22078, 22833, 23586, 24334, 25079, 25820, 26557, 27291, 28020, 28745, 29465,
        30181, 30893, 31600, 32302, 32999, 33692, 34379, 35061, 35738, 36409, 37075, 37736, 38390,
        39039, 39682, 40319, 40950, 41575, 42194, 42806, 43412, 44011, 44603, 45189, 45768, 46340,
        46906, 47464, 48015, 48558, 49095, 49624, 50146, 50660, 51166, 51665, 52155, 52639, 53114,
        53581, 54040, 54491, 54933, 55368, 55794, 56212, 56621, 57022, 57414, 57797, 58172, 58538,
        58895, 59243, 59583, 59913, 60235, 60547, 60850, 61144, 61429, 61705, 61971, 62228, 62475,
        62714, 62942, 63162, 63371, 63571, 63762, 63943, 64115, 64276, 64428, 64571, 64703, 64826,
        64939, 65043, 65136, 65220, 65294, 65358, 65412, 65457, 65491, 65516, 65531, 65535, 65535,
    };

    // Entry i (0..64) is floor(65536 x atan(i / 64) / (pi / 4)) limited to 65535 (65535 stands for 45
    // degrees); entry 65 repeats 65535.
    static constexpr std::array<uint16_t, 66> mAtanTable{
        0,     1303,  2606,  3908,  5208,  6505,  7799,  9090,  10376, 11657, 12933, 14202, 15465, 16721,
        17970, 19210, 20441, 21664, 22877, 24080, 25273, 26456, 27627, 28788, 29936, 31074, 32199, 33312,
        34412, 35500, 36576, 37638, 38688, 39724, 40748, 41758, 42755, 43739, 44709, 45667, 46611, 47542,
        48460, 49364, 50256, 51135, 52001, 52854, 53695, 54523, 55339, 56143, 56934, 57713, 58481, 59237,
        59981, 60714, 61435, 62145, 62845, 63533, 64211, 64878, 65535, 65535,
    };

    // ---- scalar functions, each the fixfloat member of the same name ----

    static constexpr fixfloat Abs(fixfloat x) noexcept { return x.Abs(); }
    static constexpr int32_t Sign(fixfloat x) noexcept { return x.Sign(); }
    static constexpr fixfloat Clamp(fixfloat x, fixfloat min, fixfloat max) noexcept
    {
        return x.Clamp(min, max);
    }
    static constexpr fixfloat Saturate(fixfloat x) noexcept { return x.Saturate(); }
    static constexpr fixfloat Square(fixfloat x) noexcept { return x.Square(); }
    static constexpr fixfloat Sqrt(fixfloat x) noexcept { return x.Sqrt(); }
    static constexpr bool IsSame(fixfloat a, fixfloat b) noexcept { return a.IsSame(b); }

    static constexpr fixfloat Min(fixfloat a, fixfloat b) noexcept { return a.Min(b); }
    static constexpr fixfloat Min(fixfloat a, fixfloat b, fixfloat c) noexcept { return a.Min(b).Min(c); }
    static constexpr fixfloat Min(fixfloat a, fixfloat b, fixfloat c, fixfloat d) noexcept
    {
        return a.Min(b).Min(c).Min(d);
    }
    static constexpr fixfloat Max(fixfloat a, fixfloat b) noexcept { return a.Max(b); }
    static constexpr fixfloat Max(fixfloat a, fixfloat b, fixfloat c) noexcept { return a.Max(b).Max(c); }
    static constexpr fixfloat Max(fixfloat a, fixfloat b, fixfloat c, fixfloat d) noexcept
    {
        return a.Max(b).Max(c).Max(d);
    }

    // a + ((d x x + 0x8000) >> 16) with d = b - a (wraps), the product in 64 bits, the shifted value
    // truncated to 32 bits, the final addition wrapping.
    static constexpr fixfloat Lerp(fixfloat a, fixfloat b, fixfloat x) noexcept
    {
        const fixfloat d = b - a;
        const int64_t p = static_cast<int64_t>(d.RawValue()) * x.RawValue() + fixfloat::ROUNDING;
        return a + fixfloat::FromValue(static_cast<int32_t>(p >> fixfloat::FRACTBITS));
    }

    // Where x lies between min and max, saturated to 0..1: (x - min) / (max - min), both differences
    // wrapping, the quotient rounded as fixfloat division. When min == max: Zero if x < min, else One.
    static constexpr fixfloat Ratio(fixfloat x, fixfloat min, fixfloat max) noexcept
    {
        if (min == max) {
            return x < min ? fixfloat::Zero : fixfloat::One;
        }
        return ((x - min) / (max - min)).Saturate();
    }

    static constexpr int32_t Round(fixfloat x) noexcept { return x.Round(); }
    static constexpr int32_t Floor(fixfloat x) noexcept { return x.Floor(); }
    static constexpr int32_t SafeFloor(fixfloat x) noexcept { return x.SafeFloor(); }
    static constexpr int32_t Ceil(fixfloat x) noexcept { return x.Ceil(); }
    static constexpr int32_t SafeCeil(fixfloat x) noexcept { return x.SafeCeil(); }
    // Toward zero, as the explicit conversion to an integer.
    static constexpr int32_t Truncate(fixfloat x) noexcept { return static_cast<int32_t>(x); }
    static constexpr fixfloat Fract(fixfloat x) noexcept { return x.Fract(); }

    // deg x mDeg2Rad (raw 1144), rounded as multiplication.
    static constexpr fixfloat DegToRad(fixfloat deg) noexcept { return deg * mDeg2Rad; }
    // rad x mRad2Deg (raw 3754936), rounded as multiplication; wraps above about 571 radians.
    static constexpr fixfloat RadToDeg(fixfloat rad) noexcept { return rad * mRad2Deg; }

    // ---- trigonometry ----

    // Raw RawSin(a.v), in -65535..65535: Sin of a quarter turn is 65535, one unit below One.
    static constexpr fixfloat Sin(fixangle a) noexcept { return fixfloat::FromValue(RawSin(a.RawValue())); }
    // Raw RawSin(a.v + 0x4000).
    static constexpr fixfloat Cos(fixangle a) noexcept
    {
        return fixfloat::FromValue(RawSin(static_cast<int16_t>(a.RawValue() + 0x4000)));
    }

    // The direction of the vector (x, y) from +Y toward +X, RawAtan2 narrowed to 16 bits: (0, -1) gives
    // -32768; the diagonals come out one unit beyond 45 degrees ((1, 1) gives 8193).
    static constexpr fixangle Atan2(fixfloat x, fixfloat y) noexcept
    {
        return fixangle::FromValue(RawAtan2(x.RawValue(), y.RawValue()));
    }
    // atan(y / x) for 0 <= y <= x, x > 0; other arguments raise OutOfRangeError (from the table lookup).
    static constexpr fixangle Atan(fixfloat x, fixfloat y)
    {
        return fixangle::FromValue(RawAtan(x.RawValue(), y.RawValue()));
    }

    // Interpolated sine table for a in 0..0x4000: ((128 - f) x T[a >> 7] + f x T[(a >> 7) + 1]) >> 7 with
    // f = a & 0x7F. Arguments whose entries lie outside the table raise OutOfRangeError.
    static constexpr int32_t LerpSinTable(int16_t angle)
    {
        const int32_t i = angle >> 7;
        const int32_t f = angle & 0x7F;
        if (i < 0 || i + 1 >= static_cast<int32_t>(mSinTable.size())) {
            throw OutOfRangeError("LerpSinTable: angle outside 0..0x4000");
        }
        return ((128 - f) * mSinTable[static_cast<std::size_t>(i)] +
                f * mSinTable[static_cast<std::size_t>(i) + 1]) >>
               7;
    }

    // Sine of a 16-bit angle, folded by quadrant onto LerpSinTable; in -65535..65535. Quadrant q of the
    // unsigned angle a reads the table at a, 0x8000 - a, a + 0x8000 and -a (mod 2^16) for q = 0..3, and
    // negates in the lower half turn. Written without branches: the quadrant of a turning unit's heading
    // is unpredictable, and every box test reads it.
    static constexpr int32_t RawSin(int16_t angle) noexcept
    {
        const uint32_t a = static_cast<uint16_t>(angle);
        const uint32_t half = a & 0x7FFFu;              // a, or a + 0x8000 in the lower half turn
        const uint32_t mirror = 0u - ((a >> 14) & 1u);  // all ones in quadrants 1 and 3
        const uint32_t folded = (half & ~mirror) | ((0x8000u - half) & mirror);
        const int32_t v = LerpSinTableFolded(static_cast<uint16_t>(folded));
        const int32_t negate = -static_cast<int32_t>(a >> 15);  // 0 or -1
        return (v ^ negate) - negate;
    }

    // Interpolated arctangent of x / y in eighths of a turn scaled to 0..8191 (8191 for x = y), for
    // 0 <= x <= y: q = (x << 18) / y in 64 bits (y = 0 gives q = 0), then
    // ((4096 - f) x A[q >> 12] + f x A[(q >> 12) + 1]) >> 15 with f = q & 0xFFF. Arguments whose entries lie
    // outside the table raise OutOfRangeError.
    static constexpr int32_t LerpAtanTable(int32_t y, int32_t x) { return LerpAtan(y, x); }
    static constexpr int32_t RawAtan(int32_t y, int32_t x) { return LerpAtan(y, x); }

    // Direction of (x, y) in raw angle units, -0x8000..0x8000, folding the eight octants so that the table
    // is read with the smaller magnitude over the larger. Magnitudes are taken in 64 bits, so MinValue
    // coordinates give their true direction.
    static constexpr int32_t RawAtan2(int32_t x, int32_t y) noexcept
    {
        const int64_t X = x;
        const int64_t Y = y;
        if (X >= 0 && Y >= 0) {
            if (Y > X) {
                return LerpAtan(Y, X);
            }
            if (X == 0) {
                return 0;
            }
            return 0x4000 - LerpAtan(X, Y);
        }
        if (X >= 0) {
            const int64_t m = -Y;
            if (m >= X) {
                return 0x8000 - LerpAtan(m, X);
            }
            return LerpAtan(X, m) + 0x4000;
        }
        if (Y >= 0) {
            const int64_t m = -X;
            if (m >= Y) {
                return LerpAtan(m, Y) - 0x4000;
            }
            return -LerpAtan(Y, m);
        }
        if (X >= Y) {
            return LerpAtan(-Y, -X) - 0x8000;
        }
        return -0x4000 - LerpAtan(-X, -Y);
    }

private:
    // LerpSinTable for a folded angle, always in 0..0x4000, so the entries read are 0..129.
    static constexpr int32_t LerpSinTableFolded(uint16_t a) noexcept
    {
        const std::size_t i = a >> 7;
        const int32_t f = a & 0x7F;
        return ((128 - f) * mSinTable[i] + f * mSinTable[i + 1]) >> 7;
    }

    // The 64-bit core of LerpAtanTable; magnitudes up to 2^31 (a negated MinValue) fit.
    static constexpr int32_t LerpAtan(int64_t y, int64_t x)
    {
        const int64_t q = y == 0 ? 0 : (x * (int64_t{1} << 18)) / y;
        const int64_t i = q >> 12;
        const int32_t f = static_cast<int32_t>(q & 0xFFF);
        if (i < 0 || i + 1 >= static_cast<int64_t>(mAtanTable.size())) {
            throw OutOfRangeError("LerpAtanTable: needs 0 <= x <= y");
        }
        return ((4096 - f) * mAtanTable[static_cast<std::size_t>(i)] +
                f * mAtanTable[static_cast<std::size_t>(i) + 1]) >>
               15;
    }
};

}  // namespace OstrelLib
