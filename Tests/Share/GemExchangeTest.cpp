// The one gem price of a gold shortage: ceil(missing gold / goldPerGem) with the quotient in single
// precision.
#include "Scripts/Share/DataUtil.h"
#include "Share/LobbyRulesFixture.h"

namespace Torka {
namespace {

class GemExchangeTest : public Test::LobbyRulesTest
{
};

TEST_F(GemExchangeTest, TheMissingGoldCostsItsQuotientRoundedUp)
{
    struct Case
    {
        int32_t goldPerGem;
        int32_t missing;
        int32_t gems;
    };
    for (const Case& c : {Case{100, 1001, 11}, Case{100, 1000, 10}, Case{100, 1, 1}, Case{100, 0, 0},
                          Case{100, -50, 0}, Case{20, 1001, 51}, Case{0, 500, 0}, Case{-20, 500, 0},
                          // 16777217 / 1 is 16777216 in single precision.
                          Case{1, 16777217, 16777216}}) {
        data->GemExchangeData->goldPerGem = c.goldPerGem;
        EXPECT_EQ(DataUtil::NeedGem(c.missing), c.gems) << c.missing << " at " << c.goldPerGem;
    }
    data->GemExchangeData = nullptr;
    EXPECT_EQ(DataUtil::NeedGem(500), 0) << "no exchange rate";
}

}  // namespace
}  // namespace Torka
