// Direct access to an actor's state for tests and benchmarks that build actors by hand or put one in a
// state (dead, hurt, moved) without the operations that lead there. The battle itself writes this state
// only through ActorComp's own operations.
#pragma once

#include "Scripts/Battle/Component/ActorComp.h"

#include <cstdint>
#include <memory>

namespace Torka {

struct ActorCompAccess
{
    static ActorParty*& Party(ActorComp& a) { return a.mParty; }
    static OstrelLib::DVector2& Pos(ActorComp& a) { return a.mPos; }
    static OstrelLib::fixangle& Dir(ActorComp& a) { return a.mDir; }
    static int32_t& Level(ActorComp& a) { return a.mLevel; }
    static int32_t& HP(ActorComp& a) { return a.mHP; }
    static int32_t& PreHP(ActorComp& a) { return a.mPreHP; }
    static int32_t& MaxHP(ActorComp& a) { return a.mMaxHP; }
    static Torka::UnitFlag& UnitFlag(ActorComp& a) { return a.mUnitFlag; }
    static int32_t& Shield(ActorComp& a) { return a.mShield; }
    static int32_t& MaxShield(ActorComp& a) { return a.mMaxShield; }
    static BattleTeam& Team(ActorComp& a) { return a.mTeam; }
    static const Torka::UnitData*& UnitData(ActorComp& a) { return a.mUnitData; }
    static BattlePlayer*& Player(ActorComp& a) { return a.mPlayer; }
    static Torka::MoveSteer*& MoveSteer(ActorComp& a) { return a.mMoveSteer; }
    static Torka::EffectComp*& EffectComp(ActorComp& a) { return a.mEffectComp; }
    static std::unique_ptr<UnitBounds>& Bounds(ActorComp& a) { return a.mBounds; }
    static int32_t& NotTargetable(ActorComp& a) { return a.mNotTargetable; }
};

}  // namespace Torka
