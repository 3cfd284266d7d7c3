// `torka client --party (create [--invite ACCOUNT] | join KEY | accept)`: the signed-in client creates a
// 2v2 party room (inviting a friend with --invite), joins the room of KEY over "TeamPlayRoom", or waits in
// the lobby for the first team-play invitation and joins its room. The stand-in of the room screen
// (HeadlessPartyRoom) takes the room: it readies at once and, at the battle start, enters match-making with
// the room's code. A created room's key is printed as "torka client: party room KEY created" so that
// others can join it by hand.
#pragma once

#include "Scripts/Room/HeadlessPartyRoom.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace CLI {
class App;
}

namespace TorkaApp {

// Adds --party to the client command, its words checked as they are read.
void AddPartyOption(CLI::App& cmd, std::vector<std::string>& words);

class PartyClient
{
public:
    PartyClient(std::string cmdrCategory, int32_t presetIndex, std::string invite = {});

    // The room code of "create" (Torka::SharedConst::NewRoomCode) or "join KEY", none for "accept"; a bad
    // form throws std::runtime_error saying what is wrong.
    static std::optional<int32_t> EnterCodeOf(const std::vector<std::string>& words);
    void Start(const std::vector<std::string>& words);
    // While accepting: the lobby heartbeat once a second and a look for a team-play invitation.
    void Step();
    // Asks for the room of that code (Torka::SharedConst::NewRoomCode: a new room); at the reply the
    // stand-in is registered on the party gateway under the room's code and pings at once.
    void JoinRoom(int32_t enterCode);

    // The server refused the room (its error code printed) or the room was closed before the start.
    bool Failed() const { return mFailed || (mRoom && mRoom->Exited() && !mRoom->BattleStarted()); }
    Torka::HeadlessPartyRoom* Room() const { return mRoom.get(); }

private:
    void Invite();

    std::string mCmdrCategory;
    int32_t mPresetIndex;
    std::string mInvite;
    bool mAccepting = false;
    int32_t mBeat = 0;
    std::chrono::steady_clock::time_point mNextBeat;
    bool mFailed = false;
    std::shared_ptr<Torka::HeadlessPartyRoom> mRoom;
};

}  // namespace TorkaApp
