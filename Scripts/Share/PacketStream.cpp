/*
 * Turns a replay blob into a ReplayData in one forward pass: header, result block, match
 * information, frame tag. The fields carry no markers of their own, so each read depends on the
 * previous one having stopped at the right byte. The frame records are walked only to validate
 * them and find their end; their commands are not kept, and later readers start from FrameStartPos
 * in OriginalData.
 */
#include "Scripts/Share/PacketStream.h"

#include "Scripts/Share/CheckedRead.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/MatchInfoSerializer.h"

#include <fmt/format.h>

#include <vector>

namespace Torka {

std::shared_ptr<ReplayData> PacketStream::ReadReplayData(std::span<const uint8_t> replayData,
                                                         const BattleDatasheet& datasheet)
{
    // The stream takes a mutable span, so the read-only input is copied first; Read copies the
    // bytes again into OriginalData, which therefore outlives this local.
    std::vector<uint8_t> blob(replayData.begin(), replayData.end());
    PacketStream stream(blob);
    return stream.Read(datasheet);
}

std::shared_ptr<ReplayData> PacketStream::Read(const BattleDatasheet& datasheet)
{
    using namespace CheckedRead;
    auto data = std::make_shared<ReplayData>();
    data->Version = I8(*this, "Version");
    // Versions start at 1: a lower one is as foreign as a higher one.
    if (data->Version > Version::Latest || data->Version < Version::Init)
        return nullptr;
    data->BMCompat = I8(*this, "BMCompat");
    data->DataHash = I64(*this, "DataHash");
    // This field shifts what follows: the result block starts at byte 10 (1 + 1 + 8) in versions 1
    // and 2, and at byte 14 in version 3.
    if (data->Version == Version::ModeHash)
        data->ModeHash = I32(*this, "ModeHash");
    data->ReplayResult = ReadResult();
    data->MatchInfo = MatchInfoSerializer::Deserialize(*this, datasheet);
    data->FrameStartPos = ReadFrameData();
    if (data->FrameStartPos > 0)
        CheckFrameRecords(*data);
    const std::span<uint8_t> blob = Buffer();
    data->OriginalData.assign(blob.begin(), blob.end());
    return data;
}

ReplayResult PacketStream::ReadResult()
{
    using namespace CheckedRead;
    const int32_t start = Pos();
    // The whole block is required up front, although the fields take only 4 * 1 + 2 * 4 = 12 of
    // its 16 bytes, because SetPos below skips the last 4 unread.
    Need(*this, ResultBytes, "result block");
    ReplayResult result;
    result.Score1 = I8(*this, "Score1");
    result.Score2 = I8(*this, "Score2");
    result.MatchPoint1 = I8(*this, "MatchPoint1");
    result.MatchPoint2 = I8(*this, "MatchPoint2");
    result.BattleFinishTime = I32(*this, "BattleFinishTime");
    result.ModeValue = I32(*this, "ModeValue");
    SetPos(start + ResultBytes);
    return result;
}

int32_t PacketStream::ReadFrameData()
{
    if (Remain() < 1)
        return 0;
    // A position after a tag is at least 1, so 0 can stand for "no tag". The byte is consumed
    // either way.
    return ReadUInt8() == FRAME_TAG ? Pos() : 0;
}

void PacketStream::CheckFrameRecords(ReplayData& data)
{
    using namespace CheckedRead;
    const int32_t back = Pos();
    SetPos(data.FrameStartPos);
    for (int32_t n = 0; HaveData(); ++n) {
        const std::string record = fmt::format("frame record {}", n);
        const int32_t at = Pos();
        // Overwritten by each record, so it finally holds the end record's frame or, when the data
        // stops without one, the last command's frame.
        data.RecordsEndFrame = U16(*this, record + " frame");
        if (U16(*this, record + " issue number") == 0) {
            data.RecordsEnded = true;
            if (Remain() > 0)
                Fail(at, "end record", fmt::format("{} bytes after the replay's end", Remain()));
            break;
        }
        try {
            // Only whether the command can be read matters here. A failure is reported again with
            // the record's number and starting offset.
            LBufferStreamExt::ReadCmdData(*this, 0);
        } catch (const OstrelLib::FormatError& e) {
            Fail(at, record, e.what());
        }
    }
    // The walk leaves the position where Read had it.
    SetPos(back);
}

}  // namespace Torka
