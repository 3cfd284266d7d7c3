// The component of a unit that fires a weapon where it dies.
#pragma once

#include "Scripts/Battle/Component/BattleComponent.h"

namespace Torka {

class AttackOnDeathComp : public BattleComponent
{
};

}  // namespace Torka
