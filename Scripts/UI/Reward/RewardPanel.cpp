/*
 * Keeps the crate slots, the free crate and the medal crate in step with the account and sends the
 * requests that take them. Init binds nodes, slots and the heartbeat; account updates and
 * heartbeats then republish the state from the lobby's current faction data. RefreshBoxList
 * chooses the crate list that later taps read. Takes share one sender and static answer handlers,
 * which apply the account, queue the opening show and confirm the result. While the time-decrease
 * animation runs, mPreventRefreshBoxIndex keeps the refresh off that slot's time keys.
 */
#include "Scripts/UI/Reward/RewardPanel.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LMath.h"
#include "Host/Routine.h"
#include "Host/SceneObject.h"
#include "Host/World.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/GameDataTables.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/ShopInfo.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraContext.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Nimbra/NimbraWidget.h"
#include "Scripts/UI/Reward/RewardBox_PopupUI.h"
#include "Scripts/UI/Tooltip/Tooltip.h"
#include "Scripts/UI/Tutorial/Tutorial.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>
#include <variant>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// The model shown for both free crates whatever the arena; the tooltip builds its key from the
// faction's own arena instead.
constexpr const char* kFreeBoxKey = "arena_1_basic";
constexpr const char* kMedalGrade = "medal";

// Null without a lobby or without data for its current faction. The pointer does not own the data,
// so the methods here ask for it anew on each call and do not store it.
AccountFaction* PanelLobbyFactData(const RewardPanel& panel)
{
    const LobbyUI* lobby = panel.Lobby();
    return lobby != nullptr ? lobby->CurrentFactData().get() : nullptr;
}

// The medal crate's grade: the medal-reward-change event's in progress, else "medal".
std::string MedalGrade()
{
    return BattleUtil::QueryMedalChangeEventGrade(LobbyUtil::AccountTimeZone()).value_or(kMedalGrade);
}

// A take command: the input blocked until the answer, the shared handlers, the result callback as the
// request's user data.
template <class TRequest>
void SendRewardTake(std::string_view path, const TRequest& request, RewardPanel::ResultCallback onResult,
                    RewardPanel::ResultCallback closeAction = {})
{
    // Checked before the input is blocked: without a connection no handler would run to unblock
    // it.
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    comm->Send<S_TakeReward>(
        path, request, &RewardPanel::OnTakeRewardSuccess,
        [closeAction](int32_t code, const std::any& userData) {
            RewardPanel::OnTakeRewardError(code, userData);
            // Runs on failure only, after the shared handler has already called onResult(false).
            // Its argument is true even though the request failed, so it does not tell the
            // outcome.
            if (closeAction)
                closeAction(true);
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); },
        onResult ? std::any(std::move(onResult)) : std::any());
}

RewardPanel::ResultCallback CallbackOf(const std::any& userData)
{
    // The pointer form of any_cast gives null for an empty or differently typed value where the
    // reference form would throw. A take sent without a callback carries an empty std::any and
    // ends up here as an empty callback.
    const auto* callback = std::any_cast<RewardPanel::ResultCallback>(&userData);
    return callback != nullptr ? *callback : RewardPanel::ResultCallback();
}

}  // namespace

// ---- The free crate

FreeBoxPanel::FreeBoxPanel(RewardPanel& panel, Nimbra::NimbraDatayard* datayard)
    : mRewardPanel(&panel), mDatayard(datayard)
{
    // The handler keeps a weak reference to the panel and looks the sub-panel up at the tap. Init
    // replaces the sub-panel objects, so a captured this could outlive its object.
    if (datayard != nullptr)
        datayard->Set("OnClickFreeReward", NimbraValue::Function([owner = Host::Ref<RewardPanel>(&panel)] {
                          if (RewardPanel* p = owner.Get(); p != nullptr && p->GetFreeBoxPanel() != nullptr)
                              p->GetFreeBoxPanel()->OnClickFreeReward();
                      }));
}

void FreeBoxPanel::Refresh()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const AccountFaction* data = PanelLobbyFactData(*mRewardPanel);
    const auto& gameData = GetGameData();
    if (node == nullptr || data == nullptr || gameData == nullptr)
        return;
    const int32_t coolMin = gameData->BasicRewardData != nullptr ? gameData->BasicRewardData->cooltimeMin : 0;
    const int32_t elapsed = data->FreeBoxInfo != nullptr ? data->FreeBoxInfo->GetElapsedTime() : 0;
    const int32_t period = coolMin * 60;
    // Whole cooldown periods passed since the last take. With a cooldown of 240 minutes the period
    // is 14,400 s: 30,000 s elapsed give 2, and both models open; 5,000 s give 0 and a countdown
    // of 9,400 s. Without a cooldown the count is 0 and the division is skipped.
    const int32_t count = period > 0 ? elapsed / period : 0;
    node->Set("FreeBoxCount", count);
    if (count == 0)
        node->Set("FreeBoxTime", RemainTimeText(std::max(0, period - elapsed)));
    Host::SceneObject& owner = mRewardPanel->Owner();
    if (auto* first = Nimbra::NimbraTagFindExt::FindNimbraTag<RewardBoxUI>(owner, "FreeRewardBoxUI1"))
        first->SetBox(kFreeBoxKey, count > 0 ? "Opened" : "Locked");
    if (auto* second = Nimbra::NimbraTagFindExt::FindNimbraTag<RewardBoxUI>(owner, "FreeRewardBoxUI2"))
        second->SetBox(kFreeBoxKey, count > 1 ? "Opened" : "Locked");
}

void FreeBoxPanel::OnClickFreeReward()
{
    // The panel's own faction: the crate shown is the one taken.
    const AccountFaction* data = PanelLobbyFactData(*mRewardPanel);
    const auto& gameData = GetGameData();
    if (data == nullptr || data->FreeBoxInfo == nullptr || gameData == nullptr)
        return;
    const int32_t coolMin = gameData->BasicRewardData != nullptr ? gameData->BasicRewardData->cooltimeMin : 0;
    // The same condition as a count of at least 1 in Refresh, so the tap takes a crate exactly
    // when one is shown as opened. Before that, or without a cooldown row, it shows what the crate
    // holds.
    if (coolMin > 0 && data->FreeBoxInfo->GetElapsedTime() >= coolMin * 60) {
        SendPacket(data->Faction);
        return;
    }
    const std::string grade = gameData->BasicRewardData != nullptr ? gameData->BasicRewardData->boxGrade : "";
    mRewardPanel->ShowRewardBoxTooltip(RewardBoxData::Key(data->ArenaNum, grade));
}

void FreeBoxPanel::SendPacket(Faction faction)
{
    C_TakeFreeReward request;
    request.Faction = faction;
    SendRewardTake("TakeFreeBoxReward", request, {});
}

// ---- The medal crate

MedalBoxPanel::MedalBoxPanel(RewardPanel& panel, Nimbra::NimbraDatayard* datayard)
    : mRewardPanel(&panel), mDatayard(datayard)
{
    if (datayard != nullptr)
        datayard->Set("OnClickMedalReward", NimbraValue::Function([owner = Host::Ref<RewardPanel>(&panel)] {
                          if (RewardPanel* p = owner.Get(); p != nullptr && p->GetMedalBoxPanel() != nullptr)
                              p->GetMedalBoxPanel()->OnClickMedalReward();
                      }));
}

void MedalBoxPanel::SetMedalValue(int32_t medalValue)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const AccountFaction* data = PanelLobbyFactData(*mRewardPanel);
    const auto& gameData = GetGameData();
    if (node == nullptr || data == nullptr || data->MedalBoxInfo == nullptr || gameData == nullptr)
        return;
    const MedalBoxInfo& info = *data->MedalBoxInfo;
    // kAccountMedals asks for the account's own count. Another value is shown as given without
    // changing the account, with negatives held at 0 below.
    if (medalValue == kAccountMedals)
        medalValue = info.CollectedMedal;
    const int32_t medals = std::max(medalValue, 0);
    const int32_t need = gameData->MedalRewardData != nullptr ? gameData->MedalRewardData->needMedalCount : 0;
    int32_t keep = gameData->MedalRewardData != nullptr ? gameData->MedalRewardData->keepCount : 0;
    // With the pass its own keep count replaces the ordinary one; the two are not added.
    if (data->HaveTorkaPass() && gameData->TorkaPassData != nullptr)
        keep = gameData->TorkaPassData->medalBoxKeepCount;
    // 25 medals at a need of 10 make 2 crates. A need of 0, as without a data row, makes none and
    // avoids the division.
    const int32_t boxCount = need > 0 ? medals / need : 0;
    const bool available = info.StackCountAvailable();
    node->Set("StackCountAvailable", fmt::format("({0} / {1})", info.StackCount, keep));
    node->Set("MedalBoxCount", boxCount);
    node->Set("MedalCount", medals);
    node->Set("Available", available);
    // While no stack is available the text is the time to the next opening, which is why
    // RefreshRemainTime has to republish it.
    node->Set("MedalBoxText", available ? fmt::format("{0} / {1}", medals, need)
                                        : RemainTimeText(info.RemainSecToNextOpen()));
    if (auto* model =
            Nimbra::NimbraTagFindExt::FindNimbraTag<RewardBoxUI>(mRewardPanel->Owner(), "MedalRewardBoxUI"))
        model->SetBox("arena_1_" + MedalGrade(), boxCount > 0 ? "Opened" : "Locked");
}

void MedalBoxPanel::RefreshRemainTime()
{
    const AccountFaction* data = PanelLobbyFactData(*mRewardPanel);
    // Called on the heartbeat. Only the countdown text changes with time, so nothing is
    // republished while a stack is available.
    if (data != nullptr && data->MedalBoxInfo != nullptr && !data->MedalBoxInfo->StackCountAvailable())
        SetMedalValue(kAccountMedals);
}

void MedalBoxPanel::OnClickMedalReward()
{
    const AccountFaction* data = PanelLobbyFactData(*mRewardPanel);
    if (data == nullptr || data->MedalBoxInfo == nullptr)
        return;
    // Takes a crate only if opening is allowed now and the medals fill at least one; otherwise the
    // tap shows the crate's contents.
    if (data->MedalBoxInfo->StackCountAvailable() && data->MedalBoxInfo->GetBoxCount() > 0) {
        SendPacket(data->Faction);
        return;
    }
    mRewardPanel->ShowRewardBoxTooltip(RewardBoxData::Key(data->ArenaNum, MedalGrade()));
}

void MedalBoxPanel::SendPacket(Faction faction)
{
    C_TakeMedalReward request;
    request.Faction = faction;
    SendRewardTake("TakeMedalBoxReward", request, {});
}

// ---- Set-up

RewardPanel::~RewardPanel() = default;

void RewardPanel::Init(LobbyUI* lobby)
{
    mLobby = lobby;
    // 1.
    mPreventRefreshBoxIndex = -1;
    Nimbra::NimbraDatayard* node = Owner().GetComponent<Nimbra::NimbraDatayard>();
    // A node that already has data is reused. Otherwise one is installed under the nearest
    // ancestor that has a node, or under the root if none has.
    if (node == nullptr || node->Data() == nullptr) {
        Nimbra::NimbraDatayard* parent = nullptr;
        for (Host::SceneObject* up = Owner().Parent(); up != nullptr && parent == nullptr; up = up->Parent())
            parent = up->GetComponent<Nimbra::NimbraDatayard>();
        node = &Nimbra::NimbraDatayard::Install(Owner(), parent != nullptr ? parent : NimbraRoot());
    }
    mDatayard = node;
    // 2.
    Nimbra::BindAction(*node, "OnClickVictoryReward", *this, &RewardPanel::OnClickVictoryRewardButton);
    mFreeBoxPanel = std::make_unique<FreeBoxPanel>(*this, node);
    mMedalBoxPanel = std::make_unique<MedalBoxPanel>(*this, node);
    // 3.
    for (int32_t i = 0; i < kSlotCount; ++i) {
        // Node names count from 1 while indices count from 0: "Reward_1" is slot 0, and "Index"
        // publishes the 0 that the tap handler's range check expects. A slot that is not found
        // stays null, and the code using ItemDatayard checks for that.
        Nimbra::NimbraDatayard* slot = node->FindDatayard("Reward_" + std::to_string(i + 1));
        mItemDatayard[static_cast<std::size_t>(i)] = slot;
        if (slot != nullptr)
            slot->Set("Index", i);
    }
    // 4.
    Unsubscribe();
    if (lobby != nullptr) {
        // The subscription holds a weak reference, so a beat that comes after the panel is gone
        // does nothing.
        Host::Ref<RewardPanel> self = this;
        mHeartBeatToken = lobby->OnHeartBeat().Add([self](int32_t beat) {
            if (RewardPanel* panel = self.Get())
                panel->OnHeartBeat(beat);
        });
    }
    // 5.
    mBoxKey.clear();
    const std::shared_ptr<Account>& account = GetAccount();
    for (const Faction faction : BattleUtil::AllFactions) {
        // Seeds the last shown keys for every faction. Without this, the first refresh would take
        // crates the account already holds for newly arrived ones. A faction without data still
        // gets its entry, with empty keys.
        std::array<std::string, kSlotCount>& keys = mBoxKey[faction];
        const AccountFaction* data = account != nullptr ? account->GetFactionData(faction) : nullptr;
        if (data == nullptr || data->RewardBoxInfo == nullptr)
            continue;
        const auto& list = data->RewardBoxInfo->BoxList;
        for (std::size_t i = 0; i < keys.size() && i < list.size(); ++i)
            keys[i] = list[i] != nullptr ? list[i]->BoxKey : std::string();
    }
}

void RewardPanel::OnDestroy()
{
    Unsubscribe();
}

void RewardPanel::Unsubscribe()
{
    // Token 0 means not subscribed, so this can be called repeatedly, from Init as well as on
    // destruction.
    if (LobbyUI* lobby = mLobby.Get(); lobby != nullptr && mHeartBeatToken != 0)
        lobby->OnHeartBeat().Remove(mHeartBeatToken);
    mHeartBeatToken = 0;
}

Nimbra::NimbraDatayard* RewardPanel::ItemDatayard(int32_t index) const
{
    return index >= 0 && index < kSlotCount ? mItemDatayard[static_cast<std::size_t>(index)].Get() : nullptr;
}

// ---- Refreshes

void RewardPanel::OnAccountUpdated()
{
    // Taken over before the refreshes. Take requests and OverrideRewardInfo use this stored
    // faction, while the refreshes read the lobby's current data directly.
    if (const LobbyUI* lobby = mLobby.Get())
        mFaction = lobby->CurrentFaction();
    if (mFreeBoxPanel)
        mFreeBoxPanel->Refresh();
    if (mMedalBoxPanel)
        mMedalBoxPanel->SetMedalValue(MedalBoxPanel::kAccountMedals);
    RefreshBoxList(true);
}

void RewardPanel::OnHeartBeat(int32_t /*beat*/)
{
    const LobbyUI* lobby = mLobby.Get();
    // Beats are ignored outside the battle tab, so countdowns stand still there until a beat on
    // that tab or an account update.
    if (lobby == nullptr || lobby->ActiveTab() != static_cast<int32_t>(LobbyTab::Battle))
        return;
    RefreshBoxList(true);
    if (mFreeBoxPanel)
        mFreeBoxPanel->Refresh();
    if (mMedalBoxPanel)
        mMedalBoxPanel->RefreshRemainTime();
}

void RewardPanel::OverrideRewardInfo(std::shared_ptr<Account> account)
{
    // Null ends the override. Either way only the source is changed here; the slots follow at the
    // next RefreshBoxList.
    if (account == nullptr) {
        mOverrideRewardInfo = nullptr;
        return;
    }
    const AccountFaction* data = account->GetFactionData(mFaction);
    // An account without the faction shows empty slots.
    mOverrideRewardInfo = data != nullptr && data->RewardBoxInfo != nullptr
                              ? data->RewardBoxInfo
                              : std::make_shared<RewardBoxInfo>();
}

void RewardPanel::RefreshBoxList(bool isCheckEvent)
{
    // 1. and 2.
    const AccountFaction* data = PanelLobbyFactData(*this);
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (data == nullptr || node == nullptr)
        return;
    // This shares the list and does not copy it, so ReduceTimeByEvent changes the boxes of the
    // account or of the override themselves. That step comes before the slots are published
    // because they show the rush flag and the remaining time it sets.
    mRewardInfo = mOverrideRewardInfo != nullptr ? mOverrideRewardInfo : data->RewardBoxInfo;
    // 3.
    if (isCheckEvent)
        ReduceTimeByEvent();
    // 4.
    for (int32_t i = 0; i < kSlotCount; ++i)
        UpdateRewardBoxData(*data, i);
    // 5.
    node->Set("HaveOpeningBox", mRewardInfo != nullptr && mRewardInfo->HaveOpeningBox());
    // The keys count only while the pass is held; without it 0 is shown even if pass data exists.
    node->Set("CommanderPassKey", data->HasCommanderPass() && data->CommanderPass != nullptr
                                      ? data->CommanderPass->RemainedChestKeyCount
                                      : 0);
}

void RewardPanel::ReduceTimeByEvent()
{
    const AccountFaction* data = PanelLobbyFactData(*this);
    if (mRewardInfo == nullptr || data == nullptr)
        return;
    // There are three cases: without such an event the boxes stay as they are, with one in
    // progress they are shortened, and with one that is not in progress the reduction is undone
    // below.
    const std::shared_ptr<EventData> event = data->EventInfo.QueryByEventType(EventModeType::boxOpenTime);
    if (event == nullptr)
        return;
    if (EventInfo::IsProgress(*event, LobbyUtil::AccountTimeZone(), 0)) {
        const auto value = data->EventInfo.GetValue(EventModeType::boxOpenTime);
        // The event value can hold several types. Without a value, or with one that is not a
        // float, no box is changed.
        const float* ratio = value ? std::get_if<float>(&*value) : nullptr;
        if (ratio == nullptr)
            return;
        for (const auto& box : mRewardInfo->BoxList)
            if (box != nullptr)
                box->ReduceTimeByEvent(*ratio);
        return;
    }
    for (const auto& box : mRewardInfo->BoxList) {
        if (box == nullptr)
            continue;
        // A locked crate stores its full unlock time as a negative number: an unlockTime of 10,800
        // s is written back as -10,800. A crate that is no longer locked keeps its time and only
        // loses the flag below.
        if (box->IsLocked())
            if (const auto row = DataUtil::GetRewardBoxDataByKey(box->BoxKey))
                box->TimeToOpen = -row->unlockTime;
        box->reduceTimeByEvent = false;
    }
}

void RewardPanel::UpdateRewardBoxData(const AccountFaction& factionData, int32_t index)
{
    Nimbra::NimbraDatayard* slot = ItemDatayard(index);
    const auto at = static_cast<std::size_t>(index);
    std::shared_ptr<RewardBoxInfo::Box> box;
    if (mRewardInfo != nullptr && at < mRewardInfo->BoxList.size())
        box = mRewardInfo->BoxList[at];
    // 1.
    const std::shared_ptr<RewardBoxData> row =
        box != nullptr ? DataUtil::GetRewardBoxDataByKey(box->BoxKey) : nullptr;
    const bool known = row != nullptr;
    std::string& shownKey = mBoxKey[factionData.Faction][at];
    // Must be read before shownKey is overwritten: it is true only when a crate with a known row
    // appears in a slot whose last key was empty. The next refresh finds the key recorded and gets
    // false, so an arrival is announced once.
    const bool wasEmpty = known && shownKey.empty();
    // 2.
    shownKey = box != nullptr ? box->BoxKey : std::string();
    // Comes after the key is recorded, so arrivals are tracked correctly even for a slot without a
    // node.
    if (slot == nullptr)
        return;
    slot->TriggerEvent("ShowBox", {NimbraValue(wasEmpty)});
    slot->Set("ShowBox", known);
    auto* model = Nimbra::NimbraTagFindExt::FindNimbraTag<RewardBoxUI>(slot->Owner(), "RewardBoxUI");
    // 4.
    if (!known) {
        if (model != nullptr)
            model->Clear();
        // An empty slot clears the effect with an empty status, while a crate whose key has no
        // data row still passes on its real status.
        if (box == nullptr) {
            slot->TriggerEvent("OpenEffect", {NimbraValue(std::string())});
            return;
        }
        slot->TriggerEvent("OpenEffect", {NimbraValue(box->Status())});
        return;
    }
    // 3a.
    const auto& gameData = GetGameData();
    const std::shared_ptr<BoxGradeData> grade = LobbyUtil::FindBoxGrade(row->grade);
    std::shared_ptr<ArenaData> arena;
    if (gameData != nullptr)
        if (const auto found = gameData->ArenaData.find(row->arena); found != gameData->ArenaData.end())
            arena = found->second;
    const std::string status = box->Status();
    slot->Set("ArenaNum", static_cast<int32_t>(row->arena));
    slot->Set("BoxName", grade != nullptr ? TextOrId(grade->nameString) : std::string());
    slot->Set("IsRushMode", box->reduceTimeByEvent);
    slot->Set("IsLeague", arena != nullptr && arena->leagueLevel != LeagueLevel::none);
    slot->Set("LeagueLevel", arena != nullptr ? static_cast<int32_t>(arena->leagueLevel) : 0);
    slot->Set("Status", status);
    // 3b.
    const LobbyUI* lobby = mLobby.Get();
    // The arrival flag reaches the model only once the login is complete, so crates that appear
    // while the account is still loading are not presented as new.
    if (model != nullptr)
        model->SetBox(grade.get(), row.get(), status, wasEmpty && lobby != nullptr && lobby->FullyLogined());
    // 3c.
    if (index != mPreventRefreshBoxIndex) {
        // Skipped for the slot whose decrease animation is running, since both would write these
        // three keys and the number would jump. Once the time reaches 0 only the visibility flag
        // is written.
        int32_t remain = box->GetRemainTimeForOpen();
        slot->Set("IsShowRemainTime", remain > 0);
        if (remain > 0) {
            // Held to the crate's full unlock time before the text and the gem price are made from
            // it: 10,803 s left on a crate of 10,800 s shows and costs as 10,800.
            remain = std::min(remain, row->unlockTime);
            slot->Set("RemainTime", RemainTimeText(remain));
            slot->Set("ImmediateOpenGem", RewardBoxInfo::GetNeededGemForImmediateOpen(remain));
        }
    }
    // 3d.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        // The limit is 0 without shop data. The result goes to the panel's node and not to the
        // slot, because the ad count belongs to the whole faction and is measured by the day in
        // the account's time zone.
        const int32_t limit = gameData != nullptr && gameData->ShopCommonData != nullptr
                                  ? gameData->ShopCommonData->adsCountDaily
                                  : 0;
        node->Set("AdsAvailable",
                  DailyCounter::IsAvailable(
                      factionData.AdsViewCount, 1,
                      OstrelLib::LDateTime::TimeZoneDateNum(LobbyUtil::AccountTimeZone()), limit));
    }
    // 5.
    slot->TriggerEvent("OpenEffect", {NimbraValue(status)});
}

// ---- Taps

void RewardPanel::OnClickVictoryRewardButton(int32_t index)
{
    // 1.
    if (index < 0 || index >= kSlotCount)
        return;
    // Reads the list chosen by the last refresh, so a tap acts on the crates that are on show,
    // including those of an override.
    const auto at = static_cast<std::size_t>(index);
    std::shared_ptr<RewardBoxInfo::Box> box;
    if (mRewardInfo != nullptr && at < mRewardInfo->BoxList.size())
        box = mRewardInfo->BoxList[at];
    // 2.
    if (box == nullptr) {
        LobbyUtil::PlayButtonSound(false);
        return;
    }
    // 3.
    if (const Tutorial* tutorial = GetTutorial()) {
        // While a tutorial exists, a tap counts only if its lobby phase is active and showing its
        // highlight; otherwise it is dropped without a sound.
        const TutorialLobby* phase = tutorial->ActiveLobby();
        if (phase == nullptr || !phase->IsHighlightShown())
            return;
    }
    // 4.
    if (box->IsOpenCompleted()) {
        // A finished crate is taken at once without gems. Any other crate opens the popup, and no
        // request is sent from here.
        TakeVictoryReward(index, false, {}, {});
        return;
    }
    // 5.
    LobbyUtil::PlayButtonSound(true);
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
        if (RewardBox_PopupUI* popup = manager->AddLayer<RewardBox_PopupUI>())
            popup->Init(this, ItemDatayard(index), mFaction, box, index);
}

void RewardPanel::TakeVictoryReward(int32_t index, bool useGem, ResultCallback onResult,
                                    ResultCallback closeAction)
{
    C_TakeVictoryReward request;
    request.Faction = mFaction;
    request.BoxIndex = index;
    request.UseGem = useGem;
    // A failed request gives back what the caller hid for the wait.
    SendRewardTake("TakeVictoryReward", request, std::move(onResult), std::move(closeAction));
}

void RewardPanel::TakeVictoryRewardUseKey(int32_t index, ResultCallback onResult)
{
    // Takes the same path as TakeVictoryReward, but passes no closeAction: a failure reaches the
    // caller only as onResult(false).
    C_TakeVictoryRewardCommanderPass request;
    request.Faction = mFaction;
    request.BoxIndex = index;
    SendRewardTake("TakeVictoryRewardCommanderPass", request, std::move(onResult));
}

void RewardPanel::ShowRewardBoxTooltip(const std::string& boxKey)
{
    if (const std::shared_ptr<RewardBoxData> row = DataUtil::GetRewardBoxDataByKey(boxKey))
        Tooltip::ShowRewardBoxTooltip(LobbyUtil::PressedWidgetObject(), *row);
}

// ---- The decrease animation

Host::Routine RewardPanel::DecreaseBoxUnlockTime(int32_t index, int32_t result, int32_t from, float duration)
{
    // Writes the same three keys that UpdateRewardBoxData leaves alone for this slot, so both
    // places must change together.
    const auto publish = [this, index](int32_t value) {
        if (Nimbra::NimbraDatayard* slot = ItemDatayard(index)) {
            slot->Set("IsShowRemainTime", value > 0);
            slot->Set("RemainTime", RemainTimeText(value));
            slot->Set("ImmediateOpenGem", RewardBoxInfo::GetNeededGemForImmediateOpen(value));
        }
    };
    float elapsed = 0;
    do {
        elapsed += GetWorld().DeltaTime();
        // Linear from the old time to the new: from 7,200 to 3,600 over 1 s, the value at 0.25 s
        // is 7,200 - 3,600 * 0.25 = 6,300. duration must be above 0, which the caller's clamp
        // ensures.
        const float t = std::clamp(elapsed / duration, 0.0f, 1.0f);
        publish(OstrelLib::LMath::Round(static_cast<float>(from) + static_cast<float>(result - from) * t));
        co_yield nullptr;
    } while (elapsed < duration);
    // Ends on the exact integer, free of float rounding, and only then hands the slot back to the
    // refresh.
    publish(result);
    mPreventRefreshBoxIndex = -1;
}

void RewardPanel::ShowDecreaseBoxUnlockTime(int32_t boxIndex)
{
    mPreventRefreshBoxIndex = boxIndex;
    // 1.
    const AccountFaction* data = PanelLobbyFactData(*this);
    const auto& gameData = GetGameData();
    std::shared_ptr<RewardBoxInfo::Box> box;
    if (boxIndex >= 0 && boxIndex < kSlotCount && data != nullptr && data->RewardBoxInfo != nullptr &&
        static_cast<std::size_t>(boxIndex) < data->RewardBoxInfo->BoxList.size())
        box = data->RewardBoxInfo->BoxList[static_cast<std::size_t>(boxIndex)];
    if (box == nullptr) {
        // Nothing to animate: the slot's keys go back to the refresh.
        mPreventRefreshBoxIndex = -1;
        return;
    }
    const int32_t hours = gameData != nullptr && gameData->ShopCommonData != nullptr
                              ? gameData->ShopCommonData->adsUnlockHour
                              : 0;
    const int32_t shorten = hours * 3600;
    // The account's time counts as already shortened, so the animation starts above it: with 3,600
    // s left and one hour taken off, it runs from 7,200 down to 3,600.
    const int32_t result = box->GetRemainTimeForOpen();
    // One hour would give 3,600 * 0.002 = 7.2 s and is held to 1 s; a reduction of 0 still takes
    // 0.2 s.
    const float duration = std::clamp(static_cast<float>(shorten) * 0.002f, 0.2f, 1.0f);
    // Two routines must not write at once. A stopped one never reaches its own reset of
    // mPreventRefreshBoxIndex, which by now names the new slot.
    StopRoutine(mDecreaseRoutine);
    mDecreaseRoutine = StartRoutine(DecreaseBoxUnlockTime(boxIndex, result, result + shorten, duration));
    // The routine did not start, so nothing else would release the slot and its time would stay
    // frozen.
    if (mDecreaseRoutine == 0)
        mPreventRefreshBoxIndex = -1;
}

// ---- The shared take, confirm and recovery handlers

void RewardPanel::OnTakeRewardSuccess(const S_TakeReward& response, const std::any& userData)
{
    // 1.
    if (response.Account != nullptr)
        AccountExt::ApplyToTorkaAccount(response.Account);
    // 2.
    if (response.TakeResult != nullptr) {
        // Queued after the account has been applied, because the show counts an ordinary crate's
        // copies as already owned. The event below is raised even without a lobby motion.
        if (LobbyMotion* motion = GetLobbyMotion())
            motion->QueueRewardBox(response.TakeResult, false);
        OnTakeResultQueued().Raise(*response.TakeResult);
        ConfirmRewardBox(response.TakeResult);
    }
    // 3.
    if (const ResultCallback onResult = CallbackOf(userData))
        onResult(true);
}

void RewardPanel::OnTakeRewardError(int32_t code, const std::any& userData)
{
    // After these errors it is unknown whether the server carried out the take, so the account is
    // fetched again to look for a result that was not shown. Negative codes other than these bring
    // up no message, but the caller's callback still gets false.
    if (code == static_cast<int32_t>(PacketError::ServerError) ||
        code == static_cast<int32_t>(PacketError::NoNetwork) ||
        code == static_cast<int32_t>(PacketError::RequestTimeout))
        CheckLastRewardBox();
    else if (code == 8)
        LobbyUtil::ClosePopupAndGoToShop("Gem", "NotEnoughGem");
    else if (code >= 0)
        LobbyUtil::ShowGenericError();
    if (const ResultCallback onResult = CallbackOf(userData))
        onResult(false);
}

OstrelLib::LEvent<const RewardBoxTakeResult&>& RewardPanel::OnTakeResultQueued()
{
    // One event for the whole program, created on first use. The take handlers are static and can
    // raise it after the panel that sent the request is gone.
    static OstrelLib::LEvent<const RewardBoxTakeResult&> event;
    return event;
}

void RewardPanel::ConfirmRewardBox(std::shared_ptr<RewardBoxTakeResult> takeResult)
{
    ServerComm* comm = GetServerComm();
    if (comm == nullptr || takeResult == nullptr)
        return;
    C_ConfirmReward request;
    request.RewardUniqueId = takeResult->UniqueId;
    // The request keeps the result alive through its capture. Until the confirmation is answered,
    // LastBoxResult is not cleared here, so CheckLastRewardBox can still find an unconfirmed
    // crate.
    comm->Send<S_ConfirmReward>("ConfirmReward", request,
                                [takeResult](const S_ConfirmReward&, const std::any&) {
                                    // Another result may have become the last one meanwhile: only this one is
                                    // forgotten.
                                    const std::shared_ptr<Account>& account = GetAccount();
                                    if (account != nullptr && account->LastBoxResult != nullptr &&
                                        account->LastBoxResult->IsSame(*takeResult))
                                        account->LastBoxResult = nullptr;
                                });
}

void RewardPanel::CheckLastRewardBox()
{
    LobbyUtil::RefreshAccount(
        [] {
            const std::shared_ptr<Account>& account = GetAccount();
            // No stored result means there is nothing to recover. Otherwise the lobby motion picks
            // up the pending crate; a failed refresh is ignored.
            if (account == nullptr || account->LastBoxResult == nullptr)
                return;
            if (LobbyMotion* motion = GetLobbyMotion())
                motion->CheckPendingRewardBox();
        },
        [](int32_t) {}, true);
}

}  // namespace Torka
