// The match information every battle starts from, in its versioned binary form: version byte, seed,
// arena, play style (version 4 on), the players, the room setting (version 2 on). A version above the
// last is read as the last, which peers rely on; a field that a version does not carry keeps its
// default.
//
// Match information comes from other players inside replays, so the reader checks everything and fails
// with a FormatError naming the field and its byte offset: a record cut off, a player count outside
// 2..4, and the faults of a deck (DeckDataSerializer).
#pragma once

#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/MatchInfoData.h"

#include <cstdint>
#include <span>
#include <vector>

namespace Torka {

class MatchInfoSerializer
{
public:
    // The values of the version byte.
    struct Version
    {
        static constexpr int32_t Init = 1;
        static constexpr int32_t Setting = 2;
        static constexpr int32_t BadgeSizeUp = 3;
        static constexpr int32_t BattlePlayStyle = 4;
        static constexpr int32_t TorkaPass = 5;
        static constexpr int32_t SkinList = 6;
        static constexpr int32_t CardIndexSizeUp = 7;
        static constexpr int32_t Last = 7;
    };

    static constexpr int32_t MinPlayers = 2;
    static constexpr int32_t MaxPlayers = 4;

    // Reads the match information from the whole array.
    static MatchInfoData Deserialize(std::span<const uint8_t> matchInfo, const BattleDatasheet& datasheet);
    // Reads it from the stream's position (the replay reader's way).
    static MatchInfoData Deserialize(OstrelLib::LBufferStream& stream, const BattleDatasheet& datasheet);

    // Writes version Last, as the relay and the replay writer need (the client never writes it). The decks
    // leave out their basic skill. ArgumentError for a player count outside 2..4, a player without a deck
    // or a value that does not fit its field.
    static std::vector<uint8_t> Serialize(const MatchInfoData& matchInfo, const BattleDatasheet& datasheet);
};

}  // namespace Torka
