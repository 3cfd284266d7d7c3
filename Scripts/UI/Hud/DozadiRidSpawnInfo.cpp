#include "Scripts/UI/Hud/DozadiRidSpawnInfo.h"

namespace Torka {

DozadiRidSpawnInfo::DozadiRidPreviewModel::DozadiRidPreviewModel(DozadiRidHud* hudUI) : mDozadiRidHud(hudUI)
{
}

DozadiRidSpawnInfo::DozadiRidPreviewModel::~DozadiRidPreviewModel() = default;

void DozadiRidSpawnInfo::DozadiRidPreviewModel::SetVisible(bool /*visible*/) {}

void DozadiRidSpawnInfo::DozadiRidPreviewModel::UpdatePos(Host::Vector3 /*worldPos*/) {}

void DozadiRidSpawnInfo::DozadiRidPreviewModel::UpdateModel(const Torka::UnitData* unitData)
{
    mUnitData = unitData;
}

Host::SceneObject* DozadiRidSpawnInfo::DozadiRidPreviewModel::LoadPreviewModel(const std::string& /*unitId*/)
{
    return nullptr;
}

void DozadiRidSpawnInfo::DozadiRidPreviewModel::Release() {}

bool DozadiRidSpawnInfo::DozadiRidPreviewModel::Visible() const
{
    return false;
}

DozadiRidSpawnInfo::DozadiRidSpawnInfo(DozadiRidHud* hudUI, HudDeckItem* deckItem)
    : mDozadiRidHud(hudUI), mDeckItem(deckItem)
{
}

DozadiRidSpawnInfo::~DozadiRidSpawnInfo() = default;

void DozadiRidSpawnInfo::SetVisible(bool visible, bool /*becausePending*/)
{
    mVisible = visible;
}

void DozadiRidSpawnInfo::SetPending(bool pending)
{
    mPendingMode = pending;
}

void DozadiRidSpawnInfo::UpdateContent() {}
void DozadiRidSpawnInfo::UpdateTouchPos() {}
void DozadiRidSpawnInfo::OnTouchStart() {}
void DozadiRidSpawnInfo::OnTouchFinish() {}
void DozadiRidSpawnInfo::OnTouchMove() {}
void DozadiRidSpawnInfo::Tick() {}
void DozadiRidSpawnInfo::ShowCostConsumeEffect() {}
void DozadiRidSpawnInfo::Clear() {}
void DozadiRidSpawnInfo::UpdateNameLevel(const std::string& /*name*/, int32_t /*level*/) {}
void DozadiRidSpawnInfo::UpdatePoint(int32_t /*point*/, int32_t /*maxPoint*/) {}
void DozadiRidSpawnInfo::UpdateDesc(const std::string& /*desc*/) {}

}  // namespace Torka
