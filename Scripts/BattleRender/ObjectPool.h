// The process-wide pool of objects shown often: one template-instance pool for scene objects (models,
// effects, projectiles, backgrounds, flags) parked under a new object "ObjectPool", and one for UI
// widgets parked under "Widgets/UIPool" of the UI root (a new "UIPool" object when the scene has no UI
// root). Callers give objects back instead of destroying them; only the end of a battle empties it.
#pragma once

#include "Externals/OstrelLib/Engine/LSceneObjectPool.h"

#include <memory>
#include <string>
#include <string_view>

namespace Torka {

class ObjectPool
{
public:
    ObjectPool();
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    // An instance of the template at a resource path ("CH/..", "FX/..", "BG/.."), loaded on first use;
    // none without a template.
    Host::SceneObject* AcquireObject(std::string_view templatePath, Host::Transform* parent);
    Host::SceneObject* AcquireObject(const Host::SceneObject& tmpl, Host::Transform* parent);
    // Registers a loaded template under a path; an existing registration stays.
    void AddObjInPool(const std::string& templatePath, const Host::SceneObject* tmpl);
    // Takes an object back; a null, destroyed or foreign object is ignored.
    void ReleaseObject(Host::SceneObject* obj);
    // An instance of the widget template "Widgets/" + templatePath.
    Host::SceneObject* AcquireUI(std::string_view templatePath, Host::Transform* parent);
    void ReleaseUI(Host::SceneObject* obj);
    // Destroys every object of both pools, free and handed out, and forgets their templates.
    void Clear();

    OstrelLib::Engine::LSceneObjectPool& ObjPool() { return *mObjPool; }
    OstrelLib::Engine::LSceneObjectPool& UIPool() { return *mUIPool; }

private:
    std::unique_ptr<OstrelLib::Engine::LSceneObjectPool> mObjPool;
    std::unique_ptr<OstrelLib::Engine::LSceneObjectPool> mUIPool;
};

}  // namespace Torka
