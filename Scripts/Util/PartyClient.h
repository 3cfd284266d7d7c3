// The headless client's 2v2 party: it creates a party room (inviting a friend to it), joins the room of
// a key over "TeamPlayRoom", or waits in the lobby for the first team-play invitation and joins its room.
// The stand-in of the room screen (HeadlessPartyRoom) takes the room: it readies at once and, at the
// battle start, enters match-making with the room's code. A created room's key is said as
// "torka client: party room KEY created" so that others can join it by hand. The lobby's heartbeat while
// it waits reads the clock it is given.
#pragma once

#include "Scripts/Room/HeadlessPartyRoom.h"
#include "Scripts/Util/HeadlessClient.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Torka {

class PartyClient
{
public:
    // `clock` must outlive the client.
    PartyClient(std::string cmdrCategory, int32_t presetIndex, const Host::IClock& clock, HeadlessSay say,
                std::string invite = {});

    // The room code of "create" (SharedConst::NewRoomCode) or "join KEY", none for "accept"; a bad form
    // throws std::runtime_error saying what is wrong.
    static std::optional<int32_t> EnterCodeOf(const std::vector<std::string>& words);
    void Start(const std::vector<std::string>& words);
    // While accepting: the lobby heartbeat once a second of the clock and a look for a team-play
    // invitation.
    void Step();
    // Asks for the room of that code (SharedConst::NewRoomCode: a new room); at the reply the stand-in is
    // registered on the party gateway under the room's code and pings at once.
    void JoinRoom(int32_t enterCode);

    // The server refused the room (its error code said) or the room was closed before the start.
    bool Failed() const { return mFailed || (mRoom && mRoom->Exited() && !mRoom->BattleStarted()); }
    HeadlessPartyRoom* Room() const { return mRoom.get(); }

private:
    void Invite();

    std::string mCmdrCategory;
    int32_t mPresetIndex;
    const Host::IClock& mClock;
    HeadlessSay mSay;
    std::string mInvite;
    bool mAccepting = false;
    int32_t mBeat = 0;
    double mNextBeat = 0;
    bool mFailed = false;
    std::shared_ptr<HeadlessPartyRoom> mRoom;
};

}  // namespace Torka
