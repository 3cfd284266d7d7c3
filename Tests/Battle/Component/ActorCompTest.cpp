/*
 * Checks how a unit comes into the battle, from production through its appear step to being
 * active, and what state, flags and components it then has. The tests spawn units from the
 * fixture's sheet, advance the whole battle, one actor or one entrance, and compare the renderer's
 * recorded events or the actor's own state with exact values. Event strings carry raw fixed-point
 * numbers, 65536 to one second and 16384 to a quarter turn. Sheet data is set before a spawn, and
 * events are cleared just before the step whose output is compared.
 */
#include "Battle/ActorTestFixture.h"

#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/AttackOnDeathComp.h"
#include "Scripts/Battle/Component/EffectComp.h"
#include "Scripts/Battle/Component/LifeDurationComp.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/Component/SecondAttackComp.h"
#include "Scripts/Battle/Component/SpawnOnDeathComp.h"
#include "Scripts/Battle/Component/TimeAction.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Battle/Component/TrainingCampComp.h"
#include "Tests/Battle/ActorCompAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <typeindex>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;
using namespace Torka::Test;

// The life-cycle events only: the tick ends and the moves of units that already walk are left out.
std::vector<std::string> WithoutAfterTick(const std::vector<std::string>& events)
{
    std::vector<std::string> kept;
    std::copy_if(events.begin(), events.end(), std::back_inserter(kept), [](const std::string& e) {
        // With start position 0, rfind can match only at the front, so this is a prefix test. The
        // blank in "Move " limits that filter to events with exactly this name.
        return e.rfind("AfterTick", 0) != 0 && e.rfind("Move ", 0) != 0;
    });
    return kept;
}

// The ticks follow from raw arithmetic: the second member needs 32768 + 13107 = 45875, and 45875 x
// 10 / 65536 is just under 7, so it waits 6 ticks. Spawned in tick 2, it is produced in tick 8.
TEST_F(ActorTest, FiveManSquadIsCreatedThenProducedMemberByMember)
{
    bm->Tick(1, {});  // the bases finish appearing
    // Deploy 0.5 s plus 0.2 s per member (each product truncated on its own), so the members enter the
    // field 5, 6, 8, 10 and 12 ticks after the spawn step, and their 0.3 s appear step takes 4 ticks.
    auto request = Request("US_Squad", 5);
    request->SetSpawnPos(DVector2(fixfloat(1), fixfloat(-10)), fixangle::D0, fixfloat::Zero,
                         AppearMode::MoveForward);
    bm->Command().EnqueueSpawn(request);
    // Drops what tick 1 and the enqueue recorded, so the list begins with the tick that carries
    // out the spawn.
    renderer.events.clear();
    renderer.recordActorLife = true;
    // Tick 17 is the last one needed: the fifth member is produced in tick 2 + 12 = 14, and its
    // appear step ends in the fourth tick counted from there.
    for (int32_t t = 2; t <= 17; ++t)
        bm->Tick(t, {});
    const std::string appearStart = "AppearStart US_Squad 19660 MoveForward";
    // The order inside a tick is checked as well. The whole squad and its party exist before the
    // first production starts, and in tick 10 the third member is produced before the first one
    // finishes appearing.
    const std::vector<std::string> expected = {
        "BeforeTick 2",
        "ActorCreated US_Squad",
        "ActorCreated US_Squad",
        "ActorCreated US_Squad",
        "ActorCreated US_Squad",
        "ActorCreated US_Squad",
        "PartyCreated US_Squad x5",
        "ProduceStart US_Squad 32768",
        "ProduceStart US_Squad 45875",
        "ProduceStart US_Squad 58982",
        "ProduceStart US_Squad 72089",
        "ProduceStart US_Squad 85196",
        "BeforeTick 3",
        "BeforeTick 4",
        "BeforeTick 5",
        "BeforeTick 6",
        "BeforeTick 7",
        "ProduceFinish US_Squad",
        appearStart,
        "BeforeTick 8",
        "ProduceFinish US_Squad",
        appearStart,
        "BeforeTick 9",
        "BeforeTick 10",
        "ProduceFinish US_Squad",
        appearStart,
        "AppearFinish US_Squad",
        "BeforeTick 11",
        "AppearFinish US_Squad",
        "BeforeTick 12",
        "ProduceFinish US_Squad",
        appearStart,
        "BeforeTick 13",
        "AppearFinish US_Squad",
        "BeforeTick 14",
        "ProduceFinish US_Squad",
        appearStart,
        "BeforeTick 15",
        "AppearFinish US_Squad",
        "BeforeTick 16",
        "BeforeTick 17",
        "AppearFinish US_Squad",
    };
    EXPECT_EQ(WithoutAfterTick(renderer.events), expected);
    for (const ActorComp* member : request->SpawnedParty->Members()) {
        EXPECT_FALSE(member->IsDeploying());
        EXPECT_EQ(bm->Field().FindFromFieldKey(member->FieldKey), member);
    }

    const std::string log = bm->Debug().GetMsg(BattleDebug::Type::Normal);
    const std::string line = "   2:Spawn : Alice, US_Squad, (1.00, -10.00)\r\n";
    int32_t lines = 0;
    // Restarting one character after a hit lets the search end without missing a line. The log has
    // one spawn line per member, not one for the squad.
    for (auto at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
        ++lines;
    EXPECT_EQ(lines, 5);
}

TEST_F(ActorTest, DeployIntervalsAreTruncatedApartSoMemberTwoTakes30Ticks)
{
    auto unit = sheet->UnitData.at("US_Squad");
    // The unit data is shared with the sheet, so the new times must be in place before the spawn
    // starts the deploy timers.
    unit->deployTime = 2.5f;
    unit->deployInterval = 0.3f;
    ActorComp* leader = Spawn("US_Squad", 3);
    ActorComp* third = leader->Party()->Members()[2];
    int32_t appearedAt = -1;
    // Stops at the first tick that finds the member produced. If it is still producing after tick
    // 31, appearedAt stays -1 and the check fails. Exact decimals would give 3.1 s and 31 ticks;
    // the truncated sum is 6 raw units short of that.
    for (int32_t t = 1; t <= 31 && appearedAt < 0; ++t) {
        bm->Tick(t, {});
        if (!third->HasFlag(UnitFlag::producing))
            appearedAt = t;
    }
    EXPECT_EQ(appearedAt, 30);  // 2.5 s + raw 39321 = raw 203161, floor(x 10) = 30
}

TEST_F(ActorTest, ManagedEntranceDeploysAndARestartMovesTheUnit)
{
    MapEntrance gate(bm.get(), DVector2(fixfloat(-4), fixfloat(-18)), MapItemType::back, BattleTeam::blue,
                     true);
    MapEntrance other(bm.get(), DVector2(fixfloat(4), fixfloat(-18)), MapItemType::back, BattleTeam::blue,
                      true);
    auto request = Request("US_Squad", 2);
    // Spawning through an entrance puts the members into its queue in member order, and the
    // position comes from the entrance instead of a given point.
    request->SetSpawnPos(&gate);
    ActorComp* leader = bm->Command().SpawnActor(request);
    ActorComp* second = leader->Party()->Members()[1];
    EXPECT_EQ(gate.DeployingUnits(), (std::vector<ActorComp*>{leader, second}));
    EXPECT_EQ(Alice().Timer().Count(), 0);  // the entrance keeps the deploy times, not the player

    // The second is re-routed before its 0.5 s + 0.2 s are up: it restarts with the deploy time alone.
    renderer.events.clear();
    renderer.recordActorLife = true;
    second->RestartDeploy(&other);
    EXPECT_EQ(second->Pos(), other.Pos + second->SquadOffset());
    // The request itself now names the new entrance, although the leader, spawned from the same
    // request, still waits at the first one.
    EXPECT_EQ(request->Entrance, &other);
    EXPECT_EQ(other.DeployingUnits(), std::vector<ActorComp*>{second});
    EXPECT_EQ(renderer.events, std::vector<std::string>{"ProduceStart US_Squad 32768"});

    // (A block empties the old queue before it re-routes; here only the new entrance is ticked.)
    for (int32_t t = 1; t <= 5; ++t) {
        // Sets the clock without running the battle, so nothing but this one entrance moves on.
        // That is why the leader is still producing afterwards.
        bm->SetTick(t);
        other.Tick();
        // Raw 32768 x 10 / 65536 is exactly 5, so ticks 1 to 4 still find the unit producing and
        // tick 5 finishes it.
        EXPECT_EQ(second->HasFlag(UnitFlag::producing), t < 5) << t;
    }
    EXPECT_TRUE(other.DeployingUnits().empty());
    EXPECT_TRUE(leader->HasFlag(UnitFlag::producing));
    EXPECT_EQ(renderer.events.back(), "AppearStart US_Squad 19660 MoveForward");
}

TEST_F(ActorTest, AppearStepOfOneSecondTakesElevenTicks)
{
    // No deploy time: the tank is produced and starts to appear inside the spawn.
    ActorComp* tank = Spawn("US_Tank");
    EXPECT_FALSE(tank->HasFlag(UnitFlag::producing));
    EXPECT_TRUE(tank->HasFlag(UnitFlag::appearing));
    EXPECT_TRUE(tank->NotTargetable());  // appearNoTarget
    EXPECT_TRUE(tank->IsBusy());
    // Ten ticks are not enough for a step of 1.0 s; the eleventh ends it. Targeting and the busy
    // state must change in that same tick.
    for (int32_t i = 0; i < 10; ++i)
        TickActor(tank);
    EXPECT_TRUE(tank->IsDeploying());
    TickActor(tank);
    EXPECT_FALSE(tank->IsDeploying());
    EXPECT_FALSE(tank->NotTargetable());
    EXPECT_FALSE(tank->IsBusy());

    // A queued step keeps it busy although it is active.
    tank->TimeAction().Add(fixfloat::One, nullptr, nullptr, 0);
    EXPECT_TRUE(tank->IsBusy());
}

TEST_F(ActorTest, OverrideHPReplacesTheLevelHP)
{
    auto request = Request("US_Tank", 1);
    request->UnitLevel = 3;
    ActorComp* plain = bm->Command().SpawnActor(request);
    EXPECT_EQ(plain->HP(), 903);
    EXPECT_EQ(plain->MaxHP(), 903);
    EXPECT_EQ(plain->Shield(), 0);

    auto overridden = Request("US_Tank", 1);
    overridden->OverrideHP = 777;
    ActorComp* tank = bm->Command().SpawnActor(overridden);
    EXPECT_EQ(tank->HP(), 777);
    EXPECT_EQ(tank->MaxHP(), 777);
    EXPECT_EQ(tank->preHP(), 777);
    EXPECT_EQ(tank->MaxShield(), 0);
    EXPECT_TRUE(tank->IsFullHP());
    // Writes the field directly, without the damage path and its events, to get a ratio that does
    // not divide evenly: 388 x 65536 / 777 is cut to raw 32725.
    ActorCompAccess::HP(*tank) = 388;
    EXPECT_EQ(tank->HPRatio().RawValue(), 388 * 65536 / 777);
    // A maximum of 0 must give a ratio of zero and not a division by zero.
    ActorCompAccess::MaxHP(*tank) = 0;
    EXPECT_EQ(tank->HPRatio(), fixfloat::Zero);
}

TEST_F(ActorTest, FlagsFollowTheMainWeaponAndTheUnit)
{
    const struct
    {
        const char* unit;
        UnitFlag set;
        UnitFlag clear;
    } cases[] = {
        {"US_Medic", UnitFlag::healer, UnitFlag::supplier | UnitFlag::rotatableBuilding},
        {"US_Truck", UnitFlag::supplier, UnitFlag::healer},
        {"US_Turret", UnitFlag::rotatableBuilding, UnitFlag::healer | UnitFlag::supplier},
        {"US_Squad", UnitFlag::none, UnitFlag::healer | UnitFlag::supplier | UnitFlag::suppliedMember},
    };
    for (const auto& c : cases) {
        const ActorComp* actor = Spawn(c.unit);
        // The squad's row expects no flag to be set, so there is nothing to ask HasFlag for, and
        // the row checks the cleared flags alone.
        if (c.set != UnitFlag::none) {
            EXPECT_TRUE(actor->HasFlag(c.set)) << c.unit;
        }
        EXPECT_FALSE(actor->HasFlag(c.clear)) << c.unit;
    }
    // A request that asks for healing bits does not keep them without a healer weapon.
    auto request = Request("US_Squad", 1);
    // Of the two requested bits, invincible survives the set-up and healer is dropped, because the
    // healer bit depends on the weapon.
    request->UnitFlag = UnitFlag::healer | UnitFlag::invincible;
    const ActorComp* squad = bm->Command().SpawnActor(request);
    EXPECT_FALSE(squad->IsHealer());
    EXPECT_TRUE(squad->IsInvincible());

    const BattlePlayTeam& blue = *bm->GetPlayTeam(BattleTeam::blue);
    EXPECT_TRUE(blue.MainBase()->IsMainBase());
    EXPECT_FALSE(blue.MainBase()->IsBunker());
    EXPECT_TRUE(blue.LeftBunker()->IsBunker());
    EXPECT_TRUE(blue.LeftBunker()->IsBaseBuilding());
    EXPECT_FALSE(blue.LeftBunker()->IsMainBase());
}

// The list is compared in order, so it fixes the sequence in which components are attached as well
// as which ones. Moving one in the set-up breaks this test.
TEST_F(ActorTest, SetupAttachesTheComponentsTheUnitNames)
{
    auto full = MakeUnit("US_Full", UnitType::heavy, 10);
    full->weapon = "W_Rifle";
    full->secondWeapon = "W_Rifle";
    full->lifeDuration = 30.0f;
    full->spawnOnDeathUnit = "US_Squad";
    full->weaponIdOnDeath = "W_Rifle";
    full->trainingUnit = "US_Squad";
    // Spawn finds the unit by its id, so the entry must be in the sheet first.
    sheet->UnitData[full->id] = full;
    const auto types = [](const ActorComp* actor) {
        std::vector<std::type_index> result;
        for (const auto& comp : actor->Container()->Components())
            result.emplace_back(typeid(*comp));
        return result;
    };
    EXPECT_EQ(types(Spawn("US_Full")),
              (std::vector<std::type_index>{typeid(ActorComp), typeid(EffectComp), typeid(MoveComp),
                                            typeid(AttackComp), typeid(SecondAttackComp),
                                            typeid(LifeDurationComp), typeid(SpawnOnDeathComp),
                                            typeid(AttackOnDeathComp), typeid(TrainingCampComp)}));
    const ActorComp* tank = Spawn("US_Tank");  // no weapon: no attack component, still moves
    EXPECT_EQ(types(tank),
              (std::vector<std::type_index>{typeid(ActorComp), typeid(EffectComp), typeid(MoveComp)}));
    EXPECT_EQ(tank->MoveComp()->AttackComp(), nullptr);
    EXPECT_EQ(tank->MoveSteer(), tank->MoveComp()->Steer());
    EXPECT_EQ(tank->Container()->Get<SecondAttackComp>(), nullptr);
    EXPECT_EQ(tank->EffectComp()->Actor(), tank);
}

// Three calls after the clear, besides the one that repeats the current position, give two events:
// the move, and the turn to 90 degrees. Looking at (2, 5) from (2, 3) keeps angle 0 and stays
// silent.
TEST_F(ActorTest, SetPosTellsTheRendererOnlyOfAChange)
{
    ActorComp* tank = Spawn("US_Tank");
    renderer.events.clear();
    renderer.recordActorLife = true;
    tank->SetPos(tank->Pos(), tank->Dir());
    EXPECT_TRUE(renderer.events.empty());
    tank->SetPos(DVector2(fixfloat(2), fixfloat(3)), tank->Dir());
    tank->LookTo(DVector2(fixfloat(2), fixfloat(5)));  // straight ahead along +y: angle 0
    tank->LookTo(fixangle::D90);
    EXPECT_EQ(renderer.events,
              (std::vector<std::string>{"Move US_Tank (2.00, 3.00) 0", "Move US_Tank (2.00, 3.00) 16384"}));
    // The turn has to reach the steering as well, which keeps a direction of its own.
    EXPECT_EQ(tank->MoveSteer()->mDir, fixangle::D90);
}

TEST_F(ActorTest, ImmobilisingEffectsMakeTheUnitSteerAsABuilding)
{
    ActorComp* tank = Spawn("US_Tank");
    EXPECT_EQ(tank->Weight(), SteerWeight::heavy);
    EXPECT_EQ(tank->MoveSteer()->SteerType(), SteerType2::vehicle);
    tank->OnEffectAttach("P_Other");
    EXPECT_EQ(tank->Weight(), SteerWeight::heavy);
    // A broken track changes the weight and leaves the steer type alone. It has to be tried before
    // the stop effect, whose steer type outlasts the effect and would spoil the vehicle check
    // here.
    tank->OnEffectAttach("P_TrackBroken");
    EXPECT_EQ(tank->Weight(), SteerWeight::building);
    EXPECT_EQ(tank->MoveSteer()->SteerType(), SteerType2::vehicle);
    tank->OnEffectDetach("P_TrackBroken");
    EXPECT_EQ(tank->Weight(), SteerWeight::heavy);

    tank->OnEffectAttach("A_P2640_Stop");
    EXPECT_EQ(tank->Weight(), SteerWeight::building);
    EXPECT_EQ(tank->MoveSteer()->SteerType(), SteerType2::rotateOnly);
    tank->OnEffectDetach("A_P2640_Stop");
    EXPECT_EQ(tank->Weight(), SteerWeight::heavy);
    EXPECT_EQ(tank->MoveSteer()->SteerType(), SteerType2::rotateOnly);  // not restored

    EXPECT_EQ(Spawn("US_Turret")->MoveSteer()->SteerType(), SteerType2::rotateOnly);
}

TEST_F(ActorTest, FieldKeyNamesTheActor)
{
    ActorComp* tank = Spawn("US_Tank");
    // The key is 3 + 256 + 458752 = 0x70103. The debug name is joined from team, unit id and the
    // number 7.
    tank->SetFieldKey(3 + (1 << 8) + (7 << 16), 7);
    EXPECT_EQ(tank->FieldKey, 0x70103);
    EXPECT_EQ(tank->DebugName, "blue_US_Tank_7");
    EXPECT_EQ(tank->PlayerFilter(), TargetFilter::player_0);
}

TEST_F(ActorTest, OverriddenEffectsComeFromAnotherActor)
{
    ActorComp* tank = Spawn("US_Tank");
    EffectComp* base = bm->GetPlayTeam(BattleTeam::blue)->MainBase()->EffectComp();
    // The tank's own effect component leaves its container, which shrinks from three components to
    // two. Effects are then reached through EffectComp(), while a container lookup gives null.
    tank->OverrideEffectComp(base);
    EXPECT_EQ(tank->EffectComp(), base);
    EXPECT_EQ(tank->Container()->Get<EffectComp>(), nullptr);
    EXPECT_EQ(tank->Container()->Components().size(), 2u);  // actor and movement
}

// The calls are counted, not stored as a yes or no: true, true, false, false counts 1, 2, 1, 0,
// and the unit can be targeted again only at 0. A caller that sets it must release it once.
TEST_F(ActorTest, NotTargetableCountsPairedCalls)
{
    ActorComp* squad = Spawn("US_Squad");
    squad->SetNotTargetable(true);
    squad->SetNotTargetable(true);
    squad->SetNotTargetable(false);
    EXPECT_TRUE(squad->NotTargetable());
    squad->SetNotTargetable(false);
    EXPECT_FALSE(squad->NotTargetable());
}

}  // namespace
}  // namespace Torka
