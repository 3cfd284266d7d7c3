/*
 * Supplies the cipher keys for local files and cooked assets, and loads and saves the data-sheet
 * bag, with the cooked asset as an alternative source and empty entries dropped after loading.
 */
#include "Scripts/System/TorkaUtil.h"

#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/LocalDataSerializer.h"
#include "Scripts/System/Torka.h"
#include "Scripts/System/TorkaAssets.h"

namespace Torka::TorkaUtil {

const std::vector<uint8_t>& InstallKey()
{
    return LocalDataSerializer::CipherKey();
}

std::vector<uint8_t> CookedAssetKey()
{
    return ClientSettings::Current().CookedAssetKeyBytes();
}

PropertyBag LoadDatasheet(const std::vector<uint8_t>& cookedAsset)
{
    // A bag without a table is no use: the next source serves.
    PropertyBag bag = Load<PropertyBag>(DatasheetFile, &cookedAsset, "CookedDatasheet",
                                        [](const PropertyBag& b) { return b.IsValid(); });
    bag.DropEmptyEntries();
    return bag;
}

PropertyBag LoadDatasheet()
{
    // Static because LoadDatasheet takes a reference and passes its address on; without an assets
    // object the cooked source is simply empty.
    static const std::vector<uint8_t> none;
    const TorkaAssets* assets = Torka::Assets();
    return LoadDatasheet(assets ? assets->CookedDatasheet : none);
}

bool SaveDatasheet(const PropertyBag& bag)
{
    return Save(DatasheetFile, bag);
}

void CollectGarbage() {}

}  // namespace Torka::TorkaUtil
