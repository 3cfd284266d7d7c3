// The cook's checks of the challenge tables against one another and the crate table.
#pragma once

#include <filesystem>

namespace Torka {

struct TorkaGameData;

namespace ChallengeDataCheck {

// The id the tank-ace route keys on: the tank-ace challenge row must carry it.
inline constexpr const char* DozadiRidId = "dozadiRid";

// Each fault a DataFileError naming the table's file in `folder`, the row ($.<key>) and the field:
// - a ChallengeData row whose id is not its key, or a tank-ace row (mode dozadiRid) whose id is not
//   "dozadiRid";
// - a deck, defence or total-war row whose setId or viewAdSetId (comma lists) names a set without a row of
//   its mode's table (ChallengeDeckModeData by setId, ChallengeDefenseModeData or
//   ChallengeTotalWarModeData by key); the tank-ace sets are ArcadeDataCheck's;
// - a row whose rewardId names no ChallengeRewardData row;
// - a ChallengeRewardData row whose rewardType is neither "box" nor "gold", a "box" value without a
//   RewardBoxList row of arena none, a "gold" value that is not a whole number.
// Empty tables pass.
void Check(const std::filesystem::path& folder, const TorkaGameData& data);

}  // namespace ChallengeDataCheck
}  // namespace Torka
