/*
 * Shows the outcome of a finished league season and hands that season in to the server. Init
 * splits the season string, publishes its parts on the data node and settles whether a crate is on
 * offer, which later decides what the back key does. The take button and a back key without a
 * crate can both end in SendPacket, and mSending holds off further input until the success or
 * error handler lowers it. Both handlers finish through Close, which runs the finish action.
 */
#include "Scripts/UI/League/LeagueResultUI.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/League.h"
#include "Scripts/Share/RewardRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/ArenaInfoUI.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <utility>

namespace Torka {

namespace {

// Waits this long before the blocked screen shows its wait label.
constexpr float kLeagueRewardWaitSec = 3.0f;

// A null arena, meaning the score found no league, is named as LeagueLevel::none, so the node
// still gets a valid level name.
std::string LeagueLevelNameOf(const std::shared_ptr<ArenaData>& arena)
{
    return std::string(
        OstrelLib::LEnum<LeagueLevel>::ToString(arena != nullptr ? arena->leagueLevel : LeagueLevel::none));
}

}  // namespace

LeagueResultUI::LeagueResultUI() = default;

LeagueResultUI::LeagueResultUI(const LeagueResultUI& other) : Cloneable(other) {}

LeagueResultUI::~LeagueResultUI() = default;

void LeagueResultUI::Init(Nimbra::NimbraDatayard* parent, const std::string& seasonReward,
                          std::function<void()> onFinish)
{
    // 1.
    mSeasonReward = seasonReward;
    // Kept before the early return below, so closing a popup that found no node to sit under still
    // runs the finish action.
    mOnClose = std::move(onFinish);
    Nimbra::NimbraDatayard* under = parent != nullptr ? parent : NimbraRoot();
    if (under == nullptr)
        return;
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(Owner(), under);
    mDatayard = &node;
    // Each part may be empty. An empty score leaves its arena and its keys untouched, and
    // HaveLastScore or HaveBestScore is published as false.
    const SeasonRewardParts parts = SeasonRewardParts::Split(seasonReward);
    if (!parts.Last.empty()) {
        mLastArena = LeagueUtil::FindLeagueArena(SeasonRewardParts::Score(parts.Last));
        node.Set("LastLeagueLevel", LeagueLevelNameOf(mLastArena));
        node.Set("LastScore", parts.Last);
    }
    if (!parts.Best.empty()) {
        mBestArena = LeagueUtil::FindLeagueArena(SeasonRewardParts::Score(parts.Best));
        const std::string level = LeagueLevelNameOf(mBestArena);
        node.Set("BestLeagueLevel", level);
        node.Set("BestScore", parts.Best);
        // Level none is published as BestLeagueLevel but not split, so LeagueName and LeagueGrade
        // are set just for a score that reached a league.
        if (mBestArena != nullptr && mBestArena->leagueLevel != LeagueLevel::none) {
            const auto [name, grade] = ArenaUnitInfoUI::SplitLeagueLevel(level);
            node.Set("LeagueName", name);
            node.Set("LeagueGrade", grade);
        }
    }
    node.Set("HaveLastScore", !parts.Last.empty());
    node.Set("HaveBestScore", !parts.Best.empty());

    // The crate of the grade, from the league tables (arena none).
    mHaveRewardBox = false;
    if (!parts.Grade.empty()) {
        const std::shared_ptr<RewardBoxData> box =
            DataUtil::GetRewardBoxDataByKey(RewardBoxData::Key(ArenaType::none, parts.Grade));
        const BoxGradeData* grade = nullptr;
        if (const auto& data = GetGameData()) {
            const auto found = data->BoxGradeData.find(parts.Grade);
            if (found != data->BoxGradeData.end())
                grade = found->second.get();
        }
        // Both lookups must succeed, because the model takes the grade's data together with the
        // box. A grade missing from either table leaves TakeReward unbound and mHaveRewardBox
        // false, so the back key hands the season in instead of just closing.
        if (box != nullptr && grade != nullptr) {
            mRewardBoxUI = Nimbra::NimbraTagFindExt::FindNimbraTag<RewardBoxUI>(*this, "RewardBoxUI");
            if (RewardBoxUI* model = mRewardBoxUI.Get())
                model->SetBox(grade, box.get(), "Opened", false);
            Nimbra::BindAction(node, "TakeReward", *this, &LeagueResultUI::OnTakeRewardButton);
            mHaveRewardBox = true;
        }
    }
    node.Set("HaveRewardBox", mHaveRewardBox);
}

void LeagueResultUI::OnBackButton()
{
    // While a request is out the back key is ignored: the popup stays open for the reply, and a
    // second press sends nothing.
    if (IsClosing() || mSending)
        return;
    if (mHaveRewardBox) {
        Close(false);
        return;
    }
    // Nothing to take: hand the season in, else it would come back at every lobby check.
    const AccountFaction* faction = LobbyUtil::AccountLobbyFactionData();
    // Without a league record or a server connection no request can go out. SendPacket would
    // return silently here and leave the popup open, so it is closed directly.
    if (faction == nullptr || faction->LeagueInfo == nullptr || GetServerComm() == nullptr) {
        Close(false);
        return;
    }
    SendPacket();
}

void LeagueResultUI::OnTakeRewardButton()
{
    if (IsClosing() || mSending)
        return;
    const AccountFaction* faction = LobbyUtil::AccountLobbyFactionData();
    // SendPacket makes this check again; it stands here as well so that the button sound does not
    // play when there is no league record.
    if (faction == nullptr || faction->LeagueInfo == nullptr)
        return;
    PlayUISound1();
    SendPacket();
}

void LeagueResultUI::SendPacket()
{
    const AccountFaction* faction = LobbyUtil::AccountLobbyFactionData();
    ServerComm* comm = GetServerComm();
    // All conditions are tested before mSending and the block are raised. The reply handlers lower
    // the flag and the last callback lifts the block, so a return between raising them and sending
    // would leave the popup ignoring input.
    if (faction == nullptr || faction->LeagueInfo == nullptr || comm == nullptr)
        return;
    mSending = true;
    LobbyFunc::BlockUI(kLeagueRewardWaitSec);
    // The callbacks hold a Ref instead of this, because the popup may be gone when the reply
    // arrives; Get() then gives null.
    Host::Ref<LeagueResultUI> self = this;
    comm->Send<S_LeagueReward>(
        "LeagueReward", C_LeagueReward{LobbyUtil::LobbyFaction()},
        [self](const S_LeagueReward& reply, const std::any& user) {
            if (LeagueResultUI* popup = self.Get(); popup != nullptr && !popup->IsClosing()) {
                popup->OnTakeRewardSuccess(reply, user);
                return;
            }
            // The popup went meanwhile: the crate still reaches the account and the crate queue.
            if (reply.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(reply.Account);
            if (LobbyMotion* motion = GetLobbyMotion(); motion != nullptr && reply.TakeResult != nullptr)
                motion->QueueRewardBox(reply.TakeResult, true);
        },
        [self](int32_t code, const std::any& user) {
            // A negative code shows no generic error, with or without the popup. A popup that
            // still exists buzzes and closes for every code.
            if (LeagueResultUI* popup = self.Get())
                popup->OnTakeRewardError(code, user);
            else if (code >= 0)
                LobbyUtil::ShowGenericError();
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

void LeagueResultUI::OnTakeRewardSuccess(const S_LeagueReward& reply, const std::any&)
{
    mSending = false;
    if (reply.Account != nullptr)
        AccountExt::ApplyToTorkaAccount(reply.Account);
    LobbyMotion* motion = GetLobbyMotion();
    // The crate is queued before Close runs the finish action, so it is already waiting when that
    // action starts.
    if (motion != nullptr && reply.TakeResult != nullptr)
        motion->QueueRewardBox(reply.TakeResult, true);
    if (mLastArena != nullptr) {
        if (const auto& local = GetLocalData()) {
            if (PerFactionData* faction = local->CurrFactData(LobbyUtil::LobbyFaction())) {
                // The season is stored and saved before CheckLeagueReset, so a check that reads
                // the device data finds it. Without a LobbyMotion it is still saved, and only the
                // immediate check is left out.
                faction->SeasonReward = mSeasonReward;
                local->Save();
                if (motion != nullptr)
                    motion->CheckLeagueReset();
            }
        }
    }
    Close(false);
}

void LeagueResultUI::OnTakeRewardError(int32_t error, const std::any&)
{
    mSending = false;
    if (error >= 0)
        LobbyUtil::ShowGenericError();
    PlayBuzzSound();
    if (!IsClosing())
        Close(false);
}

void LeagueResultUI::Close(bool immediate)
{
    if (IsClosing())
        return;
    if (RewardBoxUI* model = mRewardBoxUI.Get())
        model->Clear();
    // The action is moved out of the member before it runs. If it leads back into Close, mOnClose
    // is already empty and the action cannot run a second time.
    const std::function<void()> onClose = std::exchange(mOnClose, {});
    if (onClose)
        onClose();
    LUILayerBase::Close(immediate);
}

}  // namespace Torka
