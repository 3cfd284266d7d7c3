/*
 * Fills the daily quest pop-up from the account's stored quests, asks the server for a new set
 * when the stored date is not today's, and handles claims, reward information and the jump to the
 * place where a quest is played. Init binds the node and its grids, then starts a one-second
 * routine that compares dates and rewrites the countdown. Quest data reaches the screen through
 * RefreshDailyQuests, which sorts the two groups and has FillGroup bind items and anchors;
 * MoveItemsToAnchors then slides the items into place. Replies are applied to the account first,
 * because a refresh reads the account and not the reply.
 */
#include "Scripts/UI/Event/DailyQuestPopupUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/ClipPlayer.h"
#include "Host/ParticleEmitter.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/DailyQuest.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/Challenge/ChallengeEnterUI.h"
#include "Scripts/UI/Challenge/ChallengeLobbyUI.h"
#include "Scripts/UI/Challenge/ChallengeUtil.h"
#include "Scripts/UI/Event/AttendanceBoxInfoPopupUI.h"
#include "Scripts/UI/Event/AttendanceGoldGemInfoPopUpUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/PointMotion.h"
#include "Scripts/UI/Reward/RewardPanel.h"
#include "Scripts/UI/Shop/CommanderPassPopupUI.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>

namespace Torka {

using Nimbra::NimbraValue;

namespace {

// Day number of the quests held by the account. It is 0 when there is no faction or no daily quest
// data, so comparing it with today's number then reports a mismatch and leads to a request.
int32_t StoredDateNum()
{
    const AccountFaction* faction = LobbyUtil::LobbyOrCurrentFactionData();
    return faction != nullptr && faction->DailyQuest != nullptr ? faction->DailyQuest->LastUpdateDateNum : 0;
}

// Null for an empty id, for game data that is not loaded and for an id without a row. Callers use
// that null to decide whether a quest can be shown or clicked at all.
std::shared_ptr<DailyQuestRewardData> RewardRow(const std::string& id)
{
    const auto& data = GetGameData();
    if (data == nullptr || id.empty())
        return nullptr;
    const auto found = data->DailyQuestRewardData.find(id);
    return found != data->DailyQuestRewardData.end() ? found->second : nullptr;
}

// Falls back to the bare number of seconds when the string table is not available.
std::string QuestRemainText(int32_t seconds)
{
    TorkaString* strings = String();
    return strings != nullptr ? strings->RemainTimeStr(seconds, false) : std::to_string(seconds);
}

}  // namespace

DailyQuestPopupUI::DailyQuestPopupUI() = default;

// Hands only the base part of the other pop-up on; its node, grids, quest maps and routines are
// not copied, and Init binds the new layer's own.
DailyQuestPopupUI::DailyQuestPopupUI(const DailyQuestPopupUI& other) : Cloneable(other) {}

DailyQuestPopupUI::~DailyQuestPopupUI() = default;

// Must run before any other method has something to work on: it sets the node, the grids and
// today's date. With neither a parent nor a binding root it returns with nothing bound and no
// timer started.
void DailyQuestPopupUI::Init(Nimbra::NimbraDatayard* parent, std::function<void()> onFinish)
{
    // 1.
    Nimbra::NimbraDatayard* under = parent != nullptr ? parent : NimbraRoot();
    if (under == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    mOnFinish = std::move(onFinish);
    // The maps and the emitter list refer to scene objects of an earlier binding, so they are
    // emptied before the grids of this node are looked up.
    mNormalQuests.clear();
    mNormalQuestAnchors.clear();
    mCommanderPassQuests.clear();
    mCommanderPassQuestAnchors.clear();
    mNormalQuestItemGrid = Nimbra::NimbraDatayardExt::FindGrid(node, NormalQuestGridName);
    mNormalQuestAnchorGrid = Nimbra::NimbraDatayardExt::FindGrid(node, NormalAnchorGridName);
    mCommanderPassQuestItemGrid = Nimbra::NimbraDatayardExt::FindGrid(node, CommanderPassQuestGridName);
    mCommanderPassQuestAnchorGrid = Nimbra::NimbraDatayardExt::FindGrid(node, CommanderAnchorGridName);
    mJackpotFXs.clear();
    mUpdateTimer.Stop();
    // 2.
    mNowDateNum = OstrelLib::LDateTime::TimeZoneDateNum(LobbyUtil::AccountTimeZone());
    // 3.
    Host::Ref<DailyQuestPopupUI> self = this;
    node.Set("PopupClose", NimbraValue::Function([self] {
                 if (DailyQuestPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnBackButton();
             }));
    PublishResetTime();
    node.Set("OnInfoButton", NimbraValue::Function([self] {
                 if (DailyQuestPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                     popup->OnInfoButton();
             }));
    // Set before step 4, because RequestNewQuests turns it on; the other way round the loading
    // state would be wiped at once.
    node.Set("IsLoading", false);
    // 4.
    if (mNowDateNum == StoredDateNum())
        RefreshDailyQuests(false, false);
    else
        RequestNewQuests();
    // 5.
    mUpdateTimer.Start(this, RefreshRoutine(self));
}

// Both routines stop before the layer closes, so neither a date check nor a delayed slide starts
// on a pop-up that is closing.
void DailyQuestPopupUI::Close(bool immediate)
{
    mUpdateTimer.Stop();
    mMoveRoutine.Stop();
    LUILayerBase::Close(immediate);
}

// The remaining time uses the same account time zone as the date number, so the countdown runs out
// at the day change that makes the routine ask for new quests.
void DailyQuestPopupUI::PublishResetTime()
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        const OstrelLib::LStringParam remain(
            "RemainTime",
            QuestRemainText(OstrelLib::LDateTime::RemainSecondsToNextDay(LobbyUtil::AccountTimeZone())));
        node->Set("ResetTime", TextOrId("Contents.DailyQuest.ResetTime", &remain));
    }
}

// Takes the reference by value, so the coroutine keeps its own copy across the waits. The pointer
// is fetched again after every wait, and the loop ends by itself once the pop-up no longer exists.
Host::Routine DailyQuestPopupUI::RefreshRoutine(Host::Ref<DailyQuestPopupUI> self)
{
    while (DailyQuestPopupUI* popup = self.Get()) {
        // The date of the previous step: a day change is seen one step after midnight.
        if (popup->mNowDateNum != StoredDateNum())
            popup->RequestNewQuests();
        // Updated after the comparison. If the stored day is 10 and the clock passes into day 11,
        // this step still compares 10 with 10, stores 11, and the next step compares 11 with 10
        // and asks.
        popup->mNowDateNum = OstrelLib::LDateTime::TimeZoneDateNum(LobbyUtil::AccountTimeZone());
        popup->PublishResetTime();
        co_yield Host::Wait::Seconds(1.0f);
    }
}

// Sends at most one request at a time and, after an error or a reply that left the date behind,
// waits UpdateRetrySec before the next. It can therefore be called on every step of the routine.
void DailyQuestPopupUI::RequestNewQuests()
{
    if (mIsUpdate)
        return;
    // A retry time of 0 means that no wait is pending, so the first request passes this check at
    // once.
    const int64_t now = OstrelLib::LDateTime::Now();
    if (now < mUpdateRetryTime)
        return;
    ServerComm* comm = GetServerComm();
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    // Checked before any flag is set: a return after mIsUpdate became true would leave it set with
    // no callback to clear it, and no later request would be sent.
    if (comm == nullptr || node == nullptr)
        return;
    // A retry after a reply that left the date behind runs without blocking the player.
    const bool block = mUpdateRetryTime == 0;
    node->Set("IsLoading", true);
    mIsUpdate = true;
    if (block)
        LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    Host::Ref<DailyQuestPopupUI> self = this;
    comm->Send<S_UpdateDailyQuest>(
        "UpdateDailyQuest", C_UpdateDailyQuest{},
        // The reply comes after the finally callback: only now is it known whether the date caught up.
        [self](const S_UpdateDailyQuest& reply, const std::any&) {
            // Applied even when the pop-up has gone, and before the dates are compared below,
            // since StoredDateNum reads the account.
            if (reply.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(reply.Account);
            DailyQuestPopupUI* popup = self.Get();
            if (popup == nullptr)
                return;
            // Replaces the wait that the finally callback has just set. With today's quests it
            // becomes 0, so the request at the next day change blocks again like a first one;
            // otherwise a new wait of UpdateRetrySec starts.
            popup->mUpdateRetryTime =
                StoredDateNum() != OstrelLib::LDateTime::TimeZoneDateNum(LobbyUtil::AccountTimeZone())
                    ? int64_t{OstrelLib::LDateTime::Now()} + UpdateRetrySec
                    : 0;
            // The quest ids may all be new, so the items are rebuilt and slide to their anchors
            // after a delay.
            if (!popup->IsClosing())
                popup->RefreshDailyQuests(true, true);
        },
        {},
        [self, block](const std::any&) {
            if (DailyQuestPopupUI* popup = self.Get()) {
                if (Nimbra::NimbraDatayard* own = popup->mDatayard.Get())
                    own->Set("IsLoading", false);
                popup->mIsUpdate = false;
                // Without a reply (an error) the next ask waits too; a reply that brings today clears it.
                popup->mUpdateRetryTime = int64_t{OstrelLib::LDateTime::Now()} + UpdateRetrySec;
            }
            // Outside the check for the pop-up, so the UI is released even if the pop-up was
            // destroyed while the request was running.
            if (block)
                LobbyFunc::UnblockUI();
        });
}

// Redraws both groups from the account. With resetGrid the items are created anew; without it
// existing items are kept and matched by quest id, so they slide from where they stand to their
// new places.
void DailyQuestPopupUI::RefreshDailyQuests(bool resetGrid, bool delayedMoveToAnchor)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // 1.
    if (resetGrid) {
        for (Nimbra::NimbraGrid* grid : {mNormalQuestItemGrid.Get(), mCommanderPassQuestItemGrid.Get()})
            if (grid != nullptr)
                grid->ClearItems();
        mNormalQuests.clear();
        mCommanderPassQuests.clear();
        mJackpotFXs.clear();
    }
    // 2., 3.
    const AccountFaction* faction = LobbyUtil::LobbyOrCurrentFactionData();
    for (const DailyQuestType type : {DailyQuestType::commandPass, DailyQuestType::normal}) {
        // The pointers lead into the account's quest map. They are used only within this call,
        // before anything can replace the account's data.
        std::vector<std::pair<int32_t, const DailyQuestItem*>> ordered;
        if (faction != nullptr && faction->DailyQuest != nullptr)
            for (const auto& [id, item] : faction->DailyQuest->QuestItems) {
                const auto row = item.GetDailyQuestDataOrNull();
                if (row != nullptr && row->type == type)
                    ordered.emplace_back((item.HasReceivedReward ? 100 : 0) + row->questSlot, &item);
            }
        // Stable, so quests with the same key keep the order in which the map listed them.
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<const DailyQuestItem*> quests;
        for (const auto& [order, item] : ordered)
            quests.push_back(item);
        FillGroup(quests);
    }
    // 4.
    node->Set("HasCommanderPass", faction != nullptr && faction->HasCommanderPass());
    node->PropagateChanges(true);
    // 5.
    mMoveRoutine.Stop();
    if (!delayedMoveToAnchor) {
        MoveItemsToAnchors();
        return;
    }
    Host::Ref<DailyQuestPopupUI> self = this;
    mMoveRoutine.DelayedCall(this, DelayedMoveSec, [self] {
        if (DailyQuestPopupUI* popup = self.Get())
            popup->MoveItemsToAnchors();
    });
}

// Expects quests of a single type, already sorted and with a data row, as RefreshDailyQuests
// passes them. Position in the list decides the anchor; the item itself is found by quest id.
void DailyQuestPopupUI::FillGroup(const std::vector<const DailyQuestItem*>& quests)
{
    // 1. Two or fewer quests leave the group as it was.
    if (quests.size() < 3)
        return;
    // 2.
    const auto first = quests.front()->GetDailyQuestDataOrNull();
    const bool isCommanderPass = first != nullptr && first->type == DailyQuestType::commandPass;
    ItemMap& items = isCommanderPass ? mCommanderPassQuests : mNormalQuests;
    AnchorMap& anchors = isCommanderPass ? mCommanderPassQuestAnchors : mNormalQuestAnchors;
    Nimbra::NimbraGrid* itemGrid =
        isCommanderPass ? mCommanderPassQuestItemGrid.Get() : mNormalQuestItemGrid.Get();
    Nimbra::NimbraGrid* anchorGrid =
        isCommanderPass ? mCommanderPassQuestAnchorGrid.Get() : mNormalQuestAnchorGrid.Get();
    if (itemGrid == nullptr || anchorGrid == nullptr)
        return;
    // 3.
    const bool create = itemGrid->AddedItems().empty();
    if (create) {
        itemGrid->ClearItems();
        items.clear();
    }
    // 4.
    anchorGrid->ClearItems();
    anchors.clear();
    const AccountFaction* faction = LobbyUtil::LobbyOrCurrentFactionData();
    const bool hasPass = faction != nullptr && faction->HasCommanderPass();
    // 5.
    for (std::size_t place = 0; place < 3 && place < quests.size(); ++place) {
        const DailyQuestItem& quest = *quests[place];
        const auto row = quest.GetDailyQuestDataOrNull();
        if (row == nullptr)
            continue;
        Nimbra::NimbraDatayard* item = nullptr;
        // An entry whose node has been destroyed yields null here and is treated like a missing
        // one.
        if (const auto found = items.find(quest.Id); found != items.end())
            item = found->second.Get();
        if (item == nullptr && create) {
            item = itemGrid->AddItem(0);
            if (item != nullptr)
                items[quest.Id] = item;
        }
        if (item == nullptr)
            continue;
        SetQuestDatayard(quest, *row, *item, isCommanderPass, hasPass);
        if (Nimbra::NimbraDatayard* anchor = anchorGrid->AddItem(0))
            anchors[quest.Id] = &anchor->Owner();
    }
    // 6.
    anchorGrid->Reposition();
    // Only new items are laid out by their grid. On later refreshes their positions are left to
    // the slide.
    if (create)
        itemGrid->Reposition();
}

// Writes all bound values of one item and records its reward in mQuestInfos for OnRewardInfo. It
// runs again on a reused item at every refresh, so whatever it adds must tolerate repetition.
void DailyQuestPopupUI::SetQuestDatayard(const DailyQuestItem& questItem, const DailyQuestData& questData,
                                         Nimbra::NimbraDatayard& datayard, bool isCommanderPassQuest,
                                         bool hasCommanderPass)
{
    // 1. Without a reward row the item is left unfilled.
    QuestInfo info;
    info.Id = questItem.Id;
    info.RewardId = questItem.IsJackpot ? questData.jackpotRewardId : questData.rewardId;
    const auto reward = RewardRow(info.RewardId);
    if (reward == nullptr) {
        // Removes what an earlier fill recorded, so OnRewardInfo finds no entry for this quest and
        // does nothing.
        mQuestInfos.erase(questItem.Id);
        return;
    }
    // 2.
    info.Icon = reward->icon;
    // The first filled kind wins: a row with both gold and a box is shown as gold.
    if (reward->gold > 0) {
        info.Kind = RewardType::Gold;
        info.Amount = reward->gold;
    } else if (reward->gem > 0) {
        info.Kind = RewardType::Gem;
        info.Amount = reward->gem;
    } else if (!reward->box.empty()) {
        info.Kind = RewardType::Box;
        // The box text is a grade with an optional count after a star. "A*2" gives grade "A" and
        // amount 2; "A" alone gives grade "A" and amount 0, because substr with npos takes the
        // whole text.
        const std::size_t star = reward->box.find('*');
        info.BoxGrade = std::string(OstrelLib::LNumberParse::TrimBlanks(reward->box.substr(0, star)));
        info.Amount = star == std::string::npos
                          ? 0
                          : LobbyUtil::NumberOr0(std::string_view(reward->box).substr(star + 1));
        info.Icon = "RewardBox_" + reward->icon;
    }
    // A row without gold, gem or box writes neither value, and its recorded kind None makes
    // OnRewardInfo return early.
    if (info.Kind != RewardType::None) {
        datayard.Set("RewardAmount", info.Amount);
        datayard.Set("RewardIcon", info.Icon);
    }
    // 3.
    datayard.Set("QuestDesc", TextOrId("Contents.DailyQuest." + questItem.Id));
    datayard.Set("Id", questItem.Id);
    // Only the first condition value is the target; an empty list counts as 0. Progress 2 of a
    // target 5 reads "2/5".
    const int32_t target =
        questData.conditionValue.empty() ? 0 : LobbyUtil::NumberOr0(questData.conditionValue.front());
    datayard.Set("QuestProgressCount", fmt::format("{}/{}", questItem.CurrentProgress, target));
    // 4.
    const bool completed = questItem.IsQuestCompleted();
    // A lock overrides completion. A completed pass quest without the pass has IsLocked and
    // ShowProgressCount true but InProgress and CanReceive false. Once a quest is claimed,
    // CanReceive is false as well, leaving HasReceivedReward to mark it.
    const bool locked = isCommanderPassQuest && !hasCommanderPass;
    datayard.Set("HasReceivedReward", questItem.HasReceivedReward);
    datayard.Set("IsQuestCompleted", completed);
    datayard.Set("IsJackpot", questItem.IsJackpot);
    datayard.Set("IsCommanderPassQuest", isCommanderPassQuest);
    datayard.Set("IsLocked", locked);
    datayard.Set("InProgress", !completed && !locked);
    datayard.Set("CanReceive", completed && !locked && !questItem.HasReceivedReward);
    datayard.Set("ShowProgressCount", locked || !completed);
    // 5.
    Host::Ref<DailyQuestPopupUI> self = this;
    // The callbacks keep a copy of the id instead of a reference to the quest, since a server
    // reply can update the account in between; OnClickItem looks the quest up again.
    const std::string id = questItem.Id;
    datayard.Set("OnClick", NimbraValue::Function([self, id] {
                     if (DailyQuestPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                         popup->OnClickItem(id);
                 }));
    // 6.
    if (questItem.IsJackpot) {
        const auto emitters = datayard.Owner().GetComponentsInChildren<Host::ParticleEmitter>(true);
        if (!emitters.empty()) {
            const Host::Ref<Host::ParticleEmitter> fx(emitters.front());
            // A reused item passes here at each refresh, so its emitter is added only once.
            if (std::ranges::find(mJackpotFXs, fx) == mJackpotFXs.end())
                mJackpotFXs.push_back(fx);
        }
    }
    // 7.
    datayard.Set("OnRewardInfo", NimbraValue::Function([self, id] {
                     if (DailyQuestPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                         popup->OnRewardInfo(id);
                 }));
    // Moved last, after the amount and icon have been written to the item.
    mQuestInfos[questItem.Id] = std::move(info);
}

// Pairs items and anchors by quest id within the same group. An item without an anchor, or one
// whose scene object has gone, stays where it is.
void DailyQuestPopupUI::MoveItemsToAnchors()
{
    for (const auto* pair : {&mNormalQuests, &mCommanderPassQuests}) {
        const AnchorMap& anchors = pair == &mNormalQuests ? mNormalQuestAnchors : mCommanderPassQuestAnchors;
        for (const auto& [id, node] : *pair) {
            Nimbra::NimbraDatayard* item = node.Get();
            const auto anchor = anchors.find(id);
            Host::SceneObject* target = anchor != anchors.end() ? anchor->second.Get() : nullptr;
            if (item == nullptr || target == nullptr)
                continue;
            // The component is added on the first slide and reused afterwards, so repeated
            // refreshes do not pile up several movers on one item.
            MoveToTarget* move = item->Owner().GetComponent<MoveToTarget>();
            if (move == nullptr)
                move = &item->Owner().AddComponent<MoveToTarget>();
            move->Move(&target->GetTransform(), MoveSec, false);
        }
    }
}

// Decides from the account's present state, not from the values shown on the item. The order of
// the checks matters: the pass lock comes first, then a claimed reward ends the press, and only
// then does completion choose between claiming and moving on.
void DailyQuestPopupUI::OnClickItem(const std::string& questId)
{
    // 1.
    const AccountFaction* faction = LobbyUtil::LobbyOrCurrentFactionData();
    if (faction == nullptr || faction->DailyQuest == nullptr)
        return;
    const auto found = faction->DailyQuest->QuestItems.find(questId);
    if (found == faction->DailyQuest->QuestItems.end())
        return;
    const DailyQuestItem& quest = found->second;
    const auto row = quest.GetDailyQuestDataOrNull();
    if (row == nullptr || RewardRow(quest.IsJackpot ? row->jackpotRewardId : row->rewardId) == nullptr)
        return;
    // 2. A locked pass quest leads to the offer, completed or not.
    if (row->type == DailyQuestType::commandPass && !faction->HasCommanderPass()) {
        OnInfoButton();
        return;
    }
    // 3.
    if (quest.HasReceivedReward)
        return;
    // 4.
    PlayUISound1();
    // 5.
    if (quest.IsQuestCompleted())
        TakeReward(questId);
    else
        MoveTab(*row);
}

// Nothing is marked as claimed locally; the item changes only after the reply has updated the
// account.
void DailyQuestPopupUI::TakeReward(const std::string& questId)
{
    ServerComm* comm = GetServerComm();
    const AccountFaction* faction = LobbyUtil::LobbyOrCurrentFactionData();
    if (comm == nullptr || faction == nullptr)
        return;
    // Blocks only once all early returns are behind, because the finally callback at the end of
    // this call is what releases it.
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    Host::Ref<DailyQuestPopupUI> self = this;
    comm->Send<S_TakeDailyQuestReward>(
        "TakeDailyQuestReward", C_TakeDailyQuestReward{questId, faction->Faction},
        [self](const S_TakeDailyQuestReward& reply, const std::any&) {
            if (DailyQuestPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing()) {
                // OnRewardTaken applies the account itself, hence the return before the account is
                // applied below.
                popup->OnRewardTaken(reply);
                return;
            }
            // The pop-up has gone: the reward still reaches the account and the crate queue.
            if (reply.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(reply.Account);
        },
        [](int32_t code, const std::any&) {
            // Negative codes show no message from here.
            if (code >= 0)
                LobbyUtil::ShowGenericError();
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

// Runs only for an open pop-up. The account is updated first, since the refresh in step 5 takes
// the claimed state and the new order from it.
void DailyQuestPopupUI::OnRewardTaken(const S_TakeDailyQuestReward& reply)
{
    // 1.
    if (reply.Account != nullptr)
        AccountExt::ApplyToTorkaAccount(reply.Account);
    // 2.
    const auto normal = mNormalQuests.find(reply.DailyQuestId);
    Nimbra::NimbraDatayard* item = nullptr;
    if (normal != mNormalQuests.end())
        item = normal->second.Get();
    else if (const auto pass = mCommanderPassQuests.find(reply.DailyQuestId);
             pass != mCommanderPassQuests.end())
        item = pass->second.Get();
    if (item != nullptr)
        if (Host::SceneObject* mark = item->Owner().Find("Mission_Complete"))
            if (auto* clip = mark->GetComponent<Host::ClipPlayer>())
                clip->Play("DailyQuest_MissionComplete");
    // 3.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->ReservePropagate(true);
    // 4.
    LobbyMotion* motion = GetLobbyMotion();
    // One kind of reward is presented, in the order box, gold, gem. The gold and gem motions start
    // at the pop-up's own position, not at the item's.
    if (const DailyQuestRewardResult* result = reply.DailyQuestRewardResult.get()) {
        if (result->Box != nullptr) {
            if (motion != nullptr)
                motion->QueueRewardBox(result->Box, false);
            RewardPanel::OnTakeResultQueued().Raise(*result->Box);
            RewardPanel::ConfirmRewardBox(result->Box);
        } else if (result->Gold > 0) {
            LobbyUtil::PlayUISound("buyGold");
            if (motion != nullptr)
                motion->PlayGoldMotion(result->Gold, GetTransform().Position());
        } else if (result->Gem > 0) {
            LobbyUtil::PlayUISound("buyGem");
            if (motion != nullptr)
                motion->PlayGemMotion(result->Gem, GetTransform().Position());
        }
    }
    // 5.
    RefreshDailyQuests(false, false);
    // 6.
    SetJackpotFXPlay(true, true);
}

// Leads the player to where the quest can be advanced: through a confirmation when it needs a
// battle, otherwise directly to a lobby tab. The pop-up stays open when there is no valid
// destination.
void DailyQuestPopupUI::MoveTab(const DailyQuestData& questData)
{
    LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    if (lobby == nullptr)
        return;
    if (questData.shouldEnterBattle) {
        const EntryBattleMode mode = questData.entryBattleMode;
        std::string name;
        switch (mode) {
        case EntryBattleMode::none:
            return;
        case EntryBattleMode::normalBattle:
            name = TextOrId("Contents.DailyQuest.NormalBattle");
            break;
        case EntryBattleMode::challengeBattle: {
            const AccountFaction* faction = LobbyUtil::LobbyOrCurrentFactionData();
            const ChallengeRotationInfo* rotation =
                faction != nullptr ? faction->ChallengeRotationInfo.get() : nullptr;
            // A challenge quest needs an open rotation with a known challenge, whose mode supplies
            // the name for the question; otherwise no dialog appears.
            if (rotation == nullptr || !rotation->IsOpen() || rotation->CurrChallengeId.empty())
                return;
            const auto& data = GetGameData();
            const auto row = data != nullptr ? data->ChallengeData.find(rotation->CurrChallengeId)
                                             : decltype(data->ChallengeData.end()){};
            // The null check on the data must stay first. Without data, row is only a
            // value-initialised iterator and may not be compared with a real end.
            if (data == nullptr || row == data->ChallengeData.end() || row->second == nullptr)
                return;
            name = ChallengeUtil::GetChallengeModeTitle(row->second->mode);
            break;
        }
        case EntryBattleMode::battle2vs2:
            name = TextOrId("2v2.Text.Title");
            break;
        case EntryBattleMode::friendlyBattle:
            name = TextOrId("FriendlyBattle.Text.Title");
            break;
        }
        const OstrelLib::LStringParam value("value", name);
        Host::Ref<DailyQuestPopupUI> self = this;
        // The pop-up closes only on confirmation. The callback fetches the lobby and the rotation
        // again, as either may have changed while the dialog was open, and it still moves on when
        // the pop-up itself has gone.
        YesNoPopupUI::Show(TextOrId("Contents.DailyQuest.EnterBattle_Title", &value),
                           TextOrId("Contents.DailyQuest.EnterBattle_Desc", &value), [self, mode] {
                               if (DailyQuestPopupUI* popup = self.Get();
                                   popup != nullptr && !popup->IsClosing())
                                   popup->Close(false);
                               LobbyUI* shown = LobbyUtil::CurrentLobbyUI();
                               if (shown == nullptr)
                                   return;
                               if (mode == EntryBattleMode::challengeBattle) {
                                   shown->ChangeTab(LobbyTab::Challenge);
                                   const AccountFaction* faction = LobbyUtil::LobbyOrCurrentFactionData();
                                   // If the rotation ended in the meantime, the player still
                                   // reaches the challenge tab, but the entry is not opened.
                                   const bool open = faction != nullptr && faction->ChallengeRotationInfo &&
                                                     faction->ChallengeRotationInfo->IsOpen();
                                   if (auto* tab = shown->GetTab<ChallengeLobbyUI>(); tab != nullptr && open)
                                       if (ChallengeEnterUI* enter = tab->GetChallengeEnterUI())
                                           enter->OnEnterChallenge();
                               } else if (mode == EntryBattleMode::friendlyBattle) {
                                   if (auto* battle = shown->GetTab<BattleUI>())
                                       battle->OnOpenExhibitionButton();
                               } else {
                                   // Reached by normal and 2vs2 battles; the mode tells the battle
                                   // tab which one to start.
                                   shown->ChangeTab(LobbyTab::Battle);
                                   if (auto* battle = shown->GetTab<BattleUI>())
                                       battle->DailyQuesetBattleStart(mode);
                               }
                           });
        return;
    }
    LobbyTab tab = LobbyTab::Battle;
    switch (questData.moveTab) {
    case QuestMoveTabType::hq:
        tab = LobbyTab::Battle;
        break;
    case QuestMoveTabType::troops:
        tab = LobbyTab::Deck;
        break;
    case QuestMoveTabType::shop:
        tab = LobbyTab::Shop;
        break;
    case QuestMoveTabType::corps:
        tab = LobbyTab::Corps;
        break;
    case QuestMoveTabType::challenge:
        tab = LobbyTab::Challenge;
        break;
    default:
        // A tab type without a destination returns before Close, so the press changes nothing on
        // screen.
        return;
    }
    // The lobby pointer was taken at the top, so changing the tab does not depend on the pop-up
    // after it has been told to close.
    Close(false);
    lobby->ChangeTab(tab);
}

// Works from the entry SetQuestDatayard recorded, so it shows the reward as last drawn. A missing
// entry or kind None does nothing.
void DailyQuestPopupUI::OnRewardInfo(const std::string& questId)
{
    const auto found = mQuestInfos.find(questId);
    if (found == mQuestInfos.end() || found->second.Kind == RewardType::None)
        return;
    const QuestInfo& info = found->second;
    // The jackpot effects rest while the information layer is open; restart, attached to that
    // layer's close event, brings them back unless this pop-up is closing too.
    SetJackpotFXPlay(false, true);
    if (info.Kind == RewardType::Gold)
        LobbyUtil::PlayUISound("shopGoldPopup");
    else if (info.Kind == RewardType::Gem)
        LobbyUtil::PlayUISound("shopGemPopup");
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return;
    Host::Ref<DailyQuestPopupUI> self = this;
    const auto restart = [self] {
        if (DailyQuestPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
            popup->SetJackpotFXPlay(true, true);
    };
    if (info.Kind == RewardType::Box) {
        auto* box = manager->AddLayer<AttendanceBoxInfoPopupUI>(AttendanceBoxInfoPopupUI::EventTemplateName);
        if (box == nullptr)
            return;
        box->OnCloseEvent().Add(restart);
        box->Init(mDatayard.Get(), info.BoxGrade);
        return;
    }
    auto* goods = manager->AddLayer<AttendanceGoldGemInfoPopUpUI>(AttendanceGoldGemInfoPopUpUI::TemplateName);
    if (goods == nullptr)
        return;
    goods->OnCloseEvent().Add(restart);
    goods->Init(mDatayard.Get(), info.Icon, info.Amount, info.Kind);
}

// Opens the pass offer, both for the info button and for a press on a locked pass quest.
void DailyQuestPopupUI::OnInfoButton()
{
    PlayUISound1();
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return;
    auto* offer = manager->AddLayer<CommanderPassPopupUI>(CommanderPassPopupUI::TemplateName);
    if (offer == nullptr)
        return;
    // Stopped only after the offer layer exists, so a failed opening leaves the effects running.
    SetJackpotFXPlay(false, true);
    Host::Ref<DailyQuestPopupUI> self = this;
    offer->OnCloseEvent().Add([self] {
        if (DailyQuestPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
            popup->SetJackpotFXPlay(true, true);
    });
    offer->Init(mDatayard.Get());
}

// Switches the registered jackpot emitters on or off. Without force, emitters whose object is
// already in the wanted state are skipped; with it they are played or stopped again regardless.
void DailyQuestPopupUI::SetJackpotFXPlay(bool on, bool force)
{
    for (const Host::Ref<Host::ParticleEmitter>& ref : mJackpotFXs) {
        Host::ParticleEmitter* fx = ref.Get();
        if (fx == nullptr)
            continue;
        Host::SceneObject& object = fx->Owner();
        if (!force && object.ActiveSelf() == on)
            continue;
        // The object is activated before Play, so the effect starts on an active object.
        object.SetActive(on);
        if (on)
            fx->Play();
        else
            fx->Stop();
    }
}

// Null when neither group holds the quest, or when its item has been destroyed.
Nimbra::NimbraDatayard* DailyQuestPopupUI::QuestItem(const std::string& questId) const
{
    if (const auto found = mNormalQuests.find(questId); found != mNormalQuests.end())
        return found->second.Get();
    if (const auto found = mCommanderPassQuests.find(questId); found != mCommanderPassQuests.end())
        return found->second.Get();
    return nullptr;
}

// Lists the quests that received an anchor in the group's last fill, in the iteration order of the
// anchor map. Quests that were left out of the fill do not appear.
std::vector<std::string> DailyQuestPopupUI::PlaceOrder(bool commanderPass) const
{
    std::vector<std::string> ids;
    for (const auto& [id, anchor] : commanderPass ? mCommanderPassQuestAnchors : mNormalQuestAnchors)
        ids.push_back(id);
    return ids;
}

// Searches the normal group first, then the pass group; null when the quest has no anchor or the
// anchor's object has gone.
Host::SceneObject* DailyQuestPopupUI::Anchor(const std::string& questId) const
{
    for (const AnchorMap* anchors : {&mNormalQuestAnchors, &mCommanderPassQuestAnchors})
        if (const auto found = anchors->find(questId); found != anchors->end())
            return found->second.Get();
    return nullptr;
}

}  // namespace Torka
