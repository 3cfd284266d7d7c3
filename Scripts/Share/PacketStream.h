// The reader of replay blobs: version (i8), battle-machine compatibility (i8), datasheet hash (i64),
// mode hash (i32, version 3 only), the 16-byte result block, the match information, the frame tag 204
// and the frame records (u16 frame, u16 issue number, the packed command; issue 0 ends them).
//
// Replays come from other players: every read is checked, and a blob that is cut off, holds a frame
// record cut off or match information that does not read fails with a FormatError naming the field and
// its byte offset; so do bytes after the end record (issue number 0). A blob without the tag is no fault:
// it carries no commands that can be found.
#pragma once

#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/ReplayData.h"

#include <cstdint>
#include <memory>
#include <span>

namespace Torka {

class PacketStream : public OstrelLib::LBufferStream
{
public:
    static constexpr int32_t ResultBytes = 16;
    static constexpr int32_t FRAME_TAG = 204;

    // The blob format versions.
    struct Version
    {
        static constexpr int32_t Init = 1;
        static constexpr int32_t Replay = 2;
        static constexpr int32_t ModeHash = 3;
        static constexpr int32_t Latest = 3;
    };

    explicit PacketStream(std::span<uint8_t> buffer) : LBufferStream(buffer) {}

    // Reads a whole blob; null for a version above Latest (or below Init).
    static std::shared_ptr<ReplayData> ReadReplayData(std::span<const uint8_t> replayData,
                                                      const BattleDatasheet& datasheet);

    // Reads the header, the result block, the match information and the tag; OriginalData is the whole
    // array. Null for a version above Latest (or below Init).
    std::shared_ptr<ReplayData> Read(const BattleDatasheet& datasheet);
    // The six result fields; the position then moves to ResultBytes after the block's start, whatever
    // the reserved bytes hold.
    ReplayResult ReadResult();
    // One byte: the position after it when it is FRAME_TAG, else 0. No byte left also gives 0.
    int32_t ReadFrameData();

private:
    // Walks the frame records from data.FrameStartPos to their end, noting where they end, failing on one
    // that is cut off and on bytes after the end record.
    void CheckFrameRecords(ReplayData& data);
};

}  // namespace Torka
