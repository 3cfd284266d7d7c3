#include "Externals/OstrelLib/LExtension.h"

#include "Externals/OstrelLib/LComparison.h"
#include "Externals/OstrelLib/LMath.h"
#include "Externals/OstrelLib/LNumberParse.h"
#include "Externals/OstrelLib/LUtf.h"
#include "Externals/OstrelLib/LUtil.h"

#include <utf8.h>

#include <iterator>

namespace OstrelLib::LExtenstion {

namespace {

bool IsContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// One code point of UTF-8 at s[i]; an invalid sequence reads as U+FFFD of one byte.
char32_t DecodeAt(std::string_view s, std::size_t i, std::size_t& length)
{
    auto byte = [&](std::size_t k) { return i + k < s.size() ? static_cast<unsigned char>(s[i + k]) : 0u; };
    const unsigned b0 = byte(0);
    length = 1;
    if (b0 < 0x80)
        return b0;
    std::size_t n = 0;
    unsigned lo = 0x80, hi = 0xBF;
    char32_t cp = 0;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        n = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        n = 3;
        cp = b0 & 0x0F;
        lo = b0 == 0xE0 ? 0xA0 : 0x80;
        hi = b0 == 0xED ? 0x9F : 0xBF;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        n = 4;
        cp = b0 & 0x07;
        lo = b0 == 0xF0 ? 0x90 : 0x80;
        hi = b0 == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0xFFFD;
    }
    for (std::size_t k = 1; k < n; ++k) {
        const unsigned b = byte(k);
        if (k == 1 ? (b < lo || b > hi) : !IsContinuation(static_cast<unsigned char>(b)))
            return 0xFFFD;
        cp = cp << 6 | (b & 0x3F);
    }
    length = n;
    return cp;
}

std::string_view TrimText(std::string_view s)
{
    std::size_t begin = 0;
    while (begin < s.size()) {
        std::size_t len = 0;
        if (!LUtil::IsWhiteSpace(DecodeAt(s, begin, len)))
            break;
        begin += len;
    }
    std::size_t end = s.size();
    while (end > begin) {
        std::size_t start = end - 1;
        while (start > begin && end - start < 4 && IsContinuation(static_cast<unsigned char>(s[start])))
            --start;
        std::size_t len = 0;
        const char32_t cp = DecodeAt(s, start, len);
        if (start + len != end) {
            // Not a whole sequence ending here: the last byte stands alone.
            break;
        }
        if (!LUtil::IsWhiteSpace(cp))
            break;
        end = start;
    }
    return s.substr(begin, end - begin);
}

std::string Part(std::string_view s, bool trim)
{
    return std::string(trim ? TrimText(s) : s);
}

bool IsAscii(std::string_view s)
{
    for (const char c : s)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

std::u16string ToUtf16(std::string_view s)
{
    std::u16string out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = 0;
        const char32_t cp = DecodeAt(s, i, len);
        i += len;
        if (cp >= 0x10000) {
            out.push_back(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
            out.push_back(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
        } else {
            out.push_back(static_cast<char16_t>(cp));
        }
    }
    return out;
}

std::u32string UpperCodePoints(std::string_view s)
{
    std::u32string out;
    for (std::size_t i = 0; i < s.size();) {
        std::size_t len = 0;
        out.push_back(LCharCase::ToUpper(DecodeAt(s, i, len)));
        i += len;
    }
    return out;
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
    if (IsAscii(s)) {
        const int64_t len = static_cast<int64_t>(s.size());
        if (startIndex == 0 && length >= len)
            return std::string(s);
        const int64_t from = std::clamp<int64_t>(startIndex, 0, len);
        const int64_t to = std::clamp<int64_t>(int64_t(startIndex) + length, 0, len);
        return to <= from ? std::string() : std::string(s.substr(std::size_t(from), std::size_t(to - from)));
    }
    const std::u16string units = ToUtf16(s);
    const int64_t len = static_cast<int64_t>(units.size());
    if (startIndex == 0 && length >= len)
        return std::string(s);
    const int64_t from = std::clamp<int64_t>(startIndex, 0, len);
    const int64_t to = std::clamp<int64_t>(int64_t(startIndex) + length, 0, len);
    if (to <= from)
        return std::string();
    return LUtf::FromUtf16(std::u16string_view(units).substr(std::size_t(from), std::size_t(to - from)));
}

std::string FirstCharToUpper(std::string_view s)
{
    if (s.empty())
        return std::string();
    std::size_t len = 0;
    const char32_t first = DecodeAt(s, 0, len);
    std::string out;
    utf8::append(LCharCase::ToUpper(first), std::back_inserter(out));
    out.append(s.substr(len));
    return out;
}

bool Contains(std::string_view s, std::string_view value, bool ignoreCase)
{
    if (!ignoreCase)
        return s.find(value) != std::string_view::npos;
    return UpperCodePoints(s).find(UpperCodePoints(value)) != std::u32string::npos;
}

std::string EnsureStartSlash(std::string_view s, char slash)
{
    if (s.empty())
        Detail::ThrowIndex();
    return s.front() == slash ? std::string(s) : std::string(1, slash) + std::string(s);
}

std::string EnsureEndSlash(std::string_view s, char slash)
{
    if (s.empty())
        Detail::ThrowIndex();
    return s.back() == slash ? std::string(s) : std::string(s) + slash;
}

std::string TrimStartSlash(std::string_view s, char slash)
{
    if (s.empty())
        Detail::ThrowIndex();
    return std::string(s.front() == slash ? s.substr(1) : s);
}

std::string TrimEndSlash(std::string_view s, char slash)
{
    if (s.empty())
        Detail::ThrowIndex();
    return std::string(s.back() == slash ? s.substr(0, s.size() - 1) : s);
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
    std::size_t start = 0;
    while (true) {
        const std::size_t p = s.find(delim, start);
        const std::string_view part =
            TrimText(s.substr(start, p == std::string_view::npos ? s.npos : p - start));
        if (!removeEmpty || !part.empty())
            parts.emplace_back(part);
        if (p == std::string_view::npos)
            break;
        start = p + 1;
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
