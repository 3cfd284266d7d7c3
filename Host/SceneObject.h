// A scene object: a named node of the scene with a render layer, an active flag of its own and one
// derived from its parents, a hidden flag, a transform, ordered children and ordered components. The
// scene or the parent owns it; it is created through Scene::CreateObject and destroyed through
// Scene::Destroy.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Host/Component.h"
#include "Host/Object.h"
#include "Host/Transform.h"

namespace Host {

class Scene;
class World;

class SceneObject : public Object
{
public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject() override;
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    const std::string& Name() const { return mName; }
    void SetName(std::string name) { mName = std::move(name); }
    // Index into the world's layer table.
    int32_t Layer() const { return mLayer; }
    void SetLayer(int32_t layer) { mLayer = layer; }
    // Kept out of listings and saves; no effect on behaviour.
    bool Hidden() const { return mHidden; }
    void SetHidden(bool hidden) { mHidden = hidden; }

    // The object's own flag.
    bool ActiveSelf() const { return mActiveSelf; }
    // Its own flag and every parent's.
    bool ActiveInHierarchy() const { return mActiveInHierarchy; }
    // Enables or disables the components of every object whose derived flag changes, and ends their
    // routines when it becomes false.
    void SetActive(bool active);

    Scene& GetScene() const { return *mScene; }
    World& GetWorld() const;
    Transform& GetTransform() { return mTransform; }
    const Transform& GetTransform() const { return mTransform; }

    SceneObject* Parent() const { return mParent; }
    // Moves the object under `parent` (nullptr: a root) as its last child. With worldPositionStays the
    // world pose is kept, otherwise the local pose. Moving an object under itself or its own descendant
    // is an InvalidOperationError.
    void SetParent(SceneObject* parent, bool worldPositionStays = true);
    int32_t ChildCount() const { return static_cast<int32_t>(mChildren.size()); }
    // The child at `index` in sibling order; another index is an OutOfRangeError.
    SceneObject& GetChild(int32_t index) const;
    int32_t SiblingIndex() const;
    // The object at a slash path of child names below this one (an empty path is this one), or nullptr.
    SceneObject* Find(std::string_view path) const;

    // Attaches a new component; it is created and enabled at once when this object is active.
    template <class T, class... Args> T& AddComponent(Args&&... args)
    {
        return static_cast<T&>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component& AttachComponent(std::unique_ptr<Component> component);
    // The first component of type T (or derived from it) in attach order, or nullptr.
    template <class T> T* GetComponent() const
    {
        for (const auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->mDestroyed)
                return t;
        return nullptr;
    }
    template <class T> std::vector<T*> GetComponents() const
    {
        std::vector<T*> out;
        for (const auto& c : mComponents)
            if (auto* t = dynamic_cast<T*>(c.get()); t != nullptr && !c->mDestroyed)
                out.push_back(t);
        return out;
    }
    // The T components of this object and its descendants, depth first; inactive objects only when asked.
    template <class T> std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const
    {
        std::vector<T*> out;
        CollectInChildren<T>(out, includeInactive);
        return out;
    }
    // Calls visit(Component&) for the live components of this object and its active descendants, in
    // the order of GetComponentsInChildren: one walk in place of one per component type.
    template <class F> void VisitComponentsInChildren(F&& visit) const
    {
        if (!mActiveInHierarchy)
            return;
        for (const auto& c : mComponents)
            if (!c->mDestroyed)
                visit(*c);
        for (const auto& child : mChildren)
            child->VisitComponentsInChildren(visit);
    }
    // Destroys every component of type T at the end of the frame.
    template <class T> void RemoveComponents();
    int32_t ComponentCount() const { return static_cast<int32_t>(mComponents.size()); }

private:
    friend class Scene;
    friend class Component;

    template <class T> void CollectInChildren(std::vector<T*>& out, bool includeInactive) const
    {
        if (!includeInactive && !mActiveInHierarchy)
            return;
        for (T* t : GetComponents<T>())
            out.push_back(t);
        for (const auto& child : mChildren)
            child->CollectInChildren<T>(out, includeInactive);
    }
    // Recomputes the derived active flag from the parent's and sends the lifecycle notifications.
    void RefreshActive();
    static void Activate(Component& c);
    static void Deactivate(Component& c, bool endRoutines);

    Scene* mScene;
    std::string mName;
    int32_t mLayer = 0;
    bool mHidden = false;
    bool mActiveSelf = true;
    bool mActiveInHierarchy = true;
    bool mDestroyed = false;  // torn down, waiting to be freed
    SceneObject* mParent = nullptr;
    Transform mTransform;
    std::vector<std::unique_ptr<SceneObject>> mChildren;
    std::vector<std::unique_ptr<Component>> mComponents;
};

template <class T> T* Component::GetComponent() const
{
    return mOwner->GetComponent<T>();
}

}  // namespace Host
