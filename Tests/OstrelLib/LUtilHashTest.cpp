/*
 * Fixes the exact output of the hash, MD5 and Base64 helpers against known values, so that a
 * change in byte order, seed or padding shows up at once. Text and byte input are checked side by
 * side, since a digest must not depend on which of them carried the data. The rest covers the
 * failures: a finished hasher, a digest that is too short and malformed Base64.
 */
#include "Externals/OstrelLib/LUtilHash.h"

#include "Externals/OstrelLib/LErrors.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

namespace LUtil = OstrelLib::LUtil;
using Bytes = std::vector<uint8_t>;

TEST(LUtilHash, HashOfBytesAndTexts)
{
    struct Row
    {
        const char* text;
        uint32_t hash;
    };
    const Row rows[] = {
        {"abc", 0x12573419},
        {"abcd", 0x76573419},
        {"abcdefgh", 0x1B30547F},
        {"", 0},
    };
    // "abc" XORs 0x00636261 into 0x12345678 and gives 0x12573419. The last one to four bytes go in
    // with the lowest first, so "abcdefgh" has one reordered group and then "efgh" as its tail.
    // Empty text gives 0, but empty bytes give the bare start value.
    for (const auto& row : rows)
        EXPECT_EQ(static_cast<uint32_t>(LUtil::Hash(row.text)), row.hash) << row.text;
    EXPECT_EQ(LUtil::Hash(Bytes{}), 0x12345678);
    // Five bytes: bytes 0-3 as one group in the order 0, 2, 3, 1, byte 4 alone at shift 0.
    EXPECT_EQ(static_cast<uint32_t>(LUtil::Hash(Bytes{1, 2, 3, 4, 5})), 0x1337527Fu);
}

TEST(LUtilHash, Hash2WalksUtf16Units)
{
    EXPECT_EQ(LUtil::Hash2(""), 0);
    EXPECT_EQ(static_cast<uint32_t>(LUtil::Hash2("abc")), 0x76375071u);  // tail step only
    // Five U+0100 units: c[0] << 24 loses its bit, the others overlap.
    EXPECT_EQ(static_cast<uint32_t>(LUtil::Hash2("\xC4\x80\xC4\x80\xC4\x80\xC4\x80\xC4\x80")), 0x77553210u);
}

TEST(LUtilHash, Md5DigestsAndTheirTextForms)
{
    const auto digest = LUtil::MD5Hash("abc");
    EXPECT_EQ(LUtil::GetBytesString(digest), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(LUtil::MD5Hash(Bytes{'a', 'b', 'c'}), digest);
    // The first three GUID fields are stored low byte first, so digest bytes 90 01 50 98 print as
    // 98500190.
    EXPECT_EQ(LUtil::MD5AsGuid("abc"), "98500190-d23c-b04f-d696-3f7d28e17f72");
    EXPECT_EQ(LUtil::MD5AsBase64("abc"), "kAFQmDzST7DWlj99KOF/cg==");
    EXPECT_EQ(LUtil::NewGuidAsBase64().size(), 24u);

    // No arguments at all give a zeroed digest, while a single null gives the MD5 of empty input.
    EXPECT_EQ(LUtil::MD5Hash(std::vector<LUtil::MD5Arg>{}), LUtil::MD5Digest{});
    EXPECT_EQ(LUtil::GetBytesString(LUtil::MD5Hash(std::vector<LUtil::MD5Arg>{nullptr})),
              "d41d8cd98f00b204e9800998ecf8427e");
    const std::vector<std::string> texts = {"b", "c"};
    const Bytes a = {'a'};
    // The parts are joined without separators and null adds nothing, so "a", null, "b" and "c"
    // hash like "abc".
    EXPECT_EQ(LUtil::MD5Hash(std::vector<LUtil::MD5Arg>{std::span<const uint8_t>(a), nullptr,
                                                        std::span<const std::string>(texts)}),
              digest);
}

TEST(LUtilHash, Md5HasherFailsAfterFinalize)
{
    LUtil::MD5Hasher hasher;
    hasher.Feed("ab");
    hasher.Feed(Bytes{'c'});
    EXPECT_EQ(hasher.Finalize(), LUtil::MD5Hash("abc"));
    EXPECT_THROW(hasher.Feed("x"), OstrelLib::NullReferenceError);
    EXPECT_THROW(hasher.Finalize(), OstrelLib::NullReferenceError);
}

TEST(LUtilHash, CrunchHashFoldsTheDigest)
{
    Bytes counting(16);
    for (int k = 0; k < 16; ++k)
        counting[k] = static_cast<uint8_t>(k);
    // The two 8-byte halves are XORed: byte k meets byte k + 8, and k ^ (k + 8) is 8 for k from 0
    // to 7.
    EXPECT_EQ(LUtil::CrunchHash(counting), 0x0808080808080808);
    EXPECT_EQ(LUtil::CrunchHash(Bytes(16)), 0);
    Bytes high(16);
    high[7] = 0x80;
    // Byte 7 is the most significant one, so 0x80 there sets the sign bit.
    EXPECT_EQ(LUtil::CrunchHash(high), INT64_MIN);  // signed, as the decimal key text prints it
    EXPECT_THROW(LUtil::CrunchHash(Bytes(15)), OstrelLib::OutOfRangeError);
}

TEST(LUtilHash, Base64)
{
    EXPECT_EQ(LUtil::ToBase64(Bytes{}), "");
    EXPECT_EQ(LUtil::ToBase64(Bytes{'f', 'o', 'o', 'b'}), "Zm9vYg==");
    // The line break inside the text is skipped when decoding.
    EXPECT_EQ(LUtil::FromBase64("Zm9v\r\nYg=="), (Bytes{'f', 'o', 'o', 'b'}));
    EXPECT_EQ(LUtil::FromBase64("Zm8="), (Bytes{'f', 'o'}));
    for (const char* bad : {"Zm9", "Zm=v", "Zm9*", "===="})
        EXPECT_THROW(LUtil::FromBase64(bad), OstrelLib::FormatError) << bad;
}

}  // namespace
