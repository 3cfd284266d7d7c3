/*
 * Runs the corps tab of the social page: account updates, lobby beats, channel pushes and server
 * replies come in, and they end as values on the tab's node or as calls to the chat and the box
 * panel. Init must come first, since it finds the tagged object, makes both views and subscribes
 * to the beat. EnterCorps opens the notification channel and asks for fresh data, and LeaveCorps
 * undoes it. Callbacks that outlive a call hold a weak handle to the tab, and the server replies
 * also compare the corps id they were sent for with the current one.
 */
#include "Scripts/UI/Social/CorpsInfoTab.h"

#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/SceneObject.h"
#include "Host/UIWidgets.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Corps.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LobbyShell.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/LobbyUI.h"
#include "Scripts/UI/Nimbra/NimbraDatayard.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Social/CorpsBoxPanel.h"
#include "Scripts/UI/Social/CorpsChat/ChatContent.h"
#include "Scripts/UI/Social/CorpsChat/CorpsNotiRoom.h"
#include "Scripts/UI/Social/CorpsChatUI.h"
#include "Scripts/UI/Social/CorpsDetailInfoPopupUI.h"
#include "Scripts/UI/Social/CorpsUtil.h"
#include "Scripts/UI/Social/SocialUI.h"
#include "Scripts/UI/UserGuide.h"

namespace Torka {

namespace {

// The member's last session time (the low 32 bits of a session entry).
int32_t CorpsSessionTime(int64_t entry)
{
    // The casts go through unsigned types, so the upper half is cut off without sign trouble: an
    // entry of 0x0000000500000064 gives 100.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(entry) & 0xffffffffu));
}

}  // namespace

// The shared cell holds a plain pointer to this tab. Callbacks keep only a weak_ptr to the cell,
// so lock() fails once the tab is gone. A strong copy kept in a callback would defeat that and
// leave a dangling pointer.
CorpsInfoTab::CorpsInfoTab() : mSelf(std::make_shared<CorpsInfoTab*>(this)) {}

CorpsInfoTab::~CorpsInfoTab()
{
    // The channel is left explicitly, because destroying the pointer only drops the tab's own
    // share of the room.
    if (mNotiRoom)
        mNotiRoom->Exit();
    // Token 0 means that Init never subscribed. The lobby is reached through a Ref and tested, as
    // it may have gone before the tab.
    if (mHeartBeatToken != 0)
        if (LobbyUI* lobby = mLobby.Get())
            lobby->OnHeartBeat().Remove(mHeartBeatToken);
}

void CorpsInfoTab::Init(Torka::SocialUI& socialUI, Nimbra::NimbraDatayard* datayard)
{
    // Stored before anything else, because the corps id, the visibility test and the cached record
    // are all reached through it.
    mSocialUI = &socialUI;
    Host::SceneObject* tabObject =
        datayard != nullptr ? Nimbra::NimbraTagFindExt::FindNimbraTag(datayard->Owner(), "CorpsInfoTab")
                            : nullptr;
    // A null datayard ends here too, since the search above then yields null. Nothing has been
    // subscribed or created at this point.
    if (tabObject == nullptr)
        throw OstrelLib::InvalidOperationError(
            "CorpsInfoTab: the social page has no object tagged \"CorpsInfoTab\"");
    // Horizontal swipes over the tab still switch lobby tabs.
    LobbyUI* lobby = socialUI.Lobby();
    // The swipe area is optional: without a lobby, a swipe frame or the tagged drag object, the
    // tab is still set up.
    if (lobby != nullptr)
        if (OstrelLib::Engine::LSwipeFrame* frame = lobby->SwipeFrame())
            if (Host::SceneObject* drag =
                    Nimbra::NimbraTagFindExt::FindNimbraTag(*tabObject, "CorpsInfoTabScrollViewDrag"))
                frame->AttachDragSource(*drag);
    // The tab gets a node of its own, which the corps values, the detail button and the chat use.
    // The box panel below is given the page's datayard instead.
    Nimbra::NimbraDatayard& node = Nimbra::NimbraDatayard::Install(*tabObject, datayard);
    mDatayard = &node;
    const std::weak_ptr<CorpsInfoTab*> self = mSelf;
    node.Set("ShowDetailInfoPopup", Nimbra::NimbraValue::Function([self] {
                 if (const auto tab = self.lock())
                     (*tab)->OnShowDetailInfoPopupButton();
             }));
    mChatUI = std::make_unique<CorpsChatUI>(socialUI, *this, &node);
    mCorpsBoxPanel = std::make_unique<Torka::CorpsBoxPanel>(*this, datayard);
    if (lobby != nullptr) {
        mLobby = lobby;
        // The token is kept for the destructor. Without a lobby there is no subscription, and
        // beats come only through direct calls such as DoHeartBeat.
        mHeartBeatToken = lobby->OnHeartBeat().Add([self](int32_t beat) {
            if (const auto tab = self.lock())
                (*tab)->OnHeartBeat(beat);
        });
    }
}

void CorpsInfoTab::Reset()
{
    LeaveCorps();
}

void CorpsInfoTab::OnEnterTab()
{
    if (mCorpsBoxPanel)
        mCorpsBoxPanel->OnEnterTab();
    if (mChatUI)
        mChatUI->OnEnterTab();
    UserGuide::CheckCorpsRequest();
    UserGuide::CheckCorpsBoxSystemGuide();
    // Asked on each entry, so the score and the member roles are renewed even if the corps is the
    // same as last time.
    RequestCorpsSimpleInfo();
    // The drag area keeps the size its widget has now.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        if (Host::SceneObject* drag =
                Nimbra::NimbraTagFindExt::FindNimbraTag(node->Owner(), "CorpsInfoTabScrollViewDrag"))
            if (Host::BoxCollider* collider = drag->GetComponent<Host::BoxCollider>())
                if (const Host::Widget* widget = drag->GetComponent<Host::Widget>())
                    collider->Size = Host::Vector3{widget->Width, widget->Height, collider->Size.z};
}

void CorpsInfoTab::OnLeaveTab()
{
    if (mChatUI)
        mChatUI->OnLeaveTab();
}

void CorpsInfoTab::OnAccountUpdated()
{
    // A hidden chat is not redrawn here, while the header values below are set whether the tab is
    // visible or not.
    if (IsTabVisible() && mChatUI)
        mChatUI->UpdateView();
    SetCorpsInfo();
    const LobbyUI* lobby = mSocialUI.Get() != nullptr ? mSocialUI->Lobby() : nullptr;
    // Both conditions count: a change to having no corps does not enter anything. Leaving is done
    // by Reset.
    if (lobby != nullptr && lobby->CorpsChanged() && lobby->HaveCorps())
        EnterCorps();
}

const std::string& CorpsInfoTab::EnteredCorpsId() const
{
    // The function returns a reference, so the case without a channel needs a string that outlives
    // the call.
    static const std::string none;
    return mNotiRoom ? mNotiRoom->RoomId() : none;
}

std::string CorpsInfoTab::CurrentCorpsId() const
{
    const Torka::SocialUI* social = mSocialUI.Get();
    const LobbyUI* lobby = social != nullptr ? social->Lobby() : nullptr;
    return lobby != nullptr ? lobby->CorpsId() : std::string();
}

bool CorpsInfoTab::IsTabVisible() const
{
    const Torka::SocialUI* social = mSocialUI.Get();
    return social != nullptr && social->IsActivePage() && social->IsActiveTab(this);
}

void CorpsInfoTab::EnterCorps()
{
    // With an empty id the method ends before it touches a channel already held; LeaveCorps is
    // what closes that one.
    const std::string corpsId = CurrentCorpsId();
    if (corpsId.empty())
        return;
    // The corps' notification channel: a changed corps leaves the old one first.
    if (mNotiRoom)
        mNotiRoom->Exit();
    // The channel's pushes go to the chat's content, which merges a line that follows the last held one
    // and asks for the rest.
    const auto content = [self = std::weak_ptr<CorpsInfoTab*>(mSelf)]() -> ChatContent* {
        // The tab and its chat are looked up at each push instead of being captured, so a push
        // that arrives after either is gone is ignored.
        const auto tab = self.lock();
        return tab && (*tab)->mChatUI ? &(*tab)->mChatUI->Content() : nullptr;
    };
    // Each handler only forwards to the chat's content. This tab keeps no copy of messages, times
    // or view counts.
    CorpsNotiRoom::Pushes pushes;
    pushes.OnChatMessage = [content](double lastChatTime, const CorpsChatItem& item) {
        if (ChatContent* chat = content())
            chat->OnChatMessage(lastChatTime, item);
    };
    pushes.OnChatTime = [content](double chatTime) {
        if (ChatContent* chat = content())
            chat->OnChatTime(chatTime);
    };
    pushes.OnSupportTime = [content](double supportTime) {
        if (ChatContent* chat = content())
            chat->OnSupportTime(supportTime);
    };
    pushes.OnReplayViewCount = [content](double chatTime, int32_t viewCount) {
        if (ChatContent* chat = content())
            chat->OnReplayViewCount(chatTime, viewCount);
    };
    // Gives the end second of the current faction's running pass, or 0 without a tab, a lobby, a
    // faction record or a pass. It is evaluated when called, so a pass bought after entering is
    // seen.
    const auto passEnd = [self = std::weak_ptr<CorpsInfoTab*>(mSelf)]() -> int32_t {
        const auto tab = self.lock();
        const LobbyUI* lobby = tab ? (*tab)->mLobby.Get() : nullptr;
        // The conditional yields a temporary, and binding it to a const reference keeps it alive
        // until the lambda returns.
        const auto& part = lobby != nullptr ? lobby->CurrentFactData() : nullptr;
        return part && part->HaveTorkaPass() && part->TorkaPass ? part->TorkaPass->EndSec : 0;
    };
    // The hub is also fetched at each call, so the channel holds no pointer to a room object that
    // may be replaced.
    const auto hub = []() -> ClientNotiRoom* {
        ClientRoom* room = Room();
        return room != nullptr ? room->NotiRoom() : nullptr;
    };
    // Assigning drops the tab's share of the previous room, which is why Exit has to be called on
    // it beforehand.
    mNotiRoom = std::make_shared<CorpsNotiRoom>(corpsId, hub, std::move(pushes), passEnd);
    mNotiRoom->Enter();
    // The pushes bring only what happens from now on, so the lines that already exist are
    // requested separately.
    if (mChatUI)
        mChatUI->RequestChatContents();
    RequestCorpsSimpleInfo();
}

void CorpsInfoTab::LeaveCorps()
{
    // The chat and the panel are emptied but not destroyed: Init made them once, and the next
    // corps uses the same objects.
    if (mChatUI)
        mChatUI->Clear();
    if (mCorpsBoxPanel)
        mCorpsBoxPanel->Reset();
    if (mNotiRoom) {
        // Exit comes before reset, since the pointer is needed for the call. Once it is null,
        // EnteredCorpsId is empty and beats skip the channel.
        mNotiRoom->Exit();
        mNotiRoom.reset();
    }
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        node->Set("CorpsBadge", CorpsUtil::GetBadgeImage(0));
        node->Set("CorpsName", std::string());
        node->Set("CorpsPoint", 0);
        node->Set("OnlineCorpsMember", std::string());
    }
    // Zero means "never asked", so the first beat in the next corps requests the sessions at once
    // instead of waiting out the old interval.
    mSessionUpdateTime = 0;
    // The roles of the corps left no longer count.
    mMemberRole.reset();
}

void CorpsInfoTab::SetCorpsInfo()
{
    const Torka::SocialUI* social = mSocialUI.Get();
    const LobbyUI* lobby = social != nullptr ? social->Lobby() : nullptr;
    const CorpsBasicInfo* info = lobby != nullptr ? lobby->GetCorpsInfo() : nullptr;
    Nimbra::NimbraDatayard* node = mDatayard.Get();
    // Without a cached record the values shown so far stay; only LeaveCorps blanks them.
    if (info == nullptr || node == nullptr)
        return;
    node->Set("CorpsBadge", CorpsUtil::GetBadgeImage(info->BadgeId));
    // Corps names are typed by players: shown as typed, markup and all.
    node->Set("CorpsName", Host::Label::EscapeMarkup(info->Name));
    // OnCorpsSimpleInfo writes "CorpsPoint" as well, so the number shown is from whichever of the
    // two ran last.
    node->Set("CorpsPoint", info->AverageSkillScore);
}

void CorpsInfoTab::RequestCorpsSimpleInfo()
{
    const std::string corpsId = CurrentCorpsId();
    ServerComm* comm = GetServerComm();
    if (corpsId.empty() || comm == nullptr)
        return;
    C_RequestCorpsSimpleInfo request;
    // The id is fixed at sending time and also captured below, which lets the reply handler notice
    // that the player has changed corps meanwhile.
    request.CorpsId = corpsId;
    const std::weak_ptr<CorpsInfoTab*> self = mSelf;
    comm->Send<S_RequestCorpsSimpleInfo>(
        "RequestCorpsSimpleInfo", request,
        [self, corpsId](const S_RequestCorpsSimpleInfo& reply, const std::any&) {
            // A reply for a corps the player has left since is dropped.
            if (const auto tab = self.lock(); tab != nullptr && (*tab)->CurrentCorpsId() == corpsId)
                (*tab)->OnCorpsSimpleInfo(corpsId, reply);
        },
        {}, {});
}

void CorpsInfoTab::OnCorpsSimpleInfo(const std::string& corpsId, const S_RequestCorpsSimpleInfo& reply)
{
    if (mCorpsBoxPanel)
        mCorpsBoxPanel->OnCorpsSimpleInfo(reply);
    // The roles are replaced as a whole, not merged, so a member who is missing from the new reply
    // falls back to the ordinary role in GetMemberRole.
    mMemberRole = reply.MemberRole;
    // The cached record gets the new score too, and not just the node, because SetCorpsInfo fills
    // the node from the cached record on account updates.
    CorpsCache::UpdateScore(corpsId, reply.CorpsScore);
    if (Nimbra::NimbraDatayard* node = mDatayard.Get())
        node->Set("CorpsPoint", reply.CorpsScore);
}

void CorpsInfoTab::OnHeartBeat(int32_t beat)
{
    const Torka::SocialUI* social = mSocialUI.Get();
    const LobbyUI* lobby = social != nullptr ? social->Lobby() : nullptr;
    // The lobby was reached through social, so a non-null lobby proves that social can be
    // dereferenced here.
    if (lobby == nullptr || !lobby->HaveCorps() || social->IsCorpsNotOpened())
        return;
    // The notification channel beats first (pings at beat 0 and every 30 s).
    if (mNotiRoom)
        mNotiRoom->OnHeartBeat(beat);
    if (mCorpsBoxPanel)
        mCorpsBoxPanel->OnHeartBeat();
    if (mChatUI)
        mChatUI->OnHeartBeat();
    // Called on each beat that gets this far; the method itself limits how often a request really
    // goes out.
    RefreshOnlineCorpsMember();
}

void CorpsInfoTab::DoHeartBeat()
{
    // Beat 0 is the value at which the channel pings, so a direct call also pings at once rather
    // than at the next 30-second mark.
    OnHeartBeat(0);
}

void CorpsInfoTab::RefreshOnlineCorpsMember()
{
    const int32_t now = OstrelLib::LDateTime::Now();
    // If the last request went out at 1000, a beat at 1599 returns here (599 < 600) and one at
    // 1600 asks again.
    if (mSessionUpdateTime != 0 && now - mSessionUpdateTime < SessionRequestInterval)
        return;
    const std::string corpsId = CurrentCorpsId();
    ServerComm* comm = GetServerComm();
    // This return comes before the time is stamped, so a beat without a corps or a connection does
    // not use up the interval.
    if (corpsId.empty() || comm == nullptr)
        return;
    // A failed request counts too: the next one waits the full interval.
    mSessionUpdateTime = now;
    C_RequestCorpsSessionInfo request;
    request.CorpsId = corpsId;
    const std::weak_ptr<CorpsInfoTab*> self = mSelf;
    comm->Send<S_RequestCorpsSessionInfo>(
        "RequestCorpsSessionInfo", request,
        [self, corpsId](const S_RequestCorpsSessionInfo& reply, const std::any&) {
            // Sessions of a corps the player has since left would give wrong member counts, so
            // they are dropped here as well.
            if (const auto tab = self.lock(); tab != nullptr && (*tab)->CurrentCorpsId() == corpsId)
                (*tab)->OnCorpsSessionInfo(reply.CorpsSessionInfo.get());
        },
        {}, {});
}

void CorpsInfoTab::OnCorpsSessionInfo(const CorpsSessionInfo* sessions)
{
    // The chat marks the lines of members with a running pass.
    if (sessions != nullptr && mChatUI)
        mChatUI->Content().RefreshForTorkaPass(sessions->SessionUpdateTime);
    // One clock reading serves the whole loop, so all members are measured against the same
    // second. An entry of 1000 is online at 1600 (exactly 600 s) and offline at 1601.
    const int32_t now = OstrelLib::LDateTime::Now();
    int32_t online = 0;
    int32_t members = 0;
    if (sessions != nullptr)
        for (const auto& [accountId, entry] : sessions->SessionUpdateTime) {
            ++members;
            // Online is the last session alone, whatever the pass.
            if (now - CorpsSessionTime(entry) <= SessionRequestInterval)
                ++online;
        }
    // Written for null sessions too, in which case the text is built from 0 online and 0 members.
    if (Nimbra::NimbraDatayard* node = mDatayard.Get()) {
        OstrelLib::LStringParam param = OstrelLib::LStringParam::Create("OnlineCorpsMember", online);
        param.Add("CorpsMemberCount", members);
        node->Set("OnlineCorpsMember", TextOrId("Corps.Text.ConnectingMembers", &param));
    }
}

std::shared_ptr<const CorpsRoleData> CorpsInfoTab::GetMemberRole(const std::string& accountId) const
{
    // The default holds both before the first reply and for an account the reply does not list, so
    // a caller is never given higher rights by missing data.
    CorpsMemberRole role = CorpsMemberRole::member;
    if (mMemberRole)
        if (const auto found = mMemberRole->find(accountId); found != mMemberRole->end())
            role = found->second;
    const auto& data = GetGameData();
    if (data == nullptr)
        return nullptr;
    // Looked up with find, so a role without a row gives null and callers have to test the result.
    const auto row = data->CorpsRoleData.find(role);
    return row != data->CorpsRoleData.end() ? row->second : nullptr;
}

void CorpsInfoTab::OnShowDetailInfoPopupButton()
{
    const Torka::SocialUI* social = mSocialUI.Get();
    const LobbyUI* lobby = social != nullptr ? social->Lobby() : nullptr;
    const CorpsBasicInfo* info = lobby != nullptr ? lobby->GetCorpsInfo() : nullptr;
    if (info == nullptr)
        return;
    // The popup is given the id of the cached record, which the check above has shown to exist.
    CorpsDetailInfoPopupUI::Show(mDatayard.Get(), info->Id);
}

}  // namespace Torka
