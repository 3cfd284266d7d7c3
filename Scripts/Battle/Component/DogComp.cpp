/*
 * Drives a dog that accompanies a handler by installing itself as the move and attack logic of its
 * actor. Movement asks GetTargetPos, which takes the first goal that applies: the exit once the
 * handler is dead, an attack target, a halt during deployment, the way back to the handler, a
 * visible target, then a place at heel. Init must run first, as it finds the handler and the
 * components used here.
 */
#include "Scripts/Battle/Component/DogComp.h"

#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/Battle/BattleRenderer.h"
#include "Scripts/Battle/Component/ActorComp.h"
#include "Scripts/Battle/Component/ActorParty.h"
#include "Scripts/Battle/Component/MoveSteer.h"
#include "Scripts/Battle/SpawnData.h"
#include "Scripts/Share/BattleDatasheet.h"

namespace Torka {

using OstrelLib::DVector2;
using OstrelLib::fixfloat;

namespace {

// 0.5: a blocking box this near makes a heel place unusable.
constexpr fixfloat BlockedDist = fixfloat::Half;
// Raw 6553: within about 0.32 of the exit the dog has left the field.
constexpr fixfloat ExitReachSq = fixfloat::FromValue(6553);

}  // namespace

void DogComp::Init()
{
    ActorComp* dog = Actor();
    const ActorParty* party = dog->Party();
    const SpawnData* spawn = party ? party->mSpawnData.get() : nullptr;
    // The handler leads the party of the primary spawn, so that party must exist by now; otherwise
    // the dog stays without a handler for good.
    if (spawn && spawn->PrimarySpawn && spawn->PrimarySpawn->SpawnedParty)
        mDogHandler = spawn->PrimarySpawn->SpawnedParty->Leader();
    mMoveComp = dog->MoveComp();
    mAttackComp = dog->Get<Torka::AttackComp>();
    if (mMoveComp)
        mMoveComp->SetMoveLogic(this);
    if (mAttackComp)
        mAttackComp->SetAttackLogic(this);
    mUpdateTargetCool = TickCooltime(3, true, false);
    if (mMoveComp) {
        mMoveComp->CancelAssault();
        mMoveComp->CancelDeployMarking();
    }
    mMemberIndex = spawn ? spawn->SpawnIndex : 0;
}

bool DogComp::HandlerDead() const
{
    // A dog without a handler (not spawned with one) acts as one whose handler has fallen.
    return !mDogHandler || mDogHandler->IsDead();
}

bool DogComp::QueryTarget(WeaponInst* /*weapon*/, fixfloat /*atkRange*/, ActorComp*& target)
{
    // No target is handed out in either case; the result tells just whether the handler is gone.
    target = nullptr;
    return HandlerDead();
}

MovingPos DogComp::GetTargetPos()
{
    bool run = true;
    const MovingPos goal = GetTargetPosAndSpeed(run);
    if (MoveSteer* steer = Actor()->MoveSteer()) {
        // Set on each call, so a heel speed does not linger once the dog runs again. At heel, a
        // handler speed of 3 gives the dog 4, enough to catch up.
        fixfloat speed = fixfloat::Zero;
        if (!run && mDogHandler && mDogHandler->UnitData())
            speed = fixfloat::FromFloat(mDogHandler->UnitData()->moveSpeed + 1.0f);
        steer->SetOverrideMaxSpeed(speed);
    }
    return goal;
}

MovingPos DogComp::GetTargetPosAndSpeed(bool& run)
{
    run = true;
    // Must come first: it also covers a null handler, which the code below dereferences.
    if (HandlerDead())
        return GetExitPos();
    if (mMoveComp) {
        const MovingPos attack = mMoveComp->GetAttackTargetPos();
        if (attack.IsValid())
            return attack;
    }
    ActorComp* dog = Actor();
    if (dog->IsDeploying() || mDogHandler->IsDeploying()) {
        BM().Renderer()->OnActorMovingChanged(dog, false);
        return MovingPos::Stop;
    }
    // Between refreshes the last visible target is reused. The cooldown stands first in the
    // condition, so it advances even without a move component.
    if (mUpdateTargetCool.Tick() && mMoveComp) {
        mVisibleTargetPos = mMoveComp->GetVisibleTargetPos();
        if (mVisibleTargetPos.IsEmpty())
            mReturnToHandler = true;
    }
    const fixfloat d = (mDogHandler->Pos() - dog->Pos()).LengthSq();
    // Two distances keep the dog from wavering. With a view range of 10 it turns back at distance
    // 10, then ignores visible targets until it is nearer than twice FollowDist. Squares are
    // compared, which avoids a root.
    if (mReturnToHandler) {
        const fixfloat near = FollowDist * 2;
        if (d >= near * near)
            return MovingPos::Make(mDogHandler, MovingPos::Flags::Move);
        mReturnToHandler = false;
    } else {
        // Without unit data the range is 0, so any distance sends the dog back.
        const fixfloat view =
            dog->UnitData() ? fixfloat::FromFloat(dog->UnitData()->viewRange) : fixfloat::Zero;
        if (d >= view * view) {
            mReturnToHandler = true;
            return MovingPos::Make(mDogHandler, MovingPos::Flags::Move);
        }
    }
    if (mVisibleTargetPos.IsValid())
        return mVisibleTargetPos;
    run = false;
    return GetFollowPos();
}

bool DogComp::IsValidFollowPos(const MovingPos& pos) const
{
    MoveSteer* steer = Actor()->MoveSteer();
    if (!steer)
        return true;
    const auto nearest = steer->QueryNearestBounds(pos.Pos());
    return !(nearest.Bounds && nearest.Distance < BlockedDist);
}

MovingPos DogComp::GetFollowPos()
{
    const DVector2 right = mDogHandler->Dir().RightVector();
    const fixfloat dot = (Actor()->Pos() - mDogHandler->Pos()).Dot(right);
    // The dog keeps to the side of the handler it is already on; exactly in line gives 0 and no
    // sideways offset.
    const int32_t side = dot > fixfloat::Zero ? 1 : dot < fixfloat::Zero ? -1 : 0;
    const fixfloat x = FollowDist * side;
    const fixfloat y = mMemberIndex == 2 ? fixfloat::Zero : FollowDist;
    MovingPos goal = MovingPos::Make(mDogHandler, MovingPos::Flags::MoveToOffset);
    goal.FollowOffset = DVector2(x, y);
    if (IsValidFollowPos(goal))
        return goal;
    // Tries the mirrored side next. The last place, on the handler's axis, is returned without a
    // check, so there is always a goal.
    goal.FollowOffset = DVector2(-x, y);
    if (IsValidFollowPos(goal))
        return goal;
    goal.FollowOffset = DVector2(fixfloat::Zero, -y);
    return goal;
}

MovingPos DogComp::GetExitPos()
{
    ActorComp* dog = Actor();
    // The exit is chosen once and kept, so the dog does not switch as it moves. If no entrance is
    // found, nothing is stored and the next call searches again.
    if (mExitPos.IsEmpty()) {
        const BattleMapDesign& map = BM().MapDesign();
        const auto entrances = map.GetEntrance(BattleTeam::both, {MapItemType::side, MapItemType::back});
        const MapEntrance* exit = BattleMapDesign::GetNearestEntrance(entrances, dog->Pos());
        if (!exit)
            return MovingPos::Stop;
        // The goal lies beyond the entrance, against its direction: a back entrance at (0, 20)
        // facing (0, -1) gives (0, 28).
        const fixfloat inside = exit->LinkTo == MapItemType::back ? fixfloat(8) : fixfloat(5);
        mExitPos = MovingPos::Make(exit->Pos - exit->Dir.Vector() * inside, MovingPos::Flags::Move);
    }
    // Arrival ends the dog through MakeDeath, and the goal is still returned for this call.
    if ((mExitPos.Pos() - dog->Pos()).LengthSq() < ExitReachSq)
        dog->MakeDeath(false);
    return mExitPos;
}

}  // namespace Torka
