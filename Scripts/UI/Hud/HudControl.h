// The main HUD's touch controller: touches on the battlefield become selections and placements of the
// hand's items, and the entrance markers follow the entrances. The HUD layer calls these operations;
// the touch handling itself comes with the touch controller's screens.
#pragma once

#include "Scripts/BattleRender/IHud.h"

namespace Torka {

class MapEntrance;

// The entrance markers of the touch controller.
class HudEntrances
{
public:
    void OnEntranceChanged(MapEntrance* entrance);
};

class HudControl : public HudComponent, public IHudTouchControl
{
public:
    void OnTouchStart();
    void OnTouchFinish();
    void OnTouchMove();
    // Drops the selected card or skill.
    void Deselect() override;

    HudEntrances& Entrances() { return mEntrances; }

private:
    HudEntrances mEntrances;
};

}  // namespace Torka
