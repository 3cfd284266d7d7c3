/*
 * Runs the shop tab: it publishes box, gold and gem offers as numbered values on the tab's
 * datayard node and turns presses on them into purchase popups. Init must come first, as it
 * installs the node, builds the card, special-deal and pass panels on it and subscribes to the
 * lobby's heartbeat. Account updates then rebuild all the lists, tab entry resets the scroll and
 * records what was seen, and heartbeats renew only what depends on time. The lists are read afresh
 * from the game data and the current faction on each refresh; the tab itself remembers just the
 * box keys by place.
 */
#include "Scripts/UI/Shop/ShopUI.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/Platform.h"
#include "Host/PlatformSdk.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Events.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Maintenance.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"
#include "Scripts/UI/Reward/CratesProbabilityInfoUI.h"
#include "Scripts/UI/Shop/PurchaseBoxShopPopupUI.h"
#include "Scripts/UI/Shop/PurchaseGoldShopPopupUI.h"
#include "Scripts/UI/Shop/ShopCardPanel.h"
#include "Scripts/UI/Shop/ShopCommanderPassPanel.h"
#include "Scripts/UI/Shop/ShopSpecialDealPanel.h"
#include "Scripts/UI/Shop/ShopTorkaPassPanel.h"

#include <algorithm>
#include <optional>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// Builds the name of a numbered place: "BoxKey_" and 2 give "BoxKey_2".
std::string Place(const char* stem, int32_t i)
{
    return stem + std::to_string(i);
}

// The row of a keyed table, or none.
template <class Table>
auto FindRow(const Table& table, const std::string& key) -> decltype(table.begin()->second)
{
    const auto found = table.find(key);
    // An absent key and a key with a null row both give null, so callers need one test only.
    return found != table.end() ? found->second : nullptr;
}

// The maintenance window shows its message and stops the press.
bool MaintenanceNotified()
{
    Maintenance* maintenance = GetMaintenance();
    // Without a maintenance object the press goes on.
    return maintenance != nullptr && maintenance->CheckAndNotifyMaintenance();
}

// The world position of the centre of the box collider of the pressed widget; the zero vector without one.
Host::Vector3 PressedColliderCentre()
{
    // Meaningful only while a press is being handled, since it asks the context for the active
    // widget.
    Nimbra::NimbraDatayard* root = NimbraRoot();
    Nimbra::NimbraWidget* widget =
        root != nullptr && root->Context() ? root->Context()->ActiveWidget() : nullptr;
    if (widget == nullptr)
        return {};
    // The collider's centre is in local space and is transformed to world space. A widget without
    // a collider uses its local origin, which gives the widget's own position.
    const Host::BoxCollider* collider = widget->Owner().GetComponent<Host::BoxCollider>();
    return widget->Owner().GetTransform().TransformPoint(collider != nullptr ? collider->Center
                                                                             : Host::Vector3{});
}

}  // namespace

ShopUI::ShopUI() = default;
// Copies the base only. The panels, node and heartbeat token belong to the other tab and are not
// carried over, so a copy needs its own Init.
ShopUI::ShopUI(const ShopUI& other) : Cloneable(other) {}
// Defaulted here, where the panel types are complete, because destroying their unique_ptrs
// requires that.
ShopUI::~ShopUI() = default;

// The order matters: the lobby is stored first because panels reach the faction through this tab,
// and the node is installed before the panels that take it as their parent.
void ShopUI::Init(LobbyUI& lobby, Nimbra::NimbraDatayard* dataParent)
{
    // 1.
    mLobby = &lobby;
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), dataParent != nullptr ? dataParent : NimbraRoot());
    mDatayard = &node;
    // Checks every box place up front, so a broken template fails at Init. RefreshBoxList looks
    // the objects up again and silently skips one it cannot find.
    for (int32_t i = 0; i < ShopItemDisplayCount; ++i)
        if (Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), Place("BoxRewardBoxUI_", i)) == nullptr)
            throw OstrelLib::InvalidOperationError("ShopUI: the tab template has no object tagged \"" +
                                                   Place("BoxRewardBoxUI_", i) + "\"");
    // 2. The card shop, the special-deal panels and the pass panels.
    mCardPanel = std::make_shared<ShopCardPanel>();
    mCardPanel->Init(this, &node);
    for (int32_t slot = 0; slot < SpecialDealPanelCount; ++slot)
        mSpecialDealPanels[static_cast<size_t>(slot)] =
            std::make_unique<ShopSpecialDealPanel>(*this, slot, &node);
    mCommanderPassPanel = std::make_unique<ShopCommanderPassPanel>(*this, &node);
    mTorkaPassPanel = std::make_unique<ShopTorkaPassPanel>(*this, &node);
    // 3.
    Host::Ref<ShopUI> self = this;
    // The functions put on the node hold a Host::Ref and not a bare pointer, so a call after the
    // tab is gone does nothing.
    node.Set("BoxSelect", NimbraValue::Function([self](const std::string& boxKey) {
                 if (ShopUI* tab = self.Get())
                     tab->OnBoxSelected(boxKey);
             }));
    node.Set("GoldSelect", NimbraValue::Function([self](const std::string& goldId) {
                 if (ShopUI* tab = self.Get())
                     tab->OnGoldSelected(goldId);
             }));
    // 4.
    mHeartBeatToken = lobby.OnHeartBeat().Add([self](int32_t beat) {
        if (ShopUI* tab = self.Get())
            tab->OnHeartBeat(beat);
    });
    // 5.
    AdjustResolutionAnchor();
}

void ShopUI::OnDestroy()
{
    // A token of 0 means no subscription, so destroying a tab that never ran Init removes nothing.
    // The lobby may also be gone already, and then there is nothing to unsubscribe from.
    if (LobbyUI* lobby = mLobby.Get(); lobby != nullptr && mHeartBeatToken != 0)
        lobby->OnHeartBeat().Remove(mHeartBeatToken);
    mHeartBeatToken = 0;
    LobbyTabPage::OnDestroy();
}

void ShopUI::AdjustResolutionAnchor()
{
    LobbyUtil::BasicAdjustResolutionAnchor(*this);
}

ShopSpecialDealPanel* ShopUI::SpecialDeal(int32_t slot) const
{
    // Null for a slot out of range, and also for a valid slot whose panel Init has not built yet.
    return slot >= 0 && slot < SpecialDealPanelCount ? mSpecialDealPanels[static_cast<size_t>(slot)].get()
                                                     : nullptr;
}

// Skips panels that do not exist yet, so it may be called before Init has finished. Refreshing a
// special-deal panel can also send a server request when its deal has run out.
void ShopUI::RefreshDealPanels()
{
    for (const auto& panel : mSpecialDealPanels)
        if (panel)
            panel->Refresh();
    if (mCommanderPassPanel)
        mCommanderPassPanel->Refresh();
    if (mTorkaPassPanel)
        mTorkaPassPanel->Refresh();
}

// Looked up on each use and not cached; callers must handle null, which comes back when the lobby
// or its swipe frame is missing.
OstrelLib::Engine::LSwipeFramePage* ShopUI::SwipePage() const
{
    const LobbyUI* lobby = mLobby.Get();
    OstrelLib::Engine::LSwipeFrame* frame = lobby != nullptr ? lobby->SwipeFrame() : nullptr;
    return frame != nullptr ? frame->GetPage(static_cast<int32_t>(LobbyTab::Shop)) : nullptr;
}

void ShopUI::OnAccountUpdated()
{
    const std::shared_ptr<Account>& account = GetAccount();
    // Without an account, or with an empty commander category, the tab keeps what it shows.
    if (account == nullptr || AccountExt::GetCmdrCategory(*account).empty())
        return;
    if (mCardPanel)
        mCardPanel->OnAccountUpdated();
    RefreshDealPanels();
    RefreshBoxList();
    RefreshGoldList();
    RefreshGemList();
}

void ShopUI::OnTabEnter()
{
    // 1.
    if (OstrelLib::Engine::LSwipeFramePage* page = SwipePage())
        page->SetScrollY(0, true, 0);
    // 2. The refresh show sees the day on which the tab was last seen, before it is stored.
    const LobbyUI* lobby = mLobby.Get();
    const std::shared_ptr<AccountFaction> faction = lobby != nullptr ? lobby->CurrentFactData() : nullptr;
    // The scroll position has been reset by now even if there is no faction to show.
    if (faction == nullptr)
        return;
    if (mCardPanel)
        mCardPanel->OnTabEnter();
    // The box and gold lists are not rebuilt on entry; OnAccountUpdated does that.
    RefreshDealPanels();
    SaveShopConfirmInfo(*faction);
    RefreshProductPrice();
    RefreshProbNotice();
}

void ShopUI::OnHeartBeat(int32_t /*beat*/)
{
    const LobbyUI* lobby = mLobby.Get();
    // Heartbeats arrive whichever tab is open, so the work is skipped unless the shop is the
    // active one.
    if (lobby == nullptr || lobby->ActiveTab() != static_cast<int32_t>(LobbyTab::Shop))
        return;
    if (mCardPanel)
        mCardPanel->OnHeartBeat();
    RefreshDealPanels();
    // Only the ad cooldowns of the boxes are renewed here, which spares the keys, prices and box
    // models a rebuild on each beat.
    RefreshBoxAdsCoolSec();
    // The gem list depends on time through the sale rate and the monthly purchase count.
    RefreshGemList();
}

// Rows come in the table's own order, and a row's position here is its place number.
// RefreshBoxList, RefreshBoxAdsCoolSec and SaveShopConfirmInfo all rely on this to mean the same
// boxes.
std::vector<std::shared_ptr<const BoxShopData>> ShopUI::SelectBoxShopRows(ArenaType arena)
{
    std::vector<std::shared_ptr<const BoxShopData>> rows;
    if (const auto& data = GetGameData())
        for (const auto& [key, row] : data->BoxShopData)
            if (row != nullptr && row->arena == arena)
                rows.push_back(row);
    return rows;
}

void ShopUI::PublishBoxAds(int32_t place, const BoxShopData& row, int32_t adsViewTime, int32_t now)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    const int32_t coolSec = row.buyToAdCoolTime * OstrelLib::LDateTime::SecondsInHour;
    // A cooldown of 0 hours means the box cannot be had for an ad at all, so it is never
    // available, however long ago the last ad was.
    node->Set(Place("AdsAvailable_", place),
              row.buyToAdCoolTime > 0 && CoolCounter::IsAvailable(adsViewTime, coolSec));
    // With a cooldown of 4 hours, a view at 10000 and now at 12000, 14400 + 10000 - 12000 = 12400
    // seconds remain. The text is published even when the wait is over; AdsAvailable_ tells the
    // two states apart.
    const OstrelLib::LStringParam remain("RemainTime", RemainTimeText(coolSec + adsViewTime - now));
    TorkaString* strings = String();
    node->Set(Place("AdsText_", place), strings != nullptr ? strings->SystemText("adUnable", &remain)
                                                           : TextOrId("System.Text.adUnable", &remain));
}

// Fills each box place from the rows of the faction's arena and returns early, leaving the node as
// it was, if the node, faction or game data is missing.
void ShopUI::RefreshBoxList()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const LobbyUI* lobby = mLobby.Get();
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    const auto& data = GetGameData();
    if (node == nullptr || faction == nullptr || data == nullptr)
        return;
    // 1.
    Host::Ref<ShopUI> self = this;
    node->Set("ShowCratesProbabilityInfo", NimbraValue::Function([self] {
                  ShopUI* tab = self.Get();
                  // The layer manager is fetched at the press, not when the function is published.
                  OstrelLib::Engine::LUILayerManager* manager = tab != nullptr ? tab->Manager() : nullptr;
                  if (manager == nullptr)
                      return;
                  if (auto* popup = manager->AddLayer<CratesProbabilityInfoUI>())
                      popup->Init(tab->Datayard());
              }));
    // 2.
    const auto rows = SelectBoxShopRows(faction->ArenaNum);
    node->Set("ArenaNum", static_cast<int32_t>(faction->ArenaNum));
    // 3.
    mBoxShopList = {};
    // 4.
    const BoxEventItem* event =
        faction->BoxEventInfo != nullptr ? faction->BoxEventInfo->GetValidItemOrNull() : nullptr;
    // Decided once before the loop, so all places agree on whether the event is running.
    const bool eventRunning = event != nullptr && event->IsOnProgress(false);
    // 5.
    const int32_t now = OstrelLib::LDateTime::Now();
    for (int32_t i = 0; i < ShopItemDisplayCount; ++i) {
        // With 2 rows, places 0 and 1 are filled and every later one gets an empty key. The empty
        // key is the only sign of an unused place; its other values are not cleared.
        if (static_cast<size_t>(i) >= rows.size()) {
            node->Set(Place("BoxKey_", i), std::string());
            continue;
        }
        const BoxShopData& row = *rows[static_cast<size_t>(i)];
        const std::string key = row.KeySelect();
        // May be null for an unknown grade; the box is still offered with its key and price, but
        // its name is empty.
        const auto grade = FindRow(data->BoxGradeData, row.grade);
        node->Set(Place("BoxKey_", i), key);
        // Remembered so that OnBoxSelected can turn a key back into its place.
        mBoxShopList[static_cast<size_t>(i)] = key;
        node->Set(Place("BoxName_", i), grade != nullptr ? TextOrId(grade->nameString) : std::string());
        node->Set(Place("BoxPrice_", i), row.needGem);
        node->Set(Place("AdsEnable_", i), row.buyToAdCoolTime > 0);
        // All boxes share one ad view time per faction, so watching an ad for one starts the
        // cooldown of the others too.
        PublishBoxAds(i, row, faction->ShopBoxAdsViewTime, now);
        if (Host::SceneObject* model =
                Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), Place("BoxRewardBoxUI_", i)))
            if (auto* box = model->GetComponent<RewardBoxUI>())
                box->SetBox(grade.get(), faction->ArenaNum, "Opened");
        // Outside an event only the flag is cleared; the points text keeps its old value behind
        // it.
        if (!eventRunning) {
            node->Set(Place("ShowBoxRewardEvent_Box", i), false);
            continue;
        }
        const auto points = FindRow(data->BoxEventPointData, row.grade);
        // During an event, a box whose grade has no points row stays unmarked. A row with 5 points
        // shows "+5".
        node->Set(Place("ShowBoxRewardEvent_Box", i), points != nullptr);
        node->Set(Place("EventPoint_", i),
                  points != nullptr ? "+" + std::to_string(points->getEventPoint) : std::string());
    }
}

// The light counterpart of RefreshBoxList for the heartbeat. It rewrites just the ad values and
// leaves places without a row alone.
void ShopUI::RefreshBoxAdsCoolSec()
{
    const LobbyUI* lobby = mLobby.Get();
    const AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    if (faction == nullptr)
        return;
    const auto rows = SelectBoxShopRows(faction->ArenaNum);
    const int32_t now = OstrelLib::LDateTime::Now();
    for (int32_t i = 0; i < ShopItemDisplayCount && static_cast<size_t>(i) < rows.size(); ++i)
        PublishBoxAds(i, *rows[static_cast<size_t>(i)], faction->ShopBoxAdsViewTime, now);
}

void ShopUI::RefreshGoldList()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const auto& data = GetGameData();
    if (node == nullptr || data == nullptr)
        return;
    auto row = data->GoldShopData.begin();
    for (int32_t i = 0; i < ShopItemDisplayCount; ++i) {
        // Null rows are passed over without using up a place: a row, a null and another row fill
        // places 0 and 1.
        while (row != data->GoldShopData.end() && row->second == nullptr)
            ++row;
        // Once the table is used up, each remaining place gets an empty key, while its price and
        // amount stay as they were.
        if (row == data->GoldShopData.end()) {
            node->Set(Place("GoldKey_", i), std::string());
            continue;
        }
        const GoldShopData& gold = *row->second;
        node->Set(Place("GoldKey_", i), gold.id);
        node->Set(Place("GoldPrice_", i), gold.needGem);
        node->Set(Place("RewardGold_", i), gold.gold);
        ++row;
    }
}

void ShopUI::RefreshGemList()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const auto& data = GetGameData();
    if (node == nullptr || data == nullptr)
        return;
    // 1.
    const int32_t timeZone = LobbyUtil::AccountTimeZone();
    const float saleRate = BattleUtil::QueryGemSaleRate(timeZone, 0);
    // The rate is a multiplier, so 1 or less means no sale.
    const bool sale = saleRate > 1;
    node->Set("GemSale", sale);
    // 2.
    const LobbyUI* lobby = mLobby.Get();
    AccountFaction* faction = lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
    // Read on a copy: the month's reset of a stale counter is the server's to store, and the client's account
    // stays the one the server sent.
    std::optional<ShopCounter> counter;
    // Without a counter every gem offer counts as not yet bought this month, so its bonus is
    // shown.
    if (faction != nullptr && faction->ShopCounter != nullptr)
        counter = *faction->ShopCounter;
    // Counts the rows actually shown, so a null row leaves no gap between places. Unlike the box
    // and gold lists, this one is not limited to ShopItemDisplayCount.
    int32_t i = 0;
    for (const auto& [id, row] : data->GemShopData) {
        if (row == nullptr)
            continue;
        const bool boughtThisMonth = counter && counter->GetMonthlyCount(timeZone, row->id) > 0;
        node->Set(Place("GemKey_", i), row->id);
        node->Set(Place("RewardGem_", i), row->gem);
        // The bonus applies to the first purchase of the month: one purchase in the account's time
        // zone switches it off, as does a bonus of 0.
        node->Set(Place("BonusActive_", i), row->gemBonus > 0 && !boughtThisMonth);
        node->Set(Place("BonusGem_", i), row->gemBonus);
        node->Set(Place("GemPrice_", i),
                  Host::StoreCatalogue::PriceText(row->storeProductId).value_or("---"));
        // A rate of 1.5 on 80 gems gives 120; the bonus gems are not multiplied. The value is
        // written only during a sale, so GemSale must be checked before it is read.
        if (sale)
            node->Set(Place("SaleGem_", i), OstrelLib::LMath::Round(saleRate * static_cast<float>(row->gem)));
        ++i;
    }
}

void ShopUI::RefreshProductPrice()
{
    // The special-deal and pass panels' prices join here once they exist.
    RefreshGemList();
}

void ShopUI::RefreshProbNotice()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const auto& data = GetGameData();
    const CommonData* common = data != nullptr ? data->CommonData.get() : nullptr;
    // If either list is empty, nothing is published and the notice keeps its former state.
    if (node == nullptr || common == nullptr || common->itemProbLangCode.empty() ||
        common->itemProbRegion.empty())
        return;
    const std::string language = TorkaString::LangCodeOf(Host::Device::SystemLanguage());
    const std::string region = Host::Device::LocaleCountry();
    const auto listed = [](const std::vector<std::string>& list, const std::string& value) {
        return std::find(list.begin(), list.end(), value) != list.end();
    };
    // Both must match: a listed language in an unlisted region does not show the notice.
    node->Set("IsProbNoticeVisible",
              listed(common->itemProbLangCode, language) && listed(common->itemProbRegion, region));
    Host::Ref<ShopUI> self = this;
    node->Set("OnClickProbInfo", NimbraValue::Function([self] {
                  if (ShopUI* tab = self.Get())
                      tab->OnClickProbInfo();
              }));
}

void ShopUI::OnClickProbInfo()
{
    const auto& data = GetGameData();
    const std::string url =
        data != nullptr && data->CommonData != nullptr ? data->CommonData->itemProbURL : std::string();
    std::string error;
    // The address comes from game data, so it is checked against the configured site host before
    // it is opened. A refusal opens nothing and logs the reason.
    if (CratesProbabilityInfoUI::IsSiteAddress(url, ClientSettings::Current().WebSiteHost, &error))
        Host::UrlOpener::Open(url, "https");
    else
        OstrelLib::LDebug::Warn("ShopUI: CommonData.itemProbURL does not open: " + error);
}

// Stores what the player has now seen in the shop, per faction, in the local data. The save at the
// end covers all the steps together and runs even when none of them changed anything.
void ShopUI::SaveShopConfirmInfo(const AccountFaction& factData)
{
    const std::shared_ptr<LocalData>& local = GetLocalData();
    PerFactionData* seen = local != nullptr ? local->CurrFactData(factData.Faction) : nullptr;
    if (seen == nullptr)
        return;
    // 1.
    if (factData.CardShopInfo != nullptr)
        seen->ShopTabDateTime = factData.CardShopInfo->DateNum;
    // 2.
    if (factData.SpecialDealInfo4) {
        const auto& deals = *factData.SpecialDealInfo4;
        // The two lists may differ in length: with 4 deals and room for 3 ids, only the first 3
        // are stored. A null deal leaves its remembered id as it was.
        const size_t count = std::min(deals.size(), seen->SpecialDealId2.size());
        for (size_t index = 0; index < count; ++index)
            if (deals[index] != nullptr)
                seen->SpecialDealId2[index] = deals[index]->DisplayDeal;
    }
    // 3.
    if (!seen->CheckShopBuyToAds) {
        // Looks only at boxes that have a place in the tab, since an offer beyond those was never
        // shown.
        const auto rows = SelectBoxShopRows(factData.ArenaNum);
        for (size_t i = 0; i < rows.size() && i < static_cast<size_t>(ShopItemDisplayCount); ++i)
            if (rows[i]->buyToAdCoolTime > 0 &&
                CoolCounter::IsAvailable(factData.ShopBoxAdsViewTime,
                                         rows[i]->buyToAdCoolTime * OstrelLib::LDateTime::SecondsInHour)) {
                // One available ad offer is enough. The flag is only ever set here, and once set
                // the search is skipped on later visits.
                seen->CheckShopBuyToAds = true;
                break;
            }
    }
    // 4.
    local->Save();
}

void ShopUI::ScrollTo(const std::string& itemType)
{
    if (itemType.empty())
        return;
    OstrelLib::Engine::LSwipeFramePage* page = SwipePage();
    if (page == nullptr)
        return;
    // A missing object is logged and gives no value, so the scroll is abandoned instead of running
    // to a wrong position.
    const auto localY = [this](const char* tag) -> std::optional<float> {
        Host::SceneObject* object = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), tag);
        if (object == nullptr) {
            OstrelLib::LDebug::Warn(std::string("ShopUI: the tab template has no object tagged \"") + tag +
                                    "\" to scroll to");
            return std::nullopt;
        }
        return object->GetTransform().LocalPosition().y;
    };
    // Any other non-empty type keeps 0 and so scrolls to the top of the tab.
    float section = 0;
    if (itemType == "Gold" || itemType == "Gem") {
        const std::optional<float> y = localY(itemType == "Gold" ? "GoldShop" : "GemShop");
        if (!y)
            return;
        section = -*y;
    }
    const std::optional<float> top = localY("Top_Anchor");
    if (!top)
        return;
    // With GoldShop at y -900 and Top_Anchor at 400, section is 900 and the target is 900 - 400 =
    // 500.
    page->SetScrollY(section - *top, true, ScrollDuration);
}

void ShopUI::OnLateUpdate()
{
    UpdateScrollRange();
}

// Runs on every late update, so the range and background height follow layout changes. Both
// objects are optional; a missing one just skips its step.
void ShopUI::UpdateScrollRange()
{
    OstrelLib::Engine::LSwipeFramePage* page = SwipePage();
    if (page == nullptr)
        return;
    if (Host::SceneObject* margin = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "ShopScrollMargin"))
        page->SetScrollRange(margin->GetTransform(), 0);
    if (Host::SceneObject* image = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "ShopBackgroundImage"))
        page->RefreshBgImageHeight(&image->GetTransform());
}

void ShopUI::OnBoxSelected(const std::string& boxKey)
{
    // 1. and 2.
    if (MaintenanceNotified())
        return;
    const auto& data = GetGameData();
    const auto row = data != nullptr ? FindRow(data->BoxShopData, boxKey) : nullptr;
    // An unknown key ends the press before any sound or popup.
    if (row == nullptr)
        return;
    // 3.
    const auto listed = std::find(mBoxShopList.begin(), mBoxShopList.end(), boxKey);
    // Places count from 1 for the sound name: the first box plays "shopBox1Popup", and a key that
    // is not in the list gives 0.
    const auto place = listed != mBoxShopList.end() ? (listed - mBoxShopList.begin()) + 1 : 0;
    LobbyUtil::PlayUISound("shopBox" + std::to_string(place) + "Popup");
    // 4.
    OstrelLib::Engine::LUILayerManager* manager = Manager();
    const LobbyUI* lobby = mLobby.Get();
    if (manager == nullptr || lobby == nullptr)
        return;
    if (auto* popup = manager->AddLayer<PurchaseBoxShopPopupUI>()) {
        // Init gives the popup its parent node before the box data is filled in.
        popup->Init(mDatayard.Get(), true);
        popup->RefreshBoxData(lobby->CurrentFaction(), boxKey, row->needGem);
    }
}

// Works like OnBoxSelected, but also notes where the pressed widget is. That position is taken
// before the popup layer is added, while the pressed widget is still the active one, and is handed
// on with the gold row.
void ShopUI::OnGoldSelected(const std::string& goldId)
{
    // 1.
    if (MaintenanceNotified())
        return;
    const auto& data = GetGameData();
    const auto row = data != nullptr ? FindRow(data->GoldShopData, goldId) : nullptr;
    if (row == nullptr)
        return;
    // 2.
    LobbyUtil::PlayUISound("shopGoldPopup");
    // 3.
    const Host::Vector3 from = PressedColliderCentre();
    // 4.
    OstrelLib::Engine::LUILayerManager* manager = Manager();
    if (manager == nullptr)
        return;
    if (auto* popup = manager->AddLayer<PurchaseGoldShopPopupUI>()) {
        popup->Init(mDatayard.Get());
        popup->RefreshGoldData(*row, from);
    }
}

}  // namespace Torka
