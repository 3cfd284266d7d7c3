#include "Scripts/UI/Hud/HudTargetArea.h"

namespace Torka {

// TODO(aids): target area.
const TargetQuery TargetQuery::Empty{};
const std::vector<float> TargetQuery::DefaultOffset{0};

TargetQuery::TargetQuery(const QueryActorParam& param) : QueryParam(param), Offset(DefaultOffset) {}
TargetQuery::TargetQuery(TargetFilter /*team*/, UnitTypeBits /*typeBits*/, OstrelLib::fixfloat /*radius*/,
                         bool /*exactBound*/)
{
}

HudTargetArea::HudTargetArea(HudUI* hudUI, HudControl* control) : mHudUI(hudUI), mControl(control) {}
HudTargetArea::~HudTargetArea() = default;
void HudTargetArea::Init() {}
void HudTargetArea::Clear() {}
void HudTargetArea::OnSelect(HudDeckItem& /*item*/) {}
void HudTargetArea::OnTouchMove() {}
void HudTargetArea::OnTouchFinish() {}
void HudTargetArea::Reset() {}
void HudTargetArea::Update(float /*deltaTime*/) {}
void HudTargetArea::Tick() {}
void HudTargetArea::SetActive(bool active)
{
    mActive = active;
}
TargetQuery HudTargetArea::QueryOf(HudUI& /*hudUI*/, HudDeckItem& /*item*/)
{
    return {};
}

}  // namespace Torka
