// The attack component of an actor's second weapon.
#pragma once

#include "Scripts/Battle/Component/BattleComponent.h"

namespace Torka {

class SecondAttackComp : public BattleComponent
{
};

}  // namespace Torka
