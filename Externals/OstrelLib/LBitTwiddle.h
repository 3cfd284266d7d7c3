// Bit counts, lowest-bit indices, bit ranges and walks over the set bits of one machine word.
// Everything is integer arithmetic and gives the same result on every machine: the battle field walks
// its 64-bit slot masks with the trailing-zero count, lowest slot first.
#pragma once

#include "Externals/OstrelLib/LErrors.h"

#include <array>
#include <bit>
#include <cstdint>
#include <iterator>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace OstrelLib {

namespace LBitDetail {

// Lets a self-enumerating value type (MoveNext / Current on a copy) drive a range-for loop.
template <class E> class EnumeratorIterator
{
public:
    using difference_type = std::ptrdiff_t;
    using value_type = std::remove_cvref_t<decltype(std::declval<const E&>().Current())>;

    EnumeratorIterator() = default;
    explicit EnumeratorIterator(E e) : mEnum(std::move(e)) { mDone = !mEnum.MoveNext(); }

    value_type operator*() const { return mEnum.Current(); }
    EnumeratorIterator& operator++()
    {
        mDone = !mEnum.MoveNext();
        return *this;
    }
    void operator++(int) { ++*this; }
    bool operator==(std::default_sentinel_t) const { return mDone; }

private:
    E mEnum{};
    bool mDone = true;
};

}  // namespace LBitDetail

class LBitTwiddle
{
public:
    LBitTwiddle() = default;

    // Entry ((0x04653ADF << k) mod 2^32) >> 27 holds k; valid only with that multiplier.
    static constexpr std::array<int8_t, 32> MultiplyDeBruijnBitPosition = {
        0,  1, 2,  6,  3,  11, 7,  16, 4,  14, 12, 21, 8,  23, 17, 26,
        31, 5, 10, 15, 13, 20, 22, 25, 30, 9,  19, 24, 29, 18, 28, 27,
    };
    // Entry ((0x0218A392CD3D5DBF << k) mod 2^64) >> 58 holds k; valid only with that multiplier.
    static constexpr std::array<int8_t, 64> MultiplyDeBruijnBitPosition64 = {
        0,  1,  2,  7,  3,  13, 8,  19, 4,  25, 14, 28, 9,  34, 20, 40, 5,  17, 26, 38, 15, 46,
        29, 48, 10, 31, 35, 54, 21, 50, 41, 57, 63, 6,  12, 18, 24, 27, 33, 39, 16, 37, 45, 47,
        30, 53, 49, 56, 62, 11, 23, 32, 36, 44, 52, 55, 61, 22, 43, 51, 60, 42, 59, 58,
    };

    // Zero bits below the lowest set bit, 0 to 31; 0 when bits is 0. The processor's count gives what the
    // de Bruijn tables above give (one multiply, one table read), without the dependent load.
    static constexpr int32_t CountTrailingZeroes(uint32_t bits)
    {
        return std::countr_zero(bits) & 31;  // 32 for 0 masks to 0
    }
    static constexpr int32_t CountTrailingZeroes(int32_t bits)
    {
        return CountTrailingZeroes(static_cast<uint32_t>(bits));
    }
    // Zero bits below the lowest set bit, 0 to 63; 0 when bits is 0.
    static constexpr int32_t CountTrailingZeroes(uint64_t bits)
    {
        return std::countr_zero(bits) & 63;  // 64 for 0 masks to 0
    }
    static constexpr int32_t CountTrailingZeroes(int64_t bits)
    {
        return CountTrailingZeroes(static_cast<uint64_t>(bits));
    }

    // Index of the lowest set bit; -1 when bits is 0.
    template <class W> static constexpr int32_t FindFirstBitIndex(W bits)
    {
        return bits == 0 ? -1 : CountTrailingZeroes(bits);
    }

    // bits with its lowest set bit cleared (bits AND (bits - 1), wrapping).
    static constexpr uint32_t ClearLSB(uint32_t bits) { return bits & (bits - 1u); }
    static constexpr int32_t ClearLSB(int32_t bits)
    {
        return static_cast<int32_t>(ClearLSB(static_cast<uint32_t>(bits)));
    }
    static constexpr uint64_t ClearLSB(uint64_t bits) { return bits & (bits - 1u); }
    static constexpr int64_t ClearLSB(int64_t bits)
    {
        return static_cast<int64_t>(ClearLSB(static_cast<uint64_t>(bits)));
    }

    // Appends offset + index of every set bit, lowest first; result is not cleared. offset + index wraps.
    static void GetBitIndices(uint32_t bits, int32_t offset, std::vector<int32_t>& result);
    static void GetBitIndices(int32_t bits, int32_t offset, std::vector<int32_t>& result)
    {
        GetBitIndices(static_cast<uint32_t>(bits), offset, result);
    }
    static void GetBitIndices(uint64_t bits, int32_t offset, std::vector<int32_t>& result);
    static void GetBitIndices(int64_t bits, int32_t offset, std::vector<int32_t>& result)
    {
        GetBitIndices(static_cast<uint64_t>(bits), offset, result);
    }

    // Calls callback(index) for every set bit, lowest first.
    template <class F> static void ForEachBitIndex(uint32_t bits, F&& callback)
    {
        while (bits != 0) {
            callback(CountTrailingZeroes(bits));
            bits = ClearLSB(bits);
        }
    }

    // Mask with bits from..to set, both included; each bound uses only its low five bits, and
    // from > to gives 0. MakeBitRange(0, 31) is all ones.
    static constexpr uint32_t MakeBitRange(int32_t from, int32_t to)
    {
        const uint32_t low = ~0u << (static_cast<uint32_t>(from) & 31u);
        const uint32_t high = (2u << (static_cast<uint32_t>(to) & 31u)) - 1u;
        return low & high;
    }

    // Number of set bits: one to four reads of a 65,536-entry table.
    static int32_t CountBits(uint16_t value) { return mBitCountTable[value]; }
    static int32_t CountBits(int16_t value) { return mBitCountTable[static_cast<uint16_t>(value)]; }
    static int32_t CountBits(uint8_t value) { return mBitCountTable[value]; }
    static int32_t CountBits(int8_t value) { return mBitCountTable[static_cast<uint8_t>(value)]; }
    static int32_t CountBits(uint32_t value)
    {
        return mBitCountTable[value >> 16] + mBitCountTable[value & 0xFFFFu];
    }
    static int32_t CountBits(int32_t value) { return CountBits(static_cast<uint32_t>(value)); }
    static int32_t CountBits(uint64_t value)
    {
        return CountBits(static_cast<uint32_t>(value)) + CountBits(static_cast<uint32_t>(value >> 32));
    }
    static int32_t CountBits(int64_t value) { return CountBits(static_cast<uint64_t>(value)); }

    // Yields array[i] for every set bit i of a 64-bit mask, lowest first. The list is shared, not copied,
    // and must outlive the iterator; an index past its end raises OutOfRangeError.
    template <class T> class BitsIterator
    {
    public:
        BitsIterator() = default;
        BitsIterator(uint64_t bits, const std::vector<T>& array) : mBits(bits), mArray(&array) {}

        // The type is its own enumerable: enumeration starts from a copy.
        BitsIterator GetEnumerator() const { return *this; }
        bool MoveNext()
        {
            if (mBits == 0) {
                return false;
            }
            const auto index = static_cast<size_t>(CountTrailingZeroes(mBits));
            if (mArray == nullptr || index >= mArray->size()) {
                throw OutOfRangeError("LBitTwiddle::BitsIterator: bit " + std::to_string(index) +
                                      " is past the end of the list");
            }
            mCurrent = (*mArray)[index];
            mBits = ClearLSB(mBits);
            return true;
        }
        const T& Current() const { return mCurrent; }
        [[noreturn]] void Reset() { throw NotImplementedError("LBitTwiddle::BitsIterator::Reset"); }
        void Dispose() {}

        LBitDetail::EnumeratorIterator<BitsIterator> begin() const
        {
            return LBitDetail::EnumeratorIterator<BitsIterator>(*this);
        }
        std::default_sentinel_t end() const { return {}; }

    private:
        uint64_t mBits = 0;
        const std::vector<T>* mArray = nullptr;
        T mCurrent{};
    };

private:
    static const std::array<uint8_t, 65536> mBitCountTable;
};

}  // namespace OstrelLib
