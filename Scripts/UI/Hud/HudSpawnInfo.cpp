#include "Scripts/UI/Hud/HudSpawnInfo.h"

namespace Torka {

// TODO(previews): placement title and ally preview.
HudSpawnInfo::PreviewModel::PreviewModel(HudUI* hudUI) : mHudUI(hudUI) {}
HudSpawnInfo::PreviewModel::~PreviewModel() = default;
void HudSpawnInfo::PreviewModel::UpdateModel(const Torka::UnitData* unitData)
{
    mUnitData = unitData;
}
void HudSpawnInfo::PreviewModel::SetVisible(bool /*visible*/) {}
void HudSpawnInfo::PreviewModel::UpdatePos(Host::Vector3 /*worldPos*/) {}
void HudSpawnInfo::PreviewModel::Release() {}
bool HudSpawnInfo::PreviewModel::Visible() const
{
    return false;
}

HudSpawnInfo::HudSpawnInfo(HudUI* hudUI, HudDeckItem* deckItem) : mHudUI(hudUI), mDeckItem(deckItem) {}
HudSpawnInfo::~HudSpawnInfo() = default;
void HudSpawnInfo::Tick() {}
void HudSpawnInfo::SetVisible(bool visible, bool /*becausePending*/)
{
    mVisible = visible;
}
void HudSpawnInfo::SetPending(bool pending)
{
    mPendingMode = pending;
}
void HudSpawnInfo::OnTouchStart() {}
void HudSpawnInfo::OnTouchMove() {}
void HudSpawnInfo::OnTouchFinish() {}
void HudSpawnInfo::UpdateTouchPos() {}
void HudSpawnInfo::ResetStatus() {}
void HudSpawnInfo::Clear() {}

HudTeamPreview::HudTeamPreview(HudUI* hudUI) : mHudUI(hudUI) {}
HudTeamPreview::~HudTeamPreview() = default;
void HudTeamPreview::Update(float /*deltaTime*/) {}
void HudTeamPreview::Send(bool /*visible*/, const UnitData* /*unitData*/) {}
void HudTeamPreview::Hide() {}
void HudTeamPreview::UseItem(const UnitData* /*unitData*/) {}
void HudTeamPreview::Execute(TeamPreviewCmd /*cmd*/, const UnitData* /*unitData*/,
                             OstrelLib::DVector2 /*pos*/, MapEntrance* /*entrance*/)
{
}
void HudTeamPreview::Clear() {}

}  // namespace Torka
