// The main attack component of an actor: target search, turret and firing.
#pragma once

#include "Scripts/Battle/Component/BattleComponent.h"

namespace Torka {

class AttackComp : public BattleComponent
{
};

}  // namespace Torka
