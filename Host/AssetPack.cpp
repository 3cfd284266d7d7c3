/*
 * Settles a request on the spot from its arguments and one look at the disk, so the returned
 * request is not Pending.
 */
#include "Host/AssetPack.h"

#include "Host/PlatformSdk.h"

namespace Host {

std::shared_ptr<AssetPackRequest> AssetPack::Request(std::string_view packName,
                                                     const std::filesystem::path& folder)
{
    PlatformSdk::Record("AssetPack", "Request", packName);
    if (packName.empty())
        return nullptr;
    using Status = AssetPackRequest::Status;
    const std::string name(packName);
    if (folder.empty())
        return std::make_shared<AssetPackRequest>(name, Status::NotDelivered, nullptr);
    // The store is named after the pack, not its folder. Only the folder's presence is checked
    // here; its assets are read when loaded.
    auto bundle = std::make_shared<AssetStore>(folder, name);
    if (!bundle->Exists())
        return std::make_shared<AssetPackRequest>(name, Status::Failed, nullptr);
    return std::make_shared<AssetPackRequest>(name, Status::Loaded, std::move(bundle));
}

}  // namespace Host
