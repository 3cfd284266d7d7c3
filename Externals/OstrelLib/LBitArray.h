// Arrays of bits: LBitArray grows in 32-bit words (the online battle records its received frames in
// one), LInlineBitArray is a value holding 64 bits in one word.
#pragma once

#include "Externals/OstrelLib/LBitTwiddle.h"
#include "Externals/OstrelLib/LErrors.h"

#include <concepts>
#include <cstdint>
#include <iterator>
#include <memory>
#include <span>
#include <vector>

namespace OstrelLib {

// Bit i lives in word i >> 5 at position i AND 31. Only SafeGet and SafeSet test an index against
// Count: the other operations accept every bit of the words (also bits at or beyond Count) and raise
// OutOfRangeError only for an index whose word is outside the array, a negative index included.
class LBitArray
{
public:
    static constexpr int32_t BitsPerWord = 32;
    static constexpr int32_t BitsShift = 5;

    // Walks the set bits of a word array, ascending. It shares the array it was made from, so later
    // changes of those words are seen; words that ExpandTo put in place of them are not.
    class IndexEnumerator
    {
    public:
        IndexEnumerator() = default;
        explicit IndexEnumerator(std::shared_ptr<const std::vector<uint32_t>> words)
            : mWords(std::move(words))
        {
        }

        // The type is its own enumerable: enumeration starts from a copy.
        IndexEnumerator GetEnumerator() const { return *this; }
        bool MoveNext();
        int32_t Current() const { return mPos; }
        void Reset()
        {
            mPos = -1;
            mActiveWord = 0;
            mWordIndex = -1;
        }
        void Dispose() {}

        LBitDetail::EnumeratorIterator<IndexEnumerator> begin() const
        {
            return LBitDetail::EnumeratorIterator<IndexEnumerator>(*this);
        }
        std::default_sentinel_t end() const { return {}; }

    private:
        std::shared_ptr<const std::vector<uint32_t>> mWords;
        int32_t mPos = -1;
        uint32_t mActiveWord = 0;
        int32_t mWordIndex = -1;
    };

    // Empty: no words, Count 0.
    LBitArray();
    // count bits, all 0 (a count of 0 or less gives an empty array).
    explicit LBitArray(int32_t count);
    // count bits, all set to value.
    LBitArray(int32_t count, bool value);
    // A copy of the words, Count = 32 bits per word.
    explicit LBitArray(std::span<const uint32_t> values);
    // A copy of the words with the given Count, which is not tested against their number.
    LBitArray(std::span<const uint32_t> values, int32_t count);

    // Copies own their words; the shared word array is only ever shared with enumerators.
    LBitArray(const LBitArray& other);
    LBitArray& operator=(const LBitArray& other);
    LBitArray(LBitArray&&) noexcept = default;
    LBitArray& operator=(LBitArray&&) noexcept = default;

    int32_t Count() const { return mCount; }
    LBitArray Clone() const { return *this; }

    bool operator[](int32_t index) const { return Get(index); }
    bool Get(int32_t index) const { return ((*mBits)[WordOf(index)] >> (index & 31)) & 1u; }
    void Set(int32_t index, bool value)
    {
        if (value) {
            Set(index);
        } else {
            Clear(index);
        }
    }
    void Set(int32_t index) { (*mBits)[WordOf(index)] |= 1u << (index & 31); }
    void Clear(int32_t index) { (*mBits)[WordOf(index)] &= ~(1u << (index & 31)); }
    // Inverts the bit; true when it is now set.
    bool Toggle(int32_t index);

    // False for an index outside 0..Count-1, else the bit.
    bool SafeGet(int32_t index) const { return index >= 0 && index < mCount && Get(index); }
    // Grows to index + 1 bits first when index >= Count; a negative index raises OutOfRangeError.
    void SafeSet(int32_t index, bool value);

    // Grows to at least count bits: new words are 0, existing bits keep their values; never shrinks.
    LBitArray& ExpandTo(int32_t count);
    // Every word filled with value, then the bits above Count in the last word cleared; nothing at all
    // when Count is 0 or less.
    LBitArray& SetAll(bool value);
    void ClearAll();
    // Every word inverted, then the last word masked as in SetAll.
    LBitArray& Not();

    // Set bits of all words.
    int32_t CountBits() const;
    // Index of the lowest set bit of all words, -1 when there is none.
    int32_t FindSetBit() const;
    int32_t FindSetBitAndClear();
    // Appends the index of every set bit, ascending; result is not cleared.
    void GetBitIndices(std::vector<int32_t>& result) const;
    IndexEnumerator Indices() const { return IndexEnumerator(mBits); }

private:
    // The word of index, range-checked against the word array.
    size_t WordOf(int32_t index) const;
    void MaskLastWord();

    int32_t mCount = 0;
    std::shared_ptr<std::vector<uint32_t>> mBits;
};

// 64 bits in one word. Bit i is bit (i mod 64): index 64 names bit 0 again.
class LInlineBitArray
{
public:
    static constexpr int32_t BitsPerWord = 64;

    // Yields the index of every set bit, ascending.
    class IndexEnumerable
    {
    public:
        IndexEnumerable() = default;
        explicit IndexEnumerable(uint64_t bits) : mBits(bits) {}

        IndexEnumerable GetEnumerator() const { return *this; }
        bool MoveNext()
        {
            if (mBits == 0) {
                return false;
            }
            mPos = LBitTwiddle::CountTrailingZeroes(mBits);
            mBits = LBitTwiddle::ClearLSB(mBits);
            return true;
        }
        int32_t Current() const { return mPos; }
        [[noreturn]] void Reset() { throw NotImplementedError("LInlineBitArray::IndexEnumerable::Reset"); }
        void Dispose() {}

        LBitDetail::EnumeratorIterator<IndexEnumerable> begin() const
        {
            return LBitDetail::EnumeratorIterator<IndexEnumerable>(*this);
        }
        std::default_sentinel_t end() const { return {}; }

    private:
        uint64_t mBits = 0;
        int32_t mPos = -1;
    };

    // Yields array[i] for every set bit i, ascending.
    template <class T> using ArrayEnumerable = LBitTwiddle::BitsIterator<T>;

    constexpr LInlineBitArray() = default;
    constexpr explicit LInlineBitArray(uint64_t initValue) : mInlineBits(initValue) {}
    // All 64 bits set when true, else none.
    template <std::same_as<bool> B>
    constexpr explicit LInlineBitArray(B initValue) : mInlineBits(initValue ? ~uint64_t{0} : 0)
    {
    }
    // Low 32 bits from element 0, high 32 bits from element 1, further elements ignored; fewer than two
    // elements raise OutOfRangeError.
    explicit LInlineBitArray(std::span<const int32_t> initValue);

    constexpr uint64_t InlineBits() const { return mInlineBits; }

    constexpr bool operator[](int32_t index) const { return Get(index); }
    constexpr bool Get(int32_t index) const { return (mInlineBits >> Shift(index)) & 1u; }
    constexpr void Set(int32_t index, bool value)
    {
        if (value) {
            Set(index);
        } else {
            Clear(index);
        }
    }
    constexpr void Set(int32_t index) { mInlineBits |= uint64_t{1} << Shift(index); }
    constexpr void Clear(int32_t index) { mInlineBits &= ~(uint64_t{1} << Shift(index)); }
    // Inverts the bit; true when it is now set.
    constexpr bool Toggle(int32_t index)
    {
        mInlineBits ^= uint64_t{1} << Shift(index);
        return Get(index);
    }
    constexpr void SetAll(bool value) { mInlineBits = value ? ~uint64_t{0} : 0; }

    // Lowest set bit, -1 when none.
    constexpr int32_t FindSetBit() const { return LBitTwiddle::FindFirstBitIndex(mInlineBits); }
    constexpr int32_t FindSetBitAndClear()
    {
        const int32_t index = FindSetBit();
        if (index >= 0) {
            mInlineBits = LBitTwiddle::ClearLSB(mInlineBits);
        }
        return index;
    }
    int32_t CountBits() const { return LBitTwiddle::CountBits(mInlineBits); }

    constexpr void And(LInlineBitArray other) { mInlineBits &= other.mInlineBits; }
    constexpr void Or(LInlineBitArray other) { mInlineBits |= other.mInlineBits; }
    constexpr void Xor(LInlineBitArray other) { mInlineBits ^= other.mInlineBits; }
    constexpr void Not() { mInlineBits = ~mInlineBits; }

    friend constexpr LInlineBitArray operator|(LInlineBitArray a, LInlineBitArray b)
    {
        return LInlineBitArray(a.mInlineBits | b.mInlineBits);
    }
    friend constexpr LInlineBitArray operator&(LInlineBitArray a, LInlineBitArray b)
    {
        return LInlineBitArray(a.mInlineBits & b.mInlineBits);
    }
    friend constexpr LInlineBitArray operator^(LInlineBitArray a, LInlineBitArray b)
    {
        return LInlineBitArray(a.mInlineBits ^ b.mInlineBits);
    }
    friend constexpr LInlineBitArray operator~(LInlineBitArray a) { return LInlineBitArray(~a.mInlineBits); }

    // Appends the index of every set bit, ascending; result is not cleared.
    void GetBitIndices(std::vector<int32_t>& result) const
    {
        LBitTwiddle::GetBitIndices(mInlineBits, 0, result);
    }
    IndexEnumerable EnumBitIndices() const { return IndexEnumerable(mInlineBits); }
    // array is shared, not copied, and must outlive the enumerable.
    template <class T> ArrayEnumerable<T> EnumBitsOnArray(const std::vector<T>& array) const
    {
        return ArrayEnumerable<T>(mInlineBits, array);
    }

private:
    static constexpr uint32_t Shift(int32_t index) { return static_cast<uint32_t>(index) & 63u; }

    uint64_t mInlineBits = 0;
};

}  // namespace OstrelLib
