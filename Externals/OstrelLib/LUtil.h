// LUtil: static utilities of the base library: float angles, the data-sheet float reader, text,
// number and colour conversions, enum and list helpers. Hashes live in LUtilHash.h.
#pragma once

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LVector.h"

#include <tsl/ordered_map.h>
#include <tsl/ordered_set.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <iterator>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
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

// ---- Enums -------------------------------------------------------------------------------------

// One per enum type: the function from a value to its integer value (wrapping to 32 bits for wider
// enums), made the first time the type is used.
template <class TEnum>
requires std::is_enum_v<TEnum>
struct EnumToIntCaster
{
    static inline const std::function<int32_t(TEnum)> Caster = [](TEnum e) {
        return static_cast<int32_t>(static_cast<std::underlying_type_t<TEnum>>(e));
    };
};

template <class TEnum>
requires std::is_enum_v<TEnum> int32_t EnumToInt(TEnum e)
{
    return EnumToIntCaster<TEnum>::Caster(e);
}

// Every bit of mask is set in value (a zero mask gives true).
template <class TEnum>
requires std::is_enum_v<TEnum>
bool ContainsBit(TEnum value, TEnum mask)
{
    return (EnumToInt(mask) & ~EnumToInt(value)) == 0;
}

// With anyBit: some bit of mask is set in value; without: all of them.
template <class TEnum>
requires std::is_enum_v<TEnum>
bool ContainsBit(TEnum value, TEnum mask, bool anyBit)
{
    const int32_t both = EnumToInt(value) & EnumToInt(mask);
    return anyBit ? both != 0 : both == EnumToInt(mask);
}

// The largest defined value plus one, counting from 0 (negative values do not lower it); 0 for an
// enum without values.
template <ListedEnum TEnum> int32_t GetEnumCount()
{
    if (LEnum<TEnum>::Size() == 0)
        return 0;
    int32_t largest = 0;
    for (const auto& entry : LEnum<TEnum>::Entries())
        largest = std::max(largest, EnumToInt(entry.value));
    return static_cast<int32_t>(static_cast<uint32_t>(largest) + 1u);
}

// The last defined value in ascending order of unsigned bit patterns; the zero value when none.
template <ListedEnum TEnum> TEnum GetLastEnum()
{
    using Unsigned = typename LEnum<TEnum>::Unsigned;
    if (LEnum<TEnum>::Size() == 0)
        return TEnum{};
    TEnum last = LEnum<TEnum>::Entries()[0].value;
    for (const auto& entry : LEnum<TEnum>::Entries())
        if (static_cast<Unsigned>(entry.value) > static_cast<Unsigned>(last))
            last = entry.value;
    return last;
}

// The runtime's enum parse (exact member names, comma lists, decimal numbers); the zero value on any
// failure, empty text included.
template <ListedEnum TEnum> TEnum ParseEnum(std::string_view value)
{
    if (value.empty())
        return TEnum{};
    return LEnum<TEnum>::TryParse(value).value_or(TEnum{});
}

// The zero value for empty text; otherwise the same parse, whose failure is an ArgumentError.
template <ListedEnum TEnum> TEnum ParseEnumCheck(std::string_view value)
{
    if (value.empty())
        return TEnum{};
    if (const auto parsed = LEnum<TEnum>::TryParse(value))
        return *parsed;
    throw ArgumentError("Requested value '" + std::string(value) + "' was not found.");
}

// ---- Lists -------------------------------------------------------------------------------------

template <class T> void Swap(T& a, T& b)
{
    using std::swap;
    swap(a, b);
}

// Reads element a, stores element b at a, stores the read value at b; a bad index is an
// OutOfRangeError (nothing is written).
template <class List> void Swap(List& array, int32_t a, int32_t b)
{
    const auto count = static_cast<int64_t>(std::size(array));
    if (a < 0 || a >= count || b < 0 || b >= count)
        throw OutOfRangeError(
            "Index was out of range. Must be non-negative and less than the size of the collection.");
    auto read = std::move(array[static_cast<std::size_t>(a)]);
    array[static_cast<std::size_t>(a)] = std::move(array[static_cast<std::size_t>(b)]);
    array[static_cast<std::size_t>(b)] = std::move(read);
}

// Stores value into target and returns the old content.
template <class T> T Exchange(T& target, T value)
{
    return std::exchange(target, std::move(value));
}

// array[index] when 0 <= index < count, else the element type's default.
template <class List> auto GetAtSafe(const List& array, int32_t index)
{
    using T = std::remove_cvref_t<decltype(array[0])>;
    if (index < 0 || static_cast<std::size_t>(index) >= std::size(array))
        return T{};
    return T(array[static_cast<std::size_t>(index)]);
}

// The element at Clamp(index, 0, count - 1); an empty list is an OutOfRangeError.
template <class List> decltype(auto) ClampGet(List& array, int32_t index)
{
    const auto count = static_cast<int32_t>(std::size(array));
    if (count == 0)
        throw OutOfRangeError(
            "Index was out of range. Must be non-negative and less than the size of the collection.");
    const int32_t i = index < 0 ? 0 : (index > count - 1 ? count - 1 : index);
    return (array[static_cast<std::size_t>(i)]);
}

// Each value of dic mapped to its key, filled in dic's order: of several keys with the same value
// the last one wins (at the position of the first).
template <class Dic>
tsl::ordered_map<typename Dic::mapped_type, typename Dic::key_type> InverseDictionary(const Dic& dic)
{
    tsl::ordered_map<typename Dic::mapped_type, typename Dic::key_type> inverse;
    inverse.reserve(dic.size());
    for (const auto& entry : dic)
        inverse[entry.second] = entry.first;
    return inverse;
}

}  // namespace OstrelLib::LUtil
