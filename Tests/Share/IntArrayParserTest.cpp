/*
 * Checks that comma-separated text becomes a list of integers, both through ParseCSV and through
 * the parser object's Parse.
 */
#include "Scripts/Share/IntArrayParser.h"

#include <gtest/gtest.h>

namespace Torka {
namespace {

TEST(IntArrayParser, StarredPiecesAreNegativeAndUnreadableOnesZero)
{
    using V = std::vector<int32_t>;
    struct Row
    {
        const char* text;
        V expected;
    };
    // Spaces and a plus sign are accepted. An empty piece, a fraction or a number too large for 32
    // bits gives 0 and keeps its place. The lowest value is spelled -2147483647 - 1 because
    // 2147483648 does not fit an int.
    for (const Row& r :
         {Row{"1, 2*,3", V{1, -2, 3}}, Row{"7", V{7}}, Row{"", V{0}}, Row{"4,,5", V{4, 0, 5}},
          Row{" +6 , x, 2.5", V{6, 0, 0}}, Row{"2147483648,-2147483648*", V{0, -2147483647 - 1}}})
        EXPECT_EQ(IntArrayParser::ParseCSV(r.text), r.expected) << r.text;
}

TEST(IntArrayParser, TheCellParserGivesTheListAsAValue)
{
    const std::any value = IntArrayParser().Parse("1, 2*,3");
    ASSERT_EQ(value.type(), typeid(std::vector<int32_t>));
    EXPECT_EQ(std::any_cast<std::vector<int32_t>>(value), (std::vector<int32_t>{1, -2, 3}));
}

}  // namespace
}  // namespace Torka
