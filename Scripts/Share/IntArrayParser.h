// The data-sheet cell parser of integer lists: "1, 2*,3" reads as [1, -2, 3].
#pragma once

#include <any>
#include <cstdint>
#include <string_view>
#include <vector>

namespace Torka {

struct IntArrayParser
{
    // The table reader's cell parser: ParseCSV's list as a value.
    std::any Parse(std::string_view value) const { return ParseCSV(value); }
    // The text split at ',', each piece trimmed (empty pieces kept) and read by ParseInt. An empty text
    // gives one piece, so one 0.
    static std::vector<int32_t> ParseCSV(std::string_view value);
    // A piece ending in '*' is the negative of the integer before the star; any other piece is read as an
    // integer; a piece that is not a 32-bit integer (an empty one too) reads as 0.
    static int32_t ParseInt(std::string_view value);
};

}  // namespace Torka
