// The cook's checks of the shop tables.
#pragma once

#include <filesystem>

namespace Torka {

struct TorkaGameData;

namespace ShopDataCheck {

// Each fault a DataFileError naming the file in `folder`, the row ($.<key>) and the field:
// - a BoxShopData row whose crate (its key of arena and grade) has no RewardBoxList row;
// - a GemShopData row without a storeProductId (the store catalogue knows a pack by it);
// - a SpecialDealData row whose layoutType is none of the seven layouts, or whose layoutValue names a
//   reward type that no place shows.
void Check(const std::filesystem::path& folder, const TorkaGameData& data);

}  // namespace ShopDataCheck
}  // namespace Torka
