// The network constants that the client and the game server share; the unit is in each comment.
#pragma once

#include <cstdint>

namespace Torka {

struct NetworkConst
{
    static constexpr int32_t DefaultPort = 9170;             // the HTTP gateway's default port
    static constexpr int32_t MaxDataSize = 512;              // bytes: the largest datagram sent
    static constexpr int32_t MatchPollInterval = 1;          // seconds between match-room polls
    static constexpr int32_t MatchKickOutThreshold = 10;     // match polls without an answer
    static constexpr int32_t MatchMaxRun = 30;               // shared with the server
    static constexpr int32_t BattleEnterThreshold = 10;      // shared with the server
    static constexpr int32_t WaitForReady = 5;               // shared with the server
    static constexpr int32_t BattleCleanUpDelay = 20;        // shared with the server
    static constexpr int32_t GameStartDelay = 3;             // seconds from all ready to the start
    static constexpr int32_t ClientDelayStep = 50;           // ms added per late-frame request
    static constexpr int32_t PingTick = 10;                  // ticks between state-hash pings
    static constexpr int32_t BattleNotResponding = 10;       // ticks behind before the network warning
    static constexpr int32_t IgnoreOldPacketFrame = 6;       // frames after which a command is too old
    static constexpr int32_t FriendlyMatchWaitForPing = 60;  // shared with the server
    static constexpr int32_t FriendlyMatchValidTime = 600;   // shared with the server
};

}  // namespace Torka
