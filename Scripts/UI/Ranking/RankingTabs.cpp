/*
 * Fills the two ranking pages from the server's "Ranking2" answers. Entering a tab or refreshing
 * it leads to RequestRanking, which settles the user faction, gives the request a serial number
 * and hands it to SendRanking2; OnRankingSuccess then writes the reply into the data node that
 * Init installed. Init has to come first, because a reply that finds no node is dropped.
 * mUserFaction is set when the request goes out and read again when its answer arrives, so both
 * steps speak of the same faction.
 */
#include "Scripts/UI/Ranking/RankingTabs.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/League.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Ranking/ExSeasonRankingInfoUI.h"
#include "Scripts/UI/Ranking/RankingUI.h"
#include "Scripts/UI/Ranking/RankingUnit.h"
#include "Scripts/UI/Social/CorpsUtil.h"
#include "Scripts/UI/Social/FriendTab.h"

#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

constexpr float RankingWaitLabelDelay = 3.0f;

std::string RankingFactionName(Faction faction)
{
    return OstrelLib::LEnum<Faction>::ToString(faction);
}

// The node installed on the child of the layer's node tagged `tag`; a template without it is an error.
Nimbra::NimbraDatayard& InstallRankingTab(Nimbra::NimbraDatayard* layerNode, const char* tag)
{
    // A null layer node gives a null object here and so ends in the same exception as a missing
    // tag.
    Host::SceneObject* object =
        layerNode != nullptr ? Nimbra::NimbraTagFindExt::FindNimbraTag(layerNode->Owner(), tag) : nullptr;
    if (object == nullptr)
        throw OstrelLib::InvalidOperationError(std::string("RankingUI: the layer has no object tagged \"") +
                                               tag + "\"");
    return Nimbra::NimbraDatayard::Install(*object, layerNode);
}

// Null both without an account and without a record for the faction, so callers need a single
// test.
const AccountFaction* RankingOwnPart(Faction faction)
{
    const auto& account = GetAccount();
    return account != nullptr ? account->GetFactionData(faction) : nullptr;
}

// Sends "Ranking2" with the input blocked (wait label after 3 s); a code of 0 and above shows the generic
// error, the grid keeps its rows.
template <class OnReply> void SendRanking2(const C_Ranking2& request, OnReply onReply)
{
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    // The block comes after the null check: the last callback passed to Send lifts it, and without
    // a ServerComm that callback would never be registered.
    LobbyFunc::BlockUI(RankingWaitLabelDelay);
    comm->Send<S_Ranking2>(
        "Ranking2", request, [onReply](const S_Ranking2& reply, const std::any&) { onReply(reply); },
        [](int32_t error, const std::any&) {
            // Negative codes pass without a message here; the input is still released by the
            // callback below.
            if (error >= 0)
                LobbyUtil::ShowGenericError();
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

}  // namespace

// The list may cover all factions, but the own rank, score and corps exist per faction, so a
// concrete one is needed even without a filter.
Faction RankingUserFaction(Faction filter)
{
    return filter != Faction::none ? filter : LobbyUtil::LobbyFaction();
}

// A corps that CorpsCache does not return is shown like no corps at all. The name is escaped
// because it is free text put into a label that reads markup.
void SetMyRankingCorps(Nimbra::NimbraDatayard& node, Faction faction)
{
    const AccountFaction* part = RankingOwnPart(faction);
    const std::shared_ptr<const CorpsBasicInfo> corps =
        part != nullptr && !part->CorpsId.empty() ? CorpsCache::Get(part->CorpsId) : nullptr;
    node.Set("MyCorpsBadge", corps != nullptr ? CorpsUtil::GetBadgeImage(corps->BadgeId)
                                              : std::string("Background_Icon_Clan"));
    node.Set("MyCorpsName",
             corps != nullptr ? Host::Label::EscapeMarkup(corps->Name) : TextOrId("Corps.Text.NoCorps"));
}

// For example 0 gives −1 and 17 stays 17.
int32_t MyRankNumber(int32_t myRank)
{
    return myRank <= 0 ? -1 : myRank;
}

// ---- PlayerRankingTab

PlayerRankingTab::PlayerRankingTab() = default;
PlayerRankingTab::~PlayerRankingTab()
{
    *mAlive = false;
}

void PlayerRankingTab::Init(RankingUI& rankingUI, Nimbra::NimbraDatayard* datayard)
{
    mRankingUI = &rankingUI;
    Nimbra::NimbraDatayard& node = InstallRankingTab(datayard, "SeasonRankingTab");
    mDatayard = &node;
    // The own-rank line stays hidden until the first reply has filled its values.
    node.Set("IsShowMyRanking", false);
    // The click handler holds a Ref and looks the node up at click time instead of keeping a raw
    // pointer to it.
    Host::Ref<Nimbra::NimbraDatayard> tabNode = &node;
    node.Set("ShowExLeagueRanking", NimbraValue::Function([tabNode] {
                 if (OstrelLib::Engine::LUILayerManager* manager = UIManager())
                     manager->PlayUISound1();
                 ExSeasonRankingInfoUI::Show(tabNode.Get());
             }));
    mRankingScrollView =
        Nimbra::NimbraTagFindExt::FindNimbraTag<Host::ScrollArea>(node.Owner(), "SeasonRankingScrollView");
    mGrid = Nimbra::NimbraDatayardExt::FindGrid(node, "SeasonRankingGrid");
}

void PlayerRankingTab::OnEnterTab()
{
    // The old routine is stopped before a new one starts, so entering the tab again never leaves
    // two timers writing "RemainTime".
    mSeasonRemainTimeRoutine.Stop();
    if (mRankingUI != nullptr)
        mSeasonRemainTimeRoutine.Start(mRankingUI, SeasonRemainTime());
    RequestRanking();
}

// Drops the row objects but not the grid's rows; entering the tab again requests a new list, which
// replaces both.
void PlayerRankingTab::OnLeaveTab()
{
    mRankingUnits.clear();
}

void PlayerRankingTab::Refresh()
{
    RequestRanking();
}

// Takes the season end minus now, in seconds, and passes the difference on unclamped, so it is
// zero or negative once the season is over.
void PlayerRankingTab::RefreshRemainTime()
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("RemainTime", RemainTimeText(LeagueTime::GetSeasonEndSec() - OstrelLib::LDateTime::Now()));
}

// Waits before each update, so the first text appears one second after the tab is entered. The
// loop has no end of its own and runs until the routine is stopped.
Host::Routine PlayerRankingTab::SeasonRemainTime()
{
    for (;;) {
        co_yield Host::Wait::Seconds(1.0f);
        RefreshRemainTime();
    }
}

void PlayerRankingTab::RequestRanking()
{
    const Faction filter = mRankingUI != nullptr ? mRankingUI->SelectedFaction() : Faction::none;
    mUserFaction = RankingUserFaction(filter);
    C_Ranking2 request;
    request.UserFaction = mUserFaction;
    // The rank type is built from the raw filter, not from mUserFaction: with no filter the latter
    // already holds the lobby's faction and would turn the overall list into that faction's list.
    request.RankType = RankingUtil::RankType(false, filter);
    request.Version = 45;
    mLastRankType = request.RankType;
    // The reply handler captures `this`, so it must first learn whether the tab still exists. The
    // weak pointer fails to lock once the tab is gone, and the flag reads false from the start of
    // the destructor.
    std::weak_ptr<bool> alive = mAlive;
    // Only the answer to the latest request is shown: an earlier one may come after it.
    const int32_t serial = ++mRequestSerial;
    SendRanking2(request, [this, alive, serial](const S_Ranking2& reply) {
        if (const auto live = alive.lock(); live && *live && serial == mRequestSerial)
            OnRankingSuccess(reply);
    });
}

void PlayerRankingTab::OnRankingSuccess(const S_Ranking2& reply)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // Stored before the top three and the rows are filled, since both look up their pass marks in
    // it.
    mTorkaPassEndSec = reply.TorkaPassEndSec;
    if (Host::ScrollArea* scroll = mRankingScrollView.Get())
        scroll->ResetPosition();
    node->Set("Faction", RankingFactionName(mUserFaction));
    // The own rank of the user faction, for the login's my-rank badge.
    if (const std::shared_ptr<LocalData>& local = GetLocalData()) {
        // The per-faction entries are made sure of before one is looked up. The rank is saved as
        // the server sent it, without the −1 that MyRankNumber puts in for display.
        local->EnsurePerFactionData();
        if (PerFactionData* entry = local->CurrFactData(mUserFaction)) {
            entry->MyRank = reply.MyRank;
            local->Save();
        }
    }
    // The previous season's top three.
    for (std::size_t i = 0; i < reply.Top3.size(); ++i) {
        const RankerItem& top = reply.Top3[i];
        // The keys count from 1: index 0 fills "Top1_Faction", "Top1_Name" and so on.
        const std::string n = std::to_string(i + 1);
        node->Set("Top" + n + "_Faction", RankingFactionName(RankingUnit::FactionOfRanker(top.Id)));
        node->Set("Top" + n + "_Name", Host::Label::EscapeMarkup(top.Info.Name));
        node->Set("Top" + n + "_Score", top.Score);
        node->Set("Top" + n + "_HaveTorkaPass",
                  RankingUnit::IsTorkaPassActive(mTorkaPassEndSec, RankingUnit::IdOfRanker(top.Id)));
    }
    // The rows.
    Nimbra::NimbraGrid* grid = mGrid.Get();
    // Cleared before the reply's list is looked at, so an empty list leaves an empty grid and not
    // the rows of the former filter.
    ClearGridRows(grid);
    mRankingUnits.clear();
    if (grid != nullptr && !reply.Rankers.empty()) {
        // The place is the position in the reply, so two rankers with equal scores still get
        // different numbers.
        int32_t rank = 1;
        for (const RankerItem& ranker : reply.Rankers) {
            Nimbra::NimbraDatayard* item = grid->AddItem();
            if (item == nullptr)
                break;
            // The unit is kept in mRankingUnits because the battle list below has to find its row
            // again by account id.
            auto unit = std::make_shared<RankingUnit>(item);
            unit->Init(false, ranker, rank++);
            unit->HaveTorkaPass(RankingUnit::IsTorkaPassActive(mTorkaPassEndSec, unit->AccountId()));
            mRankingUnits.push_back(std::move(unit));
        }
        // Laid out once, after the last row is in.
        grid->Reposition();
    }
    // My ranking.
    node->Set("IsShowMyRanking", true);
    SetMyRankingCorps(*node, mUserFaction);
    node->Set("MyRankNum", MyRankNumber(reply.MyRank));
    const AccountFaction* part = RankingOwnPart(mUserFaction);
    // The own score comes from the local account record, whereas the own rank comes from the
    // reply.
    const int32_t score = part != nullptr ? part->SkillScore : 0;
    node->Set("MyRankScore", score);
    node->Set("MyLeagueLevel", RankingUnit::LeagueLevelName(score));
    // The watch buttons of rankers in a battle of the row's own faction.
    Host::Ref<RankingUI> layer = mRankingUI;
    // An account can have a row in more than one faction, as the faction is part of the ranker id,
    // so the id alone does not pick the row. Rows whose faction is unknown are left out, or none
    // would match none.
    for (const auto& [accountId, faction] : reply.RankersInBattle)
        for (const auto& unit : mRankingUnits)
            if (unit->AccountId() == accountId && unit->RowFaction() != Faction::none &&
                unit->RowFaction() == faction)
                unit->ShowWatchIcon([layer] {
                    if (RankingUI* rankings = layer.Get())
                        rankings->OnBackButton();
                });
}

// ---- CorpsRankingTab

CorpsRankingTab::CorpsRankingTab() = default;
CorpsRankingTab::~CorpsRankingTab()
{
    *mAlive = false;
}

void CorpsRankingTab::Init(RankingUI& rankingUI, Nimbra::NimbraDatayard* datayard)
{
    mRankingUI = &rankingUI;
    Nimbra::NimbraDatayard& node = InstallRankingTab(datayard, "CorpsRankingTab");
    mDatayard = &node;
    node.Set("IsShowMyRanking", false);
    mRankingScrollView =
        Nimbra::NimbraTagFindExt::FindNimbraTag<Host::ScrollArea>(node.Owner(), "CorpsRankingScrollView");
    mGrid = Nimbra::NimbraDatayardExt::FindGrid(node, "CorpsRankingGrid");
}

void CorpsRankingTab::OnEnterTab()
{
    RequestRanking();
}

void CorpsRankingTab::Refresh()
{
    RequestRanking();
}

// An empty optional means no record for the faction; an empty string inside it means a record
// without a corps.
std::optional<std::string> CorpsRankingTab::GetAccountCorpsId(Faction faction)
{
    const AccountFaction* part = RankingOwnPart(faction);
    if (part == nullptr)
        return std::nullopt;
    return part->CorpsId;
}

void CorpsRankingTab::RequestRanking()
{
    const Faction filter = mRankingUI != nullptr ? mRankingUI->SelectedFaction() : Faction::none;
    mUserFaction = RankingUserFaction(filter);
    C_Ranking2 request;
    // Both cases, no record and no corps, are sent as an empty id.
    request.UserCorps = GetAccountCorpsId(mUserFaction).value_or(std::string());
    request.UserFaction = mUserFaction;
    // As in the player tab, the raw filter chooses the list, while UserFaction chooses whose own
    // place is reported.
    request.RankType = RankingUtil::RankType(true, filter);
    request.Version = 45;
    mLastRankType = request.RankType;
    std::weak_ptr<bool> alive = mAlive;
    // Only the answer to the latest request is shown: an earlier one may come after it.
    const int32_t serial = ++mRequestSerial;
    SendRanking2(request, [this, alive, serial](const S_Ranking2& reply) {
        if (const auto live = alive.lock(); live && *live && serial == mRequestSerial)
            OnRankingSuccess(reply);
    });
}

// Takes the same course as the player tab's handler, without top three, pass marks and watch
// buttons.
void CorpsRankingTab::OnRankingSuccess(const S_Ranking2& reply)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    if (Host::ScrollArea* scroll = mRankingScrollView.Get())
        scroll->ResetPosition();
    node->Set("Faction", RankingFactionName(mUserFaction));
    Nimbra::NimbraGrid* grid = mGrid.Get();
    ClearGridRows(grid);
    if (grid != nullptr && !reply.Rankers.empty()) {
        int32_t rank = 1;
        for (const RankerItem& ranker : reply.Rankers) {
            Nimbra::NimbraDatayard* item = grid->AddItem();
            if (item == nullptr)
                break;
            // A temporary unit is enough: Init writes into the row's node, and the click handler
            // it binds holds a copy of the corps id, not the unit.
            RankingUnit(item).Init(true, ranker, rank++);
        }
        grid->Reposition();
    }
    node->Set("IsShowMyRanking", true);
    SetMyRankingCorps(*node, mUserFaction);
    node->Set("MyRankNum", MyRankNumber(reply.MyRank));
    // The corps score is taken from the reply, unlike the player's, which is read from the
    // account.
    node->Set("MyRankScore", reply.CorpsScore);
}

}  // namespace Torka
