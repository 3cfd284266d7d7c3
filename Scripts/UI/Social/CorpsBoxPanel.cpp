/*
 * Draws the corps medal crate in three places: the panel on the corps home tab, a popup ranking
 * the members for one season, and a popup listing what every crate level gives. Each view installs
 * a datayard node, publishes named values on it and binds its buttons there, so the layout reads
 * keys and never touches these classes. The panel is fed by OnCorpsSimpleInfo and sends the take
 * request; the ranking popup fetches its own document once and redraws it for either season. The
 * sign of a medal count carries meaning: a negative previous-season count means that crate is
 * already taken. Server replies and button presses may arrive after their view has gone, so their
 * handlers hold weak references and check them first.
 */
#include "Scripts/UI/Social/CorpsBoxPanel.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/SceneObject.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Render/RewardBoxUI.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Corps.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Profile/ProfileUI.h"
#include "Scripts/UI/Reward/RewardPanel.h"
#include "Scripts/UI/Social/CorpsInfoTab.h"
#include "Scripts/UI/Social/CorpsUtil.h"
#include "Scripts/UI/Social/FriendTab.h"
#include "Scripts/UI/Tooltip/Tooltip.h"
#include "Scripts/UI/UIHighlight.h"
#include "Scripts/UI/UserGuide.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

// Handed to BlockUI before both requests here; the last callback of each Send calls UnblockUI.
constexpr float CorpsBoxWaitDelay = 3.0f;

// The result points into the shared game data and is null without it, so callers use it at once
// and don't keep it. The map iterates in insertion order, so first row, last row and the threshold
// scan in CorpsBoxInfoPopupUI::Init all follow the order in which the table was filled.
const tsl::ordered_map<int32_t, std::shared_ptr<CorpsRewardBoxData>>* CorpsBoxSteps()
{
    const auto& data = GetGameData();
    return data != nullptr ? &data->CorpsRewardBoxData : nullptr;
}

// The number of levels in the first (or last) row of the reward-box table; 0 without rows.
int32_t CorpsBoxLevelCount(bool lastRow)
{
    const auto* steps = CorpsBoxSteps();
    if (steps == nullptr || steps->empty())
        return 0;
    // Taking std::prev of end() is valid only because the empty table has been turned away above.
    const auto& row = lastRow ? std::prev(steps->end())->second : steps->begin()->second;
    return row != nullptr ? static_cast<int32_t>(row->corpsMedal.size()) : 0;
}

// part / whole clamped to [0, 1]; 0 for a whole of 0 or below (a table without thresholds).
float CorpsBoxFill(int32_t part, int32_t whole)
{
    if (whole <= 0)
        return 0.0f;
    // Both sides are cast first, since an integer division would give 0 for every part below the
    // whole. 30 of 120 gives 0.25, and 150 of 120 is held at 1.
    return std::clamp(static_cast<float>(part) / static_cast<float>(whole), 0.0f, 1.0f);
}

// Null when there is no lobby or no account, for instance before login, so each caller supplies
// its own fallback. The record is looked up again on every call because the lobby's current
// faction can change.
const AccountFaction* CorpsBoxLobbyFaction()
{
    const ILobbyUI* lobby = Lobby();
    const std::shared_ptr<Account>& account = GetAccount();
    return lobby != nullptr && account != nullptr ? account->GetFactionData(lobby->CurrentFaction())
                                                  : nullptr;
}

// Without a faction record the crates are looked up for arena_0 rather than not at all.
ArenaType CorpsBoxArena()
{
    const AccountFaction* faction = CorpsBoxLobbyFaction();
    return faction != nullptr ? faction->ArenaNum : ArenaType::arena_0;
}

// An empty result covers both no faction record and no corps; OnShowCorpsMedalPopupButton then
// opens nothing.
std::string CorpsBoxLobbyCorpsId()
{
    const AccountFaction* faction = CorpsBoxLobbyFaction();
    return faction != nullptr ? faction->CorpsId : std::string();
}

void CorpsBoxPlaySound(bool second)
{
    if (OstrelLib::Engine::LUILayerManager* manager = UIManager()) {
        if (second)
            manager->PlayUISound2();
        else
            manager->PlayUISound1();
    }
}

void CorpsBoxRefreshHighlights()
{
    // Lobby() answers the ILobbyUI interface, and the highlights are reached through the concrete
    // LobbyUI. The cast gives null for a null lobby or another implementation, and the refresh is
    // then skipped.
    if (const auto* lobby = dynamic_cast<const LobbyUI*>(Lobby()))
        if (UIHighlight* highlight = lobby->GetUIHighlight())
            highlight->Refresh();
}

// The generic error for the command's own (non-negative) codes; the server client shows the others.
void CorpsBoxShowError(int32_t error)
{
    if (error >= 0)
        LobbyUtil::ShowGenericError();
}

// The crate tooltip for a total and a member's count, or the notice of what is missing.
void CorpsBoxShowRewardTooltip(int32_t totalCorpsMedal, int32_t myMedal)
{
    // Two lookups must succeed for a tooltip: a grade for the pair of counts, then a crate for
    // that grade in the current arena. If either gives nothing, box stays null and the notice
    // below is shown instead.
    const std::optional<std::string> grade = CorpsMedalUtil::CalcRewardBox(totalCorpsMedal, myMedal);
    const std::shared_ptr<RewardBoxData> box =
        grade ? DataUtil::GetRewardBoxDataByKey(RewardBoxData::Key(CorpsBoxArena(), *grade)) : nullptr;
    if (box != nullptr) {
        Tooltip::ShowRewardBoxTooltip(LobbyUtil::PressedWidgetObject(), *box);
        return;
    }
    // From level 1 up the corps total has already reached a crate level, so the notice about the
    // step is chosen; below that the corps itself has to collect more first.
    const char* key = CorpsUtil::GetCorpsRewardBoxLevelInfo(totalCorpsMedal) >= 1
                          ? "Corps.Text.CorpsBoxStep0Guide"
                          : "Corps.Text.CorpsBoxLevel0Guide";
    LobbyUtil::ShowNotify(TextOrId(key), true);
}

// The season's member count of a record: the absolute value (a negative count marks a taken crate).
int32_t CorpsBoxMedalOf(const CorpsMedalInfo* medals, const std::string& accountId, bool prev)
{
    return medals != nullptr ? std::abs(medals->GetMemberMedal(accountId, prev)) : 0;
}

}  // namespace

// ---- CorpsBoxPanel

CorpsBoxPanel::CorpsBoxPanel(CorpsInfoTab& infoTab, Nimbra::NimbraDatayard* datayard)
    : mInfoTab(&infoTab), mSelf(std::make_shared<CorpsBoxPanel*>(this))
{
    // A null datayard and a missing tag both end in null here, so the constructor throws for
    // either instead of leaving a half-bound panel.
    Host::SceneObject* object =
        datayard != nullptr ? Nimbra::NimbraTagFindExt::FindNimbraTag(datayard->Owner(), "CorpsBoxPanel")
                            : nullptr;
    if (object == nullptr)
        throw OstrelLib::InvalidOperationError(
            "CorpsBoxPanel: the corps home tab has no object tagged \"CorpsBoxPanel\"");
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(*object, datayard);
    mDatayard = &node;
    // The node keeps these functions and can outlive the panel. They capture a weak pointer to
    // mSelf, which the panel owns, so once the panel is destroyed lock() fails and a late press
    // does nothing. mSelf holds the raw address of this panel, so the panel must stay where it was
    // constructed.
    const std::weak_ptr<CorpsBoxPanel*> self = mSelf;
    node.Set("ShowCorpsMedalPopup", NimbraValue::Function([self] {
                 if (const auto panel = self.lock())
                     (*panel)->OnShowCorpsMedalPopupButton();
             }));
    node.Set("ShowCorpsBoxRewardInfo", NimbraValue::Function([self] {
                 if (const auto panel = self.lock())
                     (*panel)->OnShowCorpsBoxRewardInfoButton();
             }));
    // An empty function keeps the key bound until UpdateCorpsBoxInfo replaces it with one that
    // carries a reward id.
    node.Set("GetCorpsBoxReward", NimbraValue::Function([] {}));
    // Remembered now so that the first heartbeat doesn't take the running season for a new one.
    mCorpsBoxSeasonNum = CorpsMedalUtil::GetSeasonNum();
    CorpsUtil::InitLevelLineTemplates(node);
    mRewardBoxUI = Nimbra::NimbraTagFindExt::FindNimbraTag<RewardBoxUI>(*object, "RewardBoxUI");
}

CorpsBoxPanel::~CorpsBoxPanel() = default;

// Clears only what is shown. The stored counts keep their values until the next OnCorpsSimpleInfo
// overwrites them and redraws.
void CorpsBoxPanel::Reset()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    node->Set("IsCorpsBoxMaxLevel", false);
    node->Set("EnableGetReward", false);
    node->Set("CorpsBoxLevel", 0);
    node->Set("CorpsMedalAccumulation", 0);
    node->Set("MaxCorpsMedalCount", 0);
    node->Set("TotalCorpsMedal", std::string());
    node->Set("RemainTime", std::string());
    // Replacing the function also drops the reward id captured by the previous one, so the button
    // can't ask for a crate of the corps just left.
    node->Set("GetCorpsBoxReward", NimbraValue::Function([] {}));
    // The crate of the corps left goes with it.
    if (RewardBoxUI* model = mRewardBoxUI.Get())
        model->Clear();
}

// All four counts are stored before the redraw, because UpdateCorpsBoxInfo takes no arguments and
// reads them from the members.
void CorpsBoxPanel::OnCorpsSimpleInfo(const S_RequestCorpsSimpleInfo& reply)
{
    mTotalCorpsMedalCount = reply.TotalCorpsMedalCount;
    mPrevTotalCorpsMedalCount = reply.PrevTotalCorpsMedalCount;
    mMyCorpsMedalCount = reply.MyCorpsMedalCount;
    mPrevMyCorpsMedalCount = reply.PrevMyCorpsMedalCount;
    UpdateCorpsBoxInfo();
    CorpsBoxRefreshHighlights();
}

// Decides whether last season's crate can still be taken. A previous total of 500 goes on to
// CalcRewardBox, which may still find no grade, while -500 ends here because the crate was taken.
// The button, the gauge and the crate model all follow this one answer.
std::optional<std::string> CorpsBoxPanel::WaitingBoxGrade() const
{
    if (mPrevTotalCorpsMedalCount < 0 || mPrevMyCorpsMedalCount < 0)
        return std::nullopt;
    return CorpsMedalUtil::CalcRewardBox(mPrevTotalCorpsMedalCount, mPrevMyCorpsMedalCount);
}

void CorpsBoxPanel::UpdateCorpsBoxInfo()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    const std::optional<std::string> grade = WaitingBoxGrade();
    node->Set("EnableGetReward", grade.has_value());
    const std::weak_ptr<CorpsBoxPanel*> self = mSelf;
    // The grade is captured by value, so the button keeps the one that was valid at this redraw.
    // Without a waiting crate it captures an empty string, which OnGetCorpsBoxRewardButton
    // ignores.
    node->Set("GetCorpsBoxReward", NimbraValue::Function([self, rewardId = grade.value_or(std::string())] {
                  if (const auto panel = self.lock())
                      (*panel)->OnGetCorpsBoxRewardButton(rewardId);
              }));
    // While a crate waits, the gauge shows last season's total, the one that earned it; otherwise
    // it shows the running season's.
    UpdateLevelGauge(grade ? mPrevTotalCorpsMedalCount : mTotalCorpsMedalCount);
    // The model is only filled here, never emptied. Clearing it is left to Reset and
    // OnTakeCorpsBoxSuccess.
    if (RewardBoxUI* model = mRewardBoxUI.Get(); model != nullptr && grade)
        model->SetBox(RewardBoxData::Key(CorpsBoxArena(), *grade), "Opened");
}

// Publishes the level, the total and the fill for whichever season UpdateCorpsBoxInfo picked. If
// the level reached starts at 300 medals and the last one at 600, a total of 450 still gives a
// fill of 0.5.
void CorpsBoxPanel::UpdateLevelGauge(int32_t totalCorpsMedalCount)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    const int32_t level = CorpsUtil::GetCorpsRewardBoxLevelInfo(totalCorpsMedalCount);
    // The last threshold of the table's last row.
    const int32_t maxMedal = CorpsUtil::GetMedalByLevel(CorpsBoxLevelCount(true));
    // This flag compares with the constant, while maxMedal comes from the length of the table row.
    // A change in the number of levels therefore concerns both.
    node->Set("IsCorpsBoxMaxLevel", level == Const::CorpsBoxMaxLevel);
    node->Set("CorpsBoxLevel", level);
    node->Set("CorpsMedalAccumulation", totalCorpsMedalCount);
    node->Set("MaxCorpsMedalCount", maxMedal);
    // The parameter is passed on by address, so it has to be a named local that lives through the
    // TextOrId call.
    const auto param = OstrelLib::LStringParam::Create("CorpsMedalAccumulation", totalCorpsMedalCount);
    node->Set("TotalCorpsMedal", TextOrId("Corps.Text.TotalCorpsMedal", &param));
    // The gauge fills to the threshold of the level reached, not to the total.
    node->Set("LevelAchievedAmount", CorpsBoxFill(CorpsUtil::GetMedalByLevel(level), maxMedal));
}

void CorpsBoxPanel::OnHeartBeat()
{
    RefreshCorpsBoxSeasonRemainTime();
}

// Runs on every heartbeat. The countdown text is rewritten each time, but the gauge and button are
// redrawn only when the season number has changed, using the counts already held.
void CorpsBoxPanel::RefreshCorpsBoxSeasonRemainTime()
{
    const int32_t season = CorpsMedalUtil::GetSeasonNum();
    if (season != mCorpsBoxSeasonNum)
        UpdateCorpsBoxInfo();
    mCorpsBoxSeasonNum = season;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("RemainTime",
                  RemainTimeText(CorpsMedalUtil::GetSeasonEndSec() - OstrelLib::LDateTime::Now()));
}

void CorpsBoxPanel::OnShowCorpsMedalPopupButton()
{
    const std::string corpsId = CorpsBoxLobbyCorpsId();
    if (corpsId.empty())
        return;
    CorpsMedalInfoPopupUI::Show(mDatayard.Get(), corpsId);
}

void CorpsBoxPanel::OnShowCorpsBoxRewardInfoButton()
{
    // Uses the running season's counts even while last season's crate is waiting, so the tooltip
    // shows what is being earned now.
    CorpsBoxShowRewardTooltip(mTotalCorpsMedalCount, mMyCorpsMedalCount);
}

// The reward id serves only as a gate: empty means nothing to take. It isn't sent; the request
// made by SendPacket carries just the faction.
void CorpsBoxPanel::OnGetCorpsBoxRewardButton(const std::string& rewardId)
{
    if (rewardId.empty())
        return;
    CorpsBoxPlaySound(false);
    SendPacket();
}

void CorpsBoxPanel::SendPacket()
{
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    // Input is blocked before sending so that a second press can't send the same request again.
    // The callback that unblocks captures nothing, so it doesn't depend on the panel still
    // existing.
    LobbyFunc::BlockUI(CorpsBoxWaitDelay);
    C_TakeCorpsBox request;
    const ILobbyUI* lobby = Lobby();
    request.Faction = lobby != nullptr ? lobby->CurrentFaction() : Faction::none;
    const std::weak_ptr<CorpsBoxPanel*> self = mSelf;
    comm->Send<S_TakeCorpsBox>(
        "TakeCorpsBox", request,
        [self](const S_TakeCorpsBox& reply, const std::any&) {
            if (const auto panel = self.lock())
                (*panel)->OnTakeCorpsBoxSuccess(reply);
        },
        [self](int32_t error, const std::any&) {
            if (const auto panel = self.lock())
                (*panel)->OnTakeCorpsBoxError(error);
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

void CorpsBoxPanel::OnTakeCorpsBoxSuccess(const S_TakeCorpsBox& reply)
{
    // The crate model is emptied first, before the account update and the queued show, so the
    // taken crate no longer stands on the panel when the show begins.
    if (RewardBoxUI* model = mRewardBoxUI.Get())
        model->Clear();
    if (reply.Account != nullptr)
        AccountExt::ApplyToTorkaAccount(reply.Account);
    // Queued for its show and confirmed, as every take does, so that the pending-crate check does not show
    // the same crate again.
    if (reply.TakeResult != nullptr) {
        if (LobbyMotion* motion = GetLobbyMotion())
            motion->QueueRewardBox(reply.TakeResult, false);
        RewardPanel::OnTakeResultQueued().Raise(*reply.TakeResult);
        RewardPanel::ConfirmRewardBox(reply.TakeResult);
    }
    // Taken: the gauge goes back to this season.
    mPrevTotalCorpsMedalCount = -std::abs(mPrevTotalCorpsMedalCount);
    // The count just made negative causes WaitingBoxGrade to answer none, so this call disables
    // the button and moves the gauge to the running season. Negating the absolute value keeps the
    // mark if it is applied twice: 500 becomes -500 and stays -500. The mark is local until the
    // next OnCorpsSimpleInfo brings the server's counts.
    UpdateCorpsBoxInfo();
    CorpsBoxRefreshHighlights();
}

void CorpsBoxPanel::OnTakeCorpsBoxError(int32_t error)
{
    // The stored counts are left alone, so a crate that was waiting is still offered and the
    // button can be pressed again.
    CorpsBoxShowError(error);
}

// ---- CorpsMedalInfoPopupUI

CorpsMedalInfoPopupUI::CorpsMedalInfoPopupUI() = default;
// Only the base is copied. The popup's own members start at their defaults, so a clone doesn't
// share the node, grid, rows or document of its source; Init fills them.
CorpsMedalInfoPopupUI::CorpsMedalInfoPopupUI(const CorpsMedalInfoPopupUI& other) : Cloneable(other) {}
CorpsMedalInfoPopupUI::~CorpsMedalInfoPopupUI() = default;

// Answers null when there is no layer manager or the layer can't be added. Otherwise the popup is
// returned already bound, with its document still on the way.
CorpsMedalInfoPopupUI* CorpsMedalInfoPopupUI::Show(Nimbra::NimbraDatayard* parent, const std::string& corpsId)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    CorpsMedalInfoPopupUI* popup =
        manager != nullptr ? manager->AddLayer<CorpsMedalInfoPopupUI>("CorpsMedalInfoPopup") : nullptr;
    if (popup != nullptr)
        popup->Init(parent, corpsId);
    return popup;
}

void CorpsMedalInfoPopupUI::Init(Nimbra::NimbraDatayard* datayard, const std::string& corpsId)
{
    mSelectedSeason = ESeasonCorpsBoxInfo::ThisSeasonCorpsBoxInfo;
    mCorpsId = corpsId;
    // A popup opened without a parent node is attached to the binding root instead.
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), datayard != nullptr ? datayard : NimbraRoot());
    mDatayard = &node;
    Nimbra::BindAction<LUILayerBase>(node, "Close", *this, &LUILayerBase::OnBackButton);
    Nimbra::BindAction(node, "ShowCorpsBoxInfoPopup", *this,
                       &CorpsMedalInfoPopupUI::OnShowCorpsBoxInfoPopupButton);
    Nimbra::BindAction(node, "ChangeSeason", *this, &CorpsMedalInfoPopupUI::OnChangeSeason);
    node.Set("SeasonLabel", std::string(OstrelLib::LEnum<ESeasonCorpsBoxInfo>::ToString(mSelectedSeason)));
    node.Set("LevelAchievedAmount", 0.0f);
    node.Set("StepAchievedAmount", 0.0f);
    // Until a document arrives there is no grid, and UpdateRanking returns early on that.
    mGrid = nullptr;
    // 4. The document, input blocked meanwhile.
    if (ServerComm* comm = GetServerComm()) {
        LobbyFunc::BlockUI(CorpsBoxWaitDelay);
        C_RequestCorpsData request;
        request.CorpsId = corpsId;
        // The reply may come after the popup was destroyed, or while it is closing but still
        // alive. The reference covers the first case and IsClosing the second.
        Host::Ref<CorpsMedalInfoPopupUI> self = this;
        comm->Send<S_RequestCorpsData>(
            "RequestCorpsData", request,
            [self](const S_RequestCorpsData& reply, const std::any&) {
                if (CorpsMedalInfoPopupUI* popup = self.Get(); popup != nullptr && !popup->IsClosing())
                    popup->OnCorpsData(reply.CorpsData);
            },
            [](int32_t error, const std::any&) { CorpsBoxShowError(error); },
            [](const std::any&) { LobbyFunc::UnblockUI(); });
    }
    // Reached without waiting for the reply, and even when there is no server client: opening the
    // popup is enough to complete the guide.
    UserGuide::CompleteCorpsBoxSystemGuide();
}

void CorpsMedalInfoPopupUI::OnCorpsData(const std::shared_ptr<CorpsData>& corpsData)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // The step marks have to exist before UpdateCorpsData runs, because UpdateStep lights them by
    // index. Old references are dropped first so that a second document doesn't append to them.
    mStepDatayards.clear();
    if (const auto marks = CorpsUtil::InitStepLineTemplates(*node, 0))
        for (Nimbra::NimbraDatayard* mark : *marks)
            mStepDatayards.emplace_back(mark);
    CorpsUtil::InitLevelLineTemplates(*node);
    UpdateCorpsData(corpsData);
}

// With a document, rebuilds the member list and then redraws. With null, redraws the list already
// held, which is how OnChangeSeason switches seasons without a request; members removed by
// OnKickMember stay removed.
void CorpsMedalInfoPopupUI::UpdateCorpsData(const std::shared_ptr<CorpsData>& corpsData)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    // 1. A new document makes a new view.
    if (corpsData != nullptr) {
        mCorpsData = corpsData;
        mMembers.clear();
        // The season number counts weeks, so converting it to seconds gives the moment the running
        // season began.
        const int32_t seasonStart = OstrelLib::LDateTime::WeeksToSec(CorpsMedalUtil::GetSeasonNum());
        const CorpsMedalInfo* medals = corpsData->MedalInfo.get();
        if (corpsData->CoreInfo != nullptr)
            for (const auto& [id, member] : corpsData->CoreInfo->Members) {
                if (member == nullptr)
                    continue;
                Member shown;
                shown.AccountId = id;
                shown.UserName = member->UserName;
                shown.Role = member->Role;
                // Both seasons' counts are read now, so the later switch only has to choose
                // between two fields.
                shown.Medal = CorpsBoxMedalOf(medals, id, false);
                shown.PrevMedal = CorpsBoxMedalOf(medals, id, true);
                // Registering exactly at the season start counts as joining this season.
                // UpdateRanking leaves such members out of last season's list.
                shown.IsRegistThisSeason = member->RegisterTime >= seasonStart;
                // The pass end time is the upper 32 bits of the stored value: 0x0000000500000007
                // gives 5. The casts to unsigned keep the shift from filling in sign bits.
                if (corpsData->SessionInfo != nullptr)
                    if (const auto found = corpsData->SessionInfo->SessionUpdateTime.find(id);
                        found != corpsData->SessionInfo->SessionUpdateTime.end())
                        shown.TorkaPassEndSec = static_cast<int32_t>(
                            static_cast<uint32_t>(static_cast<uint64_t>(found->second) >> 32));
                mMembers.push_back(std::move(shown));
            }
    }
    // Each season has a grid of its own in the layout, so the lookup is repeated on every redraw
    // and not done once in Init.
    mGrid = Nimbra::NimbraDatayardExt::FindGrid(*node,
                                                Prev() ? "PrevCorpsMedalInfoMember" : "CorpsMedalInfoMember");
    if (mCorpsData != nullptr && mCorpsData->CoreInfo != nullptr)
        node->Set("Faction", mCorpsData->CoreInfo->Faction);
    // 2. to 4.
    UpdateLevel();
    UpdateStep();
    UpdateRanking();
}

void CorpsMedalInfoPopupUI::UpdateCorpsBoxInfo()
{
    UpdateLevel();
    UpdateStep();
}

void CorpsMedalInfoPopupUI::UpdateLevel()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr || mCorpsData == nullptr)
        return;
    const CorpsMedalInfo* medals = mCorpsData->MedalInfo.get();
    // The sign is only a mark, so it is dropped before the level is worked out.
    const int32_t total = medals != nullptr ? std::abs(medals->GetTotalMedal(Prev())) : 0;
    const int32_t level = CorpsUtil::GetCorpsRewardBoxLevelInfo(total);
    node->Set("TotalCorpsMedalCount", total);
    node->Set("CorpsBoxLevel", level);
    // Divided by the FIRST row's last threshold (the panel divides by the last row's).
    node->Set("LevelAchievedAmount", CorpsBoxFill(CorpsUtil::GetMedalByLevel(level),
                                                  CorpsUtil::GetMedalByLevel(CorpsBoxLevelCount(false))));
}

void CorpsMedalInfoPopupUI::UpdateStep()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    const std::shared_ptr<Account>& account = GetAccount();
    if (node == nullptr || account == nullptr)
        return;
    // The player's own entry supplies the step gauge. If the account isn't among the members, the
    // gauge and marks keep what they showed before.
    const auto mine = std::find_if(mMembers.begin(), mMembers.end(),
                                   [&](const Member& m) { return m.AccountId == account->Id; });
    if (mine == mMembers.end())
        return;
    const int32_t my = Prev() ? mine->PrevMedal : mine->Medal;
    mMyCorpsMedalCount = my;
    const int32_t maxMedal = CorpsUtil::GetMedalByStep(CorpsUtil::StepCount());
    const int32_t step = CorpsUtil::GetCorpsRewardBoxStepInfo(my);
    node->Set("MyCorpsMedalCount", my);
    node->Set("MaxUserMedalCount", maxMedal);
    node->Set("CorpsMedalAccumulation", my);
    node->Set("StepAchievedAmount", CorpsBoxFill(CorpsUtil::GetMedalByStep(step), maxMedal));
    // Mark i stands for step i + 1, so a player at step 2 lights marks 0 and 1 and clears the
    // rest.
    for (std::size_t i = 0; i < mStepDatayards.size(); ++i)
        if (Nimbra::NimbraDatayard* mark = mStepDatayards[i].Get())
            mark->Set("ClearStep", step >= static_cast<int32_t>(i + 1));
}

// Rebuilds all rows from mMembers for the selected season, ranks them by medals and closes with
// one row for medals that no listed member accounts for. With no members or no grid it changes
// nothing.
void CorpsMedalInfoPopupUI::UpdateRanking()
{
    Nimbra::NimbraGrid* grid = mGrid.Get();
    if (mMembers.empty() || grid == nullptr)
        return;
    ClearGridRows(grid);
    mRows.clear();
    const bool prev = Prev();
    std::vector<const Member*> listed;
    // The list holds pointers into mMembers, which must not be changed until the loop below is
    // done.
    for (const Member& member : mMembers)
        if (!prev || !member.IsRegistThisSeason)
            listed.push_back(&member);
    // Highest count first. The sort is stable, so members with equal counts keep their document
    // order and the ranking doesn't shuffle between redraws.
    std::stable_sort(listed.begin(), listed.end(), [prev](const Member* a, const Member* b) {
        return (prev ? a->PrevMedal : a->Medal) > (prev ? b->PrevMedal : b->Medal);
    });
    const std::shared_ptr<Account>& account = GetAccount();
    const int32_t now = OstrelLib::LDateTime::Now();
    // Summed in 64 bits so that many large counts can't overflow before the comparison with the
    // total.
    int64_t sum = 0;
    const Host::Ref<CorpsMedalInfoPopupUI> self = this;
    for (const Member* member : listed) {
        const int32_t medal = prev ? member->PrevMedal : member->Medal;
        sum += medal;
        Nimbra::NimbraDatayard* row = grid->AddItem();
        // The rank is the position in mRows plus one, so ties get different ranks: counts of 40,
        // 40 and 10 rank 1, 2 and 3. The entry is stored even when the grid gave no row, which
        // keeps the numbering going.
        Row shown{member->AccountId, member->UserName, static_cast<int32_t>(mRows.size() + 1), medal, row};
        if (row != nullptr) {
            row->Set("Mine", account != nullptr && account->Id == member->AccountId);
            // Names are the players' own: shown as typed, markup and all.
            row->Set("MemberName", Host::Label::EscapeMarkup(member->UserName));
            row->Set("Ranking", shown.Ranking);
            row->Set("MemberRole", CorpsUtil::GetRoleName(member->Role));
            // The id and name are copied into the function because it outlives this call, and the
            // member it came from may be erased by OnKickMember in the meantime.
            row->Set("ShowMemberProfile",
                     NimbraValue::Function([self, id = member->AccountId, name = member->UserName] {
                         if (CorpsMedalInfoPopupUI* popup = self.Get())
                             popup->OnShowMemberProfileButton(id, name);
                     }));
            row->Set("MemberCorpsMedal", medal);
            // An end time of 0 means no pass; a pass ending exactly now still counts.
            row->Set("HaveTorkaPass", member->TorkaPassEndSec > 0 && member->TorkaPassEndSec >= now);
        }
        mRows.push_back(std::move(shown));
    }
    // The medals of members who left (and, last season, of those who joined since) in one row.
    const CorpsMedalInfo* medals = mCorpsData != nullptr ? mCorpsData->MedalInfo.get() : nullptr;
    // Widened before taking the absolute value, since the lowest 32-bit number has no positive
    // counterpart. With a total of 500 and 320 among the listed members, the extra row shows 180;
    // when the sum reaches the total there is no extra row.
    const int64_t total = medals != nullptr ? std::abs(int64_t{medals->GetTotalMedal(prev)}) : 0;
    if (total > sum) {
        const auto missing = static_cast<int32_t>(total - sum);
        Nimbra::NimbraDatayard* row = grid->AddItem();
        if (row != nullptr) {
            row->Set("Mine", false);
            row->Set("MemberName", TextOrId("Corps.Text.KickedMembers"));
            // This row stands for several people, so it gets -1 in place of a rank and no profile
            // function.
            row->Set("Ranking", -1);
            row->Set("MemberRole", std::string());
            row->Set("MemberCorpsMedal", missing);
            row->Set("HaveTorkaPass", false);
        }
        mRows.push_back(Row{{}, TextOrId("Corps.Text.KickedMembers"), -1, missing, row});
    }
    grid->Reposition();
}

void CorpsMedalInfoPopupUI::OnChangeSeason()
{
    CorpsBoxPlaySound(true);
    mSelectedSeason =
        Prev() ? ESeasonCorpsBoxInfo::ThisSeasonCorpsBoxInfo : ESeasonCorpsBoxInfo::LastSeasonCorpsBoxInfo;
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("SeasonLabel",
                  std::string(OstrelLib::LEnum<ESeasonCorpsBoxInfo>::ToString(mSelectedSeason)));
    // Null asks for a redraw of the document already held, in the grid of the newly selected
    // season.
    UpdateCorpsData(nullptr);
}

// Only the local list changes. The document's total stays, so in the new ranking the removed
// member's medals move into the combined row: taking out a member with 50 raises that row by 50.
// An unknown id changes nothing.
void CorpsMedalInfoPopupUI::OnKickMember(const std::string& accountId)
{
    const auto gone = std::remove_if(mMembers.begin(), mMembers.end(),
                                     [&](const Member& m) { return m.AccountId == accountId; });
    if (gone == mMembers.end())
        return;
    mMembers.erase(gone, mMembers.end());
    UpdateRanking();
}

void CorpsMedalInfoPopupUI::OnShowMemberProfileButton(const std::string& accountId,
                                                      const std::string& userName)
{
    // Until the document has arrived the profile opens with Faction::none.
    const Faction faction = mCorpsData != nullptr && mCorpsData->CoreInfo != nullptr
                                ? mCorpsData->CoreInfo->Faction
                                : Faction::none;
    ProfileUI::Show(mDatayard.Get(), accountId, userName, faction, false, true);
}

void CorpsMedalInfoPopupUI::OnShowCorpsBoxInfoPopupButton()
{
    const CorpsMedalInfo* medals = mCorpsData != nullptr ? mCorpsData->MedalInfo.get() : nullptr;
    CorpsBoxInfoPopupUI::Show(mDatayard.Get(), medals != nullptr ? medals->GetTotalMedal(false) : 0,
                              mMyCorpsMedalCount);
}

// ---- CorpsBoxInfoPopupUI

CorpsBoxInfoPopupUI::CorpsBoxInfoPopupUI() = default;
// As with the ranking popup, only the base is copied and Init binds the clone afresh.
CorpsBoxInfoPopupUI::CorpsBoxInfoPopupUI(const CorpsBoxInfoPopupUI& other) : Cloneable(other) {}
CorpsBoxInfoPopupUI::~CorpsBoxInfoPopupUI() = default;

CorpsBoxInfoPopupUI* CorpsBoxInfoPopupUI::Show(Nimbra::NimbraDatayard* parent, int32_t totalCorpsMedalCount,
                                               int32_t myCorpsMedalCount)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    CorpsBoxInfoPopupUI* popup =
        manager != nullptr ? manager->AddLayer<CorpsBoxInfoPopupUI>("CorpsBoxInfoPopup") : nullptr;
    if (popup != nullptr)
        popup->Init(parent, totalCorpsMedalCount, myCorpsMedalCount);
    return popup;
}

// Fills the table once from the two counts handed in; nothing is requested from the server. The
// rows run from the highest level down to 0, and the scroll position at the end relies on that
// order.
void CorpsBoxInfoPopupUI::Init(Nimbra::NimbraDatayard* datayard, int32_t totalCorpsMedalCount,
                               int32_t myCorpsMedalCount)
{
    // 1.
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), datayard != nullptr ? datayard : NimbraRoot());
    mDatayard = &node;
    Nimbra::BindAction<LUILayerBase>(node, "Close", *this, &LUILayerBase::OnBackButton);
    const AccountFaction* faction = CorpsBoxLobbyFaction();
    const ArenaType arena = CorpsBoxArena();
    std::string arenaName;
    if (const std::shared_ptr<ArenaData> row =
            faction != nullptr ? LobbyUtil::FindArena(faction->ArenaNum) : nullptr) {
        // An arena belonging to a league is named by the league's title; any other gets the
        // general arena word and its number. Without a faction record or arena row the name stays
        // empty.
        if (row->leagueLevel != LeagueLevel::none)
            arenaName = TextOrId(fmt::format("SeasonRank.{0}.Title",
                                             OstrelLib::LEnum<LeagueLevel>::ToString(row->leagueLevel)));
        else
            arenaName =
                TextOrId("System.Text.Arena") + " " + std::to_string(static_cast<int32_t>(row->arena));
    }
    node.Set("ArenaName", arenaName);
    // 2.
    const int32_t level = CorpsUtil::GetCorpsRewardBoxLevelInfo(totalCorpsMedalCount);
    node.Set("MyBoxLevel", level);
    // 3. The player's step threshold: the largest table key not above the count.
    const auto* steps = CorpsBoxSteps();
    int32_t myStep = 0;
    if (steps != nullptr)
        for (const auto& [threshold, row] : *steps) {
            // Stopping at the first larger key relies on rows in ascending order. With keys 10, 20
            // and 40 and a count of 25, the scan passes 10 and 20, stops at 40 and leaves 20; a
            // count below 10 leaves 0.
            if (threshold > myCorpsMedalCount)
                break;
            myStep = threshold;
        }
    mRows.clear();
    Nimbra::NimbraGrid* grid = Nimbra::NimbraDatayardExt::FindGrid(node, "CorpsBoxInfo");
    if (grid == nullptr)
        return;
    ClearGridRows(grid);
    for (int32_t boxLevel = Const::CorpsBoxMaxLevel; boxLevel >= 1; --boxLevel) {
        Nimbra::NimbraDatayard* row = grid->AddItem();
        if (row == nullptr)
            continue;
        mRows.emplace_back(row);
        row->Set("CorpsBoxLevel", boxLevel);
        row->Set("MyBox", level == boxLevel);
        if (steps == nullptr)
            continue;
        int32_t j = 0;
        for (const auto& [key, stepRow] : *steps) {
            // The number goes up before any skip, so a suffix always means the same table row: if
            // row 0 lacks this level, row 1 still writes the keys ending in _1.
            const std::string suffix = std::to_string(j++);
            // A row without this level (or a grade without a crate in the arena) leaves its keys unset.
            if (stepRow == nullptr || stepRow->corpsMedal.size() < static_cast<std::size_t>(boxLevel))
                continue;
            // Levels count from 1 and the list from 0, hence the offset. The size check above
            // ensures that the entry exists.
            const auto& [threshold, grade] = *(stepRow->corpsMedal.begin() + (boxLevel - 1));
            // This key and the target text below have no suffix, so each table row overwrites the
            // one before, and the last row that has this level decides what is shown.
            row->Set("IsShowTargetCorpsMedal", threshold > 0);
            const auto value = OstrelLib::LStringParam::Create("Value", threshold);
            row->Set("TargetCoprsMedal", SystemTextOrId("IncreaseBack", &value));
            row->Set("IsSelect_" + suffix, key == myStep);
            const std::shared_ptr<RewardBoxData> box =
                DataUtil::GetRewardBoxDataByKey(RewardBoxData::Key(arena, grade));
            if (box == nullptr)
                continue;
            // A fixed amount is shown as one number, a range as two: 100 to 100 gives "100", 100
            // to 250 gives "100 - 250".
            row->Set("BoxGold_" + suffix, box->gold.min == box->gold.max
                                              ? std::to_string(box->gold.min)
                                              : fmt::format("{0} - {1}", box->gold.min, box->gold.max));
            row->Set("BoxTotalCard_" + suffix, LobbyUtil::CardCountText(box->totalCardCount));
        }
    }
    // 4.
    if (Nimbra::NimbraDatayard* row = grid->AddItem()) {
        mRows.emplace_back(row);
        // The closing row is level 0, marked as the player's own when the total hasn't reached
        // level 1. It has no crate keys.
        row->Set("CorpsBoxLevel", 0);
        row->Set("MyBox", level == 0);
        row->Set("TargetCoprsMedal", 0);
    }
    grid->Reposition();
    // 5. Scrolled to the player's level.
    Host::SceneObject* view = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "BoxInfoScrollView");
    // Without the scroll view or the grid layout the rows are still complete; only the scrolling
    // is left out.
    const auto* layout = grid->Owner().GetComponent<Host::GridLayout>();
    if (view == nullptr || layout == nullptr)
        return;
    const Host::BoxCollider* area = view->GetComponent<Host::BoxCollider>();
    const float h = layout->CellHeight;
    const float height = area != nullptr ? area->Size.y : 0.0f;
    // The lower limit of 0 is needed because std::clamp requires its upper bound not to be below
    // its lower one, and a tall view would make this negative. With cells of 200 and a view of 600
    // it is 340. The top level then gives -100, held at 0; one level down gives 100, two give 300,
    // and three give 500, held at 340.
    const float high = std::max(5 * h - 60 - height, 0.0f);
    mScrollOffset =
        std::clamp(h * static_cast<float>(Const::CorpsBoxMaxLevel - level) - (height * 0.5f - h), 0.0f, high);
    // Only y is replaced, so the view keeps its other two coordinates from the layout.
    Host::Transform& tm = view->GetTransform();
    Host::Vector3 p = tm.LocalPosition();
    p.y = mScrollOffset;
    tm.SetLocalPosition(p);
}

}  // namespace Torka
