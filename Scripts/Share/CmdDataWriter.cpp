#include "Scripts/Share/CmdDataWriter.h"

#include "Externals/OstrelLib/LErrors.h"

#include <fmt/format.h>

namespace Torka::CmdDataWriter {

using OstrelLib::fixfloat;

namespace {

// Raw coordinate that a byte reads as on an axis `extent` field units long (as ReadPos decodes it).
int64_t AxisValue(int32_t byte, int32_t extent)
{
    return int64_t{extent} * ((int64_t{byte} * 65536) / 255 - 32768);
}

uint8_t NearestByte(fixfloat value, int32_t extent)
{
    int32_t best = 0;
    int64_t bestDistance = -1;
    for (int32_t b = 0; b < 256; ++b) {
        const int64_t d = AxisValue(b, extent) - int64_t{value.RawValue()};
        const int64_t distance = d < 0 ? -d : d;
        if (bestDistance < 0 || distance < bestDistance) {
            best = b;
            bestDistance = distance;
        }
    }
    return static_cast<uint8_t>(best);
}

void CheckRange(const char* name, int32_t value, int32_t max)
{
    if (value < 0 || value > max)
        throw OstrelLib::ArgumentError(fmt::format("CmdData: {} {} is outside 0..{}", name, value, max));
}

}  // namespace

void WritePos(OstrelLib::LBufferStream& stream, const OstrelLib::DVector2& pos)
{
    stream.WriteUInt8(NearestByte(pos.X, 26));
    stream.WriteUInt8(NearestByte(pos.Y, 48));
}

void WriteCmdData(OstrelLib::LBufferStream& stream, const CmdData& cmd)
{
    CheckRange("ItemIndex", cmd.ItemIndex, 3);
    CheckRange("EntranceIndex", cmd.EntranceIndex, 15);
    CheckRange("ExtData", cmd.ExtData, 63);
    int32_t flags = (cmd.ItemIndex << 4) | cmd.EntranceIndex;
    if (cmd.IsSkill)
        flags |= 0x80;
    if (cmd.MarkActorIndex != 0)
        flags |= 0x40;
    // A flags byte of 0xC0 or more would read as the prefix, so the prefix is written then as well.
    if (cmd.ExtData != 0 || flags >= 0xC0)
        stream.WriteUInt8(0xC0 | cmd.ExtData);
    stream.WriteUInt8(flags);
    WritePos(stream, cmd.TargetPos);
    if (cmd.MarkActorIndex != 0)
        stream.WriteInt(cmd.MarkActorIndex);
    stream.WriteInt16(static_cast<int16_t>(cmd.Dir.RawValue()));
}

int32_t IssueNumber(int32_t tick, int32_t playerIndex)
{
    CheckRange("PlayerIndex", playerIndex, 7);
    if (tick < 0 || tick > 0xFFFF >> 3)
        throw OstrelLib::ArgumentError(
            fmt::format("CmdData: issue tick {} is outside 0..{}", tick, 0xFFFF >> 3));
    const int32_t issue = (tick << 3) | playerIndex;
    if (issue == 0)
        throw OstrelLib::ArgumentError("CmdData: player 0 cannot issue a command at tick 0");
    return issue;
}

std::vector<uint8_t> FrameRecord(int32_t frame, int32_t issueNum, const CmdData& cmd)
{
    CheckRange("frame", frame, 0xFFFF);
    CheckRange("issue number", issueNum, 0xFFFF);
    std::vector<uint8_t> bytes(16);
    OstrelLib::LBufferStream stream(bytes);
    stream.WriteUInt16(static_cast<uint16_t>(frame));
    stream.WriteUInt16(static_cast<uint16_t>(issueNum));
    WriteCmdData(stream, cmd);
    bytes.resize(static_cast<std::size_t>(stream.Pos()));
    return bytes;
}

}  // namespace Torka::CmdDataWriter
