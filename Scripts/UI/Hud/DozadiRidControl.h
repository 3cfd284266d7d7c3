// Placeholder until the tank-ace touch control lands.
#pragma once

#include "Scripts/BattleRender/IHud.h"

namespace Torka {

class DozadiRidControl : public HudComponent, public IDozadiRidControl
{
public:
    void MarkChangeTarget(ActorComp*) override {}
    void OnTouchStart() {}
    void OnTouchMove() {}
    void OnTouchFinish() {}
    void Deselect() {}
};

}  // namespace Torka
