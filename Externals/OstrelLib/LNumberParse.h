// Numbers read from text the way the runtime's invariant number parse reads them. Every reader of
// data-sheet cells, spawn counts, setting values and key suffixes goes through these two, so that a
// blank, a sign or an out-of-range value means the same everywhere:
//
//     LNumberParse::ParseInt<int32_t>(" -12 ")   // -12
//     LNumberParse::ParseInt<int32_t>("+-1")     // none: one sign only
//     LNumberParse::ParseFloat("1e39")           // +infinity
//
// Each caller decides what an unreadable text gives (0, 1, a default).
#pragma once

#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

namespace OstrelLib::LNumberParse {

// The blanks allowed around a number: space and tab to carriage return (\t \n \v \f \r).
constexpr bool IsBlank(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// `text` without the blanks at either end.
constexpr std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The integer written in `text`: blanks around, one optional sign ('+' or '-'), ASCII decimal digits.
// None for an empty text, any other character (a point, a group separator, a second sign) and a value
// outside the range of Int.
template <std::integral Int> constexpr std::optional<Int> ParseInt(std::string_view text)
{
    static_assert(!std::is_same_v<Int, bool>);
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    using U = std::make_unsigned_t<Int>;
    // The magnitude allowed: max for a positive value, max + 1 for a negative one (0 when unsigned).
    U limit = static_cast<U>(std::numeric_limits<Int>::max());
    if (negative)
        limit = std::is_signed_v<Int> ? static_cast<U>(limit + 1u) : U{0};
    U magnitude = 0;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return std::nullopt;
        const U digit = static_cast<U>(c - '0');
        if (digit > limit || magnitude > static_cast<U>((limit - digit) / 10u))
            return std::nullopt;
        magnitude = static_cast<U>(magnitude * 10u + digit);
    }
    return static_cast<Int>(negative ? static_cast<U>(U{0} - magnitude) : magnitude);
}

// The real written in `text`, rounded to the nearest float: blanks around, one optional sign, decimal
// digits with an optional '.' and fraction (at least one digit in all) and an optional exponent (e or E,
// an optional sign, digits); or "Infinity" or "NaN" in any case, Infinity with an optional sign. A value
// beyond the float range reads as an infinity, one too small for the smallest float as a zero, both of
// the text's sign. None for any other text.
std::optional<float> ParseFloat(std::string_view text);

}  // namespace OstrelLib::LNumberParse
