#include "Externals/OstrelLib/LRandomBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(RandomBytes, GivesTheCountAskedForAndDiffersBetweenDraws)
{
    for (const std::size_t count : {std::size_t{0}, std::size_t{1}, std::size_t{16}, std::size_t{4096}})
        EXPECT_EQ(OstrelLib::RandomBytes(count).size(), count);
    // Two 16-byte draws are equal with probability 2^-128.
    EXPECT_NE(OstrelLib::RandomBytes(16), OstrelLib::RandomBytes(16));
}

TEST(RandomBytes, FillsTheWholeSpan)
{
    // Every byte of a large buffer is written: a byte left at its marker in each of two fills, at the
    // same place, has probability 4096 x 2^-16.
    std::vector<uint8_t> first(4096, 0xA5);
    std::vector<uint8_t> second(4096, 0xA5);
    OstrelLib::RandomBytes(first);
    OstrelLib::RandomBytes(second);
    std::size_t untouched = 0;
    for (std::size_t i = 0; i < first.size(); ++i)
        untouched += first[i] == 0xA5 && second[i] == 0xA5 ? 1 : 0;
    EXPECT_LT(untouched, 4u);
}

}  // namespace
