// The caches of the persistent data folder: objects stored compressed and enciphered with the per-install
// key, read back defensively (a file that cannot be decoded counts as missing, then the cooked asset
// serves, then a new object), and the data-sheet bag "data3.dat" among them.
#pragma once

#include "Externals/OstrelLib/LCipher.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Host/Application.h"
#include "Host/DataFolder.h"
#include "Scripts/Share/PropertyBag.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Torka::TorkaUtil {

inline constexpr std::string_view DatasheetFile = "data3.dat";
inline constexpr std::string_view StringTableFile = "data6.dat";

// The per-install key (of the local data) and the cooked-asset key (of the client settings).
const std::vector<uint8_t>& InstallKey();
std::vector<uint8_t> CookedAssetKey();

// The object of a container, or none with `reason` saying why (empty, damaged compression, not JSON, not
// a T, refused by `accept`).
template <class T>
std::optional<T> TryDecode(std::span<const uint8_t> bytes, std::span<const uint8_t> key, std::string& reason,
                           const std::function<bool(const T&)>& accept = {})
{
    if (bytes.empty()) {
        reason = "the file is empty";
        return std::nullopt;
    }
    std::vector<uint8_t> copy(bytes.begin(), bytes.end());
    try {
        T value = OstrelLib::LCipher::DecodeObject<T>(copy, key, true);
        if (accept && !accept(value)) {
            reason = "it holds nothing usable";
            return std::nullopt;
        }
        return value;
    } catch (const std::exception& e) {
        reason = e.what();
        return std::nullopt;
    }
}

// The file `fileName` of the persistent folder, else the default asset (`assetName` in warnings) decoded
// with the cooked-asset key, else a new T. Each source that is there but cannot be decoded logs one
// warning naming it and why; a missing file is silent, a missing asset is named.
template <class T>
T Load(std::string_view fileName, const std::vector<uint8_t>* defaultAsset, std::string_view assetName,
       const std::function<bool(const T&)>& accept = {})
{
    const auto file = Host::Application::PersistentDataPath() / fileName;
    std::string reason;
    if (const std::optional<std::string> bytes = Host::ReadWholeFile(file)) {
        const auto* data = reinterpret_cast<const uint8_t*>(bytes->data());
        if (auto value = TryDecode<T>({data, bytes->size()}, InstallKey(), reason, accept))
            return std::move(*value);
        OstrelLib::LDebug::Warn("{}: cannot be read ({}); the cooked data serves", file.string(), reason);
    }
    if (defaultAsset == nullptr || defaultAsset->empty()) {
        OstrelLib::LDebug::Warn("{}: no cooked asset; starting empty", assetName);
        return T{};
    }
    const std::vector<uint8_t> key = CookedAssetKey();
    if (auto value = TryDecode<T>(*defaultAsset, key, reason, accept))
        return std::move(*value);
    OstrelLib::LDebug::Warn("{}: cannot be read ({}); starting empty", assetName, reason);
    return T{};
}

// Writes `data` over the file (the whole file, atomically); false with a warning when that fails, the old
// file untouched.
template <class T> bool Save(std::string_view fileName, const T& data)
{
    const std::vector<uint8_t> bytes = OstrelLib::LCipher::EncodeObject(data, InstallKey(), true);
    return Host::AtomicWriteFile(Host::Application::PersistentDataPath() / fileName, bytes);
}

// Load<PropertyBag>("data3.dat", the cooked asset) without the entries whose Hash or Json is empty. Without
// an argument the cooked asset of the locator's assets serves.
PropertyBag LoadDatasheet(const std::vector<uint8_t>& cookedAsset);
PropertyBag LoadDatasheet();
bool SaveDatasheet(const PropertyBag& bag);

// Asks for unused memory to be reclaimed; nothing here holds any to give back.
void CollectGarbage();

}  // namespace Torka::TorkaUtil
