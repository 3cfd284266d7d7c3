/*
 * Checks the tank-ace tables row by row against the battle tables and against each other, and
 * reports a fault through the Table of the file it lies in. Check picks the battle tables, then
 * runs the ace, wave and effect checks in turn. CheckWaves first reads all wave rows to learn the
 * set names and the largest round. It needs both complete before it can test the coverage of each
 * set and the challenges, whose rewards it hands to CheckArcadeRewards together with that round.
 */
#include "Scripts/Share/ArcadeDataCheck.h"

#include "Externals/OstrelLib/LExtension.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Share/BattleDataLoader.h"
#include "Scripts/Share/DataCheckTable.h"
#include "Scripts/Share/TorkaGameData.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>
#include <utility>

namespace Torka::ArcadeDataCheck {

namespace {

namespace fs = std::filesystem;
namespace Ext = OstrelLib::LExtenstion;
using DataCheck::Quoted;
using DataCheck::Table;

// Gives the other checks a reference, so they need no null tests of their own. The dereference
// after the test relies on Fail not returning.
template <class Row>
const Row& NonNull(const Table& table, const std::string& row, const std::shared_ptr<Row>& p)
{
    if (!p)
        table.Fail(row, {}, "null where a row is required");
    return *p;
}

// Path of a row in a table stored as an array, such as $[3] for the fourth row. Tables stored by
// key use "$." and the key instead.
std::string Index(std::size_t i)
{
    return fmt::format("$[{}]", i);
}

void CheckAces(const fs::path& folder, const TorkaGameData& data, const BattleDatasheet& battle)
{
    const Table table(folder, "ArcadePlayerData");
    for (const auto& [key, ptr] : data.ArcadePlayerData) {
        const std::string row = "$." + key;
        const ArcadePlayerData& ace = NonNull(table, row, ptr);
        if (ace.id != key)
            table.Fail(row, {}, fmt::format("the row's id is {}, not its key", Quoted(ace.id)));
        // Tested ahead of the lookup so that an empty cell gets a message of its own.
        if (ace.unitId.empty())
            table.Fail(row, "unitId", "empty: an ace needs a card");
        table.Id(row, "unitId", ace.unitId, battle.CardData, "CardData");
        table.IdList(row, "spawnEffectId", ace.spawnEffectId, battle.EffectData, "EffectData");
        if (ace.skillId.size() != 2)
            table.Fail(row, "skillId",
                       fmt::format("{} entries: an ace needs exactly 2 skills", ace.skillId.size()));
        // The position goes into the field name, so a bad second skill is reported as skillId[1].
        for (std::size_t i = 0; i < ace.skillId.size(); ++i)
            if (!battle.CmdrSkillData.contains(ace.skillId[i]))
                table.Fail(row, fmt::format("skillId[{}]", i),
                           fmt::format("{} is not in CmdrSkillData: an ace needs exactly 2 skills",
                                       Quoted(ace.skillId[i])));
    }
}

// A tank-ace challenge's rewards: one ChallengeRewardData row per entry cost, each with one value per
// round reached, 0 to the last round.
void CheckArcadeRewards(const fs::path& folder, const TorkaGameData& data, const std::string& key,
                        const ChallengeData& challenge, int32_t maxRound)
{
    const Table challenges(folder, "ChallengeData");
    const Table rewards(folder, "ChallengeRewardData");
    const std::vector<std::string> ids = Ext::ParseCSV(challenge.rewardId);
    // Only the number of costs matters here, not their values: a cell with three costs calls for
    // three reward ids.
    const std::size_t costs = Ext::ParseCSV(challenge.enterCostChallengeMedal).size();
    if (ids.size() != costs)
        challenges.Fail(
            "$." + key, "rewardId",
            fmt::format("{} entries for {} entry costs (enterCostChallengeMedal)", ids.size(), costs));
    for (const std::string& id : ids) {
        challenges.Id("$." + key, "rewardId", id, data.ChallengeRewardData, "ChallengeRewardData");
        // The Id check above has to come first: at() throws a bare out_of_range for a missing key,
        // which would name neither table nor field.
        const ChallengeRewardData& reward = NonNull(rewards, "$." + id, data.ChallengeRewardData.at(id));
        // Round 0 has a value too, so a largest round of 20 needs 21 values. The cast is sound
        // because CheckWaves starts maxRound at 0 and only raises it.
        const std::size_t steps = static_cast<std::size_t>(maxRound) + 1;
        if (reward.rewardValue.size() != steps)
            rewards.Fail(
                "$." + id, "rewardValue",
                fmt::format("{} entries: a tank-ace reward needs one per round reached, 0 to {} ({})",
                            reward.rewardValue.size(), maxRound, steps));
    }
}

void CheckWaves(const fs::path& folder, const TorkaGameData& data, const BattleDatasheet& battle)
{
    const Table table(folder, "ArcadeRoundData");
    // (set, round, faction) of every row, and the sets in table order.
    std::set<std::tuple<std::string, int32_t, Faction>> covered;
    // Kept as a list beside the sorted set above, so that gaps are looked for in the order in
    // which the wave sets first appear in the table.
    std::vector<std::string> sets;
    // One maximum is shared by all sets: if one set runs to round 12 and another stops at 10, the
    // second is reported for round 11. With no rows it stays 0 and the coverage loop has nothing
    // to visit.
    int32_t maxRound = 0;
    for (std::size_t i = 0; i < data.ArcadeRoundData.size(); ++i) {
        const std::string row = Index(i);
        const ArcadeRoundData& wave = NonNull(table, row, data.ArcadeRoundData[i]);
        if (wave.round < 1)
            table.Fail(row, "round", fmt::format("{} is not a round: rounds count from 1", wave.round));
        if (wave.unitId.empty())
            table.Fail(row, "unitId", "empty: a wave row needs a card");
        table.Id(row, "unitId", wave.unitId, battle.CardData, "CardData");
        table.IdList(row, "spawnEffectId", wave.spawnEffectId, battle.EffectData, "EffectData");
        for (const std::string& name : Ext::ParseCSV(wave.userFaction)) {
            const auto faction = OstrelLib::LEnum<Faction>::TryParse(name);
            // The name "none" can parse as an enum value, so it is refused separately; it must not
            // count as coverage.
            if (!faction || *faction == Faction::none)
                table.Fail(row, "userFaction",
                           fmt::format("{} of {} is not a faction", Quoted(name), Quoted(wave.userFaction)));
            covered.emplace(wave.id, wave.round, *faction);
        }
        if (std::ranges::find(sets, wave.id) == sets.end())
            sets.push_back(wave.id);
        maxRound = std::max(maxRound, wave.round);
    }
    // Runs after the row loop because a later row may still raise maxRound or fill a gap. Two sets
    // with a largest round of 3 need 2 * 3 = 6 combinations for each faction. One row can cover
    // several factions, and duplicate rows collapse in the set. A gap has no row of its own, so it
    // is reported at the root "$".
    for (const std::string& set : sets)
        for (int32_t round = 1; round <= maxRound; ++round)
            for (const Faction faction : BattleUtil::AllFactions)
                if (!covered.contains({set, round, faction}))
                    table.Fail(
                        "$", {},
                        fmt::format("the wave set {} has no row of round {} for the userFaction {} (every "
                                    "set needs rounds 1 to {} for US, GE, SU and GO)",
                                    Quoted(set), round, OstrelLib::LEnum<Faction>::ToString(faction),
                                    maxRound));
    // The tank-ace challenges draw their sets from the rows.
    const Table challenges(folder, "ChallengeData");
    for (const auto& [key, ptr] : data.ChallengeData) {
        if (!ptr || ptr->mode != ChallengeMode::dozadiRid)
            continue;
        // Pairing each list with its field name lets one loop test both cells and still name the
        // right one. The strings are held by reference and belong to the challenge row.
        for (const auto& [field, list] :
             {std::pair<const char*, const std::string&>{"setId", ptr->setId},
              std::pair<const char*, const std::string&>{"viewAdSetId", ptr->viewAdSetId}})
            for (const std::string& set : Ext::ParseCSV(list))
                if (std::ranges::find(sets, set) == sets.end())
                    challenges.Fail("$." + key, field,
                                    fmt::format("{} of {} is not a wave set of ArcadeRoundData", Quoted(set),
                                                Quoted(list)));
        CheckArcadeRewards(folder, data, key, *ptr, maxRound);
    }
}

void CheckEffects(const fs::path& folder, const TorkaGameData& data, const BattleDatasheet& battle)
{
    // ArcadeData is a single object rather than a list, hence the path "$", and it may be absent
    // without being a fault.
    if (data.ArcadeData) {
        const Table table(folder, "ArcadeData");
        table.Id("$", "playerEffectId", data.ArcadeData->playerEffectId, battle.EffectData, "EffectData");
        table.Id("$", "enemyEffectId", data.ArcadeData->enemyEffectId, battle.EffectData, "EffectData");
    }
    const Table table(folder, "ArcadeCardData");
    for (std::size_t i = 0; i < data.ArcadeCardData.size(); ++i) {
        const std::string row = Index(i);
        const ArcadeCardData& card = NonNull(table, row, data.ArcadeCardData[i]);
        // Only effectId is required to be filled; the two other effect cells get no such test.
        if (card.effectId.empty())
            table.Fail(row, "effectId", "empty: an upgrade card needs an effect");
        table.Id(row, "effectId", card.effectId, battle.EffectData, "EffectData");
        table.Id(row, "appearEffectId", card.appearEffectId, battle.EffectData, "EffectData");
        table.Id(row, "notAppearEffectId", card.notAppearEffectId, battle.EffectData, "EffectData");
    }
}

}  // namespace

void Check(const fs::path& folder, const TorkaGameData& data)
{
    // Stands in when the data has no battle datasheet, so the checks need no null tests. Lookups
    // then run against empty tables: an ace's skill, for instance, is reported as missing, while
    // empty arcade tables still have nothing to report.
    static const BattleDatasheet noBattle;
    const BattleDatasheet& battle = data.BattleDatasheet ? *data.BattleDatasheet : noBattle;
    CheckAces(folder, data, battle);
    CheckWaves(folder, data, battle);
    CheckEffects(folder, data, battle);
}

}  // namespace Torka::ArcadeDataCheck
