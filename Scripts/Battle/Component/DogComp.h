// The component of a dog handler's dog (a unit whose main weapon attacks as an animal). It stays at its
// handler's heel, runs at enemies it can see, comes back when it strays beyond its view range, and
// leaves the field through the nearest side or back entrance once its handler is dead. It plugs into
// the attack component as its target logic and into the movement component as its goal logic.
#pragma once

#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/Component/AttackComp.h"
#include "Scripts/Battle/Component/BattleComponent.h"
#include "Scripts/Battle/Component/MoveComp.h"
#include "Scripts/Battle/Cooltime.h"
#include "Scripts/Battle/MovingPos.h"

#include <cstdint>

namespace Torka {

class DogComp : public BattleComponent, public AttackComp::IAttackLogic, public MoveComp::IMoveLogic
{
public:
    // 1.2 truncated: the distance of the dog's place beside its handler.
    static constexpr OstrelLib::fixfloat FollowDist = OstrelLib::fixfloat::FromFloat(1.2f);

    // The handler is the leader of the squad of the dog's primary spawn at this moment; the dog drops the
    // squad's assault and deploy orders.
    void Init() override;

    // No target, and true, once the handler is dead (the dog stops attacking); false otherwise, so the
    // attack component chooses as usual.
    bool QueryTarget(WeaponInst* weapon, OstrelLib::fixfloat atkRange, ActorComp*& target) override;
    // The goal of this tick; at heel the dog walks at most one faster than its handler.
    MovingPos GetTargetPos() override;

    ActorComp* DogHandler() const { return mDogHandler; }
    bool ReturnToHandler() const { return mReturnToHandler; }
    const MovingPos& ExitPos() const { return mExitPos; }

    ActorComp* mDogHandler = nullptr;
    Torka::MoveComp* mMoveComp = nullptr;
    Torka::AttackComp* mAttackComp = nullptr;
    TickCooltime mUpdateTargetCool{3, true, false};
    MovingPos mVisibleTargetPos;
    MovingPos mExitPos;
    bool mReturnToHandler = false;
    int32_t mMemberIndex = 0;

private:
    bool HandlerDead() const;
    MovingPos GetTargetPosAndSpeed(bool& run);
    // The heel place beside the handler, on the dog's side; the other side, then behind, when blocked.
    MovingPos GetFollowPos();
    // The exit 5 inside the nearest side entrance or 8 inside a back one; the dog dies on reaching it.
    MovingPos GetExitPos();
    // No blocking box nearer to the goal than 0.5.
    bool IsValidFollowPos(const MovingPos& pos) const;
};

}  // namespace Torka
