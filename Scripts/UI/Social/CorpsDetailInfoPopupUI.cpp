/*
 * Shows one corps in a lobby popup and lets the player join, quit or modify it, watch a member's
 * battle or open a profile. Show adds the layer and Init binds the buttons and asks the server for
 * the corps; the reply is flattened into a DetailCorpsInfo, from which the Update methods fill the
 * bound node and the member grid. Later changes edit that view first and then push the affected
 * values out again. Callbacks that can outlive the popup hold a Host::Ref and test it before
 * touching anything.
 */
#include "Scripts/UI/Social/CorpsDetailInfoPopupUI.h"
#include "Scripts/UI/Social/CorpsJoinPopupUI.h"
#include "Scripts/UI/Social/CorpsModifyPopupUI.h"

#include "Externals/OstrelLib/Engine/LEngineUtil.h"
#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/UIWidgets.h"
#include "Scripts/Battle/BattleUtilContents.h"
#include "Scripts/Platform/Analytics.h"
#include "Scripts/Room/ClientWatchRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/League.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Profile/ProfileUI.h"
#include "Scripts/UI/Social/CorpsUtil.h"
#include "Scripts/UI/Social/FriendTab.h"
#include "Scripts/UI/Tooltip/Tooltip.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

constexpr float CorpsDetailWaitLabelDelay = 3.0f;
constexpr int32_t CorpsDetailBMCompatVersion = 45;

// The corps of the lobby's current faction; empty without one.
std::string DetailCurrentCorpsId()
{
    // A lobby's answer is final even when it is empty. The account's faction data is asked only
    // when there is no lobby UI, so the two sources are never mixed.
    if (const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        return lobby->CorpsId();
    const AccountFaction* part = LobbyUtil::AccountLobbyFactionData();
    return part != nullptr ? part->CorpsId : std::string();
}

// An empty id stands for no account; callers compare it with member ids or pass it to role lookups
// without a separate test.
std::string DetailOwnAccountId()
{
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr ? account->Id : std::string();
}

// 1 and 2 pick the two normal UI sounds and any other value the buzz; the handlers here pass 0 for
// a refused press. Silent without a layer manager.
void DetailSound(int which)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return;
    if (which == 1)
        manager->PlayUISound1();
    else if (which == 2)
        manager->PlayUISound2();
    else
        manager->PlayBuzzSound();
}

// The level comes from the arena whose range the score falls in, and is 0 when no arena is found
// for it.
int32_t DetailLeagueLevel(int32_t score)
{
    const std::shared_ptr<ArenaData> arena = LeagueUtil::FindLeagueArena(score);
    return arena != nullptr ? static_cast<int32_t>(arena->leagueLevel) : 0;
}

}  // namespace

// ---- DetailCorpsInfo

DetailCorpsInfo::DetailCorpsInfo(std::shared_ptr<CorpsData> corpsData) : mCorpsData(std::move(corpsData))
{
    // Without corps data every field keeps its default and Members stays unset, which IsEmpty
    // reports as empty.
    if (mCorpsData == nullptr)
        return;
    UpdateCoreInfo(mCorpsData->CoreInfo);
    UpdateMemberInfo(*mCorpsData);
    UpdateCorpsMedal(mCorpsData->MedalInfo);
}

// Refreshes the core fields and the two button flags without touching Members, so a caller with
// newer roles has to copy them into the list itself, as UpdateCorpsCore does. A null argument
// changes nothing.
void DetailCorpsInfo::UpdateCoreInfo(const std::shared_ptr<CorpsCoreInfo>& coreInfo)
{
    if (coreInfo == nullptr)
        return;
    // Keeps the raw data in step with the copied fields. When the constructor calls this, the
    // argument refers to this very pointer, and the self-assignment is harmless.
    if (mCorpsData != nullptr)
        mCorpsData->CoreInfo = coreInfo;
    Id = coreInfo->Id;
    Faction = coreInfo->Faction;
    Name = coreInfo->Name;
    Desc = coreInfo->Description;
    Region = coreInfo->Region;
    BadgeId = coreInfo->BadgeId;
    JoinType = coreInfo->JoinType;
    RequiredScore = coreInfo->RequiredScore;
    const std::string current = DetailCurrentCorpsId();
    // The empty test matters: without it, a player in no corps would match a view whose Id is
    // empty. Join and quit exclude each other through this flag, so at most one of them is
    // enabled. A player in corps A looking at corps B gets mine false, and can never quit B from
    // here.
    const bool mine = !current.empty() && current == Id;
    const std::shared_ptr<Account>& account = GetAccount();
    EnableJoinButton = !mine && account != nullptr && coreInfo->CanJoin(*account, false) == E_Corps::None;
    EnableQuitButton = mine && coreInfo->CanQuit(DetailOwnAccountId());
}

// Joins the separate parts of the reply by account id into one record per member. Each part may be
// missing, and then the matching fields keep their defaults; only the core info is required, since
// it supplies the ids to walk through.
void DetailCorpsInfo::UpdateMemberInfo(const CorpsData& corpsData)
{
    if (corpsData.ScoreInfo != nullptr)
        AverageScore = corpsData.ScoreInfo->AverageScore;
    // Reset first because the loop adds each member's amount to it; a second call would otherwise
    // count everybody twice. Members giving 10, 0 and 25 make a total of 35.
    SupportAmountWeekly = 0;
    if (corpsData.CoreInfo == nullptr)
        return;
    const CorpsMedalInfo* medal = corpsData.MedalInfo.get();
    // Creates a fresh list, dropping an earlier one. From here on Members is set even if the corps
    // has no members, which keeps an empty corps distinct from one whose core info never came.
    Members.emplace();
    for (const auto& [id, member] : corpsData.CoreInfo->Members) {
        CorpsMemberData data;
        data.AccountId = id;
        if (member != nullptr) {
            data.UserName = member->UserName;
            data.Role = member->Role;
        }
        if (corpsData.ScoreInfo != nullptr)
            if (const auto found = corpsData.ScoreInfo->MemberScore.find(id);
                found != corpsData.ScoreInfo->MemberScore.end())
                data.Score = found->second;
        if (corpsData.SupportInfo != nullptr)
            if (const std::shared_ptr<CorpsSupportInfo::Support> support = corpsData.SupportInfo->Get(id))
                data.SupportAmountWeekly = support->ExtractSupportAmountWeekly();
        SupportAmountWeekly += data.SupportAmountWeekly;
        if (medal != nullptr) {
            data.MedalCount = medal->GetMemberMedal(id, false);
            data.PrevMedalCount = medal->GetMemberMedal(id, true);
        }
        if (corpsData.SessionInfo != nullptr)
            if (const auto found = corpsData.SessionInfo->SessionUpdateTime.find(id);
                found != corpsData.SessionInfo->SessionUpdateTime.end()) {
                // One 64-bit value carries two 32-bit times: the low half is the last session
                // update, the high half the end of the pass. For example 100 * 2^32 + 7 gives
                // SessionUpdateTime 7 and TorkaPassEndSec 100. Going through unsigned keeps the
                // shift and the mask free of sign extension.
                const auto value = static_cast<uint64_t>(found->second);
                data.SessionUpdateTime = static_cast<int32_t>(static_cast<uint32_t>(value & 0xffffffffu));
                data.TorkaPassEndSec = static_cast<int32_t>(static_cast<uint32_t>(value >> 32));
            }
        // With no medal info there is no season to compare with, so the member counts as
        // registered this season. With medal info, a member without a record counts as not
        // registered, and the others compare the season of their RegisterTime with the medal
        // info's season.
        data.IsRegistThisSeason =
            medal == nullptr || (member != nullptr && CorpsMedalUtil::GetSeasonNumFromSec(
                                                          member->RegisterTime) == medal->SeasonNum);
        Members->push_back(std::move(data));
    }
}

void DetailCorpsInfo::UpdateCorpsMedal(const std::shared_ptr<CorpsMedalInfo>& medalInfo)
{
    if (medalInfo == nullptr)
        return;
    TotalMedal = medalInfo->GetTotalMedal(false);
    PrevTotalMedal = medalInfo->GetTotalMedal(true);
}

bool DetailCorpsInfo::IsEmpty() const
{
    // Members is set only once core info has been seen, so a reply that brought other parts but no
    // core still counts as empty.
    if (mCorpsData == nullptr || !Members)
        return true;
    const CorpsData& d = *mCorpsData;
    return d.CoreInfo == nullptr && d.MedalInfo == nullptr && d.ScoreInfo == nullptr &&
           d.SupportInfo == nullptr && d.SessionInfo == nullptr;
}

std::shared_ptr<const CorpsRoleData> DetailCorpsInfo::GetMemberRoleData(const std::string& accountId) const
{
    const CorpsCoreInfo* core = Core();
    return core != nullptr ? core->GetMemberRoleData(accountId) : nullptr;
}

// Invalid is the answer without core info, so a caller that tests for None treats missing data as
// a refusal.
E_Corps DetailCorpsInfo::CanJoin(const Account& account, bool permitJoin) const
{
    const CorpsCoreInfo* core = Core();
    return core != nullptr ? core->CanJoin(account, permitJoin) : E_Corps::Invalid;
}

int32_t DetailCorpsInfo::FindMemberIndex(const std::string& accountId) const
{
    if (!Members)
        return -1;
    for (std::size_t i = 0; i < Members->size(); ++i)
        if ((*Members)[i].AccountId == accountId)
            return static_cast<int32_t>(i);
    return -1;
}

// The pointer goes straight into the Members vector. Use it at once: RemoveMember shifts the
// elements behind the erased one, and rebuilding the list frees them all.
CorpsMemberData* DetailCorpsInfo::FindMember(const std::string& accountId)
{
    const int32_t index = FindMemberIndex(accountId);
    return index >= 0 ? &(*Members)[static_cast<std::size_t>(index)] : nullptr;
}

// Takes the member out of the Members list alone; the corps data it was built from and the weekly
// total stay as they were. Returns false when the id is not listed or there is no list.
bool DetailCorpsInfo::RemoveMember(const std::string& accountId)
{
    const int32_t index = FindMemberIndex(accountId);
    if (index < 0)
        return false;
    Members->erase(Members->begin() + index);
    return true;
}

// ---- CorpsDetailInfoPopupUI

CorpsDetailInfoPopupUI::CorpsDetailInfoPopupUI() = default;
// Only the Cloneable base is copied. The popup's own members start from their defaults, so a clone
// has no node, view or rows until Init runs on it.
CorpsDetailInfoPopupUI::CorpsDetailInfoPopupUI(const CorpsDetailInfoPopupUI& other) : Cloneable(other) {}
CorpsDetailInfoPopupUI::~CorpsDetailInfoPopupUI() = default;

// Returns while the corps data is still being requested, so the popup a caller gets back has no
// corps details yet. Null without a layer manager.
CorpsDetailInfoPopupUI* CorpsDetailInfoPopupUI::Show(Nimbra::NimbraDatayard* parent,
                                                     const std::string& corpsId)
{
    OstrelLib::Engine::LUILayerManager* manager = UIManager();
    if (manager == nullptr)
        return nullptr;
    auto* layer = manager->AddLayer<CorpsDetailInfoPopupUI>("CorpsDetailInfoPopup");
    layer->Init(parent, corpsId);
    return layer;
}

// A popup that is already closing counts as absent, so callers do not push updates into a layer on
// its way out.
CorpsDetailInfoPopupUI* CorpsDetailInfoPopupUI::Find()
{
    const OstrelLib::Engine::LUILayerManager* manager = UIManager();
    CorpsDetailInfoPopupUI* popup =
        manager != nullptr ? manager->GetLayer<CorpsDetailInfoPopupUI>() : nullptr;
    return popup != nullptr && !popup->IsClosing() ? popup : nullptr;
}

void CorpsDetailInfoPopupUI::Init(Nimbra::NimbraDatayard* datayard, const std::string& corpsId)
{
    if (const std::shared_ptr<Analytics>& analytics = GetAnalytics())
        analytics->LogScreen("CorpsDetailInfoPopup");
    // The popup's node is installed below the caller's node, or below the root when the caller
    // gives none.
    Nimbra::NimbraDatayard& node =
        Nimbra::NimbraDatayard::Install(Owner(), datayard != nullptr ? datayard : NimbraRoot());
    mDatayard = &node;
    Nimbra::BindAction<LUILayerBase>(node, "Close", *this, &LUILayerBase::OnBackButton);
    Host::Ref<CorpsDetailInfoPopupUI> self = this;
    // Each button function captures the Ref and a member pointer rather than the raw popup, so a
    // press that arrives after the popup is gone does nothing.
    const auto bind = [&node, self](const char* key, void (CorpsDetailInfoPopupUI::*action)()) {
        node.Set(key, NimbraValue::Function([self, action] {
                     if (CorpsDetailInfoPopupUI* popup = self.Get())
                         (popup->*action)();
                 }));
    };
    bind("JoinCorps", &CorpsDetailInfoPopupUI::OnJoinCorpsButton);
    bind("QuitCorps", &CorpsDetailInfoPopupUI::OnQuitCorpsButton);
    bind("ModifyCorps", &CorpsDetailInfoPopupUI::OnModifyCorpsButton);
    // Nothing shows before the reply.
    node.Set("ShowModifyButton", false);
    node.Set("ShowJoinButton", false);
    node.Set("ShowQuitButton", false);
    node.Set("EnableJoinButton", false);
    node.Set("EnableQuitButton", false);
    // Sent last, so the bindings and their hidden defaults are in place before a reply can
    // overwrite them.
    RequestCorpsInfo(corpsId);
}

void CorpsDetailInfoPopupUI::RequestCorpsInfo(const std::string& corpsId)
{
    ServerComm* comm = GetServerComm();
    // Leaving before BlockUI matters: the matching UnblockUI sits in the request's last callback,
    // and with nothing sent the lobby would stay blocked.
    if (comm == nullptr)
        return;
    LobbyFunc::BlockUI(CorpsDetailWaitLabelDelay);
    C_RequestCorpsData request;
    request.CorpsId = corpsId;
    request.Version = CorpsDetailBMCompatVersion;
    Host::Ref<CorpsDetailInfoPopupUI> self = this;
    comm->Send<S_RequestCorpsData>(
        "RequestCorpsData", request,
        [self](const S_RequestCorpsData& reply, const std::any&) {
            if (CorpsDetailInfoPopupUI* popup = self.Get())
                popup->UpdateCorpsData(reply.CorpsData);
        },
        [](int32_t error, const std::any&) {
            // The popup stays, empty.
            if (error >= 0)
                LobbyUtil::ShowGenericError();
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

void CorpsDetailInfoPopupUI::UpdateCorpsData(std::shared_ptr<CorpsData> corpsData)
{
    std::vector<std::string> inBattle;
    // Copied out before the data is moved into the view on the next statement; after the move
    // corpsData is null and the battle list could not be reached through it.
    if (corpsData != nullptr && corpsData->AccountsInBattle)
        inBattle = *corpsData->AccountsInBattle;
    // Replaces the whole view, so pointers taken from the old one are dead. The three updates
    // below read the new view and must follow it.
    mDetailCorpsInfo = std::make_unique<DetailCorpsInfo>(std::move(corpsData));
    UpdateCorpsCoreInfo();
    UpdateCorpsMedalInfo();
    UpdateMemberList(inBattle);
}

void CorpsDetailInfoPopupUI::UpdateCorpsCoreInfo()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr || !HaveView())
        return;
    const DetailCorpsInfo& view = *mDetailCorpsInfo;
    node->Set("Faction", LobbyUtil::FactionName(view.Faction));
    node->Set("CorpsTag", "#" + view.Id);
    node->Set("CorpsBadge", CorpsUtil::GetBadgeImage(view.BadgeId));
    // Another player's texts: shown as typed, never as markup.
    node->Set("CorpsName", Host::Label::EscapeMarkup(view.Name));
    node->Set("CorpsDesc", Host::Label::EscapeMarkup(view.Desc));
    node->Set("CorpsPoint", view.AverageScore);
    node->Set("WeekCardGive", view.SupportAmountWeekly);
    node->Set("CorpsJoinType", CorpsUtil::GetJoinTypeName(view.JoinType));
    // The required score is passed as a named parameter for the localized text to fill in;
    // TextOrId takes its address, so it has to live until that call is done.
    const OstrelLib::LStringParam rankPoint("RankPoint", std::to_string(view.RequiredScore));
    node->Set("RankPointLimit", TextOrId("Corps.Text.RankPoint", &rankPoint));
    node->Set("Region", CorpsUtil::GetRegionName(view.Region));
    const auto& data = GetGameData();
    node->Set("MaxMemberCount", data != nullptr && data->CorpsCommonData != nullptr
                                    ? data->CorpsCommonData->corpsMemberMaxCount
                                    : 0);
    Host::Ref<CorpsDetailInfoPopupUI> self = this;
    node->Set("OnClickCorpsTag", NimbraValue::Function([self] {
                  if (CorpsDetailInfoPopupUI* popup = self.Get())
                      popup->OnClickCorpsTag();
              }));
    // Runs at the end of every core update, because the flags it shows were recomputed with the
    // core info.
    UpdateButtons();
}

void CorpsDetailInfoPopupUI::OnClickCorpsTag()
{
    if (!HaveView())
        return;
    OstrelLib::Engine::LEngineUtil::CopyToClipboard("#" + mDetailCorpsInfo->Id);
    LobbyUtil::ShowNotify(TextOrId("Profile.Message.TagCopiedToClipboard"), true);
}

// Visibility and enabling are separate decisions. Join is shown only to a player in no corps, for
// a corps of the lobby's faction that is not closed and once corps are opened for that faction;
// quit is shown only for the player's own corps. An own corps that CanQuit refuses still shows the
// quit button, but disabled, and a player in another corps sees neither.
void CorpsDetailInfoPopupUI::UpdateButtons()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr || mDetailCorpsInfo == nullptr)
        return;
    const DetailCorpsInfo& view = *mDetailCorpsInfo;
    const std::string current = DetailCurrentCorpsId();
    const AccountFaction* part = LobbyUtil::AccountLobbyFactionData();
    node->Set("ShowModifyButton", HaveModifyPrivilege(DetailOwnAccountId()));
    node->Set("ShowJoinButton", current.empty() && view.JoinType != CorpsJoinType::closed &&
                                    view.Faction == LobbyUtil::LobbyFaction() && part != nullptr &&
                                    BattleUtil::IsCorpsOpened(part));
    node->Set("ShowQuitButton", !current.empty() && current == view.Id);
    node->Set("EnableJoinButton", view.EnableJoinButton);
    node->Set("EnableQuitButton", view.EnableQuitButton);
}

// Decided by the infoChange flag of the account's role in the viewed corps. No view, no core info
// or no role data all mean no.
bool CorpsDetailInfoPopupUI::HaveModifyPrivilege(const std::string& accountId) const
{
    if (!HaveView() || mDetailCorpsInfo->Core() == nullptr)
        return false;
    const std::shared_ptr<const CorpsRoleData> role = mDetailCorpsInfo->GetMemberRoleData(accountId);
    return role != nullptr && role->infoChange;
}

void CorpsDetailInfoPopupUI::UpdateCorpsMedalInfo()
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr || !HaveView())
        return;
    node->Set("CorpsBoxLevel", CorpsUtil::GetCorpsRewardBoxLevelInfo(mDetailCorpsInfo->TotalMedal));
    Host::Ref<CorpsDetailInfoPopupUI> self = this;
    node->Set("ShowPrevSeasonCorpsBoxLevel", NimbraValue::Function([self] {
                  if (CorpsDetailInfoPopupUI* popup = self.Get())
                      popup->OnShowPrevSeasonCorpsBoxLevel();
              }));
}

void CorpsDetailInfoPopupUI::OnShowPrevSeasonCorpsBoxLevel()
{
    if (!HaveView())
        return;
    // Both levels are computed from the view each time; nothing of it changes.
    const int32_t current = CorpsUtil::GetCorpsRewardBoxLevelInfo(mDetailCorpsInfo->TotalMedal);
    // The sign of the previous total is dropped before the level is looked up, so -120 and 120
    // give the same level.
    const int32_t last = CorpsUtil::GetCorpsRewardBoxLevelInfo(std::abs(mDetailCorpsInfo->PrevTotalMedal));
    OstrelLib::LStringParam param("CurrentSeasonLevel", std::to_string(current));
    param.Add("LastSeasonLevel", std::to_string(last));
    // The bubble hangs under the box level button's anchor, wherever on the button the press landed.
    Host::SceneObject* button = Nimbra::NimbraTagFindExt::FindNimbraTag(Owner(), "CorpsBoxLevel");
    Host::SceneObject* widget = LobbyUtil::PressedWidgetObject();
    // Falls back step by step: the tagged button, then the widget just pressed, then the popup's
    // own object, so the tooltip always has a parent. The pressed widget is handed over separately
    // and is replaced by the parent when there is none.
    Host::SceneObject* parent = button != nullptr ? button : (widget != nullptr ? widget : &Owner());
    Tooltip::ShowGuideTooltip(parent, widget != nullptr ? widget : parent,
                              TextOrId("Corps.Text.CorpsBoxSeasonLevel", &param), "Tooltip_Guide_Freely");
}

// Rebuilds the whole grid from the view. watchRoomInfo holds the ids of members who can be
// watched; an empty list hides the watch button on every row.
void CorpsDetailInfoPopupUI::UpdateMemberList(const std::vector<std::string>& watchRoomInfo)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr || !HaveView())
        return;
    const std::vector<CorpsMemberData>& members = *mDetailCorpsInfo->Members;
    node->Set("MemberCount", static_cast<int32_t>(members.size()));
    Nimbra::NimbraGrid* grid = Nimbra::NimbraDatayardExt::FindGrid(*node, "CorpsDetailInfoMember");
    if (grid == nullptr)
        return;
    ClearGridRows(grid);
    // The row lookups point at the rows just cleared, so they are emptied together with the grid
    // and refilled in the loop.
    mMemberDatayards.clear();
    mRowOrder.clear();
    // Sorting pointers leaves Members in its own order. They stay valid because nothing changes
    // the vector while the rows are made.
    std::vector<const CorpsMemberData*> ordered;
    for (const CorpsMemberData& member : members)
        ordered.push_back(&member);
    // Highest score first; the stable sort keeps members with equal scores in list order, so rows
    // do not swap places between rebuilds.
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const CorpsMemberData* a, const CorpsMemberData* b) { return a->Score > b->Score; });
    const std::string own = DetailOwnAccountId();
    const int32_t now = OstrelLib::LDateTime::Now();
    TorkaString* strings = String();
    Host::Ref<CorpsDetailInfoPopupUI> self = this;
    int32_t rank = 0;
    for (const CorpsMemberData* member : ordered) {
        Nimbra::NimbraDatayard* row = grid->AddItem();
        // Counts before the null test, so a row that could not be made still uses up its rank.
        // Equal scores do not share one: 500, 300, 300 are ranked 1, 2, 3.
        ++rank;
        if (row == nullptr)
            continue;
        // The row's functions capture these copies by value. A pointer to the member would dangle
        // after a kick or a new reply.
        const std::string id = member->AccountId;
        const std::string name = member->UserName;
        row->Set("Mine", id == own);
        row->Set("Ranking", rank);
        row->Set("MemberRankingPoint", member->Score);
        row->Set("LeagueLevel", DetailLeagueLevel(member->Score));
        row->Set("MemberName", Host::Label::EscapeMarkup(name));
        row->Set("MemberRole", CorpsUtil::GetRoleName(member->Role));
        // SessionTimeStr gets this flag along with the seconds since the last session update, so
        // the call has to come before IsOnline is set. Without strings the member shows as offline
        // with an empty time.
        bool isOnline = false;
        row->Set("MemeberSessionUpdateTime",
                 strings != nullptr ? strings->SessionTimeStr(now - member->SessionUpdateTime, isOnline)
                                    : std::string());
        row->Set("IsOnline", isOnline);
        row->Set("SupportAmountPerWeek", member->SupportAmountWeekly);
        row->Set("ShowMemberProfile", NimbraValue::Function([self, id, name] {
                     if (CorpsDetailInfoPopupUI* popup = self.Get())
                         popup->OnShowMemberProfileButton(id, name);
                 }));
        row->Set("ShowWatchButton",
                 std::find(watchRoomInfo.begin(), watchRoomInfo.end(), id) != watchRoomInfo.end());
        row->Set("WatchBattle", NimbraValue::Function([self, id] {
                     if (CorpsDetailInfoPopupUI* popup = self.Get())
                         popup->OnWatchBattle(id);
                 }));
        // The pass still counts in the second it ends, and an end of 0 means none. With now at
        // 1000, an end of 1000 shows the pass and 999 does not.
        row->Set("HaveTorkaPass", member->TorkaPassEndSec > 0 && member->TorkaPassEndSec >= now);
        mMemberDatayards[id] = row;
        mRowOrder.push_back(id);
    }
    // The layout is redone once, after the last row is added.
    grid->Reposition();
}

void CorpsDetailInfoPopupUI::OnWatchBattle(const std::string& memberId)
{
    if (!HaveView())
        return;
    const CorpsMemberData* member = mDetailCorpsInfo->FindMember(memberId);
    const auto row = mMemberDatayards.find(memberId);
    if (member == nullptr || row == mMemberDatayards.end() || row->second.Get() == nullptr)
        return;
    // The row's own flag is read again at the press, because an earlier attempt may have cleared
    // it. A missing or non-bool value counts as not watchable.
    const Nimbra::NimbraValue shown = row->second->Get("ShowWatchButton");
    if (const bool* flag = shown.Get<bool>(); flag == nullptr || !*flag)
        return;
    const OstrelLib::LStringParam param("UserName", Host::Label::EscapeMarkup(member->UserName));
    Host::Ref<CorpsDetailInfoPopupUI> self = this;
    YesNoPopupUI::Show(TextOrId("Watch.ReturnMenu.Title"), TextOrId("Watch.Text.WatchRequest", &param),
                       [self, memberId] {
                           // The first callback closes this popup. The second leaves it open and
                           // takes the watch button off the member's row, which is looked up again
                           // by id since the grid may have been rebuilt in the meantime.
                           ClientWatchRoom::EnterWatch(
                               memberId,
                               [self] {
                                   if (CorpsDetailInfoPopupUI* popup = self.Get())
                                       popup->OnBackButton();
                               },
                               [self, memberId] {
                                   CorpsDetailInfoPopupUI* popup = self.Get();
                                   if (popup == nullptr)
                                       return;
                                   const auto found = popup->mMemberDatayards.find(memberId);
                                   if (found != popup->mMemberDatayards.end())
                                       if (Nimbra::NimbraDatayard* node = found->second.Get())
                                           node->Set("ShowWatchButton", false);
                               });
                       });
}

// Takes edited core info without a new request. The grid is not rebuilt: only the roles of members
// already listed are changed, in the view and on their rows, so ranks, scores and watch buttons
// stay as they are.
void CorpsDetailInfoPopupUI::UpdateCorpsCore(const std::shared_ptr<CorpsCoreInfo>& coreInfo)
{
    if (!HaveView() || coreInfo == nullptr)
        return;
    mDetailCorpsInfo->UpdateCoreInfo(coreInfo);
    UpdateCorpsCoreInfo();
    for (const auto& [id, member] : coreInfo->Members) {
        CorpsMemberData* listed = mDetailCorpsInfo->FindMember(id);
        if (listed == nullptr || member == nullptr)
            continue;
        listed->Role = member->Role;
        if (const auto row = mMemberDatayards.find(id); row != mMemberDatayards.end())
            if (Nimbra::NimbraDatayard* node = row->second.Get())
                node->Set("MemberRole", CorpsUtil::GetRoleName(member->Role));
    }
}

// Ranks are handed out again by the rebuild, so everyone below the removed member moves up one
// place.
void CorpsDetailInfoPopupUI::OnKickMember(const std::string& accountId)
{
    if (!HaveView())
        return;
    mDetailCorpsInfo->RemoveMember(accountId);
    UpdateMemberList({});
}

void CorpsDetailInfoPopupUI::OnShowMemberProfileButton(const std::string& memberId,
                                                       const std::string& memberName)
{
    if (!HaveView())
        return;
    ProfileUI::Show(mDatayard.Get(), memberId, memberName, mDetailCorpsInfo->Faction, false, true);
}

void CorpsDetailInfoPopupUI::OnModifyCorpsButton()
{
    // The right is checked again at the press, since the role may have changed after the button
    // was shown; a refusal only buzzes.
    if (!HaveView() || !HaveModifyPrivilege(DetailOwnAccountId())) {
        DetailSound(0);
        return;
    }
    const CorpsCoreInfo* core = mDetailCorpsInfo->Core();
    if (core == nullptr)
        return;
    Host::Ref<CorpsDetailInfoPopupUI> self = this;
    CorpsModifyPopupUI::Show(
        this,
        [self](const CorpsCoreInfo& changed) {
            if (CorpsDetailInfoPopupUI* popup = self.Get())
                popup->UpdateCorpsCore(std::make_shared<CorpsCoreInfo>(changed));
        },
        mDatayard.Get(), *core);
}

void CorpsDetailInfoPopupUI::OnJoinCorpsButton()
{
    // Distinguishes two failures: with no data the press just buzzes, while data without core info
    // shows the Invalid error. After that CanJoin is asked afresh instead of trusting
    // EnableJoinButton, which dates from the last core update.
    if (mDetailCorpsInfo == nullptr || mDetailCorpsInfo->Data() == nullptr) {
        DetailSound(0);
        return;
    }
    DetailSound(1);
    const DetailCorpsInfo& view = *mDetailCorpsInfo;
    if (view.Core() == nullptr) {
        CorpsUtil::ShowError(E_Corps::Invalid, CorpsErrorPlace::Join);
        return;
    }
    const std::shared_ptr<Account>& account = GetAccount();
    const E_Corps code = view.CanJoin(*account, false);
    if (code != E_Corps::None) {
        CorpsUtil::ShowError(code, CorpsErrorPlace::Join);
        return;
    }
    // The join type picks the path: invite-only goes through the join popup's handling and reports
    // back whether the player got in, open sends the request directly, closed does nothing.
    switch (view.JoinType) {
    case CorpsJoinType::inviteOnly: {
        Host::Ref<CorpsDetailInfoPopupUI> self = this;
        CorpsJoinPopupUI::HandleJoinButton(view.Data() != nullptr, view.Core(), [self](bool joined) {
            if (!joined)
                return;
            if (CorpsDetailInfoPopupUI* popup = self.Get())
                popup->OnBackButton();
            // A tab change asked for while the popup was on top did not happen.
            if (LobbyUI* lobby = LobbyUtil::CurrentLobbyUI();
                lobby != nullptr && lobby->ActiveTab() != static_cast<int32_t>(LobbyTab::Corps))
                lobby->ChangeTab(LobbyTab::Corps);
        });
        return;
    }
    case CorpsJoinType::open:
        SendJoinRequest(view.Id, true);
        return;
    case CorpsJoinType::closed:
        return;
    }
}

void CorpsDetailInfoPopupUI::SendJoinRequest(const std::string& corpsId, bool openJoin)
{
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    LobbyFunc::BlockUI(CorpsDetailWaitLabelDelay);
    C_RequestJoinCorps request;
    request.CorpsId = corpsId;
    request.OpenJoin = openJoin;
    Host::Ref<CorpsDetailInfoPopupUI> self = this;
    comm->Send<S_RequestJoinCorps>(
        "RequestJoinCorps", request,
        [self, openJoin](const S_RequestJoinCorps& reply, const std::any&) {
            // A reply without a corps means the player is not in yet. The notice that a request
            // was made appears only for a non-open join.
            if (reply.Corps == nullptr) {
                if (!openJoin)
                    LobbyUtil::ShowNotify(TextOrId("Corps.Text.JoinRequestSuccess"), true);
                return;
            }
            // The corps cache and the account are brought up to date before the lobby is asked to
            // change to the corps tab.
            CorpsCache::Update(std::vector<CorpsBasicInfo>{*reply.Corps});
            if (reply.Account != nullptr)
                AccountExt::ApplyToTorkaAccount(reply.Account);
            // The lobby changes its tab only while it is the top layer: the popup goes first.
            if (CorpsDetailInfoPopupUI* popup = self.Get())
                popup->OnBackButton();
            if (LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
                lobby->ChangeTab(LobbyTab::Corps);
        },
        [](int32_t error, const std::any&) {
            if (error >= 0)
                CorpsUtil::ShowError(static_cast<E_Corps>(error), CorpsErrorPlace::Join);
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

void CorpsDetailInfoPopupUI::OnQuitCorpsButton()
{
    if (!HaveView()) {
        DetailSound(0);
        return;
    }
    DetailSound(2);
    // The quit button's flag is tested here too, so a press that gets through while quitting is
    // not allowed ends in a notice instead of a request.
    if (!mDetailCorpsInfo->EnableQuitButton) {
        LobbyUtil::ShowNotify(TextOrId("Corps.Error.CantOutCommander"), true);
        return;
    }
    Host::Ref<CorpsDetailInfoPopupUI> self = this;
    YesNoPopupUI::Show(TextOrId("Corps.Withdrawal.PopUpName"), TextOrId("Corps.Withdrawal.PopUpText"),
                       [self] {
                           if (CorpsDetailInfoPopupUI* popup = self.Get())
                               popup->SendQuit();
                       });
}

void CorpsDetailInfoPopupUI::SendQuit()
{
    ServerComm* comm = GetServerComm();
    // The view is tested again because the player may answer the confirmation well after the
    // button was pressed.
    if (comm == nullptr || !HaveView())
        return;
    LobbyFunc::BlockUI(CorpsDetailWaitLabelDelay);
    C_QuitCorps request;
    request.CorpsId = mDetailCorpsInfo->Id;
    // The reply handler needs its own copy of the id: by then the view may be gone or show
    // different data.
    const std::string corpsId = request.CorpsId;
    Host::Ref<CorpsDetailInfoPopupUI> self = this;
    comm->Send<S_QuitCorps>(
        "QuitCorps", request,
        [self, corpsId](const S_QuitCorps&, const std::any&) {
            if (CorpsDetailInfoPopupUI* popup = self.Get())
                popup->OnQuitSuccess(corpsId);
            else
                OstrelLib::LDebug::Warn("CorpsDetailInfoPopupUI: the corps was left after the popup closed");
        },
        [](int32_t error, const std::any&) {
            if (error >= 0)
                CorpsUtil::ShowError(static_cast<E_Corps>(error), CorpsErrorPlace::Leave);
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
}

// Applies the quit to the local account without waiting for new account data, then announces the
// change so that listeners refresh.
void CorpsDetailInfoPopupUI::OnQuitSuccess(const std::string& corpsId)
{
    Close(false);
    const std::shared_ptr<Account>& account = GetAccount();
    // The faction is taken from the corps id, as the lobby's current faction may differ from the
    // one of the corps left. The lobby's faction serves only for an empty id, and its data also
    // when the account has none for the derived faction.
    const Faction faction = corpsId.empty() ? LobbyUtil::LobbyFaction() : Corps::FactionFromId(corpsId);
    AccountFaction* part = account != nullptr ? account->GetFactionData(faction) : nullptr;
    if (part == nullptr)
        part = LobbyUtil::AccountLobbyFactionData();
    if (part != nullptr) {
        // One reading of the clock serves both entries, so the general exit time and the one kept
        // for this corps agree exactly.
        const int32_t now = OstrelLib::LDateTime::Now();
        part->CorpsId.clear();
        part->CorpsExitTime = now;
        part->ExitCorps[corpsId] = now;
    }
    AccountEvents::FireLocalUpdate();
}

}  // namespace Torka
