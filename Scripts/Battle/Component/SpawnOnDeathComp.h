// The component of a unit that spawns other units when it dies.
#pragma once

#include "Scripts/Battle/Component/BattleComponent.h"

namespace Torka {

class SpawnOnDeathComp : public BattleComponent
{
};

}  // namespace Torka
