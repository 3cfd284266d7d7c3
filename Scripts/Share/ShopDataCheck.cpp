/*
 * Walks three shop tables of the loaded game data and stops at the first row that breaks a rule.
 * Check takes BoxShopData, then GemShopData, then SpecialDealData; each gets its own
 * DataCheck::Table, through which faults are reported with the row written as a path. The code
 * relies on Fail not returning, because after reporting a null row it goes on to use that row.
 * Listed and Trimmed serve the last table, whose texts must match fixed lists.
 */
#include "Scripts/Share/ShopDataCheck.h"

#include "Scripts/Share/DataCheckTable.h"
#include "Scripts/Share/TorkaGameData.h"

#include <fmt/format.h>

#include <array>
#include <string_view>

namespace Torka::ShopDataCheck {

namespace {

// The size must equal the number of names: with fewer names the rest would be empty views, and
// Listed would accept an empty layoutType. The message in Check spells these names out by hand, so
// change both together.
constexpr std::array<std::string_view, 7> kLayoutTypes = {"type_1A", "type_2A", "type_3A", "type_4A",
                                                          "type_4B", "type_5A", "type_5B"};
// Parts are trimmed before the comparison, so the names stand here without blanks. The message in
// Check repeats them too.
constexpr std::array<std::string_view, 8> kRewardTypes = {"box",       "gold",          "gem",   "ticket",
                                                          "torkaPass", "commanderPass", "token", "key"};

// N is deduced, so one function serves both lists. The match is whole and case-sensitive: type_4B
// is found, type_4b is not.
template <size_t N> bool Listed(const std::array<std::string_view, N>& list, std::string_view value)
{
    for (std::string_view item : list)
        if (item == value)
            return true;
    return false;
}

std::string_view Trimmed(std::string_view s)
{
    // The empty test has to come first, since front() on an empty view is undefined; a part made
    // of blanks alone ends up empty.
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.remove_suffix(1);
    return s;
}

}  // namespace

void Check(const std::filesystem::path& folder, const TorkaGameData& data)
{
    const DataCheck::Table boxes(folder, "BoxShopData");
    for (const auto& [key, ptr] : data.BoxShopData) {
        const std::string row = "$." + key;
        if (!ptr)
            boxes.Fail(row, {}, "null where a row is required");
        // The lookup uses the key the row works out, not the row's own key in BoxShopData.
        const std::string crate = ptr->KeySelect();
        if (!data.RewardBoxList.contains(crate))
            boxes.Fail(row, "grade",
                       fmt::format("the crate {} is not in RewardBoxList", DataCheck::Quoted(crate)));
    }
    const DataCheck::Table gems(folder, "GemShopData");
    for (const auto& [key, ptr] : data.GemShopData) {
        const std::string row = "$." + key;
        if (!ptr)
            gems.Fail(row, {}, "null where a row is required");
        if (ptr->storeProductId.empty())
            gems.Fail(row, "storeProductId", "empty: the store knows a gem pack by its product id");
    }
    const DataCheck::Table deals(folder, "SpecialDealData");
    for (const auto& [key, ptr] : data.SpecialDealData) {
        const std::string row = "$." + key;
        if (!ptr)
            deals.Fail(row, {}, "null where a row is required");
        if (!Listed(kLayoutTypes, ptr->layoutType))
            deals.Fail(row, "layoutType",
                       fmt::format("{} is none of the layouts type_1A, type_2A, type_3A, type_4A, type_4B, "
                                   "type_5A, type_5B",
                                   DataCheck::Quoted(ptr->layoutType)));
        // Every comma-separated name; empty parts are places left empty.
        std::string_view rest = ptr->layoutValue;
        // "box, ,gold" gives box, an empty part that is skipped, then gold. The end test comes
        // after the part is checked, so the last name, with no comma behind it, is checked too.
        while (true) {
            const size_t comma = rest.find(',');
            const std::string_view part = Trimmed(rest.substr(0, comma));
            if (!part.empty() && !Listed(kRewardTypes, part))
                deals.Fail(row, "layoutValue",
                           fmt::format("the reward type {} is none of box, gold, gem, ticket, torkaPass, "
                                       "commanderPass, token, key",
                                       DataCheck::Quoted(std::string(part))));
            if (comma == std::string_view::npos)
                break;
            // The + 1 steps over the comma; without it the next find would stop at the same comma
            // for ever.
            rest.remove_prefix(comma + 1);
        }
    }
}

}  // namespace Torka::ShopDataCheck
