// Constants the client and the game server agree on.
#pragma once

#include <cstdint>
#include <string_view>

namespace Torka {

struct SharedConst
{
    static constexpr int32_t NotiRoomPingSec = 30;
    static constexpr int32_t NotiRoomSessionUpdateSec = 600;
    static constexpr int32_t NotiRoomExpireSec = 150;
    static constexpr int32_t IdLength = 10;  // account id length
    static constexpr int32_t ReplayKeepCount = 30;
    static constexpr int32_t MailKeepDays = 30;
    static constexpr int32_t NewRoomCode = 1;     // the party-room EnterCode that asks for a new room
    static constexpr int32_t QuickMatchCode = 1;  // 2v2 match-making without a party
    static constexpr int32_t PartyPingSec = 10;
    static constexpr int32_t SpecialDealSlots = 5;
    static constexpr std::string_view ChallengeAIId = "CHALLENGEA";  // the built-in AI opponent
    static constexpr std::string_view CorpsRankPrefix = "CC_";       // ranking rows of corps
};

}  // namespace Torka
