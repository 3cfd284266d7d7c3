/*
 * Keeps one process-wide list of asset stores and answers loads by name from it. The Add calls
 * append to the list and the two load calls walk it front to back, so registration order decides
 * which bundle wins when two hold the same name. The host's built-in store is asked last.
 */
#include "Externals/OstrelLib/Engine/LAssetBundle.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Host/Platform.h"

#include <filesystem>

namespace OstrelLib::Engine {

// A function-local static is built on first use, so a bundle can be registered even from another
// file's static initializer.
std::vector<std::shared_ptr<Host::AssetStore>>& LAssetBundle::mAssetBundles()
{
    static std::vector<std::shared_ptr<Host::AssetStore>> bundles;
    return bundles;
}

void LAssetBundle::AddBundleFile(const std::string& bundlePath)
{
    auto bundle = std::make_shared<Host::AssetStore>(bundlePath);
    // Read before the move below, which leaves bundle empty.
    const bool loaded = bundle->Exists();
    if (loaded)
        mAssetBundles().push_back(std::move(bundle));
    LDebug::Log(LDebug::LogLevel::Info,
                fmt::format("AddBundleFile bundle : {0} {1}", loaded ? "True" : "False", "True"));
}

void LAssetBundle::AddBundleObject(std::shared_ptr<Host::AssetStore> bundle)
{
    if (!bundle)
        return;
    LDebug::Log(LDebug::LogLevel::Info, "AddBundleObject : " + bundle->Name());
    mAssetBundles().push_back(std::move(bundle));
}

void LAssetBundle::AddStreamingAssetBundle(const std::string& bundleName)
{
    const std::string& folder = Host::Device::StreamingAssetsPath();
    LDebug::Log(LDebug::LogLevel::Info, fmt::format("LAssetBundle AddStreamingAssetBundle : {0}", folder));
    // A name from outside must not reach past the shipped folder.
    if (!Host::AssetStore::IsSafeName(bundleName)) {
        LDebug::Log(LDebug::LogLevel::Error, "bundle name refused: " + bundleName);
        return;
    }
    // Joined after the check, because path's operator/ drops the folder when the right side is
    // absolute.
    AddBundleFile((std::filesystem::path(folder) / bundleName).string());
}

Host::AnyAsset LAssetBundle::LoadAny(Host::AssetType type, std::string_view assetName)
{
    // A refused name goes straight to the built-in store, which logs it once.
    if (Host::AssetStore::IsSafeName(assetName))
        for (const auto& bundle : mAssetBundles())
            if (Host::AnyAsset asset = bundle->LoadAny(type, assetName, false))
                return asset;
    return Host::AssetStore::BuiltIn().LoadAny(type, assetName, true);
}

// The name alone picks the bundle here. If the first bundle holds "icon" as text and the second as
// a texture, a texture request through LoadAny gets the second one's, but this call goes to the
// first.
Host::AssetRequest LAssetBundle::LoadAsyncAny(Host::AssetType type, std::string_view assetName)
{
    if (Host::AssetStore::IsSafeName(assetName))
        for (const auto& bundle : mAssetBundles())
            if (bundle->Contains(assetName))
                return bundle->LoadAsync(type, assetName, true);
    return Host::AssetStore::BuiltIn().LoadAsync(type, assetName, true);
}

}  // namespace OstrelLib::Engine
