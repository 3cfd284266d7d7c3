/*
 * Owns the tree of scene objects and carries out their creation, lookup, copying and delayed
 * destruction. Ownership runs from the root list down through each object's children; Adopt links
 * an object in and Detach hands it back. New and copied objects are linked first and have their
 * active state refreshed last. Destroy only queues a request: RunDestruction later tears down what
 * is due, with its notifications, and then frees it. The mDestroyed flags keep a thing from being
 * torn down twice.
 */
#include "Host/Scene.h"

#include "Host/World.h"

#include <algorithm>

namespace Host {

// The world's end frees the objects without notifications: what the components refer to may be gone.
Scene::~Scene()
{
    // The objects go first, while the pending list still stands: a component's teardown may ask for
    // further destructions, which then have nothing left to run on.
    mRoots.clear();
    mPending.clear();
}

SceneObject& Scene::CreateObject(std::string name, SceneObject* parent)
{
    auto object = std::make_unique<SceneObject>(*this, std::move(name));
    SceneObject& ref = *object;
    // Linked before the refresh, so that RefreshActive finds the object under its final parent.
    Adopt(std::move(object), parent);
    ref.RefreshActive();
    return ref;
}

std::vector<SceneObject*> Scene::Roots() const
{
    // A snapshot of non-owning pointers: roots added later do not show in it.
    std::vector<SceneObject*> out;
    out.reserve(mRoots.size());
    for (const auto& root : mRoots)
        out.push_back(root.get());
    return out;
}

SceneObject* Scene::Find(std::string_view path) const
{
    // Leading slashes are ignored: "/A/B/C" looks for a root named "A" and passes "B/C" on to it.
    while (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    if (path.empty())
        return nullptr;
    const std::size_t slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    const std::string_view rest =
        slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    // Several roots may share a name. When the rest of the path is not found under one, the next
    // root of that name is tried.
    for (const auto& root : mRoots)
        if (root->Name() == rootName)
            if (SceneObject* found = root->Find(rest); found != nullptr)
                return found;
    return nullptr;
}

namespace {

// An object is tested before its children, and the whole branch of one child before the next
// child, so the first match in that order wins among duplicates.
SceneObject* SearchDepthFirst(SceneObject& object, std::string_view name)
{
    if (object.Name() == name)
        return &object;
    for (int32_t i = 0; i < object.ChildCount(); ++i)
        if (SceneObject* found = SearchDepthFirst(object.GetChild(i), name); found != nullptr)
            return found;
    return nullptr;
}

}  // namespace

SceneObject* Scene::FindByName(std::string_view name) const
{
    for (const auto& root : mRoots)
        if (SceneObject* found = SearchDepthFirst(*root, name); found != nullptr)
            return found;
    return nullptr;
}

// Builds a detached copy: nothing in it is registered with the world or notified here, which
// Instantiate does after linking it. Components and children already torn down are left out, and
// the others keep their order.
std::unique_ptr<SceneObject> Scene::CopyTree(const SceneObject& original, Scene& scene)
{
    auto copy = std::make_unique<SceneObject>(scene, original.mName);
    copy->mLayer = original.mLayer;
    copy->mHidden = original.mHidden;
    copy->mActiveSelf = original.mActiveSelf;
    copy->mActiveInHierarchy = false;  // raised with the notifications once the copy is in place
    copy->mTransform.SetLocalPosition(original.mTransform.LocalPosition());
    copy->mTransform.SetLocalRotation(original.mTransform.LocalRotation());
    copy->mTransform.SetLocalScale(original.mTransform.LocalScale());
    for (const auto& c : original.mComponents) {
        if (c->mDestroyed)
            continue;
        std::unique_ptr<Component> clone = c->Clone();
        // Set by hand, since the clone now belongs to the copy and not to the original's object.
        clone->mOwner = copy.get();
        copy->mComponents.push_back(std::move(clone));
    }
    for (const auto& child : original.mChildren) {
        if (child->mDestroyed)
            continue;
        std::unique_ptr<SceneObject> childCopy = CopyTree(*child, scene);
        childCopy->mParent = copy.get();
        copy->mChildren.push_back(std::move(childCopy));
    }
    return copy;
}

SceneObject& Scene::Instantiate(const SceneObject& original, SceneObject* parent)
{
    std::unique_ptr<SceneObject> copy = CopyTree(original, *this);
    SceneObject& ref = *copy;
    Adopt(std::move(copy), parent);
    // The components are registered before the refresh, so they are known to the world by the time
    // their activation is worked out.
    RegisterTree(ref);
    ref.RefreshActive();
    return ref;
}

// Components take their places in the update order in the copy's depth-first order.
void Scene::RegisterTree(SceneObject& object)
{
    for (auto& c : object.mComponents)
        mWorld.Register(*c);
    for (auto& child : object.mChildren)
        RegisterTree(*child);
}

void Scene::Destroy(SceneObject& object, float delaySec)
{
    // A negative delay counts as zero. At time 10 a delay of 2 is due at 12; with no delay the
    // object still lives until the next RunDestruction.
    mPending.push_back({&object, {}, mWorld.Time() + static_cast<double>(std::max(delaySec, 0.0f))});
}

void Scene::Destroy(Component& component, float delaySec)
{
    mPending.push_back({{}, &component, mWorld.Time() + static_cast<double>(std::max(delaySec, 0.0f))});
}

void Scene::RunDestruction()
{
    const double now = mWorld.Time();
    std::vector<Pending> later;
    // By index: a destroy notification may ask for further destructions, which run in this pass.
    for (std::size_t i = 0; i < mPending.size(); ++i) {
        // Copied out, because a notification below may queue more entries and reallocate the list
        // under a reference.
        Pending entry = mPending[i];
        if (entry.due > now) {
            later.push_back(entry);
            continue;
        }
        // A repeated request for the same thing finds it gone or marked as destroyed, and does
        // nothing.
        if (SceneObject* object = entry.object.Get(); object != nullptr && !object->mDestroyed) {
            TearDown(*object);
            // Detached only after the teardown, so the notifications still see the object under
            // its parent. The returned pointer is discarded, which frees the object with its whole
            // subtree.
            Detach(*object);
        } else if (Component* component = entry.component.Get();
                   component != nullptr && !component->mDestroyed) {
            TearDown(*component);
            auto& list = component->mOwner->mComponents;
            std::erase_if(list,
                          [component](const std::unique_ptr<Component>& c) { return c.get() == component; });
        }
    }
    // Replaces the list with the entries that were not yet due, their order kept.
    mPending = std::move(later);
}

void Scene::TearDown(SceneObject& object)
{
    if (object.mDestroyed)
        return;
    // Marked before the notifications go out, so a teardown of the same object asked for from one
    // of them returns at once. Components go before children, and both loops use indices because a
    // notification may add to the lists.
    object.mDestroyed = true;
    for (std::size_t i = 0; i < object.mComponents.size(); ++i)
        TearDown(*object.mComponents[i]);
    for (std::size_t i = 0; i < object.mChildren.size(); ++i)
        TearDown(*object.mChildren[i]);
}

void Scene::TearDown(Component& c)
{
    if (c.mDestroyed)
        return;
    c.StopAllRoutines();
    // OnDisable goes only to a component that was told it was enabled, and the flag is cleared
    // first so that it is not sent twice. The component is marked destroyed only afterwards, so it
    // does not yet count as destroyed during OnDisable.
    if (c.mEnableSent) {
        c.mEnableSent = false;
        c.OnDisable();
    }
    c.mDestroyed = true;
    // A component that was never created gets no OnDestroy, but is still unregistered below.
    if (c.mCreated)
        c.OnDestroy();
    mWorld.Unregister(c);
}

// Takes the object out of its parent's list, or out of the roots when it has no parent, and passes
// ownership to the caller. Null means it was not in that list, and its parent link is then
// unchanged.
std::unique_ptr<SceneObject> Scene::Detach(SceneObject& object)
{
    auto& owner = object.mParent != nullptr ? object.mParent->mChildren : mRoots;
    auto it = std::find_if(owner.begin(), owner.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == owner.end())
        return nullptr;
    std::unique_ptr<SceneObject> released = std::move(*it);
    owner.erase(it);
    object.mParent = nullptr;
    return released;
}

void Scene::Adopt(std::unique_ptr<SceneObject> object, SceneObject* parent)
{
    // Set before the move below, which empties the pointer. The object becomes the last child, or
    // the last root when the parent is null.
    object->mParent = parent;
    (parent != nullptr ? parent->mChildren : mRoots).push_back(std::move(object));
}

}  // namespace Host
