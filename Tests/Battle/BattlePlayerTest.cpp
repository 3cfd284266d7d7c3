/*
 * Runs small battles on the fixture's datasheet and checks what the machine reports about its
 * teams and players: base level and stats, effect components, target filters, left and right,
 * skills and spawn points. Tests that need special values edit the datasheet before calling Start,
 * because Start also runs the battle's setup. Start adds the blue members before the red ones and
 * player numbers follow that order, so with two blue members the first red player is number 2. The
 * stat counter is tested alone, without a machine.
 */
#include "BattleTestFixture.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/BattleCmdrSkill.h"
#include "Scripts/Battle/BattlePlayer.h"
#include "Scripts/Battle/Component/BareboneActor.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Tests/Battle/ActorCompAccess.h"

#include <gtest/gtest.h>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using namespace Torka::Test;

class BattlePlayerTest : public ::testing::Test
{
protected:
    // Must stay above bm: members are built in the order of their declaration, and bm is built
    // from this sheet. Each test gets a new fixture object, so an edit to the sheet does not reach
    // the next test.
    std::shared_ptr<BattleDatasheet> sheet = MakeDatasheet();
    BattleMachine bm{sheet};

    // Blue members at the given faction levels against one red member at level 5.
    void Start(const std::vector<int32_t>& blueLevels, int32_t redCount = 1)
    {
        MatchInfoData mid = MakeMatch(*sheet);
        // Of the ready-made match only the random seed is kept; its two players make room for the
        // requested ones.
        mid.Players.clear();
        for (std::size_t i = 0; i < blueLevels.size(); ++i)
            mid.Players.push_back(MakePlayer(*sheet, "B" + std::to_string(i), "USCmdr", blueLevels[i]));
        for (int32_t i = 0; i < redCount; ++i)
            mid.Players.push_back(MakePlayer(*sheet, "R" + std::to_string(i), "GECmdr", 5));
        bm.SetRandSeed(mid.RandSeed);
        bm.SetPlayStyle("normal");
        bm.SetTutorialMode(true);
        // The index alone decides the side: with two blue levels, players 0 and 1 are blue and the
        // rest are red.
        for (std::size_t i = 0; i < mid.Players.size(); ++i)
            bm.AddPlayer(mid.Players[i], i < blueLevels.size() ? BattleTeam::blue : BattleTeam::red);
        bm.StartBattle();
    }
    BattlePlayTeam& Team(BattleTeam team) { return *bm.GetPlayTeam(team); }
};

TEST_F(BattlePlayerTest, BaseLevelIsTheAverageRoundedUp)
{
    const struct
    {
        std::vector<int32_t> levels;
        int32_t base;
    } cases[] = {{{7, 8}, 8}, {{7, 7}, 7}, {{5}, 5}};
    for (const auto& c : cases) {
        BattleMachine machine(sheet);
        MatchInfoData mid = MakeMatch(*sheet);
        mid.Players.clear();
        for (const int32_t level : c.levels)
            mid.Players.push_back(MakePlayer(*sheet, "B", "USCmdr", level));
        for (const int32_t level : c.levels)
            mid.Players.push_back(MakePlayer(*sheet, "R", "GECmdr", level));
        // Here the machine splits the player list into teams itself. Both sides have the same
        // number of members and the same levels, so checking blue is enough.
        machine.SetMatchInfo(mid);
        machine.SetTutorialMode(true);
        machine.StartBattle();
        const BattlePlayTeam& blue = *machine.GetPlayTeam(BattleTeam::blue);
        EXPECT_EQ(blue.MainBase()->Level(), c.base) << c.levels.size();
        EXPECT_EQ(blue.LeftBunker()->Level(), c.base);
        EXPECT_EQ(blue.RightBunker()->Level(), c.base);
    }
}

TEST_F(BattlePlayerTest, TeamPlayBaseAveragesTheMembersStats)
{
    // HP 1000 at level 1 and 1001 at level 2; the base weapon hits 10 x level.
    for (const char* id : {"US_Base", "US_Side"}) {
        // The lists are indexed by level minus one, so entry 0 belongs to level 1. The edit has to
        // come before Start, which creates the bases.
        auto& hp = sheet->UnitData.at(id)->hp;
        hp[0] = 1000;
        hp[1] = 1001;
    }
    Start({1, 2});
    const ActorComp& base = *Team(BattleTeam::blue).MainBase();
    const SpawnData& spawn = *base.Party()->mSpawnData;
    EXPECT_EQ(spawn.OverrideHP, 1000);  // (1000 + 1001) / 2
    // Levels 1 and 2 give attacks of 10 and 20, so 15 on average, once for each of the weapon's
    // five attack lists.
    EXPECT_EQ(spawn.OverrideAtk, (std::vector<int32_t>{15, 15, 15, 15, 15}));
    // The average level 1.5 rounds up to 2, where the unit's own HP is 1001. Getting 1000
    // therefore shows that the override wins over the level's value.
    EXPECT_EQ(base.MaxHP(), 1000);
    // A single member's base keeps its own values.
    const SpawnData& red = *Team(BattleTeam::red).MainBase()->Party()->mSpawnData;
    EXPECT_EQ(red.OverrideHP, 0);
    EXPECT_TRUE(red.OverrideAtk.empty());
}

TEST_F(BattlePlayerTest, TeamPlayBaseNeedsAMainWeapon)
{
    // The averaged attack needs a weapon to read from, so a two-member team whose base names none
    // makes Start itself throw.
    sheet->UnitData.at("US_Base")->weapon.clear();
    EXPECT_THROW(Start({3, 4}), OstrelLib::NullReferenceError);
}

TEST_F(BattlePlayerTest, FirstMemberSharesTheMainBaseEffectsOthersGetACarrier)
{
    // Two against two: players 0 and 1 are blue, 2 and 3 are red.
    Start({3, 4}, 2);
    BattlePlayer& first = *bm.GetPlayer(0);
    BattlePlayer& second = *bm.GetPlayer(1);
    EXPECT_EQ(first.EffectComp(), Team(BattleTeam::blue).MainBase()->EffectComp());
    ASSERT_NE(second.EffectComp(), nullptr);
    EXPECT_NE(second.EffectComp(), first.EffectComp());
    EXPECT_EQ(first.AllyPlayer(), &second);
    EXPECT_EQ(second.AllyPlayer(), &first);
    EXPECT_EQ(bm.GetPlayer(2)->OpponentPlayers().size(), 2u);
    EXPECT_EQ(Team(BattleTeam::red).GetAllyPlayer(bm.GetPlayer(3)), bm.GetPlayer(2));
}

TEST_F(BattlePlayerTest, TargetFiltersAndTheirDraws)
{
    Start({3, 4}, 2);
    BattlePlayer& player = *bm.GetPlayer(1);
    // A copy of the generator, not a reference. It stays where it was while the machine's own
    // generator moves on, so comparing the two shows how many draws were made.
    OstrelLib::LRandom::Inst before = bm.Random();
    EXPECT_EQ(player.TargetFilter(TargetPlayer::me), TargetFilter::player_1);
    EXPECT_EQ(player.TargetFilter(TargetPlayer::myTeam), TargetFilter::blue);
    EXPECT_EQ(player.TargetFilter(TargetPlayer::enemyTeam), TargetFilter::red);
    EXPECT_EQ(player.TargetFilter(TargetPlayer::all), TargetFilter::all);
    EXPECT_EQ(bm.Random().State().s0, before.State().s0);  // no draw so far
    const TargetFilter random = player.TargetFilter(TargetPlayer::randomEnemy);
    // Repeats on the copy the draw the machine should have made. Index 0 stands for player 2 and
    // index 1 for player 3, and equal states afterwards prove that exactly one draw took place.
    const int32_t pick = before.RandIndex(2);  // one draw over the two opponents
    EXPECT_EQ(random, pick == 0 ? TargetFilter::player_2 : TargetFilter::player_3);
    EXPECT_EQ(bm.Random().State().s0, before.State().s0);
    EXPECT_EQ(bm.Random().State().s1, before.State().s1);
    EXPECT_EQ(player.MyFilter(), TargetFilter::player_1);
    EXPECT_EQ(Team(BattleTeam::red).TeamFilter(), TargetFilter::red);
}

TEST_F(BattlePlayerTest, SidesAndBunkersAsSeenFromEachTeam)
{
    Start({5});
    BattlePlayer& blue = *bm.GetPlayer(0);
    BattlePlayer& red = *bm.GetPlayer(1);
    // Red looks down the map from the other end, so its relative left is the team's right bunker,
    // and the reverse. For blue the two views agree.
    EXPECT_EQ(red.RelativeLeftBunker(), Team(BattleTeam::red).RightBunker());
    EXPECT_EQ(red.RelativeRightBunker(), Team(BattleTeam::red).LeftBunker());
    EXPECT_EQ(blue.RelativeLeftBunker(), Team(BattleTeam::blue).LeftBunker());
    EXPECT_EQ(blue.OpponentTeam(), BattleTeam::red);
    EXPECT_EQ(red.OpponentPlayTeam(), &Team(BattleTeam::blue));
    EXPECT_EQ(blue.FrontDir(), DVector2::AngleVector(fixangle::D0));
    EXPECT_EQ(red.FrontDir(), DVector2::AngleVector(fixangle::D180));
    EXPECT_TRUE(blue.HaveLeftBunker());
    // Sets the HP directly, without a hit or a destruction, to show that a bunker with no HP left
    // no longer counts as present.
    ActorCompAccess::HP(*Team(BattleTeam::blue).LeftBunker()) = 0;
    EXPECT_FALSE(blue.HaveLeftBunker());
    EXPECT_TRUE(blue.HaveRightBunker());
    // The bunkers stand at x = -|x| and +|x| of the map's side item.
    EXPECT_LT(Team(BattleTeam::blue).LeftBunker()->Pos().X, fixfloat::Zero);
    EXPECT_GT(Team(BattleTeam::red).RightBunker()->Pos().X, fixfloat::Zero);
}

TEST_F(BattlePlayerTest, LastUsedSkillOfTheLatestMemberTheFirstOnATie)
{
    Start({3, 4});
    CmdrSkillData a;
    a.id = "A";
    CmdrSkillData b;
    b.id = "B";
    BattlePlayTeam& team = Team(BattleTeam::blue);
    EXPECT_EQ(team.LastUsedSkill(), nullptr);
    BattleCmdrSkill& first = bm.GetPlayer(0)->Skill();
    BattleCmdrSkill& second = bm.GetPlayer(1)->Skill();
    first.mLastSkillUseTick = 40;
    first.mLastUsedSkill = &a;
    // Both members used a skill at tick 40, so the first one in the team wins; a later tick of 41
    // hands the answer to the second.
    second.mLastSkillUseTick = 40;
    second.mLastUsedSkill = &b;
    EXPECT_EQ(team.LastUsedSkill(), &a);
    second.mLastSkillUseTick = 41;
    EXPECT_EQ(team.LastUsedSkill(), &b);
}

TEST_F(BattlePlayerTest, AIOnlyInSimulationMode)
{
    Start({5});
    // Outside simulation mode the call has no visible effect, so it is repeated once the mode is
    // on.
    bm.GetPlayer(0)->SetAsAI();
    EXPECT_FALSE(bm.GetPlayer(0)->IsAI());
    bm.SetSimulationMode(true);
    bm.GetPlayer(0)->SetAsAI();
    EXPECT_TRUE(bm.GetPlayer(0)->IsAI());
    bm.GetPlayer(0)->ChangeName("Robot");
    EXPECT_EQ(bm.GetPlayer(0)->UserName(), "Robot");
}

TEST_F(BattlePlayerTest, MainBaseStartsAtTheBaseItemMovedByTheTeamsOffset)
{
    // The first number shifts blue along y and the second shifts red. With the base item at y =
    // -20, blue stands at -20 - 1 = -21 and red, mirrored, at 20 + 2 = 22.
    sheet->BattlePlayStyle.at("normal")->baseOffset = {-1.0f, 2.0f};
    Start({5});
    EXPECT_EQ(Team(BattleTeam::blue).MainBase()->Pos(), DVector2(fixfloat::Zero, fixfloat(-21)));
    EXPECT_EQ(Team(BattleTeam::red).MainBase()->Pos(), DVector2(fixfloat::Zero, fixfloat(22)));
    const auto panzer = SpawnData::PanzerMainBase(bm.GetPlayer(0), 5);
    // The expected panzer positions lie 50 further out: -21 - 50 = -71 for the base, and -8 - 50 =
    // -58 for the bunker's x, from the side item's x of 8.
    EXPECT_EQ(panzer->SpawnPos, DVector2(fixfloat::Zero, fixfloat(-71)));
    EXPECT_EQ(SpawnData::PanzerBunker(bm.GetPlayer(1), 5, true)->SpawnPos.X, fixfloat(-58));
    EXPECT_EQ(panzer->UnitFlag, UnitFlag::baseBuilding | UnitFlag::mainBuilding);
}

TEST(BattleStatCounter, CountsCreateEntriesAndAcesEndWithTheSuffix)
{
    BattleStatCounter counter;
    counter.AddCardUsageCount("C", 2);
    counter.AddCardUsageCount("C", 1);
    counter.AddUnitKillsCount("U", 4);
    counter.AddTowerDestructionCount(TowerType::side, 1);
    counter.AddAceCardUsageCount("X_Ace");
    // The suffix must stand at the very end, so this id, which only contains it, leaves the ace
    // count at 1.
    counter.AddAceCardUsageCount("X_Ace_CM");
    EXPECT_EQ(counter.CardUsageCounts.at("C"), 3);
    EXPECT_EQ(counter.UnitKillsCounts.at("U"), 4);
    EXPECT_EQ(counter.TowerDestructionCounts.at(TowerType::side), 1);
    EXPECT_EQ(counter.AceCardUsageCount, 1);
}

}  // namespace
}  // namespace Torka
