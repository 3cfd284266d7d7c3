// An id with a level written into it: "Tank_Lv7" (level 7), "Tank_[UserLv]" (the user's level),
// "Tank+2" and "Tank-1" (the user's level plus or minus one digit), or a plain id (level 0).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Torka {

struct IdLvPair
{
    std::string Id;
    int32_t Lv = 0;

    IdLvPair() = default;
    // Reads the forms above in that order of precedence. OutOfRangeError for an id of fewer than two
    // characters without "_Lv" or "_[UserLv]"; FormatError when the character after '+' or '-' is not a
    // digit. The level sums wrap in 32 bits.
    IdLvPair(std::string_view id, int32_t userLevel);

    // The id and the level read with a user level of 1.
    static std::string GetId(std::string_view id) { return IdLvPair(id, 1).Id; }
    static int32_t GetLv(std::string_view id) { return IdLvPair(id, 1).Lv; }
};

}  // namespace Torka
