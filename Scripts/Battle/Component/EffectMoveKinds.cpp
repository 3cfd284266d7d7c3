/*
 * Turns four effect kinds into movement orders. Assembling and retreating hand the actor's
 * MoveComp a position once and leave it to drive there, while patrolling renews its patrol point
 * or deploy marking tick by tick, and rushing switches the MoveSteer instead. The patrol is a loop
 * of wait, walk out, wait, walk back, wait and run to a target, steered by mWaitTime, mForward and
 * mPatrolCount. An actor without a MoveComp gets no movement order from any of them.
 */
#include "Scripts/Battle/Component/EffectMoveKinds.h"

#include "Externals/OstrelLib/LRandom.h"
#include "Externals/OstrelLib/LUtil.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Battle/BattleField.h"
#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/AssembleComp.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/AttackMethod.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/MovingPos.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;

namespace {

constexpr float ArriveRange = 0.5f;

}  // namespace

// ---- assemble ----------------------------------------------------------------------------------------

void Effect_assemble::Init()
{
    mFlagActor = mParam.Attacker;
    MoveComp* move = mActor->MoveComp();
    if (!mFlagActor || !move)
        return;
    AssembleComp* assemble = mFlagActor->GetOrAttach<AssembleComp>();
    const fixfloat range = fixfloat::FromFloat(DataValue());
    const fixfloat frontPivot = fixfloat::FromFloat(OstrelLib::LUtil::ParseFloat(DataValue2(), 0.0f));
    const DVector2 point = assemble->GetAssemblePos(mActor->Party(), range, frontPivot);
    move->SetAssemblePos(MovingPos::Make(point + mActor->SquadOffset(), MovingPos::Flags::Move));
}

void Effect_assemble::Tick()
{
    MoveComp* move = mActor->MoveComp();
    if (!mFlagActor || !move)
        return;
    if (mFlagActor->IsAlive()) {
        move->UpdateAssemblePos();
        return;
    }
    // Emptying the position releases the actor, and the null flag records that: later ticks and
    // Close then leave the MoveComp alone, and a refresh may pick a new flag.
    move->SetAssemblePos(MovingPos::Empty);
    mFlagActor = nullptr;
}

void Effect_assemble::OnReattach()
{
    // Reattach stores the new param before this call, so Init reads the new attacker. While the
    // present flag is set, a refresh by another actor changes neither flag nor point.
    if (!mFlagActor)
        Init();
}

void Effect_assemble::Close()
{
    if (mFlagActor && mActor->MoveComp())
        mActor->MoveComp()->SetAssemblePos(MovingPos::Empty);
}

// ---- patrol ------------------------------------------------------------------------------------------

void Effect_patrol::Init()
{
    mWaitTime = DataValue();
    mChasingTime = ChasingTime;
    mDataValue2 = OstrelLib::LUtil::ParseFloat(DataValue2(), 0.0f);
    mStop = false;
    mForward = true;
    mPatrolCount = 0;
}

void Effect_patrol::Tick()
{
    MoveComp* move = mActor->MoveComp();
    if (!move)
        return;
    // A busy actor freezes both countdowns. Clearing mStop makes the next waiting tick take a new
    // origin and patrol point from wherever the actor stands by then.
    if (mActor->IsBusy()) {
        mStop = false;
        return;
    }
    mWaitTime -= MoveComp::TickSeconds;
    if (mWaitTime >= 0.0f) {
        move->SetPatrolPos(mActor->Pos());
        // Only the first waiting tick after Init or a busy spell draws the points. mStop stays
        // true over the later waits, so the way back leads to the same origin.
        if (!mStop) {
            mOriginPos = mActor->Pos();
            mPatrolPos = GetRandomPos();
            mStop = true;
        }
        return;
    }
    // Reached only while not waiting, so the chase countdown stands still during waits. A chase
    // marks the ace for this tick only; the next tick resumes the patrol state, which was left
    // untouched.
    if (CheckPlayerAttack()) {
        if (ActorComp* ace = FindPlayerActor()) {
            move->SetDeployMarking(ace->Pos());
            return;
        }
    }
    const fixfloat arrive = fixfloat::FromFloat(ArriveRange);
    if (mPatrolCount <= 0) {
        if (mForward) {
            move->SetPatrolPos(mPatrolPos);
            if (move->CheckPointArrival(mPatrolPos, arrive)) {
                mForward = false;
                mWaitTime = DataValue();
            }
        } else {
            move->SetPatrolPos(mOriginPos);
            if (move->CheckPointArrival(mOriginPos, arrive)) {
                mForward = true;
                mWaitTime = DataValue();
                // Counts the finished round trip. After the wait just set, the count of 1 sends
                // the actor past the walking branch to the run at the target.
                ++mPatrolCount;
            }
        }
        return;
    }
    const ActorComp* ace = FindPlayerActor();
    // The ace is looked up again on each tick, so the marking follows it. Without one, an origin
    // of (3, -10) gives the target (-3, 10).
    const DVector2 target = ace ? ace->Pos() : -mOriginPos;
    move->SetDeployMarking(target);
    if (move->CheckPointArrival(target, arrive)) {
        mWaitTime = DataValue();
        mPatrolCount = 0;
        // The next patrol is based where the run ended, not at the old origin.
        mOriginPos = mActor->Pos();
        mPatrolPos = GetRandomPos();
    }
}

bool Effect_patrol::CheckPlayerAttack()
{
    mChasingTime -= MoveComp::TickSeconds;
    if (mChasingTime > 0.0f)
        return false;
    mChasingTime = ChasingTime;
    BattleMachine& bm = mActor->BM();
    BattleMachine::ActorList actors = bm.AcquireActorList();
    bm.Field().QueryAllActors(actors);
    const bool attacked = std::any_of(actors.begin(), actors.end(), [](const ActorComp* actor) {
        const AttackComp* attack = actor->Get<AttackComp>();
        return attack && attack->Target() && attack->Target()->IsDozadiRid();
    });
    bm.ReleaseActorList(std::move(actors));
    // The draw happens only when someone is attacking the ace, so a quiet check takes nothing from
    // the patrol generator.
    return attacked && bm.PatrolRandom().Dice(0.5f);
}

ActorComp* Effect_patrol::FindPlayerActor() const
{
    BattleMachine& bm = mActor->BM();
    BattleMachine::ActorList actors = bm.AcquireActorList();
    bm.Field().QueryAllActors(actors);
    const auto found =
        std::find_if(actors.begin(), actors.end(), [](const ActorComp* a) { return a->IsDozadiRid(); });
    ActorComp* ace = found != actors.end() ? *found : nullptr;
    bm.ReleaseActorList(std::move(actors));
    return ace;
}

DVector2 Effect_patrol::GetRandomPos()
{
    OstrelLib::LRandom::Inst& random = mActor->BM().PatrolRandom();
    const float ownX = static_cast<float>(mActor->Pos().X);
    const float ownY = static_cast<float>(mActor->Pos().Y);
    // With value2 = 2 the reach is 6: an offset of (4, 5) is about 6.4 long and accepted, (4, 4)
    // is about 5.7 and rejected. Accepted points thus lie in the corners of the square around the
    // actor.
    const float reach = 3.0f * mDataValue2;
    for (int32_t i = 0; i < RandomPosTries; ++i) {
        // Clamped before the distance test, so the test holds for the final point. Near a border
        // many tries fail, and a reach beyond the field's diagonal of about 54.6 fails them all
        // from inside the field.
        const float x = std::clamp(random.RandFloat(ownX - reach, ownX + reach), -13.0f, 13.0f);
        const float y = std::clamp(random.RandFloat(ownY - reach, ownY + reach), -24.0f, 24.0f);
        const float dx = x - ownX;
        const float dy = y - ownY;
        if (std::sqrt(dx * dx + dy * dy) >= reach)
            return DVector2(fixfloat::FromFloat(x), fixfloat::FromFloat(y));
    }
    return mActor->Pos();
}

// ---- moveRush ----------------------------------------------------------------------------------------

void Effect_moveRush::Tick()
{
    // Each application arms one switch. It stays armed while an assault or a deploy marking is
    // under way, and is used up once the rush mode is set.
    if (!mNeedRush)
        return;
    MoveComp* move = mActor->MoveComp();
    if (!move || !mActor->MoveSteer())
        return;
    if (move->IsAssaulting() || move->DeployMarking().IsValid())
        return;
    mActor->MoveSteer()->SetRushMode(true);
    mNeedRush = false;
}

// ---- retreat -----------------------------------------------------------------------------------------

void Effect_retreat::Init()
{
    TargetTeam target = OstrelLib::LUtil::ParseEnum<TargetTeam>(DataValue3());
    if (target == TargetTeam::none)
        target = TargetTeam::ally;
    // The team is relative to the actor's own and is fixed here, once, for all later applications.
    mTargetTeam = static_cast<BattleTeam>(BattleExtension::Target(mActor->Team(), target));
}

void Effect_retreat::Apply()
{
    DVector2 p = mActor->BM().MapDesign().GetMapDesignItemVector(MapItemType::retreat);
    // The map holds the point as seen by blue; the other side uses its mirror image through the
    // centre, so (2, -20) becomes (-2, 20).
    if (mTargetTeam != BattleTeam::blue)
        p = -p;
    if (mActor->Party())
        mActor->Party()->CancelSpawn();
    AttackMethod::CancelPendingAttack(mActor);
    if (MoveComp* move = mActor->MoveComp())
        move->AssaultTo(MovingPos::Make(p, MovingPos::Flags::Move), std::string(),
                        MoveComp::MaxAssaultDuration, DataValue2(), false, false);
}

}  // namespace Torka
