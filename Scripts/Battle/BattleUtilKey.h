// The id-and-level keys of BattleUtil: "{id}_{level}", as data tables key their per-level rows.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Torka::BattleUtil {

// "{0}_{1}" of the two values.
template <class Id, class Level> std::string ConcatIdLv(const Id& id, const Level& level)
{
    return fmt::format("{}_{}", id, level);
}

// Splits a key at its last '_': the text before is returned and the text after is read as a decimal
// integer into `level` (0 when it does not parse). A key without '_' is returned whole with level 0; an
// empty or missing key gives none and level 0.
std::optional<std::string> SplitIdLv(const std::optional<std::string>& key, int32_t& level);

}  // namespace Torka::BattleUtil
