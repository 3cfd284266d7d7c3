#include "Scripts/UI/DetailInfo/Upgrade_FactionUI.h"

#include "Scripts/UI/DetailInfo/Renew/UnitPanel.h"
#include "Scripts/UI/DetailInfo/StatView.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <utility>

namespace Torka {

Upgrade_FactionUI::Upgrade_FactionUI() = default;

Upgrade_FactionUI::Upgrade_FactionUI(const Upgrade_FactionUI& other) : Cloneable(other) {}

Upgrade_FactionUI::~Upgrade_FactionUI() = default;

void Upgrade_FactionUI::Init(Nimbra::NimbraDatayard* /*parent*/, std::function<void()> onClose)
{
    mOnClose = std::move(onClose);
}

void Upgrade_FactionUI::OnBackButton()
{
    LUILayerBase::OnBackButton();
}

void Upgrade_FactionUI::Close(bool immediate)
{
    LUILayerBase::Close(immediate);
    if (mOnClose)
        mOnClose();
}

void Upgrade_FactionUI::OnSkipButton()
{
    *mSkiped = true;
}

void Upgrade_FactionUI::AdjustResolutionAnchor() {}

Nimbra::NimbraDatayard* Upgrade_FactionUI::BuildingDatayard(const std::string& /*building*/) const
{
    return nullptr;
}

std::vector<StatView*> Upgrade_FactionUI::StatViews() const
{
    return {};
}

void Upgrade_FactionUI::OnDestroy()
{
    LUILayerBase::OnDestroy();
}

}  // namespace Torka
