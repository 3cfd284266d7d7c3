// The main-base behaviour component, attached to each team's main base once the bases exist.
#pragma once

#include "Scripts/Battle/Component/BattleComponent.h"

namespace Torka {

class MainBaseComp : public BattleComponent
{
};

}  // namespace Torka
