// The component of a unit that leaves other units behind when it dies.
#pragma once

#include "Scripts/Battle/Component/BattleComponent.h"

namespace Torka {

class SpawnOnDeathComp : public BattleComponent
{
public:
    // Subscribes Do to the actor's death.
    void Init() override;
    // Nothing for a building that dies while deploying. A probability strictly between 0 and 1 takes
    // one dice roll (a failure spawns nothing); 0 or less and 1 or more spawn without a roll. After
    // spawnOnDeathTime seconds on the player's timer, the units of the spawn expression (one choice per
    // group of alternatives, drawn then) are queued at the actor's position and facing.
    void Do();
};

}  // namespace Torka
