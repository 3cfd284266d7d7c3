/*
 * Builds a replay blob in memory from match information, hashes, a result and command records. The
 * constructor serializes the match information, the Add calls append to one record buffer in call
 * order, and ToBytes lays out the whole with the end record last. ToBytes changes no member, so it
 * can be called again after more records or a new result.
 */
#include "Scripts/Share/ReplayWriter.h"

#include "Externals/OstrelLib/LBufferStream.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/Const.h"
#include "Scripts/Share/BattleCmd.h"
#include "Scripts/Share/CmdDataWriter.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/Share/PacketStream.h"

#include <fmt/format.h>

#include <algorithm>

namespace Torka {

// Both hashes are stored as given, without a check against datasheet; ReplayData::PlayableFailures
// compares them at the reader's side.
ReplayWriter::ReplayWriter(const BattleDatasheet& datasheet, const MatchInfoData& matchInfo, int64_t dataHash,
                           int32_t modeHash)
    : mMatchInfo(MatchInfoSerializer::Serialize(matchInfo, datasheet)), mDataHash(dataHash),
      mModeHash(modeHash)
{
}

void ReplayWriter::AddRecords(std::span<const uint8_t> records)
{
    mRecords.insert(mRecords.end(), records.begin(), records.end());
}

void ReplayWriter::AddExecuted(int32_t tick, const CmdData& cmd)
{
    const auto refuse = [&](const std::string& why) {
        throw OstrelLib::ArgumentError(fmt::format("replay: the {} of player {} run at tick {} (slot {}): {}",
                                                   cmd.IsSkill ? "skill" : "card", cmd.PlayerIndex, tick,
                                                   cmd.ItemIndex, why));
    };
    // For sendTick 100 and player 2 the issue number is 100 x 8 + 2 = 802. At sendTick 0 player 1
    // still gets 1, but player 0 would get 0, which marks the end record.
    const int32_t sendTick = tick - Const::CommandDelayTick;
    if (sendTick < 0 || (sendTick == 0 && cmd.PlayerIndex == 0))
        refuse(fmt::format(
            "it cannot have been sent (a command runs {} ticks after it is sent, and issue number 0 "
            "ends the records)",
            Const::CommandDelayTick));
    if (sendTick > IssueNumber::MaxSendTick)
        refuse(fmt::format("its send tick {} does not fit the issue number (at most {})", sendTick,
                           IssueNumber::MaxSendTick));
    // An error from packing is thrown again with the command named in front. The record is
    // appended only once it is complete, so a refused command leaves mRecords as it was.
    try {
        const std::vector<uint8_t> record = CmdDataWriter::FrameRecord(
            sendTick / Const::TickPerFrame, CmdDataWriter::IssueNumber(sendTick, cmd.PlayerIndex), cmd);
        AddRecords(record);
    } catch (const OstrelLib::ArgumentError& e) {
        refuse(e.what());
    }
}

std::vector<uint8_t> ReplayWriter::ToBytes() const
{
    // The size is fixed up front and must match the writes below: 14 is 1 + 1 + 8 + 4 bytes for
    // version, compatibility and the two hashes, and the lone 1 is the frame tag.
    std::vector<uint8_t> blob(14 + PacketStream::ResultBytes + mMatchInfo.size() + 1 + mRecords.size() +
                              EndRecordBytes);
    OstrelLib::LBufferStream stream(blob);
    stream.WriteInt8(WriteVersion);
    stream.WriteInt8(Const::BMCompatVersion);
    stream.WriteInt64(mDataHash);
    stream.WriteInt(mModeHash);
    const int32_t resultAt = stream.Pos();
    stream.WriteInt8(mResult.Score1);
    stream.WriteInt8(mResult.Score2);
    stream.WriteInt8(mResult.MatchPoint1);
    stream.WriteInt8(mResult.MatchPoint2);
    stream.WriteInt(mResult.BattleFinishTime);
    stream.WriteInt(mResult.ModeValue);
    stream.SetPos(resultAt + PacketStream::ResultBytes);  // the reserved bytes stay 0
    stream.WriteRawBytes(mMatchInfo);
    stream.WriteUInt8(PacketStream::FRAME_TAG);
    stream.WriteRawBytes(mRecords);
    // The end record (issue number 0) in the final tick's frame: a replay cut at a record boundary then
    // lacks it, and tells it ends early.
    const int32_t finalTick = mFinalTick ? *mFinalTick : mResult.BattleFinishTime / 100;
    // A negative final tick counts as 0, so the end record then names frame 0.
    stream.WriteUInt16(static_cast<uint16_t>(std::max(0, finalTick) / Const::TickPerFrame));
    stream.WriteUInt16(0);
    return blob;
}

}  // namespace Torka
