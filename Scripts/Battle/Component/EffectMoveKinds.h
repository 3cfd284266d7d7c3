// Movement kinds: gathering at a flag actor's assembly point, patrolling back and forth (the
// computer-controlled units of the tank-ace mode), switching to rush driving once free, and retreating to
// the map's retreat point. `value` is the float of the actor's level, `value2` its text, `value3` the
// row's one text.
#pragma once

#include "Externals/OstrelLib/DVector.h"
#include "Scripts/Battle/Component/EffectInst.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <cstdint>

namespace Torka {

// Sends the actor to its squad's point at the flag actor that attached the effect (the attacker of its
// param): the flag's assembly gives the point (range value, front pivot value2), the member's squad
// offset is added. The assembly ends when the flag dies or the effect ends; a refresh after the flag's
// death starts anew at the new attacker. Without an attacker the effect does nothing.
class Effect_assemble final : public EffectInst
{
public:
    void Init() override;
    void Tick() override;
    void OnReattach() override;
    void Close() override;

    ActorComp* mFlagActor = nullptr;
};

// Waits value seconds, walks to a random point at least 3 x value2 away and back, waiting value seconds
// at each end; after each round trip it runs to the tank ace, or else to the point opposite its origin
// through the field centre. Every fifth second it may chase the tank ace when someone attacks it. The
// draws come from the battle machine's patrol generator, never from the battle's own.
class Effect_patrol final : public EffectInst
{
public:
    static constexpr float ChasingTime = 5.0f;
    // Random points tried before the patrol keeps its own position.
    static constexpr int32_t RandomPosTries = 64;

    void Init() override;
    void Tick() override;
    // The flag that makes the movement follow the patrol point.
    void Gather(EffectGatherContext& ctx) override { ctx.SetTrue(); }

    // The first actor of the field that is the tank ace, or none.
    ActorComp* FindPlayerActor() const;
    // A point within 3 x value2 of the actor on either axis, inside x [-13, 13] and y [-24, 24], at least
    // 3 x value2 away; two draws a try. After RandomPosTries tries without one: the actor's position.
    OstrelLib::DVector2 GetRandomPos();
    // Every ChasingTime seconds: whether some actor targets the tank ace, and then a draw of one half.
    bool CheckPlayerAttack();

    float mChasingTime = ChasingTime;
    float mWaitTime = 0;
    float mDataValue2 = 0;
    OstrelLib::DVector2 mPatrolPos;
    OstrelLib::DVector2 mOriginPos;
    int32_t mPatrolCount = 0;
    bool mStop = false;
    bool mForward = true;
};

// Rush driving once the actor is free: as soon as it has neither an assault target nor a deploy marking.
class Effect_moveRush final : public EffectInst
{
public:
    void Tick() override;

    bool mNeedRush = false;

protected:
    void Apply() override { mNeedRush = true; }
};

// Each application sends the actor to the map's retreat point (negated unless the team of value3, ally
// when empty, is blue), dropping its spawn actions and pending attack; the arrive effect value2 is
// attached when it gets there.
class Effect_retreat final : public EffectInst
{
public:
    void Init() override;

    BattleTeam mTargetTeam = BattleTeam::none;

protected:
    void Apply() override;
};

}  // namespace Torka
