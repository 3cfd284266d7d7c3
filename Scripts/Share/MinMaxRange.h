// Small shared values of the data sheets: the inclusive integer range.
#pragma once

#include "Externals/OstrelLib/LReflect.h"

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

    // min <= n <= max.
    constexpr bool IsInRange(int32_t n) const { return min <= n && n <= max; }

    OSTREL_RECORD(MinMaxRange, (min)(max))
};

}  // namespace Torka
