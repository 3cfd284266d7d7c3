// The wire rules of the UDP rooms that the client's rooms and the game server's relay share: the fixed
// room ids that every datagram begins with (as a u16), and the command bytes and codes of the match and
// friendly match rooms (C_ client to server, S_ server to client).
#pragma once

#include "Externals/OstrelLib/LEnum.h"

#include <cstdint>
#include <string>

namespace Torka {

// The ids of the six rooms that live for the whole run.
struct StaticRoomId
{
    static constexpr int32_t None = 0;
    static constexpr int32_t Match = 1;
    static constexpr int32_t Notification = 2;
    static constexpr int32_t FriendlyMatch = 3;
    static constexpr int32_t PartyGateway = 4;
    static constexpr int32_t Analysis = 5;
    static constexpr int32_t Lobby = 6;
    // Ids up to this one are the hub's own; a server room never takes one.
    static constexpr int32_t LastStatic = Lobby;
};

// clang-format off
// The command byte of every notification-room datagram (room 2).
#define TORKA_NOTI_CMD_LIST(X) \
    X(None, 0) X(C_Ping, 1) X(S_Ping, 2) X(C_Leave, 3) X(C_ListMember, 4) X(S_ListMember, 5) \
    X(C_GetSecret, 6) X(S_GetSecret, 7) X(E_WrongSecret, 8) X(S_ChatMessage, 9) X(S_ChatTime, 10) \
    X(S_SupportTime, 11) X(C_ReplayPlay, 12) X(S_ReplayPlay, 13) X(C_SessionCheck, 14) X(S_SessionCheck, 15)
OSTREL_ENUM(NotiCmd, int8_t, TORKA_NOTI_CMD_LIST)
// clang-format on

struct NotiConst
{
    static constexpr int32_t QueryChatTime = 1;
    // The sub-room name of a corps channel: the corps id itself.
    static std::string ChatNotiRoom(const std::string& corpsId) { return corpsId; }
};

// clang-format off
// The command byte of every match-room datagram; 6 is never sent or handled.
#define TORKA_MATCH_CMD_LIST(X) \
    X(None, 0) X(S_KickOut, 1) X(C_CheckMatch, 2) X(S_MatchWaiting, 3) X(S_MatchMaked, 4) \
    X(S_MatchNotFound, 5) X(NotUsed_C_RoomExist, 6) X(C_LeaveMatch, 7) X(C_PlayAIMode, 8) \
    X(S_MatchWaitingAIMode, 9) X(C_Ping, 10) X(S_Ping, 11)
OSTREL_ENUM(MatchCmd, uint8_t, TORKA_MATCH_CMD_LIST)

// The command byte of every friendly-match-room datagram.
#define TORKA_FRIENDLY_MATCH_CMD_LIST(X) \
    X(None, 0) X(C_Ping, 1) X(S_GuestLeave, 2) X(S_InvalidRoom, 3) X(S_MatchInfo, 4) X(S_ChangeSetting, 5) \
    X(S_BattleReady, 6) X(S_BattleStart, 7) X(S_BattleError, 8) X(S_SelectFaction, 9) X(C_BattleStarted, 10)
OSTREL_ENUM(FriendlyMatchCmd, uint8_t, TORKA_FRIENDLY_MATCH_CMD_LIST)

// The friendly match's error and reason codes: the HTTP refusals' code, and the u8 of S_InvalidRoom
// and S_BattleError.
#define TORKA_E_FRIENDLY_MATCH_LIST(X) \
    X(None, 0) X(InvalidDeck, 1) X(Datasheet, 2) X(WrongKey, 3) X(WrongFaction, 4) X(AlreadyFull, 5) \
    X(RoomRemoved, 6) X(DisConnected, 7) X(NotAllReady, 8) X(Unknown, 9)
OSTREL_ENUM(E_FriendlyMatch, int32_t, TORKA_E_FRIENDLY_MATCH_LIST)
// clang-format on

}  // namespace Torka
