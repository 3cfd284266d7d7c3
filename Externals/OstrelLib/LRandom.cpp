/*
 * Builds vectors, directions, texts and index lists from the generator's single draws, and seeds a
 * generator from the clock and the thread. The number and order of draws are part of each result:
 * two generators with equal state stay in step only while they make the same calls. Draws are
 * therefore stored in named locals before use, since C++ leaves the evaluation order of function
 * arguments open.
 */
#include "Externals/OstrelLib/LRandom.h"

#include <atomic>
#include <chrono>

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LFixMath.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LUtf.h"

namespace OstrelLib {

namespace {

// Milliseconds since an unspecified start, as a 32-bit count that wraps (the process tick count).
int32_t TickCount()
{
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::steady_clock::now().time_since_epoch())
                        .count();
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(ms)));
}

// A small number per thread, handed out 1, 2, 3 ... in the order threads first ask.
int32_t ThreadNumber()
{
    static std::atomic<int32_t> next{0};
    // Initialized once per thread, on its first call; the atomic increment keeps two threads from
    // getting the same number.
    thread_local const int32_t number = next.fetch_add(1) + 1;
    return number;
}

// The local date-time in 100-nanosecond ticks since 0001-01-01.
int64_t LocalDateTimeTicks()
{
    const auto now = std::chrono::system_clock::now();
    const int64_t ticks = std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(
                              now.time_since_epoch())
                              .count();
    const int64_t offset = LocalUtcOffsetSeconds(std::chrono::system_clock::to_time_t(now));
    return DateTime::UnixEpochTicks + ticks + offset * DateTime::TicksPerSecond;
}

}  // namespace

LRandom::Inst::Inst()
{
    // Multiplied as unsigned so that a large product wraps instead of being a signed overflow. The
    // thread number makes threads that start in the same millisecond seed differently.
    const int32_t a =
        static_cast<int32_t>(static_cast<uint32_t>(TickCount()) * static_cast<uint32_t>(ThreadNumber()));
    Seed(static_cast<uint64_t>(int64_t{a}), static_cast<uint64_t>(LocalDateTimeTicks()));
}

// Each component maps [0, 1] to [-1, 1], so a draw of 0.25 gives -0.5. The result is a point in a
// square, not a unit vector.
LVector2 LRandom::Inst::RandVector2() noexcept
{
    const float x = RandFloat();
    const float y = RandFloat();
    return LVector2((x + x) - 1.0f, (y + y) - 1.0f);
}

LVector3 LRandom::Inst::RandVector3() noexcept
{
    const float x = RandFloat();
    const float y = RandFloat();
    const float z = RandFloat();
    return LVector3((x + x) - 1.0f, (y + y) - 1.0f, (z + z) - 1.0f);
}

LVector4 LRandom::Inst::RandVector4() noexcept
{
    const float x = RandFloat();
    const float y = RandFloat();
    const float z = RandFloat();
    const float w = RandFloat();
    return LVector4((x + x) - 1.0f, (y + y) - 1.0f, (z + z) - 1.0f, (w + w) - 1.0f);
}

// A uniform height z with a uniform angle around the axis spreads directions evenly over the
// sphere. s is the radius of the circle at that height: z = 0.6 gives s = 0.8.
LVector3 LRandom::Inst::RandDirection() noexcept
{
    const float r1 = RandFloat();
    const float z = (r1 + r1) - 1.0f;
    const float s = LMath::Sqrt(1.0f - z * z);
    const float a = RandFloat() * LMath::FULL_TURN - LMath::PI;
    return LVector3(s * LMath::Cos(a), s * LMath::Sin(a), z);
}

// Tilts unitNormal by an angle between 0 and radianAngle towards w, a unit vector perpendicular to
// it, so the result keeps unit length. Takes four draws: three for v, then one for the angle.
LVector3 LRandom::Inst::RandDirection(const LVector3& unitNormal, float radianAngle) noexcept
{
    const LVector3 v = RandVector3();
    const LVector3 w = unitNormal.Cross(v).Normal();
    const float a = RandFloat() * radianAngle + 0.0f;
    return unitNormal * LMath::Cos(a) + w * LMath::Sin(a);
}

LVector2 LRandom::Inst::RandDirection2D() noexcept
{
    const float a = RandFloat() * LMath::FULL_TURN - LMath::PI;
    return LVector2(LMath::Cos(a), LMath::Sin(a));
}

// Turns unitNormal by an angle from -radianAngle to +radianAngle, so the full opening is twice the
// argument. A positive angle turns from +X towards -Y.
LVector2 LRandom::Inst::RandDirection2D(const LVector2& unitNormal, float radianAngle) noexcept
{
    const float a = (radianAngle + radianAngle) * RandFloat() - radianAngle;
    const float c = LMath::Cos(a);
    const float s = LMath::Sin(a);
    return LVector2(unitNormal.X * c + unitNormal.Y * s, unitNormal.Y * c - unitNormal.X * s);
}

LVector2 LRandom::Inst::RandSpread(float innerRadius, float outerRadius) noexcept
{
    const float a = RandFloat() * LMath::FULL_TURN - LMath::PI;
    // Uniform in distance, not in area, so points lie denser near the inner radius. Radii 2 and 6
    // with a draw of 0.25 give 3.
    const float radius = (outerRadius - innerRadius) * RandFloat() + innerRadius;
    return LVector2(LMath::Cos(a) * radius, LMath::Sin(a) * radius);
}

char16_t LRandom::Inst::SelectAny(std::string_view str)
{
    if (str.empty())
        return u'\0';
    // The index counts UTF-16 units, not bytes, so a character outside the basic plane can yield
    // either half of its surrogate pair.
    const std::u16string units = LUtf::ToUtf16(str);
    return LRandomDetail::At(units, RandIndex(static_cast<int32_t>(units.size())));
}

std::vector<int32_t> LRandom::Inst::ShuffleIndices(int32_t count)
{
    // Checked before the cast to size_t, which would turn a negative count into a huge size.
    if (count < 0)
        throw OverflowError("ShuffleIndices: negative count " + std::to_string(count));
    std::vector<int32_t> indices(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        indices[static_cast<std::size_t>(i)] = i;
    Shuffle(indices);
    return indices;
}

std::vector<int32_t> LRandom::Inst::SnakeIndices(int32_t start, int32_t count)
{
    if (count < 0)
        throw OutOfRangeError("SnakeIndices: negative count " + std::to_string(count));
    std::vector<int32_t> indices;
    indices.reserve(static_cast<std::size_t>(count));
    // start 10 and count 5 give base 25 / 2 = 12, and the loop yields 12, 11, 13, 10, 14. Even k
    // steps up and odd k steps down.
    const uint32_t base = static_cast<uint32_t>(
        static_cast<int32_t>(static_cast<uint32_t>(count) + 2u * static_cast<uint32_t>(start)) / 2);
    for (int32_t k = 0; k < count; ++k) {
        const uint32_t step = static_cast<uint32_t>((k + 1) / 2);
        indices.push_back(static_cast<int32_t>(k % 2 == 0 ? base + step : base - step));
    }
    return indices;
}

std::string LRandom::Inst::RandString(int32_t length, std::string_view charSet)
{
    if (length <= 0)
        return {};
    if (charSet.empty())
        return std::string(static_cast<std::size_t>(length), '\0');
    // Converted once, before the loop. A character repeated in charSet is drawn proportionally
    // more often.
    const std::u16string units = LUtf::ToUtf16(charSet);
    std::u16string result;
    result.reserve(static_cast<std::size_t>(length));
    for (int32_t i = 0; i < length; ++i)
        result.push_back(LRandomDetail::At(units, RandIndex(static_cast<int32_t>(units.size()))));
    return LUtf::FromUtf16(result);
}

std::string LRandom::Inst::RandNumberString(int32_t length)
{
    if (length <= 0)
        return {};
    std::string digits;
    digits.reserve(static_cast<std::size_t>(length));
    // Never 0, so the number has exactly length significant digits.
    digits.push_back(static_cast<char>('1' + RandUInt() % 9u));
    for (int32_t i = 1; i < length; ++i)
        digits.push_back(static_cast<char>('0' + RandUInt() % 10u));
    return digits;
}

// Each thread has its own generator, so no lock is needed. The reference must not outlive the
// thread or be shared with another one.
LRandom::Inst& LRandom::GetInst()
{
    thread_local Inst inst;
    return inst;
}

// The raw fraction stops at 0xFFFF, but Lerp's rounding can still reach max: raw bounds 0 and 10
// give (65535 x 10 + 0x8000) >> 16 = 10.
fixfloat LFixRandom::RandFixFloat(LRandom::Inst& rnd, fixfloat min, fixfloat max) noexcept
{
    return LFixMath::Lerp(min, max, RandFixFloat(rnd));
}

}  // namespace OstrelLib
