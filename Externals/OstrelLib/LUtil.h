// LUtil: static utilities of the base library: float angles, the data-sheet float reader, text,
// number and colour conversions, enum and list helpers. Hashes live in LUtilHash.h.
#pragma once

#include "Externals/OstrelLib/LVector.h"

#include <tsl/ordered_map.h>
#include <tsl/ordered_set.h>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace OstrelLib {

// The engine's float colour: r, g, b, a, each nominally 0 to 1.
struct LColor
{
    float r = 0, g = 0, b = 0, a = 0;
    bool operator==(const LColor&) const = default;
};

// The engine's byte colour: r, g, b, a in this order (read as a little-endian 32-bit integer, r is
// the lowest byte).
struct LColor32
{
    uint8_t r = 0, g = 0, b = 0, a = 0;
    bool operator==(const LColor32&) const = default;
};

}  // namespace OstrelLib

namespace OstrelLib::LUtil {

using NameValueDic = tsl::ordered_map<std::string, std::string>;

// Signed angle in degrees from the direction basePos - center to destPos - center, counter-
// clockwise positive, in [-180, 180], using the approximate arctangent.
float Angle(const LVector2& center, const LVector2& basePos, const LVector2& destPos);

// The Unicode white-space characters: space separators, line and paragraph separators, tab, line
// feed, vertical tab, form feed, carriage return and next line.
bool IsWhiteSpace(char32_t c);

// The number written in s, or defaultValue. Decimal separator: '.' when s holds one, else the first
// character of the current culture's. White space around is skipped; an optional sign, ASCII digits,
// one separator, ASCII digits; no exponent or grouping. Both digit runs accumulate in wrapping
// 32-bit integers (ten or more digits overflow), then frac / scale + value is formed in double,
// negated for '-', and rounded to float once. Never throws.
float ParseFloat(std::string_view s, float defaultValue);

// Text decoded by its byte-order mark: FF FE UTF-16 LE, FE FF UTF-16 BE, EF BB BF UTF-8, otherwise
// all of it as UTF-8. Invalid sequences become U+FFFD.
std::string DecodeBytesToString(std::span<const uint8_t> bytes);

// name|value|name|value... in the dictionary's order; no escaping of '|'.
std::string SerializeNameValueDic(const NameValueDic& dic);
// Pairs read back from name|value|...; a trailing name without '|' is dropped, a later duplicate
// name overwrites.
NameValueDic DeserializeNameValueDic(std::string_view str);

// Every line of str (CR LF, LF or CR end a line), not trimmed, duplicates collapsed.
tsl::ordered_set<std::string> LinesToHashSet(std::string_view str);

// count integers start, start + 1, ... (wrapping); a negative count is an OverflowError.
std::vector<int32_t> IntArray(int32_t count, int32_t start);

inline int32_t BoolToInt(bool b)
{
    return b ? 1 : 0;
}

// "RRGGBB" upper-case hex: each of r, g, b as LMath::Round(component * 255) clamped to 0..255;
// alpha is ignored.
std::string ColorToStr(const LColor& color);
std::string ColorToStr(const LColor32& color);
// Six hex digits (optional 0x, longer text cut to six characters) as r, g, b with a = 255; a
// shorter text is right-aligned. Empty or unreadable text gives (0, 0, 0, 0). Never throws.
LColor32 StrToColor(std::string_view str);
// 0xAARRGGBB.
int32_t ColorToInt(const LColor32& color);
LColor32 IntToColor(int32_t value);

// Creates every missing directory along path (split at '/' and '\'); a leading separator keeps the
// path absolute. Filesystem failures propagate.
void CreateDirectoryHierarchy(std::string_view path);

}  // namespace OstrelLib::LUtil
