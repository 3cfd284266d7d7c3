// The corps home tab of a player in a corps: the corps' badge, name and score, the members online, the
// corps chat and the corps box panel. It enters the corps when the player's corps changes and leaves it
// on every reset, runs the corps part of the lobby heartbeat (the box panel's season time, the chat, the
// member sessions every 600 s) and keeps the members' roles as the last simple-info reply gave them.
#pragma once

#include "Externals/OstrelLib/LEvent.h"
#include "Host/Object.h"
#include "Scripts/Share/GameDataEnums.h"
#include "Scripts/UI/Social/SocialTab.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace Nimbra {
class NimbraDatayard;
}

namespace Torka {

class CorpsBoxPanel;
class CorpsChatUI;
class CorpsNotiRoom;
class LobbyUI;
struct CorpsRoleData;
struct CorpsSessionInfo;
struct S_RequestCorpsSimpleInfo;

class CorpsInfoTab : public SocialTab
{
public:
    // Seconds between two member-session requests; a member seen at most this long ago is online.
    static constexpr int32_t SessionRequestInterval = 600;

    CorpsInfoTab();
    ~CorpsInfoTab() override;

    SocialTabType Type() const override { return SocialTabType::corps; }
    // Installs the node on the object tagged "CorpsInfoTab" (required), binds "ShowDetailInfoPopup", makes
    // the chat view and the box panel and beats with the lobby.
    void Init(SocialUI& socialUI, Nimbra::NimbraDatayard* datayard) override;
    // Leaves the corps.
    void Reset() override;
    // The box panel's and the chat's entry, the one-time guides, the simple info asked again.
    void OnEnterTab() override;
    void OnLeaveTab() override;
    // The chat redrawn while visible, the cached record shown, and a changed corps entered.
    void OnAccountUpdated() override;

    // Joins the lobby's current corps: the chat's lines and the simple info asked for.
    void EnterCorps();
    // The chat cleared, the box panel reset, the shown corps emptied (badge 0, no name, score 0, no online
    // text) and the session timer restarted.
    void LeaveCorps();
    // Badge, name and score of the current corps' cached record; nothing without one.
    void SetCorpsInfo();
    // "RequestCorpsSimpleInfo" for the lobby's current corps, without blocking or error notices.
    void RequestCorpsSimpleInfo();
    // One lobby beat: nothing without a corps or while corps content is locked; else the box panel's,
    // the chat's, and the members online.
    void OnHeartBeat(int32_t beat);
    // The beat at once (after a battle, when the application resumes).
    void DoHeartBeat();
    // "RequestCorpsSessionInfo" when 600 s have passed since the last one (a failed one counts).
    void RefreshOnlineCorpsMember();
    // The rights of the account's role by the last simple-info reply; an ordinary member's for an account
    // it does not list and before the first reply. Null only without a member row in the tables.
    std::shared_ptr<const CorpsRoleData> GetMemberRole(const std::string& accountId) const;
    // "ShowDetailInfoPopup": the detail popup of the current corps under the tab's node (nothing without
    // its cached record).
    void OnShowDetailInfoPopupButton();

    // The reply handlers.
    void OnCorpsSimpleInfo(const std::string& corpsId, const S_RequestCorpsSimpleInfo& reply);
    void OnCorpsSessionInfo(const CorpsSessionInfo* sessions);

    // The lobby's social page shows this tab.
    bool IsTabVisible() const;
    CorpsChatUI* ChatUI() const { return mChatUI.get(); }
    Torka::SocialUI* SocialUI() const { return mSocialUI.Get(); }
    Torka::CorpsBoxPanel* CorpsBoxPanel() const { return mCorpsBoxPanel.get(); }
    Nimbra::NimbraDatayard* Datayard() const { return mDatayard.Get(); }
    int32_t SessionUpdateTime() const { return mSessionUpdateTime; }
    // The corps whose notification channel the tab is in (between EnterCorps and LeaveCorps); empty
    // otherwise.
    const std::string& EnteredCorpsId() const;
    CorpsNotiRoom* NotiRoom() const { return mNotiRoom.get(); }

private:
    // The lobby's current corps id; empty without a lobby or a corps.
    std::string CurrentCorpsId() const;

    Host::Ref<Torka::SocialUI> mSocialUI;
    Host::Ref<Nimbra::NimbraDatayard> mDatayard;
    std::unique_ptr<CorpsChatUI> mChatUI;
    std::unique_ptr<Torka::CorpsBoxPanel> mCorpsBoxPanel;
    std::shared_ptr<CorpsNotiRoom> mNotiRoom;
    int32_t mSessionUpdateTime = 0;
    std::optional<tsl::ordered_map<std::string, CorpsMemberRole>> mMemberRole;
    Host::Ref<LobbyUI> mLobby;
    OstrelLib::LEvent<int32_t>::Token mHeartBeatToken = 0;
    // Lives as long as the tab: replies and beats after it went find nothing.
    std::shared_ptr<CorpsInfoTab*> mSelf;
};

}  // namespace Torka
