// How an actor died: who is credited with the kill, where the killing hit came from, with which weapon,
// and whether the unit destroyed itself. One per actor, filled when it dies.
#pragma once

#include "Externals/OstrelLib/DVector.h"

namespace Torka {

class ActorComp;
class WeaponInst;

class DeathInfo
{
public:
    ActorComp* Attacker = nullptr;  // none after a kill without attacker
    OstrelLib::DVector2 AttackPos;
    WeaponInst* AttackWeapon = nullptr;
    bool SelfDestruction = false;
};

}  // namespace Torka
