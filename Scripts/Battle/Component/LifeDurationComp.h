// The component of a unit with a limited life: it loses its maximum HP over its life time.
#pragma once

#include "Scripts/Battle/Component/BattleComponent.h"

namespace Torka {

class LifeDurationComp : public BattleComponent
{
};

}  // namespace Torka
