// The component of a dog handler's dog.
#pragma once

#include "Scripts/Battle/Component/BattleComponent.h"

namespace Torka {

class DogComp : public BattleComponent
{
};

}  // namespace Torka
