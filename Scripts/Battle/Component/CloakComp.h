// The cloaking component of an actor.
#pragma once

#include "Scripts/Battle/Component/BattleComponent.h"

namespace Torka {

class CloakComp : public BattleComponent
{
};

}  // namespace Torka
