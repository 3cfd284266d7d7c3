/*
 * Gives the battle its time conversions, team facing and mapping parser, all without kept state.
 */
#include "Scripts/Battle/BattleUtil.h"

#include "Scripts/Battle/Const.h"

#include "Externals/OstrelLib/LExtension.h"

#include <vector>

namespace Torka::BattleUtil {

using OstrelLib::fixfloat;

int32_t SecondToTick(fixfloat seconds)
{
    return (seconds * 10).Floor();
}

int32_t GetFrameTime(int32_t frame)
{
    // The product is formed unsigned because signed overflow would be undefined.
    return static_cast<int32_t>(static_cast<uint32_t>(frame) * static_cast<uint32_t>(Const::TimePerFrame));
}

OstrelLib::fixangle GetTeamDir(BattleTeam team)
{
    return team == BattleTeam::blue ? OstrelLib::fixangle::D0 : OstrelLib::fixangle::D180;
}

namespace {

// The pieces of `s` between the arrows "->" and "=>", empty pieces dropped.
std::vector<std::string_view> SplitAtArrows(std::string_view s)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Comparing i + 1 with the size keeps s[i + 1] in range and also handles empty text, where
    // size() - 1 would wrap around.
    for (std::size_t i = 0; i + 1 < s.size(); ++i) {
        if ((s[i] == '-' || s[i] == '=') && s[i + 1] == '>') {
            if (i > start)
                parts.push_back(s.substr(start, i - start));
            start = i + 2;
            // Together with the loop's own step this passes both characters of the arrow.
            ++i;
        }
    }
    if (start < s.size())
        parts.push_back(s.substr(start));
    return parts;
}

}  // namespace

tsl::ordered_map<std::string, std::string> ParseMappingExpr(std::string_view text)
{
    tsl::ordered_map<std::string, std::string> result;
    std::size_t start = 0;
    // start may equal the size after a trailing separator; the last item is then empty and the
    // loop ends.
    while (start <= text.size()) {
        const auto end = text.find_first_of(",\n", start);
        const auto item =
            text.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (!item.empty()) {
            // Trimming before the split makes "a -> " end in its arrow and yield one part, so it
            // is ignored. "a->b->c" yields three and is ignored too.
            const auto parts = SplitAtArrows(OstrelLib::LExtenstion::TrimAsciiBlanks(item));
            // A repeated key takes the new value but keeps its first position in the ordered map.
            if (parts.size() == 2)
                result[std::string(OstrelLib::LExtenstion::TrimAsciiBlanks(parts[0]))] =
                    std::string(OstrelLib::LExtenstion::TrimAsciiBlanks(parts[1]));
        }
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return result;
}

}  // namespace Torka::BattleUtil
