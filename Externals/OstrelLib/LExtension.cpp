#include "Externals/OstrelLib/LExtension.h"

#include "Externals/OstrelLib/LComparison.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Externals/OstrelLib/LUtf.h"
#include "Externals/OstrelLib/LUtil.h"

#include <iterator>

namespace OstrelLib::LExtenstion {

namespace {

bool IsAscii(std::string_view s)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

// s without white space at either end. Characters are read through LUtf, so a malformed sequence is
// one U+FFFD, which is not white space: trimming stops there and the bytes between stay as given. The
// white space cut off is valid text, so its bytes are exactly its encoding at either end of s.
std::string_view TrimText(std::string_view s)
{
    if (IsAscii(s)) {
        std::size_t begin = 0;
        std::size_t end = s.size();
        while (begin < end && LUtil::IsWhiteSpace(static_cast<unsigned char>(s[begin])))
            ++begin;
        while (end > begin && LUtil::IsWhiteSpace(static_cast<unsigned char>(s[end - 1])))
            --end;
        return s.substr(begin, end - begin);
    }
    const std::u32string points = LUtf::ToUtf32(s);
    std::size_t first = 0;
    std::size_t last = points.size();
    while (first < last && LUtil::IsWhiteSpace(points[first]))
        ++first;
    while (last > first && LUtil::IsWhiteSpace(points[last - 1]))
        --last;
    const std::u32string_view view(points);
    const std::size_t begin = LUtf::FromUtf32(view.substr(0, first)).size();
    const std::size_t end = s.size() - LUtf::FromUtf32(view.substr(last)).size();
    return s.substr(begin, end - begin);
}

std::string Part(std::string_view s, bool trim)
{
    return std::string(trim ? TrimText(s) : s);
}

std::u32string UpperCodePoints(std::string_view s)
{
    std::u32string points = LUtf::ToUtf32(s);
    for (char32_t& c : points)
        c = LCharCase::ToUpper(c);
    return points;
}

std::string GroupDigits(uint32_t magnitude)
{
    std::string digits = std::to_string(magnitude);
    std::string out;
    const std::size_t lead = digits.size() % 3 == 0 ? 3 : digits.size() % 3;
    out.append(digits, 0, lead);
    for (std::size_t i = lead; i < digits.size(); i += 3) {
        out += ',';
        out.append(digits, i, 3);
    }
    return out;
}

uint32_t Magnitude(int32_t value)
{
    return value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
}

}  // namespace

bool IsValid(TextArg s)
{
    return !s.isNull && !s.text.empty();
}

bool IsEmpty(TextArg s)
{
    return s.isNull || s.text.empty();
}

bool IsWhitespace(TextArg s)
{
    return !IsEmpty(s) && TrimText(s.text).empty();
}

std::string OnEmpty(TextArg s, TextArg newStr)
{
    return std::string(IsEmpty(s) ? newStr.text : s.text);
}

std::string ToStringSafe(TextArg s)
{
    return std::string(s.text);
}

std::string SubstringSafe(std::string_view s, int32_t startIndex, int32_t length)
{
    const bool ascii = IsAscii(s);
    const std::u16string units = ascii ? std::u16string() : LUtf::ToUtf16(s);
    const int64_t len = static_cast<int64_t>(ascii ? s.size() : units.size());
    if (startIndex == 0 && length >= len)
        return std::string(s);
    const int64_t from = std::clamp<int64_t>(startIndex, 0, len);
    const int64_t to = std::clamp<int64_t>(int64_t(startIndex) + length, 0, len);
    if (to <= from)
        return std::string();
    if (ascii)
        return std::string(s.substr(std::size_t(from), std::size_t(to - from)));
    return LUtf::FromUtf16(std::u16string_view(units).substr(std::size_t(from), std::size_t(to - from)));
}

std::string ToLowerAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return out;
}

std::string FirstCharToUpper(std::string_view s)
{
    if (s.empty())
        return std::string();
    std::u32string points = LUtf::ToUtf32(s);
    points[0] = LCharCase::ToUpper(points[0]);
    return LUtf::FromUtf32(points);
}

std::string Trim(std::string_view s)
{
    return std::string(TrimText(s));
}

std::string ToUpper(std::string_view s)
{
    return LUtf::FromUtf32(UpperCodePoints(s));
}

bool Contains(std::string_view s, std::string_view value, bool ignoreCase)
{
    if (ignoreCase)
        return UpperCodePoints(s).find(UpperCodePoints(value)) != std::u32string::npos;
    // Other text is compared as LUtf reads it, which for valid UTF-8 is its own bytes.
    if (IsAscii(s) && IsAscii(value))
        return s.find(value) != std::string_view::npos;
    return LUtf::SanitizeUtf8(s).find(LUtf::SanitizeUtf8(value)) != std::string::npos;
}

std::string EnsureStartSlash(std::string_view s, char slash)
{
    if (s.empty())
        ThrowIndex("EnsureStartSlash", 0, 0);
    return s.front() == slash ? std::string(s) : std::string(1, slash) + std::string(s);
}

std::string EnsureEndSlash(std::string_view s, char slash)
{
    if (s.empty())
        ThrowIndex("EnsureEndSlash", -1, 0);
    return s.back() == slash ? std::string(s) : std::string(s) + slash;
}

std::string TrimStartSlash(std::string_view s, char slash)
{
    if (s.empty())
        ThrowIndex("TrimStartSlash", 0, 0);
    return std::string(s.front() == slash ? s.substr(1) : s);
}

std::string TrimEndSlash(std::string_view s, char slash)
{
    if (s.empty())
        ThrowIndex("TrimEndSlash", -1, 0);
    return std::string(s.back() == slash ? s.substr(0, s.size() - 1) : s);
}

std::vector<std::string_view> Split(std::string_view s, char delim)
{
    std::vector<std::string_view> parts;
    while (true) {
        const std::size_t p = s.find(delim);
        parts.push_back(s.substr(0, p));
        if (p == std::string_view::npos)
            return parts;
        s.remove_prefix(p + 1);
    }
}

bool SplitWord(std::string_view s, char delim, std::string& first, std::string& second, bool trim,
               bool fromLast)
{
    const std::size_t p = fromLast ? s.rfind(delim) : s.find(delim);
    if (p == std::string_view::npos) {
        first = Part(s, trim);
        second.clear();
        return false;
    }
    first = Part(s.substr(0, p), trim);
    second = Part(s.substr(p + 1), trim);
    return true;
}

LTuple<std::string, std::string> SplitWord(std::string_view s, char delim, bool trim, bool fromLast)
{
    LTuple<std::string, std::string> result;
    SplitWord(s, delim, result.Item1, result.Item2, trim, fromLast);
    return result;
}

namespace {

// s cut at the first count - 1 delims in turn; the last part keeps the rest.
std::vector<std::string> SplitN(std::string_view s, char delim, std::size_t count, bool trim)
{
    std::vector<std::string> parts(count);
    std::size_t start = 0;
    for (std::size_t i = 0; i + 1 < count; ++i) {
        const std::size_t p = s.find(delim, start);
        if (p == std::string_view::npos) {
            parts[i] = Part(s.substr(start), trim);
            return parts;
        }
        parts[i] = Part(s.substr(start, p - start), trim);
        start = p + 1;
    }
    parts[count - 1] = Part(s.substr(start), trim);
    return parts;
}

}  // namespace

LTuple<std::string, std::string, std::string> SplitWord3(std::string_view s, char delim, bool trim)
{
    auto p = SplitN(s, delim, 3, trim);
    return {std::move(p[0]), std::move(p[1]), std::move(p[2])};
}

LTuple<std::string, std::string, std::string, std::string> SplitWord4(std::string_view s, char delim,
                                                                      bool trim)
{
    auto p = SplitN(s, delim, 4, trim);
    return {std::move(p[0]), std::move(p[1]), std::move(p[2]), std::move(p[3])};
}

LTuple<std::string, std::string, std::string, std::string, std::string> SplitWord5(std::string_view s,
                                                                                   char delim, bool trim)
{
    auto p = SplitN(s, delim, 5, trim);
    return {std::move(p[0]), std::move(p[1]), std::move(p[2]), std::move(p[3]), std::move(p[4])};
}

LTuple<std::string, std::string> SplitParen(std::string_view s, char openParen, char closeParen, bool trim,
                                            bool fromLast)
{
    const std::size_t p = fromLast ? s.rfind(openParen) : s.find(openParen);
    const std::size_t q = p == std::string_view::npos ? p : s.find(closeParen, p + 1);
    if (q == std::string_view::npos)
        return {Part(s, trim), std::string()};
    return {Part(s.substr(0, p), trim), Part(s.substr(p + 1, q - p - 1), trim)};
}

std::vector<std::string> ParseCSV(std::string_view s, bool removeEmpty, char delim)
{
    std::vector<std::string> parts;
    for (const std::string_view part : Split(s, delim)) {
        const std::string_view trimmed = TrimText(part);
        if (!removeEmpty || !trimmed.empty())
            parts.emplace_back(trimmed);
    }
    return parts;
}

tsl::ordered_set<std::string> ParseCSVToHashSet(std::string_view s, bool removeEmpty, char delim)
{
    auto parts = ParseCSV(s, removeEmpty, delim);
    return tsl::ordered_set<std::string>(std::make_move_iterator(parts.begin()),
                                         std::make_move_iterator(parts.end()));
}

int32_t ToIntSafe(std::string_view s, int32_t defaultValue)
{
    return LNumberParse::ParseInt<int32_t>(s).value_or(defaultValue);
}

int64_t ToInt64Safe(std::string_view s, int64_t defaultValue)
{
    return LNumberParse::ParseInt<int64_t>(s).value_or(defaultValue);
}

float ToFloatSafe(std::string_view s, float defaultValue)
{
    return LUtil::ParseFloat(s, defaultValue);
}

std::string ToCommaString(int32_t value)
{
    return (value < 0 ? "-" : "") + GroupDigits(Magnitude(value));
}

std::string ToSignString(int32_t value)
{
    if (value == 0)
        return "0";
    // Appended rather than inserted in front: GCC 12 warns falsely on the insert inlined across units.
    std::string text(1, value < 0 ? '-' : '+');
    text += std::to_string(Magnitude(value));
    return text;
}

std::string TextPlace(std::string_view text, std::size_t offset)
{
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + " (offset " +
           std::to_string(offset) + ")";
}

std::vector<uint8_t> ReadAll(std::istream& stream)
{
    std::vector<uint8_t> bytes;
    char buffer[4096];
    while (stream) {
        stream.read(buffer, sizeof buffer);
        bytes.insert(bytes.end(), buffer, buffer + stream.gcount());
    }
    if (stream.bad())
        throw std::ios_base::failure("Stream read failed.");
    return bytes;
}

int32_t Floor(float value)
{
    return LMath::Floor(value);
}

int32_t Round(float value)
{
    return LMath::Round(value);
}

}  // namespace OstrelLib::LExtenstion
