/*
 * Converts between UTF-8, UTF-16 and UTF-32; malformed input turns into U+FFFD instead of failing.
 */
#include "Externals/OstrelLib/LUtf.h"

#include <gtest/gtest.h>

namespace {

using namespace OstrelLib;

TEST(LUtf, MalformedInputBecomesReplacementCharacter)
{
    EXPECT_EQ(LUtf::SanitizeUtf8("a\xFF"
                                 "b"),
              "a\xEF\xBF\xBD"
              "b");
    // 0xC3 opens a two-byte sequence that the text ends without completing.
    EXPECT_EQ(LUtf::ToUtf16("a\xC3"), (std::u16string{u'a', 0xFFFD}));
    EXPECT_EQ(LUtf::FromUtf16(std::u16string{u'x', 0xD800}), "x\xEF\xBF\xBD");
    // One past the last code point, U+10FFFF.
    EXPECT_EQ(LUtf::FromUtf32(std::u32string{0x110000}), "\xEF\xBF\xBD");
}

TEST(LUtf, SupplementaryCharactersUseSurrogatePairs)
{
    const std::string emoji = "\xF0\x9F\x98\x80";  // U+1F600
    const std::u16string units = LUtf::ToUtf16(emoji);
    ASSERT_EQ(units.size(), 2u);
    // 0x1F600 - 0x10000 = 0xF600; its upper ten bits, 0x3D, go onto 0xD800 and its lower ten,
    // 0x200, onto 0xDC00.
    EXPECT_EQ(units[0], 0xD83D);
    EXPECT_EQ(units[1], 0xDE00);
    EXPECT_EQ(LUtf::FromUtf16(units), emoji);
    EXPECT_EQ(LUtf::ToUtf32(emoji), std::u32string{0x1F600});
}

}  // namespace
