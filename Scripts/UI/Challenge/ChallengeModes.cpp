/*
 * Builds a mode's progress panel from its template, fills it from the account's challenge status
 * and sends the command that collects the reward. Init creates the panel and its data node before
 * it calls the mode's InitModeInfo and RefreshRewardInfo, because both write through that node.
 * Later refreshes come from OnAccountUpdated without motion and from ChallengeComplete with it. A
 * press on the reward button runs from the node through the tab to OnTakeReward, SendTakeReward
 * and SendChallengeTake. The reply works on the tab, not on the panel, since the panel may be gone
 * when it arrives.
 */
#include "Scripts/UI/Challenge/ChallengeModes.h"

#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/Engine/LUILayerBase.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LExtensionSplit.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Host/ClipPlayer.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/MatchRecords.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/UI/Challenge/AnimatedFill.h"
#include "Scripts/UI/Challenge/ChallengeLobbyUI.h"
#include "Scripts/UI/Challenge/ChallengeUtil.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Reward/RewardPanel.h"

#include <fmt/format.h>

#include <algorithm>
#include <any>
#include <cmath>
#include <utility>

namespace Torka {

namespace {

constexpr const char* kFillTag = "animateFillAmount";

// The faction comes from the tab's own lobby; LobbyUtil is asked just when the tab or its lobby is
// missing. Status lookups and reward requests both use this function, so the reward is claimed for
// the same faction whose status is displayed.
Faction TabFaction(const ChallengeLobbyUI* tab)
{
    const LobbyUI* lobby = tab != nullptr ? tab->Lobby() : nullptr;
    return lobby != nullptr ? lobby->CurrentFaction() : LobbyUtil::CurrentFaction();
}

// The position of the value in the list, -1 when absent.
int32_t IndexOf(const std::vector<std::string>& values, const std::string& value)
{
    const auto found = std::find(values.begin(), values.end(), value);
    return found != values.end() ? static_cast<int32_t>(found - values.begin()) : -1;
}

// The reply of a reward command: the account applied; a crate queued for the lobby's show and
// confirmed, so that the pending-crate check does not show it again; then the panel leaves, without the
// outro. A total-war reply without a crate (a gold reward) leaves with the outro and flies the gold.
void OnRewardTaken(const Host::Ref<ChallengeLobbyUI>& tab, const std::shared_ptr<Account>& account,
                   const std::shared_ptr<RewardBoxTakeResult>& takeResult, bool flyGold, int32_t gold)
{
    // The account is applied first, so the crate show and the return to the lobby already run on
    // the new balance. A reply without an account skips this step and still goes on to the crate
    // and the panel.
    if (account != nullptr)
        AccountExt::ApplyToTorkaAccount(account);
    LobbyMotion* motion = GetLobbyMotion();
    if (takeResult != nullptr) {
        if (motion != nullptr)
            motion->QueueRewardBox(takeResult, false);
        RewardPanel::OnTakeResultQueued().Raise(*takeResult);
        RewardPanel::ConfirmRewardBox(takeResult);
    }
    ChallengeLobbyUI* page = tab.Get();
    // With flyGold set and no crate, the panel leaves with its outro and the gold flies; a crate
    // turns both off, even for total war. The flag is computed once so that the outro and the gold
    // motion cannot disagree.
    const bool leaveWithGold = flyGold && takeResult == nullptr;
    if (page != nullptr)
        page->ReturnToLobby(leaveWithGold);
    if (leaveWithGold && motion != nullptr)
        motion->PlayGoldMotion(gold);
}

// Sends a reward command with the input blocked (message after 3 s); released in the finally callback.
template <class TResponse, class TRequest>
void SendChallengeTake(const char* path, const TRequest& request, Host::Ref<ChallengeLobbyUI> tab,
                       bool flyGold)
{
    // The check comes before BlockUI on purpose: without a ServerComm no callback would run, and
    // the input would stay blocked with nothing to release it.
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    LobbyFunc::BlockUI(Waiting::LoadingMsgSec);
    comm->Send<TResponse>(
        path, request,
        [tab, flyGold](const TResponse& reply, const std::any&) {
            // The gold is read just from reply types that have a Gold member, decided at compile
            // time; for the others it stays 0. One template can thus serve replies of different
            // shapes.
            int32_t gold = 0;
            if constexpr (requires { reply.Gold; })
                gold = reply.Gold;
            OnRewardTaken(tab, reply.Account, reply.TakeResult, flyGold, gold);
        },
        // The panel stays and keeps its reward: the player may press again.
        [](int32_t code, const std::any&) {
            // A negative code shows no message here; zero and above show the generic error.
            if (code >= 0)
                LobbyUtil::ShowGenericError();
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

}  // namespace

// A null result is a regular answer, not an error: it means that the mode has no progress panel,
// and the caller has to check for it.
std::unique_ptr<IChallengeMode> IChallengeMode::Create(ChallengeMode mode)
{
    switch (mode) {
    case ChallengeMode::defense:
        return std::make_unique<ChallengeDefense>();
    case ChallengeMode::totalWar:
        return std::make_unique<ChallengeTotalWar>();
    case ChallengeMode::dozadiRid:
        return std::make_unique<ChallengeDozadiRid>();
    default:
        return nullptr;
    }
}

// ---- What the panels share

float ChallengeModePanel::StageFill(int32_t stageStep, int32_t maxStageStep)
{
    // The division needs a positive maximum, so tables with one entry or none are settled here.
    // One entry gives maximum 0, and step 0 fills the bar; an empty table gives maximum -1 and
    // step -1, which leaves it empty. Otherwise step 1 of 4 gives 0.25, and the clamp turns an
    // absent step (-1) into 0.
    if (maxStageStep <= 0)
        return stageStep >= 0 ? 1.0f : 0.0f;
    return std::clamp(static_cast<float>(stageStep) / static_cast<float>(maxStageStep), 0.0f, 1.0f);
}

// The numbered steps depend on each other: the tab and the row are stored first because Status
// reads both, and the node is installed before the mode writes its values. A missing tab or node
// throws; a missing template is logged and ends the setup early, with no panel object, node or
// clip player.
void ChallengeModePanel::Init(ChallengeLobbyUI* challengeUI, Nimbra::NimbraDatayard* datayard,
                              std::shared_ptr<const ChallengeData> challengeData)
{
    RegisterAnimatedFill();
    RegisterRewardBoxUI();
    // 1.
    mChallengeUI = challengeUI;
    mChallengeData = std::move(challengeData);
    if (challengeUI == nullptr || datayard == nullptr)
        throw OstrelLib::ArgumentError("ChallengeModePanel: Init needs the challenge tab and its node");
    Host::SceneObject* item =
        OstrelLib::LUtil::Instantiate(TemplatePath(), &challengeUI->Owner().GetTransform());
    if (item == nullptr) {
        OstrelLib::LDebug::Error("{}: no panel template; the challenge shows no progress panel",
                                 TemplatePath());
        return;
    }
    mItemObj = item;
    if (Host::SceneObject* anchor = challengeUI->TopAnchor())
        item->SetParent(anchor, true);
    else
        OstrelLib::LDebug::Error("ChallengeLobby: no object tagged \"iosX_Top\"; {} stays under the page",
                                 TemplatePath());
    // 2.
    mAni = item->GetComponent<Host::ClipPlayer>();
    if (Host::Panel* panel = item->GetComponent<Host::Panel>()) {
        OstrelLib::Engine::LUILayerBase::NormalizeDepth(*panel, challengeUI->PanelDepth());
        panel->RebuildAllDrawCalls();
    }
    // 3.
    const ChallengeInfo::ModeStatus* status = Status();
    // Records whether the challenge was already complete when the panel opened. ChallengeComplete
    // tests this flag, so reopening a finished challenge shows the result at once instead of
    // replaying its progress.
    mIsCompleted = status != nullptr && status->Completed();
    // 4.
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(*item, datayard);
    mDatayard = &node;
    // The action holds the node, not the panel: the tab owns the panel and may drop it at any time.
    Host::Ref<ChallengeLobbyUI> tab = challengeUI;
    node.Set("TakeReward", Nimbra::NimbraValue::Function([tab] {
                 if (ChallengeLobbyUI* page = tab.Get())
                     if (IChallengeMode* mode = page->ActiveMode())
                         mode->OnTakeReward();
             }));
    // 5.
    const LobbyUI* lobby = challengeUI->Lobby();
    Host::SceneObject* background = Nimbra::NimbraTagFindExt::FindNimbraTag(*item, "Background");
    if (background == nullptr)
        OstrelLib::LDebug::Error("{}: no object tagged \"Background\"; swipes across the panel stay",
                                 TemplatePath());
    else if (lobby != nullptr && lobby->SwipeFrame() != nullptr)
        lobby->SwipeFrame()->AttachDragSource(*background);
    // 6.
    InitModeInfo();
    // Drawn without motion, so that the intro clip below is the one clip Init starts.
    RefreshRewardInfo(false);
    ChallengeUtil::PlayAniQueue(mAni.Get(), IntroClip, {});
}

// Looks the status up anew on each call, by faction and then by challenge id, so a refresh sees
// the account as it is now. The result points into the account's own map: use it at once and do
// not keep it across an account update.
const ChallengeInfo::ModeStatus* ChallengeModePanel::Status() const
{
    const std::shared_ptr<Account>& account = GetAccount();
    if (account == nullptr || mChallengeData == nullptr)
        return nullptr;
    const AccountFaction* faction = account->GetFactionData(TabFaction(mChallengeUI.Get()));
    if (faction == nullptr || faction->ChallengeInfo == nullptr)
        return nullptr;
    const auto& modes = faction->ChallengeInfo->ActiveMode;
    const auto found = modes.find(mChallengeData->id);
    return found != modes.end() ? &found->second : nullptr;
}

// The row's rewardId is a comma-separated list with one table id per cost step, and CostIndex
// picks from it. With "a,b,c", index 1 selects table "b", while index 3 or a negative one gives
// null. Callers treat null as nothing to show.
std::shared_ptr<const ChallengeRewardData>
ChallengeModePanel::RewardTable(const ChallengeInfo::ModeStatus& status) const
{
    const std::vector<std::string> ids = OstrelLib::LExtenstion::ParseCSV(mChallengeData->rewardId);
    if (ids.empty() || status.CostIndex < 0 || static_cast<size_t>(status.CostIndex) >= ids.size())
        return nullptr;
    const auto& data = GetGameData();
    if (data == nullptr)
        return nullptr;
    const auto found = data->ChallengeRewardData.find(ids[static_cast<size_t>(status.CostIndex)]);
    return found != data->ChallengeRewardData.end() ? found->second : nullptr;
}

void ChallengeModePanel::SetRewardData(const std::string& rewardBoxId)
{
    // 1. A gold amount names no crate.
    const std::shared_ptr<const RewardBoxData> box = ChallengeUtil::GetBoxData(ArenaType::none, rewardBoxId);
    if (box == nullptr)
        return;
    // 2.
    mRewardBoxKey = RewardBoxData::Key(ArenaType::none, rewardBoxId);
    // 3.
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    // The texts are written before the grade and the model are looked up, so the gold and the card
    // count appear even when the crate model cannot be shown.
    node.Set("RewardGold", ChallengeUtil::RewardGoldText(*box));
    node.Set("TotalCard", ChallengeUtil::CardCountText(box->totalCardCount));
    // 4.
    const auto& data = GetGameData();
    if (data == nullptr)
        return;
    const auto grade = data->BoxGradeData.find(box->grade);
    if (grade == data->BoxGradeData.end() || grade->second == nullptr)
        return;
    RewardBoxUI* model = Nimbra::NimbraTagFindExt::FindNimbraTag<RewardBoxUI>(*mItemObj.Get(), "RewardBoxUI");
    if (model == nullptr) {
        OstrelLib::LDebug::Error("{}: no RewardBoxUI tagged \"RewardBoxUI\" for the crate {}", TemplatePath(),
                                 mRewardBoxKey);
        return;
    }
    // Kept so that Clear can empty the model before the panel is destroyed.
    mRewardBoxUI = model;
    model->SetBox(grade->second.get(), box.get(), "Opened", false);
}

// Searches the panel on each call instead of caching the component. Callers must handle null,
// since the error log does not stop them.
AnimatedFill* ChallengeModePanel::FillOf(bool required) const
{
    Host::SceneObject* item = mItemObj.Get();
    AnimatedFill* fill =
        item != nullptr ? Nimbra::NimbraTagFindExt::FindNimbraTag<AnimatedFill>(*item, kFillTag) : nullptr;
    if (fill == nullptr && required)
        OstrelLib::LDebug::Error("{}: no AnimatedFill tagged \"{}\"; the progress is not shown",
                                 TemplatePath(), kFillTag);
    return fill;
}

// An account update redraws the values silently; the motion is left to ChallengeComplete, so an
// unrelated update does not replay it.
void ChallengeModePanel::OnAccountUpdated()
{
    RefreshRewardInfo(false);
}

void ChallengeModePanel::ChallengeComplete()
{
    if (mIsCompleted)
        return;
    // Set before the refresh, so that a second completion call returns at the test above.
    mIsCompleted = true;
    RefreshRewardInfo(true);
}

// The crate model is cleared while its scene object still exists, then the object is destroyed.
// Both references are reset, which makes a second call do nothing.
void ChallengeModePanel::Clear()
{
    if (RewardBoxUI* model = mRewardBoxUI.Get())
        model->Clear();
    mRewardBoxUI = {};
    if (Host::SceneObject* item = mItemObj.Get())
        OstrelLib::Engine::LExtenstionScene::Destroy(*item);
    mItemObj = {};
}

void ChallengeModePanel::OnTakeReward()
{
    if (ChallengeLobbyUI* tab = mChallengeUI.Get())
        tab->PlayUISound1();
    SendTakeReward();
}

// The returned seconds tell the caller how long to wait before it removes the panel. On an
// inactive page nobody would see the clip, so 0 allows removal at once.
float ChallengeModePanel::OutroMotion()
{
    const ChallengeLobbyUI* tab = mChallengeUI.Get();
    if (tab == nullptr || !tab->IsActivePage())
        return 0;
    ChallengeUtil::PlayAniQueue(mAni.Get(), OutroClip, {});
    return OutroSec;
}

void ChallengeModePanel::WriteRemainTime(const std::string& text)
{
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        node->Set("RemainTime", text);
        node->PropagateChanges(false);
    }
}

// ---- Defense and tank ace: the crate reached and the progress fill

void ChallengeStagePanel::RefreshRewardInfo(bool isShowMotion)
{
    // 1.
    const ChallengeInfo::ModeStatus* status = Status();
    // Before completion there is no reward to place in the table, so the panel keeps what it
    // shows.
    if (status == nullptr || !status->Completed())
        return;
    // 2.
    const std::shared_ptr<const ChallengeRewardData> table = RewardTable(*status);
    if (table == nullptr)
        return;
    // 3.
    SetRewardData(status->RewardValue);
    // 4.
    const int32_t stageStep = IndexOf(table->rewardValue, status->RewardValue);
    // The step counts from 0, and the maximum is the last index. With five crates in the table and
    // the second one earned, StageStep is 1, the maximum is 4 and the fill is 0.25.
    mDatayard->Set("StageStep", stageStep);
    const int32_t maxStageStep = static_cast<int32_t>(table->rewardValue.size()) - 1;
    // 5.
    AnimatedFill* fill = FillOf(true);
    if (!isShowMotion) {
        if (fill != nullptr)
            fill->fillAmount = StageFill(stageStep, maxStageStep);
        return;
    }
    // Emptied before the clip starts, since the real amount is set after the clip; otherwise the
    // old fill would stay visible while it plays.
    if (fill != nullptr)
        fill->fillAmount = 0;
    PlayProgressMotion(stageStep, maxStageStep);
}

void ChallengeStagePanel::PlayProgressMotion(int32_t stageStep, int32_t maxStageStep)
{
    // The fill grows once the clip has played, if the panel still has its node then; the call holds the
    // node, not the panel, which the tab may have dropped meanwhile.
    Host::Ref<Nimbra::NimbraDatayard> node = mDatayard;
    // Computed now and captured by value, so the delayed call needs neither the panel nor the
    // account.
    const float amount = StageFill(stageStep, maxStageStep);
    ChallengeUtil::PlayAniQueue(
        mAni.Get(), fmt::format("Challenge_Enter_Win0{0}", stageStep), [node, amount] {
            Nimbra::NimbraDatayard* alive = node.Get();
            if (alive == nullptr)
                return;
            if (auto* fill = Nimbra::NimbraTagFindExt::FindNimbraTag<AnimatedFill>(alive->Owner(), kFillTag))
                fill->fillAmount = amount;
        });
}

// ---- Defense

std::vector<int32_t> ChallengeDefense::StageSeconds(const std::string& setId, Faction faction)
{
    // The entries are running totals, not single lengths. Waits of 30.6 s in step 1 and 30.6 s in
    // step 2 give 30 and 61: the sum 61.2 is truncated, not each wait. Stages without a wait of
    // their own repeat the total before them. Without game data the list still has TotalStage
    // zeros, so callers can index it.
    std::vector<int32_t> seconds(TotalStage, 0);
    const auto& data = GetGameData();
    if (data == nullptr)
        return seconds;
    for (int32_t n = TotalStage; n >= 1; --n) {
        float sum = 0;
        for (const auto& row : data->ChallengeDefenseSequenceData)
            if (row != nullptr && row->sequence != nullptr && row->setId == setId &&
                row->faction == faction && row->sequence->action == SequenceActionType::wait &&
                row->sequence->step <= n)
                sum += row->sequence->duration;
        seconds[static_cast<size_t>(n - 1)] = static_cast<int32_t>(std::trunc(sum));
    }
    return seconds;
}

// Needs a status but not a completed one: the stage times are already shown while the challenge is
// running. Without a status the labels keep the template's content.
void ChallengeDefense::InitModeInfo()
{
    const ChallengeInfo::ModeStatus* status = Status();
    if (status == nullptr)
        return;
    // An entry paid by an ad plays the ad's set.
    const std::string& setId = status->ViewAds ? mChallengeData->viewAdSetId : mChallengeData->setId;
    const std::vector<int32_t> seconds = StageSeconds(setId, TabFaction(mChallengeUI.Get()));
    for (int32_t n = TotalStage; n >= 1; --n)
        mDatayard->Set(fmt::format("DefenseSeqTime_{}", n),
                       OstrelLib::LDateTime::TimeStr(seconds[static_cast<size_t>(n - 1)]));
}

// Passes false for flyGold, so this panel leaves without outro or gold motion whatever the reply
// holds.
void ChallengeDefense::SendTakeReward()
{
    C_TakeChallenge request;
    request.Faction = TabFaction(mChallengeUI.Get());
    request.ChallengeId = mChallengeData->id;
    SendChallengeTake<S_TakeChallenge>("TakeChallenge", request, mChallengeUI, false);
}

// ---- Total war

void ChallengeTotalWar::RefreshRewardInfo(bool isShowMotion)
{
    // 1.
    const ChallengeInfo::ModeStatus* status = Status();
    // An empty reward value is refused too, because it could be neither a gold amount nor a crate
    // id.
    if (status == nullptr || !status->Completed() || status->RewardValue.empty())
        return;
    // 2.
    const std::shared_ptr<const ChallengeRewardData> table = RewardTable(*status);
    if (table == nullptr)
        return;
    // 3.
    const int32_t medals = IndexOf(table->rewardValue, status->RewardValue);
    // 4.
    SetRewardData(status->RewardValue);
    // 5.
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    // The reward value is either a crate id or a gold amount written as text. "500" gives 500, and
    // text that is not a number gives 0; SetRewardData above has the opposite case and does
    // nothing for a plain amount.
    node.Set("ResultRewardGold", OstrelLib::LNumberParse::ParseInt<int32_t>(status->RewardValue).value_or(0));
    // The position in the table is the medal count: the first entry stands for no medal and plays
    // no clip, the third for two medals and plays "Challenge_TotalWar_Win02".
    node.Set("MedalCount", medals);
    // 6.
    if (medals > 0 && isShowMotion)
        ChallengeUtil::PlayAniQueue(mAni.Get(), fmt::format("Challenge_TotalWar_Win0{0}", medals), {});
}

// Sends the same command as defense but with flyGold true, so a reply without a crate plays the
// outro and the gold motion.
void ChallengeTotalWar::SendTakeReward()
{
    C_TakeChallenge request;
    request.Faction = TabFaction(mChallengeUI.Get());
    request.ChallengeId = mChallengeData->id;
    SendChallengeTake<S_TakeChallenge>("TakeChallenge", request, mChallengeUI, true);
}

// ---- Tank ace

void ChallengeDozadiRid::SendTakeReward()
{
    // This mode has its own command and reply type, while the handling of the reply is the shared
    // one, without gold motion.
    C_TakeDozadiRid request;
    request.Faction = TabFaction(mChallengeUI.Get());
    request.ChallengeId = mChallengeData->id;
    SendChallengeTake<S_TakeDozadiRid>("TakeDozadiRid", request, mChallengeUI, false);
}

}  // namespace Torka
