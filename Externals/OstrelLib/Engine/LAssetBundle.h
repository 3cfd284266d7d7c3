// The one way in which code loads an asset by name: the registered asset bundles in registration order,
// then the built-in resources. Bundles are folders of the host's asset store; they are appended and
// never removed. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Host/AssetStore.h"
#include "Host/Routine.h"

namespace OstrelLib::Engine {

class LAssetBundle
{
public:
    LAssetBundle() = delete;

    // A waitable load: a routine yields it (`co_yield op;`) and goes on once it is done.
    template <class T> class AsyncOperation
    {
    public:
        explicit AsyncOperation(Host::AssetRequest request) : mAsyncOp(std::move(request)) {}
        explicit AsyncOperation(Host::AssetPtr<T> loaded) : mLoadedAsset(std::move(loaded)) {}

        // True while the wrapped request exists and is not done.
        bool keepWaiting() const { return mAsyncOp.Valid() && !mAsyncOp.IsDone(); }
        bool isDone() const { return !keepWaiting(); }
        // The finished request's asset (none before), or the already loaded asset.
        Host::AssetPtr<T> asset() const
        {
            return mAsyncOp.Valid() ? mAsyncOp.Asset().template As<T>() : mLoadedAsset;
        }
        Host::Wait AsWait() const
        {
            return Host::Wait::Until([op = *this] { return op.isDone(); });
        }

    private:
        Host::AssetRequest mAsyncOp;
        Host::AssetPtr<T> mLoadedAsset{};
    };

    // Registers the bundle folder at bundlePath when it exists; logs
    // "AddBundleFile bundle : {loaded} {list exists}".
    static void AddBundleFile(const std::string& bundlePath);
    // Appends a bundle and logs "AddBundleObject : NAME"; none is ignored.
    static void AddBundleObject(std::shared_ptr<Host::AssetStore> bundle);
    // AddBundleFile of bundleName in the shipped data folder, after logging
    // "LAssetBundle AddStreamingAssetBundle : FOLDER".
    static void AddStreamingAssetBundle(const std::string& bundleName);

    // The first registered bundle's asset of that type and name, else the built-in resource, else none.
    template <class T> static Host::AssetPtr<T> Load(std::string_view assetName)
    {
        return LoadAny(Host::AssetKind<T>::type, assetName).template As<T>();
    }
    // Loads from the first bundle that holds the name in any type, else from the built-in resources.
    template <class T> static AsyncOperation<T> LoadAsync(std::string_view assetName)
    {
        return AsyncOperation<T>(LoadAsyncAny(Host::AssetKind<T>::type, assetName));
    }

    static Host::AnyAsset LoadAny(Host::AssetType type, std::string_view assetName);
    static Host::AssetRequest LoadAsyncAny(Host::AssetType type, std::string_view assetName);

    static const std::vector<std::shared_ptr<Host::AssetStore>>& Bundles() { return mAssetBundles(); }
    // Forgets every bundle (a fresh process, for tests).
    static void ClearBundles() { mAssetBundles().clear(); }

private:
    static std::vector<std::shared_ptr<Host::AssetStore>>& mAssetBundles();
};

}  // namespace OstrelLib::Engine
