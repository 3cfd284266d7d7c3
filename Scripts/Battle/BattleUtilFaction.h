// The faction family of BattleUtil: the fixed faction tables, ally and opponent factions, the lobby's
// faction cycle and the two-letter faction prefix of unit and card ids. The alliances pair the
// factions: AN = US and SU, AP = GE and GO; UK serves the AN factions, JP, IT and GD the AP ones.
#pragma once

#include "Scripts/Share/BattleDataEnums.h"

#include <array>
#include <string_view>
#include <vector>

namespace Torka::BattleUtil {

inline constexpr int32_t FactionCount = 4;
inline constexpr std::array<Alliance, 2> AllAlliances = {Alliance::AN, Alliance::AP};
inline constexpr std::array<Faction, 4> AllFactions = {Faction::US, Faction::GE, Faction::SU, Faction::GO};
inline constexpr std::array<UnitFaction, 8> AllUnitFactions = {
    UnitFaction::US, UnitFaction::GE, UnitFaction::SU, UnitFaction::GO,
    UnitFaction::UK, UnitFaction::JP, UnitFaction::IT, UnitFaction::GD};
inline constexpr std::array<UnitFaction, 4> AllPlayableUnitFactions = {UnitFaction::US, UnitFaction::GE,
                                                                       UnitFaction::SU, UnitFaction::GO};
// One of the four factions a player plays (not a shared unit faction).
constexpr bool IsPlayableUnitFaction(UnitFaction unitFaction)
{
    return unitFaction == UnitFaction::US || unitFaction == UnitFaction::GE ||
           unitFaction == UnitFaction::SU || unitFaction == UnitFaction::GO;
}
inline constexpr std::array<UnitFaction, 4> AllSharedUnitFactions = {UnitFaction::UK, UnitFaction::JP,
                                                                     UnitFaction::IT, UnitFaction::GD};

// US, SU -> AN; GE, GO -> AP; any other value -> none.
Alliance GetAlliance(Faction faction);
// US <-> SU, GE <-> GO; any other value -> none.
Faction GetAllyFaction(Faction faction);
// A new list: [GE, GO] for the AN factions, [US, SU] for the AP ones, otherwise empty.
std::vector<Faction> GetOpponentFactions(Faction faction);
// A new list: the faction's alliance, [US, SU] or [GE, GO]; otherwise empty.
std::vector<Faction> GetFriendlyFactions(Faction faction);
// AN -> [US, SU]; AP -> [GE, GO]; otherwise empty.
std::vector<Faction> GetAllianceFactions(Alliance alliance);
// The lobby's cycle US -> SU -> GE -> GO -> US, backwards with `prev`; other values unchanged.
Faction GetNextFaction(Faction faction, bool prev);
// [UK] for the AN factions, [JP, IT, GD] for the AP ones, otherwise empty.
std::vector<UnitFaction> GetFriendlySharedUnitFactions(Faction faction);
// The faction itself, then the unit factions of its SharedUnitFactionData row in the loaded game data
// (names split at ',', blanks around them ignored, empty or unknown names dropped); empty for none.
// NullReferenceError when no game data is loaded.
std::vector<UnitFaction> GetUnitFactionsForFaction(Faction faction);
// US, GE, SU, GO.
bool IsPlayableFaction(UnitFaction faction);
// UK, JP, IT, GD.
bool IsSharedFaction(UnitFaction faction);

// The faction of an id "XX_...": when the third character is '_', its first two characters upper-cased
// as a faction name; otherwise (or for another name) none. "uk_Tank" gives UK.
UnitFaction GetUnitFactionPrefix(std::string_view id);
// The same with the four playable faction names only: "UK_Tank" gives none.
Faction GetFactionPrefix(std::string_view id);

}  // namespace Torka::BattleUtil
