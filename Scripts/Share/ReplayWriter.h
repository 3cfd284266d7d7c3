// The server's side of replays, for tests and tools: writes a version 3 blob (battle-machine
// compatibility Const::BMCompatVersion, the datasheet and mode hashes, the 16-byte result block, the
// match information of MatchInfoSerializer, the frame tag, the frame records in the order given and the
// end record, issue number 0 in the frame of the final tick that the result's finish time gives).
// Records are either relayed ones, kept as they are, or executed commands, turned into the record that
// replays them at the tick they ran.
#pragma once

#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/CmdData.h"
#include "Scripts/Share/MatchInfoData.h"
#include "Scripts/Share/ReplayData.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace Torka {

class ReplayWriter
{
public:
    static constexpr int32_t WriteVersion = 3;
    static constexpr int32_t EndRecordBytes = 4;  // u16 frame, u16 issue number 0

    // The match information is written at once (MatchInfoSerializer::Serialize; ArgumentError for what it
    // cannot carry).
    ReplayWriter(const BattleDatasheet& datasheet, const MatchInfoData& matchInfo, int64_t dataHash,
                 int32_t modeHash);

    void SetResult(const ReplayResult& result) { mResult = result; }
    // The battle's final tick, for a result whose finish time is the clock time of the end (the game
    // server's replays) rather than the final tick x 100: the end record then goes in this tick's frame.
    void SetFinalTick(int32_t tick) { mFinalTick = tick; }

    // Relayed frame records (u16 frame, u16 issue number, the packed command, one after the other),
    // appended as they are.
    void AddRecords(std::span<const uint8_t> records);
    // A command that ran at `tick` for cmd.PlayerIndex: sent at s = tick - CommandDelayTick in frame
    // s / TickPerFrame with issue number (s << 3) | player, which replays it at `tick`. ArgumentError naming
    // the command when s is below 0, 0 for player 0 (issue 0 ends the records) or 8192 and above, or when a
    // field does not fit its bits.
    void AddExecuted(int32_t tick, const CmdData& cmd);

    // The blob.
    std::vector<uint8_t> ToBytes() const;

private:
    std::vector<uint8_t> mMatchInfo;
    int64_t mDataHash;
    int32_t mModeHash;
    ReplayResult mResult;
    std::optional<int32_t> mFinalTick;
    std::vector<uint8_t> mRecords;
};

}  // namespace Torka
