// The component of a unit that explodes where it dies: a splash of its death weapon.
#pragma once

#include "Scripts/Battle/Component/BattleComponent.h"

namespace Torka {

class AttackOnDeathComp : public BattleComponent
{
public:
    // Subscribes Do to the actor's death.
    void Init() override;
    // The splash of weaponIdOnDeath at the actor's level as a main weapon, at the actor's position, at
    // once; nothing when no such weapon exists.
    void Do();
};

}  // namespace Torka
