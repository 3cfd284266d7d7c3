// Frame records for drivers and tools that feed a battle as a network or replay stream would. The
// packed command itself is LBufferStreamExt::WriteCmdData.
#pragma once

#include "Scripts/Share/CmdData.h"

#include <cstdint>
#include <vector>

namespace Torka::CmdDataWriter {

// Issue number of a command given at `tick` by `playerIndex`: tick << 3 | player. ArgumentError
// when it does not fit 16 bits or would be 0 (which ends a frame stream).
int32_t IssueNumber(int32_t tick, int32_t playerIndex);

// One frame record: u16 frame, u16 issue number, the packed command. ArgumentError for a value the
// packing would cut (ItemIndex outside 0..3, EntranceIndex outside 0..15, ExtData outside 0..63), so
// that what a tool writes reads back as it was given.
std::vector<uint8_t> FrameRecord(int32_t frame, int32_t issueNum, const CmdData& cmd);

}  // namespace Torka::CmdDataWriter
