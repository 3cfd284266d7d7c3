/*
 * Fills the corps part of a profile's node and carries out the role and kick commands started from
 * it. RequestCorpsInfo picks the record of one faction: from the core records if Init was given a
 * list of them, otherwise from the basic records by the signed-in account's corps id. Both paths
 * first write neutral values and then what the record allows. mSelectedCorps links display and
 * commands: the role and kick handlers act on it and do nothing while it is null. Init has to come
 * first, and the refresh methods use the node without a test because RequestCorpsInfo has already
 * made it.
 */
#include "Scripts/UI/Profile/ProfileCorpsInfo.h"

#include "Externals/OstrelLib/Engine/LUILayerManager.h"
#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Corps.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/AccountEvents.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/LobbyUtil.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Social/CorpsBoxPanel.h"
#include "Scripts/UI/Social/CorpsDetailInfoPopupUI.h"
#include "Scripts/UI/Social/CorpsUtil.h"

#include <utility>

namespace Torka {

namespace {

using Nimbra::NimbraValue;

constexpr float ProfileCorpsWaitLabelDelay = 3.0f;

// An empty result means nobody is signed in; CorpsInfo then leaves the action buttons hidden.
std::string ProfileCorpsOwnId()
{
    const std::shared_ptr<Account>& account = GetAccount();
    return account != nullptr ? account->Id : std::string();
}

// The own corps in the lobby's current faction; empty without one.
std::string ProfileCorpsCurrentCorpsId()
{
    // An open lobby decides alone, even if its corps id is empty; the account's faction data is
    // the fallback when there is no lobby.
    if (const LobbyUI* lobby = LobbyUtil::CurrentLobbyUI())
        return lobby->CorpsId();
    const AccountFaction* part = LobbyUtil::AccountLobbyFactionData();
    return part != nullptr ? part->CorpsId : std::string();
}

// The role row of a member of the record; null for a non-member or a role without a row.
std::shared_ptr<const CorpsRoleData> ProfileCorpsRoleRow(const CorpsCoreInfo& core, const std::string& id,
                                                         CorpsMemberRole& role)
{
    // role is written as soon as the member is found, so it can be set although the result is
    // null. Callers have to test the returned row before they use role.
    const std::shared_ptr<CorpsCoreInfo::Member> member = core.FindMember(id);
    if (member == nullptr)
        return nullptr;
    role = member->Role;
    return core.GetMemberRoleData(id);
}

}  // namespace

void ProfileCorpsInfo::Init(Nimbra::NimbraDatayard* dataParent, std::string accountId,
                            std::shared_ptr<const std::vector<CorpsCoreInfo>> corpsCoreInfo,
                            std::vector<std::shared_ptr<const CorpsBasicInfo>> corpsBasicInfo,
                            bool isShowCorpsBtn)
{
    mDatayard = dataParent;
    mAccountId = std::move(accountId);
    mCorpsCoreInfo = std::move(corpsCoreInfo);
    mCorpsBasicInfo = std::move(corpsBasicInfo);
    mIsShowCorpsBtn = isShowCorpsBtn;
    // With no selection the role and kick handlers return early, so nothing can act on a corps of
    // the former inputs before RequestCorpsInfo runs.
    mSelectedCorps = nullptr;
}

void ProfileCorpsInfo::RequestCorpsInfo(Faction faction)
{
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return;
    node->Set("Faction", std::string(OstrelLib::LEnum<Faction>::ToString(faction)));
    // Null entries are passed over, since the list may hold them. The raw pointer belongs to
    // mCorpsBasicInfo and is good only until that list is replaced.
    const auto findBasic = [this](const std::string& id) -> const CorpsBasicInfo* {
        for (const auto& basic : mCorpsBasicInfo)
            if (basic != nullptr && basic->Id == id)
                return basic.get();
        return nullptr;
    };
    // A null list and an empty list mean different things. Null selects the account path further
    // down; an empty list is a player without any corps and ends here with HaveCorps false.
    if (mCorpsCoreInfo != nullptr) {
        std::shared_ptr<const CorpsCoreInfo> core;
        for (const CorpsCoreInfo& info : *mCorpsCoreInfo)
            if (info.Faction == faction) {
                // The copy gives mSelectedCorps a record of its own, independent of the list. The
                // first record of the faction wins.
                core = std::make_shared<const CorpsCoreInfo>(info);
                break;
            }
        // A core record without a matching basic record is still shown, with a CorpsPoint of 0.
        RefreshCorpsInfo(core, core != nullptr ? findBasic(core->Id) : nullptr);
        return;
    }
    const std::shared_ptr<Account>& account = GetAccount();
    const AccountFaction* part = account != nullptr ? account->GetFactionData(faction) : nullptr;
    // No account, no faction data, an empty corps id and a corps missing from the basic records
    // all end as null, which shows the part as without corps.
    RefreshMyCorpsInfo(part != nullptr && !part->CorpsId.empty() ? findBasic(part->CorpsId) : nullptr);
}

// Runs before the early returns of the refresh methods, so that buttons granted for the faction
// shown before do not stay visible. The node must be alive.
void ProfileCorpsInfo::HideActions()
{
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    node.Set("ShowKickButton", false);
    node.Set("ShowPromotionRoleButton", false);
    node.Set("ShowDemotionRoleButton", false);
}

void ProfileCorpsInfo::BindCorpsButton(const std::string& corpsId)
{
    // The function stored in the node holds a plain this. mAlive dies with this object, so the
    // weak pointer tells a late click that there is nothing left to call.
    std::weak_ptr<bool> alive = mAlive;
    mDatayard->Set("CorpsInfoButton", NimbraValue::Function([this, alive, corpsId] {
                       if (!alive.expired())
                           OnCorpsInfoButton(corpsId);
                   }));
}

// The path for the basic records. It keeps mSelectedCorps null and the action buttons hidden, and
// it can name no role but the leader's, because a basic record carries just the leader's id.
void ProfileCorpsInfo::RefreshMyCorpsInfo(const CorpsBasicInfo* basic)
{
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    mSelectedCorps = nullptr;
    node.Set("HaveCorps", basic != nullptr);
    node.Set("IsShowCorpsButton", basic != nullptr && mIsShowCorpsBtn);
    HideActions();
    node.Set("IsLeader", false);
    node.Set("Role", std::string());
    // The name, badge and points keep their former values from here on; HaveCorps is already
    // false.
    if (basic == nullptr)
        return;
    BindCorpsButton(basic->Id);
    node.Set("CorpsName", Host::Label::EscapeMarkup(basic->Name));
    node.Set("CorpsBadge", CorpsUtil::GetBadgeImage(basic->BadgeId));
    const bool leader = basic->LeaderId == mAccountId;
    node.Set("IsLeader", leader);
    node.Set("Role", leader ? TextOrId("Corps.Text.leader") : std::string());
    node.Set("CorpsPoint", basic->AverageSkillScore);
}

void ProfileCorpsInfo::RefreshCorpsInfo(const std::shared_ptr<const CorpsCoreInfo>& core,
                                        const CorpsBasicInfo* basic)
{
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    node.Set("HaveCorps", core != nullptr);
    node.Set("IsShowCorpsButton", core != nullptr && mIsShowCorpsBtn);
    CorpsInfo(core, basic);
}

// Works in two stages: first what any viewer sees, then the rights. Each early return in the
// second stage leaves the buttons as HideActions set them.
void ProfileCorpsInfo::CorpsInfo(const std::shared_ptr<const CorpsCoreInfo>& core,
                                 const CorpsBasicInfo* basic)
{
    Nimbra::NimbraDatayard& node = *mDatayard.Get();
    // Set even when core is null, so that the handlers cannot act on the corps of the faction
    // shown before.
    mSelectedCorps = core;
    HideActions();
    node.Set("IsLeader", false);
    node.Set("Role", std::string());
    if (core == nullptr)
        return;
    BindCorpsButton(core->Id);
    std::weak_ptr<bool> alive = mAlive;
    // node is captured by reference because bind is used during this call only. The inner function
    // stays in the node and therefore takes this, alive and action by value.
    const auto bind = [&node, this, alive](const char* key, void (ProfileCorpsInfo::*action)()) {
        node.Set(key, NimbraValue::Function([this, alive, action] {
                     if (!alive.expired())
                         (this->*action)();
                 }));
    };
    bind("PromotionRole", &ProfileCorpsInfo::OnPromotionRoleButton);
    bind("DemotionRole", &ProfileCorpsInfo::OnDemotionRoleButton);
    bind("Kick", &ProfileCorpsInfo::OnKickButton);
    node.Set("CorpsName", Host::Label::EscapeMarkup(core->Name));
    node.Set("CorpsBadge", CorpsUtil::GetBadgeImage(core->BadgeId));
    const bool leader = core->LeaderId == mAccountId;
    node.Set("IsLeader", leader);
    node.Set("Role", leader ? TextOrId("Corps.Text.leader") : std::string());
    node.Set("CorpsPoint", basic != nullptr ? basic->AverageSkillScore : 0);

    // The rights: only a viewer of the same corps, on another member's profile, both with role rows.
    const std::string own = ProfileCorpsOwnId();
    if (own.empty() || own == mAccountId)
        return;
    // This is the corps of the lobby's faction, not of the faction shown in the profile. Switching
    // the profile to another faction hides the buttons unless that corps has the same id.
    const std::string current = ProfileCorpsCurrentCorpsId();
    if (current.empty() || current != core->Id)
        return;
    CorpsMemberRole viewerRole{};
    CorpsMemberRole targetRole{};
    // Both roles come from the shown record and not from the account, so a viewer missing from its
    // member list gets no buttons.
    const std::shared_ptr<const CorpsRoleData> viewer = ProfileCorpsRoleRow(*core, own, viewerRole);
    const std::shared_ptr<const CorpsRoleData> target = ProfileCorpsRoleRow(*core, mAccountId, targetRole);
    if (viewer == nullptr || target == nullptr)
        return;
    // The comparisons below need the enum to rise with rank, from member to leader.
    // RequestModifyCorpsRole relies on the same order when it adds or subtracts one.
    const auto v = static_cast<int32_t>(viewerRole);
    const auto t = static_cast<int32_t>(targetRole);
    const bool kick = viewer->kick && targetRole == CorpsMemberRole::member;
    node.Set("ShowKickButton", kick);
    // OnPromotionRoleButton reads this text back to tell a handover from a promotion, so the text
    // ids here and there have to change together.
    node.Set("PromotionOrMandate",
             TextOrId(viewerRole == CorpsMemberRole::leader && targetRole == CorpsMemberRole::coLeader
                          ? "Corps.Button.Mandate"
                          : "Corps.Button.Promotion"));
    // A leader may raise anyone below leader. Others must stay two ranks above the target, so that
    // the promoted player ends below them: a viewer of value 3 may raise a 1 to 2, but not a 2,
    // since 2 < 2 fails.
    const bool promote = viewer->promotion && (viewerRole == CorpsMemberRole::leader
                                                   ? t < static_cast<int32_t>(CorpsMemberRole::leader)
                                                   : t < v - 1);
    node.Set("ShowPromotionRoleButton", promote);
    // A member has no lower role to be demoted to.
    const bool demote = viewer->demotion && t < v && targetRole != CorpsMemberRole::member && !kick;
    // Kick and demotion exclude each other: kick needs a target with the member role, demotion a
    // target above it.
    node.Set("ShowDemotionRoleButton", demote);
}

void ProfileCorpsInfo::OnCorpsInfoButton(const std::string& corpsId)
{
    CorpsDetailInfoPopupUI::Show(mDatayard.Get(), corpsId);
}

// Returns a copy of a text in the node; empty if the node is gone or the key holds something other
// than text.
std::string ProfileCorpsInfo::BoundText(const char* key) const
{
    const Nimbra::NimbraDatayard* node = mDatayard.Get();
    if (node == nullptr)
        return {};
    const NimbraValue value = node->Get(key);
    const std::string* text = value.Text();
    return text != nullptr ? *text : std::string();
}

void ProfileCorpsInfo::OnPromotionRoleButton()
{
    // The wording on the button is the state that is tested here. A plain promotion is sent at
    // once; handing over the leadership asks first.
    if (BoundText("PromotionOrMandate") != TextOrId("Corps.Button.Mandate")) {
        RequestModifyCorpsRole(true);
        return;
    }
    // The name in the node was already escaped by ProfileUI, so it goes into the message as it is.
    const OstrelLib::LStringParam param("UserName", BoundText("UserName"));
    // The dialog may be answered after the profile has closed; a Yes is then ignored.
    std::weak_ptr<bool> alive = mAlive;
    YesNoPopupUI::Show(TextOrId("Corps.Text.MandateLeaderPopUpTitle"),
                       TextOrId("Corps.Text.MandateLeaderPopUpDesc", &param),
                       TextOrId("Corps.Button.Mandate"), TextOrId("Corps.Button.Cancel"),
                       [this, alive](YesNoPopupUI::Button button) {
                           if (button == YesNoPopupUI::Button::Yes && !alive.expired())
                               RequestModifyCorpsRole(true);
                       });
}

void ProfileCorpsInfo::OnDemotionRoleButton()
{
    RequestModifyCorpsRole(false);
}

void ProfileCorpsInfo::RequestModifyCorpsRole(bool promotion)
{
    if (mSelectedCorps == nullptr)
        return;
    const std::shared_ptr<CorpsCoreInfo::Member> member = mSelectedCorps->FindMember(mAccountId);
    ServerComm* comm = GetServerComm();
    if (member == nullptr || comm == nullptr)
        return;
    const auto role = static_cast<int32_t>(member->Role);
    // A change moves exactly one rank. Demoting someone with the lowest role gives a value below
    // member, and the check that follows returns without sending or closing.
    const int32_t designated = promotion ? role + 1 : role - 1;
    if (designated < static_cast<int32_t>(CorpsMemberRole::member) ||
        designated > static_cast<int32_t>(CorpsMemberRole::leader))
        return;
    C_ModifyCorpsRole request;
    request.CorpsId = mSelectedCorps->Id;
    request.MemberId = mAccountId;
    request.IsPromotion = promotion;
    request.DesignatedRole = static_cast<CorpsMemberRole>(designated);
    // Released by UnblockUI in the last callback of the request. A return placed between here and
    // Send would leave the lobby blocked.
    LobbyFunc::BlockUI(ProfileCorpsWaitLabelDelay);
    // These callbacks capture nothing of this object, because RaiseClose below may destroy it
    // before the reply arrives. The corps pop-up is looked up anew for the same reason.
    comm->Send<S_ModifyCorpsRole>(
        "ModifyCorpsRole", request,
        [](const S_ModifyCorpsRole& reply, const std::any&) {
            if (CorpsDetailInfoPopupUI* popup = CorpsDetailInfoPopupUI::Find())
                popup->UpdateCorpsCore(reply.Corps);
        },
        [](int32_t error, const std::any&) {
            if (error >= 0)
                LobbyUtil::ShowGenericError();
        },
        [](const std::any&) { LobbyFunc::UnblockUI(); });
    // The profile closes without waiting for the answer.
    RaiseClose();
}

void ProfileCorpsInfo::OnKickButton()
{
    if (mSelectedCorps == nullptr)
        return;
    const OstrelLib::LStringParam param("UserName", BoundText("UserName"));
    // The ids are copied so that the answer concerns the player and corps the question was asked
    // about, even if another faction has been selected since.
    const std::string corpsId = mSelectedCorps->Id;
    const std::string memberId = mAccountId;
    std::weak_ptr<bool> alive = mAlive;
    YesNoPopupUI::Show(TextOrId("Corps.Kick.PopUpName"), TextOrId("Corps.Kick.PopUpText", &param),
                       [this, alive, corpsId, memberId] {
                           ServerComm* comm = GetServerComm();
                           if (comm == nullptr || alive.expired())
                               return;
                           C_KickCorpsMember request;
                           request.CorpsId = corpsId;
                           request.MemberId = memberId;
                           comm->Send<S_KickCorpsMember>(
                               "KickCorpsMember", request,
                               [this, alive, memberId](const S_KickCorpsMember&, const std::any&) {
                                   // The open pop-ups drop the member whether or not the profile
                                   // still exists; just the closing depends on alive.
                                   if (CorpsDetailInfoPopupUI* popup = CorpsDetailInfoPopupUI::Find())
                                       popup->OnKickMember(memberId);
                                   if (OstrelLib::Engine::LUILayerManager* layers = UIManager())
                                       if (auto* medals = layers->GetLayer<CorpsMedalInfoPopupUI>())
                                           medals->OnKickMember(memberId);
                                   AccountEvents::FireLocalUpdate();
                                   // Tested after the update event, so a listener that closes the
                                   // profile is covered as well.
                                   if (!alive.expired())
                                       RaiseClose();
                               },
                               [this, alive](int32_t, const std::any&) {
                                   // A failed kick closes the profile too, and no message is shown
                                   // from here.
                                   if (!alive.expired())
                                       RaiseClose();
                               });
                       });
}

int32_t ProfileCorpsInfo::AddOnClose(CloseHandler handler)
{
    // Tokens start at 1 and are not reused after a removal. As the map is ordered by token,
    // handlers run in the order they were added.
    const int32_t token = mNextCloseToken++;
    mOnClose.emplace(token, std::move(handler));
    return token;
}

void ProfileCorpsInfo::RemoveOnClose(int32_t token)
{
    mOnClose.erase(token);
}

void ProfileCorpsInfo::RaiseClose()
{
    // A handler may close the profile and with it this object: run copies.
    const std::map<int32_t, CloseHandler> handlers = mOnClose;
    // After the first handler no member may be touched, as this object may be gone. A handler
    // removed by an earlier one still runs in this round, because the copy keeps it.
    for (const auto& [token, handler] : handlers)
        if (handler)
            handler();
}

}  // namespace Torka
