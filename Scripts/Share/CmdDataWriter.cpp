/*
 * Builds the bytes of single frame records and the issue numbers that go into them. A caller gets
 * the number from IssueNumber and hands it to FrameRecord together with the frame and the command.
 * Both refuse a value outside the checked ranges with an ArgumentError before anything is packed,
 * because a cut value would read back as a different command.
 */
#include "Scripts/Share/CmdDataWriter.h"

#include "Externals/OstrelLib/LBufferStream.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Share/BattleCmd.h"
#include "Scripts/Share/LBufferStreamExt.h"

#include <fmt/format.h>

namespace Torka::CmdDataWriter {

namespace {

// Both ends are allowed: with max 3, the values 0 and 3 pass while -1 and 4 throw.
void CheckRange(const char* name, int32_t value, int32_t max)
{
    if (value < 0 || value > max)
        throw OstrelLib::ArgumentError(fmt::format("CmdData: {} {} is outside 0..{}", name, value, max));
}

}  // namespace

int32_t IssueNumber(int32_t tick, int32_t playerIndex)
{
    // The player takes the low three bits of the issue number, so 7 is the highest index that does
    // not spill into the tick.
    CheckRange("PlayerIndex", playerIndex, 7);
    if (tick < 0 || tick > Torka::IssueNumber::MaxSendTick)
        throw OstrelLib::ArgumentError(
            fmt::format("CmdData: issue tick {} is outside 0..{}", tick, Torka::IssueNumber::MaxSendTick));
    // Tick 5 and player 2 give 5 << 3 | 2 = 42.
    const int32_t issue = Torka::IssueNumber::Make(tick, playerIndex);
    // Only tick 0 with player 0 comes to 0; player 1 at tick 0 gives 1 and is accepted.
    if (issue == 0)
        throw OstrelLib::ArgumentError("CmdData: player 0 cannot issue a command at tick 0");
    return issue;
}

std::vector<uint8_t> FrameRecord(int32_t frame, int32_t issueNum, const CmdData& cmd)
{
    CheckRange("frame", frame, 0xFFFF);
    CheckRange("issue number", issueNum, 0xFFFF);
    CheckRange("ItemIndex", cmd.ItemIndex, 3);
    CheckRange("EntranceIndex", cmd.EntranceIndex, 15);
    CheckRange("ExtData", cmd.ExtData, 63);
    // The 16 bytes are working space: the frame and the issue number take 4, which leaves 12 for
    // the packed command. A longer packing needs a larger buffer here.
    std::vector<uint8_t> bytes(16);
    OstrelLib::LBufferStream stream(bytes);
    stream.WriteUInt16(static_cast<uint16_t>(frame));
    stream.WriteUInt16(static_cast<uint16_t>(issueNum));
    LBufferStreamExt::WriteCmdData(stream, cmd);
    // Cuts the unused tail, so that the next record can follow directly after the last byte
    // written.
    bytes.resize(static_cast<std::size_t>(stream.Pos()));
    return bytes;
}

}  // namespace Torka::CmdDataWriter
