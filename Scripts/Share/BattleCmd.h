// The command byte of every battle datagram, after the header (C_ client to server, S_ server to
// client). Shared with the battle relay.
#pragma once

#include "Externals/OstrelLib/LEnum.h"

#include <cstdint>

namespace Torka {

// clang-format off
#define TORKA_BATTLE_CMD_LIST(X) \
    X(None, 0) X(S_MatchInfo, 1) X(C_ReadyToPlay, 2) X(S_ReadyToPlay, 3) X(C_Frame, 4) X(S_Frame, 5) \
    X(C_Command, 6) X(C_Emoticon, 7) X(S_Emoticon, 8) X(C_Ping, 9) X(S_Finished, 10) X(S_WrongHash, 11) \
    X(S_WatchingCount, 12) X(C_CheckFinish, 13) X(C_ExitWatch, 14) X(C_ResumeWatch, 15) \
    X(C_TeamPreview, 16) X(S_TeamPreview, 17) X(Count, 18)
OSTREL_ENUM(BattleCmd, uint8_t, TORKA_BATTLE_CMD_LIST)
// clang-format on

// The issue number of a command: the player's index in bits 0-2, the send tick in bits 3-15.
struct IssueNumber
{
    // The largest send tick the 13 bits hold (8191).
    static constexpr int32_t MaxSendTick = 0xFFFF >> 3;

    static constexpr int32_t Make(int32_t sendTick, int32_t playerIndex)
    {
        return (sendTick << 3) | playerIndex;
    }
    static constexpr int32_t SendTick(int32_t issueNum) { return issueNum >> 3; }
    static constexpr int32_t Player(int32_t issueNum) { return issueNum & 7; }
};

}  // namespace Torka
