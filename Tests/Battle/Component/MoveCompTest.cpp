/*
 * Runs units in a started battle and checks where their movement component sends them: back home
 * when idle, to an assault target, to a deploy marking, or nowhere when unarmed or busy. The
 * fixture constructor tunes speeds and weapons in the datasheet, and units are then spawned
 * through the battle's command object. Some tests order an assault and read the outcome at once.
 * Others advance the battle through one shared tick counter and compare positions afterwards.
 */
#include "Battle/ActorTestFixture.h"

#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/Component/TimeAction.h"
#include "Scripts/Battle/SpawnData.h"
#include "Tests/Battle/ActorCompAccess.h"

#include <gtest/gtest.h>

namespace Torka {
namespace {

using OstrelLib::DVector2;
using OstrelLib::fixangle;
using OstrelLib::fixfloat;

DVector2 Pt(float x, float y)
{
    return DVector2(fixfloat::FromFloat(x), fixfloat::FromFloat(y));
}

class MoveCompTest : public Test::ActorTest
{
protected:
    MoveCompTest()
    {
        auto squad = sheet->UnitData.at("US_Squad");
        squad->moveSpeed = 2;
        squad->rotateSpeed = 180;
        auto medic = sheet->UnitData.at("US_Medic");
        medic->moveSpeed = 2;
        medic->steerWeight2 = SteerWeight::human;
        sheet->UnitData.at("US_Tank")->moveSpeed = 3;
        auto rifle = sheet->WeaponData.at("W_Rifle");
        // Maximum 5 plus extra 1 gives the reach of 6 from which the assault test computes its
        // expected range.
        rifle->atkRangeMax = 5;
        rifle->extraAtkRange = 1;
        // The mask holds infantry and light alone, which leaves the tank as a target this rifle
        // cannot hit.
        rifle->targetTypes = static_cast<UnitTypeBits>(static_cast<int32_t>(UnitTypeBits::infantry) |
                                                       static_cast<int32_t>(UnitTypeBits::light));
        sheet->WeaponData.at("W_Heal")->targetTeam = TargetTeam::ally;
    }

    ActorComp* Enemy(const char* unitId, DVector2 pos)
    {
        auto spawn = std::make_shared<SpawnData>(bm->GetPlayer(1), sheet->UnitData.at(unitId).get(), 1, 1);
        spawn->SetSpawnPos(pos);
        return bm->Command().SpawnActor(spawn);
    }
    // Runs up to and including tick `last`, continuing from earlier calls: TickUntil(30) followed
    // by TickUntil(35) runs ticks 31 to 35. A tick already reached runs nothing.
    void TickUntil(int32_t last)
    {
        while (mTick < last)
            bm->Tick(++mTick, {});
    }
    // Number of the last tick run; it has to grow by one per battle tick, so tests advance through
    // TickUntil.
    int32_t mTick = 0;
};

TEST_F(MoveCompTest, UnitWithoutWeaponNeverMovesByItself)
{
    auto tankRequest = Request("US_Tank", 1);
    tankRequest->SetSpawnPos(Pt(-3, -10), fixangle::D0, fixfloat::Zero, AppearMode::MoveForward);
    ActorComp* tank = bm->Command().SpawnActor(tankRequest);
    // The armed squad is the control: it appears in the same mode, so the tank's standing still
    // comes from its missing attack component.
    auto squadRequest = Request("US_Squad", 1);
    squadRequest->SetSpawnPos(Pt(3, -10), fixangle::D0, fixfloat::Zero, AppearMode::MoveForward);
    ActorComp* rifleman = bm->Command().SpawnActor(squadRequest);

    TickUntil(40);
    EXPECT_EQ(tank->MoveComp()->AttackComp(), nullptr);
    EXPECT_EQ(tank->Pos(), Pt(-3, -10));
    EXPECT_FALSE(tank->MoveSteer()->IsMoving());
    EXPECT_NE(rifleman->Pos(), Pt(3, -10));  // the armed unit drives out and walks on
}

TEST_F(MoveCompTest, IdleHealerWalksBackAfterMoreThanTwentyTicks)
{
    ActorComp* medic = Spawn("US_Medic");
    ASSERT_TRUE(medic->IsHealer());
    MoveComp& move = *medic->MoveComp();
    int32_t returnedAt = -1;
    DVector2 before;
    for (int32_t t = 1; t <= 80 && returnedAt < 0; ++t) {
        // Taken before each tick, because the expected return point below is computed from where
        // the healer stood before the tick that set its target.
        before = medic->Pos();
        TickUntil(t);
        if (move.TargetPos().IsMove()) {
            returnedAt = t;
        } else if (!medic->IsDeploying() && move.LastStoppedTick() > 0) {
            // The wait must exceed 20 ticks, but with a check every third tick it may be noticed
            // at 21, 22 or 23. A healer still waiting has therefore been idle for 22 at most.
            EXPECT_LE(t - move.LastStoppedTick(), 20 + 2) << t;  // the fallback runs every third tick
        }
    }
    ASSERT_GT(returnedAt, 0);
    const int32_t idle = returnedAt - move.LastStoppedTick();
    EXPECT_GT(idle, 20);
    EXPECT_LE(idle, 23);
    // Two short of (0, -13) on the line towards the healer.
    const DVector2 home(fixfloat::Zero, fixfloat(-13));
    DVector2 d = before - home;
    d.Normalize();
    // For example, a healer straight ahead at (0, -8) gives the direction (0, 1) and the target
    // (0, -11).
    EXPECT_EQ(move.TargetPos().Vector, home + d * fixfloat(2));
}

TEST_F(MoveCompTest, AssaultRangesAndTargetsThatEndItAtOnce)
{
    ActorComp* rifleman = Spawn("US_Squad");
    MoveComp& move = *rifleman->MoveComp();

    move.AssaultTo(MovingPos::Make(Pt(0, 5), MovingPos::Flags::Move), "", false);
    EXPECT_TRUE(move.IsAssaulting());
    EXPECT_EQ(move.AssaultRange(), fixfloat(3));  // a point

    ActorComp* soldier = Enemy("US_Squad", Pt(0, 8));
    move.AssaultTo(MovingPos::Make(soldier, MovingPos::Flags::Move), "", false);
    const fixfloat weaponRange = fixfloat::FromFloat(6.0f) * MoveComp::AssaultRangeRatio;
    EXPECT_EQ(move.AssaultingPos().Actor, soldier);
    EXPECT_EQ(move.AssaultRange(), weaponRange);

    // A tank the rifle cannot hit becomes a point at its position, but keeps the weapon's range.
    ActorComp* tank = Enemy("US_Tank", Pt(2, 8));
    move.AssaultTo(MovingPos::Make(tank, MovingPos::Flags::Move), "", false);
    EXPECT_EQ(move.AssaultingPos().Actor, nullptr);
    // No tick runs between the order and this check, so the tank still stands where the point was
    // taken.
    EXPECT_EQ(move.AssaultingPos().Vector, tank->Pos());
    EXPECT_EQ(move.AssaultRange(), weaponRange);

    // A dead target cancels the running assault and sets nothing.
    ActorCompAccess::HP(*soldier) = 0;
    // The assault on the tank's position is still running here, so the check below proves a
    // cancellation.
    move.AssaultTo(MovingPos::Make(soldier, MovingPos::Flags::Move), "", false);
    EXPECT_FALSE(move.IsAssaulting());
    EXPECT_TRUE(move.ShowAimLine());
}

TEST_F(MoveCompTest, StopUntilTimeoutKeepsTheAimLineUntilCancelled)
{
    ActorComp* rifleman = Spawn("US_Squad");
    MoveComp& move = *rifleman->MoveComp();
    move.AssaultTo(MovingPos::Make(Pt(0, 5), MovingPos::Flags::Move), "", fixfloat(5), "", true, false);
    // Must be an ASSERT: it leaves the test before an empty optional would be dereferenced.
    ASSERT_TRUE(move.AssaultAimLinePos().has_value());
    EXPECT_EQ(*move.AssaultAimLinePos(), Pt(0, 5));
    move.CancelAssault();
    EXPECT_FALSE(move.AssaultAimLinePos().has_value());
    EXPECT_TRUE(move.ShowAimLine());
}

TEST_F(MoveCompTest, SpawnOnArriveMarkingIsReachedWithinAFifth)
{
    // Set before the spawn, since the marking is already turned into an assault when SpawnActor
    // returns.
    sheet->UnitData.at("US_Squad")->spawnOnArriveUnit = "US_Tank";
    auto request = Request("US_Squad", 1);
    request->DeployMarking = MovingPos::Make(Pt(0, 0), MovingPos::Flags::Move);
    ActorComp* rifleman = bm->Command().SpawnActor(request);
    MoveComp& move = *rifleman->MoveComp();
    EXPECT_TRUE(move.IsAssaulting());
    // A fifth in fixed point: 0.2 x 65536 = 13107.2, truncated to raw 13107.
    EXPECT_EQ(move.AssaultRange(), fixfloat::FromValue(13107));
    EXPECT_TRUE(move.DeployMarking().IsEmpty());
}

TEST_F(MoveCompTest, PlainMarkingBecomesTheDeployMarkingAndIsReached)
{
    auto request = Request("US_Squad", 1);
    request->DeployMarking = MovingPos::Make(Pt(1, -6), MovingPos::Flags::Move);
    ActorComp* rifleman = bm->Command().SpawnActor(request);
    MoveComp& move = *rifleman->MoveComp();
    int32_t arrived = 0;
    DVector2 arrivedAt;
    // Registered before the first tick so that the arrival cannot be missed. The position is
    // stored inside the handler because ticking goes on to 60 and the unit may have moved by then.
    move.ArriveDeployMarking.Add([&] {
        ++arrived;
        arrivedAt = rifleman->Pos();
    });
    ASSERT_TRUE(move.DeployMarking().IsMove());
    TickUntil(60);
    EXPECT_TRUE(move.DeployMarking().IsEmpty());
    EXPECT_EQ(arrived, 1);
    EXPECT_TRUE(move.ArriveDeployMarking.Empty());             // one-shot
    EXPECT_LT((arrivedAt - Pt(1, -6)).Length(), fixfloat(1));  // within max(hit radius, 1)
}

TEST_F(MoveCompTest, BusyUnitIsHeldInPlaceUntilItsTimedActionEnds)
{
    ActorComp* rifleman = Spawn("US_Squad");
    TickUntil(30);
    ASSERT_FALSE(rifleman->IsDeploying());
    // Without this the later checks would prove nothing, as a unit already at rest also keeps its
    // position.
    ASSERT_TRUE(rifleman->MoveSteer()->IsMoving());  // on its way to the enemy base

    // A second is raw 65536 and a tick takes off raw 6553: ten ticks leave raw 6 and the eleventh
    // ends the action. Added after tick 30, it covers tick 35 and is over well before tick 45.
    rifleman->TimeAction().Add(fixfloat(1), {}, {}, 400);  // 11 ticks
    const DVector2 held = rifleman->Pos();
    TickUntil(35);
    EXPECT_EQ(rifleman->Pos(), held);
    EXPECT_FALSE(rifleman->MoveSteer()->IsMoving());
    EXPECT_EQ(rifleman->MoveSteer()->Speed(), fixfloat::Zero);
    TickUntil(45);
    EXPECT_NE(rifleman->Pos(), held);
}

}  // namespace
}  // namespace Torka
