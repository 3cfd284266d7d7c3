/*
 * Guards reads from an LBufferStream, so that truncated input ends in a FormatError and not in a
 * read past the data. The fixed-width readers pass their size to Need, which compares it with what
 * Left finds and reports a shortage through Fail; the stream is read only after that. VarUInt and
 * String cannot know their size beforehand: VarUInt looks ahead for its last byte, and String
 * takes its byte count through VarUInt, then goes back and lets the stream read the whole field.
 */
#include "Scripts/Share/CheckedRead.h"

#include "Externals/OstrelLib/LErrors.h"

#include <fmt/format.h>

namespace Torka::CheckedRead {

using OstrelLib::LBufferStream;

void Fail(int32_t at, std::string_view field, std::string_view what)
{
    throw OstrelLib::FormatError(fmt::format("{} at byte {}: {}", field, at, what));
}

namespace {
// The bytes from the position to the end of the window (and of the array); 0 outside them.
int64_t Left(const LBufferStream& stream)
{
    // The sum is done in 64 bits so that a large offset plus length cannot overflow int32_t. The
    // nearer of the two ends counts: with offset 4, length 10, an array of 12 bytes and position
    // 9, the window ends at 14 but the array at 12, so 3 bytes are left.
    const int64_t end = int64_t{stream.Offset()} + stream.Length();
    const int64_t arrayEnd = static_cast<int64_t>(stream.Buffer().size());
    const int64_t left = (end < arrayEnd ? end : arrayEnd) - stream.Pos();
    // A position before the window or beyond its end gives 0, so callers never compare with, or
    // print, a negative number of bytes.
    return stream.Pos() < stream.Offset() || left < 0 ? 0 : left;
}
}  // namespace

// A count equal to what is left passes. The position does not move, so a caller can ask again with
// a larger count, as VarUInt does.
void Need(const LBufferStream& stream, int32_t count, std::string_view field)
{
    const int64_t left = Left(stream);
    if (left < count)
        Fail(stream.Pos(), field,
             fmt::format("cut off: {} byte{} needed, {} left", count, count == 1 ? "" : "s", left));
}

uint8_t U8(LBufferStream& stream, std::string_view field)
{
    Need(stream, 1, field);
    return stream.ReadUInt8();
}

int8_t I8(LBufferStream& stream, std::string_view field)
{
    Need(stream, 1, field);
    return stream.ReadInt8();
}

uint16_t U16(LBufferStream& stream, std::string_view field)
{
    Need(stream, 2, field);
    return stream.ReadUInt16();
}

int16_t I16(LBufferStream& stream, std::string_view field)
{
    Need(stream, 2, field);
    return stream.ReadInt16();
}

int32_t I32(LBufferStream& stream, std::string_view field)
{
    Need(stream, 4, field);
    return stream.ReadInt();
}

int64_t I64(LBufferStream& stream, std::string_view field)
{
    Need(stream, 8, field);
    return stream.ReadInt64();
}

bool Bool(LBufferStream& stream, std::string_view field)
{
    Need(stream, 1, field);
    return stream.ReadBool();
}

uint32_t VarUInt(LBufferStream& stream, std::string_view field)
{
    const int32_t at = stream.Pos();
    // Every byte but the last has bit 7 set: find the last one inside the window before reading.
    for (int32_t n = 1;; ++n) {
        // The position stays at `at` during the whole scan, so each round asks for one byte more,
        // and Need has vouched for the byte at + n - 1 before it is looked at. For the bytes 0x96
        // 0x01 the first has bit 7 set and the second has not, so the scan ends at n = 2.
        Need(stream, n, field);
        if ((stream.Buffer()[static_cast<std::size_t>(at + n - 1)] & 0x80) == 0)
            break;
        if (n > 10)
            Fail(at, field, "a variable-length number longer than 10 bytes");
    }
    return stream.ReadVarUInt();
}

std::string String(LBufferStream& stream, std::string_view field)
{
    const int32_t at = stream.Pos();
    const uint32_t count = VarUInt(stream, field);
    // The count has been read by now, so Left covers the text bytes alone. A count of 5 with 3
    // bytes behind it fails here, and the error gives the offset of the count, where the field
    // starts.
    if (count > Left(stream))
        Fail(at, field, fmt::format("cut off: a text of {} bytes, {} left", count, Left(stream)));
    // ReadString reads the byte count itself, so the position must return to it; otherwise the
    // first bytes of the text would be taken for the count.
    stream.SetPos(at);
    return stream.ReadString();
}

}  // namespace Torka::CheckedRead
