/*
 * Forwards each request to one of two pools whose root transforms live in the current world's
 * scene, so that world must exist before construction. An object has to go back through the
 * release method matching its acquire, because each pool takes back its own objects only.
 */
#include "Scripts/BattleRender/ObjectPool.h"

#include "Externals/OstrelLib/Engine/LEngineUtil.h"
#include "Host/Scene.h"
#include "Host/UIWidgets.h"
#include "Host/World.h"

namespace Torka {

ObjectPool::ObjectPool()
{
    Host::Scene& scene = Host::World::Current().GetScene();
    mObjPool = std::make_unique<OstrelLib::Engine::LSceneObjectPool>(
        &scene.CreateObject("ObjectPool").GetTransform());
    Host::SceneObject* uiPool = OstrelLib::Engine::LEngineUtil::FindSceneObject("Widgets/UIPool");
    if (uiPool == nullptr)
        uiPool = &scene.CreateObject("UIPool");
    mUIPool = std::make_unique<OstrelLib::Engine::LSceneObjectPool>(&uiPool->GetTransform());
    // The panels above a widget that comes or goes rebuild their widget lists.
    auto changed = [](Host::SceneObject* obj, OstrelLib::Engine::PoolEntry&) {
        if (obj != nullptr)
            Host::UIToolkit::ParentChanged(*obj);
    };
    // Both events are hooked, since a widget changes parent when handed out and again when
    // returned; the scene object pool needs no such notice.
    mUIPool->OnAcquire.Add(changed);
    mUIPool->OnRelease.Add(changed);
}

Host::SceneObject* ObjectPool::AcquireObject(std::string_view templatePath, Host::Transform* parent)
{
    return mObjPool->Acquire(templatePath, parent);
}

Host::SceneObject* ObjectPool::AcquireObject(const Host::SceneObject& tmpl, Host::Transform* parent)
{
    return mObjPool->Acquire(tmpl, parent);
}

void ObjectPool::AddObjInPool(const std::string& templatePath, const Host::SceneObject* tmpl)
{
    mObjPool->AddPathPool(templatePath, tmpl);
}

void ObjectPool::ReleaseObject(Host::SceneObject* obj)
{
    if (obj != nullptr)
        mObjPool->Release(obj);
}

Host::SceneObject* ObjectPool::AcquireUI(std::string_view templatePath, Host::Transform* parent)
{
    // Callers pass the path without the prefix: "A/B" is looked up as "Widgets/A/B".
    return mUIPool->Acquire("Widgets/" + std::string(templatePath), parent);
}

void ObjectPool::ReleaseUI(Host::SceneObject* obj)
{
    if (obj != nullptr)
        mUIPool->Release(obj);
}

void ObjectPool::Clear()
{
    // Handed-out objects die too, so pointers callers still hold are invalid afterwards.
    mObjPool->DestroyAllObjects();
    mUIPool->DestroyAllObjects();
}

}  // namespace Torka
