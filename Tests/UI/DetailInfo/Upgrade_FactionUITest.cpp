// The faction level-up show opened by the lobby queue: the unlock lines of the new level (at most two,
// with a skill line's active skills), the buildings' rows at the previous level, each building's own row
// count, and the back key during the animation ending the lobby action.
#include "UI/BattleTabFixture.h"

#include "Scripts/Share/GameDataTables.h"
#include "Scripts/UI/DetailInfo/Renew/UnitInfoDocument.h"
#include "Scripts/UI/DetailInfo/StatView.h"
#include "Scripts/UI/DetailInfo/Upgrade_FactionUI.h"
#include "Scripts/UI/LobbyMotion.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Storage = Nimbra::NimbraValue::Storage;
using Torka::Upgrade_FactionUI;

// The tests run at faction level 3, so the rows start from level 2's value of 200 and end at 300.
// The unlock and skill rows a test wants have to be added before OpenShow, since the show takes
// them in as it opens.
class Upgrade_FactionUITest : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        auto& data = *Torka::GetGameData();
        // The US base has two level-up rows, the side building one; values 100 a faction level.
        auto base = std::make_shared<Torka::UnitData>();
        base->id = "US_Base";
        for (int level = 1; level <= 10; ++level)
            base->hp.push_back(100 * level);
        data.BattleDatasheet->UnitData[base->id] = base;
        // US_Side borrows US_Base.hp, so the three rows share one course of values and end at the
        // same text. The different row counts, two against one, are what tells the buildings
        // apart.
        data.UnitInfoXml = R"(<UnitInfo>
            <Card id="US_Base"><StatPanel>
              <CommonStat statName="Hp" value="{$UnitData.US_Base.hp}" levelType="FactionLevel" levelUpStat="true"/>
              <CommonStat statName="Armor" value="{$UnitData.US_Base.hp}" levelType="FactionLevel" levelUpStat="true"/>
            </StatPanel></Card>
            <Card id="US_Side"><StatPanel>
              <CommonStat statName="Hp" value="{$UnitData.US_Base.hp}" levelType="FactionLevel" levelUpStat="true"/>
            </StatPanel></Card></UnitInfo>)";
        Torka::UnitInfoDocument::ResetCache();
        // Only the unlock rows a test adds itself are to count.
        data.CmdrOpenData.clear();
        OpenLobby();
    }
    void TearDown() override
    {
        Torka::UnitInfoDocument::ResetCache();
        BattleTabFixture::TearDown();
    }

    static void OpenRow(const std::string& condition, int32_t level)
    {
        // The condition is also the table key, so two rows with one condition cannot exist side by
        // side; the later replaces the earlier.
        auto row = std::make_shared<Torka::CmdrOpenData>();
        row->condition = condition;
        row->openLevel = level;
        Torka::GetGameData()->CmdrOpenData[condition] = row;
    }
    static void Skill(const std::string& id, const std::string& category, Torka::CmdrSkillKind kind,
                      int32_t line)
    {
        auto row = std::make_shared<Torka::CmdrSkillData>();
        row->id = id;
        row->category = category;
        row->kind = kind;
        row->line = line;
        row->icon = id + "_Icon";
        row->cpCost = 10 + line;
        Torka::GetGameData()->BattleDatasheet->CmdrSkillData[id] = row;
    }
    // The show as the lobby queue opens it; the running action is its.
    Upgrade_FactionUI* OpenShow()
    {
        // Nothing is stepped between queueing and looking up: with an idle queue the show opens
        // within the call.
        Torka::GetLobbyMotion()->QueueFactionLevelUp();
        Upgrade_FactionUI* show = manager->GetLayer<Upgrade_FactionUI>();
        EXPECT_NE(show, nullptr);
        return show;
    }
    static Storage Key(const Nimbra::NimbraDatayard* node, const std::string& key)
    {
        return node->Get(key).Value();
    }
    static Storage Text(const char* text) { return Storage(std::string(text)); }
};

TEST_F(Upgrade_FactionUITest, TheNewLevelsUnlockRowsShowAtMostTwoLinesCountingOneMore)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<const char*, int32_t>> rows;
        int32_t unlockCount;
        std::vector<Storage> openData;  // OpenData1, OpenData2 (empty: not published)
    };
    // UnlockCount is one more than the number of level 3 rows, up to the two lines shown: no row
    // gives 1, three rows give 3. A condition that no text belongs to still counts, so
    // somethingElse brings the third case to 3 while OpenData2 stays empty. The rows are taken in
    // listed order, which leaves activeLine_3 out of the second case and SkillUnlock false.
    const Case cases[] = {
        {"no row of level 3", {{"cmdr_2", 4}}, 1, {Text(""), Text("")}},
        {"three rows of level 3",
         {{"activeSlot_2", 3}, {"cmdr_category_2", 4}, {"passiveDepth_1", 3}, {"activeLine_3", 3}},
         3,
         {Text("System.Text.SkillSlotUnlock"), Text("System.Text.PassiveUnlock")}},
        {"a commander and a word of none",
         {{"cmdr_category_3", 3}, {"somethingElse", 3}},
         3,
         {Text("System.Text.CmdrUnlock"), Text("")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Torka::GetGameData()->CmdrOpenData.clear();
        for (const auto& [condition, level] : c.rows)
            OpenRow(condition, level);
        Upgrade_FactionUI* show = OpenShow();
        ASSERT_NE(show, nullptr);
        const Nimbra::NimbraDatayard* node = show->Datayard();
        EXPECT_EQ(Key(node, "FactionLevel"), Storage(3));
        EXPECT_EQ(Key(node, "UnlockCount"), Storage(c.unlockCount));
        EXPECT_EQ(Key(node, "OpenData1"), c.openData[0]);
        EXPECT_EQ(Key(node, "OpenData2"), c.openData[1]);
        // With no line the key is not published at all, so it reads as empty text and not as
        // false.
        EXPECT_EQ(Key(node, "ShowOpenData1"), c.unlockCount > 1 ? Storage(true) : Text(""));
        EXPECT_EQ(Key(node, "OpenData3"), Text(""));
        EXPECT_EQ(Key(node, "SkillUnlock"), Storage(false));
        // The show has to be gone before the next case, because a level-up queued while one is
        // open opens no second.
        show->Close(true);
        Frames(2);
    }
}

TEST_F(Upgrade_FactionUITest, ASkillLineUnlockListsEveryActiveSkillOfTheLineOfTheFactionFromIndexZero)
{
    using K = Torka::CmdrSkillKind;
    // Three of the five rows fail one condition: A_One has the wrong line, P_Two is passive and
    // the GE skill is of another faction. The US_Cmdr2 skill counts although its category is
    // another commander's.
    Skill("US_Cmdr_A_One", "US_Cmdr", K::active, 1);
    Skill("US_Cmdr_A_Two", "US_Cmdr", K::active, 2);
    Skill("US_Cmdr_P_Two", "US_Cmdr", K::passive, 2);
    Skill("GE_Cmdr_A_Two", "GE_Cmdr", K::active, 2);
    Skill("US_Cmdr2_A_Two", "US_Cmdr2", K::active, 2);
    OpenRow("activeLine_2", 3);
    Upgrade_FactionUI* show = OpenShow();
    ASSERT_NE(show, nullptr);
    const Nimbra::NimbraDatayard* node = show->Datayard();
    EXPECT_EQ(Key(node, "SkillUnlock"), Storage(true));
    EXPECT_EQ(Key(node, "OpenData1"), Text("System.Text.SkillUnlock"));
    EXPECT_EQ(Key(node, "UnlockCount"), Storage(2));
    EXPECT_EQ(Key(node, "ActiveSkillId_0"), Text("US_Cmdr_A_Two"));
    EXPECT_EQ(Key(node, "ActiveSkillCategory_0"), Text("US_Cmdr"));
    EXPECT_EQ(Key(node, "ActiveSkillIcon_0"), Text("US_Cmdr_A_Two_Icon"));
    EXPECT_EQ(Key(node, "ActiveSkillCP_0"), Storage(12));
    // Skipped skills take no index, so the second match follows directly at 1, and 2 stays
    // unpublished.
    EXPECT_EQ(Key(node, "ActiveSkillId_1"), Text("US_Cmdr2_A_Two"));
    EXPECT_EQ(Key(node, "ActiveSkillId_2"), Text(""));
}

TEST_F(Upgrade_FactionUITest, EachBuildingShowsThePreviousLevelsRowsAndKeepsItsOwnRowCount)
{
    Upgrade_FactionUI* show = OpenShow();
    ASSERT_NE(show, nullptr);
    const Nimbra::NimbraDatayard* base = show->BuildingDatayard("Base");
    const Nimbra::NimbraDatayard* side = show->BuildingDatayard("Side");
    ASSERT_NE(base, nullptr);
    ASSERT_NE(side, nullptr);
    EXPECT_EQ(Key(base, "StatCount"), Storage(2));
    EXPECT_EQ(Key(side, "StatCount"), Storage(1));
    EXPECT_EQ(Key(show->Datayard(), "StatCount"), Storage(1)) << "the layer's count is the last building's";
    // Faction level 3: the rows read level 2 (200) and count up by the gain to 300.
    for (int i = 0; i < 100 && !show->CalcDone(); ++i)
        Frames(1);
    // The loop above also ends at its limit of 100 frames, so completion is asserted before the
    // final texts are read.
    ASSERT_TRUE(show->CalcDone());
    const std::vector<Torka::StatView*> views = show->StatViews();
    ASSERT_EQ(views.size(), 3u);
    for (const Torka::StatView* view : views)
        EXPECT_EQ(view->Owner().GetComponent<Nimbra::NimbraDatayard>()->Get("StatValue").Value(),
                  Text("[c][126FB0]300[-][/c]"));
}

TEST_F(Upgrade_FactionUITest, BackDuringTheAnimationStillEndsTheLobbyAction)
{
    Torka::LobbyMotion* motion = Torka::GetLobbyMotion();
    Host::Ref<Upgrade_FactionUI> show = OpenShow();
    ASSERT_NE(show.Get(), nullptr);
    EXPECT_TRUE(motion->Running());
    // Three frames are few enough to leave the count-up unfinished, which the next check confirms
    // before back is pressed.
    Frames(3);
    EXPECT_FALSE(show.Get()->CalcDone()) << "still animating";
    show.Get()->OnBackButton();
    Frames(10);
    EXPECT_EQ(show.Get(), nullptr);
    EXPECT_FALSE(motion->Running());
}

TEST_F(Upgrade_FactionUITest, ALevelUpQueuedWhileAShowIsOpenOpensNoSecondAndEndsAtOnce)
{
    Torka::LobbyMotion* motion = Torka::GetLobbyMotion();
    // Opened through the manager and not through the queue, so no lobby action belongs to it, and
    // a running action after the next call could only be the queued one.
    Upgrade_FactionUI* open = manager->AddLayer<Upgrade_FactionUI>();
    open->Init(lobby->Datayard(), {});
    motion->QueueFactionLevelUp();
    EXPECT_FALSE(motion->Running()) << "ended at once";
    EXPECT_EQ(motion->QueuedCount(), 0u);
    EXPECT_EQ(manager->GetLayer<Upgrade_FactionUI>(), open) << "no second one on top";
}

}  // namespace
}  // namespace TorkaTest
