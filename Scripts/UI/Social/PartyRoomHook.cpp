/*
 * One opener serves the whole program, and Open looks it up on every call, so a Set takes effect
 * from the next Open.
 */
#include "Scripts/UI/Social/PartyRoomHook.h"

#include "Scripts/System/LobbyShell.h"

#include <string>
#include <utility>

namespace Torka {

namespace {

PartyRoomHook::Opener& PartyOpener()
{
    static PartyRoomHook::Opener opener;
    return opener;
}

}  // namespace

void PartyRoomHook::Set(Opener opener)
{
    PartyOpener() = std::move(opener);
}

void PartyRoomHook::Open(int32_t code, bool hideOnJoin, bool waitForInvitee)
{
    if (const Opener& opener = PartyOpener()) {
        opener(code, hideOnJoin, waitForInvitee);
        return;
    }
    // Code 12 with hideOnJoin true records "TeamPlayRoomUI.JoinRoom: 12 true", before any waiting
    // entry.
    LobbyShell::Record("TeamPlayRoomUI.JoinRoom: " + std::to_string(code) +
                       (hideOnJoin ? " true" : " false"));
    if (waitForInvitee)
        LobbyShell::Record("TeamPlayRoomUI.StartWaitingInvitation");
}

}  // namespace Torka
