// The movement component of an actor: goals, steering and way points.
#pragma once

#include "Scripts/Battle/Component/BattleComponent.h"

namespace Torka {

class MoveComp : public BattleComponent
{
};

}  // namespace Torka
