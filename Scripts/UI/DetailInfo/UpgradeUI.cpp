#include "Scripts/UI/DetailInfo/UpgradeUI.h"

#include "Host/ClipPlayer.h"
#include "Scripts/UI/Deck/CardItemObj.h"
#include "Scripts/UI/DetailInfo/Renew/UnitPanel.h"
#include "Scripts/UI/DetailInfo/StatView.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <utility>

namespace Torka {

UpgradeUI::UpgradeUI() = default;

UpgradeUI::UpgradeUI(const UpgradeUI& other) : Cloneable(other) {}

UpgradeUI::~UpgradeUI() = default;

void UpgradeUI::Init(Nimbra::NimbraDatayard* /*parent*/, CardItemObj& /*cardItem*/, bool /*useGem*/,
                     OnResult onPacketResult)
{
    mPacketResult = std::move(onPacketResult);
}

void UpgradeUI::OnBackButton() {}

void UpgradeUI::Close(bool immediate)
{
    LUILayerBase::Close(immediate);
}

void UpgradeUI::OnSkipButton()
{
    *mSkiped = true;
}

void UpgradeUI::OnSelectTabButton(const std::string& /*index*/) {}

Host::Routine UpgradeUI::AniLoop(Host::Ref<Host::ClipPlayer> /*animation*/, std::string /*name*/,
                                 std::function<void(float)> /*frameEvent*/, std::function<void()> onFinished,
                                 std::shared_ptr<const bool> /*skipped*/)
{
    if (onFinished)
        onFinished();
    co_return;
}

Host::Routine UpgradeUI::CalcStatRoutine(std::vector<Host::Ref<StatView>> /*views*/)
{
    co_return;
}

std::vector<StatView*> UpgradeUI::StatViews() const
{
    return {};
}

bool UpgradeUI::CalcDone() const
{
    return mCalcDone;
}

void UpgradeUI::OnDestroy()
{
    LUILayerBase::OnDestroy();
}

}  // namespace Torka
