// Assets by name and type from one folder: the built-in resources (the folder Data/Assets/ of the
// project) or a bundle (any further folder). The project's own formats, one file per asset, are listed in
// Data/Assets/README.md:
//   NAME.json       an object template (read into scene objects of the current world),
//   NAME.mesh.json  a mesh (and the built-in primitives Box, Cylinder, Quad, Plane),
//   NAME.png        a texture,
//   NAME.atlas.json a sprite atlas (a texture and named rectangles),
//   NAME.mat.json   a material,
//   NAME.clip.json  a sound clip.
// A name is a slash path below the folder without the file's suffix ("CH/NotFound"). Names are built from
// data, so a name holding "..", a backslash or a NUL, or one beginning with "/", is refused: it never
// leaves the folder and counts as missing. A missing asset is none and is logged once per name and type
// ("asset not found: NAME (TYPE)"); a malformed file is logged once with the file and the line, column or
// field, and counts as missing. Loaded assets are cached for the life of the store. Main thread only.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <boost/json/object.hpp>

#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Host/AssetTypes.h"
#include "Host/Drawable.h"
#include "Host/Material.h"
#include "Host/Object.h"
#include "Host/Routine.h"
#include "Host/SceneObject.h"
#include "Host/Sound.h"

namespace Host {

enum class AssetType : int32_t
{
    Template,
    Mesh,
    Texture,
    Atlas,
    Material,
    Clip
};
// "Template", "Mesh", ...: the TYPE of the log lines.
std::string_view AssetTypeName(AssetType type);

// The C++ type of each asset type and how a loaded asset is held: templates as scene objects of the
// current world (kept by the store, hidden and inactive), the others as shared immutable values.
template <class T> struct AssetKind;
template <> struct AssetKind<SceneObject>
{
    static constexpr AssetType type = AssetType::Template;
    using Ptr = SceneObject*;
};
template <> struct AssetKind<Mesh>
{
    static constexpr AssetType type = AssetType::Mesh;
    using Ptr = std::shared_ptr<const Mesh>;
};
template <> struct AssetKind<Texture>
{
    static constexpr AssetType type = AssetType::Texture;
    using Ptr = std::shared_ptr<const Texture>;
};
template <> struct AssetKind<SpriteAtlas>
{
    static constexpr AssetType type = AssetType::Atlas;
    using Ptr = std::shared_ptr<const SpriteAtlas>;
};
template <> struct AssetKind<Material>
{
    static constexpr AssetType type = AssetType::Material;
    using Ptr = std::shared_ptr<const Material>;
};
template <> struct AssetKind<SoundClip>
{
    static constexpr AssetType type = AssetType::Clip;
    using Ptr = std::shared_ptr<const SoundClip>;
};
template <class T> using AssetPtr = typename AssetKind<T>::Ptr;

// One loaded asset of any type: a template object or a shared value.
struct AnyAsset
{
    Ref<SceneObject> object;
    std::shared_ptr<const void> value;
    explicit operator bool() const { return object || value; }

    template <class T> AssetPtr<T> As() const
    {
        if constexpr (AssetKind<T>::type == AssetType::Template)
            return object.Get();
        else
            return std::static_pointer_cast<const T>(value);
    }
};

// An asynchronous load: done once the store's frame count has passed (counted in frames of the world
// that was current when it started; at once without a world). A routine waits for it with
// `co_yield request;`.
class AssetRequest
{
public:
    AssetRequest() = default;
    AssetRequest(AnyAsset asset, int64_t doneFrame, bool counted);

    // False for a default-constructed request.
    bool Valid() const { return static_cast<bool>(mState); }
    bool IsDone() const;
    // The asset once done; none before and when the load found nothing.
    AnyAsset Asset() const;
    Wait AsWait() const;

private:
    struct State
    {
        AnyAsset asset;
        int64_t doneFrame = 0;
        bool counted = false;
        bool Done() const;
    };
    std::shared_ptr<const State> mState;
};

class AssetStore
{
public:
    // A store over `root`; `name` names it in logs (the folder's name when empty).
    explicit AssetStore(std::filesystem::path root, std::string name = {});
    ~AssetStore();
    AssetStore(const AssetStore&) = delete;
    AssetStore& operator=(const AssetStore&) = delete;

    // The built-in resources, over the folder set by SetBuiltInRoot ("Data/Assets" from the working
    // folder until then).
    static AssetStore& BuiltIn();
    // Replaces the built-in store by one over `root` (start-up and tests).
    static void SetBuiltInRoot(std::filesystem::path root);

    // Frames until an asynchronous load is done: 1 unless set (0: done at once).
    static int32_t AsyncFrames();
    static void SetAsyncFrames(int32_t frames);

    // Makes component type T known to templates under `typeName`; its fields are the members of its
    // record listing (OSTREL_RECORD), a type without a listing takes no fields. A type with
    // `CheckRead(LJsonReader&)` refuses values out of its rules there.
    template <class T> static void RegisterComponent(std::string typeName);

    const std::string& Name() const { return mName; }
    const std::filesystem::path& Root() const { return mRoot; }
    // True when the root is a folder.
    bool Exists() const;

    // True when an asset of that name exists in the given type / in any type (the file is there; it may
    // still be malformed). Refused names are in no type.
    bool Contains(std::string_view name, AssetType type) const;
    bool Contains(std::string_view name) const;

    // The asset, or none. Load logs a missing asset; TryLoad leaves that to the caller (a bundle search
    // that goes on elsewhere). Both log refused names and malformed files.
    template <class T> AssetPtr<T> Load(std::string_view name)
    {
        return LoadAny(AssetKind<T>::type, name, true).template As<T>();
    }
    template <class T> AssetPtr<T> TryLoad(std::string_view name)
    {
        return LoadAny(AssetKind<T>::type, name, false).template As<T>();
    }
    AnyAsset LoadAny(AssetType type, std::string_view name, bool logMissing);
    // Starts an asynchronous load (the file is read now; the result shows when the request is done).
    AssetRequest LoadAsync(AssetType type, std::string_view name, bool logMissing = true);

    // Logs a missing asset once per name and type and counts it.
    void ReportMissing(AssetType type, std::string_view name);
    // Every name counted as missing (absent, refused or malformed), in order, once each per type.
    const std::vector<std::string>& Missing() const { return mMissing; }
    // The line logged for each of Missing(), in the same order: what failed and why.
    const std::vector<std::string>& Failures() const { return mFailures; }

    // True for a name that stays inside the folder: not empty, no "..", no backslash, no NUL, no leading
    // "/".
    static bool IsSafeName(std::string_view name);

private:
    using ComponentReader =
        std::function<void(Component&, const boost::json::object&, OstrelLib::LJsonReader&)>;
    struct ComponentType
    {
        std::function<std::unique_ptr<Component>()> create;
        ComponentReader read;
    };
    template <class T> static ComponentType MakeType();
    static std::unordered_map<std::string, ComponentType>& ComponentTypes();
    static void AddComponentType(std::string typeName, ComponentType type);

    std::filesystem::path FileOf(AssetType type, std::string_view name) const;
    std::shared_ptr<const void> ReadValue(AssetType type, const std::filesystem::path& file,
                                          std::string_view name);
    SceneObject* Materialise(std::string_view name, const boost::json::value& json);
    void BuildObject(SceneObject& object, const boost::json::object& json, OstrelLib::LJsonReader& reader);
    // Counts a failed name once per type and logs `message` the first time.
    void Count(AssetType type, std::string_view name, OstrelLib::LDebug::LogLevel level,
               const std::string& message);

    std::filesystem::path mRoot;
    std::string mName;
    // Values by type and name; a null entry is a name that failed (logged already).
    std::unordered_map<std::string, std::shared_ptr<const void>> mValues;
    // Template texts by name, read once; a null entry failed.
    std::unordered_map<std::string, std::shared_ptr<const boost::json::value>> mTemplateTexts;
    // The templates made in the current world, under one hidden inactive root object.
    Ref<SceneObject> mHolder;
    std::unordered_map<std::string, Ref<SceneObject>> mTemplates;
    std::unordered_map<std::string, bool> mReported;
    std::vector<std::string> mMissing;
    std::vector<std::string> mFailures;
};

template <class T> void AssetStore::RegisterComponent(std::string typeName)
{
    AddComponentType(std::move(typeName), MakeType<T>());
}

template <class T> AssetStore::ComponentType AssetStore::MakeType()
{
    ComponentType type;
    type.create = [] { return std::make_unique<T>(); };
    type.read = [](Component& c, const boost::json::object& fields, OstrelLib::LJsonReader& r) {
        [[maybe_unused]] T& target = static_cast<T&>(c);
        std::vector<std::string_view> names;
        if constexpr (OstrelLib::ListedRecord<T>)
            OstrelLib::LRecord<T>::ForEachMember([&](auto member) { names.push_back(member.name); });
        for (const auto& entry : fields) {
            const std::string_view key(entry.key().data(), entry.key().size());
            if (key == "type")
                continue;
            bool known = false;
            for (std::string_view n : names)
                known = known || n == key;
            if (!known) {
                auto scope = r.Enter(key);
                r.FailUnknown("unknown field", names);
            }
        }
        if constexpr (OstrelLib::ListedRecord<T>) {
            OstrelLib::LRecord<T>::ForEachMember([&](auto member) {
                using M = typename decltype(member)::Type;
                const auto found = fields.find(member.name);
                if (found == fields.end())
                    return;
                auto scope = r.Enter(member.name);
                OstrelLib::LJsonTraits<M>::Read(found->value(), member.Get(target), r);
            });
        }
        // A type with rules beyond its members' types checks them once they are read.
        if constexpr (requires { target.CheckRead(r); })
            target.CheckRead(r);
    };
    return type;
}

}  // namespace Host
