#include "Scripts/UI/Hud/HudEntrances.h"

#include "Scripts/Battle/BattleMapDesign.h"
#include "Scripts/BattleRender/EntranceState.h"

namespace Torka {

// TODO(aids): entrances and lanes.
HudEntrances::HudEntrances(HudUI* hudUI, HudControl* control) : mHudUI(hudUI), mControl(control) {}
HudEntrances::~HudEntrances() = default;
void HudEntrances::Init() {}
void HudEntrances::Clear() {}
void HudEntrances::OnSelect(HudDeckItem& /*item*/) {}
void HudEntrances::OnTouchMove() {}
void HudEntrances::OnTouchFinish() {}
void HudEntrances::Show(const DeckItemEntranceInfo& info)
{
    mEntranceInfo = info;
}
void HudEntrances::Hide() {}
void HudEntrances::ShowPathway(OstrelLib::LVector2 /*touchPos*/) {}
void HudEntrances::HidePathway() {}
void HudEntrances::ChangePathWayColor(bool /*isSetMarkActor*/, bool /*isAlly*/) {}
void HudEntrances::OnEntranceChanged(MapEntrance* /*entrance*/) {}
int32_t HudEntrances::ChosenEntranceIndex() const
{
    return -1;
}

HudLane::HudLane(HudUI* hudUI, HudControl* control) : mHudUI(hudUI), mControl(control) {}
HudLane::~HudLane() = default;
void HudLane::Init() {}
void HudLane::Clear() {}
void HudLane::OnSelect(HudDeckItem& /*item*/) {}
void HudLane::OnTouchMove() {}
void HudLane::OnTouchFinish() {}
void HudLane::Hide() {}
int32_t HudLane::ChosenEntranceIndex() const
{
    return -1;
}

}  // namespace Torka
