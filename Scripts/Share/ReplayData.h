// A replay: the blob the game server records for a finished battle (a header, the result block, the
// match information, the frame tag and the relayed frame records), as PacketStream reads it.
#pragma once

#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/MatchInfoData.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Torka {

// The battle's result as the blob's 16-byte block holds it.
struct ReplayResult
{
    int32_t Score1 = 0;  // blue
    int32_t Score2 = 0;  // red
    int32_t MatchPoint1 = 0;
    int32_t MatchPoint2 = 0;
    // The replay writer puts the final tick x 100 (milliseconds); the game server's replays hold the game
    // time (LDateTime seconds) of the battle's end, which lies past every frame a record can name.
    int32_t BattleFinishTime = 0;
    int32_t ModeValue = 0;

    friend bool operator==(const ReplayResult&, const ReplayResult&) = default;
};

class ReplayData
{
public:
    static constexpr int32_t MaxRecordFrame = 65535;  // a record's frame is a u16

    std::vector<uint8_t> OriginalData;  // the whole blob as read
    int32_t Version = 0;
    MatchInfoData MatchInfo;
    Torka::ReplayResult ReplayResult;
    int32_t FrameStartPos = 0;  // offset of the first frame record in OriginalData; 0 without the tag
    int64_t DataHash = 0;
    int32_t ModeHash = 0;  // 0 before version 3
    int32_t BMCompat = 0;
    // Where the frame records end, as the reader walked them: the frame of the end record (issue number
    // 0), or of the last record when none ends them; -1 without records.
    int32_t RecordsEndFrame = -1;
    bool RecordsEnded = false;  // an end record closes the records

    // Standard Base64 of OriginalData: the form a replay is shared in.
    std::string ToBase64() const;
    // Decodes Base64 and reads the blob with the battle datasheet of the game data. FormatError for text
    // that is not Base64 or a blob that cannot be read; null for a version this client does not read;
    // InvalidOperationError without game data.
    static std::shared_ptr<ReplayData> FromBase64(std::string_view base64);
    static std::shared_ptr<ReplayData> FromBase64(std::string_view base64, const BattleDatasheet& datasheet);

    // This client replays it faithfully: the datasheet hash of the game data, the battle-machine
    // compatibility version and the mode hash of its match information all match.
    bool Playable() const;
    // Each of those tests that fails against `datasheet`, with both values, e.g. "data hash 0x... differs
    // from this data's 0x..."; empty when the replay is playable.
    std::vector<std::string> PlayableFailures(const BattleDatasheet& datasheet) const;
    // Why the frame records end before the battle does, naming both ends: the result block's finish time
    // gives the final tick, and a whole replay closes its records with an end record in that tick's
    // frame. Empty when they reach it (or the block gives no finish time).
    std::string EndsEarly() const;
};

}  // namespace Torka
