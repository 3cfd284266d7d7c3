// Skill interference, retreat and respawn, and move skills.
#include "ActorCompAccess.h"
#include "CmdrSkillTestFixture.h"

#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/CmdrSkillInterfere.h"
#include "Scripts/Battle/CmdrSkillMove.h"
#include "Scripts/Battle/CmdrSkillRespawn.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"

#include <gtest/gtest.h>

namespace Torka::Test {
namespace {

using OstrelLib::fixangle;
using OstrelLib::fixfloat;

class TacticsSkillTest : public CmdrSkillTest
{
public:
    TacticsSkillTest()
    {
        auto effect = std::make_shared<EffectData>();
        effect->id = "Mark";
        effect->type = EffectType::noop;
        sheet->EffectData["Mark"] = effect;
    }
    BattlePlayer& Bob() { return *bm.GetPlayer(1); }
    // Bob's skill set records a use of the row at the tick, as a successful UseSkill does.
    void BobUsed(const std::shared_ptr<CmdrSkillData>& row, int32_t tick)
    {
        Bob().Skill().mLastUsedSkill = row.get();
        Bob().Skill().mLastSkillUseTick = tick;
    }
    // A squad of Alice's at a point, facing a direction; its leader.
    ActorComp* Squad(const char* unit, int32_t count, OstrelLib::DVector2 at, fixangle dir = fixangle(),
                     int32_t level = 1, BattlePlayer* owner = nullptr)
    {
        auto spawn = std::make_shared<SpawnData>(owner ? owner : &Alice(), sheet->UnitData.at(unit).get(),
                                                 level, count);
        spawn->SetSpawnPos(at, dir);
        return bm.Command().SpawnActor(spawn);
    }
    void Kill(ActorComp* actor) { ActorCompAccess::HP(*actor) = 0; }
};

// ---- Interference ----

// The copy follows the opponent's last skill: the same id keeps the copy and its used flag, a copySkill
// is never copied, another skill replaces the copy and clears the flag.
TEST_F(TacticsSkillTest, ACopyFollowsTheOpponentsLastSkillButNeverACopySkill)
{
    auto copy = Row("Copy", CmdrSkillType::copySkill, CmdrSkillKind::active, CmdrActionType::button);
    auto block = Row("Block", CmdrSkillType::blockSkill, CmdrSkillKind::active, CmdrActionType::button);
    block->value1 = 2.0f;
    auto bobCopy = Row("BobCopy", CmdrSkillType::copySkill, CmdrSkillKind::active, CmdrActionType::button);
    auto costUp =
        Row("CostUp", CmdrSkillType::enemySkillCostUp, CmdrSkillKind::active, CmdrActionType::button);
    StartWith({"C_Tank"}, {copy});
    auto* skill = dynamic_cast<CmdrSkill_copySkill*>(Skills().GetActiveSkill(0));
    ASSERT_NE(skill, nullptr);
    EXPECT_FALSE(skill->Do(At(0, 0), fixangle(), nullptr, nullptr));  // nothing to copy yet
    BobUsed(block, 3);
    Tick(1);
    CmdrSkillInst* first = skill->CopiedSkill();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Id(), "Block");
    ASSERT_TRUE(Skills().UseSkill(0, At(0, 0), fixangle(), nullptr, nullptr));
    EXPECT_TRUE(Bob().Skill().Blocked().IsEnabled());
    EXPECT_TRUE(skill->CopiedSkillUsed());
    BobUsed(block, 8);
    Tick(1);
    EXPECT_EQ(skill->CopiedSkill(), first);
    EXPECT_TRUE(skill->CopiedSkillUsed());
    BobUsed(bobCopy, 9);
    Tick(1);
    EXPECT_EQ(skill->CopiedSkill(), first);
    BobUsed(costUp, 10);
    Tick(1);
    EXPECT_EQ(skill->CopiedSkill()->Id(), "CostUp");
    EXPECT_FALSE(skill->CopiedSkillUsed());
    // A copied skill answers the hooks of its kind.
    EXPECT_EQ(Skills().FindSkill(CmdrSkillType::enemySkillCostUp, UnitType::heavy), skill->CopiedSkill());
}

// Two opponents used skills on the same tick: the first of their team in member order is copied.
TEST_F(TacticsSkillTest, OfTwoOpponentsOnOneTickTheFirstInTeamOrderIsCopied)
{
    auto copy = Row("Copy", CmdrSkillType::copySkill, CmdrSkillKind::active, CmdrActionType::button);
    auto first = Row("First", CmdrSkillType::blockSkill, CmdrSkillKind::active, CmdrActionType::button);
    auto second = Row("Second", CmdrSkillType::blockSkill, CmdrSkillKind::active, CmdrActionType::button);
    MatchInfoData mid = MakeMatch(*sheet);
    mid.Players.insert(mid.Players.begin() + 1, MakePlayer(*sheet, "Carol", "USCmdr", 5));
    mid.Players.push_back(MakePlayer(*sheet, "Dave", "GECmdr", 5));
    mid.Players[0].DeckData->Skills = {copy};
    sheet->ProcessDerivedFields();
    bm.SetMatchInfo(mid);
    bm.SetPlayStyle("normal");
    bm.SetTutorialMode(true);
    bm.StartBattle();
    const auto& opponents = bm.GetPlayTeam(BattleTeam::red)->Members();
    ASSERT_EQ(opponents.size(), 2u);
    opponents[1]->Skill().mLastUsedSkill = second.get();
    opponents[1]->Skill().mLastSkillUseTick = 4;
    opponents[0]->Skill().mLastUsedSkill = first.get();
    opponents[0]->Skill().mLastSkillUseTick = 4;
    Tick(1);
    const auto* skill = dynamic_cast<CmdrSkill_copySkill*>(Skills().GetActiveSkill(0));
    ASSERT_NE(skill, nullptr);
    ASSERT_NE(skill->CopiedSkill(), nullptr);
    EXPECT_EQ(skill->CopiedSkill()->Id(), "First");
}

// A one-shot copy used once reports it once the shared pool is back; a new copy clears that, but the
// pool it spent still recharges.
TEST_F(TacticsSkillTest, ACopiedOneShotSkillIsUsedUpUntilANewCopy)
{
    auto copy = Row("Copy", CmdrSkillType::copySkill, CmdrSkillKind::active, CmdrActionType::button);
    copy->cpCost = 1;
    copy->coolTime = 1.0f;
    auto once = Row("Once", CmdrSkillType::blockSkill, CmdrSkillKind::active, CmdrActionType::button);
    once->coolTime = 9999.0f;
    auto other = Row("Other", CmdrSkillType::blockSkill, CmdrSkillKind::active, CmdrActionType::button);
    StartWith({"C_Tank"}, {copy});
    CmdrSkillInst* skill = Skills().GetActiveSkill(0);
    BobUsed(once, 1);
    Tick(1);
    ASSERT_TRUE(Skills().UseSkill(0, At(0, 0), fixangle(), nullptr, nullptr));
    EXPECT_FALSE(skill->IsOneShotUsed());  // the shared pool holds no point yet
    Tick(12);
    EXPECT_EQ(skill->Cooldown().Point(), 1);
    EXPECT_TRUE(skill->IsOneShotUsed());
    EXPECT_TRUE(skill->IsCoolRemain());
    Tick(2);
    ASSERT_TRUE(skill->Cooldown().Point() == 1);
    BobUsed(other, bm.CurrentTick());
    Tick(1);
    EXPECT_FALSE(skill->IsOneShotUsed());
    EXPECT_FALSE(skill->IsCoolRemain());
    // Used and replaced at once: the flag is gone, the pool is not back.
    ASSERT_TRUE(Skills().UseSkill(0, At(0, 0), fixangle(), nullptr, nullptr));
    BobUsed(once, bm.CurrentTick());
    Tick(1);
    EXPECT_FALSE(skill->IsOneShotUsed());
    EXPECT_TRUE(skill->IsCoolRemain());
}

// A block shorter than the running one is ignored; a cost-up's CP rounds halves to even.
TEST_F(TacticsSkillTest, BlockAndCostUpReachTheOpponent)
{
    auto block = Row("Block", CmdrSkillType::blockSkill, CmdrSkillKind::active, CmdrActionType::button);
    block->value1 = 4.0f;
    auto costUp =
        Row("CostUp", CmdrSkillType::enemySkillCostUp, CmdrSkillKind::active, CmdrActionType::button);
    costUp->value1 = 3.0f;
    costUp->value2 = 2.5f;
    StartWith({"C_Tank"}, {});
    *Bob().Skill().CP() = PointCooltime(0, 5, fixfloat(10));
    Bob().Skill().Block(fixfloat(6));
    ASSERT_TRUE(Make(block)->Do(At(0, 0), fixangle(), nullptr, nullptr));
    EXPECT_EQ(Bob().Skill().Blocked().Remain(), fixfloat(6));
    ASSERT_TRUE(Make(costUp)->Do(At(0, 0), fixangle(), nullptr, nullptr));
    EXPECT_EQ(Bob().Skill().AdjustCost(1), 3);
    EXPECT_FALSE(Skills().CostAdded());
}

// ---- Retreat and respawn ----

TEST_F(TacticsSkillTest, ARetreatOnAnEmptyAreaStillCountsAsUsed)
{
    auto retreat = Row("Back", CmdrSkillType::retreat, CmdrSkillKind::active, CmdrActionType::ground);
    retreat->cpCost = 2;
    retreat->value2 = 3.0f;
    retreat->target = UnitTypeBits::all;
    StartWith({"C_Tank"}, {retreat});
    ASSERT_TRUE(Skills().UseSkill(0, At(0, 0), fixangle(), nullptr, nullptr));
    EXPECT_EQ(Skills().CP()->Point(), 3);
    EXPECT_EQ(Skills().LastUsedSkill(), retreat.get());
}

// value2 2: the first death comes back marked, the second unmarked, each one unit walking to where it
// fell; the window closes on the next tick. A squad of three gives three single respawns.
TEST_F(TacticsSkillTest, RespawnsComeOneUnitAtATimeWhileTheCountLasts)
{
    auto respawn = Row("Again", CmdrSkillType::respawn, CmdrSkillKind::active, CmdrActionType::button);
    respawn->value1 = 5.0f;
    respawn->value2 = 2.0f;
    respawn->target = UnitTypeBits::all;
    respawn->effectId = "Mark";
    StartWith({"C_Tank"}, {});
    auto skill = Make(respawn);
    auto& again = dynamic_cast<CmdrSkill_respawn&>(*skill);
    ASSERT_TRUE(again.Do(At(0, 0), fixangle(), nullptr, nullptr));
    ActorComp* tank = Squad("Tank", 1, At(-3, 2));
    again.Respawn(tank);
    again.Respawn(tank);
    ASSERT_EQ(Queue().size(), 2u);
    EXPECT_EQ(Queue()[0]->SpawnEffectId, "Mark");
    EXPECT_EQ(Queue()[1]->SpawnEffectId, "");
    EXPECT_EQ(Queue()[0]->UnitCount, 1);
    EXPECT_EQ(Queue()[0]->DeployMarking.Vector, At(-3, 2));
    EXPECT_EQ(Queue()[0]->Entrance->LinkTo, MapItemType::back);
    EXPECT_TRUE(again.Enabled());
    again.Tick();
    EXPECT_FALSE(again.Enabled());

    respawn->value2 = 5.0f;
    auto more = Make(respawn);
    auto& five = dynamic_cast<CmdrSkill_respawn&>(*more);
    ASSERT_TRUE(five.Do(At(0, 0), fixangle(), nullptr, nullptr));
    ActorComp* rifles = Squad("US_Rifle", 3, At(2, -4));
    for (ActorComp* member :
         std::vector<ActorComp*>(rifles->Party()->Members().begin(), rifles->Party()->Members().end()))
        five.Respawn(member);
    EXPECT_EQ(Queue().size(), 5u);
    EXPECT_EQ(Queue().back()->UnitCount, 1);
}

// Under delayedRespawn a squad of three dying is one request of the whole squad, queued at its last
// death; level 14 with adjustment 2 comes back at 15.
TEST_F(TacticsSkillTest, ADelayedRespawnQueuesWholeSquadsAtAnAdjustedLevel)
{
    auto delayed = Row("Later", CmdrSkillType::delayedRespawn, CmdrSkillKind::active, CmdrActionType::button);
    delayed->cpCost = 1;
    delayed->value1 = 5.0f;
    delayed->value2 = 2.0f;
    delayed->target = UnitTypeBits::all;
    StartWith({"C_Tank"}, {delayed});
    auto* later = dynamic_cast<CmdrSkill_delayedRespawn*>(Skills().GetActiveSkill(0));
    ASSERT_TRUE(Skills().UseSkill(0, At(0, 0), fixangle(), nullptr, nullptr));
    ActorComp* rifles = Squad("US_Rifle", 3, At(2, -4), fixangle(), 14);
    const std::vector<ActorComp*> members(rifles->Party()->Members().begin(),
                                          rifles->Party()->Members().end());
    Kill(members[0]);
    Kill(members[1]);
    Tick(1);
    EXPECT_TRUE(later->QueuedSpawn().empty());
    Kill(members[2]);
    Tick(1);
    ASSERT_EQ(later->QueuedSpawn().size(), 1u);
    EXPECT_EQ(later->QueuedSpawn()[0]->UnitCount, 3);
    EXPECT_EQ(later->QueuedSpawn()[0]->UnitLevel, 15);
}

// Five requests take the shuffled entrances 0, 1, 2, 3 at once and 0 again after the first one's deploy
// time (1 s: 10 ticks).
TEST_F(TacticsSkillTest, FiveReturnsShareFourEntrancesTheFifthAfterTheFirstsDeployTime)
{
    auto delayed = Row("Later", CmdrSkillType::delayedRespawn, CmdrSkillKind::active, CmdrActionType::button);
    delayed->cpCost = 1;
    delayed->value1 = 1.0f;
    delayed->target = UnitTypeBits::all;
    StartWith({"C_Tank"}, {delayed});
    ASSERT_TRUE(Skills().UseSkill(0, At(0, 0), fixangle(), nullptr, nullptr));
    const int32_t returnTick = bm.CurrentTick() + 10;
    for (int i = 0; i < 5; ++i)
        Kill(Squad("Tank", 1, At(-4.0f + 2.0f * static_cast<float>(i), -6)));
    std::vector<std::pair<int32_t, const MapEntrance*>> returns;
    skillRenderer.onActorCreated = [&](ActorComp* actor) {
        const SpawnData& spawn = *actor->Party()->mSpawnData;
        if (spawn.ByRespawn)
            returns.emplace_back(bm.CurrentTick(), spawn.Entrance);
    };
    Tick(1);
    // Set after the deaths: a unit still deploying is not on the field yet.
    sheet->UnitData.at("Tank")->deployTime = 1.0f;
    Tick(29);
    ASSERT_EQ(returns.size(), 5u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(returns[i].first, returnTick) << i;
        for (std::size_t j = 0; j < i; ++j)
            EXPECT_NE(returns[i].second, returns[j].second) << i << " " << j;
    }
    EXPECT_EQ(returns[4].first, returnTick + 10);
    EXPECT_EQ(returns[4].second, returns[0].second);
}

// ---- Move ----

TEST_F(TacticsSkillTest, MoveBackwardTargetsThePointTwoFromHome)
{
    StartWith({"C_Tank"}, {});
    const struct
    {
        int32_t player;
        float y;
        float targetY;
    } cases[] = {{0, -17, -17}, {0, 0, -14}, {1, 0, 14}, {1, 15, 15}};
    for (const auto& c : cases) {
        ActorComp* tank = Squad("Tank", 1, At(0, c.y), fixangle(), 1, bm.GetPlayer(c.player));
        EXPECT_EQ(CmdrSkill_moveBackward::TargetPoint(*tank), At(0, c.targetY)) << c.player << " " << c.y;
    }
}

// A vehicle facing forward backs up when the way back is shorter than 19, else it turns; infantry never
// backs up and gets no curve.
TEST_F(TacticsSkillTest, MoveBackwardBacksUpVehiclesFacingForwardOnAShortWay)
{
    const struct
    {
        const char* unit;
        int32_t player;
        float y;
        fixangle dir;
        bool backward;
        bool curve;
    } cases[] = {
        {"Tank", 0, 0, fixangle::D0, true, true},         {"Tank", 0, 10, fixangle::D0, false, true},
        {"Tank", 1, 4, fixangle::D180, true, true},       {"Tank", 1, 4, fixangle::D90, false, true},
        {"Jeep", 0, 0, fixangle::degree(79), true, true}, {"US_Rifle", 0, 0, fixangle::D0, false, false},
    };
    for (const auto& c : cases) {
        World<TacticsSkillTest> t;
        auto back = t.Row("Back", CmdrSkillType::moveBackward, CmdrSkillKind::active, CmdrActionType::button);
        back->value1 = 4.0f;
        back->target = UnitTypeBits::all;
        t.StartWith({"C_Tank"}, {});
        ActorComp* unit = t.Squad(c.unit, 1, At(0, c.y), c.dir, 1, t.bm.GetPlayer(c.player));
        ASSERT_TRUE(t.Make(back, c.player)->Do(At(0, 0), fixangle(), nullptr, nullptr));
        EXPECT_EQ(unit->MoveSteer()->IsBackwardMove(), c.backward) << c.unit << " " << c.y;
        EXPECT_EQ(unit->MoveComp()->AssaultUseCurve(), c.curve) << c.unit << " " << c.y;
        EXPECT_TRUE(unit->MoveComp()->IsAssaulting()) << c.unit;
    }
}

TEST_F(TacticsSkillTest, MoveImmediateFollowsTheMarkOrGoesToThePoint)
{
    auto go = Row("Go", CmdrSkillType::moveImmediate, CmdrSkillKind::active, CmdrActionType::ground_or_unit);
    go->target = UnitTypeBits::all;
    StartWith({"C_Tank"}, {});
    ActorComp* tank = Squad("Tank", 1, At(0, -5));
    ActorComp* mark = bm.GetPlayTeam(BattleTeam::red)->LeftBunker();
    auto skill = Make(go);
    ASSERT_TRUE(skill->Do(At(3, 3), fixangle(), nullptr, nullptr));
    EXPECT_EQ(tank->MoveComp()->AssaultingPos().Vector, At(3, 3));
    ASSERT_TRUE(skill->Do(At(3, 3), fixangle(), mark, nullptr));
    EXPECT_EQ(tank->MoveComp()->AssaultingPos().Actor, mark);
}

}  // namespace
}  // namespace Torka::Test
