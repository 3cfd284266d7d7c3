// Reading the battle's own records from a byte stream.
#pragma once

#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Share/CmdData.h"

#include <cstdint>

namespace Torka::LBufferStreamExt {

// One packed command: an optional prefix byte (0xC0 | ExtData) when the first byte is 0xC0 or more,
// the flags byte (bit 7 skill, bit 6 a marked actor follows, bits 4-5 ItemIndex, bits 0-3
// EntranceIndex), the position, the marked actor's key when flagged, and the direction. The player
// index is the low 3 bits of the issue number.
CmdData ReadCmdData(OstrelLib::LBufferStream& stream, int32_t issueNum);

// A field position as one byte per axis, spread over the 26 x 48 field units: byte 0 reads as -13
// (-24), byte 255 as +13 (+24).
OstrelLib::DVector2 ReadPos(OstrelLib::LBufferStream& stream);

// A direction as the raw 16-bit angle.
OstrelLib::fixangle ReadDir(OstrelLib::LBufferStream& stream);

}  // namespace Torka::LBufferStreamExt
