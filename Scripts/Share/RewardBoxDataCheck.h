// The cook's checks of the crate tables.
#pragma once

#include <filesystem>

namespace Torka {

struct TorkaGameData;

namespace RewardBoxDataCheck {

// Each fault a DataFileError naming RewardBoxList.json in `folder`, the row ($.<crate key>) and the field:
// - a crate row whose grade has no BoxGradeData row;
// - a crate row whose fixOpen minimums (the guaranteed rare, elite and epic cards) add up to more than its
//   totalCardCount.
void Check(const std::filesystem::path& folder, const TorkaGameData& data);

}  // namespace RewardBoxDataCheck
}  // namespace Torka
