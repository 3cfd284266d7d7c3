/*
 * Checks the bit helpers that work on plain integers: counting, finding and clearing bits,
 * building ranges, and walking set bits from the lowest up. Most expected values are written out,
 * while the wider bit counts are compared with std::popcount. Zero, the sign bit and full-width
 * ranges come up repeatedly, since shifts and signed arithmetic go wrong there first.
 */
#include "Externals/OstrelLib/LBitTwiddle.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

namespace {

using OstrelLib::LBitTwiddle;

TEST(LBitTwiddle, TrailingZeroesOfEverySingleBit)
{
    for (int k = 0; k < 32; ++k) {
        EXPECT_EQ(LBitTwiddle::CountTrailingZeroes(uint32_t{1} << k), k) << k;
        // Bits above the lowest one do not matter.
        EXPECT_EQ(LBitTwiddle::CountTrailingZeroes(~uint32_t{0} << k), k) << k;
    }
    for (int k = 0; k < 64; ++k) {
        EXPECT_EQ(LBitTwiddle::CountTrailingZeroes(uint64_t{1} << k), k) << k;
        EXPECT_EQ(LBitTwiddle::CountTrailingZeroes(~uint64_t{0} << k), k) << k;
    }
}

TEST(LBitTwiddle, DeBruijnTablesHoldTheBitIndex)
{
    // Multiplying by a lone bit 1 << k is a shift by k, and the top five bits of the wrapped
    // product pick the table entry. For k = 5 they are 10001, so entry 17 must hold 5. The 64-bit
    // table uses the top six bits.
    for (int k = 0; k < 32; ++k)
        EXPECT_EQ(LBitTwiddle::MultiplyDeBruijnBitPosition[(0x04653ADFu << k) >> 27], k) << k;
    for (int k = 0; k < 64; ++k)
        EXPECT_EQ(LBitTwiddle::MultiplyDeBruijnBitPosition64[(0x0218A392CD3D5DBFull << k) >> 58], k) << k;
}

TEST(LBitTwiddle, ZeroAndTopBits)
{
    // Zero gives the same answer as an input of 1. Callers that must tell the two apart use
    // FindFirstBitIndex, which returns -1 for zero.
    EXPECT_EQ(LBitTwiddle::CountTrailingZeroes(uint32_t{0}), 0);
    EXPECT_EQ(LBitTwiddle::CountTrailingZeroes(uint64_t{0}), 0);
    EXPECT_EQ(LBitTwiddle::FindFirstBitIndex(uint32_t{0}), -1);
    EXPECT_EQ(LBitTwiddle::FindFirstBitIndex(uint64_t{0}), -1);
    EXPECT_EQ(LBitTwiddle::FindFirstBitIndex(uint64_t{0x50}), 4);
    EXPECT_EQ(LBitTwiddle::CountTrailingZeroes(uint32_t{0x80000000u}), 31);
    EXPECT_EQ(LBitTwiddle::CountTrailingZeroes(uint64_t{0x8000000000000000ull}), 63);
    EXPECT_EQ(LBitTwiddle::CountTrailingZeroes(INT32_MIN), 31);
    EXPECT_EQ(LBitTwiddle::ClearLSB(uint32_t{0b1100}), 0b1000u);
    // The sign bit is the lowest and sole bit here. Computing x - 1 in signed arithmetic would
    // overflow for this value.
    EXPECT_EQ(LBitTwiddle::ClearLSB(int64_t{INT64_MIN}), 0);
}

TEST(LBitTwiddle, CountBitsOfEveryWidth)
{
    EXPECT_EQ(LBitTwiddle::CountBits(int32_t{-1}), 32);
    EXPECT_EQ(LBitTwiddle::CountBits(int64_t{-1}), 64);
    // Narrow negative values must be counted at their own width; sign-extended to 32 bits, -1
    // would count as 32.
    EXPECT_EQ(LBitTwiddle::CountBits(int16_t{-1}), 16);
    EXPECT_EQ(LBitTwiddle::CountBits(int8_t{-1}), 8);
    EXPECT_EQ(LBitTwiddle::CountBits(uint8_t{0xA5}), 4);
    EXPECT_EQ(LBitTwiddle::CountBits(uint16_t{0x8001}), 2);
    const uint64_t samples[] = {0, 1, 0xFFFF, 0x10000, 0x123456789ABCDEF0ull, 0x8000000000000001ull};
    for (uint64_t v : samples) {
        EXPECT_EQ(LBitTwiddle::CountBits(v), std::popcount(v)) << v;
        EXPECT_EQ(LBitTwiddle::CountBits(static_cast<uint32_t>(v)), std::popcount(static_cast<uint32_t>(v)));
    }
}

TEST(LBitTwiddle, MakeBitRange)
{
    struct Row
    {
        int32_t from, to;
        uint32_t expected;
    };
    // Both ends are inclusive, so 4..7 gives 0xF0, and a reversed range gives 0. Indices wrap at
    // 32, which makes 32..33 the same as 0..1. The range 0..31 is the case where a plain 1 << 32
    // would be undefined.
    const Row rows[] = {
        {0, 31, 0xFFFFFFFFu}, {4, 7, 0xF0u},         {5, 2, 0u}, {32, 33, 3u},
        {0, 1, 3u},           {31, 31, 0x80000000u}, {0, 0, 1u},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(LBitTwiddle::MakeBitRange(row.from, row.to), row.expected) << row.from << ".." << row.to;
    }
}

TEST(LBitTwiddle, GetBitIndicesAppendsWithOffset)
{
    std::vector<int32_t> result = {7};
    LBitTwiddle::GetBitIndices(uint32_t{0b1010}, 100, result);
    // Bits 1 and 3 plus the offset of 100 are added after the 7 that was already there.
    EXPECT_EQ(result, (std::vector<int32_t>{7, 101, 103}));
    result.clear();
    LBitTwiddle::GetBitIndices(uint64_t{0x8000000000000001ull}, 0, result);
    EXPECT_EQ(result, (std::vector<int32_t>{0, 63}));
}

TEST(LBitTwiddle, ForEachBitIndexLowestFirst)
{
    std::vector<int32_t> seen;
    LBitTwiddle::ForEachBitIndex(0x80000011u, [&](int32_t i) { seen.push_back(i); });
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 4, 31}));
}

TEST(LBitTwiddle, BitsIteratorYieldsSelectedElements)
{
    const std::vector<std::string> list = {"a", "b", "c"};
    std::vector<std::string> seen;
    for (const auto& s : LBitTwiddle::BitsIterator<std::string>(0b101, list)) {
        seen.push_back(s);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "c"}));

    LBitTwiddle::BitsIterator<std::string> it(0b101, list);
    EXPECT_EQ(it.Current(), "");
    ASSERT_TRUE(it.MoveNext());
    EXPECT_EQ(it.Current(), "a");
    EXPECT_THROW(it.Reset(), OstrelLib::NotImplementedError);

    LBitTwiddle::BitsIterator<std::string> past(0b1000, list);
    // Bit 3 has no element in a list of three. The error comes from MoveNext, not from the
    // constructor.
    EXPECT_THROW(past.MoveNext(), OstrelLib::OutOfRangeError);
}

}  // namespace
