// Reads of records that come from other players (replays, deck codes, match information): every read
// is checked against the end of the stream's window first, and a record that is cut off or holds a
// value no reader accepts fails with a FormatError "<field> at byte <offset>: <what>", the offset being
// the stream position where the field starts.
#pragma once

#include "Externals/OstrelLib/LBufferStream.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Torka::CheckedRead {

// Throws FormatError "<field> at byte <at>: <what>".
[[noreturn]] void Fail(int32_t at, std::string_view field, std::string_view what);

// Fails unless `count` bytes remain in the window from the position.
void Need(const OstrelLib::LBufferStream& stream, int32_t count, std::string_view field);

uint8_t U8(OstrelLib::LBufferStream& stream, std::string_view field);
int8_t I8(OstrelLib::LBufferStream& stream, std::string_view field);
uint16_t U16(OstrelLib::LBufferStream& stream, std::string_view field);
int16_t I16(OstrelLib::LBufferStream& stream, std::string_view field);
int32_t I32(OstrelLib::LBufferStream& stream, std::string_view field);
int64_t I64(OstrelLib::LBufferStream& stream, std::string_view field);
bool Bool(OstrelLib::LBufferStream& stream, std::string_view field);
// A VarUInt whose last byte lies inside the window, truncated to 32 bits as LBufferStream reads it.
uint32_t VarUInt(OstrelLib::LBufferStream& stream, std::string_view field);
// A VarUInt byte count and that many UTF-8 bytes, all inside the window.
std::string String(OstrelLib::LBufferStream& stream, std::string_view field);

}  // namespace Torka::CheckedRead
