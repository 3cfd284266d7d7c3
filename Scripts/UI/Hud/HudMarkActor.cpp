#include "Scripts/UI/Hud/HudMarkActor.h"

namespace Torka {

// TODO(aids): marking.
HudMarkActor::HudMarkActor(HudUI* hudUI, HudControl* control) : mHudUI(hudUI), mControl(control) {}
HudMarkActor::~HudMarkActor() = default;
void HudMarkActor::Init() {}
void HudMarkActor::Clear() {}
void HudMarkActor::OnSelect(HudDeckItem& /*item*/) {}
void HudMarkActor::OnDeselect() {}
void HudMarkActor::OnTouchStart() {}
void HudMarkActor::OnTouchMove() {}
void HudMarkActor::OnTouchFinish() {}

}  // namespace Torka
