/*
 * Reads and writes numbers, texts and byte arrays at a moving position in one array, which is
 * either the caller's memory or one the stream grew itself. Sequential calls get their bytes from
 * Take, which checks the range and advances mPos; the wider formats are built from the narrower
 * ones. Writing does not grow the array, so ExpandBuffer has to make room first. ExtractBuffer
 * then copies out what lies between mOffset and mPos.
 */
#include "Externals/OstrelLib/LBufferStream.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LUtf.h"

#include <utf8.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <limits>

namespace OstrelLib {

namespace {

constexpr int64_t kMaxArray = std::numeric_limits<int32_t>::max();

// The end address counts as inside, so an empty span at the end of the grown array does not cause
// that array to be freed.
bool PointsInto(std::span<const uint8_t> part, const std::vector<uint8_t>& whole)
{
    return !whole.empty() && part.data() >= whole.data() && part.data() <= whole.data() + whole.size();
}

}  // namespace

// Each thread has one stream, and a further call on the same thread repoints the stream that
// earlier callers still hold. The bytes are not copied, so buffer must outlive the use.
LBufferStream& LBufferStream::GetThreadBuffer(std::span<uint8_t> buffer)
{
    thread_local LBufferStream stream;
    stream.ResetBuffer(buffer);
    return stream;
}

void LBufferStream::SetBuffer(std::span<uint8_t> buffer, int32_t offset, int32_t length)
{
    // Tested before a member changes, so a refused array leaves the stream as it was.
    if (static_cast<int64_t>(buffer.size()) > kMaxArray)
        throw ArgumentError("byte stream: an array of " + std::to_string(buffer.size()) +
                            " bytes is longer than a stream can address");
    // The array this stream grew lives until the stream is pointed at another one.
    if (!PointsInto(buffer, mOwned))
        std::vector<uint8_t>().swap(mOwned);
    mBuf = buffer;
    mHasBuffer = true;
    mOffset = offset;
    mLength = length;
    mPos = offset;
}

void LBufferStream::ResetBuffer(std::span<uint8_t> buffer)
{
    // The clamp only keeps the cast in range; SetBuffer still sees the full span and refuses one
    // that is too long.
    SetBuffer(buffer, 0, static_cast<int32_t>(std::min<std::size_t>(buffer.size(), kMaxArray)));
}

// Rewinds over the same array with its bytes kept. An offset given to SetBuffer is dropped, and
// the stream covers the array from index 0.
void LBufferStream::ResetBuffer()
{
    mOffset = 0;
    mLength = static_cast<int32_t>(mBuf.size());
    mPos = 0;
}

// Afterwards Take, WriteAt, ExpandBuffer and ExtractBuffer raise NullReferenceError until a new
// array is set. mHasBuffer is what tells no array from an empty one.
void LBufferStream::Clear()
{
    mBuf = {};
    mHasBuffer = false;
    std::vector<uint8_t>().swap(mOwned);
    mOffset = mLength = mPos = 0;
}

// Returns the address of the next count bytes and moves past them. The limit is the end of the
// whole array, not mLength. A failed call leaves mPos alone: in an array of 10 at position 8, a
// count of 2 moves to 10, while 3 throws and stays at 8.
uint8_t* LBufferStream::Take(int64_t count)
{
    if (!mHasBuffer)
        throw NullReferenceError("byte stream: no array");
    const int64_t pos = mPos;
    if (pos < 0 || count < 0 || pos + count > static_cast<int64_t>(mBuf.size()))
        throw OutOfRangeError("byte stream: " + std::to_string(count) + " bytes at index " +
                              std::to_string(pos) + " lie outside the array of " +
                              std::to_string(mBuf.size()) + " bytes");
    mPos = Wrap(pos + count);
    return mBuf.data() + pos;
}

// Overwrites one byte without moving mPos. pos counts from mOffset: with offset 4, pos 2 is array
// index 6.
void LBufferStream::WriteAt(int32_t pos, uint8_t value)
{
    if (!mHasBuffer)
        throw NullReferenceError("byte stream: no array");
    const int64_t index = int64_t{mOffset} + pos;
    if (index < 0 || index >= static_cast<int64_t>(mBuf.size()))
        throw OutOfRangeError("byte stream: index " + std::to_string(index) + " lies outside the array of " +
                              std::to_string(mBuf.size()) + " bytes");
    mBuf[static_cast<std::size_t>(index)] = value;
}

// Makes room for count bytes from mPos on. After growth the stream works on its own copy, so later
// writes no longer reach the caller's array, and addresses obtained from Take before are stale.
void LBufferStream::ExpandBuffer(int32_t count)
{
    if (!mHasBuffer)
        throw NullReferenceError("byte stream: no array");
    const int64_t need = int64_t{mPos} + count;
    const auto size = static_cast<int64_t>(mBuf.size());
    if (size >= need)
        return;
    if (need > kMaxArray)
        throw OutOfRangeError("byte stream: cannot grow the array to " + std::to_string(need) + " bytes");
    // Doubles unless more is needed: with size 100 and position 90, a count of 20 gives 200 bytes
    // and a count of 200 gives 290.
    const int64_t newSize = std::max(need, std::min(2 * size, kMaxArray));
    std::vector<uint8_t> grown(static_cast<std::size_t>(newSize));
    std::copy(mBuf.begin(), mBuf.end(), grown.begin());
    // mBuf may be a view of the old mOwned, so the copy has to be finished before that array is
    // replaced, and mBuf is pointed at the new one only afterwards.
    mOwned = std::move(grown);
    mBuf = mOwned;
    mLength = Wrap(newSize - mOffset);
}

// Copies the bytes passed so far, not mLength of them: offset 4 and position 10 give 6 bytes. The
// position stays.
std::vector<uint8_t> LBufferStream::ExtractBuffer() const
{
    if (!mHasBuffer)
        throw NullReferenceError("byte stream: no array");
    const int64_t count = int64_t{mPos} - mOffset;
    if (mOffset < 0 || count < 0 || mOffset + count > static_cast<int64_t>(mBuf.size()))
        throw OutOfRangeError("byte stream: the bytes from " + std::to_string(mOffset) + " to " +
                              std::to_string(mPos) + " are not a range of the array");
    const auto first = mBuf.begin() + mOffset;
    return std::vector<uint8_t>(first, first + count);
}

// Fixed widths: byte 0 is the least significant.

int32_t LBufferStream::ReadInt()
{
    return static_cast<int32_t>(ReadUInt());
}
void LBufferStream::WriteInt(int32_t value)
{
    WriteUInt(static_cast<uint32_t>(value));
}

uint32_t LBufferStream::ReadUInt()
{
    const uint8_t* p = Take(4);
    // Shifting makes the result independent of the machine's byte order: 78 56 34 12 reads as
    // 0x12345678.
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

void LBufferStream::WriteUInt(uint32_t value)
{
    uint8_t* p = Take(4);
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<uint8_t>(value >> (8 * i));
}

int16_t LBufferStream::ReadInt16()
{
    return static_cast<int16_t>(ReadUInt16());
}
void LBufferStream::WriteInt16(int16_t value)
{
    WriteUInt16(static_cast<uint16_t>(value));
}

uint16_t LBufferStream::ReadUInt16()
{
    const uint8_t* p = Take(2);
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

void LBufferStream::WriteUInt16(uint16_t value)
{
    uint8_t* p = Take(2);
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

int8_t LBufferStream::ReadInt8()
{
    return static_cast<int8_t>(ReadUInt8());
}
void LBufferStream::WriteInt8(int32_t value)
{
    WriteUInt8(value);
}
uint8_t LBufferStream::ReadUInt8()
{
    return *Take(1);
}
// Only the low byte is kept: 300 writes 44, and -1 writes 255.
void LBufferStream::WriteUInt8(int32_t value)
{
    *Take(1) = static_cast<uint8_t>(value);
}

int64_t LBufferStream::ReadInt64()
{
    return static_cast<int64_t>(ReadUInt64());
}
void LBufferStream::WriteInt64(int64_t value)
{
    WriteUInt64(static_cast<uint64_t>(value));
}

uint64_t LBufferStream::ReadUInt64()
{
    // The low half needs its own statement, because the operands of | have no fixed order of
    // evaluation. The halves are taken separately, so if only the second fails, the position has
    // already moved by 4.
    const uint64_t low = ReadUInt();
    return low | uint64_t{ReadUInt()} << 32;
}

void LBufferStream::WriteUInt64(uint64_t value)
{
    WriteUInt(static_cast<uint32_t>(value));
    WriteUInt(static_cast<uint32_t>(value >> 32));
}

bool LBufferStream::ReadBool()
{
    return ReadUInt8() != 0;
}
void LBufferStream::WriteBool(bool value)
{
    WriteUInt8(value ? 1 : 0);
}
float LBufferStream::ReadFloat()
{
    return std::bit_cast<float>(ReadUInt());
}
void LBufferStream::WriteFloat(float value)
{
    WriteUInt(std::bit_cast<uint32_t>(value));
}
double LBufferStream::ReadDouble()
{
    return std::bit_cast<double>(ReadUInt64());
}
void LBufferStream::WriteDouble(double value)
{
    WriteUInt64(std::bit_cast<uint64_t>(value));
}

// Variable-length integers.

uint64_t LBufferStream::ReadVarUInt64()
{
    // Seven bits per byte, highest group first, with the top bit set while more follow: 0x82 0x2C
    // is 2 * 128 + 44 = 300.
    uint8_t b = ReadUInt8();
    uint64_t value = b & 0x7F;
    while (b & 0x80) {
        b = ReadUInt8();
        value = value << 7 | (b & 0x7F);
    }
    return value;
}

// Keeps the low 32 bits of the number read, so 2^32 + 5 comes back as 5.
uint32_t LBufferStream::ReadVarUInt()
{
    return static_cast<uint32_t>(ReadVarUInt64());
}

void LBufferStream::WriteVarUInt(uint64_t value)
{
    // Zero has to take this path, since the loop below would produce no group for it.
    if (value < 128) {
        WriteUInt8(static_cast<int32_t>(value));
        return;
    }
    // 64 bits in groups of seven need at most ten.
    uint8_t groups[10];
    int n = 0;
    for (uint64_t v = value; v != 0; v >>= 7)
        groups[n++] = static_cast<uint8_t>(v & 0x7F);
    // Taking all bytes at once means that a number that does not fit is not written in part. The
    // groups were collected lowest first, so they are stored in reverse.
    uint8_t* p = Take(n);
    for (int i = 0; i < n; ++i)
        p[i] = static_cast<uint8_t>(groups[n - 1 - i] | (i + 1 < n ? 0x80 : 0));
}

int64_t LBufferStream::ReadVarSInt64()
{
    const uint64_t u = ReadVarUInt64();
    // Bit 0 is the sign and the rest the magnitude: 6 reads as 3 and 7 as -3.
    const auto magnitude = static_cast<int64_t>(u >> 1);  // at most 2^63 - 1, so negating is safe
    return (u & 1) ? -magnitude : magnitude;
}

int32_t LBufferStream::ReadVarSInt()
{
    return static_cast<int32_t>(static_cast<uint64_t>(ReadVarSInt64()));
}

void LBufferStream::WriteVarSInt(int64_t value)
{
    const uint64_t twice = static_cast<uint64_t>(value) << 1;
    // For a negative value the unsigned subtraction wraps to 2 * |value| + 1, so -3 writes 7. This
    // is not the usual zigzag code, which would give 5.
    WriteVarUInt(value >= 0 ? twice : 1 - twice);
}

// Texts and byte arrays.

int32_t LBufferStream::ReadCount()
{
    // The count is held against the bytes left in the array before callers allocate for it. On
    // failure the position is already past the count.
    const uint32_t count = ReadVarUInt();
    if (count > static_cast<uint32_t>(kMaxArray))
        throw ArgumentError("byte stream: negative count " + std::to_string(static_cast<int32_t>(count)));
    if (int64_t{mPos} + count > static_cast<int64_t>(mBuf.size()))
        throw ArgumentError("byte stream: a count of " + std::to_string(count) + " at index " +
                            std::to_string(mPos) + " runs past the array of " + std::to_string(mBuf.size()) +
                            " bytes");
    return static_cast<int32_t>(count);
}

std::string LBufferStream::ReadString()
{
    // The count is in bytes of UTF-8, not in characters.
    const int32_t count = ReadCount();
    if (count == 0)
        return {};
    const auto* p = reinterpret_cast<const char*>(Take(count));
    return LUtf::SanitizeUtf8(std::string_view(p, static_cast<std::size_t>(count)));
}

void LBufferStream::WriteString(std::string_view text)
{
    if (text.empty()) {
        WriteVarUInt(0);
        return;
    }
    // The count must be that of the sanitized text, because those are the bytes that follow it.
    const std::string valid = LUtf::SanitizeUtf8(text);
    WriteVarUInt(valid.size());
    WriteRawBytes(std::span(reinterpret_cast<const uint8_t*>(valid.data()), valid.size()));
}

std::vector<uint8_t> LBufferStream::ReadByteArray()
{
    const int32_t count = ReadCount();
    const uint8_t* p = Take(count);
    // A copy, so later writes to the stream do not change it.
    return std::vector<uint8_t>(p, p + count);
}

void LBufferStream::WriteByteArray(std::span<const uint8_t> bytes)
{
    WriteVarUInt(bytes.size());
    WriteRawBytes(bytes);
}

LGuid LBufferStream::ReadGuid()
{
    const uint8_t* p = Take(LGuid::kSize);
    return LGuid::FromBytes(std::span(p, LGuid::kSize));
}

void LBufferStream::WriteGuid(const LGuid& guid)
{
    // No count goes first; the reader takes the fixed LGuid::kSize.
    WriteRawBytes(guid.ToByteArray());
}

std::vector<uint8_t> LBufferStream::ReadRawBytes(int32_t count)
{
    if (count < 0)
        throw ArgumentError("byte stream: negative count " + std::to_string(count));
    const uint8_t* p = Take(count);
    return std::vector<uint8_t>(p, p + count);
}

void LBufferStream::WriteRawBytes(std::span<const uint8_t> bytes)
{
    // Returns before Take, so writing nothing succeeds even without an array.
    if (bytes.empty())
        return;
    // memmove, because the source may overlap the stream's own array.
    std::memmove(Take(static_cast<int64_t>(bytes.size())), bytes.data(), bytes.size());
}

void LBufferStream::WriteRawBytes(std::span<const uint8_t> bytes, int32_t startIndex, int32_t count)
{
    // Must come before subspan, whose behaviour is undefined outside the range. The 64-bit sum
    // cannot overflow.
    if (startIndex < 0 || count < 0 || int64_t{startIndex} + count > static_cast<int64_t>(bytes.size()))
        throw ArgumentError("byte stream: " + std::to_string(count) + " bytes from index " +
                            std::to_string(startIndex) + " are not a range of the source");
    WriteRawBytes(bytes.subspan(static_cast<std::size_t>(startIndex), static_cast<std::size_t>(count)));
}

std::string LBufferStream::ReadAsciiString(int32_t count)
{
    if (count < 0)
        throw ArgumentError("byte stream: negative count " + std::to_string(count));
    const uint8_t* p = Take(count);
    std::string text;
    text.reserve(static_cast<std::size_t>(count));
    // Each byte is taken as code point 0 to 255 and appended as UTF-8, so 0xE9 becomes two bytes
    // and the text can be longer than count.
    for (int32_t i = 0; i < count; ++i)
        utf8::append(p[i], std::back_inserter(text));
    return text;
}

void LBufferStream::WriteAsciiString(std::string_view text)
{
    // Writes one byte per UTF-16 unit, its low half: U+0141 becomes 0x41. No count is stored, so
    // the reader has to know the number of units, which can differ from text.size().
    const std::u16string units = LUtf::ToUtf16(text);
    uint8_t* p = Take(static_cast<int64_t>(units.size()));
    for (std::size_t i = 0; i < units.size(); ++i)
        p[i] = static_cast<uint8_t>(units[i]);
}

// LBuffer

void LBuffer::Copy(std::span<const uint8_t> src, int32_t srcOffset, std::span<uint8_t> dest,
                   int32_t destOffset, int32_t count)
{
    // A zero or negative count does nothing, and the offsets are then not checked.
    if (count < 1)
        return;
    const auto inside = [&](std::size_t size, int32_t offset) {
        return offset >= 0 && int64_t{offset} + count <= static_cast<int64_t>(size);
    };
    if (!inside(src.size(), srcOffset) || !inside(dest.size(), destOffset))
        throw ArgumentError("LBuffer.Copy: " + std::to_string(count) + " bytes from " +
                            std::to_string(srcOffset) + " of " + std::to_string(src.size()) + " to " +
                            std::to_string(destOffset) + " of " + std::to_string(dest.size()) +
                            " lie outside an array");
    // Both ranges have passed by now, so a refused copy changes nothing; memmove allows them to
    // overlap.
    std::memmove(dest.data() + destOffset, src.data() + srcOffset, static_cast<std::size_t>(count));
}

void LBuffer::Copy(std::span<const uint8_t> src, std::span<uint8_t> dest)
{
    // Copies as much as both sides hold: 10 bytes into 4 copies 4.
    Copy(src, 0, dest, 0, static_cast<int32_t>(std::min<std::size_t>({src.size(), dest.size(), kMaxArray})));
}

void LBuffer::Copy(std::span<const uint8_t> src, std::span<uint8_t> dest, int32_t count)
{
    Copy(src, 0, dest, 0, count);
}

}  // namespace OstrelLib
