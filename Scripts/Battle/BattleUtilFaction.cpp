/*
 * Answers faction questions from fixed switch tables and keeps no state. GetAlliance is the base:
 * the opponent, friendly and shared-unit lists go through it, so a faction without an alliance
 * gets empty lists from them. GetUnitFactionsForFaction is the one function here that reads the
 * loaded game data, and it throws when there is none. The two prefix lookups share PrefixName and
 * differ in the enum they search.
 */
#include "Scripts/Battle/BattleUtilFaction.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LExtension.h"
#include "Scripts/Share/TorkaGameData.h"

#include <cctype>
#include <string>

namespace Torka::BattleUtil {

Alliance GetAlliance(Faction faction)
{
    switch (faction) {
    case Faction::US:
    case Faction::SU:
        return Alliance::AN;
    case Faction::GE:
    case Faction::GO:
        return Alliance::AP;
    default:
        return Alliance::none;
    }
}

Faction GetAllyFaction(Faction faction)
{
    switch (faction) {
    case Faction::US:
        return Faction::SU;
    case Faction::SU:
        return Faction::US;
    case Faction::GE:
        return Faction::GO;
    case Faction::GO:
        return Faction::GE;
    default:
        return Faction::none;
    }
}

std::vector<Faction> GetAllianceFactions(Alliance alliance)
{
    switch (alliance) {
    case Alliance::AN:
        return {Faction::US, Faction::SU};
    case Alliance::AP:
        return {Faction::GE, Faction::GO};
    default:
        return {};
    }
}

std::vector<Faction> GetOpponentFactions(Faction faction)
{
    switch (GetAlliance(faction)) {
    case Alliance::AN:
        return GetAllianceFactions(Alliance::AP);
    case Alliance::AP:
        return GetAllianceFactions(Alliance::AN);
    default:
        return {};
    }
}

std::vector<Faction> GetFriendlyFactions(Faction faction)
{
    return GetAllianceFactions(GetAlliance(faction));
}

Faction GetNextFaction(Faction faction, bool prev)
{
    // The prev branches must stay the inverse of the forward ones: SU goes forward to GE, and GE
    // with prev goes back to SU.
    switch (faction) {
    case Faction::US:
        return prev ? Faction::GO : Faction::SU;
    case Faction::SU:
        return prev ? Faction::US : Faction::GE;
    case Faction::GE:
        return prev ? Faction::SU : Faction::GO;
    case Faction::GO:
        return prev ? Faction::GE : Faction::US;
    default:
        return faction;
    }
}

std::vector<UnitFaction> GetFriendlySharedUnitFactions(Faction faction)
{
    switch (GetAlliance(faction)) {
    case Alliance::AN:
        return {UnitFaction::UK};
    case Alliance::AP:
        return {UnitFaction::JP, UnitFaction::IT, UnitFaction::GD};
    default:
        return {};
    }
}

std::vector<UnitFaction> GetUnitFactionsForFaction(Faction faction)
{
    // Checked before the game data, so none gives an empty list even when nothing is loaded.
    if (faction == Faction::none)
        return {};
    const auto& gameData = GetGameData();
    if (!gameData)
        throw OstrelLib::NullReferenceError("GetUnitFactionsForFaction: no game data is loaded");
    // The cast needs Faction and UnitFaction to give the same faction the same number; IsValidDeck
    // compares the two enums in the same way.
    std::vector<UnitFaction> result = {static_cast<UnitFaction>(faction)};
    const auto row = gameData->SharedUnitFactionData.find(faction);
    if (row == gameData->SharedUnitFactionData.end() || !row->second)
        return result;
    // Names are appended in row order without a duplicate check, so a name listed twice appears
    // twice.
    for (const std::string_view part : OstrelLib::LExtenstion::Split(row->second->sharedFactions, ','))
        if (!part.empty())
            if (const auto parsed = OstrelLib::LEnum<UnitFaction>::TryParse(part))
                result.push_back(*parsed);
    return result;
}

bool IsPlayableFaction(UnitFaction faction)
{
    return faction == UnitFaction::US || faction == UnitFaction::GE || faction == UnitFaction::SU ||
           faction == UnitFaction::GO;
}

bool IsSharedFaction(UnitFaction faction)
{
    return faction == UnitFaction::UK || faction == UnitFaction::JP || faction == UnitFaction::IT ||
           faction == UnitFaction::GD;
}

namespace {
// The first two characters of "XX_..." upper-cased, or "" when the id has no such prefix.
std::string PrefixName(std::string_view id)
{
    // The length test guards the read of id[2]: "US_" passes and yields "US", while "US" ends
    // here.
    if (id.size() <= 2 || id[2] != '_')
        return {};
    std::string name(id.substr(0, 2));
    // toupper is undefined for negative values other than EOF, so a char with the high bit set has
    // to pass through unsigned char.
    for (char& c : name)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}
}  // namespace

UnitFaction GetUnitFactionPrefix(std::string_view id)
{
    return OstrelLib::LEnum<UnitFaction>::FromName(PrefixName(id)).value_or(UnitFaction::none);
}

Faction GetFactionPrefix(std::string_view id)
{
    return OstrelLib::LEnum<Faction>::FromName(PrefixName(id)).value_or(Faction::none);
}

}  // namespace Torka::BattleUtil
