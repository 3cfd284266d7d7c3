#include "Scripts/Share/ShopDataCheck.h"

#include "Scripts/Share/DataCheckTable.h"
#include "Scripts/Share/TorkaGameData.h"

#include <fmt/format.h>

namespace Torka::ShopDataCheck {

void Check(const std::filesystem::path& folder, const TorkaGameData& data)
{
    const DataCheck::Table boxes(folder, "BoxShopData");
    for (const auto& [key, ptr] : data.BoxShopData) {
        const std::string row = "$." + key;
        if (!ptr)
            boxes.Fail(row, {}, "null where a row is required");
        const std::string crate = ptr->KeySelect();
        if (!data.RewardBoxList.contains(crate))
            boxes.Fail(row, "grade",
                       fmt::format("the crate {} is not in RewardBoxList", DataCheck::Quoted(crate)));
    }
    const DataCheck::Table gems(folder, "GemShopData");
    for (const auto& [key, ptr] : data.GemShopData) {
        const std::string row = "$." + key;
        if (!ptr)
            gems.Fail(row, {}, "null where a row is required");
        if (ptr->storeProductId.empty())
            gems.Fail(row, "storeProductId", "empty: the store knows a gem pack by its product id");
    }
}

}  // namespace Torka::ShopDataCheck
