// LMath: scalar helpers on 32-bit floats and integers. Every float operation rounds each step in
// IEEE single precision (the build forbids contraction), except where a step is stated to run in
// double precision, so that the few helpers the battle calls are bit-identical everywhere.
#pragma once

#include <bit>
#include <cstdint>
#include <limits>
#include <vector>

namespace OstrelLib {

struct LVector2;

class LMath
{
public:
    LMath() = delete;

    static constexpr float EPSILON = 1e-5f;
    // One unit in the last place below the float nearest to pi; every client uses exactly this value.
    static constexpr float PI = std::bit_cast<float>(0x40490FDAu);          // 3.1415925
    static constexpr float PI_2 = std::bit_cast<float>(0x3FC90FDAu);        // 1.5707963
    static constexpr float FULL_TURN = std::bit_cast<float>(0x40C90FDAu);   // 6.283185, twice PI
    static constexpr float DEG_TO_RAD = std::bit_cast<float>(0x3C8EFA35u);  // 0.017453292
    static constexpr float RAD_TO_DEG = std::bit_cast<float>(0x42652EE1u);  // 57.29578
    static constexpr int32_t KEY_PRIMES = 4096;

    // Float to integer conversions that cannot leave the range: truncation towards zero; NaN gives
    // 0, values beyond the range give the nearest end (as an ARM device converts).
    static int32_t ToInt32Saturate(double x);
    static uint32_t ToUInt32Saturate(double x);

    // The IEEE quotient a / b; a zero divisor gives the signed infinity (NaN for 0 / 0 or a NaN)
    // without dividing.
    static float Div(float a, float b);

    // x when x >= 0, else -x (float: -0 stays -0, as the test is x >= 0). Integers wrap: the most
    // negative value stays itself.
    static float Abs(float x) { return x >= 0 ? x : -x; }
    static int32_t Abs(int32_t x) { return x >= 0 ? x : static_cast<int32_t>(0u - static_cast<uint32_t>(x)); }
    static int16_t Abs(int16_t x) { return x >= 0 ? x : static_cast<int16_t>(-static_cast<int32_t>(x)); }

    // The smallest: b when b < a, else a (a NaN in b never wins); more values fold from the left.
    static int32_t Min(int32_t a, int32_t b) { return b < a ? b : a; }
    static int32_t Min(int32_t a, int32_t b, int32_t c) { return Min(Min(a, b), c); }
    static float Min(float a, float b) { return a > b ? b : a; }
    static float Min(float a, float b, float c) { return Min(Min(a, b), c); }
    static float Min(float a, float b, float c, float d) { return Min(Min(Min(a, b), c), d); }
    static double Min(double a, double b) { return a > b ? b : a; }

    // The largest: b when a < b, else a; more values fold from the left.
    static int32_t Max(int32_t a, int32_t b) { return a < b ? b : a; }
    static int32_t Max(int32_t a, int32_t b, int32_t c) { return Max(Max(a, b), c); }
    static float Max(float a, float b) { return a < b ? b : a; }
    static float Max(float a, float b, float c) { return Max(Max(a, b), c); }
    static float Max(float a, float b, float c, float d) { return Max(Max(Max(a, b), c), d); }
    static double Max(double a, double b) { return a < b ? b : a; }

    // -1, 0 or 1 (a NaN gives 0).
    static int32_t Sign(int32_t x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }
    static int32_t Sign(float x) { return x > 0 ? 1 : (x < 0 ? -1 : 0); }

    // min when x < min, else max when x > max, else x: min wins when min > max.
    static float Clamp(float x, float min, float max) { return x < min ? min : (x > max ? max : x); }
    static int32_t Clamp(int32_t x, int32_t min, int32_t max) { return x < min ? min : (x > max ? max : x); }

    // x brought into [min, max] by whole steps of the range size max - min + 1. Exact for every
    // input; an empty range (max < min), which has no such value, gives min.
    static int32_t Wrap(int32_t x, int32_t min, int32_t max);
    static int32_t Wrap(int32_t x, int32_t max) { return Wrap(x, 0, max); }

    // 0 when x < 0, 1 when x > 1, else x.
    static float Saturate(float x) { return x < 0 ? 0.0f : (x > 1 ? 1.0f : x); }
    // (b - a) * x + a, x not clamped.
    static float Lerp(float a, float b, float x) { return (b - a) * x + a; }
    // Saturate((x - min) / (max - min)); for min == max a step: 0 below max, else 1.
    static float Ratio(float x, float min, float max)
    {
        if (min != max)
            return Saturate((x - min) / (max - min));
        return x < max ? 0.0f : 1.0f;
    }
    // (maxVal - minVal) * Ratio(x, minX, maxX) + minVal.
    static float RatioToValue(float x, float minX, float maxX, float minVal, float maxVal)
    {
        return (maxVal - minVal) * Ratio(x, minX, maxX) + minVal;
    }
    // Half-cosine ease from v1 (a = 0) to v2 (a = 1).
    static float CosLerp(float v1, float v2, float a)
    {
        return (v2 - v1) * ((Cos((1 - a) * PI) + 1) * 0.5f) + v1;
    }

    // value rounded up to a multiple of align, which must be a power of two; wraps in 32 bits.
    static int32_t Align(int32_t value, int32_t align)
    {
        const uint32_t a = static_cast<uint32_t>(align);
        return static_cast<int32_t>((static_cast<uint32_t>(value) + a - 1u) & (0u - a));
    }

    static bool IsEqual(float a, float b) { return a - b < EPSILON && a - b > -EPSILON; }
    // a - b and -margin wrap in 32 bits.
    static bool IsApproxEqual(int32_t a, int32_t b, int32_t margin)
    {
        const int32_t d = WrapSub(a, b);
        return d < margin && WrapSub(0, margin) < d;
    }
    static bool IsSmall(float a) { return -EPSILON < a && a < EPSILON; }
    static bool IsEven(int32_t a) { return (a & 1) == 0; }
    static bool IsOdd(int32_t a) { return (a & 1) != 0; }
    // True for 0 as well.
    static bool IsPowerOfTwo(int32_t value) { return (value & WrapSub(value, 1)) == 0; }

    // Steps from curr towards dest by maxDelta; lands exactly on dest when it is not farther.
    static float MoveTowards(float curr, float dest, float maxDelta);
    // dest when remainTime < deltaTime, else ((dest - curr) / remainTime) * deltaTime + curr.
    static float MoveTowards(float curr, float dest, float remainTime, float deltaTime);
    // MoveTowards with the step Min(speed * deltaTime, |dest - curr|).
    static float MoveTowardsSpeed(float curr, float dest, float speed, float deltaTime);

    static float DegToRad(float x) { return x * DEG_TO_RAD; }
    static float RadToDeg(float x) { return x * RAD_TO_DEG; }

    // The double-precision function of the widened value, rounded to float.
    static float Sin(float x);
    static float Cos(float x);
    static float Tan(float x);
    static float Atan(float x);
    static float Acos(float x);
    static float Asin(float x);
    static float Atan2(float y, float x);
    // ((z * -0.19194795) * z + 0.9723941) * z, for z in [-1, 1].
    static float Atan_Approx(float z);
    // Approximate arctangent of y / x over the full circle, in radians, from Atan_Approx of the
    // smaller magnitude over the larger.
    static float Atan2_Approx(float y, float x);

    // Integer above, below, towards zero; saturating (NaN gives 0).
    static int32_t Ceiling(float x);
    static int32_t Floor(float x);
    static int32_t Truncate(float x);
    // Ceiling(x - epsilon): a value a hair above a whole number gives that number.
    static int32_t SafeCeil(float x, float epsilon) { return Ceiling(x - epsilon); }
    // Floor(x + epsilon): a value a hair below a whole number gives that number.
    static int32_t SafeFloor(float x, float epsilon) { return Floor(x + epsilon); }
    // Nearest integer, halves to the even neighbour, computed in double; saturating.
    static int32_t Round(float x);
    // x - Floor(x), the integer converted back to float.
    static float Fract(float x) { return x - static_cast<float>(Floor(x)); }
    // Correctly rounded single-precision square root.
    static float Sqrt(float x);
    static float Square(float x) { return x * x; }
    // The double-precision power of the widened values, rounded to float.
    static float Pow(float baseVal, float power);

    // r brought into [-PI, PI] by whole turns of 6.283185, one float step at a time. Infinities
    // give 0 and NaN stays NaN; a value too large for the steps to finish is reduced in double.
    static float NormalizeWinding(float r);
    // A value in (-180, 180]: degree - Floor(degree / 360) * 360 (the product wraps in 32 bits),
    // then minus 360 when above 180.
    static float NormalizeWindingDegree(float degree);
    // NormalizeWindingDegree(toDegree - fromDegree).
    static float DeltaAngle(float toDegree, float fromDegree);
    // Turns from curr towards dest by at most maxDegree the short way; not normalised.
    static float MoveAngleTowards(float curr, float dest, float maxDegree);

    static bool IsPrimeNumber(uint32_t p);
    // The smallest prime above p (wrapping), or 4294967295 when the search reaches that value.
    static uint32_t GetNextPrime(uint32_t p);
    // The first entry of the approximate-prime list not below p; OutOfRangeError above its last.
    static uint32_t GetNextPrimeApproximate(uint32_t p);
    // Primes from 17 growing by at least 2 % per entry, up to 4226324407 (843 entries).
    static const std::vector<uint32_t>& ApproxPrimes();

    // Sqrt(Pow(dx, 2) + Pow(dy, 2)): each square in double, rounded to float.
    static float DistanceToPoint(const LVector2& start, const LVector2& end);

private:
    static int32_t WrapSub(int32_t a, int32_t b)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
    }
};

// A placeholder matrix without data; nothing computes with it.
struct LMatrix
{
};

}  // namespace OstrelLib
