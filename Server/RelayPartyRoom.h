// The 2v2 party rooms of the game server's relay, behind the clients' party gateway (room 4). They hold
// no socket: what they send goes through the send function of each call, on the relay's thread;
// "TeamPlayRoom" creates and joins rooms from the HTTP thread (one lock guards both sides).
//
// Creating gives a room a code of 10000..99999 from the OS random source (also its party room id), the
// creator as host and ready check 1. Joining needs a room of that code (else InvalidEnterCode) with a free
// place (else AlreadyFull); joining again renews one's member record.
//
// A datagram (u16 4, i32 party room id, 10-byte account id, i8 command, i32 reserved, body) counts only
// when its account joined that room over HTTP; the first endpoint it comes from afterwards is pinned and
// datagrams of that account from any other are dropped. The reserved field is not read (peers send 0).
// At the pin the newcomer is pushed to the others (S_MemberUpdated) and they to it. Then:
// - C_Ping keeps the member present; one silent for SilentMemberMs (looked for at every datagram) is taken
//   out as if it had left, and is told S_RoomClosed;
// - C_UpdateMember stores the record under the sender's own id and pushes it to every member;
// - C_ExitRoom takes the member out: the others get S_MemberLeave with the host after the leave (the
//   first remaining member when the host left) and lose their readiness; the last one out ends the room;
// - C_RequestUpdate answers the room record (S_RoomUpdate) and every member's (S_MemberUpdated);
// - C_Ready(u16 index) confirms the room's ready check; once every member confirmed it and the room is
//   startable (PartyRoomData::IsStartable), every member gets S_BattleStarted with the next ready index;
// - commands 100 and up go unchanged to the other members.
// Pushes are u16 4, i32 party room id, u8 command, body; they go to pinned members only.
#pragma once

#include "Scripts/Share/SocialRecords.h"
#include "Scripts/Share/SystemRecords.h"

#include <asio.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace TorkaServer {

class RelayPartyRooms
{
public:
    using udp = asio::ip::udp;
    using SendFn = std::function<void(std::vector<uint8_t> bytes, const udp::endpoint& to)>;
    // Milliseconds of a steady clock.
    using ClockFn = std::function<int64_t()>;

    static constexpr int32_t MaxMembers = 2;
    static constexpr int32_t FirstCode = 10000;
    static constexpr int32_t LastCode = 99999;
    // Three party ping intervals.
    static constexpr int64_t SilentMemberMs = 30000;

    struct Entered
    {
        std::optional<Torka::E_TeamPlay> Error;
        Torka::PartyRoomData Room;  // with its members
    };

    explicit RelayPartyRooms(ClockFn now);

    // "TeamPlayRoom": a new room for `member` with Torka::SharedConst::NewRoomCode, else joins the room of
    // that code.
    Entered Enter(const Torka::PartyMember& member, int32_t enterCode);

    // One datagram of room 4; false when it was dropped (counted): cut short, of no room, of an account
    // that did not join the room, from another endpoint than the pinned one, or of an unknown command.
    bool Handle(const std::vector<uint8_t>& bytes, const udp::endpoint& peer, const SendFn& send);

    int64_t Dropped() const;
    // The room of that code as the server keeps it.
    std::optional<Torka::PartyRoomData> Room(int32_t code) const;
    // The code of the room the account joined over HTTP, or none ("InviteTeamPlayBattle" invites to it).
    std::optional<int32_t> CodeOf(const std::string& accountId) const;

private:
    struct Link
    {
        std::optional<udp::endpoint> Endpoint;
        int64_t LastHeardMs = 0;
        bool Confirmed = false;  // sent C_Ready with the room's ready index
    };
    struct PartyRoom
    {
        Torka::PartyRoomData Data;
        std::map<std::string, Link> Links;
    };
    struct Header
    {
        int32_t Code = 0;
        std::string AccountId;
        uint8_t Cmd = 0;
    };

    bool HandleLocked(const std::vector<uint8_t>& bytes, const udp::endpoint& peer, const SendFn& send);
    void Pin(PartyRoom& room, const std::string& accountId, const udp::endpoint& peer, const SendFn& send);
    // Takes the member out and tells the others; the room ends with its last member.
    void Leave(int32_t code, const std::string& accountId, const SendFn& send);
    void TakeOutSilent(const SendFn& send);
    void TryStart(PartyRoom& room, const SendFn& send);
    int32_t DrawCode() const;

    ClockFn mNow;
    mutable std::mutex mMutex;
    std::map<int32_t, PartyRoom> mRooms;
    int64_t mDropped = 0;
};

}  // namespace TorkaServer
