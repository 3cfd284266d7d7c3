// The cook's checks of the winter token tables: the reward steps are claimed in order, each needing more
// collected tokens than the one before.
#pragma once

#include <filesystem>

namespace Torka {

struct TorkaGameData;

namespace WinterTokenDataCheck {

// A DataFileError naming WinterTokenRewardData.json in `folder`, the step's row ($[i]) and takeTokenCount
// for a null row and for a step whose takeTokenCount is not above the step before it (the first above
// 0 tokens is not required: a step of 0 is claimable at once).
void Check(const std::filesystem::path& folder, const TorkaGameData& data);

}  // namespace WinterTokenDataCheck
}  // namespace Torka
