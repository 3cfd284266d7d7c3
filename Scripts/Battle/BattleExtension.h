// Small rules about sides, unit types, weapons, commander skills and decks that the battle and the
// lobby share. Pure functions of their arguments and of the loaded data.
#pragma once

#include "Externals/OstrelLib/LFixFloat.h"
#include "Scripts/Battle/BattleExtensionUnit.h"
#include "Scripts/Battle/BattleExtensionWeapon.h"
#include "Scripts/Battle/QueryActorParam.h"
#include "Scripts/Share/BattleDataEnums.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <memory>
#include <vector>

namespace Torka {
struct DeckData;
}

namespace Torka::BattleExtension {

// Teams.
// blue <-> red; any other team -> none.
BattleTeam Opponent(BattleTeam team);

// The query filter of a weapon's target side: enemy -> the opposing team (none for a team that is
// neither blue nor red), ally -> the same team, both -> all; none and allyAndMiddle -> none.
TargetFilter Target(BattleTeam team, TargetTeam target);
// enemy: target is the opposing team of me; ally: target is me; both: always; none and
// allyAndMiddle: never.
bool CanTarget(BattleTeam me, TargetTeam weaponTarget, BattleTeam target);
// cond AND mask is not 0.
bool Contains(QueryCondition cond, QueryCondition mask);

// Factions and alliances.
// US, SU -> AN; GE, GO -> AP; other -> none.
Torka::Alliance Alliance(Faction faction);
// AN <-> AP; other -> none.
Torka::Alliance Opponent(Torka::Alliance alliance);
// US <-> GE, SU <-> GO; other -> none.
Faction OpponentFaction(Faction faction);
// BattleUtil::GetOpponentFactions.
std::vector<Faction> Opponents(Faction faction);
// One of the opponent or friendly factions, drawn with the shared per-thread generator (never a
// battle's); none without a candidate (and then no draw).
Faction RandomOpponent(Faction faction);
Faction RandomFriendly(Faction faction);

// Unit types (Contains, ToBits) and weapon tests (IsHealerWeapon, IsSupplyWeapon) are in
// BattleExtensionUnit.h and BattleExtensionWeapon.h.

// Weapons and skills.
// The outermost splash ring, truncated to fixed point. OutOfRangeError for a weapon without splash.
OstrelLib::fixfloat GetWeaponRange(const WeaponData& weapon);
// The action type is button or toggle.
bool IsButtonType(const CmdrSkillData& skill);
// multiRoad or multiNormal.
bool IsMultiDeploy(DeployArea area);

// Decks.
// The cards of the deck's ids in deck order, looked up in the loaded game data's battle datasheet; empty
// and unknown ids are skipped, a deck without a card list gives an empty list. NullReferenceError when no
// battle datasheet is loaded.
std::vector<std::shared_ptr<CardData>> GetCardData(const DeckData& deck);
// The same for the deck's skill ids.
std::vector<std::shared_ptr<CmdrSkillData>> GetSkillData(const DeckData& deck);

}  // namespace Torka::BattleExtension
