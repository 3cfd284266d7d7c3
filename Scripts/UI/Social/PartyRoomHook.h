// Where the battle invitations open the 2v2 party room: joining a party by its code (hidden until the
// server answers, or shown at once for the inviter) and, for the inviter, the wait for the invited
// friend. The party room screen plugs itself in with Set; until it does, a stand-in records each call
// ("TeamPlayRoomUI.JoinRoom: <code> <hideOnJoin>", "TeamPlayRoomUI.StartWaitingInvitation").
#pragma once

#include <cstdint>
#include <functional>

namespace Torka {

class PartyRoomHook
{
public:
    // Opens the party room layer and joins the party; with waitForInvitee the inviter's wait starts next.
    using Opener = std::function<void(int32_t code, bool hideOnJoin, bool waitForInvitee)>;

    PartyRoomHook() = delete;
    // The party room's opener; an empty one puts the recording stand-in back.
    static void Set(Opener opener);
    static void Open(int32_t code, bool hideOnJoin, bool waitForInvitee);
};

}  // namespace Torka
