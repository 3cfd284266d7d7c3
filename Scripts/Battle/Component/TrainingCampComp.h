// The component of a training building that produces units on a timer.
#pragma once

#include "Scripts/Battle/Component/BattleComponent.h"

namespace Torka {

class TrainingCampComp : public BattleComponent
{
};

}  // namespace Torka
