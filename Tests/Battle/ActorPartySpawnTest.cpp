// The squad's timed spawn actions (units set down on arrival or called up on engagement) and the
// hand-over at the deploy marking.
#include "ActorTestFixture.h"

#include "Scripts/Battle/BattleCommand.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/Component/TimeAction.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Battle/SpawnData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using namespace Torka::Test;

constexpr int32_t TickRaw = 6553;  // 0.1 s

// Also records the spawn display and gauge notices.
class SpawnRenderer : public RecordingRenderer
{
public:
    void OnActorSpawnUnit(ActorComp* actor, fixfloat duration) override
    {
        events.push_back(fmt::format("SpawnUnit {} {}", actor->DebugName, duration.RawValue()));
    }
    void OnActorSpawnUnitCancel(ActorComp* actor) override
    {
        events.push_back("SpawnUnitCancel " + actor->DebugName);
    }
    void OnActorEngageSpawnFinish(ActorComp* actor) override
    {
        events.push_back("EngageSpawnFinish " + actor->DebugName);
    }
    void OnPartySpawnOnArriveGauge(ActorParty*, fixfloat elapsed, fixfloat total) override
    {
        events.push_back(fmt::format("Gauge {} {}", elapsed.RawValue(), total.RawValue()));
    }
};

class SpawnActionTest : public ActorTest
{
protected:
    SpawnRenderer spawnRenderer;

    SpawnActionTest()
    {
        // A weaponless carrier (its movement stays out of the way) that appears in one tick, and a
        // weaponless infantry team that unloads at its mark.
        auto carrier = MakeUnit("US_Carrier", UnitType::light, 400);
        carrier->steerWeight2 = SteerWeight::light;
        carrier->moveWidth = 2.0f;
        carrier->moveHeight = 3.0f;
        carrier->spawnOnArriveUnit = "US_Tank*2";
        sheet->UnitData[carrier->id] = carrier;
        auto team = MakeUnit("US_Team", UnitType::infantry, 80);
        team->steerWeight2 = SteerWeight::human;
        team->spawnOnArriveUnit = "US_Tank";
        team->spawnOnArriveTime = 1.0f;
        sheet->UnitData[team->id] = team;
        bm->SetRenderer(&spawnRenderer);
    }

    // Spawned and past its one-tick appearance, at level 3.
    ActorComp* Ready(const char* unitId, int32_t count, BattlePlayer* player = nullptr)
    {
        auto spawn = std::make_shared<SpawnData>(player ? player : &Alice(), sheet->UnitData.at(unitId).get(),
                                                 3, count);
        spawn->SetSpawnPos(DVector2(fixfloat(1), fixfloat(-10)));
        ActorComp* leader = bm->Command().SpawnActor(spawn);
        for (ActorComp* member : leader->Party()->Members()) {
            TickActor(member);
            EXPECT_FALSE(member->IsDeploying());
            EXPECT_FALSE(member->HaveTimeAction());
        }
        spawnRenderer.events.clear();
        return leader;
    }
    std::vector<std::string> Gauges(const std::vector<int32_t>& ticks, int32_t total) const
    {
        std::vector<std::string> out;
        for (const int32_t t : ticks)
            out.push_back(fmt::format("Gauge {} {}", t * TickRaw, total));
        return out;
    }
};

TEST_F(SpawnActionTest, ArrivalSpawnCompletesOnTheTickItsTimeIsUsedUp)
{
    const struct
    {
        float seconds;
        int32_t totalRaw;
        int32_t completeTick;             // counted from the tick after the action started
        std::vector<int32_t> gaugeTicks;  // elapsed time of each gauge notice, in ticks of raw 6553
    } cases[] = {
        {0.5f, 32768, 6, {3, 6}},
        {1.0f, 65536, 11, {3, 6, 9, 11}},
        {3.0f, 196608, 31, {3, 6, 9, 12, 15, 18, 21, 24, 27, 30, 31}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.seconds);
        sheet->UnitData.at("US_Carrier")->spawnOnArriveTime = c.seconds;
        ActorComp* carrier = Ready("US_Carrier", 1);
        ActorParty& party = *carrier->Party();

        EXPECT_FALSE(party.DoSpawnOnArrive(carrier));
        ASSERT_TRUE(party.SpawnOnArrive());
        EXPECT_TRUE(party.SpawnOnArrive()->SpawnActionStarted());
        EXPECT_EQ(carrier->Weight(), SteerWeight::heavy);
        ASSERT_EQ(carrier->TimeAction().Count(), 1);
        EXPECT_EQ(carrier->TimeAction().At(0).Tag(), 123);
        std::vector<std::string> expected = {fmt::format("Gauge 0 {}", c.totalRaw),
                                             fmt::format("SpawnUnit {} {}", carrier->DebugName, c.totalRaw)};
        EXPECT_EQ(spawnRenderer.events, expected);

        for (int32_t tick = 1; tick < c.completeTick; ++tick)
            TickActor(carrier);
        EXPECT_FALSE(party.SpawnOnArrive()->Completed());
        EXPECT_TRUE(bm->Command().SpawnQueue().empty());
        EXPECT_TRUE(carrier->HaveTimeAction());
        TickActor(carrier);
        EXPECT_TRUE(party.SpawnOnArrive()->Completed());
        EXPECT_FALSE(carrier->HaveTimeAction());  // the busy step ends on the same tick
        EXPECT_EQ(carrier->Weight(), SteerWeight::light);

        const auto gauges = Gauges(c.gaugeTicks, c.totalRaw);
        expected.insert(expected.end(), gauges.begin(), gauges.end());
        expected.push_back("SpawnUnitCancel " + carrier->DebugName);
        EXPECT_EQ(spawnRenderer.events, expected);

        // Two tanks at the carrier's level, dropped where it stood, facing the team's way.
        ASSERT_EQ(bm->Command().SpawnQueue().size(), 1u);
        const SpawnData& spawn = *bm->Command().SpawnQueue()[0];
        EXPECT_EQ(spawn.UnitData->id, "US_Tank");
        EXPECT_EQ(spawn.UnitCount, 2);
        EXPECT_EQ(spawn.UnitLevel, 3);
        EXPECT_EQ(spawn.SpawnPos, DVector2(fixfloat(1), fixfloat(-10)));
        EXPECT_EQ(spawn.SpawnDir, fixangle::D0);
        EXPECT_EQ(spawn.AppearMode, AppearMode::None);
        EXPECT_EQ(spawn.Producer, carrier);
        EXPECT_TRUE(party.DoSpawnOnArrive(carrier));  // done: nothing more happens
        EXPECT_EQ(bm->Command().SpawnQueue().size(), 1u);
        bm->Command().ExecuteQueuedSpawn();
        spawnRenderer.events.clear();
    }
}

TEST_F(SpawnActionTest, ZeroTimeCompletesInsideTheLeadersCallAndFollowersWait)
{
    sheet->UnitData.at("US_Team")->spawnOnArriveTime = 0.0f;
    ActorComp* leader = Ready("US_Team", 3);
    ActorParty& squad = *leader->Party();
    ActorComp* follower = squad.Members()[2];

    EXPECT_FALSE(squad.DoSpawnOnArrive(follower));  // no action before the leader arrives
    EXPECT_EQ(squad.SpawnOnArrive(), nullptr);
    EXPECT_TRUE(squad.DoSpawnOnArrive(leader));
    EXPECT_EQ(bm->Command().SpawnQueue().size(), 1u);
    EXPECT_FALSE(leader->HaveTimeAction());
    EXPECT_EQ(spawnRenderer.events, (std::vector<std::string>{"SpawnUnitCancel " + leader->DebugName}));
    EXPECT_TRUE(squad.DoSpawnOnArrive(follower));
}

TEST_F(SpawnActionTest, NextLeaderTakesOverAtTheSavedPositionAfterTheSpawnerDied)
{
    // A squad with its own marks: each member walks to the marking plus its offset.
    auto request = Request("US_Team", 2);
    request->DeployMarking = MovingPos::Make(DVector2(fixfloat(0), fixfloat(-4)), MovingPos::Flags::Move);
    ActorComp* first = bm->Command().SpawnActor(request);
    ActorParty& squad = *first->Party();
    ActorComp* second = squad.Members()[1];
    for (ActorComp* member : squad.Members())
        TickActor(member);
    const DVector2 saved = first->Pos();
    spawnRenderer.events.clear();

    EXPECT_FALSE(squad.DoSpawnOnArrive(first));
    EXPECT_FALSE(squad.DoSpawnOnArrive(second));  // a follower that arrived waits
    for (int32_t tick = 1; tick <= 4; ++tick)
        squad.Tick(first);
    first->MakeDeath(false);
    first->OnDeath();
    ASSERT_EQ(squad.Leader(), second);
    squad.Tick(second);  // the count goes on in the new leader's tick
    squad.Tick(second);
    const auto& data = *squad.SpawnOnArrive();
    EXPECT_EQ(data.ElapsedTime().RawValue(), 6 * TickRaw);
    EXPECT_EQ(data.Spawner(), first);

    // Its own arrival hands the action over: it walks to where the first stood, the count pauses.
    EXPECT_FALSE(squad.DoSpawnOnArrive(second));
    EXPECT_EQ(data.Spawner(), second);
    EXPECT_FALSE(data.SpawnActionStarted());
    EXPECT_FALSE(second->HaveTimeAction());
    EXPECT_TRUE(second->MoveComp()->AssaultingPos().Equals(MovingPos::Make(saved, MovingPos::Flags::Move)));
    for (int32_t tick = 1; tick <= 5; ++tick)
        squad.Tick(second);
    EXPECT_EQ(data.ElapsedTime().RawValue(), 6 * TickRaw);

    // Arriving there starts the rest: 1 s less raw 39318 is raw 26218, used up on the 5th tick.
    EXPECT_EQ(spawnRenderer.events,
              (std::vector<std::string>{"Gauge 0 65536", "SpawnUnit " + first->DebugName + " 65536",
                                        "Gauge 19659 65536", "Gauge 39318 65536"}));
    spawnRenderer.events.clear();
    EXPECT_FALSE(squad.DoSpawnOnArrive(second));
    EXPECT_EQ(second->Weight(), SteerWeight::heavy);
    for (int32_t tick = 1; tick <= 4; ++tick)
        TickActor(second);
    EXPECT_FALSE(data.Completed());
    EXPECT_TRUE(second->HaveTimeAction());
    TickActor(second);
    EXPECT_TRUE(data.Completed());
    EXPECT_FALSE(second->HaveTimeAction());
    EXPECT_EQ(spawnRenderer.events,
              (std::vector<std::string>{"SpawnUnit " + second->DebugName + " 65536", "Gauge 58977 65536",
                                        "Gauge 72083 65536", "SpawnUnitCancel " + second->DebugName}));
    ASSERT_EQ(bm->Command().SpawnQueue().size(), 1u);
    EXPECT_EQ(bm->Command().SpawnQueue()[0]->SpawnPos, saved);
    EXPECT_EQ(bm->Command().SpawnQueue()[0]->Producer, second);
    EXPECT_TRUE(squad.DoSpawnOnArrive(second));
}

TEST_F(SpawnActionTest, EngagementSpawnLandsOneBehindTheSpawnersRearEdge)
{
    // The carrier's box is 2 wide and 3 long; a hit makes it call up its units at once (time 0).
    sheet->UnitData.at("US_Carrier")->spawnOnEngageUnit = "US_Tank";
    const struct
    {
        int32_t player;
        DVector2 pos;
        fixangle dir;
        int32_t x, y;  // raw landing position
    } cases[] = {
        // Blue steps back along -y from below its lowest corner. The fixed-point cosine of 0 is raw
        // 65535, so the corner at -10 - 1.5 is raw -753662 and the step of 1.0 is raw 65535.
        {0, DVector2(fixfloat(1), fixfloat(-10)), fixangle::D0, 65536, -753662 - 65535},
        // Turned a quarter, the box's width lies along y: corner -10 - 1 (raw -720895), same step.
        {0, DVector2(fixfloat(1), fixfloat(-10)), fixangle::degree(90), 65536, -720895 - 65535},
        // Red steps along +y beyond its highest corner (raw 622595, about 8 + 1.5). Its team direction
        // 0x7FFF is one raw unit short of the half turn: its unit vector is raw (6, -65534).
        {1, DVector2(fixfloat(-2), fixfloat(8)), fixangle::D180, -131072 - 6, 622595 + 65534},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.player);
        ActorComp* carrier = Ready("US_Carrier", 1, bm->GetPlayer(c.player));
        ActorParty& party = *carrier->Party();
        carrier->SetPos(c.pos, c.dir);
        ASSERT_TRUE(carrier->MoveComp()->SpawnOnEngage());
        int32_t finished = 0;
        carrier->CompleteSpawnOnEngageEvent.Add([&] { ++finished; });
        ActorComp* attacker = Spawn("US_Squad");
        spawnRenderer.events.clear();

        carrier->AddDamage(fixfloat(5), attacker, nullptr, attacker->Pos(), fixangle::D0);
        EXPECT_EQ(finished, 1);
        EXPECT_FALSE(carrier->MoveComp()->SpawnOnEngage());
        ASSERT_TRUE(party.SpawnOnEngage());
        EXPECT_TRUE(party.SpawnOnEngage()->Completed());
        EXPECT_EQ(spawnRenderer.events,
                  (std::vector<std::string>{"SpawnUnitCancel " + carrier->DebugName,
                                            "EngageSpawnFinish " + carrier->DebugName}));
        ASSERT_EQ(bm->Command().SpawnQueue().size(), 1u);
        const SpawnData& spawn = *bm->Command().SpawnQueue()[0];
        EXPECT_EQ(spawn.SpawnPos.X.RawValue(), c.x);
        EXPECT_EQ(spawn.SpawnPos.Y.RawValue(), c.y);
        EXPECT_EQ(spawn.SpawnDir, c.player == 0 ? fixangle::D0 : fixangle::D180);
        EXPECT_EQ(spawn.Producer, nullptr);
        EXPECT_EQ(spawn.UnitLevel, 3);

        carrier->AddDamage(fixfloat(5), attacker, nullptr, attacker->Pos(), fixangle::D0);
        EXPECT_EQ(finished, 1);  // once only
        EXPECT_EQ(bm->Command().SpawnQueue().size(), 1u);
        bm->Command().ExecuteQueuedSpawn();
    }
}

TEST_F(SpawnActionTest, CancelDropsTheArrivalButKeepsTheEngagementsTime)
{
    auto& carrierData = *sheet->UnitData.at("US_Carrier");
    carrierData.spawnOnArriveTime = 1.0f;
    carrierData.spawnOnEngageUnit = "US_Tank";
    carrierData.spawnOnEngageTime = 1.0f;
    ActorComp* carrier = Ready("US_Carrier", 1);
    ActorParty& party = *carrier->Party();
    const std::vector<std::string> cancelled = {"SpawnUnitCancel " + carrier->DebugName,
                                                "Gauge -65536 -65536"};

    // Arrival: dropped, so the next arrival starts from 0.
    party.DoSpawnOnArrive(carrier);
    for (int32_t tick = 1; tick <= 3; ++tick)
        TickActor(carrier);
    spawnRenderer.events.clear();
    party.CancelSpawnOnArrive();
    EXPECT_EQ(party.SpawnOnArrive(), nullptr);
    EXPECT_FALSE(carrier->HaveTimeAction());
    EXPECT_EQ(carrier->Weight(), SteerWeight::light);
    EXPECT_EQ(spawnRenderer.events, cancelled);
    party.DoSpawnOnArrive(carrier);
    EXPECT_EQ(party.SpawnOnArrive()->ElapsedTime(), fixfloat::Zero);
    party.CancelSpawnOnArrive();

    // Engagement: unstarted but kept with its 3 ticks; the next engagement goes on from there.
    party.DoSpawnOnEngage(carrier);
    for (int32_t tick = 1; tick <= 3; ++tick)
        TickActor(carrier);
    spawnRenderer.events.clear();
    party.CancelSpawn();
    const ActorParty::SpawnOnEngageData* engage = party.SpawnOnEngage();
    ASSERT_NE(engage, nullptr);
    EXPECT_FALSE(engage->SpawnActionStarted());
    EXPECT_FALSE(carrier->HaveTimeAction());
    EXPECT_EQ(spawnRenderer.events, cancelled);
    TickActor(carrier);
    EXPECT_EQ(engage->ElapsedTime().RawValue(), 3 * TickRaw);
    party.DoSpawnOnEngage(carrier);
    EXPECT_TRUE(engage->SpawnActionStarted());
    // 65536 - 19659 = 45877 left: a step of 8 ticks.
    for (int32_t tick = 1; tick <= 7; ++tick)
        TickActor(carrier);
    EXPECT_FALSE(engage->Completed());
    TickActor(carrier);
    EXPECT_TRUE(engage->Completed());
    EXPECT_FALSE(carrier->HaveTimeAction());
    EXPECT_TRUE(bm->Command().SpawnQueue().size() == 1u);
}

TEST_F(SpawnActionTest, MembersStillWalkingToTheMarkingHandItOverTwoSecondsLater)
{
    auto request = Request("US_Squad", 3);
    request->DeployMarking = MovingPos::Make(DVector2(fixfloat(1), fixfloat(-5)), MovingPos::Flags::Move);
    ActorComp* leader = bm->Command().SpawnActor(request);
    ActorParty& squad = *leader->Party();
    ActorComp* waiting = squad.Members()[1];
    ActorComp* arrived = squad.Members()[2];
    int32_t handedOver = 0;
    waiting->MoveComp()->ArriveDeployMarking.Add([&] { ++handedOver; });
    ASSERT_TRUE(waiting->MoveComp()->DeployMarking().IsValid());
    arrived->MoveComp()->SetDeployMarkArrived();
    leader->MoveComp()->SetDeployMarkArrived();

    const int32_t start = bm->CurrentTick();
    squad.DeployMarkArrived();
    EXPECT_EQ(leader->Timer().Count(), 0);  // only members that still hold a marking
    EXPECT_EQ(arrived->Timer().Count(), 0);
    ASSERT_EQ(waiting->Timer().Count(), 1);
    for (int32_t tick = start + 1; tick < start + 20; ++tick) {
        bm->SetTick(tick);
        waiting->Timer().Tick();
    }
    EXPECT_EQ(handedOver, 0);
    EXPECT_TRUE(waiting->MoveComp()->DeployMarking().IsValid());
    bm->SetTick(start + 20);
    waiting->Timer().Tick();
    EXPECT_EQ(handedOver, 1);
    EXPECT_TRUE(waiting->MoveComp()->DeployMarking().IsEmpty());
}

TEST_F(SpawnActionTest, SquadUnloadsAtItsMarkAndThenEndsItsAssault)
{
    auto& squadData = *sheet->UnitData.at("US_Squad");
    squadData.moveSpeed = 2;
    squadData.rotateSpeed = 180;
    squadData.spawnOnArriveUnit = "US_Tank";
    squadData.spawnOnArriveTime = 0.5f;
    auto request = Request("US_Squad", 1);
    request->DeployMarking = MovingPos::Make(DVector2(fixfloat(1), fixfloat(-8)), MovingPos::Flags::Move);
    ActorComp* unit = bm->Command().SpawnActor(request);
    ActorParty& party = *unit->Party();
    spawnRenderer.events.clear();

    int32_t tick = 0;
    while (!party.SpawnOnArrive() && tick < 100)
        bm->Tick(++tick, {});
    ASSERT_NE(party.SpawnOnArrive(), nullptr);
    const DVector2 stop = unit->Pos();
    EXPECT_LT((stop - DVector2(fixfloat(1), fixfloat(-8))).Length(), fixfloat::FromValue(13107));
    for (int32_t k = 1; k < 6; ++k) {
        bm->Tick(++tick, {});
        EXPECT_EQ(unit->Pos(), stop);  // held while it unloads
        EXPECT_TRUE(unit->MoveComp()->IsAssaulting());
    }
    EXPECT_FALSE(party.SpawnOnArrive()->Completed());
    bm->Tick(++tick, {});
    EXPECT_TRUE(party.SpawnOnArrive()->Completed());
    EXPECT_NE(std::find(spawnRenderer.events.begin(), spawnRenderer.events.end(), "PartyCreated US_Tank x1"),
              spawnRenderer.events.end());
    bm->Tick(++tick, {});
    EXPECT_FALSE(unit->MoveComp()->IsAssaulting());
}

}  // namespace
}  // namespace Torka
