// The cook's check of the box-event reward table: each event's steps rise in points.
#pragma once

#include <filesystem>

namespace Torka {

struct TorkaGameData;

namespace BoxEventDataCheck {

// A DataFileError naming BoxEventRewardData.json in `folder`, the row ($.<key>) and its eventPoint when a
// step of an event and arena range does not need more points than the step before it (in rewardStep
// order; two rows of one step are refused at their rewardStep).
void Check(const std::filesystem::path& folder, const TorkaGameData& data);

}  // namespace BoxEventDataCheck
}  // namespace Torka
