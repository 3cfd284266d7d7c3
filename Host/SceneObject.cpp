/*
 * Spreads activity down the object tree, sends components their lifecycle calls and moves objects
 * between parents. Activity changes and new components go through Activate and Deactivate, whose
 * per-component flags keep enable and disable calls paired. SetParent passes ownership through the
 * Scene's Detach and Adopt, then refreshes activity, since the new parent may be inactive. A
 * parent's derived flag must be set before its children refresh, because they read it.
 */
#include "Host/SceneObject.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Host/Scene.h"
#include "Host/World.h"

#include <algorithm>
#include <string>

namespace Host {

SceneObject::SceneObject(Scene& scene, std::string name)
    : mScene(&scene), mName(std::move(name)), mTransform(*this)
{
}

SceneObject::~SceneObject() = default;

World& SceneObject::GetWorld() const
{
    return mScene->GetWorld();
}

void SceneObject::SetActive(bool active)
{
    if (mActiveSelf == active)
        return;
    mActiveSelf = active;
    RefreshActive();
}

// An unchanged derived flag ends the walk here, as it is all the children take from above. A
// torn-down object is skipped.
void SceneObject::RefreshActive()
{
    const bool effective = mActiveSelf && (mParent == nullptr || mParent->mActiveInHierarchy);
    if (effective == mActiveInHierarchy || mDestroyed)
        return;
    // Stored before the notifications: a component attached by one during activation is then
    // activated at once, and its flags stop a second call when the loop reaches it.
    mActiveInHierarchy = effective;
    // By index: a notification may add components or children.
    for (std::size_t i = 0; i < mComponents.size(); ++i) {
        Component& c = *mComponents[i];
        if (effective)
            Activate(c);
        else
            Deactivate(c, true);
    }
    for (std::size_t i = 0; i < mChildren.size(); ++i)
        mChildren[i]->RefreshActive();
}

void SceneObject::Activate(Component& c)
{
    if (c.mDestroyed || !c.mOwner->mActiveInHierarchy)
        return;
    if (!c.mCreated) {
        c.mCreated = true;
        c.OnCreate();
    }
    // OnCreate may have deactivated the owner or destroyed the component, so both are checked
    // again.
    if (c.mEnabled && !c.mEnableSent && c.mOwner->mActiveInHierarchy && !c.mDestroyed) {
        c.mEnableSent = true;
        c.OnEnable();
    }
}

void SceneObject::Deactivate(Component& c, bool endRoutines)
{
    if (endRoutines)
        c.StopAllRoutines();
    // A component that never got OnEnable gets no OnDisable.
    if (c.mEnableSent) {
        c.mEnableSent = false;
        c.OnDisable();
    }
}

void SceneObject::SetParent(SceneObject* parent, bool worldPositionStays)
{
    if (parent == mParent)
        return;
    for (const SceneObject* p = parent; p != nullptr; p = p->mParent)
        if (p == this)
            throw OstrelLib::InvalidOperationError(
                "Cannot move '" + mName + "' under itself or its descendant '" + parent->mName + "'");
    // Read before the move, while the old parent still determines the world pose.
    const Vector3 position = mTransform.Position();
    const Quaternion rotation = mTransform.Rotation();
    const Vector3 scale = mTransform.LossyScale();
    mScene->Adopt(mScene->Detach(*this), parent);
    // MarkDirty stops at a dirty transform, so the flag is cleared first to make it reach the
    // descendants.
    mTransform.mDirty = false;
    mTransform.MarkDirty();
    if (worldPositionStays) {
        mTransform.SetPosition(position);
        mTransform.SetRotation(rotation);
        const Vector3 parentScale = parent != nullptr ? parent->mTransform.LossyScale() : Vector3::One();
        // World scale 6 under parent scale 2 gives local 3; on a zero parent axis the world value
        // is used undivided.
        auto div = [](float a, float b) { return b == 0 ? a : a / b; };
        mTransform.SetLocalScale(
            {div(scale.x, parentScale.x), div(scale.y, parentScale.y), div(scale.z, parentScale.z)});
    }
    RefreshActive();
}

SceneObject& SceneObject::GetChild(int32_t index) const
{
    if (index < 0 || index >= ChildCount())
        throw OstrelLib::OutOfRangeError("Child index " + std::to_string(index) + " of '" + mName +
                                         "' with " + std::to_string(mChildren.size()) + " children");
    return *mChildren[static_cast<std::size_t>(index)];
}

int32_t SceneObject::SiblingIndex() const
{
    const auto& siblings = mParent != nullptr ? mParent->mChildren : mScene->mRoots;
    for (std::size_t i = 0; i < siblings.size(); ++i)
        if (siblings[i].get() == this)
            return static_cast<int32_t>(i);
    return -1;
}

SceneObject* SceneObject::Find(std::string_view path) const
{
    const SceneObject* current = this;
    while (!path.empty() && current != nullptr) {
        const std::size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        if (name.empty())
            continue;  // doubled or trailing slash
        const SceneObject* next = nullptr;
        // The first child of that name is taken; a later namesake is not tried when the rest of
        // the path fails.
        for (const auto& child : current->mChildren)
            if (child->mName == name) {
                next = child.get();
                break;
            }
        current = next;
    }
    return const_cast<SceneObject*>(current);
}

Component& SceneObject::AttachComponent(std::unique_ptr<Component> component)
{
    if (!component)
        throw OstrelLib::NullReferenceError("AttachComponent on '" + mName + "' without a component");
    Component& c = *component;
    // Activate reads the owner, so it is set first.
    c.mOwner = this;
    mComponents.push_back(std::move(component));
    GetWorld().Register(c);
    Activate(c);
    return c;
}

}  // namespace Host
