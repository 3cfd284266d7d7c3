#include "Scripts/UI/Hud/HudControl.h"

namespace Torka {

void HudEntrances::OnEntranceChanged(MapEntrance* /*entrance*/) {}

void HudControl::OnTouchStart() {}

void HudControl::OnTouchFinish() {}

void HudControl::OnTouchMove() {}

void HudControl::Deselect() {}

}  // namespace Torka
