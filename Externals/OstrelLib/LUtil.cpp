/*
 * Reads and writes the simple text forms of numbers, dictionaries, lines and colours, decodes
 * bytes to text, creates directory chains and measures angles. The functions keep no state between
 * calls; ParseFloat also depends on the current culture when its text has no '.'. Malformed
 * numbers and colours yield a fallback value instead of an exception, while a negative count in
 * IntArray and filesystem errors do throw.
 */
#include "Externals/OstrelLib/LUtil.h"

#include "Externals/OstrelLib/LCulture.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LUtf.h"

#include <fmt/format.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <optional>

namespace OstrelLib::LUtil {

namespace {

// UTF-16 code units to UTF-8; a lone surrogate or an odd trailing byte becomes U+FFFD.
std::string DecodeUtf16(std::span<const uint8_t> bytes, bool bigEndian)
{
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // The bound i + 1 stops before an unpaired last byte, which is then reported as one U+FFFD
    // below.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        units.push_back(static_cast<char16_t>(bigEndian ? (bytes[i] << 8 | bytes[i + 1])
                                                        : (bytes[i + 1] << 8 | bytes[i])));
    std::string out = LUtf::FromUtf16(units);
    if (bytes.size() % 2 != 0)
        out += "\xEF\xBF\xBD";  // U+FFFD
    return out;
}

std::optional<char32_t> CultureDecimalSeparator()
{
    // Only the first code point of the separator is used. An empty separator gives nullopt, and
    // ParseFloat then accepts digits alone.
    const std::u32string sep = LUtf::ToUtf32(LCulture::Current().decimalSeparator);
    if (sep.empty())
        return std::nullopt;
    return sep.front();
}

int32_t WrapMulAdd(int32_t acc, int32_t digit)
{
    // The arithmetic is unsigned because signed overflow is undefined. The result wraps: the
    // digits 3000000000 end up as -1294967296.
    return static_cast<int32_t>(static_cast<uint32_t>(acc) * 10u + static_cast<uint32_t>(digit));
}

// IEEE division of two doubles with an explicit zero divisor (the only one is scale == 0).
double Divide(double num, double den)
{
    // The scale wraps to 0 from 32 fraction digits on, because 10^32 is a multiple of 2^32. This
    // branch spells out the IEEE result for that case.
    if (den == 0)
        return num > 0 ? std::numeric_limits<double>::infinity()
                       : (num < 0 ? -std::numeric_limits<double>::infinity()
                                  : std::numeric_limits<double>::quiet_NaN());
    return num / den;
}

}  // namespace

bool IsWhiteSpace(char32_t c)
{
    return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000;
}

float ParseFloat(std::string_view s, float defaultValue)
{
    if (s.empty())
        return defaultValue;
    const std::u32string text = LUtf::ToUtf32(s);
    // A '.' anywhere rules out the culture's separator, so "1,234.5" fails at the comma and gives
    // defaultValue, while "1,5" reads as 1.5 under a comma culture.
    const std::optional<char32_t> sep =
        text.find(U'.') != std::u32string::npos ? std::optional<char32_t>(U'.') : CultureDecimalSeparator();

    std::size_t n = text.size();
    // Trimming the end first proves that a non-space character remains, so the leading skip stops
    // before n and text[i] below is valid.
    while (n > 0 && IsWhiteSpace(text[n - 1]))
        --n;
    if (n == 0)
        return defaultValue;
    std::size_t i = 0;
    while (i < n && IsWhiteSpace(text[i]))
        ++i;

    // The sign is kept apart from the digits so that "-0.5", whose whole part is 0, still comes
    // out negative.
    bool negative = false;
    if (text[i] == U'+' || text[i] == U'-') {
        negative = text[i] == U'-';
        ++i;
        if (i == n)
            return defaultValue;
    }

    int32_t value = 0;
    int32_t frac = 0;
    int32_t scale = 1;
    for (; i < n && !(sep && text[i] == *sep); ++i) {
        const char32_t c = text[i];
        if (c < U'0' || c > U'9')
            return defaultValue;
        value = WrapMulAdd(value, static_cast<int32_t>(c - U'0'));
    }
    // i < n means the first loop stopped at the separator. Digits on either side may be missing:
    // ".5" gives 0.5 and "5." gives 5.
    if (i < n) {
        for (++i; i < n; ++i) {
            const char32_t c = text[i];
            if (c < U'0' || c > U'9')
                return defaultValue;
            frac = WrapMulAdd(frac, static_cast<int32_t>(c - U'0'));
            // Adding digit 0 multiplies scale by ten, so leading zeros count: "1.05" gives frac 5
            // and scale 100, hence 1.05.
            scale = WrapMulAdd(scale, 0);
        }
    }
    double result =
        Divide(static_cast<double>(frac), static_cast<double>(scale)) + static_cast<double>(value);
    if (negative)
        result = -result;
    return static_cast<float>(result);
}

std::string DecodeBytesToString(std::span<const uint8_t> bytes)
{
    if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xFE)
        return DecodeUtf16(bytes.subspan(2), false);
    if (bytes.size() >= 2 && bytes[0] == 0xFE && bytes[1] == 0xFF)
        return DecodeUtf16(bytes.subspan(2), true);
    // The mark is dropped here, otherwise it would stay in the text as a leading U+FEFF.
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF)
        bytes = bytes.subspan(3);
    return LUtf::SanitizeUtf8(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::string SerializeNameValueDic(const NameValueDic& dic)
{
    std::string out;
    bool first = true;
    for (const auto& [name, value] : dic) {
        // The separator goes before every name but the first, so an empty dictionary gives an
        // empty string and no '|' trails.
        if (!first)
            out += '|';
        first = false;
        out += name;
        out += '|';
        out += value;
    }
    return out;
}

NameValueDic DeserializeNameValueDic(std::string_view str)
{
    NameValueDic dic;
    std::size_t start = 0;
    while (start < str.size()) {
        const std::size_t a = str.find('|', start);
        if (a == std::string_view::npos)
            break;
        // The last value may run to the end of the text. "a|1|b" gives a = "1" and drops b;
        // "a||b|2" gives a an empty value.
        std::size_t e = str.find('|', a + 1);
        if (e == std::string_view::npos)
            e = str.size();
        dic[std::string(str.substr(start, a - start))] = std::string(str.substr(a + 1, e - a - 1));
        start = e + 1;
    }
    return dic;
}

tsl::ordered_set<std::string> LinesToHashSet(std::string_view str)
{
    tsl::ordered_set<std::string> lines;
    std::size_t start = 0;
    while (start < str.size()) {
        const std::size_t end = str.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.insert(std::string(str.substr(start)));
            break;
        }
        lines.insert(std::string(str.substr(start, end - start)));
        start = end + 1;
        // CR LF counts as one line end. "a\r\n\nb" gives "a", "" and "b", and a line end at the
        // very end adds no empty line.
        if (str[end] == '\r' && start < str.size() && str[start] == '\n')
            ++start;
    }
    return lines;
}

std::vector<int32_t> IntArray(int32_t count, int32_t start)
{
    if (count < 0)
        throw OverflowError("Arithmetic operation resulted in an overflow.");
    std::vector<int32_t> values(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        values[static_cast<std::size_t>(i)] =
            static_cast<int32_t>(static_cast<uint32_t>(start) + static_cast<uint32_t>(i));
    return values;
}

std::string ColorToStr(const LColor& color)
{
    // The clamp keeps each channel at two hex digits even when a component lies outside 0 to 1.
    auto channel = [](float c) { return LMath::Clamp(LMath::Round(c * 255.0f), 0, 255); };
    return fmt::format("{:02X}{:02X}{:02X}", channel(color.r), channel(color.g), channel(color.b));
}

std::string ColorToStr(const LColor32& color)
{
    return fmt::format("{:02X}{:02X}{:02X}", color.r, color.g, color.b);
}

LColor32 StrToColor(std::string_view str)
{
    if (str.empty())
        return {};
    // The cut precedes the removal of the prefix, so "0x112233" is read as "1122" and gives (0,
    // 17, 34, 255).
    if (str.size() > 6)
        str = str.substr(0, 6);
    if (str.size() >= 2 && str[0] == '0' && (str[1] == 'x' || str[1] == 'X'))
        str.remove_prefix(2);
    if (str.empty())
        return {};
    uint32_t value = 0;
    for (const char c : str) {
        uint32_t digit;
        if (c >= '0' && c <= '9')
            digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
            digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
            digit = static_cast<uint32_t>(c - 'A' + 10);
        else
            return {};
        // Six digits at most fill 24 bits, so nothing is shifted out. "F" gives (0, 0, 15, 255).
        value = value << 4 | digit;
    }
    return LColor32{static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                    static_cast<uint8_t>(value), 255};
}

int32_t ColorToInt(const LColor32& color)
{
    // Each byte is widened before the shift, since a promoted int could overflow at alpha. (r 1, g
    // 2, b 3, a 255) packs to 0xFF010203, and IntToColor undoes it.
    return static_cast<int32_t>(uint32_t(color.a) << 24 | uint32_t(color.r) << 16 | uint32_t(color.g) << 8 |
                                uint32_t(color.b));
}

LColor32 IntToColor(int32_t value)
{
    const uint32_t v = static_cast<uint32_t>(value);
    return LColor32{static_cast<uint8_t>(v >> 16), static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v),
                    static_cast<uint8_t>(v >> 24)};
}

void CreateDirectoryHierarchy(std::string_view path)
{
    namespace fs = std::filesystem;
    fs::path current;
    std::size_t start = 0;
    bool firstPart = true;
    // Every part is made a directory, the last one included, so pass a path without a file name.
    // They are created one level at a time because create_directory needs an existing parent.
    while (start <= path.size()) {
        std::size_t end = path.find_first_of("/\\", start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (part.empty()) {
            // An empty first part means a leading separator. Later empty parts, from doubled or
            // trailing separators, are skipped, and an empty path creates nothing.
            if (firstPart && end < path.size())
                current = fs::path("/");
        } else {
            current /= fs::path(std::string(part));
            if (!fs::exists(current))
                fs::create_directory(current);
        }
        firstPart = false;
        start = end + 1;
    }
}

float Angle(const LVector2& center, const LVector2& basePos, const LVector2& destPos)
{
    const float destAngle =
        LMath::Atan2_Approx(destPos.Y - center.Y, destPos.X - center.X) * LMath::RAD_TO_DEG;
    const float baseAngle =
        LMath::Atan2_Approx(basePos.Y - center.Y, basePos.X - center.X) * LMath::RAD_TO_DEG;
    float a = destAngle - baseAngle;
    // Brings the difference into one turn: directions of -170 and 170 degrees differ by -340,
    // which becomes 20.
    a = a - std::floor(a / 360.0f) * 360.0f;
    // A tiny negative difference can round up to exactly 360 here; the step below turns that into
    // 0.
    a = LMath::Clamp(a, 0.0f, 360.0f);
    if (a > 180)
        a -= 360;
    return a;
}

}  // namespace OstrelLib::LUtil
