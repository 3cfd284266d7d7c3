/*
 * Shows one deal slot by writing plain values into a datayard node. The constructor binds the
 * panel to its tagged object and prepares one layout per layout type. After that, Refresh looks up
 * the slot's deal in the current faction and its row in the game data, SetData publishes the
 * texts, price and counters, and SetLayoutData fills the matching layout. When the time has run
 * out, SetData ends in RequestUpdate, whose answer is stored in the account and announced as a
 * local update rather than drawn here directly.
 */
#include "Scripts/UI/Shop/ShopSpecialDealPanel.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Host/PlatformSdk.h"
#include "Host/SceneObject.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/ShopInfo.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"
#include "Scripts/UI/Shop/ShopUI.h"
#include "Scripts/UI/Shop/SpecialDealLayout.h"
#include "Scripts/UI/Tooltip/Tooltip.h"

#include <algorithm>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

}  // namespace

// Throws instead of leaving a half-bound panel, so once construction succeeds the node and all
// layouts have been found. The slot number is not checked against the deal list here; Refresh does
// that each time, because the list can change.
ShopSpecialDealPanel::ShopSpecialDealPanel(ShopUI& shopUI, int32_t slotNum,
                                           Nimbra::NimbraDatayard* shopDatayard)
    : mShopUI(&shopUI), mSlotNum(slotNum)
{
    const std::string name = "SpecialDeal" + std::to_string(slotNum + 1);
    Host::SceneObject* object = Nimbra::NimbraTagFindExt::FindNimbraTag(shopUI.Owner(), name);
    if (object == nullptr)
        throw OstrelLib::InvalidOperationError(
            "ShopSpecialDealPanel: the tab template has no object tagged \"" + name + "\"");
    // Must come before InitLayouts, which reads the node back from mDatayard.
    mDatayard = &Nimbra::NimbraDatayard::Install(*object, shopDatayard);
    InitLayouts();
}

ShopSpecialDealPanel::~ShopSpecialDealPanel() = default;

// The search starts at this panel's own object, not at the tab, because every panel looks for the
// same layout tags.
void ShopSpecialDealPanel::InitLayouts()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    for (const char* type : SpecialDealLayout::LayoutTypes) {
        Host::SceneObject* object = Nimbra::NimbraTagFindExt::FindNimbraTag(node->Owner(), type);
        if (object == nullptr)
            throw OstrelLib::InvalidOperationError("ShopSpecialDealPanel: \"" + node->Name +
                                                   "\" has no layout object tagged \"" + type + "\"");
        // A component already on the object is reused, so a second one is not added beside it.
        SpecialDealLayout* layout = object->GetComponent<SpecialDealLayout>();
        if (layout == nullptr)
            layout = &object->AddComponent<SpecialDealLayout>();
        mLayouts[type] = layout;
        layout->Init(node, type);
    }
}

// Gives null for a type outside LayoutTypes; the key can come from game data, so callers must test
// the result.
SpecialDealLayout* ShopSpecialDealPanel::Layout(const std::string& layoutType) const
{
    const auto found = mLayouts.find(layoutType);
    return found != mLayouts.end() ? found->second.Get() : nullptr;
}

// Returns without touching the node when the faction, its deal list or the slot's entry is
// missing. With 3 deals in the list, slot 3 stops here because 3 >= 3.
void ShopSpecialDealPanel::Refresh()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const LobbyUI* lobby = mShopUI != nullptr ? mShopUI->Lobby() : nullptr;
    const std::shared_ptr<AccountFaction> faction = lobby != nullptr ? lobby->CurrentFactData() : nullptr;
    // 1.
    if (node == nullptr || faction == nullptr || !faction->SpecialDealInfo4 || mSlotNum < 0 ||
        static_cast<size_t>(mSlotNum) >= faction->SpecialDealInfo4->size())
        return;
    const std::shared_ptr<SpecialDealInfo>& info =
        (*faction->SpecialDealInfo4)[static_cast<size_t>(mSlotNum)];
    if (info == nullptr)
        return;
    // 2.
    std::shared_ptr<SpecialDealData> row;
    // An empty DisplayDeal or an id without a row leaves row null, which is published as "no deal"
    // instead of being skipped.
    if (const auto& data = GetGameData(); data != nullptr && !info->DisplayDeal.empty())
        if (const auto found = data->SpecialDealData.find(info->DisplayDeal);
            found != data->SpecialDealData.end())
            row = found->second;
    // 3.
    node->Set("HaveSpecialDeal", row != nullptr);
    // Without a row only the flag changes; the texts and numbers of the previous deal stay on the
    // node.
    if (row != nullptr)
        SetData(*faction, *info, *row);
}

void ShopSpecialDealPanel::SetData(const AccountFaction& factData, const SpecialDealInfo& dealInfo,
                                   const SpecialDealData& dealData)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    // 1.
    const ArenaType dealArena = dealData.boxArena == ArenaType::now ? factData.ArenaNum : dealData.boxArena;
    // ArenaType::now is replaced by the faction's own arena, so such a deal takes titleString in
    // any arena. A deal fixed to another arena takes lowArenaString.
    node->Set("Title", dealArena == factData.ArenaNum ? dealData.titleString : dealData.lowArenaString);
    // 2.
    node->Set("SubTitle", dealData.subTitleString);
    node->Set("InfoString", dealData.infoString);
    node->Set("DealValue", dealData.dealValue);
    node->Set("BgImg", dealData.bgImg);
    // The dashes stand in while the store catalogue has no price text for the product.
    node->Set("DealPrice", Host::StoreCatalogue::PriceText(dealData.storeProductId).value_or("---"));
    // 3.
    SetLayoutData(dealData);
    // 4.
    const int32_t elapsed = DataUtil::GetSpecialDealElapsedSec(dealData, dealInfo);
    // The duration is in hours: 24 hours with 80000 seconds elapsed leave 86400 - 80000 = 6400.
    // The result may be negative; it is clamped for display only, and any value below 1 triggers
    // the request at the end.
    const int32_t remain = dealData.duration * OstrelLib::LDateTime::SecondsInHour - elapsed;
    TorkaString* strings = String();
    node->Set("RemainTime", strings != nullptr ? strings->RemainTimeStr(std::max(remain, 0), false)
                                               : std::to_string(std::max(remain, 0)));
    // 5.
    const auto status = dealInfo.Deals2.find(dealData.id);
    // Deals2 keeps one packed integer per deal id. A deal without an entry is decoded from 0.
    const int32_t buyCount =
        SpecialDealInfo::DealStatus::FromInt(status != dealInfo.Deals2.end() ? status->second : 0).BuyCount;
    // Clamped so that 2 purchases of a deal limited to 1 show 0 and not -1.
    node->Set("BuyRemainCount", std::max(0, dealData.buyableCount - buyCount));
    // Built now and captured by value, because the function runs on a later press, when dealData
    // may no longer be there. The text itself is looked up at the press.
    const std::string guide = "SpecialDeal.Info." + dealData.infoString;
    node->Set("ClickGuidePopup", NimbraValue::Function([guide] {
                  Tooltip::ShowGuideTooltip(LobbyUtil::PressedWidgetObject(), nullptr, TextOrId(guide));
              }));
    // 6.
    if (remain < 1)
        RequestUpdate();
}

void ShopSpecialDealPanel::SetLayoutData(const SpecialDealData& dealData)
{
    mLayoutType = dealData.layoutType;
    mDatayard->Set("LayoutType", mLayoutType);
    // A type without a layout is still published and remembered, but no reward places are filled.
    if (SpecialDealLayout* layout = Layout(mLayoutType)) {
        // Cleared first so that nothing of the previous deal remains under the new one.
        layout->ClearData();
        layout->SetData(dealData);
    }
}

void ShopSpecialDealPanel::RequestUpdate()
{
    if (mRequestingUpdate)
        return;
    // While the deal stays expired, ask again only a while after the last answer.
    const int32_t now = OstrelLib::LDateTime::Now();
    // With the last answer at 1000, a call at 1059 returns and one at 1060 goes on. Before the
    // first answer the time is empty and nothing is held back.
    if (mLastAnswerTime && now - *mLastAnswerTime < RetryAfterSec)
        return;
    ServerComm* comm = GetServerComm();
    const LobbyUI* lobby = mShopUI != nullptr ? mShopUI->Lobby() : nullptr;
    if (comm == nullptr || lobby == nullptr)
        return;
    // Set only after the checks above, since an early return would otherwise leave it set with no
    // callback to clear it.
    mRequestingUpdate = true;
    C_RefreshSpecialDeal request;
    request.Faction = lobby->CurrentFaction();
    request.Slot = mSlotNum;
    const int32_t slot = mSlotNum;
    // The panel lives as long as the tab, which outlives its requests' callbacks only while it exists.
    Host::Ref<ShopUI> shop = mShopUI;
    ShopSpecialDealPanel* self = this;
    comm->Send<S_RefreshSpecialDeal>(
        "RefreshSpecialDeal", request,
        [slot](const S_RefreshSpecialDeal& response, const std::any&) {
            // Stored under the faction named in the answer, because the player may have switched
            // factions meanwhile.
            if (const std::shared_ptr<Account>& account = GetAccount())
                account->SetSpecialDealInfo(response.Faction, slot, response.SpecialDealInfo);
            AccountEvents::FireLocalUpdate();
        },
        {},
        [shop, self](const std::any&) {
            // Tested before self is touched: the shop owns the panel, so self is not valid without
            // it.
            if (shop.Get() == nullptr)
                return;
            self->mRequestingUpdate = false;
            self->mLastAnswerTime = OstrelLib::LDateTime::Now();
        });
}

}  // namespace Torka
