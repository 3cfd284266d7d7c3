// The platform's on-demand asset-pack service, as a stand-in: a pack is delivered as a folder of assets
// on the device, and its bundle is an asset store over that folder. Each request is recorded through
// PlatformSdk as "AssetPack.Request: NAME" and finishes at once.
#pragma once

#include "Host/AssetStore.h"

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace Host {

class AssetPackRequest
{
public:
    enum class Status
    {
        Pending,
        Loaded,
        NotDelivered,  // no folder was given for the pack
        Failed,        // the given folder is not there
    };

    AssetPackRequest(std::string packName, Status status, std::shared_ptr<AssetStore> bundle)
        : mPackName(std::move(packName)), mStatus(status), mBundle(std::move(bundle))
    {
    }

    const std::string& PackName() const { return mPackName; }
    Status GetStatus() const { return mStatus; }
    bool IsDone() const { return mStatus != Status::Pending; }
    bool IsLoaded() const { return mStatus == Status::Loaded; }
    // The pack's bundle once loaded; none otherwise.
    const std::shared_ptr<AssetStore>& Bundle() const { return mBundle; }

private:
    std::string mPackName;
    Status mStatus;
    std::shared_ptr<AssetStore> mBundle;
};

class AssetPack
{
public:
    AssetPack() = delete;

    // Asks for the pack `packName` delivered in `folder` (empty: not delivered). None when the service
    // cannot make the request: an empty pack name.
    static std::shared_ptr<AssetPackRequest> Request(std::string_view packName,
                                                     const std::filesystem::path& folder);
};

}  // namespace Host
