// The cook's check of the corps regions: a corps names its region by code, and the region's name is the
// text of its row's stringId.
#pragma once

#include <filesystem>

namespace Torka {

struct TorkaGameData;

namespace CorpsRegionDataCheck {

// A DataFileError naming CorpsRegionData.json in `folder` and the row for a row whose regionList is not
// its own key (the code it is looked up by) and for a row without a stringId.
void Check(const std::filesystem::path& folder, const TorkaGameData& data);

}  // namespace CorpsRegionDataCheck
}  // namespace Torka
