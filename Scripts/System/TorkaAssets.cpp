/*
 * Fills the component's three text assets from a data folder: the symbol map has to be readable,
 * while an unreadable cooked file just leaves its byte vector empty.
 */
#include "Scripts/System/TorkaAssets.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Host/DataFolder.h"

namespace Torka {

std::vector<uint8_t> TorkaAssets::ReadCooked(const std::filesystem::path& file)
{
    const std::optional<std::string> text = Host::ReadWholeFile(file);
    return text ? std::vector<uint8_t>(text->begin(), text->end()) : std::vector<uint8_t>();
}

void TorkaAssets::LoadFromDataFolder(const std::filesystem::path& dataDir)
{
    const std::filesystem::path symbolFile = dataDir / "SymbolMap.txt";
    std::optional<std::string> symbols = Host::ReadWholeFile(symbolFile);
    // None of the members has been assigned at this point, so the throw leaves the component's
    // earlier assets as they were.
    if (!symbols)
        throw OstrelLib::FormatError(symbolFile.string() + ": cannot read the symbol map");
    SymbolMap = std::move(*symbols);
    SymbolMapName = symbolFile.string();
    CookedDatasheet = ReadCooked(dataDir / "CookedDatasheet.bytes");
    CookedStringTable = ReadCooked(dataDir / "CookedStringTable.bytes");
}

}  // namespace Torka
