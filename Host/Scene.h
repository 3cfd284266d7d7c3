// The scene: the root objects and every object below them, lookups by path, name and component type,
// deep copies, and destruction, which always waits for the end of the frame (or a delay in scaled time)
// so that an object destroyed during the frame stays usable until the frame is over.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Host/Object.h"
#include "Host/SceneObject.h"

namespace Host {

class World;

class Scene
{
public:
    explicit Scene(World& world) : mWorld(world) {}
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    World& GetWorld() const { return mWorld; }

    // A new empty active object, a root or the last child of `parent`, at the parent's origin.
    SceneObject& CreateObject(std::string name, SceneObject* parent = nullptr);
    // The root objects in order.
    std::vector<SceneObject*> Roots() const;
    // The object at a slash path that begins with a root's name ("Root/Child/Leaf"), or nullptr.
    SceneObject* Find(std::string_view path) const;
    // The first object of that name in depth-first order over the roots, inactive objects included.
    SceneObject* FindByName(std::string_view name) const;
    // Every live component of the active objects, in the order of FindComponents.
    template <class F> void VisitComponents(F&& visit) const
    {
        for (const auto& root : mRoots)
            root->VisitComponentsInChildren(visit);
    }
    // Every T component on objects active in the hierarchy, depth first over the roots.
    template <class T> std::vector<T*> FindComponents() const
    {
        std::vector<T*> out;
        for (const auto& root : mRoots)
            for (T* t : root->GetComponentsInChildren<T>(false))
                out.push_back(t);
        return out;
    }

    // A deep copy of `original` with its children and clones of their components, placed under
    // `parent` (nullptr: a root) with the original's local pose. The copies are created and enabled
    // after the whole copy is built.
    SceneObject& Instantiate(const SceneObject& original, SceneObject* parent = nullptr);

    // Destroys the object with everything below it at the end of the frame in which `delaySec` seconds
    // of scaled time have passed (0: this frame).
    void Destroy(SceneObject& object, float delaySec = 0);
    void Destroy(Component& component, float delaySec = 0);

    // Carries out the destructions that are due (the frame's last step).
    void RunDestruction();

private:
    friend class SceneObject;

    struct Pending
    {
        Ref<SceneObject> object;
        Ref<Component> component;
        double due = 0;
    };

    std::unique_ptr<SceneObject> CopyTree(const SceneObject& original, Scene& scene);
    void RegisterTree(SceneObject& object);
    // Sends the disable and destroy notifications to a subtree and unregisters its components.
    void TearDown(SceneObject& object);
    void TearDown(Component& component);
    // Releases an object from its owner (parent or roots).
    std::unique_ptr<SceneObject> Detach(SceneObject& object);
    void Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent);

    World& mWorld;
    std::vector<std::unique_ptr<SceneObject>> mRoots;
    std::vector<Pending> mPending;
};

template <class T> void SceneObject::RemoveComponents()
{
    for (T* t : GetComponents<T>())
        mScene->Destroy(*t);
}

}  // namespace Host
