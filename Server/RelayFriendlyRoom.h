// The friendly match rooms of the game server's relay (room 3): two friends meet in a room of a
// five-digit enter key, get ready and start battles together. The HTTP commands ("EnterFriendlyMatch",
// "ReadyForFriendlyMatch", "StartFriendlyMatch", "QuitFriendlyMatch") drive the rooms; the datagrams
// keep them alive and pin each member's endpoint. Holds no socket: what it sends goes through the send
// function it is given; the battle itself is a battle room the battle function opens.
//
// Datagrams from a client: u16 3, i32 enter key, the account id (10 bytes), u8 command, then C_Ping's
// bool in-room flag (C_BattleStarted has no body). One counts only when its account joined that room
// over HTTP and it comes from the endpoint of that member's first datagram; any other is dropped and
// counted. The account id is the client's word: it carries no secret, so on a network where source
// addresses can be forged a stranger could ping for a member before it does; a session secret in the
// datagram would need a protocol change.
//
// Pushes: S_MatchInfo (the opponent: string name, string corps name, i32 level, bool ready, u8 faction,
// bool same-level, string style, bool season pass; the room's settings) once a member's endpoint is known
// and again when its opponent changes; S_ChangeSetting (bool same-level) to the guest when the host changes
// the settings; S_SelectFaction (u8 faction, string corps name, i32 level) when the opponent chooses another
// faction; S_BattleReady (bool) when the opponent's ready flag changes; S_GuestLeave when the guest goes;
// S_BattleStart (the player's BattleRoomInfo) at the start and again at each ping until the member answers
// C_BattleStarted; S_BattleError (u8 code) when a start fails; S_InvalidRoom (u8 reason) when the room goes.
//
// A member silent for FriendlyMatchWaitForPing seconds of the clock (since its last datagram or its
// entry) leaves the room: a silent host removes it (every member gets S_InvalidRoom 6), a silent guest
// is let go (S_InvalidRoom 7 to it, S_GuestLeave to the host).
#pragma once

#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/RoomWire.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/Share/SystemRecords.h"
#include "Server/MatchService.h"

#include <asio.hpp>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace TorkaServer {

// A friendly-match command refused with one of the codes shared with the client.
class FriendlyMatchError : public std::runtime_error
{
public:
    FriendlyMatchError(Torka::E_FriendlyMatch code, const std::string& what)
        : std::runtime_error(what), Code(static_cast<int32_t>(code))
    {
    }
    int32_t Code;
};

// What the opponent is shown of a player, taken from its account when it enters.
struct FriendlyPlayer
{
    std::string AccountId;
    std::string Name;
    std::string CorpsName;
    int32_t Level = 1;
    Torka::Faction Faction = Torka::Faction::none;
    bool HavePass = false;
};

class RelayFriendlyRooms
{
public:
    using udp = asio::ip::udp;
    using SendFn = std::function<void(std::vector<uint8_t> bytes, const udp::endpoint& to)>;
    using ClockFn = std::function<int32_t()>;
    // Opens the battle of these players (host first): each player's room info in player order. Throws
    // when it cannot.
    using BattleFn =
        std::function<std::vector<Torka::BattleRoomInfo>(const std::vector<WaitingPlayer>& players)>;
    // A random number (the enter keys are drawn from it).
    using DrawFn = std::function<uint32_t()>;

    static constexpr int32_t FirstKey = 10000;
    static constexpr int32_t KeyCount = 90000;
    static constexpr std::size_t MaxPlayStyle = 64;

    using Cmd = Torka::FriendlyMatchCmd;
    using Code = Torka::E_FriendlyMatch;

    RelayFriendlyRooms(ClockFn now, SendFn send, BattleFn battle, DrawFn draw);

    // The battle data-sheet hash entering players must have.
    void SetDatasheetHash(int64_t hash) { mDatasheetHash = hash; }

    // "EnterFriendlyMatch": a new room of a fresh key (CreateNew) or the guest's place in the room of
    // request.EnterKey; the room's key. Entering leaves any other room of the player first. Errors: 2 another
    // data-sheet hash, 3 no room of that key, 5 the room has a guest.
    int32_t Enter(const FriendlyPlayer& player, const Torka::C_EnterFriendlyMatch& request);
    // "ReadyForFriendlyMatch": the member's ready flag, commander category and preset (error 3 when the
    // account is no member of that room).
    void Ready(const std::string& accountId, const Torka::C_ReadyFriendlyMatch& request);
    // "ModifyFriendlyMatchSetting" by the host: the room's same-level setting and, when the request names
    // one, its battle play style; the guest gets S_ChangeSetting. Errors: 3 for no member, 9 for the guest,
    // for a guest that is ready and for a play style longer than MaxPlayStyle.
    void Modify(const std::string& accountId, const Torka::C_ModifyFriendlyMatch& request);
    // "SelectFriendlyMatchFaction": the member plays as `player` now (its faction, corps and level); the
    // opponent gets S_SelectFaction. Error 3 for no member of room `enterKey`.
    void SelectFaction(const FriendlyPlayer& player, int32_t enterKey);
    // "StartFriendlyMatch" by the host (error 3 for no member, 9 for the guest): with both members ready,
    // opens the battle and clears both flags; otherwise the host gets S_BattleError 8.
    void Start(const std::string& accountId, const Torka::C_StartFriendlyMatch& request);
    // "QuitFriendlyMatch": the member leaves; the host's leaving removes the room. Nothing for no member.
    void Quit(const std::string& accountId, const Torka::C_QuitFriendlyMatch& request);

    // One datagram of this room (the room id already checked by the caller). A datagram cut short throws
    // the reader's error.
    void Handle(const std::vector<uint8_t>& bytes, const udp::endpoint& peer);
    // Lets go of the members silent for too long.
    void Expire();
    // The battle of that room ended: its room is ready for the next.
    void OnBattleFinished(int32_t battleRoomId);

    // The key of the account's room, or none.
    std::optional<int32_t> KeyOf(const std::string& accountId) const;
    std::size_t RoomCount() const { return mRooms.size(); }
    int64_t DroppedDatagrams() const { return mDropped; }

private:
    struct Member
    {
        FriendlyPlayer Player;
        bool Ready = false;
        std::string CmdrCategory;
        int32_t PresetIndex = 0;
        std::optional<udp::endpoint> Endpoint;
        int32_t LastHeard = 0;
        std::string InformedOf;                       // the opponent S_MatchInfo last told it about
        std::optional<Torka::BattleRoomInfo> Battle;  // sent until it answers C_BattleStarted
    };
    struct Room
    {
        int32_t Key = 0;
        std::vector<Member> Members;  // the host first
        int32_t BattleRoomId = 0;     // the running battle, 0 for none
        bool SameLevel = true;        // the host's settings; a new room fights at the fixed level
        std::string PlayStyle;        // empty: the default style
    };

    Room& RoomOf(const std::string& accountId, int32_t key);
    Member& MemberOf(Room& room, const std::string& accountId);
    void Leave(const std::string& accountId, Code reasonToGuest);
    void Inform(Room& room);
    template <class F> void SendTo(const Member& member, Cmd cmd, F&& body);
    void SendCode(const Member& member, Cmd cmd, Code code);
    int32_t DrawKey();

    ClockFn mNow;
    SendFn mSend;
    BattleFn mBattle;
    DrawFn mDraw;
    int64_t mDatasheetHash = 0;
    std::map<int32_t, Room> mRooms;  // by enter key
    int64_t mDropped = 0;
};

}  // namespace TorkaServer
