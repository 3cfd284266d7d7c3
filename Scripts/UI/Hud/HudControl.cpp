#include "Scripts/UI/Hud/HudControl.h"

namespace Torka {

void HudEntrances::OnEntranceChanged(MapEntrance* /*entrance*/) {}

void HudControl::OnTouchStart() {}

void HudControl::OnTouchFinish() {}

void HudControl::OnTouchMove() {}

void HudControl::Deselect() {}

void HudControl::GetTouchDragPos(OstrelLib::DVector2& pos, OstrelLib::fixangle& dir) const
{
    pos = mTouchPos;
    dir = mTouchDir;
}

}  // namespace Torka
