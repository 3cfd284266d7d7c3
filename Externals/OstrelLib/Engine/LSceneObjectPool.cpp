/*
 * Hands out scene objects cloned from templates and parks them for reuse when they are released.
 * Templates are registered by id, by path or by the template object itself, and every kind of
 * lookup ends in HandOut. An instance handed out is recorded together with its entry, so Release
 * needs only the instance to park it in the right place.
 */
#include "Externals/OstrelLib/Engine/LSceneObjectPool.h"

#include "Externals/OstrelLib/Engine/LAssetBundle.h"
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"
#include "Externals/OstrelLib/Engine/LUtilEngine.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Host/World.h"

namespace OstrelLib::Engine {

LSceneObjectPool::LSceneObjectPool(Host::Transform* poolContainers)
    : mContainer(poolContainers != nullptr
                     ? poolContainers
                     : &Host::World::Current().GetScene().CreateObject("SceneObjectPool").GetTransform())
{
}

void LSceneObjectPool::SetTemplate(int32_t id, const Host::SceneObject* tmpl)
{
    // A repeated id is an error here, whereas AddPathPool keeps the first template and ignores
    // later ones.
    if (mIdToPool.contains(id))
        throw DuplicateKeyError("An item with the same key has already been added. Key: " +
                                std::to_string(id));
    auto entry = std::make_shared<PoolEntry>();
    entry->Template = tmpl;
    mIdToPool.emplace(id, std::move(entry));
}

void LSceneObjectPool::SetTemplate(int32_t id, std::string_view path)
{
    SetTemplate(id, LAssetBundle::Load<Host::SceneObject>(path));
}

void LSceneObjectPool::AddPathPool(const std::string& path, const Host::SceneObject* tmpl)
{
    if (mPathToPool.contains(path))
        return;
    auto entry = std::make_shared<PoolEntry>();
    entry->Template = tmpl;
    mPathToPool.emplace(path, std::move(entry));
}

Host::SceneObject* LSceneObjectPool::Acquire(int32_t id, Host::Transform* parent)
{
    const auto it = mIdToPool.find(id);
    return it != mIdToPool.end() ? HandOut(*it->second, parent) : nullptr;
}

Host::SceneObject* LSceneObjectPool::Acquire(std::string_view path, Host::Transform* parent)
{
    auto it = mPathToPool.find(std::string(path));
    if (it == mPathToPool.end()) {
        const Host::SceneObject* tmpl = LAssetBundle::Load<Host::SceneObject>(path);
        // A failed load is not recorded, so the next request for the path tries again.
        if (tmpl == nullptr)
            return nullptr;
        auto entry = std::make_shared<PoolEntry>();
        entry->Template = tmpl;
        it = mPathToPool.emplace(std::string(path), std::move(entry)).first;
    }
    return HandOut(*it->second, parent);
}

Host::SceneObject* LSceneObjectPool::Acquire(const Host::SceneObject& tmpl, Host::Transform* parent)
{
    // The key is the template's address, so two templates with equal content have separate pools.
    auto it = mObjToPool.find(&tmpl);
    if (it == mObjToPool.end()) {
        auto entry = std::make_shared<PoolEntry>();
        entry->Template = &tmpl;
        it = mObjToPool.emplace(&tmpl, std::move(entry)).first;
    }
    return HandOut(*it->second, parent);
}

Host::SceneObject* LSceneObjectPool::HandOut(PoolEntry& entry, Host::Transform* parent)
{
    Host::SceneObject* instance = nullptr;
    // A parked instance destroyed from outside is skipped.
    while (instance == nullptr && !entry.Items.empty()) {
        // Taken from the back, so the instance released last is reused first.
        instance = entry.Items.back().Get();
        entry.Items.pop_back();
    }
    if (instance == nullptr) {
        if (entry.Template == nullptr)
            return nullptr;
        instance = LUtil::Instantiate(*entry.Template);
        // The counter is shared by all templates of this pool: a template named Coin with the
        // counter at 7 gives Coin_7. Reused instances keep their name.
        instance->SetName(entry.Template->Name() + "_" + std::to_string(mInstanceId));
        ++mInstanceId;
    }
    // The parent is set before activation, so the object becomes active already in its new place.
    instance->SetParent(parent != nullptr ? &parent->Owner() : nullptr, false);
    instance->SetActive(true);
    // Assigning replaces any record left under the same address by an object destroyed while
    // handed out.
    mActiveObjects[instance] = {instance, &entry};
    OnAcquire.Raise(instance, entry);
    return instance;
}

void LSceneObjectPool::Release(Host::SceneObject* instance)
{
    // An instance that is not recorded as handed out is ignored, so a second release cannot park
    // it twice.
    const auto it = mActiveObjects.find(instance);
    if (it == mActiveObjects.end())
        return;
    PoolEntry* entry = it->second.second;
    // Entry and liveness are copied out first, because erasing the record invalidates the
    // iterator.
    const bool alive = static_cast<bool>(it->second.first);
    mActiveObjects.erase(it);
    if (!alive)
        return;
    instance->SetParent(&mContainer->Owner(), false);
    instance->SetActive(false);
    OnRelease.Raise(instance, *entry);
    // Parked only after the event, so a handler that acquires from the same entry cannot receive
    // this instance.
    entry->Items.emplace_back(instance);
}

// Destroys both parked and handed-out instances, then forgets the templates too: ids must be
// registered again before Acquire finds them, and paths are loaded anew. The container object
// stays.
void LSceneObjectPool::DestroyAllObjects()
{
    auto destroyParked = [](auto& map) {
        for (auto& [key, entry] : map) {
            for (auto& item : entry->Items)
                if (Host::SceneObject* object = item.Get(); object != nullptr)
                    LExtenstionScene::Destroy(*object);
            entry->Items.clear();
        }
    };
    destroyParked(mIdToPool);
    destroyParked(mPathToPool);
    destroyParked(mObjToPool);
    for (auto& [key, value] : mActiveObjects)
        if (Host::SceneObject* object = value.first.Get(); object != nullptr)
            LExtenstionScene::Destroy(*object);
    mActiveObjects.clear();
    mIdToPool.clear();
    mPathToPool.clear();
    mObjToPool.clear();
}

}  // namespace OstrelLib::Engine
