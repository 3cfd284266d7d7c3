/*
 * Fills the detail popup of one victory crate and carries out its four button actions. Init
 * installs a datayard node, publishes contents, ad and key texts on it, and binds the buttons to
 * methods here; a routine then renews the ad texts once a second. A button either sends its own
 * request or hands the slot index to the RewardPanel. Answers can arrive after the popup has
 * closed, so callbacks hold Host::Ref handles and copied values, and test each handle before use.
 * Faction data is looked up at every use, so an answer applied to the account is what the next
 * lookup works from.
 */
#include "Scripts/UI/Reward/RewardBox_PopupUI.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/Routine.h"
#include "Host/SceneObject.h"
#include "Scripts/Platform/Platform.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/PacketConst.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/ShopInfo.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/Advertisement.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaSession.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Reward/RewardBoxViewAds.h"
#include "Scripts/UI/Reward/RewardPanel.h"
#include "Scripts/UI/Tutorial/Tutorial.h"

#include <fmt/format.h>

#include <string>
#include <utility>
#include <variant>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// Error code of a take refused for too few gems.
constexpr int32_t kNotEnoughGem = 8;
// Error code of an ad request that shows nothing.
constexpr int32_t kAdsIgnored = 3;

// Null when there is no game data or it has no shop block. The callers then work with a daily ad
// limit of 0.
const ShopCommonData* ShopCommon()
{
    const auto& data = GetGameData();
    return data != nullptr ? data->ShopCommonData.get() : nullptr;
}

// The lobby's current faction data; without a lobby the account's record of `faction`.
AccountFaction* LobbyOrAccountFactionData(Faction faction)
{
    // The cast of a null lobby gives null, so "no lobby" and "a lobby without faction data" both
    // fall through to the account. `faction` matters only for that fallback; the lobby's record is
    // returned whatever it says.
    if (const auto* lobby = dynamic_cast<const LobbyUI*>(Lobby()))
        if (lobby->CurrentFactData() != nullptr)
            return lobby->CurrentFactData().get();
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr ? account->GetFactionData(faction) : nullptr;
}

// The slot's crate in the current faction data, or null.
std::shared_ptr<RewardBoxInfo::Box> SlotBox(Faction faction, int32_t index)
{
    const AccountFaction* data = LobbyOrAccountFactionData(faction);
    // A negative index must be refused before the cast below, where -1 would turn into a huge
    // unsigned value. An index past the end also gives null, so callers have a single pointer to
    // test.
    if (data == nullptr || data->RewardBoxInfo == nullptr || index < 0)
        return nullptr;
    const auto& list = data->RewardBoxInfo->BoxList;
    return static_cast<std::size_t>(index) < list.size() ? list[static_cast<std::size_t>(index)] : nullptr;
}

// Asked at the moment of use: the ad path calls this when the ad ends, so a pass gained or lost
// while it ran decides which request is sent.
bool HasValidCommanderPass(Faction faction)
{
    const AccountFaction* data = LobbyOrAccountFactionData(faction);
    return data != nullptr && data->HasCommanderPass();
}

// Missing faction data counts as a stored counter of 0. The text in UpdateAdsInfo and the tap in
// ShowAdsButton both go through here, so they follow the same rule.
bool AdsAvailable(Faction faction, int32_t today, int32_t limit)
{
    const AccountFaction* data = LobbyOrAccountFactionData(faction);
    return DailyCounter::IsAvailable(data != nullptr ? data->AdsViewCount : 0, 1, today, limit);
}

// Failures of the connection rather than refusals of the request. A request that timed out may
// still have been carried out by the server, which is why OnAdsError handles this group apart from
// the rest.
bool IsTransportError(int32_t code)
{
    return code == static_cast<int32_t>(PacketError::ServerError) ||
           code == static_cast<int32_t>(PacketError::NoNetwork) ||
           code == static_cast<int32_t>(PacketError::RequestTimeout);
}

// Does nothing when the popup is gone or already closing. Callers need not know:
// CommanderKeyButtonReward, for one, closes the popup before its request, and the success callback
// comes here again.
void ClosePopup(const Host::Ref<RewardBox_PopupUI>& popup)
{
    if (RewardBox_PopupUI* layer = popup.Get(); layer != nullptr && !layer->IsClosing())
        layer->Close(false);
}

// A take's result callback: success closes the popup and tells a running lobby tutorial phase.
RewardPanel::ResultCallback OnTakeResult(Host::Ref<RewardBox_PopupUI> popup)
{
    // A failed take leaves the popup as it is. On success the tutorial is told even if the popup
    // has gone in the meantime, because only ClosePopup depends on the handle.
    return [popup](bool success) {
        if (!success)
            return;
        ClosePopup(popup);
        if (Tutorial* tutorial = GetTutorial())
            if (TutorialLobby* phase = tutorial->ActiveLobby())
                phase->OnPacketSuccess();
    };
}

// Queues a granted crate behind the queued lobby actions and confirms it.
void QueueAndConfirmQuietly(std::shared_ptr<RewardBoxTakeResult> takeResult)
{
    // The result is copied into the queue first and moved into the confirmation second; the other
    // way round, the queue would receive an empty pointer. Without a lobby motion the crate is
    // still confirmed.
    if (LobbyMotion* motion = GetLobbyMotion())
        motion->QueueRewardBox(takeResult, false);
    RewardPanel::ConfirmRewardBox(std::move(takeResult));
}

}  // namespace

RewardBox_PopupUI::RewardBox_PopupUI() = default;

// Only the base is copied. Each member takes its default initialiser, so the copy has no node,
// crate or running routine until its own Init.
RewardBox_PopupUI::RewardBox_PopupUI(const RewardBox_PopupUI& other) : Cloneable(other) {}

RewardBox_PopupUI::~RewardBox_PopupUI() = default;

int32_t RewardBox_PopupUI::GetFixCardCountInUI(const RewardBoxData& boxData, CardRarity rarity)
{
    // A list shorter than three entries reads as 0 for the rest: {4, 2} gives rare 4, elite 2,
    // epic 0, and 6 for CardRarity none.
    const auto entry = [&](std::size_t i) {
        return i < boxData.fixCountInUI.size() ? boxData.fixCountInUI[i] : 0;
    };
    switch (rarity) {
    case CardRarity::none:
        return entry(0) + entry(1) + entry(2);
    case CardRarity::rare:
        return entry(0);
    case CardRarity::elite:
        return entry(1);
    case CardRarity::epic:
        return entry(2);
    default:
        return 0;
    }
}

// The order matters. The crate and faction are stored first because both Update methods read them,
// and the node is installed before those calls because they return at once without it. The ad
// routine starts last, when all it touches is in place.
void RewardBox_PopupUI::Init(RewardPanel* panel, Nimbra::NimbraDatayard* parent, Faction faction,
                             std::shared_ptr<RewardBoxInfo::Box> box, int32_t index)
{
    // 1.
    LobbyUtil::PlayUISound("lobbyBoxPopup");
    mRewardPanel = panel;
    mBox = std::move(box);
    mBoxIndex = index;
    mFaction = faction;

    // 2.
    Nimbra::NimbraDatayard* under = parent != nullptr ? parent : NimbraRoot();
    // Read from the parent before this popup's own node is installed. The type test leaves the
    // flag false when the key is missing or holds something other than a bool.
    bool haveOpeningBox = false;
    if (under != nullptr)
        if (const NimbraValue value = under->Get("HaveOpeningBox"); value.Is<bool>())
            haveOpeningBox = std::get<bool>(value.Value());
    // With neither a parent nor a root node there is nowhere to publish. mDatayard stays null and
    // the ad routine is not started.
    if (under == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    node.TriggerEvent("HaveOpeningBox", {NimbraValue(haveOpeningBox)});

    // 3.
    Host::Ref<RewardBox_PopupUI> self = this;
    // Wraps a member function as a node action. The handle and the IsClosing() test are checked at
    // each press, so a tap on a popup that is gone or on its way out is dropped; a quick second
    // tap on "open" therefore cannot send a second request.
    const auto action = [self](void (RewardBox_PopupUI::*method)()) {
        return NimbraValue::Function([self, method] {
            if (RewardBox_PopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                (popup->*method)();
        });
    };
    node.Set("Close", action(&RewardBox_PopupUI::OnBackButton));
    node.Set("OpenRewardClick", action(&RewardBox_PopupUI::OpenRewardClick));
    node.Set("TakeImmediatelyReward", action(&RewardBox_PopupUI::TakeImmediatelyReward));
    node.Set("ShowAdsButton", action(&RewardBox_PopupUI::ShowAdsButton));
    node.Set("CommanderKeyButtonReward", action(&RewardBox_PopupUI::CommanderKeyButtonReward));

    // 4.
    const std::string boxKey = mBox != nullptr ? mBox->BoxKey : std::string();
    // A crate key without a data row skips the contents keys only; the model, ad and key steps
    // below still run.
    if (const std::shared_ptr<RewardBoxData> row = DataUtil::GetRewardBoxDataByKey(boxKey)) {
        // Equal bounds give a single number: 50 and 50 show "50", while 50 and 80 show "50 - 80".
        node.Set("RewardGold", row->gold.min == row->gold.max
                                   ? std::to_string(row->gold.min)
                                   : fmt::format("{0} - {1}", row->gold.min, row->gold.max));
        const auto countText = [](int32_t count) {
            const OstrelLib::LStringParam param = OstrelLib::LStringParam::Create("CardCount", count);
            return SystemTextOrId("CardCount", &param);
        };
        node.Set("RewardCardCount", countText(row->totalCardCount));
        const int32_t rare = GetFixCardCountInUI(*row, CardRarity::rare);
        const int32_t elite = GetFixCardCountInUI(*row, CardRarity::elite);
        const int32_t epic = GetFixCardCountInUI(*row, CardRarity::epic);
        // The flags say which rarities the template may show. With 3 rare, 1 elite and 0 epic,
        // ShowRareCard, ShowEliteCard and HaveHighCards are true and ShowEpicCard is false. The
        // three texts are set in every case, even for a count of 0.
        node.Set("ShowRareCard", rare > 0);
        node.Set("ShowEliteCard", elite > 0);
        node.Set("ShowEpicCard", epic > 0);
        node.Set("HaveHighCards", rare + elite + epic > 0);
        node.Set("RareCard", countText(rare));
        node.Set("EliteCard", countText(elite));
        node.Set("EpicCard", countText(epic));
    }

    // 5.
    mRewardBoxUI = Nimbra::NimbraTagFindExt::FindNimbraTag<RewardBoxUI>(*this, "RewardBoxUI");
    if (RewardBoxUI* model = mRewardBoxUI.Get())
        model->SetBox(boxKey, "Opened");

    // 6.
    UpdateAdsInfo();
    // Both infos are published once right here, because the routine waits a second before its
    // first refresh. The key info is not part of that refresh, so this is its one update.
    UpdateCommandKeyInfo();
    // The handle is a parameter of the coroutine, not a capture. The lambda object is a temporary
    // that dies after this statement, and captures would die with it, while parameters are copied
    // into the coroutine's frame and last through every wait.
    mAdsRoutine.Start(this, [](Host::Ref<RewardBox_PopupUI> popup) -> Host::Routine {
        while (true) {
            co_yield Host::Wait::Seconds(1.0f);
            // Looked up again after each wait, since the popup can close or be destroyed during
            // that second.
            RewardBox_PopupUI* layer = popup.Get();
            if (layer == nullptr || layer->IsClosing())
                co_return;
            layer->UpdateAdsInfo();
        }
    }(self));
}

void RewardBox_PopupUI::UpdateAdsInfo()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // 1.
    const int32_t remain = mBox != nullptr ? mBox->GetRemainTimeForOpen() : 0;
    const ShopCommonData* common = ShopCommon();
    const int32_t limit = common != nullptr ? common->adsCountDaily : 0;
    const int32_t unlockHour = common != nullptr ? common->adsUnlockHour : 0;
    // The day number uses the account's time zone, as does the countdown to the next day further
    // down, so the countdown and the day change refer to the same midnight.
    const int32_t today = OstrelLib::LDateTime::TimeZoneDateNum(LobbyUtil::AccountTimeZone());
    // 2.
    const bool available = AdsAvailable(mFaction, today, limit);
    node->Set("AdsAvailable", available);
    // 3.
    if (available) {
        const AccountFaction* data = LobbyOrAccountFactionData(mFaction);
        const int32_t watched = DailyCounter::ExtractCurrent(data != nullptr ? data->AdsViewCount : 0, today);
        OstrelLib::LStringParam param = OstrelLib::LStringParam::Create("Hour", unlockHour);
        // CurrentCount is the number of views left, not used: a limit of 5 with 2 watched today
        // gives 3.
        param.Add("CurrentCount", limit - watched);
        param.Add("LimitCount", limit);
        // Compared in 64 bits so that hours times 3600 cannot overflow. The test is strict: with
        // an unlock of 3 hours (10800 s), 10801 s remaining picks adButtonText2 and 10800 s picks
        // adButtonText1.
        const bool shortens = int64_t{remain} > int64_t{unlockHour} * 3600;
        node->Set("AdsText", SystemTextOrId(shortens ? "adButtonText2" : "adButtonText1", &param));
        return;
    }
    // 4.
    TorkaString* strings = String();
    // Reached only when no view is left today: the text counts down to the next day instead.
    // Without the string service the bare number of seconds is shown.
    const int32_t toMidnight = OstrelLib::LDateTime::RemainSecondsToNextDay(LobbyUtil::AccountTimeZone());
    const OstrelLib::LStringParam param = OstrelLib::LStringParam::Create(
        "RemainTime",
        strings != nullptr ? strings->RemainTimeStr(toMidnight, false) : std::to_string(toMidnight));
    node->Set("AdsText", SystemTextOrId("adUnable", &param));
}

void RewardBox_PopupUI::UpdateCommandKeyInfo()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    const AccountFaction* data = LobbyOrAccountFactionData(mFaction);
    // The count is read only after HasCommanderPass() has agreed, so a player without a valid pass
    // ends up with 0 keys.
    const int32_t keys =
        data != nullptr && data->HasCommanderPass() ? data->CommanderPass->RemainedChestKeyCount : 0;
    // Without keys the button is hidden and its texts are left untouched.
    if (keys <= 0) {
        node->Set("CommanderKeyVisible", false);
        return;
    }
    const auto& gameData = GetGameData();
    // Used for the text alone: 2 keys left with 3 a day gives CurrentCount 2 and LimitCount 3. The
    // button's visibility depends on the remaining keys.
    const int32_t daily = gameData != nullptr && gameData->CommanderPassData != nullptr
                              ? gameData->CommanderPassData->dailyChestKey
                              : 0;
    node->Set("KeyText", SystemTextOrId("NowOpen"));
    const OstrelLib::LStringParam param =
        OstrelLib::LStringParam::Create("CurrentCount", keys, "LimitCount", daily);
    node->Set("KeyAmountText", SystemTextOrId("keyButtonText1", &param));
    // Set after both texts, so the button does not appear before they are filled in.
    node->Set("CommanderKeyVisible", true);
}

// The ad routine is stopped before the base class closes the layer, so no refresh runs on a popup
// that is leaving.
void RewardBox_PopupUI::Close(bool immediate)
{
    if (RewardBoxUI* model = mRewardBoxUI.Get())
        model->Clear();
    mAdsRoutine.Stop();
    LUILayerBase::Close(immediate);
}

void RewardBox_PopupUI::RewardBoxUIActive(bool active)
{
    // Switches the whole object off rather than clearing the model, so the crate given to SetBox
    // in Init need not be set again when it is shown once more.
    if (RewardBoxUI* model = mRewardBoxUI.Get())
        model->Owner().SetActive(active);
}

void RewardBox_PopupUI::OpenRewardClick()
{
    // 1.
    PlayUISound2();
    // The popup leaves before the request is sent. The callbacks below capture nothing and report
    // through sounds and lobby messages, so they do not need it any more.
    Close(false);
    // 2.
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    C_OpenVictoryRewardBox request;
    request.Faction = mFaction;
    request.BoxIndex = mBoxIndex;
    // Paired with the UnblockUI in the request's last callback. The null test for the server
    // connection comes before this line, as returning after it would leave the block without its
    // partner.
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    comm->Send<S_OpenVictoryRewardBox>(
        "OpenVictoryRewardBox", request,
        // 3.
        [](const S_OpenVictoryRewardBox& response, const std::any&) {
            if (response.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(response.Account);
            LobbyUtil::PlayUISound("boxUnlockStart");
        },
        // 4.
        [](int32_t code, const std::any&) {
            // Negative codes end without a message; 0 and above show the generic error.
            if (code >= 0)
                LobbyUtil::ShowGenericError();
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

void RewardBox_PopupUI::TakeImmediatelyReward()
{
    // 1.
    const int32_t remain = mBox != nullptr ? mBox->GetRemainTimeForOpen() : 0;
    // Only a crate that is still opening costs gems. At 0 seconds or less the whole price check is
    // skipped.
    if (remain > 0) {
        // The price is the slot's own "ImmediateOpenGem", found through the parent node, so the
        // check uses the figure the template shows. With a price of 30, a balance of 29 is refused
        // and 30 goes through.
        int32_t price = 0;
        if (Nimbra::NimbraDatayard* node = mDatayard.Get())
            if (const NimbraValue value = node->Get("ImmediateOpenGem"); value.Is<int32_t>())
                price = std::get<int32_t>(value.Value());
        const std::shared_ptr<Account>& account = GetAccount();
        if (account == nullptr || account->TotalGem < price) {
            // A refusal found here is reported with the same error code as one from a take
            // request, so the player gets the same reaction without a request being sent.
            RewardPanel::OnTakeRewardError(kNotEnoughGem);
            return;
        }
    }
    RewardPanel* panel = mRewardPanel.Get();
    if (panel == nullptr)
        return;
    // 2. The model hidden for the wait comes back when the request fails.
    Host::Ref<RewardBox_PopupUI> self = this;
    RewardPanel::ResultCallback closeAction;
    // Only pass holders have the model hidden during the wait. For others closeAction stays an
    // empty function, which TakeVictoryReward is given as it is.
    if (HasValidCommanderPass(mFaction)) {
        RewardBoxUIActive(false);
        closeAction = [self](bool active) {
            if (RewardBox_PopupUI* popup = self.Get())
                popup->RewardBoxUIActive(active);
        };
    }
    // 3.
    panel->TakeVictoryReward(mBoxIndex, remain > 0, OnTakeResult(self), std::move(closeAction));
}

void RewardBox_PopupUI::CommanderKeyButtonReward()
{
    // 1.
    PlayUISound2();
    // A crate without a data row stops here, with the popup still open and no key spent.
    if (DataUtil::GetRewardBoxDataByKey(mBox != nullptr ? mBox->BoxKey : std::string()) == nullptr)
        return;
    // 2.
    PlayUISound2();
    // Handles and index are copied before Close, so the take below does not rely on the popup's
    // members once it is closing.
    Host::Ref<RewardBox_PopupUI> self = this;
    Host::Ref<RewardPanel> panel = mRewardPanel;
    const int32_t index = mBoxIndex;
    Close(false);
    // The popup is already closing, so on success OnTakeResult has only the tutorial left to tell.
    if (RewardPanel* target = panel.Get())
        target->TakeVictoryRewardUseKey(index, OnTakeResult(self));
}

void RewardBox_PopupUI::ShowAdsButton()
{
    // 1.
    const ShopCommonData* common = ShopCommon();
    const int32_t limit = common != nullptr ? common->adsCountDaily : 0;
    // Checked again at the tap: the published text can be up to a second old, and the day or the
    // view count may have changed since.
    if (!AdsAvailable(mFaction, OstrelLib::LDateTime::TimeZoneDateNum(LobbyUtil::AccountTimeZone()), limit)) {
        TorkaString* strings = String();
        LobbyUtil::ShowNotify(strings != nullptr ? strings->SystemMessage("ViewAdCoolTime")
                                                 : std::string("System.Message.ViewAdCoolTime"),
                              true);
        return;
    }
    // 2. The popup stays open and the input free while the ad runs.
    Host::Ref<RewardBox_PopupUI> self = this;
    // The lambda holds handles and plain values, not `this`, and the send methods are static. The
    // ad can therefore outlast the popup and its view is still reported.
    Advertisement::StartAds(AdvertiseZone::torkaads_box, [self, panel = mRewardPanel, faction = mFaction,
                                                          index = mBoxIndex](bool watched) {
        // 3.
        if (!watched)
            return;
        // a.
        if (LobbyUtil::SessionExpired()) {
            // With an expired session nothing is sent. The slot is stored as pending, which takes
            // only the faction and the index.
            RewardBoxViewAds::SetPending(faction, index);
            return;
        }
        if (HasValidCommanderPass(faction))
            SendViewCommanderPassAds(panel, self, faction, index);  // b.
        else
            SendViewAds2(panel, self, faction, index);  // c.
    });
}

// For pass holders a watched ad takes up to two requests. The first reports the view; if the crate
// then turns out to be finished, a second one picks it up. A crate that is still opening only gets
// its shortened time shown.
void RewardBox_PopupUI::SendViewCommanderPassAds(Host::Ref<RewardPanel> panel,
                                                 Host::Ref<RewardBox_PopupUI> popup, Faction faction,
                                                 int32_t index)
{
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    comm->Send<S_ViewCommanderPassAds>(
        "ViewCommanderPassAds", C_ViewCommanderPassAds{faction, index},
        [panel, popup, faction, index](const S_ViewCommanderPassAds& response, const std::any&) {
            if (response.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(response.Account);
            // Looked up after the account has been applied, so it shows the slot as the server
            // left it. The popup's own mBox dates from Init and may be out of date or gone.
            const std::shared_ptr<RewardBoxInfo::Box> box = SlotBox(faction, index);
            if (box == nullptr)
                return;
            if (box->IsOpening()) {
                if (RewardPanel* target = panel.Get())
                    target->ShowDecreaseBoxUnlockTime(index);
                return;
            }
            // An emptied slot, an unfinished crate or an unknown crate key ends the flow here with
            // the popup unchanged.
            if (!box->IsOpenCompleted() || DataUtil::GetRewardBoxDataByKey(box->BoxKey) == nullptr)
                return;
            ServerComm* next = GetServerComm();
            if (next == nullptr)
                return;
            // The second request needs its own block, because each of the two has its own
            // UnblockUI.
            LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
            next->Send<S_CommanderPassAdsPickUp>(
                "CommanderPassAdsPickUp", C_CommanderPassAdsPickUp{faction, index},
                [popup](const S_CommanderPassAdsPickUp& pickUp, const std::any&) {
                    if (pickUp.Account != nullptr)
                        AccountExt::ApplyToTorkaAccount(pickUp.Account);
                    // Without a take result there is nothing to queue or confirm, so the popup
                    // stays open.
                    if (pickUp.TakeResult == nullptr)
                        return;
                    ClosePopup(popup);
                    QueueAndConfirmQuietly(pickUp.TakeResult);
                },
                [popup](int32_t code, const std::any&) { OnAdsError(code, popup); },
                [](const std::any&) { LobbyFunc::UnblockUI(); });
        },
        [popup](int32_t code, const std::any&) { OnAdsError(code, popup); },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

// The path without a pass needs one request: the answer itself carries the crate when it is ready.
// Only when it does not is the slot looked up, to show the shortened time.
void RewardBox_PopupUI::SendViewAds2(Host::Ref<RewardPanel> panel, Host::Ref<RewardBox_PopupUI> popup,
                                     Faction faction, int32_t index)
{
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    comm->Send<S_ViewAds>(
        "ViewAds2", C_ViewAds{faction, index},
        [panel, popup, faction, index](const S_ViewAds& response, const std::any&) {
            if (response.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(response.Account);
            if (response.TakeResult != nullptr) {
                ClosePopup(popup);
                QueueAndConfirmQuietly(response.TakeResult);
                return;
            }
            // The slot can be empty or no longer opening by now; the animation is played only for
            // a crate that is still counting down.
            if (const std::shared_ptr<RewardBoxInfo::Box> box = SlotBox(faction, index);
                box && box->IsOpening())
                if (RewardPanel* target = panel.Get())
                    target->ShowDecreaseBoxUnlockTime(index);
        },
        [popup](int32_t code, const std::any&) { OnAdsError(code, popup); },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

void RewardBox_PopupUI::OnAdsError(int32_t code, Host::Ref<RewardBox_PopupUI> popup)
{
    // Tested first, so connection failures do not also show the generic error. The view may have
    // been counted and the crate granted, hence the check of the last crate after closing.
    if (IsTransportError(code)) {
        ClosePopup(popup);
        RewardPanel::CheckLastRewardBox();
    } else if (code == kAdsIgnored) {
        // The server refused the ad quietly: the popup stays as it is.
    } else if (code >= 0) {
        LobbyUtil::ShowGenericError();
    }
}

}  // namespace Torka
