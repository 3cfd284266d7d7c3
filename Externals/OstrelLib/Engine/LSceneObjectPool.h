// Instances of templates kept for reuse: acquiring takes the most recently released instance of the
// template when there is one and instantiates a new one ("NAME_100", "NAME_101", ... across the pool)
// otherwise; releasing parks the instance, deactivated, under the pool's container. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <tsl/ordered_map.h>

#include "Externals/OstrelLib/LEvent.h"
#include "Host/Object.h"
#include "Host/SceneObject.h"

namespace OstrelLib::Engine {

struct PoolEntry
{
    const Host::SceneObject* Template = nullptr;      // an asset, not owned
    std::vector<Host::Ref<Host::SceneObject>> Items;  // released instances, the last released on top
};

class LSceneObjectPool
{
public:
    // Parks released instances under poolContainers, or under a new object "SceneObjectPool".
    explicit LSceneObjectPool(Host::Transform* poolContainers = nullptr);
    LSceneObjectPool(const LSceneObjectPool&) = delete;
    LSceneObjectPool& operator=(const LSceneObjectPool&) = delete;

    // Registers an entry under an id that has none yet; a second registration is a DuplicateKeyError.
    void SetTemplate(int32_t id, const Host::SceneObject* tmpl);
    // The template at path (LAssetBundle.Load).
    void SetTemplate(int32_t id, std::string_view path);
    template <class E>
    requires std::is_enum_v<E>
    void SetTemplate(E id, std::string_view path) { SetTemplate(static_cast<int32_t>(id), path); }
    // Registers a template under a path unless the path has an entry.
    void AddPathPool(const std::string& path, const Host::SceneObject* tmpl);

    // An instance of the id's entry (none without one).
    Host::SceneObject* Acquire(int32_t id, Host::Transform* parent);
    template <class E>
    requires std::is_enum_v<E> Host::SceneObject* Acquire(E id, Host::Transform* parent)
    {
        return Acquire(static_cast<int32_t>(id), parent);
    }
    // An instance of the path's template, loaded on first use; none when it cannot be loaded (the path
    // then gets no entry).
    Host::SceneObject* Acquire(std::string_view path, Host::Transform* parent);
    Host::SceneObject* Acquire(const Host::SceneObject& tmpl, Host::Transform* parent);
    // Takes an instance back; anything the pool did not hand out, or already took back, is ignored.
    void Release(Host::SceneObject* instance);
    // Destroys every released and handed-out instance and forgets every entry; numbering goes on.
    void DestroyAllObjects();

    Host::Transform& Container() const { return *mContainer; }
    int32_t ActiveCount() const { return static_cast<int32_t>(mActiveObjects.size()); }

    LEvent<Host::SceneObject*, PoolEntry&> OnAcquire;  // after an instance was handed out
    LEvent<Host::SceneObject*, PoolEntry&> OnRelease;  // before a released instance is parked

private:
    Host::SceneObject* HandOut(PoolEntry& entry, Host::Transform* parent);

    Host::Transform* mContainer;
    tsl::ordered_map<int32_t, std::shared_ptr<PoolEntry>> mIdToPool;
    tsl::ordered_map<std::string, std::shared_ptr<PoolEntry>> mPathToPool;
    tsl::ordered_map<const Host::SceneObject*, std::shared_ptr<PoolEntry>> mObjToPool;
    tsl::ordered_map<Host::SceneObject*, std::pair<Host::Ref<Host::SceneObject>, PoolEntry*>> mActiveObjects;
    int32_t mInstanceId = 100;
};

}  // namespace OstrelLib::Engine
