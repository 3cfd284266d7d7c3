/*
 * Answers small questions about teams, factions, weapons and decks with free functions that keep
 * no state. The team and faction functions map one value to another, while the deck functions look
 * up ids in the datasheet of the global game data, which must be loaded first.
 */
#include "Scripts/Battle/BattleExtension.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LRandom.h"
#include "Scripts/Battle/BattleUtilFaction.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"

namespace Torka::BattleExtension {

using OstrelLib::fixfloat;

BattleTeam Opponent(BattleTeam team)
{
    switch (team) {
    case BattleTeam::blue:
        return BattleTeam::red;
    case BattleTeam::red:
        return BattleTeam::blue;
    // Both and none have no opponent, so they give none.
    default:
        return BattleTeam::none;
    }
}

TargetFilter Target(BattleTeam team, TargetTeam target)
{
    switch (target) {
    case TargetTeam::enemy:
        // The casts rely on BattleTeam and TargetFilter using the same numbers for blue, red and
        // none; renumbering one of them alone would break the filter.
        return static_cast<TargetFilter>(Opponent(team));
    case TargetTeam::ally:
        return static_cast<TargetFilter>(team);
    case TargetTeam::both:
        return TargetFilter::all;
    default:
        return TargetFilter::none;
    }
}

bool CanTarget(BattleTeam me, TargetTeam weaponTarget, BattleTeam target)
{
    switch (weaponTarget) {
    case TargetTeam::enemy:
        // When the own team is none or both, its opponent is none, so neither blue nor red counts
        // as an enemy.
        return target == Opponent(me);
    case TargetTeam::ally:
        return target == me;
    case TargetTeam::both:
        return true;
    default:
        return false;
    }
}

bool Contains(QueryCondition cond, QueryCondition mask)
{
    // True when at least one bit is shared, not only when the whole mask is present: 1 against
    // mask 3 passes, and a zero mask never does.
    return (static_cast<uint32_t>(cond) & static_cast<uint32_t>(mask)) != 0;
}

Torka::Alliance Alliance(Faction faction)
{
    return BattleUtil::GetAlliance(faction);
}

Torka::Alliance Opponent(Torka::Alliance alliance)
{
    switch (alliance) {
    case Torka::Alliance::AN:
        return Torka::Alliance::AP;
    case Torka::Alliance::AP:
        return Torka::Alliance::AN;
    default:
        return Torka::Alliance::none;
    }
}

// Gives the one fixed counterpart, US with GE and SU with GO; Opponents gives a list instead.
Faction OpponentFaction(Faction faction)
{
    switch (faction) {
    case Faction::US:
        return Faction::GE;
    case Faction::GE:
        return Faction::US;
    case Faction::SU:
        return Faction::GO;
    case Faction::GO:
        return Faction::SU;
    default:
        return Faction::none;
    }
}

std::vector<Faction> Opponents(Faction faction)
{
    return BattleUtil::GetOpponentFactions(faction);
}

Faction RandomOpponent(Faction faction)
{
    return OstrelLib::LRandom::SelectAny(BattleUtil::GetOpponentFactions(faction));
}

Faction RandomFriendly(Faction faction)
{
    return OstrelLib::LRandom::SelectAny(BattleUtil::GetFriendlyFactions(faction));
}

namespace {
const BattleDatasheet& LoadedDatasheet()
{
    const auto& gameData = GetGameData();
    if (!gameData || !gameData->BattleDatasheet)
        throw OstrelLib::NullReferenceError("no battle datasheet is loaded");
    return *gameData->BattleDatasheet;
}

// Keeps the order and duplicates of the ids but leaves out empty and unknown ones, so a row's
// index may differ from its deck slot. With only "a" in the table, the ids "a", "", "x", "a" give
// two rows.
template <class Row>
std::vector<std::shared_ptr<Row>> LookUp(const std::optional<std::vector<std::string>>& ids,
                                         const DataTable<Row>& table)
{
    std::vector<std::shared_ptr<Row>> rows;
    if (!ids)
        return rows;
    for (const std::string& id : *ids) {
        if (id.empty())
            continue;
        const auto it = table.find(id);
        if (it != table.end() && it->second)
            rows.push_back(it->second);
    }
    return rows;
}
}  // namespace

fixfloat GetWeaponRange(const WeaponData& weapon)
{
    if (weapon.splashRange.empty())
        throw OstrelLib::OutOfRangeError("weapon " + weapon.id + " has no splash range");
    // The last entry of the list counts as the range; the test above is needed because back() on
    // an empty vector is undefined.
    return fixfloat::FromFloat(weapon.splashRange.back());
}

bool IsButtonType(const CmdrSkillData& skill)
{
    return skill.actionType == CmdrActionType::button || skill.actionType == CmdrActionType::toggle;
}

bool IsMultiDeploy(DeployArea area)
{
    return area == DeployArea::multiRoad || area == DeployArea::multiNormal;
}

std::vector<std::shared_ptr<CardData>> GetCardData(const DeckData& deck)
{
    // Tested here although LookUp accepts absent ids, because LoadedDatasheet runs first as its
    // argument and throws when nothing is loaded. GetSkillData does the same.
    if (!deck.Cards)
        return {};
    return LookUp(deck.Cards, LoadedDatasheet().CardData);
}

std::vector<std::shared_ptr<CmdrSkillData>> GetSkillData(const DeckData& deck)
{
    if (!deck.Skills)
        return {};
    return LookUp(deck.Skills, LoadedDatasheet().CmdrSkillData);
}

}  // namespace Torka::BattleExtension
