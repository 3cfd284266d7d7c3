// The battle mode hash that replays store: a replay of a scripted defence challenge plays only against
// the same script.
#pragma once

#include <cstdint>

namespace Torka {

class BattleRoomSetting;
struct MatchInfoData;

struct BattleModeHelper
{
    // 0 without a setting string, else the hash of its setting parsed against the process's loaded game
    // data (replays are checked in the lobby, before a battle machine exists).
    static int32_t GetModeHash(const MatchInfoData& matchInfo);
    // The sequenceHash of the defence set of a defence challenge with a set id, in the setting's game
    // data; 0 for any other setting and for an unknown set.
    static int32_t GetModeHash(const BattleRoomSetting& setting);
};

}  // namespace Torka
