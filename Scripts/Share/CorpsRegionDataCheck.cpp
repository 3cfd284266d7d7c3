/*
 * Walks the loaded corps region rows and fails on one that is null, stored under a code other than
 * its own, or without a name text.
 */
#include "Scripts/Share/CorpsRegionDataCheck.h"

#include "Scripts/Share/DataCheckTable.h"
#include "Scripts/Share/TorkaGameData.h"

namespace Torka::CorpsRegionDataCheck {

void Check(const std::filesystem::path& folder, const TorkaGameData& data)
{
    const DataCheck::Table regions(folder, "CorpsRegionData");
    for (const auto& [code, row] : data.CorpsRegionData) {
        const std::string where = "$." + code;
        // This test comes first because the ones below read through row, and they rely on Fail not
        // returning.
        if (row == nullptr)
            regions.Fail(where, {}, "the row is null");
        if (row->regionList != code)
            regions.Fail(where, "regionList",
                         DataCheck::Quoted(row->regionList) + " is not the row's own code " +
                             DataCheck::Quoted(code));
        if (row->stringId.empty())
            regions.Fail(where, "stringId", "no text id: the region would show no name");
    }
}

}  // namespace Torka::CorpsRegionDataCheck
