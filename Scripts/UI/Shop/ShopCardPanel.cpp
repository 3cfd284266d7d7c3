/*
 * Runs the shop's daily card slots: it publishes them to the slot nodes, asks the server for a new
 * list when the day changes or an ad was watched, and handles taps on a slot. Free slots are
 * bought here directly, charged ones through PurchaseCardShopPopupUI. Init must come first, since
 * it finds the nodes and publishes the actions; the heartbeat then drives the day check, the
 * countdown and the ad button. Replies update the account first, and the slots are redrawn from
 * the account. Timers, replies and button actions hold a weak token, so they can arrive after the
 * panel is gone.
 */
#include "Scripts/UI/Shop/ShopCardPanel.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/BattleRender/ObjectPool.h"
#include "Scripts/BattleRender/RenderServices.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Render/CameraFovUtil.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/Advertisement.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Reward/RewardPanel.h"
#include "Scripts/UI/Shop/PurchaseCardShopPopupUI.h"
#include "Scripts/UI/Shop/ShopCardResetPopupUI.h"
#include "Scripts/UI/Shop/ShopUI.h"
#include "Scripts/UI/Shop/ShopUtil.h"
#include "Scripts/UI/UIHighlight.h"

#include <charconv>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// The day is taken in the account's time zone; it is compared with the DateNum and ADDateNum of
// the card shop, so all day checks here have to use this one function.
int32_t Today()
{
    return OstrelLib::LDateTime::TimeZoneDateNum(LobbyUtil::AccountTimeZone());
}

// Without a Maintenance object the answer is false and the action goes on.
bool MaintenanceShown()
{
    Maintenance* maintenance = GetMaintenance();
    return maintenance != nullptr && maintenance->CheckAndNotifyMaintenance();
}

void PlayUISound1()
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        manager->PlayUISound1();
}

void Notify(const std::string& textKey)
{
    LobbyUtil::ShowNotify(TextOrId(textKey), true);
}

// int.TryParse: the whole text as a decimal int, else 0.
int32_t ParseIndex(const std::string& text)
{
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [at, error] = std::from_chars(text.data(), end, value);
    // Anything but a complete decimal int gives -1, which OnCardSelected rejects: "3" gives 3,
    // while "3x" and an empty text give -1.
    return error == std::errc{} && at == end ? value : -1;
}

// OnCardSelected asks this before the maximum-level check, so an item id that is not a card, such
// as a rarity name, skips that check.
bool HasCardRow(const std::string& id)
{
    const auto& data = GetGameData();
    return data != nullptr && data->BattleDatasheet != nullptr &&
           data->BattleDatasheet->CardData.contains(id);
}

// The rarity a free Sunday card flies as: its item id read as a rarity name, or the rarity of the card it
// names.
std::optional<CardRarity> SundayCardRarity(const std::string& itemId)
{
    // The rarity name is tried first, so the card table is searched only for ids that are not
    // rarity names.
    if (const auto rarity = OstrelLib::LEnum<CardRarity>::TryParse(itemId))
        return rarity;
    const auto& data = GetGameData();
    if (data != nullptr && data->BattleDatasheet != nullptr) {
        const auto found = data->BattleDatasheet->CardData.find(itemId);
        if (found != data->BattleDatasheet->CardData.end() && found->second != nullptr)
            return found->second->rarity;
    }
    // With no rarity found, FreeSundayCardMotion logs a warning and skips the card flight.
    return std::nullopt;
}

}  // namespace

// The token holds this pointer and expires with the panel. Callbacks keep a weak_ptr to it, so
// lock() yields null after destruction where a captured this would dangle.
ShopCardPanel::ShopCardPanel() : mSelf(std::make_shared<ShopCardPanel*>(this)) {}

ShopCardPanel::~ShopCardPanel() = default;

void ShopCardPanel::Init(ShopUI* shopUI, Nimbra::NimbraDatayard* datayard)
{
    mCanShowAdButton = true;
    mShopUI = shopUI;
    mDatayard = datayard;
    // The shop and the null node are already stored here, so later calls find no node and return
    // early instead of using one from before.
    if (datayard == nullptr) {
        OstrelLib::LDebug::Warn("ShopCardPanel: the shop tab has no node; the card shop stays empty");
        return;
    }
    for (int32_t i = 0; i < MaxSlotCount; ++i) {
        const std::string name = "Slot_" + std::to_string(i);
        // A missing slot node is only logged; SlotDatayard then returns null for that index and
        // RefreshCardList passes over it.
        mSlotDatayard[static_cast<size_t>(i)] = datayard->FindDatayard(name);
        if (mSlotDatayard[static_cast<size_t>(i)].Get() == nullptr)
            OstrelLib::LDebug::Warn("ShopCardPanel: the shop template has no node \"{}\"", name);
    }
    mRefreshTime = datayard->FindDatayard("RefreshTime");
    // -1 means that no free purchase is waiting for its reply.
    mBuySlotIndex = -1;
    const std::weak_ptr<ShopCardPanel*> weak = mSelf;
    datayard->Set("CardSelect", NimbraValue::Function([weak](const std::string& arg) {
                      if (const auto self = weak.lock())
                          (*self)->OnCardSelected(arg);
                  }));
    datayard->Set("OnClickRefreshCardShop", NimbraValue::Function([weak] {
                      if (const auto self = weak.lock())
                          (*self)->OnViewAdsPopupButton();
                  }));
    // Forgets the day whose refresh motion was played for each faction, so the next daily check
    // decides afresh.
    mMotionDateNum = {};
    SetSlotOpenArena();
}

void ShopCardPanel::OnAccountUpdated()
{
    RefreshCardList(ReasonRefresh::Daily);
}

void ShopCardPanel::OnTabEnter()
{
    // The list may have been refreshed while another tab was active, in which case the motion was
    // neither played nor recorded. Entering the tab gives it another chance.
    CheckRefreshMotion(ReasonRefresh::Daily);
}

void ShopCardPanel::OnHeartBeat()
{
    CheckCardRefresh();
    UpdateRefreshTime();
    UpdateRefreshAd();
}

LobbyUI* ShopCardPanel::Lobby() const
{
    const ShopUI* shop = mShopUI.Get();
    return shop != nullptr ? shop->Lobby() : nullptr;
}

// Returns the faction only if it has a CardShopInfo, so callers dereference that pointer without a
// check of their own. CheckCardRefresh and UpdateRefreshAd bypass this method because they treat
// missing info as date 0.
AccountFaction* ShopCardPanel::CardShopFaction() const
{
    const LobbyUI* lobby = Lobby();
    AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    return faction != nullptr && faction->CardShopInfo != nullptr ? faction : nullptr;
}

bool ShopCardPanel::IsShopActive() const
{
    const LobbyUI* lobby = Lobby();
    return lobby != nullptr && lobby->ActiveTab() == static_cast<int32_t>(LobbyTab::Shop);
}

// An index out of range gives null, including the -1 of an idle mBuySlotIndex.
Nimbra::NimbraDatayard* ShopCardPanel::SlotDatayard(int32_t index) const
{
    return index >= 0 && index < MaxSlotCount ? mSlotDatayard[static_cast<size_t>(index)].Get() : nullptr;
}

// Finds the world position from which a reward flies: the centre of the slot's own collider, else
// of the first collider below it, else the position of the slot object. A slot without a node
// gives the zero vector.
Host::Vector3 ShopCardPanel::SlotCenter(int32_t index) const
{
    const Nimbra::NimbraDatayard* node = SlotDatayard(index);
    if (node == nullptr)
        return {};
    Host::SceneObject& object = node->Owner();
    const Host::BoxCollider* collider = object.GetComponent<Host::BoxCollider>();
    // Center is local to the object that carries the collider, so the holder changes together with
    // the collider; the slot's transform would misplace the centre of a child's collider.
    const Host::SceneObject* holder = &object;
    if (collider == nullptr)
        for (Host::BoxCollider* below : object.GetComponentsInChildren<Host::BoxCollider>(true)) {
            collider = below;
            holder = &below->Owner();
            break;
        }
    return collider != nullptr ? holder->GetTransform().TransformPoint(collider->Center)
                               : object.GetTransform().Position();
}

// The delayed call is attached to the lobby, so without a lobby the action is dropped. It is
// dropped as well when the panel is gone by the time the delay ends.
void ShopCardPanel::Later(float delay, std::function<void(ShopCardPanel&)> action) const
{
    LobbyUI* lobby = Lobby();
    if (lobby == nullptr)
        return;
    const std::weak_ptr<ShopCardPanel*> weak = mSelf;
    OstrelLib::Engine::LExtenstionScene::DelayedCall(lobby, delay, [weak, action = std::move(action)] {
        if (const auto self = weak.lock())
            action(**self);
    });
}

void ShopCardPanel::SetSlotOpenArena()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // The bound is inclusive, unlike the zero-based "Slot_" names: with a MaxSlotCount of 6 this
    // publishes OpenSlot4 to OpenSlot6, while the nodes are Slot_0 to Slot_5.
    for (int32_t n = 4; n <= MaxSlotCount; ++n) {
        const auto row =
            BattleUtil::GetContentsOpenData(ContentsOpenCategory::cardShopSlot, std::to_string(n));
        // A slot number without a row in the open conditions is published as 0.
        node->Set("OpenSlot" + std::to_string(n), row != nullptr ? row->openConditionValue : 0);
    }
}

void ShopCardPanel::RefreshCardList(ReasonRefresh reason)
{
    const AccountFaction* faction = CardShopFaction();
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (faction == nullptr || node == nullptr)
        return;
    const std::vector<CardShopInfo::Slot>& slots = faction->CardShopInfo->Slots;
    node->Set("CardShopCount", static_cast<int32_t>(slots.size()));
    // Nodes beyond the end of the list get a default slot, which clears what a longer list left
    // there. With 4 slots listed, Slot_0 to Slot_3 show them and the nodes from Slot_4 on are
    // reset.
    for (int32_t i = 0; i < MaxSlotCount; ++i)
        if (Nimbra::NimbraDatayard* slotNode = SlotDatayard(i))
            ShopUtil::SetCardShopSlot(*slotNode, static_cast<size_t>(i) < slots.size()
                                                     ? slots[static_cast<size_t>(i)]
                                                     : CardShopInfo::Slot{});
    CheckRefreshMotion(reason);
}

// Plays the refresh sound and motion for the current list. A daily refresh plays once for each
// faction and DateNum; a refresh for another reason, such as the ad button, skips that test and
// plays again on the same day.
void ShopCardPanel::CheckRefreshMotion(ReasonRefresh reason)
{
    // 1.
    const AccountFaction* faction = CardShopFaction();
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    // Returning here leaves the day unrecorded, so OnTabEnter can still play the motion later.
    if (faction == nullptr || node == nullptr || !IsShopActive())
        return;
    const int32_t dateNum = faction->CardShopInfo->DateNum;
    // 2.
    if (reason == ReasonRefresh::Daily) {
        const auto played = mMotionDateNum.find(faction->Faction);
        // A faction without an entry counts as 0, so a list whose DateNum is 0 plays nothing on a
        // daily check.
        if ((played != mMotionDateNum.end() ? played->second : 0) == dateNum)
            return;
        const std::shared_ptr<LocalData>& local = GetLocalData();
        // The day stored in the local data also suppresses the motion, which covers a list already
        // seen before mMotionDateNum was last cleared.
        if (const PerFactionData* seen = local != nullptr ? local->CurrFactData(faction->Faction) : nullptr;
            seen != nullptr && seen->ShopTabDateTime == dateNum)
            return;
    }
    // 3.
    LobbyUtil::PlayUISound("shopRefresh", "shopRefresh");
    node->BroadcastEvent("CardShopRefreshed", false);
    // Recorded for every reason, so after an ad refresh the next account update does not play the
    // motion again for the same day.
    mMotionDateNum[faction->Faction] = dateNum;
}

// Called on each heartbeat; requests the new list once the account's day differs from the day of
// the slots. It does nothing for arena_0 or until mNextRefreshTime is reached.
void ShopCardPanel::CheckCardRefresh()
{
    const LobbyUI* lobby = Lobby();
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    if (faction == nullptr || faction->ArenaNum == ArenaType::arena_0)
        return;
    // A faction without card shop info is read as day 0, so its first list is requested in the
    // same way.
    const int32_t dateNum = faction->CardShopInfo != nullptr ? faction->CardShopInfo->DateNum : 0;
    if (Today() == dateNum || OstrelLib::LDateTime::Now() < mNextRefreshTime)
        return;
    // Set before the delay starts, or every heartbeat until the reply would queue another request.
    // A successful reply sets it back to 0, and a failure moves it to a retry time.
    mNextRefreshTime = WaitingForReply;
    // The random delay spreads out the requests of clients whose day changes at the same moment.
    Later(OstrelLib::LRandom::RandFloat(RequestDelayMinSec, RequestDelayMaxSec),
          [](ShopCardPanel& panel) { panel.SendRefreshPacketByDaily(); });
}

void ShopCardPanel::UpdateRefreshTime()
{
    Nimbra::NimbraDatayard* node = mRefreshTime.Get();
    TorkaString* strings = String();
    if (node == nullptr || strings == nullptr)
        return;
    node->Set("RemainRefreshTime",
              strings->RemainTimeStr(
                  OstrelLib::LDateTime::RemainSecondsToNextDay(LobbyUtil::AccountTimeZone()), false));
}

void ShopCardPanel::UpdateRefreshAd()
{
    const LobbyUI* lobby = Lobby();
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (faction == nullptr || node == nullptr || faction->ArenaNum == ArenaType::arena_0)
        return;
    const int32_t adDateNum = faction->CardShopInfo != nullptr ? faction->CardShopInfo->ADDateNum : 0;
    // Two conditions have to hold: the ad refresh was not used today, and no ad or refresh is
    // holding the button back. The heartbeat publishes this again, so a change of mCanShowAdButton
    // reaches the template without further calls.
    node->Set("RefreshCardAdsAvailable", Today() != adDateNum && mCanShowAdButton);
}

void ShopCardPanel::SendRefreshPacketByDaily()
{
    SendRefreshPacket(ReasonRefresh::Daily);
}

void ShopCardPanel::SendRefreshPacketByButton()
{
    SendRefreshPacket(ReasonRefresh::Button);
}

void ShopCardPanel::SendRefreshPacket(ReasonRefresh reason)
{
    const LobbyUI* lobby = Lobby();
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    ServerComm* comm = GetServerComm();
    if (faction == nullptr || comm == nullptr) {
        // Nothing was sent: the daily check may try again later, and the ad button comes back.
        OnRefreshShopListError(0);
        OnRefreshFinal();
        return;
    }
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    C_RefreshShop request;
    request.Faction = faction->Faction;
    request.Reason = reason;
    const std::weak_ptr<ShopCardPanel*> weak = mSelf;
    comm->Send<S_RefreshShop>(
        "RefreshShopList", request,
        [weak](const S_RefreshShop& reply, const std::any&) {
            if (const auto self = weak.lock())
                (*self)->OnRefreshShopListSuccess(reply);
        },
        [weak](int32_t code, const std::any&) {
            if (const auto self = weak.lock())
                (*self)->OnRefreshShopListError(code);
        },
        [weak](const std::any&) {
            // The screen was blocked for the whole UI and not just for this panel, so the block is
            // lifted even if the panel no longer exists.
            if (const auto self = weak.lock())
                (*self)->OnRefreshFinal();
            else
                LobbyFunc::UnblockUI();
        });
}

void ShopCardPanel::OnRefreshShopListSuccess(const S_RefreshShop& reply)
{
    const LobbyUI* lobby = Lobby();
    const std::shared_ptr<LocalData>& local = GetLocalData();
    if (lobby != nullptr && local != nullptr && local->CurrFactData(lobby->CurrentFaction()) != nullptr)
        local->Save();
    if (reply.Account != nullptr)
        AccountExt::ApplyToTorkaAccount(reply.Account);
    else
        OstrelLib::LDebug::Warn("ShopCardPanel: the \"RefreshShopList\" reply has no Account");
    if (const std::shared_ptr<Account>& account = GetAccount();
        account != nullptr && reply.CardShopInfo != nullptr)
        account->SetCardShopInfo(reply.Faction, reply.CardShopInfo);
    // Has to follow the account changes above, because RefreshCardList reads the slots from the
    // lobby's faction and not from the reply. The reply's own reason decides whether the motion
    // may repeat on the same day.
    RefreshCardList(reply.Reason);
    mNextRefreshTime = 0;
    if (const LobbyUI* owner = Lobby(); owner != nullptr && owner->GetUIHighlight() != nullptr)
        owner->GetUIHighlight()->Refresh();
}

void ShopCardPanel::OnRefreshShopListError(int32_t /*code*/)
{
    // The code is ignored: any failure, including a request that could not be sent, puts off the
    // next daily attempt by RetryDelaySec. The time is widened to 64 bits before the addition.
    mNextRefreshTime = int64_t{OstrelLib::LDateTime::Now()} + RetryDelaySec;
}

void ShopCardPanel::OnRefreshFinal()
{
    LobbyFunc::UnblockUI();
    // Runs after success and failure alike. It only sets the flag; the button itself returns with
    // the next UpdateRefreshAd, provided today's ad refresh is still unused.
    Later(AdButtonDelaySec, [](ShopCardPanel& panel) { panel.mCanShowAdButton = true; });
}

void ShopCardPanel::OnViewAdsPopupButton()
{
    PlayUISound1();
    const LobbyUI* lobby = Lobby();
    if (lobby == nullptr || lobby->CurrentFactData() == nullptr)
        return;
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    ShopCardResetPopupUI* popup =
        manager != nullptr ? manager->AddLayer<ShopCardResetPopupUI>(ResetPopupTemplate) : nullptr;
    if (popup == nullptr)
        return;
    const std::weak_ptr<ShopCardPanel*> weak = mSelf;
    // The ad does not start here but when the popup invokes this callback, and only if the panel
    // still exists then.
    popup->Init(mDatayard.Get(), [weak] {
        if (const auto self = weak.lock())
            (*self)->SendViewAdsPacket();
    });
}

void ShopCardPanel::SendViewAdsPacket()
{
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    // Hides the button at once instead of at the next heartbeat; the flag below keeps later
    // heartbeats from showing it again.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("RefreshCardAdsAvailable", false);
    mCanShowAdButton = false;
    const std::weak_ptr<ShopCardPanel*> weak = mSelf;
    Advertisement::StartAds(AdvertiseZone::torkaads_shop_box, [weak](bool watched) {
        // Comes before the token check, so the screen is released even when the panel was
        // destroyed during the ad. A watched ad then blocks it again for the refresh request.
        LobbyFunc::UnblockUI();
        const auto self = weak.lock();
        if (self == nullptr)
            return;
        if (watched)
            (*self)->SendRefreshPacketByButton();
        else
            // A declined or failed ad sends nothing, so no request's end would bring the button back.
            (*self)->Later(AdButtonDelaySec, [](ShopCardPanel& panel) { panel.mCanShowAdButton = true; });
    });
}

// Checks a tapped slot and hands it on only if it belongs to today's list, is valid and unsold,
// and is not a card at its maximum level. The order decides which message the player gets: an
// outdated list reports the generic error even if the slot is sold too.
void ShopCardPanel::OnCardSelected(const std::string& arg)
{
    // 1.
    if (MaintenanceShown())
        return;
    // 2.
    const int32_t index = ParseIndex(arg);
    // MaxSlotCount limits the index to the slots on screen; the second test below is still needed,
    // because the account's list can be shorter.
    if (index < 0 || index >= MaxSlotCount)
        return;
    const AccountFaction* faction = CardShopFaction();
    if (faction == nullptr || static_cast<size_t>(index) >= faction->CardShopInfo->Slots.size())
        return;
    const CardShopInfo& info = *faction->CardShopInfo;
    const CardShopInfo::Slot slot = info.Slots[static_cast<size_t>(index)];
    // 3. The slots on screen belong to another day.
    if (Today() != info.DateNum) {
        // This covers the time between the day change and the refresh reply, when the old slots
        // are still shown.
        LobbyUtil::ShowGenericError();
        return;
    }
    // 4.
    if (!slot.IsValid()) {
        if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
            manager->PlayBuzzSound();
        return;
    }
    // 5.
    if (slot.IsSold()) {
        Notify("Shop.Text.alreadyBuy");
        return;
    }
    // 6.
    if (HasCardRow(slot.ItemId) && ShopUtil::IsMaxLevelCard(slot.ItemId)) {
        Notify("Shop.Text.CantBuyMaxLevelCard");
        return;
    }
    PurchaseCardShop(index, slot);
}

void ShopCardPanel::PurchaseCardShop(int32_t index, const CardShopInfo::Slot& slot)
{
    if (MaintenanceShown())
        return;
    // Free slots need no confirmation, so they are requested directly without a popup.
    if (ShopUtil::IsFreeCardShopType(slot.Type)) {
        SendBuyCardShopPacket(index, slot);
        return;
    }
    // Types that are neither free nor charged are ignored.
    if (slot.Type != CardShopType::chargedBox && slot.Type != CardShopType::chargedCard)
        return;
    // Only the card form uses this position, as the start of the card flight.
    const Host::Vector3 pos = SlotCenter(index);
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    PurchaseCardShopPopupUI* popup =
        manager != nullptr ? manager->AddLayer<PurchaseCardShopPopupUI>() : nullptr;
    if (popup == nullptr)
        return;
    popup->Init(SlotDatayard(index));
    if (slot.Type == CardShopType::chargedBox)
        popup->RefreshBoxData(index, slot);
    else
        popup->RefreshCardData(index, slot, pos);
}

void ShopCardPanel::SendBuyCardShopPacket(int32_t index, const CardShopInfo::Slot& slot)
{
    // Remembered so that the reply can start its motion at the slot; it is set back to -1 if
    // nothing can be sent.
    mBuySlotIndex = index;
    const LobbyUI* lobby = Lobby();
    ServerComm* comm = GetServerComm();
    if (lobby == nullptr || comm == nullptr) {
        mBuySlotIndex = -1;
        return;
    }
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    C_BuyCardShop request;
    request.Faction = lobby->CurrentFaction();
    request.Slot = index;
    request.ItemId = slot.ItemId;
    request.UseGem = false;
    const std::weak_ptr<ShopCardPanel*> weak = mSelf;
    comm->Send<S_BuyCardShop>(
        "BuyCardShop", request,
        [weak](const S_BuyCardShop& reply, const std::any& userData) {
            // The slot travels with the request as user data and comes back here, so the reply
            // works with the slot as it was when bought. If the cast fails, a default slot stands
            // in.
            const auto* sent = std::any_cast<CardShopInfo::Slot>(&userData);
            const CardShopInfo::Slot slotSent = sent != nullptr ? *sent : CardShopInfo::Slot{};
            if (const auto self = weak.lock()) {
                (*self)->OnBuyCardShopSuccess(reply, slotSent);
                return;
            }
            // The panel is gone: the account and the crate still count.
            if (reply.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(reply.Account);
            // The same queue, raise and confirm sequence as in OnBuyCardShopSuccess, so a crate is
            // shown and confirmed even without the panel.
            if (reply.BoxTakeResult != nullptr)
                if (LobbyMotion* motion = GetLobbyMotion()) {
                    motion->QueueRewardBox(reply.BoxTakeResult, false);
                    RewardPanel::OnTakeResultQueued().Raise(*reply.BoxTakeResult);
                    RewardPanel::ConfirmRewardBox(reply.BoxTakeResult);
                }
        },
        [](int32_t code, const std::any&) {
            // Negative codes are the client's own: the network layer has shown its notice.
            if (code >= 0)
                LobbyUtil::ShowGenericError();
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); }, slot);
}

// Uses the slot that was sent rather than the account's list, because applying the account can
// already have changed that list.
void ShopCardPanel::OnBuyCardShopSuccess(const S_BuyCardShop& reply, const CardShopInfo::Slot& slot)
{
    // 1.
    if (reply.Account != nullptr)
        AccountExt::ApplyToTorkaAccount(reply.Account);
    else
        OstrelLib::LDebug::Warn("ShopCardPanel: the \"BuyCardShop\" reply has no Account");
    // 2.
    const Host::Vector3 pos = mBuySlotIndex >= 0 ? SlotCenter(mBuySlotIndex) : Host::Vector3{};
    // 3.
    LobbyMotion* motion = GetLobbyMotion();
    // The sign of Count is dropped, so a Count of -5 flies as 5.
    const int32_t amount = PurchaseCardShopPopupUI::SlotAmount(slot);
    switch (slot.Type) {
    case CardShopType::freeSundayCard:
        // The slot's node is passed by index here, before mBuySlotIndex is reset below; with -1 it
        // is null and the routine skips the steps on the slot.
        if (Nimbra::NimbraDatayard* node = mDatayard.Get())
            node->StartRoutine(FreeSundayCardMotion(slot, pos, SlotDatayard(mBuySlotIndex)));
        break;
    case CardShopType::freeGem:
        if (motion != nullptr)
            motion->PlayGemMotion(amount, pos);
        break;
    case CardShopType::freeGold:
        if (motion != nullptr)
            motion->PlayGoldMotion(amount, pos);
        break;
    // The remaining types have no flight here; a crate is handled through BoxTakeResult below.
    default:
        break;
    }
    // 4. The crate is confirmed too, so the pending-crate check does not show it a second time.
    if (reply.BoxTakeResult != nullptr && motion != nullptr) {
        motion->QueueRewardBox(reply.BoxTakeResult, false);
        RewardPanel::OnTakeResultQueued().Raise(*reply.BoxTakeResult);
        RewardPanel::ConfirmRewardBox(reply.BoxTakeResult);
    }
    // 5.
    mBuySlotIndex = -1;
    LobbyUtil::PlayUISound("buyCard", "buyCard");
}

// Plays the free Sunday card in steps: light on the slot, sold state, card flight, release of the
// effect. It takes the slot by value and the objects as Ref, and fetches them again after each
// wait, because they can disappear while it is suspended.
Host::Routine ShopCardPanel::FreeSundayCardMotion(CardShopInfo::Slot slot, Host::Vector3 pos,
                                                  Host::Ref<Nimbra::NimbraDatayard> slotDatayard)
{
    // 1.
    Host::Ref<Host::SceneObject> effect;
    if (Nimbra::NimbraDatayard* node = slotDatayard.Get()) {
        // The account has been applied by now and may have marked the slot as sold, so it is shown
        // unsold until the light has played.
        node->Set("Sold", false);
        node->TriggerEvent("FreeSundayCardMotion", {NimbraValue(true)});
        if (Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(*node, "FreeSundayCard")) {
            ObjectPool* pool = RenderServices::Pool();
            Host::SceneObject* fx =
                pool != nullptr ? pool->AcquireObject(SundayCardEffect, &anchor->GetTransform())
                                : OstrelLib::LUtil::Instantiate(SundayCardEffect, &anchor->GetTransform());
            if (fx != nullptr) {
                CameraFovUtil::AdjustScale(fx->GetTransform());
                // Kept across the waits, so the last step can give the effect back.
                effect = fx;
            }
        }
    }
    co_yield Host::Wait::Seconds(SundayLightSec);
    // 2.
    if (Nimbra::NimbraDatayard* node = slotDatayard.Get())
        node->Set("Sold", true);
    co_yield Host::Wait::Seconds(SundaySoldSec);
    // 3.
    if (const auto rarity = SundayCardRarity(slot.ItemId)) {
        if (LobbyMotion* motion = GetLobbyMotion())
            motion->PlayCardMotion(*rarity, PurchaseCardShopPopupUI::SlotAmount(slot), pos);
    } else {
        OstrelLib::LDebug::Warn("ShopCardPanel: the free Sunday card \"{}\" is neither a rarity nor a card",
                                slot.ItemId);
    }
    // The effect stays until this wait for the flight is over.
    co_yield Host::Wait::Seconds(SundayFlightSec);
    // 4.
    if (Host::SceneObject* fx = effect.Get()) {
        // Mirrors how the effect was obtained: the pool takes back what it handed out, and without
        // a pool the instantiated object is destroyed.
        if (ObjectPool* pool = RenderServices::Pool())
            pool->ReleaseObject(fx);
        else
            Host::World::Current().GetScene().Destroy(*fx);
    }
}

void ShopCardPanel::ResetMotionDateNum()
{
    // After this a daily check can play the motion again for the same day, unless the local data
    // already holds that day.
    mMotionDateNum = {};
}

}  // namespace Torka
