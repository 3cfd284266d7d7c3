/*
 * Pins down the byte format and the limits of a stream that reads and writes inside a window of a
 * byte array. Fixed-width numbers are little-endian, variable-length ones put the most significant
 * group first, and strings carry a byte count in front. Positions are indices into the array, not
 * offsets into the window, and the hard limit for access is the array's end. Writing never
 * enlarges the array, so a writer calls ExpandBuffer first. Much of the expected data is written
 * out byte by byte, because a matching error in reader and writer would pass a round trip.
 */
#include "Externals/OstrelLib/LBufferStream.h"

#include "Externals/OstrelLib/LErrors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

namespace {

using OstrelLib::LBufferStream;
using Bytes = std::vector<uint8_t>;

// What `write` puts into a fresh 32-byte array.
template <class Write> Bytes Written(Write write)
{
    // ExtractBuffer returns the bytes from the window's start up to the position, so the result is
    // as long as what was written. A callback that writes more than 32 bytes throws.
    Bytes buf(32);
    LBufferStream s(buf);
    write(s);
    return s.ExtractBuffer();
}

TEST(LBufferStream, VarUIntIsMostSignificantGroupFirst)
{
    struct Row
    {
        uint64_t value;
        Bytes bytes;
    };
    // Each byte holds seven bits, and its top bit is set on all but the last. 300 is 2 * 128 + 44,
    // hence 0x82, 0x2C. The 64-bit maximum needs ten bytes, the first carrying a single bit.
    const Row rows[] = {
        {0, {0x00}},
        {127, {0x7F}},
        {128, {0x81, 0x00}},
        {300, {0x82, 0x2C}},
        {16384, {0x81, 0x80, 0x00}},
        {4294967295u, {0x8F, 0xFF, 0xFF, 0xFF, 0x7F}},
        {std::numeric_limits<uint64_t>::max(), {0x81, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    };
    for (const auto& row : rows) {
        Bytes bytes = Written([&](LBufferStream& s) { s.WriteVarUInt(row.value); });
        EXPECT_EQ(bytes, row.bytes) << row.value;
        LBufferStream r(bytes);
        EXPECT_EQ(r.ReadVarUInt64(), row.value);
        EXPECT_TRUE(r.Eof());
    }
    // A negative int64 travels as its bit pattern; the 32-bit reader keeps the low 32 bits.
    Bytes minusOne = Written([](LBufferStream& s) { s.WriteVarUInt(static_cast<uint64_t>(int64_t{-1})); });
    EXPECT_EQ(minusOne.size(), 10u);
    EXPECT_EQ(LBufferStream(minusOne).ReadVarUInt(), 0xFFFFFFFFu);
    // Groups past bit 63 are shifted out rather than refused.
    Bytes eleven = {0x81, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x80, 0x05};
    // The leading group of 1 would end up 70 bits to the left, so only the last 5 remains.
    EXPECT_EQ(LBufferStream(eleven).ReadVarUInt64(), 5u);
}

TEST(LBufferStream, VarSIntKeepsTheSignInBitZero)
{
    struct Row
    {
        int64_t value;
        Bytes bytes;
    };
    // The magnitude is shifted left by one and the sign goes into bit 0. For -64 that is 64 * 2 +
    // 1 = 129, which takes two groups: 0x81, 0x01.
    const Row rows[] = {
        {0, {0x00}}, {1, {0x02}}, {-1, {0x03}}, {63, {0x7E}}, {-64, {0x81, 0x01}},
    };
    for (const auto& row : rows) {
        Bytes bytes = Written([&](LBufferStream& s) { s.WriteVarSInt(row.value); });
        EXPECT_EQ(bytes, row.bytes) << row.value;
        EXPECT_EQ(LBufferStream(bytes).ReadVarSInt64(), row.value);
        EXPECT_EQ(LBufferStream(bytes).ReadVarSInt(), row.value);
    }
    Bytes one = {0x01};
    EXPECT_EQ(LBufferStream(one).ReadVarSInt(), 0);  // "minus zero"
    // The magnitude has 63 bits beside the sign, so min() + 1 is the lowest value that fits.
    const int64_t extremes[] = {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min() + 1};
    for (int64_t v : extremes) {
        Bytes bytes = Written([&](LBufferStream& s) { s.WriteVarSInt(v); });
        EXPECT_EQ(LBufferStream(bytes).ReadVarSInt64(), v);
    }
}

TEST(LBufferStream, FixedWidthsAreLittleEndian)
{
    Bytes bytes = Written([](LBufferStream& s) {
        s.WriteInt(0x01020304);
        s.WriteInt16(-2);
        s.WriteInt8(0x1FF);  // low 8 bits
        s.WriteInt64(0x0102030405060708);
        s.WriteBool(true);
        s.WriteFloat(1.0f);
        s.WriteDouble(-2.0);
    });
    // 1.0f is 0x3F800000 and -2.0 is 0xC000000000000000, so with the low byte first their telling
    // bytes come last.
    const Bytes expected = {0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0x08, 0x07, 0x06,
                            0x05, 0x04, 0x03, 0x02, 0x01, 0x01, 0x00, 0x00, 0x80, 0x3F,
                            0,    0,    0,    0,    0,    0,    0x00, 0xC0};
    EXPECT_EQ(bytes, expected);

    Bytes in = {0xFF, 0xFF, 0x02, 0xFE, 0xFF, 0xFE, 0xFF};
    LBufferStream r(in);
    EXPECT_EQ(r.ReadInt8(), -1);
    EXPECT_EQ(r.ReadUInt8(), 255);
    // The byte here is 2: a bool is true for values other than 1 as well.
    EXPECT_TRUE(r.ReadBool());
    EXPECT_EQ(r.ReadInt16(), -2);
    EXPECT_EQ(r.ReadUInt16(), 65534);
}

TEST(LBufferStream, StringsCountBytesOfUtf8)
{
    // A missing string and an empty one are written alike, so a reader cannot tell them apart.
    EXPECT_EQ(Written([](LBufferStream& s) { s.WriteString(std::optional<std::string>()); }), Bytes{0x00});
    EXPECT_EQ(Written([](LBufferStream& s) { s.WriteString(""); }), Bytes{0x00});
    Bytes bytes = Written([](LBufferStream& s) { s.WriteString("h\xC3\xA9"); });
    EXPECT_EQ(bytes, (Bytes{0x03, 'h', 0xC3, 0xA9}));
    EXPECT_EQ(LBufferStream(bytes).ReadString(), "h\xC3\xA9");
    Bytes zero = {0x00};
    EXPECT_EQ(LBufferStream(zero).ReadString(), "");
    // Malformed sequences read as U+FFFD.
    Bytes bad = {0x03, 'a', 0xFF, 'b'};
    // The literal is split because b is a hex digit and would otherwise be taken into the \xBD
    // escape.
    EXPECT_EQ(LBufferStream(bad).ReadString(), "a\xEF\xBF\xBD"
                                               "b");
}

TEST(LBufferStream, AsciiStringsAreOneBytePerCharacter)
{
    Bytes in = {0x41, 0xE9};
    // The count of 2 is in stored bytes; the returned UTF-8 text is three bytes long, since U+00E9
    // takes two.
    EXPECT_EQ(LBufferStream(in).ReadAsciiString(2), "A\xC3\xA9");  // U+0041 U+00E9
    // The writer keeps the low 8 bits of each UTF-16 unit: U+0141 -> 0x41.
    EXPECT_EQ(Written([](LBufferStream& s) { s.WriteAsciiString("\xC3\xA9\xC5\x81"); }), (Bytes{0xE9, 0x41}));
}

TEST(LBufferStream, GuidTravelsInBinaryGuidOrder)
{
    Bytes raw(16);
    for (int i = 0; i < 16; ++i)
        raw[i] = static_cast<uint8_t>(i);
    LBufferStream r(raw);
    const auto guid = r.ReadGuid();
    // The first three fields, of 4, 2 and 2 bytes, are stored low byte first and so print
    // reversed. The last eight bytes print in stored order.
    EXPECT_EQ(guid.ToString(), "03020100-0504-0706-0809-0a0b0c0d0e0f");
    EXPECT_EQ(Written([&](LBufferStream& s) { s.WriteGuid(guid); }), raw);
}

TEST(LBufferStream, WindowAndPosition)
{
    Bytes buf(16);
    // The window covers array indices 10 to 13.
    LBufferStream s(buf, 10, 4);
    EXPECT_EQ(s.Pos(), 10);
    EXPECT_EQ(s.ExtractBuffer(), Bytes{});
    // WriteAt counts from the window's start and leaves the position alone, which suits filling in
    // a value after the data behind it.
    s.WriteAt(0, 0xAB);
    EXPECT_EQ(buf[10], 0xAB);
    EXPECT_EQ(s.Pos(), 10);
    s.WriteUInt8(1);
    s.WriteUInt8(2);
    s.WriteUInt8(3);
    EXPECT_EQ(s.Remain(), 1);
    // The end moves to the current position, 13, so the length becomes 13 - 10 = 3, and the
    // position returns to the window's start.
    s.SetEOFAndReset();
    EXPECT_EQ(s.Length(), 3);
    EXPECT_EQ(s.Pos(), 10);
    // Past the window's end but inside the array: the bytes found there.
    s.SetPos(13);
    EXPECT_TRUE(s.Eof());
    buf[13] = 7;
    EXPECT_EQ(s.ReadUInt8(), 7);
    // Past the array's end: an error, nothing read outside it.
    s.SetPos(14);
    // Four bytes from index 14 would reach index 17, while the array ends at 15.
    EXPECT_THROW(s.ReadInt(), OstrelLib::OutOfRangeError);
    s.SetPos(-1);
    EXPECT_THROW(s.ReadUInt8(), OstrelLib::OutOfRangeError);
    // Offset 6 from the window's start is index 16, the first outside the array.
    EXPECT_THROW(s.WriteAt(6, 0), OstrelLib::OutOfRangeError);
}

TEST(LBufferStream, BadInputFailsWithTheBaseErrors)
{
    LBufferStream none;
    EXPECT_THROW(none.ReadInt(), OstrelLib::NullReferenceError);
    EXPECT_THROW(none.ExpandBuffer(1), OstrelLib::NullReferenceError);

    Bytes truncatedVar = {0x81, 0x80};
    // Both bytes announce another group, so the reader runs off the end of the array.
    EXPECT_THROW(LBufferStream(truncatedVar).ReadVarUInt64(), OstrelLib::OutOfRangeError);
    Bytes longText = {0x05, 'a', 'b'};
    // The count promises five bytes but two follow. A bad count is an ArgumentError, unlike the
    // OutOfRangeError for a number that is cut short.
    EXPECT_THROW(LBufferStream(longText).ReadString(), OstrelLib::ArgumentError);
    EXPECT_THROW(LBufferStream(longText).ReadByteArray(), OstrelLib::ArgumentError);
    Bytes negative = {0x8F, 0xFF, 0xFF, 0xFF, 0x7F};  // count 0xFFFFFFFF = -1 as int32
    EXPECT_THROW(LBufferStream(negative).ReadString(), OstrelLib::ArgumentError);
    Bytes two(2);
    EXPECT_THROW(LBufferStream(two).ReadRawBytes(-1), OstrelLib::ArgumentError);
    EXPECT_THROW(LBufferStream(two).ReadAsciiString(3), OstrelLib::OutOfRangeError);
    // Writers never grow the array.
    EXPECT_THROW(LBufferStream(two).WriteInt(1), OstrelLib::OutOfRangeError);
    EXPECT_THROW(LBufferStream(two).WriteString("abc"), OstrelLib::OutOfRangeError);
}

TEST(LBufferStream, ExpandBufferGrowsOnlyWhenNeeded)
{
    Bytes buf(16, 0x11);
    LBufferStream s(buf);
    s.SetPos(12);
    s.ExpandBuffer(1);
    // Position 12 plus 1 fits in 16 bytes, so the same storage stays in use.
    EXPECT_EQ(s.Buffer().data(), buf.data());
    s.ExpandBuffer(8);
    // 12 + 8 = 20 does not fit, and doubling to 32 is enough. Further down, 30 + 40 = 70 is more
    // than twice 32, so the size becomes exactly 70.
    ASSERT_EQ(s.Buffer().size(), 32u);
    EXPECT_EQ(s.Length(), 32);
    EXPECT_EQ(s.Buffer()[15], 0x11);
    s.WriteInt64(-1);
    EXPECT_EQ(s.ExtractBuffer().size(), 20u);
    s.SetPos(30);
    s.ExpandBuffer(40);
    EXPECT_EQ(s.Buffer().size(), 70u);
    // Index 19 is the last byte of the -1 written earlier, which shows that growing copies the
    // contents.
    EXPECT_EQ(s.Buffer()[19], 0xFF);
}

TEST(LBufferStream, ThreadBufferIsRepointedOnEveryCall)
{
    Bytes a = {1, 2}, b = {3};
    auto& first = LBufferStream::GetThreadBuffer(a);
    EXPECT_EQ(first.ReadUInt8(), 1);
    auto& second = LBufferStream::GetThreadBuffer(b);
    // Both calls return the same object, so first now reads from b too. A reference from an
    // earlier call must not be used as if it still held the old array.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(second.Pos(), 0);
    EXPECT_EQ(second.ReadUInt8(), 3);
}

TEST(LBuffer, CopyChecksBothRanges)
{
    Bytes src = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    Bytes dest(9);
    OstrelLib::LBuffer::Copy(src, 4, dest, 0, 5);
    EXPECT_EQ(dest, (Bytes{5, 6, 7, 8, 9, 0, 0, 0, 0}));
    OstrelLib::LBuffer::Copy(src, 0, dest, 0, 0);  // nothing
    // Five bytes from index 5 would need ten, and the source has nine.
    EXPECT_THROW(OstrelLib::LBuffer::Copy(src, 5, dest, 0, 5), OstrelLib::ArgumentError);
    EXPECT_THROW(OstrelLib::LBuffer::Copy(src, 0, dest, 5, 5), OstrelLib::ArgumentError);
    EXPECT_THROW(OstrelLib::LBuffer::Copy(src, -1, dest, 0, 2), OstrelLib::ArgumentError);
    // The refused copies wrote nothing: the 9 from the first copy is still in place.
    EXPECT_EQ(dest[4], 9);
    Bytes small(3);
    // The short form takes its length from the destination, here 3.
    OstrelLib::LBuffer::Copy(src, small);
    EXPECT_EQ(small, (Bytes{1, 2, 3}));
}

}  // namespace
