// Small shared values of the data sheets: the inclusive integer and real ranges, with their cell parsers.
#pragma once

#include "Externals/OstrelLib/LReflect.h"

#include <any>
#include <cstdint>
#include <string_view>

namespace Torka {

// An integer range of the data sheets, both ends included; on the wire as its two fields.
struct MinMaxRange
{
    int32_t min = 0;
    int32_t max = 0;

    // Two integers joined by "~" (each part trimmed), or one integer for both ends; unreadable parts
    // read as 0: "3~7" gives (3, 7), " 5 " (5, 5), "~4" (0, 4).
    static MinMaxRange Parse(std::string_view text);

    // An integer in [min, max] from the calling thread's shared generator (never a battle's).
    int32_t SelectRandom() const;
    constexpr bool IsEmpty() const { return min == 0 && max == 0; }
    constexpr bool IsSingleValue() const { return min == max; }
    // min <= n <= max.
    constexpr bool IsInRange(int32_t n) const { return min <= n && n <= max; }

    // The table reader's parser of MinMaxRange cells.
    struct MinMaxRangeParser
    {
        static MinMaxRange ParseValue(std::string_view value) { return MinMaxRange::Parse(value); }
        std::any Parse(std::string_view value) const { return ParseValue(value); }
    };

    friend constexpr bool operator==(const MinMaxRange&, const MinMaxRange&) = default;
    OSTREL_RECORD(MinMaxRange, (min)(max))
};

// A real range of the data sheets.
struct MinMaxRangeFloat
{
    float min = 0;
    float max = 0;

    // min + (max - min) * u, u in [0, 1) from the calling thread's shared generator.
    float SelectRandom() const;
    constexpr bool IsEmpty() const { return min == 0.0f && max == 0.0f; }
    constexpr bool IsSingleValue() const { return min == max; }

    // The table reader's parser: as MinMaxRange's, with reals.
    struct MinMaxRangeFloatParser
    {
        static MinMaxRangeFloat ParseValue(std::string_view value);
        std::any Parse(std::string_view value) const { return ParseValue(value); }
    };

    friend constexpr bool operator==(const MinMaxRangeFloat&, const MinMaxRangeFloat&) = default;
    OSTREL_RECORD(MinMaxRangeFloat, (min)(max))
};

}  // namespace Torka
