/*
 * Builds the composite text keys of several table rows from enum, text and integer parts.
 * KeySelect of ContentsOpenData and RushEventSettingData goes through the same Key functions, so a
 * row's key and one built from loose parts agree as long as the format is changed only here.
 */
#include "Scripts/Share/GameDataTables.h"

#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"

#include <fmt/format.h>

namespace Torka {

// Composite keys: enum parts by their value name (the number when the value has none), integers in
// decimal, parts joined by single underscores.
namespace {
template <class E> std::string Name(E value)
{
    return std::string(OstrelLib::LEnum<E>::ToString(value));
}
}  // namespace

std::string ContentsOpenData::Key(ContentsOpenCategory cat, std::string_view value)
{
    return fmt::format("{}_{}", Name(cat), value);
}

std::string RushEventSettingData::Key(std::string_view id, ArenaType arena)
{
    // The id comes first here, the arena first in the box keys. An id "rush" with arena_0 gives
    // "rush_arena_0", so a key can't be split back at its underscores.
    return fmt::format("{}_{}", id, Name(arena));
}

std::string RewardBoxData::Key(ArenaType arena, std::string_view grade)
{
    return fmt::format("{}_{}", Name(arena), grade);
}

std::string BoxShopData::Key(ArenaType arena, std::string_view grade)
{
    return fmt::format("{}_{}", Name(arena), grade);
}

std::string CommandVFXData::Key(std::string_view type, std::string_view id)
{
    return fmt::format("{}_{}", type, id);
}

std::string PriceData::Key(std::string_view kind, std::string_view grade)
{
    return fmt::format("{}_{}", kind, grade);
}

std::string BoxEventRewardData::Key(std::string_view id, int32_t rewardStep, int32_t minArena,
                                    int32_t maxArena)
{
    return fmt::format("{}_{}_{}_{}", id, rewardStep, minArena, maxArena);
}

}  // namespace Torka
