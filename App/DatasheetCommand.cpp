#include "App/DatasheetCommand.h"

#include "Host/Application.h"
#include "Host/DataFolder.h"
#include "Externals/OstrelLib/LCipher.h"
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/DatasheetCook.h"
#include "Scripts/Share/StringTableDepot.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/System/SymbolMap.h"

#include <fmt/format.h>

#include <iostream>
#include <optional>
#include <stdexcept>

namespace TorkaApp {

namespace {

Torka::ClientSettings Settings(const std::string& file)
{
    return Torka::ClientSettings::Load(Host::Application::DefaultHomeFolder(),
                                       file.empty() ? std::nullopt
                                                    : std::optional<std::filesystem::path>(file));
}

Torka::PropertyBag ReadAsset(const std::filesystem::path& file, const std::vector<uint8_t>& key)
{
    const std::optional<std::string> bytes = Host::ReadWholeFile(file);
    if (!bytes)
        throw std::runtime_error(file.string() + ": cannot be read");
    try {
        return Torka::DatasheetCook::DecodeAsset(
            {reinterpret_cast<const uint8_t*>(bytes->data()), bytes->size()}, key);
    } catch (const std::exception& e) {
        throw std::runtime_error(file.string() + ": not a cooked data-sheet asset (" + e.what() + ")");
    }
}

}  // namespace

int RunDatasheetCook(const DatasheetOptions& options, const std::filesystem::path& dataDir)
{
    try {
        const Torka::ClientSettings settings = Settings(options.settings);
        const Torka::PropertyBag bag = Torka::DatasheetCook::ClientBag(Torka::DatasheetCook::Cook(dataDir));
        const std::vector<uint8_t> asset =
            Torka::DatasheetCook::EncodeAsset(bag, settings.CookedAssetKeyBytes());
        if (!Host::AtomicWriteFile(options.out, asset))
            throw std::runtime_error(options.out + ": cannot be written");
        std::cout << fmt::format("torka datasheet: {} tables, {} bytes to {}", bag.Bag.size(), asset.size(),
                                 options.out)
                  << std::endl;
        return kDatasheetOk;
    } catch (const std::exception& e) {
        std::cerr << "torka datasheet: " << e.what() << "\n";
        return kDatasheetFailed;
    }
}

int RunDatasheetShow(const DatasheetOptions& options)
{
    try {
        const Torka::ClientSettings settings = Settings(options.settings);
        const Torka::PropertyBag bag = ReadAsset(options.file, settings.CookedAssetKeyBytes());
        if (bag.IsEmpty())
            throw std::runtime_error(options.file + ": the bag holds no table");
        std::size_t total = 0;
        for (const auto& [key, value] : bag.Bag) {
            std::cout << fmt::format("{} {} {}\n", key, value.Hash, value.Json.size());
            total += value.Json.size();
        }
        std::cout << fmt::format("{} tables, {} bytes", bag.Bag.size(), total) << std::endl;
        return kDatasheetOk;
    } catch (const std::exception& e) {
        std::cerr << "torka datasheet: " << e.what() << "\n";
        return kDatasheetFailed;
    }
}

std::shared_ptr<Torka::TorkaGameData> LoadGameData(bool dataGiven, const std::filesystem::path& dataDir,
                                                   const std::filesystem::path& programDir)
{
    const std::filesystem::path asset = programDir / Torka::DatasheetCook::AssetFileName;
    std::error_code ec;
    if (dataGiven || !std::filesystem::exists(asset, ec))
        return Torka::DatasheetCook::LoadGameData(dataDir);
    return Torka::DatasheetCook::GameDataFromBag(
        ReadAsset(asset, Torka::ClientSettings::Current().CookedAssetKeyBytes()));
}

}  // namespace TorkaApp

namespace TorkaApp {

int RunStringsCook(const DatasheetOptions& options, const std::filesystem::path& dataDir)
{
    try {
        const Torka::ClientSettings settings = Settings(options.settings);
        // The ids are stored under the symbols the client reads them back with.
        const std::filesystem::path symbols = dataDir / "SymbolMap.txt";
        const std::optional<std::string> map = Host::ReadWholeFile(symbols);
        if (!map)
            throw std::runtime_error(symbols.string() + ": cannot be read");
        OstrelLib::LJson::SetSymbolMap(Torka::SymbolMap(*map, symbols.string()).Map());
        const std::filesystem::path sheet = dataDir / "Strings" / "strings.csv";
        const std::optional<std::string> text = Host::ReadWholeFile(sheet);
        if (!text)
            throw std::runtime_error(sheet.string() + ": cannot be read");
        const Torka::StringTableDepot depot = Torka::StringTableDepot::FromCsv(*text, sheet.string());
        const std::vector<uint8_t> asset =
            OstrelLib::LCipher::EncodeObject(depot, settings.CookedAssetKeyBytes(), true);
        if (!Host::AtomicWriteFile(options.out, asset))
            throw std::runtime_error(options.out + ": cannot be written");
        std::cout << fmt::format("torka datasheet: {} languages, {} bytes to {}", depot.Tables.size(),
                                 asset.size(), options.out)
                  << std::endl;
        return kDatasheetOk;
    } catch (const std::exception& e) {
        std::cerr << "torka datasheet: " << e.what() << "\n";
        return kDatasheetFailed;
    }
}

}  // namespace TorkaApp
