/*
 * Carries out the longer scalar helpers of LMath: saturating conversions, range wrapping, stepping
 * towards a target, trigonometry, angle reduction and prime search. Float-to-integer results pass
 * through ToInt32Saturate, which Floor, Ceiling, Truncate and Round share and on which
 * NormalizeWindingDegree and DeltaAngle rest through Floor. The prime helpers form a chain: a
 * compile-time table feeds IsPrimeNumber, that feeds GetNextPrime, and that fills the list which
 * GetNextPrimeApproximate searches. The list is the one piece of data built at run time, on first
 * use, and it is only read afterwards. In the float code the order of operations and the width of
 * each step are part of the result, so an algebraically equal rewrite can change the last bits.
 */
#include "Externals/OstrelLib/LMath.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LVector.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace OstrelLib {

namespace {

// The bit pattern is what counts; the decimal beside it is a rounded reading. This is the cubic
// coefficient of Atan_Approx and kAtanB the linear one.
constexpr float kAtanA = std::bit_cast<float>(0xBE448E01u);  // -0.19194795
constexpr float kAtanB = std::bit_cast<float>(0x3F78EED2u);  // 0.9723941
// Marks the end of the search in GetNextPrime. It cannot be mistaken for a found prime, as it is
// divisible by 3.
constexpr uint32_t kPrimeSearchEnd = 4294967295u;

// Flag n is true when n is prime, for n below 4096.
constexpr std::array<bool, LMath::KEY_PRIMES> kKeyPrimes = [] {
    std::array<bool, LMath::KEY_PRIMES> flags{};
    flags.fill(true);
    // The sieve starts at 2 and clears multiples from 2 * i upwards, so it never reaches 0 and 1;
    // they have to be cleared by hand.
    flags[0] = flags[1] = false;
    // Composite values of i are not skipped: their multiples are already cleared, so the extra
    // passes change nothing. Starting at i * 2 keeps i itself, so a number survives only if no
    // smaller number from 2 up divides it.
    for (int32_t i = 2; i < LMath::KEY_PRIMES; ++i)
        for (int32_t m = i * 2; m < LMath::KEY_PRIMES; m += i)
            flags[static_cast<std::size_t>(m)] = false;
    return flags;
}();

// Builds a strictly ascending list, which the binary search in GetNextPrimeApproximate relies on.
// Each step truncates a * 1.02 and takes the next prime strictly above it, so the list grows even
// where 2 % is less than one: 17 gives 17.34, truncated to 17, then 19; 19 gives 19.38, then 23.
std::vector<uint32_t> BuildApproxPrimes()
{
    std::vector<uint32_t> primes;
    uint32_t a = 17;
    primes.push_back(a);
    while (true) {
        const uint32_t b = LMath::ToUInt32Saturate(static_cast<double>(a) * 1.02);
        // A product beyond 32 bits saturates to 4294967295 and ends the list here. Handing that
        // value to GetNextPrime would wrap its counter to 0 and return 2, breaking the ascending
        // order.
        if (b > 4294967294u)
            break;
        const uint32_t next = LMath::GetNextPrime(b);
        if (next == kPrimeSearchEnd)
            break;
        primes.push_back(next);
        a = next;
    }
    return primes;
}

// NormalizeWinding runs its float loop up to this magnitude (at most a few thousand steps);
// beyond it the steps stall or take millions of rounds.
constexpr float kWindingLoopLimit = 16384.0f;

}  // namespace

int32_t LMath::ToInt32Saturate(double x)
{
    // NaN has to be caught first: it fails both range tests below and would reach the cast, which
    // is undefined for a value that does not fit.
    if (std::isnan(x))
        return 0;
    if (x >= 2147483648.0)
        return std::numeric_limits<int32_t>::max();
    // The bound is one below the smallest int32_t because the cast truncates: -2147483648.5 still
    // becomes -2147483648 and is a valid conversion.
    if (x <= -2147483649.0)
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(x);
}

uint32_t LMath::ToUInt32Saturate(double x)
{
    // Values between -1 and 0 are let through, as truncation turns them into 0.
    if (std::isnan(x) || x <= -1.0)
        return 0;
    if (x >= 4294967296.0)
        return std::numeric_limits<uint32_t>::max();
    return static_cast<uint32_t>(x);
}

float LMath::Div(float a, float b)
{
    // True for -0 as well, which is why the sign of b is read below: 1 / -0 gives negative
    // infinity.
    if (b == 0) {
        if (a == 0 || std::isnan(a))
            return std::numeric_limits<float>::quiet_NaN();
        return std::signbit(a) != std::signbit(b) ? -std::numeric_limits<float>::infinity()
                                                  : std::numeric_limits<float>::infinity();
    }
    return a / b;
}

int32_t LMath::Wrap(int32_t x, int32_t min, int32_t max)
{
    if (max < min)
        return min;
    // 64 bits are needed because the full int32_t range has 4294967296 values, and the distances
    // below can also exceed 32 bits.
    const int64_t range = int64_t(max) - int64_t(min) + 1;
    // The number of steps is the distance to the nearer bound divided by range, rounded up by
    // adding range - 1, so the value just enters the interval. Wrap(12, 0, 4) has range 5, takes
    // (12 - 4 + 4) / 5 = 2 steps and gives 2; Wrap(-1, 0, 4) takes one step and gives 4.
    int64_t v = x;
    if (v < min)
        v += ((int64_t(min) - v + range - 1) / range) * range;
    else if (v > max)
        v -= ((v - int64_t(max) + range - 1) / range) * range;
    return static_cast<int32_t>(v);
}

float LMath::MoveTowards(float curr, float dest, float maxDelta)
{
    const float diff = dest - curr;
    // The strict comparison returns dest itself once the step covers the distance, so no rounding
    // of curr - maxDelta can leave the value beside its target. From 8 to 10 with a step of 3
    // gives 10; from 0 it gives 3.
    if (diff < 0)
        return maxDelta < -diff ? curr - maxDelta : dest;
    return (diff > maxDelta && diff > 0) ? curr + maxDelta : dest;
}

float LMath::MoveTowards(float curr, float dest, float remainTime, float deltaTime)
{
    if (remainTime < deltaTime)
        return dest;
    // If the caller lowers remainTime by deltaTime after each call, the motion is linear: from 0
    // to 10 with 2 left and steps of 0.5, the first call gives 2.5, and the next, with 1.5 left,
    // gives 5.
    return Div(dest - curr, remainTime) * deltaTime + curr;
}

float LMath::MoveTowardsSpeed(float curr, float dest, float speed, float deltaTime)
{
    // A step capped at the remaining distance is not less than it, so MoveTowards then returns
    // dest exactly.
    const float step = Min(speed * deltaTime, Abs(dest - curr));
    return MoveTowards(curr, dest, step);
}

float LMath::Sin(float x)
{
    // The cast selects the double overload of std::sin; the float overload could round differently
    // in the last bit. The same holds for the functions down to Atan2 and for Pow.
    return static_cast<float>(std::sin(static_cast<double>(x)));
}

float LMath::Cos(float x)
{
    return static_cast<float>(std::cos(static_cast<double>(x)));
}

float LMath::Tan(float x)
{
    return static_cast<float>(std::tan(static_cast<double>(x)));
}

float LMath::Atan(float x)
{
    return static_cast<float>(std::atan(static_cast<double>(x)));
}

float LMath::Acos(float x)
{
    // Arguments outside [-1, 1] give NaN, here and in Asin; a cosine that rounding has pushed
    // slightly past 1 needs clamping by the caller.
    return static_cast<float>(std::acos(static_cast<double>(x)));
}

float LMath::Asin(float x)
{
    return static_cast<float>(std::asin(static_cast<double>(x)));
}

float LMath::Atan2(float y, float x)
{
    return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}

float LMath::Atan_Approx(float z)
{
    // One operation per statement fixes the order and the rounding of each step. For z = 1 the
    // result is -0.19194795 + 0.9723941, about 0.78045, against the true 0.78540.
    float r = z * kAtanA;
    r = r * z;
    r = r + kAtanB;
    return r * z;
}

float LMath::Atan2_Approx(float y, float x)
{
    if (std::isnan(x) || std::isnan(y))
        return std::numeric_limits<float>::quiet_NaN();
    // Each branch divides the smaller magnitude by the larger, keeping the quotient in the [-1, 1]
    // that Atan_Approx expects. Where that means x / y, the angle comes from a quarter turn minus
    // the arctangent of the inverse quotient. Equal magnitudes take the x / y side.
    if (x >= 0) {
        if (y >= 0) {
            if (x > y)
                return Atan_Approx(y / x);
            // Reached with y == 0 only when x is 0 too, so this keeps 0 / 0 out of the division
            // below.
            if (y == 0)
                return 0.0f;
            return PI_2 - Atan_Approx(x / y);
        }
        if (-y < x)
            return Atan_Approx(y / x);
        return -PI_2 - Atan_Approx(x / y);
    }
    if (y >= 0) {
        // Left half plane, nearer the x axis: y / x is zero or negative and PI moves it into the
        // second quadrant. For y = 1, x = -2 the quotient -0.5 gives about -0.462, and the result
        // is about 2.679. A y of -0 also lands here and gives PI, where std::atan2 would give -PI.
        if (-x > y)
            return Atan_Approx(y / x) + PI;
        return PI_2 - Atan_Approx(x / y);
    }
    // Both are negative here, so x < y means that x has the larger magnitude.
    if (x < y)
        return Atan_Approx(y / x) - PI;
    return -PI_2 - Atan_Approx(x / y);
}

int32_t LMath::Ceiling(float x)
{
    return ToInt32Saturate(std::ceil(static_cast<double>(x)));
}

int32_t LMath::Floor(float x)
{
    return ToInt32Saturate(std::floor(static_cast<double>(x)));
}

int32_t LMath::Truncate(float x)
{
    return ToInt32Saturate(static_cast<double>(x));
}

int32_t LMath::Round(float x)
{
    // Widening keeps the additions of 0.5 below exact where it matters: 0.49999997f + 0.5 stays
    // below 1 in double and rounds to 0, while in float it would become 1.
    const double d = x;
    double intPart = 0;
    const double frac = std::modf(d, &intPart);
    // Tested with fmod and not on an integer, since intPart may be far outside int32_t. A negative
    // odd value leaves -1, which also counts as not even.
    const bool even = std::fmod(intPart, 2.0) == 0;
    double r;
    if (d >= 0) {
        // Exact halves need their own branch, because floor(d + 0.5) would push them all upwards:
        // 2.5 gives 2 and 3.5 gives 4. The negative side mirrors this, with -2.5 giving -2.
        if (frac == 0.5)
            r = even ? intPart : intPart + 1;
        else
            r = std::floor(d + 0.5);
    } else {
        if (frac == -0.5)
            r = even ? intPart : intPart - 1;
        else
            r = std::ceil(d - 0.5);
    }
    return ToInt32Saturate(r);
}

float LMath::Sqrt(float x)
{
    // The float argument selects the single-precision overload, unlike the functions around it. A
    // negative x gives NaN.
    return std::sqrt(x);
}

float LMath::Pow(float baseVal, float power)
{
    return static_cast<float>(std::pow(static_cast<double>(baseVal), static_cast<double>(power)));
}

float LMath::NormalizeWinding(float r)
{
    // Has to come before the reduction, as fmod of an infinity is NaN and not the promised 0.
    if (std::isinf(r))
        return 0.0f;
    // The negated test is also true for NaN, which a plain fabs(r) > kWindingLoopLimit would let
    // past.
    if (!(std::fabs(r) <= kWindingLoopLimit)) {
        if (std::isnan(r))
            return r;
        // Whole turns taken off exactly in double; the float steps below finish the job.
        r = static_cast<float>(std::fmod(static_cast<double>(r), static_cast<double>(FULL_TURN)));
    }
    // One direction is enough: FULL_TURN is twice PI, so a step down from above PI does not pass
    // below -PI. After the fmod the magnitude is under one turn, and a single step finishes the
    // work.
    if (r > PI) {
        while (r > PI)
            r -= FULL_TURN;
    } else {
        while (r < -PI)
            r += FULL_TURN;
    }
    return r;
}

float LMath::NormalizeWindingDegree(float degree)
{
    // The multiplication runs in uint32_t, where overflow wraps by definition; in int32_t it would
    // be undefined. A negative turn count survives the round trip: for -190 the floor is -1, the
    // product reads back as -360, and d becomes 170.
    const uint32_t turns = static_cast<uint32_t>(Floor(degree / 360)) * 360u;
    float d = degree - static_cast<float>(static_cast<int32_t>(turns));
    // Only values above 180 are folded, so 180 stays and -180, which the floor step turns into
    // 180, comes out as 180 too.
    if (d > 180)
        d -= 360;
    return d;
}

float LMath::DeltaAngle(float toDegree, float fromDegree)
{
    return NormalizeWindingDegree(toDegree - fromDegree);
}

float LMath::MoveAngleTowards(float curr, float dest, float maxDegree)
{
    float a = dest - curr;
    // One turn is added or removed at most, so the short way is found for angles up to 540 degrees
    // apart. From 170 towards -170 the difference -340 becomes 20, and a limit of 5 gives 175.
    if (a < -180)
        a += 360;
    if (a > 180)
        a -= 360;
    if (a < 0 && maxDegree < -a)
        return curr - maxDegree;
    if (a > maxDegree && a > 0)
        return curr + maxDegree;
    // Returns dest as passed in, even when the turn crossed the seam: from 350 to 10 with a limit
    // of 30 the result is 10, not 370.
    return dest;
}

bool LMath::IsPrimeNumber(uint32_t p)
{
    // The table answers for 2 and the other small numbers, so the parity test below may reject
    // every even value that gets there.
    if (p < static_cast<uint32_t>(KEY_PRIMES))
        return kKeyPrimes[p];
    if ((p & 1u) == 0)
        return false;
    // The extra 1 makes up for the truncated root, so the divisor of a square is still tried. The
    // limit is at most 65536, so the loop counter cannot overflow.
    const uint32_t limit = static_cast<uint32_t>(std::sqrt(static_cast<double>(p))) + 1u;
    for (uint32_t i = 3; i <= limit; ++i) {
        // A composite divisor can be skipped because its prime factors were tried before it. From
        // 4096 on there is no table entry and each i is tried.
        if (i < static_cast<uint32_t>(KEY_PRIMES) && !kKeyPrimes[i])
            continue;
        if (p % i == 0)
            return false;
    }
    return true;
}

uint32_t LMath::GetNextPrime(uint32_t p)
{
    while (true) {
        ++p;
        // Checked before the primality test so that the search stops at the top of the range and
        // does not wrap. A call that starts at 4294967295 wraps at the increment instead and finds
        // 2.
        if (p == kPrimeSearchEnd)
            return p;
        if (IsPrimeNumber(p))
            return p;
    }
}

const std::vector<uint32_t>& LMath::ApproxPrimes()
{
    // A function-local static is initialised once, on the first call, even with several threads;
    // the returned reference stays valid for the rest of normal program execution.
    static const std::vector<uint32_t> primes = BuildApproxPrimes();
    return primes;
}

uint32_t LMath::GetNextPrimeApproximate(uint32_t p)
{
    const auto& primes = ApproxPrimes();
    // Finds the first entry that is not less than p, so a listed prime returns itself: 0 gives 17,
    // 19 gives 19 and 20 gives 23.
    const auto it = std::lower_bound(primes.begin(), primes.end(), p);
    if (it == primes.end())
        throw OutOfRangeError("Index was outside the bounds of the array.");
    return *it;
}

float LMath::DistanceToPoint(const LVector2& start, const LVector2& end)
{
    const double dx = start.X - end.X;
    const double dy = start.Y - end.Y;
    // The squares are narrowed one by one and then added in float; adding them in double first
    // could change the last bit of the distance.
    const float sx = static_cast<float>(dx * dx);
    const float sy = static_cast<float>(dy * dy);
    return Sqrt(sx + sy);
}

}  // namespace OstrelLib
