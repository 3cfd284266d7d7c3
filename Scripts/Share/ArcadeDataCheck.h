// The cook's checks of the tank-ace tables against the battle tables and one another.
#pragma once

#include <filesystem>

namespace Torka {

struct TorkaGameData;

namespace ArcadeDataCheck {

// Each fault a DataFileError naming the table's file in `folder`, the row (its JSON path in the file) and
// the field:
// - an ace (ArcadePlayerData) whose unitId names no card, or without exactly two skillId entries that are
//   CmdrSkillData rows, or whose spawnEffectId names an effect that is not there;
// - a wave row (ArcadeRoundData) whose unitId names no card, whose spawnEffectId names a missing effect or
//   whose userFaction holds a name that is not a faction;
// - a wave set without a row of some round 1 to the largest round of all rows for some faction: every set
//   serves every faction, whichever factions its rows list;
// - an ArcadeData effect, or an upgrade card's (ArcadeCardData) effectId, appearEffectId or
//   notAppearEffectId, naming no effect (an upgrade card's effectId must be set);
// - a tank-ace challenge whose setId or viewAdSetId names a wave set without rows, or whose rewardId does
//   not name one ChallengeRewardData row per entry cost, each with one rewardValue per round reached (0 to
//   the largest round).
// Empty tables pass: a data folder without the mode has nothing to check.
void Check(const std::filesystem::path& folder, const TorkaGameData& data);

}  // namespace ArcadeDataCheck
}  // namespace Torka
