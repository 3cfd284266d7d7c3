/*
 * Fills the winter token pop-up's binding node from the account record and the game tables, and
 * turns its presses into claims, item pop-ups and tab changes. Init installs the node and calls
 * Refresh, which builds the visible tab's items the first time and afterwards only republishes
 * their changing keys. An item finds its table row and its entry in the account's lists by one
 * zero-based index. A claim goes from OnClaimReward to the server and returns through OnClaimed,
 * which applies the account before it starts the effects. The countdown ends in OnBackButton, and
 * Close stops it and takes the item pop-ups down first.
 */
#include "Scripts/UI/Event/WinterEventPopupUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/ParticleEmitter.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/Tween.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Events.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaContext.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/Event/TokenEventBoxPopupUI.h"
#include "Scripts/UI/Event/TokenEventResourcePopupUI.h"
#include "Scripts/UI/Event/TokenEventShop.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Reward/RewardPanel.h"
#include "Scripts/UI/Tooltip/Tooltip.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace Torka {

using Nimbra::NimbraValue;

namespace {

// Null without an account, a CollectEvent or the record itself; the views then count nothing as
// collected, claimed or bought. The pointer is owned by the account's data, so fetch it at each
// use instead of storing it.
const WinterTokenEvent* WinterTokenRecord()
{
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr && account->CollectEvent != nullptr
               ? account->CollectEvent->WinterTokenEvent.get()
               : nullptr;
}

// A missing account or CollectEvent counts as an event that is off, so a claim then ends in the
// generic error.
bool EventOn()
{
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr && account->CollectEvent != nullptr && account->CollectEvent->IsEventOn();
}

// The grade id before the first "*" of a crate value.
std::string GradeOf(const std::string& value)
{
    // "3*2" gives "3". Without a star, find returns npos and substr takes the whole text, so a
    // bare "3" also gives "3".
    return std::string(
        OstrelLib::LNumberParse::TrimBlanks(std::string_view(value).substr(0, value.find('*'))));
}

// The text after the first "*" ("" without one).
std::string CountOf(const std::string& value)
{
    // Cuts at the first star, so "3*2" gives "2". Blanks after the star stay, unlike in GradeOf.
    const std::size_t star = value.find('*');
    return star == std::string::npos ? std::string() : value.substr(star + 1);
}

std::string TextWithValue(const std::string& id, const char* name, const std::string& value)
{
    const OstrelLib::LStringParam param(name, value);
    return TextOrId(id, &param);
}

// The item pop-ups open at once above the winter pop-up; both close with it.
template <class T> T* OpenItemPopup()
{
    // Null when there is no layer manager, so callers test the result before they call InitSimple
    // or InitShop on it.
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    return manager != nullptr ? manager->AddLayer<T>(T::TemplateName) : nullptr;
}

}  // namespace

// ---- Collect items

void WinterEventPopupUI::WinterTokenCollectItem::Init(Nimbra::NimbraDatayard* datayard, int32_t index,
                                                      std::function<void(int32_t)> claimCallBack)
{
    mDatayard = datayard;
    mIndex = index;
    mClaimCallback = std::move(claimCallBack);
    // The grid is looked up under the item's own node, so each step fills its own icons. It stays
    // null without a node.
    mRewardInfoGrid =
        datayard != nullptr ? Nimbra::NimbraDatayardExt::FindGrid(*datayard, RewardInfoGridName) : nullptr;
    const auto& data = GetGameData();
    // An index outside the table leaves the row null: Refresh then publishes nothing and a claim
    // ends in the generic error.
    mTokenRewardData =
        data != nullptr && index >= 0 && static_cast<std::size_t>(index) < data->WinterTokenRewardData.size()
            ? data->WinterTokenRewardData[static_cast<std::size_t>(index)]
            : nullptr;
    // Comes last because it reads the node, the grid and the row set above.
    Refresh(true);
}

void WinterEventPopupUI::WinterTokenCollectItem::Refresh(bool init)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr || mTokenRewardData == nullptr)
        return;
    const WinterTokenRewardData& row = *mTokenRewardData;
    const WinterTokenEvent* record = WinterTokenRecord();
    const int32_t collected = record != nullptr ? record->CollectedToken : 0;
    // Steps are shown from 1: index 0 appears as step 1.
    node->Set("CollectLevel",
              TextWithValue("Event.WinterToken.TabStep1", "value", std::to_string(mIndex + 1)));
    // The text is not capped while the gauge is: 130 tokens on a step of 100 show "130/100" with a
    // gauge of 1.0, and 25 show "25/100" with 0.25.
    node->Set("Progress", fmt::format("{0}/{1}", collected, row.takeTokenCount));
    // A step of 0 tokens is full at once.
    const float gauge =
        row.takeTokenCount > 0
            ? std::min(1.0f, static_cast<float>(collected) / static_cast<float>(row.takeTokenCount))
            : 1.0f;
    node->Set("Gauge", gauge);
    node->Set("PrevClaimed", record != nullptr && record->IsPrevRewardsClaimed(mIndex));
    node->Set("IsCompleted", collected >= row.takeTokenCount);
    const auto index = static_cast<std::size_t>(mIndex);
    // The claimed list may be shorter than the reward table; a step beyond its end counts as
    // unclaimed. The cast of mIndex cannot wrap, since a negative index has no row and returned
    // above.
    node->Set("Claimed", record != nullptr && index < record->ClaimedCollectRewards.size() &&
                             record->ClaimedCollectRewards[index]);
    // Captures the bare item pointer. That holds because the pop-up keeps its items in
    // unique_ptrs, so their addresses do not move when the list grows.
    node->Set("ClaimReward", NimbraValue::Function([this] { OnClaimReward(); }));
    // The icons below come from the table row, so they are built once; later refreshes only update
    // the keys above.
    if (!init)
        return;
    Nimbra::NimbraGrid* grid = mRewardInfoGrid.Get();
    // Cleared before the grid test, so that the list holds no old icons even when there is no grid
    // to fill.
    mRewardInfoDatayards.clear();
    if (grid == nullptr)
        return;
    grid->ClearItems();
    // Read once while the icons are built: a later change of arena does not alter icons already
    // made.
    const bool epicDraft = static_cast<int32_t>(LobbyUtil::CurrentFactionArena()) > 3;
    // type and value are parallel lists and the shorter one sets the count: 3 types with 2 values
    // give 2 icons. The icon list may be shorter still, which leaves the image name empty.
    for (std::size_t i = 0; i < row.type.size() && i < row.value.size(); ++i) {
        Nimbra::NimbraDatayard* icon = grid->AddItem(0);
        if (icon == nullptr)
            continue;
        const RewardType type = row.type[i];
        const std::string& value = row.value[i];
        std::string image = i < row.icon.size() ? row.icon[i] : std::string();
        if (image == "RewardBox_draft" && epicDraft)
            image = "RewardBox_draftEpic";
        icon->Set("Image", image);
        icon->Set("IsBox", type == RewardType::Box);
        // A crate value such as "3*2" shows only its count "2"; other rewards show their value
        // text unchanged.
        icon->Set("Amount", type == RewardType::Box ? CountOf(value) : value);
        // Type, value and image are captured by copy, because the locals end with each turn of the
        // loop. The image is the one after the epic swap, so the pop-up gets the same name as the
        // icon.
        icon->Set("OnClickItem",
                  NimbraValue::Function([this, type, value, image] { OnClickItem(type, value, image); }));
        mRewardInfoDatayards.emplace_back(icon);
    }
    grid->Reposition();
}

void WinterEventPopupUI::WinterTokenCollectItem::OnClickItem(RewardType type, const std::string& value,
                                                             const std::string& icon)
{
    // Only the grade goes to the crate pop-up; the count after the star is already on the icon.
    if (type == RewardType::Box) {
        if (auto* popup = OpenItemPopup<TokenEventBoxPopupUI>())
            popup->InitSimple(mDatayard.Get(), GradeOf(value));
        return;
    }
    // Reward types other than gold, gem and ace ticket map to none, and the resource pop-up still
    // opens with the amount and the icon.
    const ResourceType resource = type == RewardType::Gold        ? ResourceType::gold
                                  : type == RewardType::Gem       ? ResourceType::gem
                                  : type == RewardType::AceTicket ? ResourceType::ticket
                                                                  : ResourceType::none;
    if (auto* popup = OpenItemPopup<TokenEventResourcePopupUI>())
        popup->InitSimple(mDatayard.Get(), resource, LobbyUtil::NumberOr0(value), icon);
}

// Tests run from general to specific: event and data, then the earlier steps, then the tokens. The
// first one that fails gives its message and ends the press, so at most one message appears and
// nothing is sent.
void WinterEventPopupUI::WinterTokenCollectItem::OnClaimReward()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    OstrelLib::Engine::LUILayerBase* layer =
        manager != nullptr ? manager->GetLayer<WinterEventPopupUI>() : nullptr;
    // 1.
    const WinterTokenEvent* record = WinterTokenRecord();
    // Also guards the code below, which reads the record and the row without further null tests.
    if (!EventOn() || record == nullptr || mTokenRewardData == nullptr) {
        LobbyUtil::ShowGenericError();
        return;
    }
    // 2.
    if (!record->IsPrevRewardsClaimed(mIndex)) {
        // The layer is needed only for the sound; the message appears without it too.
        if (layer != nullptr)
            layer->PlayBuzzSound();
        LobbyUtil::ShowNotify(TextOrId("Event.WinterToken.BackstepTake"), true);
        return;
    }
    // 3.
    if (record->CollectedToken < mTokenRewardData->takeTokenCount) {
        // Compares CollectedToken, the figure behind the gauge, whereas the shop goes by
        // HeldTokens. Reaching the step exactly is enough: 100 collected tokens pass a step of
        // 100.
        if (layer != nullptr)
            layer->PlayBuzzSound();
        LobbyUtil::ShowNotify(TextOrId("Event.WinterToken.NotEnoughToken"), true);
        return;
    }
    // 4. A faction goes with the claim only for a step with a crate.
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    if (layer != nullptr)
        layer->PlayUISound1();
    const bool hasBox =
        std::ranges::find(mTokenRewardData->type, RewardType::Box) != mTokenRewardData->type.end();
    // mIndex goes out zero-based, unlike the step number on screen. A step of gold and gems alone
    // sends Faction::none.
    const C_ClaimWinterTokenCollectReward request{mIndex,
                                                  hasBox ? LobbyUtil::CurrentFaction() : Faction::none};
    // Set before the request goes out, so no second press can follow while it is pending. The last
    // callback given to Send lifts it, which is why the answer and error callbacks do not.
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    // The answer may arrive after the pop-up is gone. This reference lets the callback find that
    // out before it touches the item through `this`.
    Host::Ref<WinterEventPopupUI> popup =
        manager != nullptr ? manager->GetLayer<WinterEventPopupUI>() : nullptr;
    comm->Send<S_ClaimWinterTokenCollectReward>(
        "ClaimWinterTokenCollectReward", request,
        [this, popup](const S_ClaimWinterTokenCollectReward& reply, const std::any&) {
            // The item lives as long as its pop-up.
            if (popup.Get() != nullptr && !popup.Get()->IsClosing()) {
                OnClaimed(reply);
                return;
            }
            // Here the item may no longer exist, so only the answer itself is used. The account
            // and the crate still arrive; the claim effect and the flying gold, gems and tickets
            // are left out.
            if (reply.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(reply.Account);
            if (reply.TakeResult != nullptr) {
                if (LobbyMotion* motion = GetLobbyMotion())
                    motion->QueueRewardBox(reply.TakeResult, false);
                RewardPanel::OnTakeResultQueued().Raise(*reply.TakeResult);
                RewardPanel::ConfirmRewardBox(reply.TakeResult);
            }
        },
        [](int32_t code, const std::any&) {
            // A negative code ends the request without a message.
            if (code >= 0)
                LobbyUtil::ShowGenericError();
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

void WinterEventPopupUI::WinterTokenCollectItem::OnClaimed(const S_ClaimWinterTokenCollectReward& reply)
{
    // 5.
    if (reply.Account != nullptr)
        AccountExt::ApplyToTorkaAccount(reply.Account);
    // Plays the step's decoration effect in the pop-up that built this item. It runs after the
    // account is applied, so whatever it reads there already includes the claim.
    if (mClaimCallback)
        mClaimCallback(mIndex);
    LobbyMotion* motion = GetLobbyMotion();
    const Nimbra::NimbraDatayard* node = mDatayard.Get();
    // The flights start at the step's own position, or at the zero vector when its node is gone.
    const Host::Vector3 from = node != nullptr ? node->Owner().GetTransform().Position() : Host::Vector3{};
    // The crate's own gold is counted up by its opening show: only the gold beyond it flies.
    const int32_t crateGold = reply.TakeResult != nullptr ? reply.TakeResult->Gold : 0;
    // An answer of 500 gold with 200 of it in the crate flies 300. With 200 and 200 nothing is
    // left, and no gold flies.
    const int32_t gold = reply.Gold - crateGold;
    // Reset first, so that a claim without flying gold does not report the amount of an earlier
    // one.
    mLastGoldFlown.reset();
    if (gold > 0) {
        mLastGoldFlown = gold;
        if (motion != nullptr)
            motion->PlayGoldMotion(gold, from);
    }
    // Gems and tickets are flown as the answer gives them; only gold has the crate's share taken
    // off.
    if (reply.Gem > 0 && motion != nullptr)
        motion->PlayGemMotion(reply.Gem, from);
    if (reply.AceTicket > 0 && motion != nullptr)
        motion->PlayAceTicket(reply.AceTicket);
    if (reply.TakeResult != nullptr) {
        // The crate is queued before the event is raised, so listeners that look at the queue find
        // it there.
        if (motion != nullptr)
            motion->QueueRewardBox(reply.TakeResult, false);
        RewardPanel::OnTakeResultQueued().Raise(*reply.TakeResult);
        RewardPanel::ConfirmRewardBox(reply.TakeResult);
    }
}

// ---- Shop items

void WinterEventPopupUI::WinterTokenShopItem::Init(Nimbra::NimbraDatayard* datayard, int32_t index)
{
    mDatayard = datayard;
    mIndex = index;
    // The fixed keys are published once here; Refresh later repeats only those that depend on
    // purchases and held tokens.
    InitBase();
    Refresh();
}

namespace {

// Looked up at each use instead of being kept in the item. An index outside the table or missing
// game data gives null, which each caller tests.
std::shared_ptr<WinterTokenShopData> ShopRow(int32_t index)
{
    const auto& data = GetGameData();
    return data != nullptr && index >= 0 && static_cast<std::size_t>(index) < data->WinterTokenShopData.size()
               ? data->WinterTokenShopData[static_cast<std::size_t>(index)]
               : nullptr;
}

}  // namespace

void WinterEventPopupUI::WinterTokenShopItem::InitBase()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const auto row = ShopRow(mIndex);
    if (node == nullptr || row == nullptr)
        return;
    node->Set("Image", row->icon);
    node->Set("IsBox", !row->box.empty());
    // The 0 is a literal in front of the grade number: a grade of value 2 gives the frame name
    // ending in "_02".
    node->Set("ItemFrame",
              fmt::format("Frame_EventChristmas_SpecialShop_0{0}", static_cast<int32_t>(row->purchaseGrade)));
    // A crate shows text such as "X2" from "3*2"; other rows publish a number. The first positive
    // amount wins in the order gold, gem, ace ticket, so gold 0 with gem 50 shows 50, and a row
    // with none shows 0.
    if (!row->box.empty())
        node->Set("Amount", "X" + CountOf(row->box));
    else
        node->Set("Amount", std::max(row->gold > 0  ? row->gold
                                     : row->gem > 0 ? row->gem
                                                    : row->aceTicket,
                                     0));
    node->Set("Price", row->price);
    // The press opens an item pop-up; the purchase itself is made there.
    node->Set("ItemClick", NimbraValue::Function([this] { OnBuy(); }));
}

void WinterEventPopupUI::WinterTokenShopItem::Refresh()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const auto row = ShopRow(mIndex);
    if (node == nullptr || row == nullptr)
        return;
    const int32_t remain = GetRemainBuyableCount();
    node->Set("Remain", remain == 0
                            ? TextOrId("Event.WinterToken.SoldOut")
                            : TextWithValue("Event.WinterToken.ShopCount", "value", std::to_string(remain)));
    // Holding exactly the price is enough: 5 tokens pay for a price of 5.
    const bool enough = TokenEventShop::HeldTokens() >= row->price;
    node->Set("IsSoldOut", remain == 0);
    node->Set("EnoughToken", enough);
    // CanBuy joins both conditions, while IsSoldOut and EnoughToken stay separate so the view can
    // tell which one fails.
    node->Set("CanBuy", remain != 0 && enough);
}

// A row limited to 3 purchases with 1 made gives 2. Without a row the answer is 0, which Refresh
// shows as sold out.
int32_t WinterEventPopupUI::WinterTokenShopItem::GetRemainBuyableCount() const
{
    const auto row = ShopRow(mIndex);
    if (row == nullptr)
        return 0;
    const WinterTokenEvent* record = WinterTokenRecord();
    const auto index = static_cast<std::size_t>(mIndex);
    const int32_t bought =
        record != nullptr && index < record->ShopBuyCount.size() ? record->ShopBuyCount[index] : 0;
    return row->buyableCount - bought;
}

void WinterEventPopupUI::WinterTokenShopItem::OnBuy()
{
    const auto row = ShopRow(mIndex);
    if (row == nullptr)
        return;
    // Counted again at the press from the account, not taken from the published "Remain", which is
    // only as recent as the last Refresh.
    if (GetRemainBuyableCount() <= 0) {
        LobbyUtil::ShowNotify(TextOrId("Event.WinterToken.BuyAll"), true);
        OstrelLib::Engine::LUILayerManager* manager = UIManager();
        if (auto* layer = manager != nullptr ? manager->GetLayer<WinterEventPopupUI>() : nullptr)
            layer->PlayBuzzSound();
        return;
    }
    // Too few tokens do not stop the press here: the item pop-up opens anyway, and the price is
    // checked when its purchase is pressed.
    if (!row->box.empty()) {
        if (auto* popup = OpenItemPopup<TokenEventBoxPopupUI>())
            popup->InitShop(mDatayard.Get(), GradeOf(row->box), mIndex);
        return;
    }
    if (auto* popup = OpenItemPopup<TokenEventResourcePopupUI>())
        popup->InitShop(mDatayard.Get(), mIndex);
}

// ---- The pop-up

WinterEventPopupUI::WinterEventPopupUI() = default;

// Copies only the base. Node, grids, items and countdown start empty, so a copy shows nothing of
// its own until Init runs on it.
WinterEventPopupUI::WinterEventPopupUI(const WinterEventPopupUI& other) : Cloneable(other) {}

WinterEventPopupUI::~WinterEventPopupUI() = default;

void WinterEventPopupUI::Init(Nimbra::NimbraDatayard* parent)
{
    // 1.
    Nimbra::NimbraDatayard* under = parent != nullptr ? parent : NimbraRoot();
    // With neither a parent nor a binding root nothing is set up, and no countdown starts.
    if (under == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    mCollectRewardGrid = Nimbra::NimbraDatayardExt::FindGrid(node, CollectGridName);
    mShopItemGrid = Nimbra::NimbraDatayardExt::FindGrid(node, ShopGridName);
    // Emptying both lists makes the next refresh of each tab build its items anew, in the grids
    // just found.
    mTokenCollectItems.clear();
    mTokenShopItems.clear();
    // The tags count from 1, so slot 0 takes "XmasFX_1" and slot 1 "XmasFX_2".
    for (std::size_t k = 0; k < mFxObjArr.size(); ++k) {
        Host::SceneObject* fx =
            Nimbra::NimbraTagFindExt::FindNimbraTag(*this, fmt::format("XmasFX_{0}", k + 1), true);
        mFxObjArr[k] = fx;
        const std::vector<Host::ParticleEmitter*> systems =
            fx->GetComponentsInChildren<Host::ParticleEmitter>(true);
        // Only the first emitter below the object is kept. Without one the slot stays null, and
        // PlayCollectFx skips the play.
        mFxSysArr[k] = systems.empty() ? nullptr : systems.front();
    }
    // 2.
    Host::Ref<WinterEventPopupUI> self = this;
    // The callbacks hold a reference instead of `this`: a press that comes after the pop-up is
    // gone, or while it closes, does nothing.
    node.Set("Close", NimbraValue::Function([self] {
                 if (WinterEventPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnBackButton();
             }));
    node.Set("SelectTab", NimbraValue::Function([self](int32_t index) {
                 if (WinterEventPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->SelectTab(index);
             }));
    node.Set("OnTooltip", NimbraValue::Function([self] {
                 if (WinterEventPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnTooltip();
             }));
    node.Set("ClickGuidePopup", NimbraValue::Function([self] {
                 WinterEventPopupUI* popup = self.Get();
                 if (popup == nullptr || popup->IsClosing())
                     return;
                 popup->PlayUISound1();
                 // The widget is read at the press, not captured, because its field is filled only
                 // further down in Init.
                 Tooltip::ShowGuideTooltip(popup->mPointButtonWidget.Get(), nullptr,
                                           TextOrId("Event.WinterToken.PointGuide"));
             }));
    // Set before the first Refresh, which would otherwise build whichever tab was open earlier.
    mTabIndex = 0;
    mTooltipInfoWidget = Nimbra::NimbraTagFindExt::FindNimbraTag(*this, "InfoTooltip", true);
    mPointButtonWidget = Nimbra::NimbraTagFindExt::FindNimbraTag(*this, "PointInfo", true);
    // 3. The guide shows once per device.
    if (const std::shared_ptr<LocalData>& local = GetLocalData();
        local != nullptr && !local->EnteredWinterEventPopup) {
        Tooltip::ShowGuideTooltip(mTooltipInfoWidget.Get(), nullptr, TextOrId("Event.WinterToken.Guide"));
        local->EnteredWinterEventPopup = true;
        local->Save();
    }
    // 4. The countdown runs on the application's root object, so Close stops it.
    Refresh();
    // Stopped before the start, so that a repeated Init leaves one countdown running and not two.
    mEventTimer.Stop();
    if (TorkaContext* root = Context())
        mEventTimer.Start(root, EventTimerRoutine(self));
}

void WinterEventPopupUI::Refresh()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    node->Set("TabIndex", mTabIndex);
    node->Set("TokenCount", TokenEventShop::HeldTokens());
    // Only the visible tab is refreshed; the other one catches up when SelectTab calls Refresh. An
    // index other than 0 leads to the shop.
    if (mTabIndex == 0)
        RefreshCollectTab();
    else
        RefreshShopTab();
    node->ReservePropagate(true);
}

void WinterEventPopupUI::SelectTab(int32_t tabIndex)
{
    PlayUISound1();
    // Pressing the open tab plays the sound but refreshes nothing.
    if (tabIndex == mTabIndex)
        return;
    mTabIndex = tabIndex;
    Refresh();
}

void WinterEventPopupUI::OnTooltip()
{
    PlayUISound1();
    Tooltip::ShowGuideTooltip(mTooltipInfoWidget.Get(), nullptr, TextOrId("Event.WinterToken.Guide"));
}

void WinterEventPopupUI::OnAccountUpdated()
{
    // Items read the account afresh in their Refresh, so this one call covers claims, purchases
    // and newly collected tokens alike.
    Refresh();
}

void WinterEventPopupUI::RefreshCollectTab()
{
    Nimbra::NimbraGrid* grid = mCollectRewardGrid.Get();
    const auto& data = GetGameData();
    if (grid == nullptr || data == nullptr)
        return;
    // An empty list marks the first showing: items are built once, and later calls keep them
    // together with their icons.
    if (mTokenCollectItems.empty()) {
        grid->ClearItems();
        Host::Ref<WinterEventPopupUI> self = this;
        for (std::size_t i = 0; i < data->WinterTokenRewardData.size(); ++i) {
            Nimbra::NimbraDatayard* item = grid->AddItem(0);
            if (item == nullptr)
                continue;
            auto made = std::make_unique<WinterTokenCollectItem>();
            // Each item keeps its table index i. If a grid entry is skipped above, an item's place
            // in the list can be lower than its index, so use the index for rows and records.
            made->Init(item, static_cast<int32_t>(i), [self](int32_t index) {
                if (WinterEventPopupUI* popup = self.Get())
                    popup->PlayCollectFx(index);
            });
            mTokenCollectItems.push_back(std::move(made));
        }
        grid->Reposition();
    } else {
        for (const auto& item : mTokenCollectItems)
            item->Refresh(false);
    }
    const WinterTokenEvent* record = WinterTokenRecord();
    // Counts the true entries, not the highest claimed step: true, true, false gives 2.
    const auto claimed = record != nullptr ? std::ranges::count(record->ClaimedCollectRewards, true) : 0;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("DecoOn", static_cast<int32_t>(claimed));
}

void WinterEventPopupUI::RefreshShopTab()
{
    Nimbra::NimbraGrid* grid = mShopItemGrid.Get();
    const auto& data = GetGameData();
    if (grid == nullptr || data == nullptr)
        return;
    // Same pattern as the collect tab: existing items only republish their stock and
    // affordability, and the grid is left as it is.
    if (!mTokenShopItems.empty()) {
        for (const auto& item : mTokenShopItems)
            item->Refresh();
        return;
    }
    grid->ClearItems();
    for (std::size_t i = 0; i < data->WinterTokenShopData.size(); ++i) {
        Nimbra::NimbraDatayard* item = grid->AddItem(0);
        if (item == nullptr)
            continue;
        auto made = std::make_unique<WinterTokenShopItem>();
        made->Init(item, static_cast<int32_t>(i));
        mTokenShopItems.push_back(std::move(made));
    }
    grid->Reposition();
}

void WinterEventPopupUI::PlayCollectFx(int32_t index)
{
    // Decorations count from 1: the claim of step 0 looks for "Deco1".
    Host::SceneObject* deco =
        Nimbra::NimbraTagFindExt::FindNimbraTag(*this, fmt::format("Deco{0}", index + 1), true);
    std::vector<Host::SceneObject*> children;
    for (int32_t i = 0; i < deco->GetTransform().ChildCount(); ++i)
        children.push_back(&deco->GetTransform().GetChild(i).Owner());
    for (std::size_t k = 0; k < mFxObjArr.size(); ++k) {
        Host::SceneObject* fx = mFxObjArr[k].Get();
        if (fx == nullptr)
            continue;
        // Effect k belongs to child k of the decoration. With a single child the first effect
        // plays there and the second is switched off.
        const bool active = children.size() > k;
        fx->SetActive(active);
        if (!active)
            continue;
        if (auto* tween = children[k]->GetComponent<Host::TweenScale>()) {
            tween->SetEnabled(true);
            tween->PlayForward();
        }
        // A local position is copied, so the effect lands on the child only while both parents
        // share the same origin and scale.
        fx->GetTransform().SetLocalPosition(children[k]->GetTransform().LocalPosition());
        if (Host::ParticleEmitter* system = mFxSysArr[k].Get())
            system->Play();
    }
    // The deactivation runs on the lobby's motion object, past the pop-up's own life.
    LobbyMotion* motion = GetLobbyMotion();
    // The first emitter's duration sets one common delay for switching off both effect objects.
    Host::ParticleEmitter* first = mFxSysArr[0].Get();
    if (motion == nullptr || first == nullptr)
        return;
    // A copy of the references, so that the delayed call needs nothing from the pop-up, which may
    // be gone by then.
    std::array<Host::Ref<Host::SceneObject>, 2> objects = mFxObjArr;
    // Static, so the routine outlives this call and the pop-up; all pop-ups of this class share
    // the one object.
    static OstrelLib::Engine::LRoutine deactivation;
    deactivation.DelayedCall(motion, first->Duration(), [objects] {
        for (const Host::Ref<Host::SceneObject>& ref : objects)
            if (Host::SceneObject* fx = ref.Get())
                fx->SetActive(false);
    });
}

// Static with the reference passed by value: the coroutine keeps its own copy and depends on no
// `this` that could vanish between two turns.
Host::Routine WinterEventPopupUI::EventTimerRoutine(Host::Ref<WinterEventPopupUI> self)
{
    // 1. The first winterToken row of the account's events gives the end; ids without a row are skipped.
    std::optional<int32_t> end;
    const std::shared_ptr<Account>& account = GetAccount();
    const auto& data = GetGameData();
    if (account != nullptr && account->AccountEvent && data != nullptr)
        for (const std::string& id : *account->AccountEvent) {
            const auto row = data->EventData.find(id);
            if (row == data->EventData.end() || row->second == nullptr)
                continue;
            if (row->second->type != EventModeType::winterToken)
                continue;
            end = EventInfo::GetEventStartEndTime(*row->second, 0, 0).Item2;
            break;
        }
    // Without such a row there is no end to count to: the routine finishes and the pop-up stays
    // open.
    if (!end)
        co_return;
    // 2., 3.
    while (WinterEventPopupUI* popup = self.Get()) {
        // Both sides are widened before the subtraction, so it cannot overflow 32 bits.
        const int64_t remaining = int64_t{*end} - int64_t{OstrelLib::LDateTime::Now()};
        // At exactly 0 the time is still shown; the pop-up closes on the first turn past the end.
        // The closing test avoids a second OnBackButton on a pop-up already on its way out.
        if (remaining < 0) {
            if (!popup->IsClosing())
                popup->OnBackButton();
            co_return;
        }
        if (Nimbra::NimbraDatayard* node = popup->mDatayard.Get()) {
            TorkaString* strings = String();
            // Without the string object the bare remaining number is shown instead.
            const std::string remain = strings != nullptr
                                           ? strings->RemainTimeStr(static_cast<int32_t>(remaining), false)
                                           : std::to_string(remaining);
            node->Set("EventRemainTime", TextWithValue("Vip.Detail.EventRemainTime", "RemainTime", remain));
        }
        // After each wait the loop fetches the pop-up again, since it may have gone in the
        // meantime.
        co_yield Host::Wait::Seconds(1.0f);
    }
}

void WinterEventPopupUI::Close(bool immediate)
{
    // Stopped first, so the countdown cannot act on a pop-up that is closing.
    mEventTimer.Stop();
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager()) {
        // The item pop-ups were set up with nodes of this pop-up's items, so they close before the
        // layer and at once, even when the layer itself does not close immediately.
        if (auto* box = manager->GetLayer<TokenEventBoxPopupUI>(); box != nullptr && !box->IsClosing())
            box->Close(true);
        if (auto* goods = manager->GetLayer<TokenEventResourcePopupUI>();
            goods != nullptr && !goods->IsClosing())
            goods->Close(true);
    }
    LUILayerBase::Close(immediate);
}

}  // namespace Torka
