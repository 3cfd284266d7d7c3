/*
 * Splits an id into name and level, trying the written level first, then the user level marker,
 * then a sign and digit.
 */
#include "Scripts/Battle/IdLvPair.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LExtension.h"

namespace Torka {

IdLvPair::IdLvPair(std::string_view id, int32_t userLevel)
{
    constexpr std::string_view kLv = "_Lv";
    constexpr std::string_view kUserLv = "_[UserLv]";
    // Searches from the right, so "Tank_Lv2_Lv7" gives "Tank_Lv2" at level 7.
    if (const auto at = id.rfind(kLv); at != std::string_view::npos) {
        Id = std::string(id.substr(0, at));
        Lv = OstrelLib::LExtenstion::ToIntSafe(id.substr(at + kLv.size()), 0);
        return;
    }
    if (const auto at = id.rfind(kUserLv); at != std::string_view::npos) {
        Id = std::string(id.substr(0, at));
        Lv = userLevel;
        return;
    }
    if (id.size() < 2)
        throw OstrelLib::OutOfRangeError("IdLvPair: the id \"" + std::string(id) + "\" is too short");
    const char sign = id[id.size() - 2];
    // Only one digit is read: "Tank+12" has '1' in this place and stays a plain id.
    if (sign == '+' || sign == '-') {
        const char digit = id.back();
        if (digit < '0' || digit > '9')
            throw OstrelLib::FormatError("IdLvPair: \"" + std::string(id) + "\" does not end in a digit");
        // Unsigned sums wrap where signed overflow would be undefined: "Tank-1" gives 4 at user
        // level 5.
        const auto u = static_cast<uint32_t>(userLevel);
        const auto d = static_cast<uint32_t>(digit - '0');
        Id = std::string(id.substr(0, id.size() - 2));
        Lv = static_cast<int32_t>(sign == '+' ? u + d : u - d);
        return;
    }
    Id = std::string(id);
    Lv = 0;
}

}  // namespace Torka
