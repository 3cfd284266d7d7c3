// The battle's own records on a byte stream: account ids, command codes, field positions, directions,
// packed commands and skin lists. The readers check every byte against the stream's window and fail
// with a FormatError naming the field and its byte offset when a record is cut off.
#pragma once

#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Share/CmdData.h"
#include "Scripts/Share/SystemRecords.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Torka::LBufferStreamExt {

// Exactly 10 bytes, each taken as one character, without a length.
std::string ReadAccountId(OstrelLib::LBufferStream& stream);
// The id's 10 characters, one byte each. ArgumentError naming the id when it is not 10 ASCII characters.
void WriteAccountId(OstrelLib::LBufferStream& stream, std::string_view id);

// The room a made match or a friendly battle start hands over: i32 RoomId, i64 UdpAddr, i32 StartTime,
// i8 PlayerIndex (sign-extended), u16 Secret, byte array MatchInfo.
BattleRoomInfo ReadBattleRoomInfo(OstrelLib::LBufferStream& stream);
void WriteBattleRoomInfo(OstrelLib::LBufferStream& stream, const BattleRoomInfo& info);

// One byte: a datagram's command code (the battle rooms give it its meaning).
uint8_t ReadCmd(OstrelLib::LBufferStream& stream);
void WriteCmd(OstrelLib::LBufferStream& stream, uint8_t cmd);

// A field position as one byte per axis, spread over the 26 x 48 field units: byte 0 reads as -13
// (-24), byte 255 as +13 (+24).
OstrelLib::DVector2 ReadPos(OstrelLib::LBufferStream& stream);
// Per axis, on the raw values with 32-bit wrap-around: q = raw / extent + 32768, byte =
// clamp((q x 255 + 32768) >> 16, 0, 255); a position off the field goes to the nearest edge.
void WritePos(OstrelLib::LBufferStream& stream, const OstrelLib::DVector2& pos);

// A direction as the raw 16-bit angle.
OstrelLib::fixangle ReadDir(OstrelLib::LBufferStream& stream);
void WriteDir(OstrelLib::LBufferStream& stream, OstrelLib::fixangle dir);

// One packed command: an optional prefix byte (0xC0 | ExtData) when the first byte is 0xC0 or more,
// the flags byte (bit 7 skill, bit 6 a marked actor follows, bits 4-5 ItemIndex, bits 0-3
// EntranceIndex), the position, the marked actor's key when flagged, and the direction. The player
// index is the low 3 bits of the issue number.
CmdData ReadCmdData(OstrelLib::LBufferStream& stream, int32_t issueNum);
// The same form. Only the low 6 bits of ExtData, 2 of ItemIndex and 4 of EntranceIndex travel; a skill
// with a marked actor, whose flags byte is 0xC0 or more, always gets the prefix so that its flags byte
// is never read as one.
void WriteCmdData(OstrelLib::LBufferStream& stream, const CmdData& data);

// A u8 count and that many VarUInt skin ids; the reader gives an empty list for count 0.
std::vector<int32_t> ReadSkinList(OstrelLib::LBufferStream& stream);
// A missing list is written as count 0. ArgumentError for more than 255 skins.
void WriteSkinList(OstrelLib::LBufferStream& stream, const std::optional<std::vector<int32_t>>& skinList);
void WriteSkinList(OstrelLib::LBufferStream& stream, const std::vector<int32_t>& skinList);

}  // namespace Torka::LBufferStreamExt
