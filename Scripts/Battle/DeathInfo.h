// How an actor died: who is credited with the kill, where the killing hit came from, with which weapon,
// and whether the unit destroyed itself. One per actor, filled when it dies.
#pragma once

#include "Externals/OstrelLib/DVector.h"

#include <memory>

namespace Torka {

class ActorComp;
class WeaponInst;

class DeathInfo
{
public:
    ActorComp* Attacker = nullptr;  // none after a kill without attacker
    OstrelLib::DVector2 AttackPos;
    std::shared_ptr<WeaponInst> AttackWeapon;  // held, since its holder may drop it before anyone reads it
    bool SelfDestruction = false;
};

}  // namespace Torka
