#include "Scripts/UI/Shop/ShopUI.h"

#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

namespace Torka {

ShopUI::ShopUI() = default;
ShopUI::ShopUI(const ShopUI& other) : Cloneable(other) {}
ShopUI::~ShopUI() = default;

void ShopUI::Init(LobbyUI& lobby, Nimbra::NimbraDatayard* /*dataParent*/)
{
    mLobby = &lobby;
}

void ShopUI::OnDestroy()
{
    LobbyTabPage::OnDestroy();
}

void ShopUI::OnLateUpdate() {}
void ShopUI::OnTabEnter() {}
void ShopUI::OnAccountUpdated() {}
void ShopUI::OnHeartBeat(int32_t /*beat*/) {}
void ShopUI::ScrollTo(const std::string& /*itemType*/) {}
void ShopUI::SaveShopConfirmInfo(const AccountFaction& /*factData*/) {}
std::vector<std::shared_ptr<const BoxShopData>> ShopUI::SelectBoxShopRows(int32_t /*arena*/)
{
    return {};
}
void ShopUI::RefreshBoxList() {}
void ShopUI::RefreshBoxAdsCoolSec() {}
void ShopUI::RefreshGoldList() {}
void ShopUI::RefreshGemList() {}
void ShopUI::RefreshProductPrice() {}
void ShopUI::RefreshProbNotice() {}
void ShopUI::UpdateScrollRange() {}
void ShopUI::AdjustResolutionAnchor() {}
void ShopUI::OnBoxSelected(const std::string& /*boxKey*/) {}
void ShopUI::OnGoldSelected(const std::string& /*goldId*/) {}
void ShopUI::OnClickProbInfo() {}
void ShopUI::PublishBoxAds(int32_t /*place*/, const BoxShopData& /*row*/, int64_t /*now*/) {}

OstrelLib::Engine::LSwipeFramePage* ShopUI::SwipePage() const
{
    const LobbyUI* lobby = mLobby.Get();
    OstrelLib::Engine::LSwipeFrame* frame = lobby != nullptr ? lobby->SwipeFrame() : nullptr;
    return frame != nullptr ? frame->GetPage(static_cast<int32_t>(LobbyTab::Shop)) : nullptr;
}

}  // namespace Torka
