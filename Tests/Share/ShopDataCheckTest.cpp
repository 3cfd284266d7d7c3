// The cook's refusals of the shop tables, and the project's shop tables as they are authored.
#include "Scripts/Share/ShopDataCheck.h"
#include "Battle/ProjectFiles.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace Torka {
namespace {

// One crate of arena 2, its shop row, one gem pack and one deal of three places with two rewards.
std::shared_ptr<TorkaGameData> ShopFixture()
{
    // Each call builds new rows, so a case may edit them through the shared pointers without
    // touching the next case's data.
    auto data = std::make_shared<TorkaGameData>();
    auto box = std::make_shared<RewardBoxData>();
    box->arena = ArenaType::arena_2;
    box->grade = "rare";
    data->RewardBoxList["arena_2_rare"] = box;
    auto shop = std::make_shared<BoxShopData>();
    shop->arena = ArenaType::arena_2;
    shop->grade = "rare";
    // The row key and the row's own fields are separate: the arena_3 case below changes only the
    // field, and the check then looks for the crate "arena_3_rare" while its message still names
    // the row arena_2_rare.
    data->BoxShopData["arena_2_rare"] = shop;
    auto gem = std::make_shared<GemShopData>();
    gem->id = "gem_1";
    gem->storeProductId = "torka.gem_1";
    data->GemShopData["gem_1"] = gem;
    auto deal = std::make_shared<SpecialDealData>();
    deal->id = "deal_1";
    deal->layoutType = "type_3A";
    // Two rewards for the three places of type_3A pass, and so does the space after the comma; the
    // sound case below relies on both.
    deal->layoutValue = "gold, ticket";
    data->SpecialDealData["deal_1"] = deal;
    return data;
}

TEST(ShopDataCheck, EachFaultNamesTheFileRowAndField)
{
    struct Case
    {
        const char* name;
        std::function<void(TorkaGameData&)> fault;
        const char* message;  // nullptr: passes
    };
    const Case cases[] = {
        {"sound", [](TorkaGameData&) {}, nullptr},
        {"a shop crate without its crate row",
         [](TorkaGameData& d) { d.BoxShopData["arena_2_rare"]->arena = ArenaType::arena_3; },
         "BoxShopData.json: $.arena_2_rare.grade: the crate \"arena_3_rare\" is not in RewardBoxList"},
        {"a gem pack without storeProductId",
         [](TorkaGameData& d) { d.GemShopData["gem_1"]->storeProductId.clear(); },
         "GemShopData.json: $.gem_1.storeProductId: empty"},
        {"a deal of every reward type",
         [](TorkaGameData& d) {
             // Eight rewards in a three-place layout pass as well, so the length of the list is
             // not held against the layout.
             d.SpecialDealData["deal_1"]->layoutValue =
                 "box,gold,gem,ticket,torkaPass,commanderPass,token,key";
         },
         nullptr},
        {"a deal of no known layout",
         [](TorkaGameData& d) { d.SpecialDealData["deal_1"]->layoutType = "single"; },
         "SpecialDealData.json: $.deal_1.layoutType: \"single\" is none of the layouts"},
        {"a deal naming an unknown reward",
         [](TorkaGameData& d) { d.SpecialDealData["deal_1"]->layoutValue = "gold, gems"; },
         "SpecialDealData.json: $.deal_1.layoutValue: the reward type \"gems\""},
        {"an unknown reward behind the last place's comma",
         [](TorkaGameData& d) { d.SpecialDealData["deal_1"]->layoutValue = "gold,gem,ticket,coin"; },
         "SpecialDealData.json: $.deal_1.layoutValue: the reward type \"coin\""},
    };
    for (const Case& c : cases) {
        const auto data = ShopFixture();
        c.fault(*data);
        if (c.message == nullptr) {
            EXPECT_NO_THROW(ShopDataCheck::Check("Datasheet", *data)) << c.name;
            continue;
        }
        // DataFileError alone is caught; another exception leaves the body and fails the test.
        try {
            ShopDataCheck::Check("Datasheet", *data);
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DataFileError& e) {
            // This is a substring search: the fragment must follow "Datasheet/" directly, while
            // the text after it, as behind the reward type "gems", is left open.
            EXPECT_NE(std::string(e.what()).find(std::string("Datasheet/") + c.message), std::string::npos)
                << c.name << ": " << e.what();
        }
    }
}

// Every arena sells its crates, the first arena two of them; the card shop has a row for every arena.
TEST(ShopDataCheck, TheProjectTablesHoldEveryArenasShop)
{
    // These are the project's real tables, so an edit to the authored data can fail this test with
    // no change in code.
    const auto data = DatasheetCook::ReadTables(Torka::Test::kDataDir);
    for (const auto& [arena, row] : data->ArenaData) {
        int32_t crates = 0;
        // Counts by the arena field and not by the key; the comparison adds 1 for a match and 0
        // otherwise.
        for (const auto& [key, shop] : data->BoxShopData)
            crates += shop->arena == arena;
        EXPECT_EQ(crates, arena == ArenaType::arena_0 ? 2 : 3)
            << OstrelLib::LEnum<ArenaType>::ToString(arena);
        EXPECT_TRUE(data->CardShopData.contains(arena));
    }
    EXPECT_EQ(data->GoldShopData.size(), 3u);
    ASSERT_TRUE(data->CommonData);
    // Searching backwards from position 0 can match only at the start, so 0 means the prefix is
    // there and npos that it is not.
    EXPECT_EQ(data->CommonData->itemProbURL.rfind("https://", 0), 0u);
    EXPECT_FALSE(data->FreeRewardCycle.empty());
}

}  // namespace
}  // namespace Torka
