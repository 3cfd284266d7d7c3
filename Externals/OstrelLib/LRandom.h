// The one random generator of the system, xoroshiro128+ (rotations 24 and 37, shift 16), and the exact
// mapping of each draw from its 64-bit output. A battle owns an LRandom::Inst seeded from the match seed,
// so every client draws the same sequence; the static LRandom operations draw from a generator per thread,
// seeded from the clock, for the lobby, the presentation and the tools (never for a battle's state).
//
// In the comments below u is the 64-bit output of one step, hi = u >> 32, r = RandFloat().
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LFixFloat.h"

namespace OstrelLib {

namespace LRandomDetail {

// Checked element access: an index outside the list is the list's out-of-range error.
template <class List> decltype(auto) At(List& list, int64_t index)
{
    if (index < 0 || static_cast<uint64_t>(index) >= std::size(list))
        throw OutOfRangeError("Index " + std::to_string(index) + " is out of range of a list of " +
                              std::to_string(std::size(list)) + " elements");
    return (list[static_cast<std::size_t>(index)]);
}

template <class List> using Element = std::remove_cvref_t<decltype(std::declval<List&>()[std::size_t{0}])>;

template <class List> int32_t Count(const List& list)
{
    return static_cast<int32_t>(std::size(list));
}

// A dictionary-like range: entries with .first and .second (tsl::ordered_map, std::map, ...).
template <class Dict>
concept Dictionary = requires
{
    typename Dict::mapped_type;
};

}  // namespace LRandomDetail

class LRandom
{
public:
    // The generator state: two 64-bit words.
    struct XoroShiro
    {
        uint64_t s0 = 0;
        uint64_t s1 = 0;

        // One step: u = s0 + s1 (mod 2^64) is the output; then t = s0 ^ s1,
        // s0 = rotl(s0, 24) ^ t ^ (t << 16), s1 = rotl(t, 37).
        constexpr uint64_t Next() noexcept
        {
            const uint64_t u = s0 + s1;
            const uint64_t t = s0 ^ s1;
            s0 = std::rotl(s0, 24) ^ t ^ (t << 16);
            s1 = std::rotl(t, 37);
            return u;
        }
    };

    class Inst
    {
    public:
        // 62 characters: A-Z, a-z, then 1-9 and 0.
        static constexpr std::string_view RandCharSet =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz1234567890";

        // Seeded from the clock: Seed(a, b) with a = process tick count x thread id in 32 bits,
        // sign-extended, and b = the local date-time in 100-nanosecond ticks.
        Inst();
        Inst(uint64_t s0, uint64_t s1) noexcept { Seed(s0, s1); }

        // s0 = s0 x 63018038201 + 200614937, s1 = s1 x 2521008887 + 179418839, both mod 2^64. No draw.
        constexpr void Seed(uint64_t s0, uint64_t s1) noexcept
        {
            mPRNG.s0 = s0 * 63018038201ull + 200614937ull;
            mPRNG.s1 = s1 * 2521008887ull + 179418839ull;
        }
        constexpr const XoroShiro& State() const noexcept { return mPRNG; }

        // One draw each.
        constexpr uint64_t RandUInt64() noexcept { return mPRNG.Next(); }
        constexpr uint32_t RandUInt() noexcept { return static_cast<uint32_t>(mPRNG.Next() >> 32); }
        // hi & 0x7FFFFFFF: never negative.
        constexpr int32_t RandInt() noexcept { return static_cast<int32_t>(RandUInt() & 0x7FFFFFFFu); }
        // hi mod (max - min + 1) + min for a range that fits: both ends included. The range is taken in
        // 32 bits with wrap-around; a range of 0 gives hi + min; the result wraps to 32 bits.
        constexpr int32_t RandInt(int32_t minInclusive, int32_t maxInclusive) noexcept
        {
            const int32_t range = static_cast<int32_t>(static_cast<uint32_t>(maxInclusive) -
                                                       static_cast<uint32_t>(minInclusive) + 1u);
            return Reduce(RandUInt(), range, minInclusive);
        }
        // hi mod count; count 0 gives hi as a signed 32-bit integer.
        constexpr int32_t RandIndex(int32_t count) noexcept { return Reduce(RandUInt(), count, 0); }
        // hi rounded to the nearest float, times 2^-32: in [0, 1], both ends included.
        float RandFloat() noexcept
        {
            return static_cast<float>(RandUInt()) * std::bit_cast<float>(0x2F800000u);
        }
        // (max - min) x r + min, each step rounded in float.
        float RandFloat(float min, float max) noexcept { return (max - min) * RandFloat() + min; }
        // Probability 0 is false without a draw; otherwise r <= probability.
        bool Dice(float probability) noexcept { return probability != 0.0f && RandFloat() <= probability; }
        // -1 or +1 by bit 1 of hi.
        constexpr int32_t RandSign() noexcept { return static_cast<int32_t>(RandUInt() & 2u) - 1; }

        // A declared value of E: the values in ascending order of their unsigned underlying value,
        // indexed by RandIndex(number of values). One draw.
        template <ListedEnum E> E RandEnum()
        {
            const auto& values = SortedValues<E>();
            return LRandomDetail::At(values, RandIndex(static_cast<int32_t>(values.size())));
        }

        // An index by weight: threshold = (float sum of the weights) x r; the first index whose running
        // total exceeds it; else the first positive weight; else 0. One draw, also for an empty list.
        template <class Weights>
        requires(!LRandomDetail::Dictionary<Weights>) int32_t SelectOnWeight(const Weights& weight)
        {
            float sum = 0.0f;
            for (const auto& w : weight)
                sum += static_cast<float>(w);
            const float threshold = sum * RandFloat();
            float total = 0.0f;
            int32_t index = 0;
            for (const auto& w : weight) {
                total += static_cast<float>(w);
                if (threshold < total)
                    return index;
                ++index;
            }
            index = 0;
            for (const auto& w : weight) {
                if (static_cast<float>(w) > 0.0f)
                    return index;
                ++index;
            }
            return 0;
        }
        // items[SelectOnWeight(weights)]; OutOfRangeError, after the draw, when that is outside items.
        template <class Items, class Weights>
        requires(!std::is_invocable_v<const Weights&, const LRandomDetail::Element<const Items>&>)
            LRandomDetail::Element<const Items> SelectOnWeight(const Items& items, const Weights& weights)
        {
            return LRandomDetail::At(items, SelectOnWeight(weights));
        }
        // The weights are weightSelector(item) in list order, then as above.
        template <class Items, class Selector>
        requires std::is_invocable_v < const Selector&, const LRandomDetail::Element<const Items>
        & > LRandomDetail::Element<const Items> SelectOnWeight(const Items& items,
                                                               const Selector& weightSelector)
        {
            std::vector<float> weights;
            weights.reserve(std::size(items));
            for (const auto& item : items)
                weights.push_back(static_cast<float>(weightSelector(item)));
            return LRandomDetail::At(items, SelectOnWeight(weights));
        }
        // A key of a dictionary from keys to weights, in its enumeration order: the first key whose
        // running total exceeds sum x r; else the first with a positive weight; else the first key; the
        // default key for an empty dictionary. One draw.
        template <LRandomDetail::Dictionary Dict> typename Dict::key_type SelectOnWeight(const Dict& items)
        {
            float sum = 0.0f;
            for (const auto& entry : items)
                sum += static_cast<float>(entry.second);
            const float threshold = sum * RandFloat();
            float total = 0.0f;
            for (const auto& entry : items) {
                total += static_cast<float>(entry.second);
                if (threshold < total)
                    return entry.first;
            }
            for (const auto& entry : items) {
                if (static_cast<float>(entry.second) > 0.0f)
                    return entry.first;
            }
            return items.begin() == items.end() ? typename Dict::key_type{} : items.begin()->first;
        }

        // A random element; the default value without a draw for an empty list.
        template <class List> LRandomDetail::Element<const List> SelectAny(const List& list)
        {
            return SelectAny(list, 0, LRandomDetail::Count(list));
        }
        // list[startIndex + RandIndex(count)]; count 0 gives the default value without a draw.
        template <class List>
        LRandomDetail::Element<const List> SelectAny(const List& list, int32_t startIndex, int32_t count)
        {
            if (count == 0)
                return LRandomDetail::Element<const List>{};
            return LRandomDetail::At(list, int64_t{startIndex} + RandIndex(count));
        }
        // A random 16-bit code unit of the text; 0 without a draw for an empty text.
        char16_t SelectAny(std::string_view str);
        char16_t SelectAny(const char* str) { return SelectAny(std::string_view(str == nullptr ? "" : str)); }
        char16_t SelectAny(const std::string& str) { return SelectAny(std::string_view(str)); }

        // Shuffle(list, 0, Count): Count - 1 draws.
        template <class List> void Shuffle(List& list) { Shuffle(list, 0, LRandomDetail::Count(list)); }
        // Forward exchange shuffle of [startIndex, startIndex + count): for each i but the last,
        // j = RandInt(i, last) and the two exchange. count - 1 draws; none when count < 2.
        template <class List> void Shuffle(List& list, int32_t startIndex, int32_t count)
        {
            const int64_t last = int64_t{startIndex} + count - 1;
            if (last <= startIndex)
                return;
            for (int64_t i = startIndex; i < last; ++i) {
                const int32_t j = RandInt(static_cast<int32_t>(i), static_cast<int32_t>(last));
                SwapAt(list, i, j);
            }
        }
        // The first shuffleCount positions: list[i] exchanges with list[RandInt(i, Count - 1)].
        // shuffleCount draws; a shuffleCount above Count raises OutOfRangeError at the end of the list.
        template <class List> void Shuffle(List& list, int32_t shuffleCount)
        {
            for (int32_t i = 0; i < shuffleCount; ++i) {
                const int32_t j = RandInt(i, LRandomDetail::Count(list) - 1);
                SwapAt(list, i, j);
            }
        }
        // 0, 1, ..., count - 1 shuffled: count - 1 draws. A negative count raises OverflowError.
        std::vector<int32_t> ShuffleIndices(int32_t count);
        // count integers from the middle outward: base, base - 1, base + 1, base - 2, ... with
        // base = (count + 2 x start) / 2. No draw. A negative count raises OutOfRangeError.
        static std::vector<int32_t> SnakeIndices(int32_t start, int32_t count);

        // length code units, each SelectAny(charSet), as UTF-8 (a lone surrogate becomes U+FFFD). An
        // empty set gives length NUL characters without drawing; length <= 0 gives the empty text.
        std::string RandString(int32_t length, std::string_view charSet = RandCharSet);
        // A first digit 1-9 (hi mod 9), then length - 1 digits 0-9 (hi mod 10); one draw per digit.
        std::string RandNumberString(int32_t length);

        // A hash of n, no draw: m = n ^ (n >> 13); (m x (m x m x 60493 + 19990303) + 1376312589) &
        // 0x7FFFFFFF, in 32-bit wrapping arithmetic.
        static constexpr int32_t NoiseInt(int32_t n) noexcept
        {
            return static_cast<int32_t>(Noise(n) & 0x7FFFFFFFu);
        }
        // The same polynomial & 0x3FFFFF, divided by 4194303: in [0, 1].
        static float NoiseFloat(int32_t n) noexcept
        {
            return static_cast<float>(static_cast<int32_t>(Noise(n) & 0x3FFFFFu)) / 4194303.0f;
        }

        static constexpr int32_t GetIssueCount() noexcept { return 0; }
        // The callback is ignored.
        static void SetIssueCallback(std::function<void()> callback) { (void)callback; }

    private:
        // (hi mod range, truncating, with hi non-negative and range signed) + offset, wrapped to 32 bits;
        // range 0 leaves hi.
        static constexpr int32_t Reduce(uint32_t hi, int32_t range, int32_t offset) noexcept
        {
            const int64_t h = hi;
            const int64_t rem = range == 0 ? h : h % int64_t{range};
            return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(rem + offset)));
        }
        static constexpr uint32_t Noise(int32_t n) noexcept
        {
            const uint32_t m = static_cast<uint32_t>(n ^ (n >> 13));
            return m * (m * m * 60493u + 19990303u) + 1376312589u;
        }
        template <class List> static void SwapAt(List& list, int64_t i, int64_t j)
        {
            auto& a = LRandomDetail::At(list, i);
            auto& b = LRandomDetail::At(list, j);
            using std::swap;
            swap(a, b);
        }
        template <ListedEnum E> static const std::vector<E>& SortedValues()
        {
            static const std::vector<E> values = [] {
                std::vector<E> v;
                for (const auto& entry : LEnum<E>::Entries())
                    v.push_back(entry.value);
                using U = typename LEnum<E>::Unsigned;
                std::stable_sort(v.begin(), v.end(),
                                 [](E a, E b) { return static_cast<U>(a) < static_cast<U>(b); });
                return v;
            }();
            return values;
        }

        XoroShiro mPRNG;
    };

    // The calling thread's shared generator, made and seeded from the clock on first use.
    static Inst& GetInst();
    // Re-seeds the calling thread's shared generator.
    static void Seed(uint64_t s0, uint64_t s1) { GetInst().Seed(s0, s1); }

    // Each draws from the calling thread's shared generator exactly as the Inst operation of the same name.
    static uint64_t RandUInt64() { return GetInst().RandUInt64(); }
    static uint32_t RandUInt() { return GetInst().RandUInt(); }
    static int32_t RandInt() { return GetInst().RandInt(); }
    static int32_t RandInt(int32_t minInclusive, int32_t maxInclusive)
    {
        return GetInst().RandInt(minInclusive, maxInclusive);
    }
    static int32_t RandIndex(int32_t count) { return GetInst().RandIndex(count); }
    static float RandFloat() { return GetInst().RandFloat(); }
    static float RandFloat(float min, float max) { return GetInst().RandFloat(min, max); }
    static bool Dice(float probability) { return GetInst().Dice(probability); }
    static int32_t RandSign() { return GetInst().RandSign(); }
    template <ListedEnum E> static E RandEnum() { return GetInst().RandEnum<E>(); }
    template <class... Args>
    static auto SelectOnWeight(const Args&... args) -> decltype(std::declval<Inst&>().SelectOnWeight(args...))
    {
        return GetInst().SelectOnWeight(args...);
    }
    template <class... Args>
    static auto SelectAny(const Args&... args) -> decltype(std::declval<Inst&>().SelectAny(args...))
    {
        return GetInst().SelectAny(args...);
    }
    template <class List, class... Args> static void Shuffle(List& list, Args... args)
    {
        GetInst().Shuffle(list, args...);
    }
    static std::vector<int32_t> ShuffleIndices(int32_t count) { return GetInst().ShuffleIndices(count); }
    static std::vector<int32_t> SnakeIndices(int32_t start, int32_t count)
    {
        GetInst();
        return Inst::SnakeIndices(start, count);
    }
    static std::string RandString(int32_t length, std::string_view charSet = Inst::RandCharSet)
    {
        return GetInst().RandString(length, charSet);
    }
    static std::string RandNumberString(int32_t length) { return GetInst().RandNumberString(length); }
    static int32_t NoiseInt(int32_t n)
    {
        GetInst();
        return Inst::NoiseInt(n);
    }
    static float NoiseFloat(int32_t n)
    {
        GetInst();
        return Inst::NoiseFloat(n);
    }
    static int32_t GetIssueCount() { return Inst::GetIssueCount(); }
    static void SetIssueCallback(std::function<void()> callback)
    {
        Inst::SetIssueCallback(std::move(callback));
    }
};

// fixfloat draws for the simulation, each from an explicit generator.
struct LFixRandom
{
    // Raw (hi & 0x7FFFFFFF) & 0xFFFF, bits 32 to 47 of u: in [0, One). One draw.
    static fixfloat RandFixFloat(LRandom::Inst& rnd) noexcept
    {
        return fixfloat::FromValue(static_cast<int32_t>((rnd.RandUInt() & 0x7FFFFFFFu) & 0xFFFFu));
    }
    // min + ((r x (max - min) + 0x8000) >> 16), r the raw of RandFixFloat, as LFixMath::Lerp. One draw.
    static fixfloat RandFixFloat(LRandom::Inst& rnd, fixfloat min, fixfloat max) noexcept;
    // Probability raw 0 is false without a draw; otherwise raw RandFixFloat <= raw probability (One and
    // above always succeed, negative values never).
    static bool FixDice(LRandom::Inst& rnd, fixfloat probability) noexcept
    {
        return probability.RawValue() != 0 && RandFixFloat(rnd).RawValue() <= probability.RawValue();
    }
};

}  // namespace OstrelLib
