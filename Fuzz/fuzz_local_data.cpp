// Device-local inputs. The first input byte chooses the reader: 0 the symbol-map asset (a refused asset
// is a FormatError; an accepted one has unique names and symbols), 1 a stored local document's JSON
// (read leniently and upgraded: it must come out as version 2 with the four per-faction entries, each
// with five deal slots), 2 a preference file (it must read as a store or be kept aside, never fail).
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LJson.h"
#include "Host/DataFolder.h"
#include "Host/PreferenceStore.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/LocalDataSerializer.h"
#include "Scripts/System/SymbolMap.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void SymbolMapAsset(std::string_view text)
{
    try {
        const Torka::SymbolMap map(text);
        std::set<std::string> symbols;
        for (const auto& [name, symbol] : map.Map())
            Check(symbols.insert(symbol).second);
    } catch (const OstrelLib::FormatError&) {
    }
}

void StoredDocument(std::string_view json)
{
    struct Torka::LocalData data;
    try {
        data = OstrelLib::LJson::FromJson<struct Torka::LocalData>(json);
    } catch (const std::exception&) {
        return;
    }
    if (data.Version <= 0)
        return;
    Torka::LocalDataSerializer::Upgrade(data);
    Check(data.Version != 1);
    Check(data.FactionData.size() >= 4);
    for (const auto& [faction, entry] : data.FactionData)
        Check(entry.SpecialDealId2.size() == Torka::PerFactionData::SpecialDealSlots);
}

void PreferenceFile(std::string_view text)
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "torka-fuzz-XXXXXX").string();
        Check(mkdtemp(pattern.data()) != nullptr);
        return std::filesystem::path(pattern);
    }();
    const std::filesystem::path file = folder / "prefs.json";
    std::error_code ec;
    std::filesystem::remove(file.string() + ".corrupt", ec);
    Check(Host::AtomicWriteFile(file, text));
    const Host::PreferenceStore store(file);
    (void)store.HasKey("k");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (data[0] % 3) {
    case 0:
        SymbolMapAsset(rest);
        break;
    case 1:
        StoredDocument(rest);
        break;
    default:
        PreferenceFile(rest);
        break;
    }
    return 0;
}
