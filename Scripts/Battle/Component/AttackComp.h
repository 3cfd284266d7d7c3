// The main attack component of an actor (weapon slot 0): target search, turret and firing. The slot's
// weapon work is added with the attack work; what is here is the slot and its current target.
#pragma once

#include "Scripts/Battle/Component/BattleComponent.h"

#include <cstdint>

namespace Torka {

class AttackComp : public BattleComponent
{
public:
    // The weapon slot: 0 main, 1 second, 2 third.
    virtual int32_t AtkCompIndex() const { return 0; }
    bool IsMainWeapon() const { return AtkCompIndex() == 0; }

    // The current target, or none.
    ActorComp* Target() const { return mTarget; }

    ActorComp* mTarget = nullptr;
};

}  // namespace Torka
