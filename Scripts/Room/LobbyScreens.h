// The social screens the lobby presence room calls: the friend tab (its friend map, its invitation slots
// and their refreshes), the friend-request pop-up and the lobby's badge counters. The screens come with
// their own subsystem; until then a recording stand-in serves, whose friend tab fills its slots from the
// lobby room's GetInvitations as the real one does.
#pragma once

#include "Externals/OstrelLib/CallLog.h"
#include "Scripts/Share/AccountRecords.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

// A battle invitation a friend sent: the host, the key of the friendly room or party to join, the kind
// (friendly battle or 2v2 team battle) and the game time in whole seconds it arrived.
struct FriendBattleInvitation
{
    std::string HostId;
    std::string HostName;
    int32_t EnterKey = 0;
    bool IsFriendlyBattle = false;
    int32_t RequestReceiveTime = 0;

    bool operator==(const FriendBattleInvitation&) const = default;
};

// One invitation slot of the friend tab; an empty slot holds an invitation of time 0.
struct FriendInviteBattleItem
{
    FriendBattleInvitation Invitation;

    // now - its receive time > FriendData.battleInvitationTime.
    bool IsExpired(int32_t now) const;
};

class IFriendTab
{
public:
    virtual ~IFriendTab() = default;
    virtual std::map<std::string, Friend>& Friends() = 0;
    virtual std::vector<FriendInviteBattleItem>& InviteItems() = 0;
    virtual void RefreshFriendList() = 0;
    virtual void RefreshRequestHighlight() = 0;
    // Takes the lobby room's GetInvitations into the slots.
    virtual void RefreshInviteBattle() = 0;
};

class ISocialScreens
{
public:
    virtual ~ISocialScreens() = default;
    // The friend tab of the lobby's social tab, or null when either does not exist.
    virtual IFriendTab* FriendTab() = 0;
    // The friend-request pop-up's refresh when it is open (false: it is not).
    virtual bool RefreshRequestPopup() = 0;
    // UIHighlight.Refresh: the lobby's badge counters.
    virtual void RefreshHighlights() = 0;
};

// The stand-in: records each call by name; its friend tab exists unless told otherwise.
class RecordingSocialScreens : public ISocialScreens, public IFriendTab
{
public:
    using InvitationSource =
        std::function<std::vector<FriendBattleInvitation>(std::vector<FriendInviteBattleItem>&)>;

    // `slots` invitation slots; the refresh takes its invitations from `source`.
    RecordingSocialScreens(int32_t slots, InvitationSource source)
        : mItems(static_cast<std::size_t>(slots)), mSource(std::move(source))
    {
    }

    IFriendTab* FriendTab() override { return HasFriendTab ? this : nullptr; }
    bool RefreshRequestPopup() override
    {
        if (PopupOpen)
            Calls.Record("RefreshRequests");
        return PopupOpen;
    }
    void RefreshHighlights() override { Calls.Record("RefreshHighlights"); }
    std::map<std::string, Friend>& Friends() override { return mFriends; }
    std::vector<FriendInviteBattleItem>& InviteItems() override { return mItems; }
    void RefreshFriendList() override { Calls.Record("RefreshFriendList"); }
    void RefreshRequestHighlight() override { Calls.Record("RefreshRequestHighlight"); }
    // Slot i takes entry i of the invitations, an empty invitation beyond their end.
    void RefreshInviteBattle() override
    {
        Calls.Record("RefreshInviteBattle");
        if (!mSource)
            return;
        const std::vector<FriendBattleInvitation> shown = mSource(mItems);
        for (std::size_t i = 0; i < mItems.size(); ++i)
            mItems[i].Invitation = i < shown.size() ? shown[i] : FriendBattleInvitation{};
    }

    bool HasFriendTab = true;
    bool PopupOpen = false;
    OstrelLib::CallLog Calls;

private:
    std::map<std::string, Friend> mFriends;
    std::vector<FriendInviteBattleItem> mItems;
    InvitationSource mSource;
};

}  // namespace Torka
