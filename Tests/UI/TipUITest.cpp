// The tips of the day: the faction and level range of a tip id, the walk to the next tip that fits the
// player, and its ends (no tips, only tips that never fit).
#include "Scripts/UI/TipUI.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using Torka::Faction;
using Torka::TipUI;
using Tip = TipUI::TipItem;

// A US commander category in the battle tables and the device's choices of the player, put back at the
// end.
class TipUITest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mSaved = Torka::GetGameData();
        auto data = std::make_shared<Torka::TorkaGameData>();
        data->BattleDatasheet = std::make_shared<Torka::BattleDatasheet>();
        auto row = std::make_shared<Torka::CmdrCategoryData>();
        row->category = "Cmdr_US";
        row->faction = Faction::US;
        data->BattleDatasheet->CmdrCategoryData["Cmdr_US"] = row;
        Torka::SetGameData(data);
        local = std::make_shared<Torka::LocalData>();
        Torka::SetLocalData(local);
    }
    void TearDown() override
    {
        TipUI::SetTips({});
        Torka::SetLocalData(nullptr);
        Torka::SetGameData(mSaved);
    }
    std::vector<std::string> Next(int count)
    {
        std::vector<std::string> out;
        for (int i = 0; i < count; ++i)
            out.push_back(TipUI::GetNextTip());
        return out;
    }

    std::shared_ptr<Torka::LocalData> local;

private:
    std::shared_ptr<Torka::TorkaGameData> mSaved;
};

TEST_F(TipUITest, ATipIdNamesItsFactionAndLevelRange)
{
    struct Case
    {
        const char* part;
        Faction faction;
        int32_t min, max;
    };
    const Case cases[] = {
        {"US", Faction::US, 0, 0},        {"GE(3~10)", Faction::GE, 3, 10}, {"Any(~5)", Faction::none, 1, 5},
        {"SU(2~x)", Faction::SU, 2, 100}, {"Any", Faction::none, 0, 0},
    };
    for (const Case& c : cases) {
        const Tip tip = TipUI::ParseTip(c.part, "text");
        EXPECT_EQ(tip.Faction, c.faction) << c.part;
        EXPECT_EQ(tip.MinLevel, c.min) << c.part;
        EXPECT_EQ(tip.MaxLevel, c.max) << c.part;
        EXPECT_EQ(tip.Message, "text");
    }
}

TEST_F(TipUITest, WithoutTipsTheNextTipIsEmpty)
{
    EXPECT_EQ(TipUI::GetNextTip(), "");
}

TEST_F(TipUITest, TipsOfAnotherFactionOrOutsideThePlayersLevelAreSkipped)
{
    local->CurrentCategory = "Cmdr_US";
    local->MaxFactionLevel = 7;
    TipUI::SetTips({
        {Faction::GE, 0, 0, "for GE"},
        {Faction::US, 0, 0, "for US"},
        {Faction::none, 8, 10, "levels 8 to 10"},
        {Faction::none, 3, 7, "levels 3 to 7"},
    });
    // The walk starts after index 0.
    EXPECT_EQ(Next(3), (std::vector<std::string>{"for US", "levels 3 to 7", "for US"}));
}

TEST_F(TipUITest, AfterFiftyMissesTheFiftiethCandidateIsShown)
{
    // No commander chosen: no faction, so every faction's tip misses.
    std::vector<Tip> tips;
    for (int i = 0; i < 60; ++i)
        tips.push_back({Faction::GE, 0, 0, "tip " + std::to_string(i)});
    TipUI::SetTips(tips);
    EXPECT_EQ(TipUI::GetNextTip(), "tip 50");
}

}  // namespace
