/*
 * Checks that a swizzler moves each of the 32 bits to a place fixed by its seed. The first test
 * rebuilds the expected order from the random generator, and the second compares swizzlers of
 * equal and different seeds.
 */
#include "Externals/OstrelLib/LBitSwizzler.h"
#include "Externals/OstrelLib/LRandom.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

namespace {

using OstrelLib::LBitSwizzler;

TEST(LBitSwizzler, MovesEachBitToItsShuffledIndex)
{
    for (uint64_t seed : {uint64_t{0}, uint64_t{12345}, ~uint64_t{0}}) {
        const LBitSwizzler swizzler(seed);
        // This must match how the swizzler seeds its generator. For the all-ones seed, seed + 1
        // wraps to 0, which is well defined for unsigned types.
        OstrelLib::LRandom::Inst random(seed, seed + 1);
        const std::vector<int32_t> indices = random.ShuffleIndices(32);
        for (int i = 0; i < 32; ++i) {
            EXPECT_EQ(swizzler.Swizzle(1u << i), 1u << indices[static_cast<size_t>(i)])
                << seed << " bit " << i;
        }
        EXPECT_EQ(swizzler.Swizzle(0), 0u);
        // A full word stays full only if no two bits land on the same index.
        EXPECT_EQ(swizzler.Swizzle(0xFFFFFFFFu), 0xFFFFFFFFu);
    }
}

TEST(LBitSwizzler, SameSeedSwizzlesAlike)
{
    const LBitSwizzler a(77), b(77), c(78);
    bool differs = false;
    for (uint32_t v : {0x1u, 0x80000000u, 0xDEADBEEFu, 0x00FF00FFu, 0x12345678u}) {
        EXPECT_EQ(a.Swizzle(v), b.Swizzle(v)) << v;
        EXPECT_EQ(std::popcount(a.Swizzle(v)), std::popcount(v)) << v;  // a permutation of bits
        differs = differs || a.Swizzle(v) != c.Swizzle(v);
    }
    EXPECT_TRUE(differs);
}

}  // namespace
