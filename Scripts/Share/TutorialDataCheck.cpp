/*
 * Walks the three tutorial tables row by row and compares their names and keys with the battle
 * tables and with TutorialPhaseData. Each table gets its own DataCheck::Table, which carries the
 * folder and table name for the messages, and each fault is passed to Fail with the row's path.
 * Fail must not return: the lines after a null check dereference the row. The phase table goes
 * first because the steps and decks refer to its rows.
 */
#include "Scripts/Share/TutorialDataCheck.h"

#include "Scripts/Share/DataCheckTable.h"
#include "Scripts/Share/TorkaGameData.h"

#include <fmt/format.h>

#include <charconv>
#include <string>
#include <string_view>

namespace Torka::TutorialDataCheck {

namespace {

namespace fs = std::filesystem;
using DataCheck::Quoted;
using DataCheck::Table;

// A card rarity by its name; none is no rarity.
bool IsRarity(std::string_view name)
{
    // The name "none" parses successfully, so it has to be refused separately.
    const auto rarity = OstrelLib::LEnum<CardRarity>::TryParse(name);
    return rarity && *rarity != CardRarity::none;
}

bool IsFaction(Faction faction)
{
    // An enum variable can hold a number that has no enumerator; NameOf rejects such a value.
    return faction != Faction::none && OstrelLib::LEnum<Faction>::NameOf(faction).has_value();
}

void CheckPhases(const fs::path& folder, const TorkaGameData& data, const BattleDatasheet& battle)
{
    const Table table(folder, "TutorialPhaseData");
    for (const auto& [key, row] : data.TutorialPhaseData) {
        const std::string where = fmt::format("$.{}", key);
        if (!row)
            table.Fail(where, {}, "null where a row is required");
        if (row->phase != key)
            table.Fail(where, "phase", fmt::format("{} is not the row's key {}", row->phase, key));
        if (row->type == TutorialPhaseType::none)
            table.Fail(where, "type", "none: a phase is a battle or a lobby phase");
        table.Id(where, "playStyle", row->playStyle, battle.BattlePlayStyle, "BattlePlayStyle");
        table.IdList(where, "baseBuildingEffect", row->baseBuildingEffect, battle.EffectData, "EffectData");
        table.Id(where, "rewardBox", row->rewardBox, data.BoxGradeData, "BoxGradeData");
    }
}

void CheckSteps(const fs::path& folder, const TorkaGameData& data, const BattleDatasheet& battle)
{
    const Table table(folder, "TutorialBattleData");
    for (std::size_t i = 0; i < data.TutorialBattleData.size(); ++i) {
        const std::string where = fmt::format("$[{}]", i);
        const auto& row = data.TutorialBattleData[i];
        if (!row)
            table.Fail(where, {}, "null where a row is required");
        if (!IsFaction(row->faction))
            table.Fail(where, "faction",
                       fmt::format("{} is not a faction: a step belongs to one faction's tutorial",
                                   OstrelLib::LEnum<Faction>::ToString(row->faction)));
        // The hundreds are the phase and the last two digits the step: 305 belongs to phase 3.
        // Division truncates, so 99 gives phase 0, which then needs a row of its own.
        const int32_t phase = row->phaseStep / 100;
        if (!data.TutorialPhaseData.contains(phase))
            table.Fail(where, "phaseStep",
                       fmt::format("{}: phase {} has no TutorialPhaseData row", row->phaseStep, phase));
        const std::string& value = row->value;
        // Takes the outcome of a lookup and fails on false, so each case below states what makes
        // its value valid.
        const auto require = [&](bool named, const char* what) {
            if (!named)
                table.Fail(where, "value",
                           fmt::format("{} of a {} step is {}", Quoted(value),
                                       OstrelLib::LEnum<TutorialType>::ToString(row->type), what));
        };
        switch (row->type) {
        case TutorialType::unitDeployAI:
            require(battle.CardData.contains(value) && battle.UnitData.contains(value),
                    "not both a card and a unit (CardData, UnitData)");
            break;
        case TutorialType::unitDeployGuide:
            require(battle.CardData.contains(value) || IsRarity(value), "neither a card nor a card rarity");
            break;
        case TutorialType::waitDeath:
            require(battle.UnitData.contains(value), "not in UnitData");
            break;
        case TutorialType::skillUseGuide:
            require(battle.CmdrSkillData.contains(value), "not in CmdrSkillData");
            break;
        case TutorialType::highlightText:
            require(!value.empty(), "empty: a highlight needs the tag of its widget");
            break;
        // Other step types leave value unchecked, while target is checked below for all of them.
        default:
            break;
        }
        table.Id(where, "target", row->target, battle.UnitData, "UnitData");
    }
}

void CheckDecks(const fs::path& folder, const TorkaGameData& data, const BattleDatasheet& battle)
{
    const Table table(folder, "TutorialBattleDeck");
    for (const auto& [key, row] : data.TutorialBattleDeck) {
        const std::string where = "$." + key;
        if (!row)
            table.Fail(where, {}, "null where a row is required");
        // "{phase}_{faction}" of a battle phase.
        const std::size_t bar = key.find('_');
        // The number must fill the key up to the first '_': "3_" followed by a faction name gives
        // phase 3, while "3a_" stops early and leaves ptr short of end. A key without '_' is
        // parsed whole and fails for its missing faction.
        int32_t phase = 0;
        const char* end = key.data() + (bar == std::string::npos ? key.size() : bar);
        const auto parsed = std::from_chars(key.data(), end, phase);
        const auto faction = bar == std::string::npos
                                 ? std::nullopt
                                 : OstrelLib::LEnum<Faction>::TryParse(std::string_view(key).substr(bar + 1));
        // A failed parse leaves phase at 0, so this lookup may find an unrelated row; the parse
        // results are tested first below and refuse the key anyway.
        const auto found = data.TutorialPhaseData.find(phase);
        if (parsed.ec != std::errc() || parsed.ptr != end || !faction || !IsFaction(*faction) ||
            found == data.TutorialPhaseData.end() || !found->second ||
            found->second->type != TutorialPhaseType::battle)
            table.Fail(where, {}, "the key is not \"{phase}_{faction}\" of a battle phase and a faction");
        for (std::size_t c = 0; c < row->card.size(); ++c)
            if (!battle.CardData.contains(row->card[c]) && !IsRarity(row->card[c]))
                table.Fail(where, fmt::format("card[{}]", c),
                           fmt::format("{} is neither a card nor a card rarity", Quoted(row->card[c])));
    }
}

}  // namespace

void Check(const fs::path& folder, const TorkaGameData& data)
{
    // Stands in when the data has no battle tables: empty tutorial tables still pass, but a step
    // that names a unit or card fails.
    static const BattleDatasheet kNoBattle;
    const BattleDatasheet& battle = data.BattleDatasheet ? *data.BattleDatasheet : kNoBattle;
    // CheckSteps tests only that a phase key is present; CheckPhases has refused null rows by
    // then.
    CheckPhases(folder, data, battle);
    CheckSteps(folder, data, battle);
    CheckDecks(folder, data, battle);
}

}  // namespace Torka::TutorialDataCheck
