// LExtenstion: string operations and the conversions of text to numbers and enums.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LNumberParse.h"

#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace OstrelLib::LExtenstion {

// `s` without the ASCII blanks (space, \t, \n, \v, \f, \r) at either end, as the runtime's number and
// key parsers skip them.
constexpr std::string_view TrimAsciiBlanks(std::string_view s)
{
    return LNumberParse::TrimBlanks(s);
}

// The value of an ASCII hexadecimal digit (either case), or -1.
constexpr int32_t HexDigitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Texts are UTF-8; positions and lengths count UTF-16 code units, as the game's strings do everywhere.
// White space is the Unicode set of LUtil::IsWhiteSpace. Operations that read characters (trimming,
// the white-space test, substrings, case, Contains) read them through LUtf: a malformed sequence is
// one U+FFFD, and a text they rebuild carries U+FFFD in its place. Splitting at an ASCII delimiter
// cuts the bytes as given. Operations that take a std::string_view need a present string; the TextArg
// ones also take an absent (null) one.

// A text that may be absent: from a string, a view, a C string (nullptr is absent) or an optional.
struct TextArg
{
    std::string_view text;
    bool isNull = false;

    TextArg(std::nullptr_t) : isNull(true) {}
    TextArg(const char* s) : text(s ? std::string_view(s) : std::string_view()), isNull(s == nullptr) {}
    TextArg(std::string_view s) : text(s) {}
    TextArg(const std::string& s) : text(s) {}
    TextArg(const std::optional<std::string>& s)
        : text(s ? std::string_view(*s) : std::string_view()), isNull(!s)
    {
    }
};

// Neither null nor empty.
bool IsValid(TextArg s);
// Null or empty.
bool IsEmpty(TextArg s);
// At least one character, all of them white space.
bool IsWhitespace(TextArg s);
// s, or newStr when s is null or empty (a null newStr gives "").
std::string OnEmpty(TextArg s, TextArg newStr);
// s, or "" when s is null.
std::string ToStringSafe(TextArg s);

// The slice of s inside [startIndex, startIndex + length), clipped to the string; s itself when
// startIndex is 0 and length reaches its end. A cut through a surrogate pair gives U+FFFD.
std::string SubstringSafe(std::string_view s, int32_t startIndex, int32_t length);
// The first character upper-cased, the rest unchanged (malformed sequences as U+FFFD).
std::string FirstCharToUpper(std::string_view s);
// s without white space at either end.
std::string Trim(std::string_view s);
// Every character upper-cased (simple case mapping; malformed sequences as U+FFFD).
std::string ToUpper(std::string_view s);
// s with its ASCII letters in lower case (other bytes unchanged).
std::string ToLowerAscii(std::string_view s);
// value occurs in s, compared ordinally as decoded; with ignoreCase both are compared upper-cased.
bool Contains(std::string_view s, std::string_view value, bool ignoreCase);

// a and b are equal when the ASCII letters are compared without case (other bytes exactly).
constexpr bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The slash operations read the first or last character: an empty s is an OutOfRangeError.
std::string EnsureStartSlash(std::string_view s, char slash = '/');
std::string EnsureEndSlash(std::string_view s, char slash = '/');
// At most one character is removed.
std::string TrimStartSlash(std::string_view s, char slash = '/');
std::string TrimEndSlash(std::string_view s, char slash = '/');

// An integer of the width: white space (tab to carriage return, space) around, an optional sign,
// ASCII digits. Empty, malformed or out-of-range text gives defaultValue.
int32_t ToIntSafe(std::string_view s, int32_t defaultValue = 0);
int64_t ToInt64Safe(std::string_view s, int64_t defaultValue = 0);
// LUtil::ParseFloat(s, defaultValue).
float ToFloatSafe(std::string_view s, float defaultValue = 0);

// The member named exactly s (case-sensitive), else defaultValue; numbers and padded names too.
template <ListedEnum E> E ToEnumOrDefault(std::string_view s, E defaultValue = E{})
{
    if (const auto value = LEnum<E>::FromName(s))
        return *value;
    return defaultValue;
}

// Digits grouped by three with ',' and a leading '-' ("N0" of the invariant culture).
std::string ToCommaString(int32_t value);
// "+5", "-5", "0".
std::string ToSignString(int32_t value);

// "line L, column C (offset N)" of a byte offset into `text`, lines and columns counted from 1: where a
// reader of a text format names its fault.
std::string TextPlace(std::string_view text, std::size_t offset);

// Everything from the stream's position to its end. A stream in a failed state after reading
// raises std::ios_base::failure.
std::vector<uint8_t> ReadAll(std::istream& stream);

}  // namespace OstrelLib::LExtenstion
