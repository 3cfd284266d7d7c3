/*
 * Sells one gold pack for gems through a node that the UI template reads. Init installs that node
 * and RefreshGoldData then publishes the pack into it, so Init has to come first. A press on the
 * purchase button passes the maintenance, gem balance and connection checks, sends the request and
 * closes the popup without waiting for the answer. The reply updates the account and starts the
 * gold flight from values captured when the button was pressed.
 */
#include "Scripts/UI/Shop/PurchaseGoldShopPopupUI.h"

#include "Scripts/Platform/Analytics.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"

#include <string>

namespace Torka {

using Nimbra::NimbraValue;

PurchaseGoldShopPopupUI::PurchaseGoldShopPopupUI() = default;

PurchaseGoldShopPopupUI::PurchaseGoldShopPopupUI(const PurchaseGoldShopPopupUI& other) : Cloneable(other) {}

PurchaseGoldShopPopupUI::~PurchaseGoldShopPopupUI() = default;

void PurchaseGoldShopPopupUI::Init(Nimbra::NimbraDatayard* parent)
{
    // Without a parent the node goes under the root; with neither, nothing is installed and no
    // action is published.
    Nimbra::NimbraDatayard* under = parent != nullptr ? parent : NimbraRoot();
    if (under == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    Host::Ref<PurchaseGoldShopPopupUI> self = this;
    // The wrapper looks the popup up again on each press and ignores presses while it is closing,
    // so a second tap after Close has begun does not send a second request.
    const auto action = [self](void (PurchaseGoldShopPopupUI::*method)()) {
        return NimbraValue::Function([self, method] {
            if (PurchaseGoldShopPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                (popup->*method)();
        });
    };
    node.Set("PurchasePopupClose", action(&PurchaseGoldShopPopupUI::OnBackButton));
    node.Set("PurchaseButton", action(&PurchaseGoldShopPopupUI::OnPurchaseButton));
}

void PurchaseGoldShopPopupUI::RefreshGoldData(const GoldShopData& goldData,
                                              const Host::Vector3& goldMotionPos)
{
    // Stored ahead of the node check, because OnPurchaseButton works from these fields and not
    // from the published keys.
    mId = goldData.id;
    mPrice = goldData.needGem;
    mGoldMotionPos = goldMotionPos;
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    node->Set("PopupGoldKey", goldData.id);
    node->Set("PopupGoldPrice", goldData.needGem);
    node->Set("RewardGold", goldData.gold);
}

void PurchaseGoldShopPopupUI::OnPurchaseButton()
{
    // 1.
    PlayUISound2();
    // 2.
    if (Maintenance* maintenance = GetMaintenance();
        maintenance != nullptr && maintenance->CheckAndNotifyMaintenance())
        return;
    // 3.
    const std::shared_ptr<Account>& account = GetAccount();
    // A balance equal to the price passes: 100 gems buy a pack of 100, while 99 lead to the gem
    // shop.
    if (account == nullptr || account->TotalGem < mPrice) {
        LobbyUtil::ClosePopupAndGoToShop("Gem", "NotEnoughGem");
        return;
    }
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    // 4. The callbacks outlive the popup: they take the pack's id and position by value.
    C_BuyGold request;
    request.GoldId = mId;
    // Placed after the last early return, so each block is followed by a Send, whose final
    // callback lifts it.
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    comm->Send<S_BuyGold>(
        "BuyGold", request,
        // 5.
        [id = mId, from = mGoldMotionPos](const S_BuyGold& response, const std::any&) {
            if (response.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(response.Account);
            if (LobbyMotion* motion = GetLobbyMotion())
                motion->PlayGoldMotion(response.BuyGold, from, false);
            LobbyUtil::PlayUISound("buyGold");
            if (const auto& analytics = GetAnalytics())
                analytics->LogShop("BuyGold", id);
        },
        [](int32_t code, const std::any&) {
            if (code >= 0)
                LobbyUtil::ShowGenericError();
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
    Close(false);
}

}  // namespace Torka
