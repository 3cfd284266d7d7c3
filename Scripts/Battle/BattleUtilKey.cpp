/*
 * Takes the per-level table keys that ConcatIdLv builds apart again.
 */
#include "Scripts/Battle/BattleUtilKey.h"

#include "Externals/OstrelLib/LExtension.h"

namespace Torka::BattleUtil {

std::optional<std::string> SplitIdLv(const std::optional<std::string>& key, int32_t& level)
{
    level = 0;
    if (!key || key->empty())
        return std::nullopt;
    // Ids may hold underscores themselves, so the search runs from the end: "US_Tank_3" gives
    // "US_Tank" and 3.
    const auto underscore = key->rfind('_');
    if (underscore == std::string::npos)
        return key;
    level = OstrelLib::LExtenstion::ToIntSafe(std::string_view(*key).substr(underscore + 1), 0);
    return key->substr(0, underscore);
}

}  // namespace Torka::BattleUtil
