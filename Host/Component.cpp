/*
 * Forwards a component's calls to its owning object and that object's world, and turns a change of
 * the enabled flag into activation or deactivation.
 */
#include "Host/Component.h"

#include "Host/SceneObject.h"
#include "Host/World.h"

namespace Host {

Transform& Component::GetTransform() const
{
    return mOwner->GetTransform();
}

World& Component::GetWorld() const
{
    return mOwner->GetWorld();
}

void Component::SetEnabled(bool enabled)
{
    if (mEnabled == enabled)
        return;
    // Stored before the owner test, so a detached component keeps the setting and its clones start
    // with it.
    mEnabled = enabled;
    if (mOwner == nullptr || mDestroyed)
        return;
    if (enabled)
        SceneObject::Activate(*this);
    else
        SceneObject::Deactivate(*this, false);
}

bool Component::ActiveAndEnabled() const
{
    return mEnabled && !mDestroyed && mOwner != nullptr && mOwner->ActiveInHierarchy();
}

RoutineId Component::StartRoutine(Routine routine)
{
    // Must come first, because GetWorld dereferences the owner. A result of 0 means no routine was
    // started.
    if (mOwner == nullptr || mDestroyed || !mOwner->ActiveInHierarchy())
        return 0;
    return GetWorld().Routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineId id)
{
    if (mOwner != nullptr)
        GetWorld().Routines().Stop(id);
}

void Component::StopAllRoutines()
{
    if (mOwner != nullptr)
        GetWorld().Routines().StopAll(this);
}

}  // namespace Host
