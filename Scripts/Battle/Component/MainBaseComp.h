// The main-base behaviour component, attached to each team's main base once the base and both bunkers
// exist: the base holds its fire until it takes a hit or one of its bunkers falls, and its destruction
// takes both bunkers with it.
#pragma once

#include "Scripts/Battle/Component/BattleComponent.h"

namespace Torka {

class MainBaseComp : public BattleComponent
{
public:
    // Wakes on either bunker's death and on any incoming attack value above 0 (a heal does not wake it);
    // kills both bunkers on its own death; wakes at once when an activateBase effect is attached.
    void Init() override;
    // Only the first call acts: the base's attack component starts working and its gauge is shown.
    void ActivateMainBase();
    // Kills the left, then the right bunker (a dead one is left alone).
    void OnMainBaseDestroy();

    bool IsActivated() const { return mActivated; }

    bool mActivated = false;
};

}  // namespace Torka
