/*
 * Shows one card-shop slot, either a card (RefreshCardData) or a crate (RefreshBoxData), and buys
 * it with gems or gold. After Init has bound the node, one of the two refresh methods stores the
 * slot, its price and what the purchase needs later. OnPurchaseButton picks the currency; too
 * little gold opens a gem popup that finishes the purchase on its own. Both routes end in
 * SendPurchase, which works from a Purchase snapshot, so the reply handlers need no popup.
 */
#include "Scripts/UI/Shop/PurchaseCardShopPopupUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/Platform/Analytics.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Gem_PopupUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Reward/RewardBox_PopupUI.h"
#include "Scripts/UI/Reward/RewardPanel.h"
#include "Scripts/UI/Shop/ShopUtil.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

std::shared_ptr<BoxGradeData> FindGrade(const std::string& grade)
{
    const auto& data = GetGameData();
    if (data == nullptr)
        return nullptr;
    const auto found = data->BoxGradeData.find(grade);
    return found != data->BoxGradeData.end() ? found->second : nullptr;
}

// Falls back to arena_0 when there is no lobby or no current faction data, so a crate key can
// still be built.
ArenaType LobbyFactDataArena()
{
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    return faction != nullptr ? faction->ArenaNum : ArenaType::arena_0;
}

// The elite count of the crate's nominee pool at the arena: the first NomineeData row of the id and arena.
int32_t NomineeEliteCount(const std::string& nomineeId, ArenaType arena)
{
    const auto& data = GetGameData();
    if (data == nullptr || nomineeId.empty())
        return 0;
    for (const auto& row : data->NomineeData)
        if (row != nullptr && row->id == nomineeId && row->arena == arena)
            return row->count.GetCount(CardRarity::elite);
    return 0;
}

void QueueInLobbyAndConfirm(const std::shared_ptr<RewardBoxTakeResult>& takeResult)
{
    LobbyMotion* motion = GetLobbyMotion();
    // Without a lobby motion the crate is neither queued nor confirmed here, so the pending-crate
    // check can still show it later.
    if (takeResult == nullptr || motion == nullptr)
        return;
    motion->QueueRewardBox(takeResult, false);
    RewardPanel::OnTakeResultQueued().Raise(*takeResult);
    // Confirmed at once, so that the pending-crate check does not show it a second time.
    RewardPanel::ConfirmRewardBox(takeResult);
}

}  // namespace

PurchaseCardShopPopupUI::PurchaseCardShopPopupUI() = default;

PurchaseCardShopPopupUI::PurchaseCardShopPopupUI(const PurchaseCardShopPopupUI& other) : Cloneable(other) {}

PurchaseCardShopPopupUI::~PurchaseCardShopPopupUI() = default;

void PurchaseCardShopPopupUI::Init(Nimbra::NimbraDatayard* parent)
{
    Nimbra::NimbraDatayard* under = parent != nullptr ? parent : NimbraRoot();
    if (under == nullptr) {
        OstrelLib::LDebug::Warn("PurchaseCardShopPopupUI: no node to install under; the popup closes");
        // Without a node there is nothing to show or click, so the popup ends itself. mDatayard
        // stays empty, and both refresh methods then return without storing a slot.
        Close(true);
        return;
    }
    if (parent == nullptr)
        OstrelLib::LDebug::Warn("PurchaseCardShopPopupUI: the slot has no node; the popup reads the root");
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    // The published functions may outlive the popup; each goes through this Ref and also ignores
    // clicks once closing has begun.
    Host::Ref<PurchaseCardShopPopupUI> self = this;
    node.Set("PurchasePopupClose", NimbraValue::Function([self] {
                 if (PurchaseCardShopPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnBackButton();
             }));
    node.Set("PurchaseButton", NimbraValue::Function([self] {
                 if (PurchaseCardShopPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnPurchaseButton();
             }));
    mGradeInfo = Nimbra::NimbraTagFindExt::FindNimbraTag<Host::GridLayout>(*this, "PurchasePopupGradeInfo");
    if (mGradeInfo.Get() == nullptr)
        OstrelLib::LDebug::Warn(
            "PurchaseCardShopPopupUI: the template has no grid \"PurchasePopupGradeInfo\"");
}

// A slot count can be negative; only its size is the amount, so -20 gives 20. The lowest 32-bit
// value has no positive counterpart and std::abs on it is undefined, so it becomes the highest
// value instead.
int32_t PurchaseCardShopPopupUI::SlotAmount(const CardShopInfo::Slot& slot)
{
    return slot.Count == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max()
                                                             : std::abs(slot.Count);
}

// Finds the copies beyond what the card can still take and their worth in gold. With 50 bought, a
// CardCount of 30 and 60 remaining to the top level, 50 + 30 - 60 = 20 copies are surplus; at 5
// gold each they give 100.
void PurchaseCardShopPopupUI::CalcOverGold(const CardInvenInfo& entry, const CardData& card, int32_t amount,
                                           int32_t& overCardCount, int32_t& overGold)
{
    // Both outputs are zeroed first, so an early return reports no surplus instead of the values
    // of an earlier slot.
    overCardCount = 0;
    overGold = 0;
    const std::shared_ptr<CardMaxLevelData> maxRow = LobbyUtil::FindCardMaxLevel(card.rarity);
    if (maxRow == nullptr) {
        OstrelLib::LDebug::Warn(
            "PurchaseCardShopPopupUI: CardMaxLevelData has no row for {}; no surplus gold",
            OstrelLib::LEnum<CardRarity>::ToString(card.rarity));
        return;
    }
    // In 64 bits and saturated: the amount comes from the wire and the rate from a data row.
    constexpr int64_t lowest = std::numeric_limits<int32_t>::min();
    constexpr int64_t highest = std::numeric_limits<int32_t>::max();
    // The braces widen amount first, so the whole sum is done in 64 bits.
    const int64_t over =
        int64_t{amount} + entry.CardCount - BattleUtil::RemainCardForMaxLevel(card, entry, *maxRow);
    if (over <= 0)
        return;
    // Only the upper bound needs cutting, since over is positive here. The gold is computed from
    // the already limited count and clamped at both ends.
    overCardCount = static_cast<int32_t>(std::min(over, highest));
    overGold = static_cast<int32_t>(std::clamp(int64_t{overCardCount} * maxRow->overToGold, lowest, highest));
}

void PurchaseCardShopPopupUI::RefreshCardData(int32_t index, const CardShopInfo::Slot& slot,
                                              Host::Vector3 cardMotionPos)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    // 1.
    const std::shared_ptr<CardData> card = LobbyUtil::FindCard(slot.ItemId);
    // Tested before any member is written, so a failed refresh does not mix two slots' id, price
    // and index.
    if (card == nullptr || node == nullptr)
        return;
    // 2.
    mSlot = slot;
    mId = slot.ItemId;
    mSlotIndex = index;
    // Computed once and kept, so the price shown and the price OnPurchaseButton compares with the
    // balance are the same.
    mPrice = CardShopInfo::CalcuatePrice(slot);
    node->Set("PopupType", std::string("Card"));
    // 3.
    const std::shared_ptr<Account>& account = GetAccount();
    const CardInvenInfo entry = account != nullptr ? account->GetCardInfo(card->id) : CardInvenInfo{};
    const int32_t level = ShopUtil::GetInvenCardLevel(card->id);
    // No row for the level above means that the card is at its top level, which is what
    // "IsMaxLevel" reports below.
    const std::shared_ptr<CardLevelData> next = BattleUtil::GetCardLevelData(card->rarity, level + 1);
    const std::shared_ptr<CardMaxLevelData> maxRow = LobbyUtil::FindCardMaxLevel(card->rarity);
    // Below the top level this is the next level's card count, at the top the rarity's getLimit,
    // and 0 if neither row exists. With 30 owned and 50 needed, the count reads "30 / 50" and the
    // gauge stands at 0.6; owning 70 holds the gauge at 1.
    const int32_t needed = next != nullptr ? next->needCard : (maxRow != nullptr ? maxRow->getLimit : 0);
    const int32_t amount = SlotAmount(slot);
    // 4.
    node->Set("IsMaxLevel", next == nullptr);
    node->Set("PurchaseCount", LobbyUtil::CardCountText(amount));
    node->Set("EnablePurchase", !slot.IsSold());
    node->Set("CardCount", fmt::format("{0} / {1}", entry.CardCount, needed));
    node->Set("AvailableLevelUpGauge", next != nullptr && entry.CardCount >= next->needCard);
    TorkaString* strings = String();
    node->Set("PurchaseCardName", strings != nullptr ? strings->UnitName(card->id) : card->id);
    node->Set("Price", mPrice);
    // A rarity that needs no copies counts as full.
    node->Set("PurchaseCountGauge",
              needed > 0
                  ? std::clamp(static_cast<float>(entry.CardCount) / static_cast<float>(needed), 0.0f, 1.0f)
                  : 1.0f);
    // 5.
    CalcOverGold(entry, *card, amount, mOverCardCount, mOverGold);
    node->Set("OverGold", mOverGold);
    if (mOverCardCount > 0) {
        const OstrelLib::LStringParam param = OstrelLib::LStringParam::Create("Value", mOverGold);
        node->Set("OverGoldStr", fmt::format("{0} {1}", TextOrId("Box.Text.AddGold"),
                                             TextOrId("System.Text.IncreaseFront", &param)));
    }
    // 6.
    CreateCardObj();
    node->Set("Image", card->image);
    node->Set("Grade", std::string(OstrelLib::LEnum<CardRarity>::ToString(card->rarity)));
    // 7.
    mCardMotionPos = cardMotionPos;
}

// A missing anchor or a failed instantiation costs only the card object; the rest of the popup,
// buying included, goes on.
void PurchaseCardShopPopupUI::CreateCardObj()
{
    Host::SceneObject* anchor = Nimbra::NimbraTagFindExt::FindNimbraTag(*this, "PurchasePopupCardAnchor");
    if (anchor == nullptr) {
        OstrelLib::LDebug::Warn("PurchaseCardShopPopupUI: the template has no \"PurchasePopupCardAnchor\"");
        return;
    }
    Host::SceneObject* cardObj = OstrelLib::LUtil::Instantiate(CardTemplate, &anchor->GetTransform(),
                                                               Host::Vector3{}, Host::Quaternion{});
    if (cardObj == nullptr)
        return;
    // Links the new object's widgets to the popup's node.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        Nimbra::NimbraDatayard::Link(*cardObj, node);
}

void PurchaseCardShopPopupUI::RefreshBoxData(int32_t index, const CardShopInfo::Slot& slot)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // 1.
    const ArenaType arena = LobbyFactDataArena();
    // The slot's item id serves twice: joined with the lobby faction's arena it gives the crate
    // key, and by itself it is the box grade looked up below.
    const std::string key = RewardBoxData::Key(arena, slot.ItemId);
    const std::shared_ptr<RewardBoxData> row = DataUtil::GetRewardBoxDataByKey(key);
    if (row == nullptr) {
        OstrelLib::LDebug::Warn("PurchaseCardShopPopupUI: RewardBoxList has no crate \"{}\"", key);
        return;
    }
    // 2.
    mSlot = slot;
    mId = slot.ItemId;
    mSlotIndex = index;
    mPrice = CardShopInfo::CalcuatePrice(slot);
    node->Set("PopupType", std::string("Box"));
    node->Set("PopupBoxKey", key);
    node->Set("PopupBoxArena", static_cast<int32_t>(row->arena));
    node->Set("PopupBoxPrice", mPrice);
    const std::shared_ptr<BoxGradeData> grade = FindGrade(slot.ItemId);
    node->Set("PopupBoxName", grade != nullptr ? TextOrId(grade->nameString) : std::string());
    // 3.
    mRewardBoxUI = Nimbra::NimbraTagFindExt::FindNimbraTag<RewardBoxUI>(*this, "RewardBoxUI");
    if (RewardBoxUI* model = mRewardBoxUI.Get())
        model->SetBox(key, "Opened");
    // 4.
    node->Set("RewardGold", row->gold.min == row->gold.max
                                ? std::to_string(row->gold.min)
                                : fmt::format("{0} - {1}", row->gold.min, row->gold.max));
    node->Set("RewardCardCount", LobbyUtil::CardCountText(row->totalCardCount));
    // 5. The elite line counts the nominee pool's elite cards too, and so does the high-card flag.
    const int32_t rare = RewardBox_PopupUI::GetFixCardCountInUI(*row, CardRarity::rare);
    // One fixed elite card plus two from the nominee pool read as 3. The pool is looked up for the
    // same arena as the crate key.
    const int32_t elite = RewardBox_PopupUI::GetFixCardCountInUI(*row, CardRarity::elite) +
                          NomineeEliteCount(row->nomineeId, arena);
    const int32_t epic = RewardBox_PopupUI::GetFixCardCountInUI(*row, CardRarity::epic);
    node->Set("ShowRareCard", rare > 0);
    node->Set("RareCard", LobbyUtil::CardCountText(rare));
    node->Set("ShowEliteCard", elite > 0);
    node->Set("EliteCard", LobbyUtil::CardCountText(elite));
    node->Set("ShowEpicCard", epic > 0);
    node->Set("EpicCard", LobbyUtil::CardCountText(epic));
    node->Set("HaveHighCards", rare + elite + epic > 0);
    // 6.
    node->Set("ShowSkin",
              std::any_of(row->skinProb.begin(), row->skinProb.end(), [](float p) { return p > 0; }));
    // 7.
    node->PropagateChanges(true);
    if (Host::GridLayout* grid = mGradeInfo.Get())
        grid->Reposition();
}

void PurchaseCardShopPopupUI::Close(bool immediate)
{
    // The model is looked up only by RefreshBoxData; for a card, or when Init closes the popup,
    // the reference is empty and there is nothing to clear.
    if (RewardBoxUI* model = mRewardBoxUI.Get())
        model->Clear();
    LUILayerBase::Close(immediate);
}

void PurchaseCardShopPopupUI::RewardBoxUIActive(bool b)
{
    if (RewardBoxUI* model = mRewardBoxUI.Get())
        model->Owner().SetActive(b);
}

PurchaseCardShopPopupUI::Purchase PurchaseCardShopPopupUI::RememberPurchase() const
{
    // The values are positional and must follow the order of Purchase's members. They are copies,
    // so the snapshot stays valid after the popup is gone.
    return Purchase{mSlotIndex, mSlot, mId, mOverCardCount, mOverGold, mCardMotionPos};
}

// SellInGem decides the currency. A gem price must be covered in full, while a gold price may be
// topped up through the gem popup.
void PurchaseCardShopPopupUI::OnPurchaseButton()
{
    // 1.
    PlayUISound2();
    const std::shared_ptr<Account>& account = GetAccount();
    const int32_t gems = account != nullptr ? account->TotalGem : 0;
    const int32_t gold = account != nullptr ? account->TotalGold : 0;
    // 2.
    if (mSlot.SellInGem()) {
        if (gems < mPrice)
            LobbyUtil::ClosePopupAndGoToShop("Gem", "NotEnoughGem");
        else
            ExecutePurchaseCard(true);
        return;
    }
    // 3.
    const int32_t shortfall = mPrice - gold;
    // A price of 1000 with 700 gold leaves 300 to cover; with 1000 gold or more the shortfall is 0
    // or less and the purchase goes straight through.
    if (shortfall <= 0) {
        ExecutePurchaseCard(false);
        return;
    }
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    Gem_PopupUI* gemPopup = manager != nullptr ? manager->AddLayer<Gem_PopupUI>() : nullptr;
    if (gemPopup == nullptr)
        return;
    // The gem popup outlives this one: its action holds the purchase, not the popup.
    const Purchase purchase = RememberPurchase();
    // Maintenance is checked inside the action, because it may begin while the gem popup is open.
    // The empty popup reference tells SendPurchase that there is no layer left to close.
    gemPopup->Init(mDatayard.Get(), shortfall, Gem_PopupUI::NeedGem(shortfall), [purchase](bool useGem) {
        Maintenance* maintenance = GetMaintenance();
        if (maintenance != nullptr && maintenance->CheckAndNotifyMaintenance())
            return;
        SendPurchase(purchase, useGem, {});
    });
    // Reached only once the gem popup has been set up; if it could not be opened, this popup
    // stays.
    Close(false);
}

void PurchaseCardShopPopupUI::ExecutePurchaseCard(bool useGem)
{
    if (Maintenance* maintenance = GetMaintenance();
        maintenance != nullptr && maintenance->CheckAndNotifyMaintenance())
        return;
    SendBuyCardShopPacket(useGem);
}

void PurchaseCardShopPopupUI::SendBuyCardShopPacket(bool useGem)
{
    SendPurchase(RememberPurchase(), useGem, this);
}

// Static, with what it needs in the snapshot and arguments, since it is called both from the open
// popup and from the gem popup's action after this one has closed.
void PurchaseCardShopPopupUI::SendPurchase(const Purchase& purchase, bool useGem,
                                           Host::Ref<PurchaseCardShopPopupUI> popup)
{
    ServerComm* comm = GetServerComm();
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    if (comm != nullptr) {
        LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
        C_BuyCardShop request;
        // The faction is read from the lobby at sending time; unlike the slot index and item id,
        // it is not part of the snapshot.
        request.Faction = lobby != nullptr ? lobby->CurrentFaction() : Faction::none;
        request.Slot = purchase.SlotIndex;
        request.ItemId = purchase.Id;
        request.UseGem = useGem;
        // Only the success callback needs the snapshot, and it holds its own copy. UnblockUI in
        // the last callback ends the block set above.
        comm->Send<S_BuyCardShop>(
            "BuyCardShop", request,
            [purchase](const S_BuyCardShop& reply, const std::any&) {
                OnPurchaseCardSuccess(reply, purchase);
            },
            [](int32_t code, const std::any&) { OnPurchaseCardError(code); },
            [](const std::any&) { LobbyFunc::UnblockUI(); });
    }
    if (PurchaseCardShopPopupUI* layer = popup.Get(); layer != nullptr && !layer->IsClosing())
        layer->Close(false);
}

// The reply decides what is shown: a crate result goes to the lobby queue, otherwise the bought id
// is looked up as a card. An id that is neither plays no motion, but the sound and the analytics
// entry still follow.
void PurchaseCardShopPopupUI::OnPurchaseCardSuccess(const S_BuyCardShop& reply, const Purchase& purchase)
{
    // 1.
    if (reply.Account != nullptr)
        AccountExt::ApplyToTorkaAccount(reply.Account);
    else
        OstrelLib::LDebug::Warn("PurchaseCardShopPopupUI: the \"BuyCardShop\" reply has no Account");
    // 2.
    if (reply.BoxTakeResult != nullptr) {
        QueueInLobbyAndConfirm(reply.BoxTakeResult);
    } else if (const std::shared_ptr<CardData> card = LobbyUtil::FindCard(purchase.Id)) {
        // 3.
        if (LobbyMotion* motion = GetLobbyMotion()) {
            // For 50 copies with 20 surplus, 30 play as cards and the other 20 appear as their
            // gold. The inner max keeps a negative surplus from adding cards, the outer one keeps
            // the count from falling below 0.
            const int32_t cards =
                std::max(0, SlotAmount(purchase.Slot) - std::max(0, purchase.OverCardCount));
            motion->PlayCardMotion(card->rarity, cards, purchase.CardMotionPos);
            if (purchase.OverGold > 0)
                motion->PlayGoldMotion(purchase.OverGold, purchase.CardMotionPos);
        }
    }
    // 4.
    LobbyUtil::PlayUISound("buyCard", "buyCard");
    // Logged under "BuyCard" for cards and crates alike; only the id tells them apart.
    if (const auto& analytics = GetAnalytics())
        analytics->LogShop("BuyCard", purchase.Id);
}

void PurchaseCardShopPopupUI::OnPurchaseCardError(int32_t code)
{
    // Negative codes are the client's own: the network layer has shown its notice.
    if (code >= 0)
        LobbyUtil::ShowGenericError();
}

}  // namespace Torka
