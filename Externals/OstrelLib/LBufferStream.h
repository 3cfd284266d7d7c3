// The binary form of everything sent or stored as bytes: a cursor over a window of a byte array that
// the caller owns. Numbers are little-endian, floats travel as their IEEE 754 bits, texts as UTF-8
// behind a VarUInt byte count.
//
// Bounds: every access is checked against the array (never the window, so a reader that must stop
// at the end of a message tests HaveData / Remain / Eof); an index outside the array throws
// OutOfRangeError, a stream without an array NullReferenceError, a bad text or byte-array count
// ArgumentError. Nothing is read or written outside the array. After a failed operation the
// position is unspecified and the stream is not used further.
#pragma once

#include "Externals/OstrelLib/LGuid.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace OstrelLib {

class LBufferStream
{
public:
    // No array; offset, length and position 0.
    LBufferStream() = default;
    // The whole array: offset 0, length = its size, position 0.
    explicit LBufferStream(std::span<uint8_t> buffer) { ResetBuffer(buffer); }
    // The window (offset, length) of `buffer`, position = offset. Nothing is checked here.
    LBufferStream(std::span<uint8_t> buffer, int32_t offset, int32_t length)
    {
        SetBuffer(buffer, offset, length);
    }

    // A stream refers to its array, and after ExpandBuffer may own it, so it is not copied.
    LBufferStream(const LBufferStream&) = delete;
    LBufferStream& operator=(const LBufferStream&) = delete;
    LBufferStream(LBufferStream&&) noexcept = default;
    LBufferStream& operator=(LBufferStream&&) noexcept = default;

    // The calling thread's shared stream, re-pointed at the whole of `buffer`. Every call re-points
    // it, so a caller finishes with it before calling again on the same thread.
    static LBufferStream& GetThreadBuffer(std::span<uint8_t> buffer);

    void SetBuffer(std::span<uint8_t> buffer, int32_t offset, int32_t length);

    // The array read or written (the grown one after ExpandBuffer); empty when there is none.
    std::span<uint8_t> Buffer() const { return mBuf; }
    bool HasBuffer() const { return mHasBuffer; }
    int32_t Offset() const { return mOffset; }
    void SetOffset(int32_t offset) { mOffset = offset; }
    int32_t Length() const { return mLength; }
    void SetLength(int32_t length) { mLength = length; }
    // The position is an absolute index into the array, not relative to the window; it may be set
    // anywhere, also outside the window.
    int32_t Pos() const { return mPos; }
    void SetPos(int32_t pos) { mPos = pos; }

    int32_t EndPos() const { return Wrap(int64_t{mOffset} + mLength); }
    int32_t Remain() const { return Wrap(int64_t{mOffset} + mLength - mPos); }
    // The position has reached the window's end. Spelt Eof: EOF is a macro of the C library.
    bool Eof() const { return int64_t{mPos} >= int64_t{mOffset} + mLength; }
    bool HaveData() const { return !Eof(); }

    void ResetPos() { mPos = mOffset; }
    // The window ends at the position.
    void SetEOF() { mLength = Wrap(int64_t{mPos} - mOffset); }
    // What was written becomes what is read.
    void SetEOFAndReset()
    {
        SetEOF();
        ResetPos();
    }
    // The whole array: offset 0, length = array size, position 0.
    void ResetBuffer();
    // No array; offset, length and position 0.
    void Clear();
    // position += count, unchecked (wraps in 32 bits).
    void AdvancePos(int32_t count) { mPos = Wrap(int64_t{mPos} + count); }
    // Stores one byte at offset + pos (pos relative to the window start) without moving the position.
    void WriteAt(int32_t pos, uint8_t value);
    // Does nothing: writers never grow the array.
    void EnsureBuffer(int32_t /*count*/) {}
    // When position + count bytes do not fit the array, replaces it with an array of
    // max(position + count, 2 x old size) bytes owned by the stream, old bytes at the same indexes,
    // and the window length becomes new size - offset. A span the caller kept of the old array then
    // no longer shows what is written.
    void ExpandBuffer(int32_t count);
    // A new array of the bytes from the window start up to the position.
    std::vector<uint8_t> ExtractBuffer() const;

    int32_t ReadInt();
    void WriteInt(int32_t value);
    uint32_t ReadUInt();
    void WriteUInt(uint32_t value);
    int16_t ReadInt16();
    void WriteInt16(int16_t value);
    uint16_t ReadUInt16();
    void WriteUInt16(uint16_t value);
    int8_t ReadInt8();
    // Writes the low 8 bits.
    void WriteInt8(int32_t value);
    uint8_t ReadUInt8();
    // Writes the low 8 bits.
    void WriteUInt8(int32_t value);
    int64_t ReadInt64();
    void WriteInt64(int64_t value);
    uint64_t ReadUInt64();
    void WriteUInt64(uint64_t value);
    // Any nonzero byte reads as true; true is written as 1.
    bool ReadBool();
    void WriteBool(bool value);
    float ReadFloat();
    void WriteFloat(float value);
    double ReadDouble();
    void WriteDouble(double value);

    // VarUInt: 7-bit groups, most significant group first, bit 7 set on every byte but the last
    // (128 -> 81 00). The reader takes any number of bytes; bits shifted past bit 63 are lost.
    uint64_t ReadVarUInt64();
    // The 64-bit VarUInt truncated to its low 32 bits.
    uint32_t ReadVarUInt();
    // A negative int64 is written as its two's-complement bit pattern (10 bytes).
    void WriteVarUInt(uint64_t value);
    // VarSInt: VarUInt of 2v for v >= 0 and of 1 - 2v for v < 0 (sign in bit 0; not ZigZag).
    // Computed modulo 2^64; the 32-bit reader truncates to 32 bits.
    int32_t ReadVarSInt();
    int64_t ReadVarSInt64();
    void WriteVarSInt(int64_t value);

    // VarUInt byte count, then UTF-8. Malformed UTF-8 is read (and written) with U+FFFD in place of
    // each bad sequence. A count of 0 reads as the empty text.
    std::string ReadString();
    void WriteString(std::string_view text);
    // A null text is written like the empty text.
    template <class T>
    requires std::same_as<T, std::optional<std::string>>
    void WriteString(const T& text) { WriteString(text ? std::string_view(*text) : std::string_view()); }
    // VarUInt count, then the bytes.
    std::vector<uint8_t> ReadByteArray();
    void WriteByteArray(std::span<const uint8_t> bytes);
    // The GUID's 16 bytes in binary GUID order.
    LGuid ReadGuid();
    void WriteGuid(const LGuid& guid);
    std::vector<uint8_t> ReadRawBytes(int32_t count);
    void WriteRawBytes(std::span<const uint8_t> bytes);
    void WriteRawBytes(std::span<const uint8_t> bytes, int32_t startIndex, int32_t count);
    // One byte per character, no prefix: the reader makes each byte the character U+0000 to U+00FF;
    // the writer stores the low 8 bits of each UTF-16 code unit of the text.
    std::string ReadAsciiString(int32_t count);
    void WriteAsciiString(std::string_view text);

private:
    static int32_t Wrap(int64_t v)
    {
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
    }
    void ResetBuffer(std::span<uint8_t> buffer);
    // The array bytes [pos, pos + count), checked; the position then moves past them.
    uint8_t* Take(int64_t count);
    // A text or byte-array count read from the stream, checked against the array.
    int32_t ReadCount();

    std::span<uint8_t> mBuf;
    bool mHasBuffer = false;
    int32_t mOffset = 0;
    int32_t mLength = 0;
    int32_t mPos = 0;
    std::vector<uint8_t> mOwned;  // the array after ExpandBuffer grew it
};

// Byte-range copies.
namespace LBuffer {
// Copies `count` bytes; nothing for count < 1. Both ranges must lie inside their arrays, else
// ArgumentError and nothing is copied. Overlapping ranges copy as if through a temporary.
void Copy(std::span<const uint8_t> src, int32_t srcOffset, std::span<uint8_t> dest, int32_t destOffset,
          int32_t count);
// min(src size, dest size) bytes from index 0 to index 0.
void Copy(std::span<const uint8_t> src, std::span<uint8_t> dest);
// `count` bytes from index 0 to index 0.
void Copy(std::span<const uint8_t> src, std::span<uint8_t> dest, int32_t count);
}  // namespace LBuffer

}  // namespace OstrelLib
