// Writing commands in the packed form LBufferStreamExt::ReadCmdData reads, for drivers and tools
// that feed a battle as a network or replay stream would.
#pragma once

#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Share/CmdData.h"

#include <cstdint>
#include <vector>

namespace Torka::CmdDataWriter {

// The position byte pair that reads back nearest to `pos` (each axis clamped to the field).
void WritePos(OstrelLib::LBufferStream& stream, const OstrelLib::DVector2& pos);

// The packed command: the ExtData prefix when needed, the flags byte, the position, the marked
// actor's key when there is one and the direction. ArgumentError for a value the packing cannot
// carry (ItemIndex outside 0..3, EntranceIndex outside 0..15, ExtData outside 0..63).
void WriteCmdData(OstrelLib::LBufferStream& stream, const CmdData& cmd);

// Issue number of a command given at `tick` by `playerIndex`: tick << 3 | player. ArgumentError
// when it does not fit 16 bits or would be 0 (which ends a frame stream).
int32_t IssueNumber(int32_t tick, int32_t playerIndex);

// One frame record: u16 frame, u16 issue number, the packed command.
std::vector<uint8_t> FrameRecord(int32_t frame, int32_t issueNum, const CmdData& cmd);

}  // namespace Torka::CmdDataWriter
