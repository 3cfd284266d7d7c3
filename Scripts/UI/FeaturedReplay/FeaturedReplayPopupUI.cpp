/*
 * Shows the list of featured replays and keeps it up to date while it is open. Init publishes the
 * starting values and requests the list; the reply starts a coroutine that turns the first
 * playable entry into the top replay and later readable ones into grid rows, pausing between
 * batches. A second coroutine renews the countdown to the next reset every second. mRequest,
 * mLoading and mNoMoreHistory hold back further requests, and HttpRequestDone clears the first
 * two. CacheViewed is copied from local data in Init, extended by the items as replays are
 * watched, and written back in Close.
 */
#include "Scripts/UI/FeaturedReplay/FeaturedReplayPopupUI.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Scripts/Platform/Analytics.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/PacketStream.h"
#include "Scripts/Share/ReplayData.h"
#include "Scripts/Share/Social.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/FeaturedReplay/FeaturedReplayItem.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/UIHighlight.h"

#include <algorithm>

namespace Torka {

namespace {

constexpr float FeaturedWaitLabelDelay = 3.0f;
constexpr float FeaturedFadeOutSeconds = 0.3f;
// How long SetPlayingReplay makes IsPlayingReplay answer true; it runs out by itself, so nothing
// has to reset it after a failed start.
constexpr double FeaturedPlayingSeconds = 1.0;

Nimbra::NimbraGrid* FeaturedGrid(Nimbra::NimbraDatayard* node)
{
    return node != nullptr ? Nimbra::NimbraDatayardExt::FindGrid(*node, "FeaturedReplayGrid") : nullptr;
}

void RefreshFeaturedBadges()
{
    if (LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        if (UIHighlight* highlight = lobby->GetUIHighlight())
            highlight->Refresh();
}

// The entry's replay when its blob reads and its winner is one of its players; otherwise none, and the
// reason is logged (each entry is read once per list).
std::shared_ptr<const ReplayData> ReadFeaturedEntry(const ReplayFeaturedInfo& info, std::size_t position)
{
    const auto& data = GetGameData();
    const BattleDatasheet* sheet = data != nullptr ? data->BattleDatasheet.get() : nullptr;
    // Without the battle sheet, or with an empty blob, the entry is passed over and nothing is
    // logged.
    if (sheet == nullptr || info.ReplayData.Data.empty())
        return nullptr;
    std::string why;
    std::shared_ptr<const ReplayData> replay;
    // Reading can fail by returning null or by throwing; both end as a null replay with a reason
    // for the log.
    try {
        replay = PacketStream::ReadReplayData(info.ReplayData.Data, *sheet);
        if (replay == nullptr)
            why = "its version is not read by this client";
    } catch (const std::exception& e) {
        why = e.what();
    }
    // FeaturedReplayItem::Init would turn a missing winner into player 0 and show the wrong side
    // as the winner, so the entry is dropped here.
    if (replay != nullptr && FeaturedReplayItem::FindWinnerIndex(*replay, info.WinnerAccountId) < 0) {
        why = "its winner \"" + info.WinnerAccountId + "\" is none of its players";
        replay = nullptr;
    }
    if (replay == nullptr)
        OstrelLib::LDebug::Log(OstrelLib::LDebug::LogLevel::Warning, "FeaturedReplayPopupUI: entry " +
                                                                         std::to_string(position) +
                                                                         " is left out: " + why);
    return replay;
}

}  // namespace

// Static because the items look hashes up in it directly; Init replaces the whole map each time
// the popup opens.
tsl::ordered_map<int64_t, bool> FeaturedReplayPopupUI::CacheViewed;

FeaturedReplayPopupUI::FeaturedReplayPopupUI() = default;
// Hands only the base on, so a clone does not take over the items, routines or request state of
// its source.
FeaturedReplayPopupUI::FeaturedReplayPopupUI(const FeaturedReplayPopupUI& other) : Cloneable(other) {}
FeaturedReplayPopupUI::~FeaturedReplayPopupUI() = default;

FeaturedReplayPopupUI* FeaturedReplayPopupUI::Show(Nimbra::NimbraDatayard* parent)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return nullptr;
    FeaturedReplayPopupUI* layer = manager->AddLayer<FeaturedReplayPopupUI>(TemplateName);
    if (layer != nullptr)
        layer->Init(parent);
    return layer;
}

void FeaturedReplayPopupUI::Init(Nimbra::NimbraDatayard* parent)
{
    const std::shared_ptr<LocalData>& local = GetLocalData();
    CacheViewed = local != nullptr ? local->CacheFeaturedReplayViewed : tsl::ordered_map<int64_t, bool>();
    const auto& data = GetGameData();
    // Used as the count of each list request; 0 when the game data has no settings for featured
    // replays.
    mLoadBunch =
        data != nullptr && data->FeaturedReplayData != nullptr ? data->FeaturedReplayData->maxViewCount : 0;
    mItems.clear();
    mFactionFilter.clear();
    // Each faction except none gets a switch that starts off. With all of them off,
    // TriggerFilterFaction shows every row that has a switch.
    for (const auto& entry : OstrelLib::LEnum<Faction>::Entries())
        if (entry.value != Faction::none)
            mFactionFilter[entry.value] = false;

    if (const std::shared_ptr<Analytics>& analytics = GetAnalytics())
        analytics->LogScreen("FeaturedReplay");
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), parent != nullptr ? parent : NimbraRoot());
    // Set before PublishResetLeftTime and LoadReplayList, which both reach the node through this
    // member.
    mDatayard = &node;
    Nimbra::BindAction<LUILayerBase>(node, "Close", *this, &LUILayerBase::OnBackButton);
    PublishResetLeftTime();
    // The popup counts as empty until AddReplayList has gone through a reply.
    node.Set("IsEmpty", true);
    node.Set("ShowTopReplay", false);
    const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
    node.Set("EnableShare", lobby != nullptr && lobby->HaveCorps());
    node.Set("ScrollBottomMargin", 40);
    mScrollView = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "FeaturedReplayScrollView");
    if (Nimbra::NimbraGrid* grid = FeaturedGrid(&node))
        grid->ClearItems();
    // Done on the first opening only: the flag is stored and the lobby badges are refreshed to
    // match.
    if (local != nullptr && LocalBitFlagsExt::IsOff(*local, LocalBitFlags::Complete_FeaturedReplayClick)) {
        LocalBitFlagsExt::Set(*local, LocalBitFlags::Complete_FeaturedReplayClick, true);
        RefreshFeaturedBadges();
    }
    node.ReservePropagate(false);
    // Comes last, because the reply handlers work on the node and the state prepared above.
    LoadReplayList();
}

void FeaturedReplayPopupUI::Close(bool immediate)
{
    // Saves what was watched during this opening; without it the next Init would load the old map
    // and those replays would look unwatched.
    if (const std::shared_ptr<LocalData>& local = GetLocalData()) {
        local->CacheFeaturedReplayViewed = CacheViewed;
        local->Save();
    }
    RefreshFeaturedBadges();
    // Both routines are stopped before the base closes the layer. A reply that arrives later
    // cannot restart them, since its handler returns while the popup is closing.
    mRemainTimeRoutine.Stop();
    mAddItemRoutine.Stop();
    LUILayerBase::Close(immediate);
}

void FeaturedReplayPopupUI::FadeOut()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    FeaturedReplayPopupUI* layer = manager != nullptr ? manager->GetLayer<FeaturedReplayPopupUI>() : nullptr;
    if (layer == nullptr || layer->IsClosing() || !layer->IsActive())
        return;
    Host::Ref<FeaturedReplayPopupUI> self = layer;
    // The layer is deactivated once the fade of 0.3 seconds has ended, as doing so at once would
    // cut it short. The callback holds a reference because the popup may be gone by then.
    layer->SetVisible(false, FeaturedFadeOutSeconds, [self] {
        if (FeaturedReplayPopupUI* popup = self.Get())
            popup->SetActive(false);
    });
}

void FeaturedReplayPopupUI::FadeIn()
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    FeaturedReplayPopupUI* layer = manager != nullptr ? manager->GetLayer<FeaturedReplayPopupUI>() : nullptr;
    // Does not ask for an active layer as FadeOut does, since a popup that has faded out is
    // inactive.
    if (layer == nullptr || layer->IsClosing())
        return;
    layer->SetActive(true);
    layer->SetVisible(true, 0.0f, {});
}

void FeaturedReplayPopupUI::PublishResetLeftTime()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // Never below zero: with the cycle ending at 1000, a clock at 940 gives 60 seconds and one at
    // 1010 gives 0.
    const int32_t remain =
        std::max(0, FeaturedReplayTime::GetFeaturedReplayCycleEndSec() - OstrelLib::LDateTime::Now());
    TorkaString* strings = String();
    const std::string time =
        strings != nullptr ? strings->RemainTimeStr(remain, false) : std::to_string(remain);
    const OstrelLib::LStringParam param("RemainTime", time);
    node->Set("ResetLeftTime", TextOrId("TV.Text.Refresh", &param));
    node->ReservePropagate(false);
}

bool FeaturedReplayPopupUI::IsPlayingReplay() const
{
    return OstrelLib::LDateTime::PreciseNow() < mPlayingUntil;
}

void FeaturedReplayPopupUI::SetPlayingReplay()
{
    // Set at 100.0, the popup counts as playing until just before 101.0.
    mPlayingUntil = OstrelLib::LDateTime::PreciseNow() + FeaturedPlayingSeconds;
}

void FeaturedReplayPopupUI::LoadReplayList()
{
    if (mNoMoreHistory || mLoading || mRequest)
        return;
    ServerComm* comm = GetServerComm();
    if (comm == nullptr) {
        // Without a server connection there is nothing to page through, so later calls stop at the
        // test above.
        mNoMoreHistory = true;
        return;
    }
    // Both flags are raised before sending, so another call returns early until HttpRequestDone
    // lowers them.
    mRequest = true;
    mLoading = true;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("IsLoading", true);
    LobbyFunc::BlockUI(FeaturedWaitLabelDelay);
    C_FeaturedReplay request;
    request.Start = mStartIndex;
    request.Count = mLoadBunch;
    // The reply may arrive after the popup is destroyed, so the handlers hold a reference and
    // check it. The last handler captures nothing and can unblock the input without the popup.
    Host::Ref<FeaturedReplayPopupUI> self = this;
    comm->Send<S_FeaturedReplay>(
        "FeaturedReplay", request,
        [self](const S_FeaturedReplay& reply, const std::any&) {
            if (FeaturedReplayPopupUI* popup = self.Get())
                popup->OnFeaturedReplaySuccess(reply);
        },
        [self](int32_t error, const std::any&) {
            if (FeaturedReplayPopupUI* popup = self.Get())
                popup->OnFeaturedReplayError(error);
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

void FeaturedReplayPopupUI::OnFeaturedReplaySuccess(const S_FeaturedReplay& reply)
{
    if (mDatayard.Get() == nullptr || IsClosing())
        return;
    // Started with the first reply; later replies find it running and leave it alone.
    if (mRemainTimeRoutine.IsStopped())
        mRemainTimeRoutine.Start(this, RefreshRemainTime());
    mStartIndex = reply.NextStart;
    mNoMoreHistory = reply.NoMore;
    // mRequest and mLoading are still raised here; the routine lowers them when it begins.
    mAddItemRoutine.Start(this, AddReplayList(reply.ReplayList));
}

void FeaturedReplayPopupUI::OnFeaturedReplayError(int32_t error)
{
    if (mDatayard.Get() == nullptr || IsClosing())
        return;
    HttpRequestDone(false);
    // The generic notice is kept for error code 0; other codes show nothing here.
    if (error == 0)
        LobbyUtil::ShowGenericError();
    mNoMoreHistory = true;
}

void FeaturedReplayPopupUI::HttpRequestDone(bool init)
{
    mRequest = false;
    mLoading = false;
    // Only ever raised: a later failed request does not take back that a list was shown once,
    // although "InitFinished" follows the latest call.
    if (init)
        mInit = true;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        node->Set("InitFinished", init);
        node->Set("IsLoading", false);
        node->ReservePropagate(false);
    }
}

void FeaturedReplayPopupUI::RepositionGrid()
{
    if (Nimbra::NimbraGrid* grid = FeaturedGrid(mDatayard.Get()))
        grid->Reposition();
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->ReservePropagate(false);
}

// The list is taken by value because the routine goes on after the reply handler has returned; a
// reference would dangle after the first wait.
Host::Routine FeaturedReplayPopupUI::AddReplayList(std::vector<ReplayFeaturedInfo> list)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (FeaturedGrid(node) == nullptr || list.empty()) {
        HttpRequestDone(false);
        co_return;
    }
    HttpRequestDone(true);
    FeaturedGrid(node)->ClearItems();
    mTopItem.reset();
    mItems.clear();
    mPausedAfter.clear();

    // The first entry that plays is the top replay; the ones passed over on the way are not shown.
    std::size_t position = 0;
    // Looks for the top replay. If entries 0 and 1 do not play and 2 does, 2 goes on top and the
    // grid starts at 3. If none plays, position reaches the end, the grid loop is skipped and the
    // count does not rise.
    for (; position < list.size(); ++position) {
        const ReplayFeaturedInfo& info = list[position];
        if (info.ReplayData.Data.empty())
            continue;
        std::shared_ptr<const ReplayData> replay = ReadFeaturedEntry(info, position);
        if (replay == nullptr || !replay->Playable())
            continue;
        if (Nimbra::NimbraDatayard* top = node->FindDatayard("TopReplayDatayard")) {
            mTopItem = std::make_shared<FeaturedReplayItem>();
            mTopItem->Init(this, top, info, std::move(replay), mReplayItemCount);
        }
        ++mReplayItemCount;
        ++position;
        break;
    }

    for (; position < list.size(); ++position) {
        // Fetched again in every round, because the node or the grid may have gone during the wait
        // at the end of the previous one.
        Nimbra::NimbraDatayard* own = mDatayard.Get();
        Nimbra::NimbraGrid* grid = FeaturedGrid(own);
        if (grid == nullptr)
            co_return;
        const ReplayFeaturedInfo& info = list[position];
        // Grid entries need to be readable but not playable; the item hides the watch button of
        // those that cannot be played.
        if (std::shared_ptr<const ReplayData> replay = ReadFeaturedEntry(info, position))
            if (Nimbra::NimbraDatayard* row = grid->AddItem(0)) {
                auto item = std::make_shared<FeaturedReplayItem>();
                const Faction faction = item->Init(this, row, info, std::move(replay), mReplayItemCount);
                // The map holds the item's lasting strong pointer, as its actions are weak;
                // without this entry the row's buttons would do nothing.
                mItems[mReplayItemCount] = {std::move(item), faction};
                row->Owner().SetActive(true);
            }
        // Counts entries left out as well, so the keys of mItems can have gaps but do not repeat.
        ++mReplayItemCount;
        if (position != 0 && position % AddPauseEvery == 0) {
            // Shows what has been built so far before the wait, so the user sees the first batch
            // while the rest is still being read.
            own->Set("ShowTopReplay", true);
            RepositionGrid();
            mPausedAfter.push_back(static_cast<int32_t>(position));
            co_yield Host::Wait::Seconds(AddPauseSeconds);
        }
    }

    node = mDatayard.Get();
    if (node == nullptr)
        co_return;
    node->Set("IsEmpty", mReplayItemCount == 0);
    node->Set("ShowTopReplay", mReplayItemCount > 0);
    RepositionGrid();
    co_yield Host::Wait::NextFrame();
    // New rows were switched on whatever the filter says, so it is applied again now that the
    // batch is complete.
    TriggerFilterFaction();
    // The bottom margin of 40 set in Init goes away once the server has no further entries.
    if (mNoMoreHistory)
        if (Nimbra::NimbraDatayard* own = mDatayard.Get()) {
            own->Set("ScrollBottomMargin", 0);
            own->ReservePropagate(false);
        }
}

Host::Routine FeaturedReplayPopupUI::RefreshRemainTime()
{
    for (;;) {
        co_yield Host::Wait::Seconds(1.0f);
        // Ends the routine when the node has gone, even if Close was not what removed it.
        if (mDatayard.Get() == nullptr)
            co_return;
        PublishResetLeftTime();
    }
}

void FeaturedReplayPopupUI::TriggerFilterFaction()
{
    if (!mInit || FeaturedGrid(mDatayard.Get()) == nullptr)
        return;
    // No faction switched on means no filter, and all rows show. With one on, only rows of that
    // faction stay active. The top replay is not in mItems, so the filter does not touch it.
    const bool anyOn = std::any_of(mFactionFilter.begin(), mFactionFilter.end(),
                                   [](const auto& entry) { return entry.second; });
    for (auto& [index, entry] : mItems) {
        FeaturedReplayItem* item = entry.first.get();
        Nimbra::NimbraDatayard* row = item != nullptr ? item->Datayard() : nullptr;
        const auto filter = mFactionFilter.find(entry.second);
        // A row whose faction is none has no switch, as Init leaves that value out, and keeps the
        // state it has.
        if (row == nullptr || filter == mFactionFilter.end())
            continue;
        row->Owner().SetActive(!anyOn || filter->second);
    }
}

// The pointers still belong to mItems and become invalid when the next list clears it. The top
// replay is not among them.
std::vector<FeaturedReplayItem*> FeaturedReplayPopupUI::GridItems() const
{
    std::vector<FeaturedReplayItem*> items;
    for (const auto& [index, entry] : mItems)
        items.push_back(entry.first.get());
    return items;
}

}  // namespace Torka
