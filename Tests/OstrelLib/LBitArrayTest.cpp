/*
 * Pins down three bit containers: a growable array of 32-bit words, a set held in one 64-bit word,
 * and a grid that keeps the bits of its cells in planes of 64. The array checks an index against
 * the words it owns and not against its count, so bits beyond the count can be read and, in an
 * array built from raw words, can even be set. Its enumerators share those words until growth
 * replaces them. The grid likewise finds a cell by a flat entry number, x plus y times the width,
 * and a bit by plane and remainder.
 */
#include "Externals/OstrelLib/LBitArray.h"
#include "Externals/OstrelLib/LBitGrid.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using OstrelLib::LBitArray;
using OstrelLib::LBitGrid;
using OstrelLib::LInlineBitArray;
using OstrelLib::NotImplementedError;
using OstrelLib::OutOfRangeError;

// Collects through a range-based for, so the enumerator's loop support is tested here, while other
// tests step it by hand with MoveNext.
std::vector<int32_t> Indices(const LBitArray& bits)
{
    std::vector<int32_t> seen;
    for (int32_t i : bits.Indices()) {
        seen.push_back(i);
    }
    return seen;
}

TEST(LBitArray, Count40HasTwoWords)
{
    LBitArray bits(40);
    EXPECT_EQ(bits.Count(), 40);
    bits.Set(39);
    EXPECT_EQ(bits.FindSetBit(), 39);
    EXPECT_FALSE(bits.Get(63));  // inside the second word: allowed
    EXPECT_THROW((void)bits.Get(64), OutOfRangeError);
    EXPECT_THROW((void)bits[-1], OutOfRangeError);
    EXPECT_THROW(bits.Set(64), OutOfRangeError);
    EXPECT_FALSE(bits.SafeGet(40));
    // SafeGet answers false for a negative index, where Get and the index operator throw.
    EXPECT_FALSE(bits.SafeGet(-1));
    EXPECT_TRUE(bits.SafeGet(39));
}

TEST(LBitArray, SafeSetGrows)
{
    LBitArray bits(40);
    // Growth makes the index the last valid one: the count becomes 100 + 1, which takes four
    // words, or 128 bits.
    bits.SafeSet(100, true);
    EXPECT_EQ(bits.Count(), 101);
    EXPECT_TRUE(bits.Get(100));
    EXPECT_FALSE(bits.Get(127));  // four words
    EXPECT_THROW((void)bits.Get(128), OutOfRangeError);
    EXPECT_EQ(bits.CountBits(), 1);
    // No growth can make a negative index valid, so this throws although SafeGet accepts the same
    // index.
    EXPECT_THROW(bits.SafeSet(-1, true), OutOfRangeError);
}

TEST(LBitArray, Count33AllSet)
{
    LBitArray bits(33, true);
    for (int i = 0; i < 33; ++i) {
        EXPECT_TRUE(bits.Get(i)) << i;
    }
    for (int i = 33; i < 64; ++i) {
        EXPECT_FALSE(bits.Get(i)) << i;  // word 1 holds only bit 32
    }
    EXPECT_THROW((void)bits.Get(64), OutOfRangeError);
    EXPECT_EQ(bits.CountBits(), 33);
    // Not has to keep the 31 spare bits of word 1 clear. Flipped without a mask they would give a
    // bit count of 31 and a first set bit of 33.
    bits.Not();
    EXPECT_EQ(bits.CountBits(), 0);
    EXPECT_EQ(bits.FindSetBit(), -1);

    // A count that is a multiple of 32 leaves no remainder. A mask built from that remainder, (1
    // << 0) - 1 = 0, would wipe the full last word.
    LBitArray full(32, true);
    EXPECT_EQ(full.CountBits(), 32);
    EXPECT_TRUE(full.Get(31));
    EXPECT_THROW((void)full.Get(32), OutOfRangeError);  // one word only
}

TEST(LBitArray, EmptyArrayMasksNothing)
{
    // With no words there is no last word to mask, so filling and flipping must not reach for one.
    LBitArray empty;
    empty.SetAll(true).Not();
    empty.ClearAll();
    EXPECT_EQ(empty.CountBits(), 0);
    EXPECT_EQ(empty.FindSetBit(), -1);
    EXPECT_TRUE(Indices(empty).empty());

    // A count without words: nothing to fill or mask.
    LBitArray wordless(std::vector<uint32_t>{}, 5);
    wordless.SetAll(true).Not();
    EXPECT_EQ(wordless.CountBits(), 0);
}

TEST(LBitArray, ToggleReportsNewState)
{
    LBitArray bits(8);
    EXPECT_TRUE(bits.Toggle(3));
    EXPECT_TRUE(bits.Get(3));
    EXPECT_FALSE(bits.Toggle(3));
    EXPECT_FALSE(bits.Get(3));
}

TEST(LBitArray, IndicesWalkEveryWord)
{
    const std::vector<uint32_t> words = {0, 0b101};
    // Word 1 starts at index 32, so its bits 0 and 2 come out as 32 and 34.
    EXPECT_EQ(Indices(LBitArray(words)), (std::vector<int32_t>{32, 34}));
    EXPECT_TRUE(Indices(LBitArray(70)).empty());

    LBitArray bits(words);
    EXPECT_EQ(bits.Count(), 64);
    auto e = bits.Indices();
    bits.Set(0);  // the enumerator shares the words: the change is seen
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), 0);
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), 32);
    // Reset takes the enumerator back to before the first bit, so the next MoveNext finds bit 0
    // again.
    e.Reset();
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), 0);

    auto before = bits.Indices();
    bits.ExpandTo(200);  // new words: the old enumerator keeps the old ones
    bits.Set(100);
    std::vector<int32_t> seen;
    for (int32_t i : before) {
        seen.push_back(i);
    }
    EXPECT_EQ(seen, (std::vector<int32_t>{0, 32, 34}));
    EXPECT_EQ(Indices(bits), (std::vector<int32_t>{0, 32, 34, 100}));
}

TEST(LBitArray, ExpandKeepsBitsAndNeverShrinks)
{
    // Building from raw words masks nothing: all 32 bits stay set although the count is 4.
    LBitArray bits(std::vector<uint32_t>{0xFFFFFFFFu}, 4);  // bits beyond the count exist
    EXPECT_EQ(bits.CountBits(), 32);
    // A target below the present count changes nothing.
    bits.ExpandTo(2);
    EXPECT_EQ(bits.Count(), 4);
    bits.ExpandTo(40);
    EXPECT_EQ(bits.Count(), 40);
    // The bits that lay beyond the old count of 4 are kept, and now fall inside the count of 40.
    EXPECT_EQ(bits.CountBits(), 32);
    EXPECT_FALSE(bits.Get(32));

    // An array built from more words than its count needs keeps them all when it grows.
    LBitArray wide(std::vector<uint32_t>{1, 2, 4, 8}, 10);
    wide.ExpandTo(20);
    EXPECT_EQ(wide.Count(), 20);
    // Bit 3 of word 3 is index 3 * 32 + 3 = 99. Twenty bits would fit in one word, so a copy of
    // just the needed words would lose it.
    EXPECT_TRUE(wide.Get(99));
    EXPECT_EQ(wide.CountBits(), 4);
}

TEST(LBitArray, FindClearAndCopy)
{
    LBitArray bits(100);
    bits.Set(70);
    bits.Set(5);
    // The -1 already in the list shows that GetBitIndices appends and does not clear its output.
    std::vector<int32_t> indices = {-1};
    bits.GetBitIndices(indices);
    EXPECT_EQ(indices, (std::vector<int32_t>{-1, 5, 70}));

    LBitArray copy = bits.Clone();
    // The lowest bit comes first, whatever the order in which the bits were set, and -1 reports
    // that none are left.
    EXPECT_EQ(bits.FindSetBitAndClear(), 5);
    EXPECT_EQ(bits.FindSetBitAndClear(), 70);
    EXPECT_EQ(bits.FindSetBitAndClear(), -1);
    EXPECT_EQ(copy.CountBits(), 2);  // the clone owns its words
    EXPECT_EQ(copy.Count(), 100);
}

TEST(LInlineBitArray, BuildsFromTwoWords)
{
    const std::vector<int32_t> words = {1, 2};
    LInlineBitArray bits(words);
    EXPECT_TRUE(bits.Get(0));
    // Value 2 in the second word is its bit 1, hence index 32 + 1.
    EXPECT_TRUE(bits.Get(33));
    EXPECT_EQ(bits.CountBits(), 2);
    const std::vector<int32_t> negative = {-1, 0, 99};
    // The -1 must fill the low half alone; sign-extended to 64 bits it would set the high half
    // too. The third element is ignored.
    EXPECT_EQ(LInlineBitArray(negative).InlineBits(), 0xFFFFFFFFull);
    const std::vector<int32_t> one = {1};
    // The braces matter: written with parentheses, this statement would declare a variable named
    // one and call the default constructor, which has nothing to reject.
    EXPECT_THROW(LInlineBitArray{one}, OutOfRangeError);
    EXPECT_TRUE(bits.Get(64));  // index 64 names bit 0
    EXPECT_EQ(LInlineBitArray(true).CountBits(), 64);
    EXPECT_EQ(LInlineBitArray(false).InlineBits(), 0u);
}

TEST(LInlineBitArray, OperationsOnTheWord)
{
    LInlineBitArray bits;
    EXPECT_EQ(bits.FindSetBit(), -1);
    EXPECT_TRUE(bits.Toggle(63));
    bits.Set(2);
    EXPECT_EQ(bits.FindSetBitAndClear(), 2);
    EXPECT_EQ(bits.FindSetBit(), 63);
    EXPECT_EQ((LInlineBitArray(0b1100) | LInlineBitArray(0b0110)).InlineBits(), 0b1110u);
    EXPECT_EQ((LInlineBitArray(0b1100) & LInlineBitArray(0b0110)).InlineBits(), 0b0100u);
    EXPECT_EQ((LInlineBitArray(0b1100) ^ LInlineBitArray(0b0110)).InlineBits(), 0b1010u);
    EXPECT_EQ((~LInlineBitArray(0)).CountBits(), 64);
    LInlineBitArray a(0b1100);
    a.Xor(LInlineBitArray(0b0100));
    a.Or(LInlineBitArray(0b1));
    // Traced: 1100 xor 0100 is 1000, and or with 0001 gives 1001.
    EXPECT_EQ(a.InlineBits(), 0b1001u);
}

TEST(LInlineBitArray, Enumerables)
{
    LInlineBitArray bits(0x8000000000000005ull);
    std::vector<int32_t> indices;
    for (int32_t i : bits.EnumBitIndices()) {
        indices.push_back(i);
    }
    EXPECT_EQ(indices, (std::vector<int32_t>{0, 2, 63}));

    const std::vector<std::string> list = {"a", "b", "c"};
    std::vector<std::string> seen;
    for (const auto& s : LInlineBitArray(0b110).EnumBitsOnArray(list)) {
        seen.push_back(s);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"b", "c"}));

    auto e = bits.EnumBitIndices();
    // Before the first MoveNext, Current gives -1, which is no valid bit index.
    EXPECT_EQ(e.Current(), -1);
    EXPECT_THROW(e.Reset(), NotImplementedError);
    EXPECT_THROW(LInlineBitArray(1).EnumBitsOnArray(list).Reset(), NotImplementedError);
}

TEST(LBitGrid, PlanesAndGather)
{
    // Seventy bits a cell need two planes of 64. Cell (3, 2) is entry 3 + 2 * 4 = 11, and bit 65
    // is bit 1 of plane 1.
    LBitGrid grid(4, 3, 70);
    EXPECT_EQ(grid.PlaneCount(), 2);
    grid.Set(3, 2, 65);
    // The vector is one longer than the plane count, so the 77 shows that GetAt writes one value
    // for each plane and leaves the rest alone.
    std::vector<uint64_t> cell(3, 77);
    grid.GetAt(3, 2, cell);
    EXPECT_EQ(cell, (std::vector<uint64_t>{0, 2, 77}));  // bit 1 of entry 11 in plane 1
    EXPECT_TRUE(grid.Get(3, 2, 65));
    EXPECT_FALSE(grid.Get(3, 2, 1));

    grid.Set(0, 0, 3);
    // Gather ors the cells of a rectangle, cut here to the grid: bit 3 of cell (0, 0) gives 8 in
    // plane 0, and cell (3, 2) gives 2 in plane 1.
    EXPECT_EQ(grid.Gather(0, 0, 10, 10), (std::vector<uint64_t>{8, 2}));
    // A rectangle whose end lies before its start covers no cell and gives zeros.
    EXPECT_EQ(grid.Gather(2, 2, 1, 1), (std::vector<uint64_t>{0, 0}));
    EXPECT_EQ(grid.Gather(1, 0, 3, 1), (std::vector<uint64_t>{0, 0}));
    // Both corners are inclusive, so equal corners cover one cell.
    EXPECT_EQ(grid.Gather(3, 2, 3, 2), (std::vector<uint64_t>{0, 2}));
    EXPECT_EQ(grid.GetAt(0, 0), (std::vector<uint64_t>{8, 0}));

    grid.Clear(3, 2, 65);
    EXPECT_FALSE(grid.Get(3, 2, 65));
    grid.Set(1, 1, 64, true);
    grid.ClearAll();
    EXPECT_EQ(grid.Gather(0, 0, 3, 2), (std::vector<uint64_t>{0, 0}));
}

TEST(LBitGrid, GrowsAndChecksIndices)
{
    LBitGrid grid(4, 3, 10);
    EXPECT_EQ(grid.PlaneCount(), 1);
    grid.Set(1, 1, 9);
    grid.ExpandBitsPerGrid(5);
    EXPECT_EQ(grid.BitsPerGrid(), 10);
    // 129 bits need three planes, and the bit set earlier in plane 0 has to survive the growth.
    grid.ExpandBitsPerGrid(129);
    EXPECT_EQ(grid.PlaneCount(), 3);
    EXPECT_EQ(grid.GetAt(1, 1).size(), 3u);
    EXPECT_TRUE(grid.Get(1, 1, 9));

    EXPECT_TRUE(grid.IsValidIndex(3, 2, 128));
    EXPECT_FALSE(grid.IsValidIndex(4, 0, 0));
    EXPECT_FALSE(grid.IsValidIndex(0, 0, 129));
    EXPECT_FALSE(grid.IsValidIndex(0, -1, 0));
    EXPECT_THROW((void)grid.Get(0, 3, 0), OutOfRangeError);  // entry 12 of 12
    // Set goes by planes: three of them hold indices 0 to 191. IsValidIndex is stricter and
    // refuses 129, the bit count itself.
    EXPECT_THROW(grid.Set(0, 0, 192), OutOfRangeError);      // no fourth plane
    EXPECT_THROW(grid.Set(0, 0, -1), OutOfRangeError);
    EXPECT_THROW(LBitGrid(-1, 2, 1), OutOfRangeError);
}

}  // namespace
