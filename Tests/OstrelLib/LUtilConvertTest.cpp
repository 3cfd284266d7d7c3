/*
 * Checks the helpers that turn data text and raw bytes into floats, strings, dictionaries, line
 * sets and colours, and the one that creates nested directories. The float parser gathers its
 * digits in 32 bits and divides by a power of ten that is also kept in 32 bits, so its wrapped
 * results are part of what is pinned here. The culture test changes shared state and sets the
 * invariant culture again at its end.
 */
#include "Externals/OstrelLib/LCulture.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LUtil.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <bit>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace LUtil = OstrelLib::LUtil;
using OstrelLib::LColor;
using OstrelLib::LColor32;
using OstrelLib::LCulture;

// Comparing bits tells -0 from 0, which compare equal as floats.
uint32_t Bits(float f)
{
    return std::bit_cast<uint32_t>(f);
}

TEST(LUtilParseFloat, ReadsTheDataSheetFormBitForBit)
{
    constexpr float kDefault = 42.0f;
    struct Row
    {
        const char* text;
        float expected;
    };
    // A separator alone counts as a number, so "." is 0 and "-." is -0, but a sign alone gives the
    // default. 4294967297 is 2^32 + 1 and wraps to 1. In 0.1234567890 the digits still fit, but
    // the scale 10^10 wraps to 1410065408, which gives about 0.876.
    const Row rows[] = {
        {"1.5", 1.5f},
        {" -0.25 ", -0.25f},
        {"+3", 3.0f},
        {"-0", -0.0f},
        {".", 0.0f},
        {"-.", -0.0f},
        {"5.", 5.0f},
        {".5", 0.5f},
        {"0.1", static_cast<float>(1.0 / 10.0)},
        {"\t12.75\n", 12.75f},
        {"\xE3\x80\x80"
         "7",
         7.0f},  // ideographic space before
        {"+", kDefault},
        {"-", kDefault},
        {"", kDefault},
        {"   ", kDefault},
        {"1.2.3", kDefault},
        {"1e5", kDefault},
        {"1 2", kDefault},
        {"0x10", kDefault},
        {"1,5", kDefault},
        {"\xEF\xBC\x91", kDefault},  // a full-width digit is not an ASCII digit
        // Ten digits overflow the 32-bit accumulator; the wrapped value is what every client reads.
        {"4294967297", 1.0f},
        {"0.1234567890", static_cast<float>(1234567890.0 / 1410065408.0)},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Bits(LUtil::ParseFloat(row.text, kDefault)), Bits(row.expected)) << '"' << row.text << '"';
}

TEST(LUtilParseFloat, ScaleWrappedToZeroIsDefinedIEEE)
{
    // 32 fraction digits: 10^32 wraps to 0 in 32 bits.
    const std::string zeros = "1." + std::string(31, '0') + "1";
    // 10^32 is a multiple of 2^32, so the scale is 0. The digits here wrap to 1, and 1/0 is
    // infinity; in the next case they wrap to 0, and 0/0 is NaN.
    EXPECT_TRUE(std::isinf(LUtil::ParseFloat(zeros, 0)));
    EXPECT_TRUE(std::isnan(LUtil::ParseFloat("1." + std::string(32, '0'), 0)));
}

TEST(LUtilParseFloat, FallsBackToTheCultureSeparator)
{
    LCulture::SetCurrent(LCulture{"de-DE", ",", "."});
    EXPECT_EQ(LUtil::ParseFloat("1,5", -1), 1.5f);
    // '.' is accepted whatever the culture; the culture's own separator counts when the text has
    // no '.'.
    EXPECT_EQ(LUtil::ParseFloat("1.5", -1), 1.5f);
    EXPECT_EQ(LUtil::ParseFloat("1,5.0", -1), -1.0f);  // a '.' makes '.' the separator
    // This decimal separator takes two bytes in UTF-8, so it has to be matched as a string, not as
    // one char.
    LCulture::SetCurrent(LCulture{"ar", "\xD9\xAB", "\xD9\xAC"});
    EXPECT_EQ(LUtil::ParseFloat("2\xD9\xAB"
                                "5",
                                -1),
              2.5f);
    LCulture::SetCurrent(LCulture::Invariant());
    EXPECT_EQ(LUtil::ParseFloat("1,5", -1), -1.0f);
}

std::string Decode(std::vector<uint8_t> bytes)
{
    return LUtil::DecodeBytesToString(bytes);
}

TEST(LUtil, DecodeBytesToStringByByteOrderMark)
{
    // The leading mark picks the encoding and is left out of the result: FF FE is little-endian
    // UTF-16, FE FF big-endian, EF BB BF UTF-8. Bytes without a mark are read as UTF-8.
    EXPECT_EQ(Decode({0xFF, 0xFE, 0x41, 0x00}), "A");
    EXPECT_EQ(Decode({0xEF, 0xBB, 0xBF, 0x41}), "A");
    EXPECT_EQ(Decode({0xFE, 0xFF, 0x00, 0x41}), "A");
    EXPECT_EQ(Decode({0xFF, 0xFE}), "");
    EXPECT_EQ(Decode({0x41, 0x42}), "AB");
    EXPECT_EQ(Decode({}), "");
    EXPECT_EQ(Decode({0xFF, 0xFE, 0x3D, 0xD8, 0x00, 0xDE}), "\xF0\x9F\x98\x80");  // surrogate pair
    EXPECT_EQ(Decode({0xFF, 0xFE, 0x00, 0xD8, 0x41}),
              "\xEF\xBF\xBD\xEF\xBF\xBD");  // lone surrogate, odd byte
    EXPECT_EQ(Decode({0x41, 0xFF}), "A\xEF\xBF\xBD");
}

TEST(LUtil, NameValueDic)
{
    using Dic = LUtil::NameValueDic;
    struct Row
    {
        const char* text;
        Dic expected;
    };
    // Names and values alternate. A last name with no '|' after it is dropped, while "a|" keeps
    // its name with an empty value. The later of two equal names wins.
    const Row rows[] = {
        {"a|1|b|2", {{"a", "1"}, {"b", "2"}}},
        {"a|1|b", {{"a", "1"}}},
        {"a|", {{"a", ""}}},
        {"|x", {{"", "x"}}},
        {"a|1|a|2", {{"a", "2"}}},
        {"", {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LUtil::DeserializeNameValueDic(row.text), row.expected) << row.text;
    // Entries are written in the order they were put in, not sorted.
    EXPECT_EQ(LUtil::SerializeNameValueDic(Dic{{"b", "2"}, {"a", "1"}}), "b|2|a|1");
    EXPECT_EQ(LUtil::SerializeNameValueDic(Dic{}), "");
}

TEST(LUtil, LinesIntArrayBool)
{
    // \r\n, \r and \n each end one line, so \r\n adds no empty entry but \n\n does. The second "a"
    // is merged, and iteration follows first appearance.
    const auto lines = LUtil::LinesToHashSet("a\r\nb\rc\n\na\n");
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.end()),
              (std::vector<std::string>{"a", "b", "c", ""}));
    EXPECT_TRUE(LUtil::LinesToHashSet("").empty());
    EXPECT_EQ(LUtil::LinesToHashSet(" x ").count(" x "), 1u);

    EXPECT_EQ(LUtil::IntArray(3, 5), (std::vector<int32_t>{5, 6, 7}));
    // Signed overflow is undefined in C++, so this wrap to INT32_MIN needs the step to be taken in
    // unsigned arithmetic.
    EXPECT_EQ(LUtil::IntArray(2, INT32_MAX), (std::vector<int32_t>{INT32_MAX, INT32_MIN}));
    EXPECT_TRUE(LUtil::IntArray(0, 1).empty());
    EXPECT_THROW(LUtil::IntArray(-1, 0), OstrelLib::OverflowError);
    EXPECT_EQ(LUtil::BoolToInt(true), 1);
    EXPECT_EQ(LUtil::BoolToInt(false), 0);
}

TEST(LUtil, Colours)
{
    struct Row
    {
        const char* text;
        LColor32 expected;
    };
    // At most six hex digits are read, as one number with blue in the lowest byte: "FF" is pure
    // blue, and the last two digits of "FF800012" are ignored. Alpha is 255 for readable text;
    // anything else gives the default colour.
    const Row rows[] = {
        {"FF8000", {255, 128, 0, 255}},
        {"FF800012", {255, 128, 0, 255}},
        {"ff8000", {255, 128, 0, 255}},
        {"FF", {0, 0, 255, 255}},
        {"0x12", {0, 0, 0x12, 255}},
        {"zz", {}},
        {"", {}},
        {"0x", {}},
        {"-1", {}},
        {" FF", {}},
    };
    for (const auto& row : rows)
        EXPECT_EQ(LUtil::StrToColor(row.text), row.expected) << row.text;

    EXPECT_EQ(LUtil::ColorToStr(LColor{1, 0.5f, 0, 1}), "FF8000");
    // Channels are clamped to 0..1 before scaling, so 2 gives FF and -1 gives 00. 0.1 * 255 = 25.5
    // rounds to 26, which is 1A. Alpha is not written.
    EXPECT_EQ(LUtil::ColorToStr(LColor{2, -1, 0.1f, 0}), "FF001A");
    EXPECT_EQ(LUtil::ColorToStr(LColor32{255, 128, 10, 0}), "FF800A");
    // Alpha sits in the top byte, followed by red, green and blue.
    EXPECT_EQ(LUtil::ColorToInt(LColor32{1, 2, 3, 4}), 0x04010203);
    EXPECT_EQ(LUtil::IntToColor(0x04010203), (LColor32{1, 2, 3, 4}));
    // Alpha 255 sets the top bit of the packed value, and unpacking must still bring back 255.
    EXPECT_EQ(LUtil::IntToColor(LUtil::ColorToInt(LColor32{250, 1, 200, 255})), (LColor32{250, 1, 200, 255}));
}

TEST(LUtil, CreateDirectoryHierarchy)
{
    namespace fs = std::filesystem;
    // The process id keeps test runs at the same time apart, and remove_all clears what an earlier
    // run may have left.
    const fs::path root = fs::temp_directory_path() / ("lutil_dirs_" + std::to_string(::getpid()));
    fs::remove_all(root);
    // Mixes both slashes, a doubled one and a trailing one. On POSIX systems a backslash is an
    // ordinary name character, so the helper has to split there itself for "b" to become a
    // directory of its own.
    const std::string path = root.string() + "/a\\b//c/";
    LUtil::CreateDirectoryHierarchy(path);
    EXPECT_TRUE(fs::is_directory(root / "a" / "b" / "c"));
    LUtil::CreateDirectoryHierarchy(path);  // all present: nothing to do
    fs::remove_all(root);
}

}  // namespace
