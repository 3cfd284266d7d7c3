// A component: behaviour attached to one scene object. Its lifecycle, driven by the object and the world:
//   OnCreate    once, when its object is first active in the hierarchy (at once when it already is);
//   OnEnable    each time it becomes enabled on an object active in the hierarchy;
//   OnUpdate    once per frame while enabled and active, in creation order;
//   OnLateUpdate once per frame after every update and the routines;
//   OnDisable   each time it stops being enabled and active (also before destruction);
//   OnDestroy   at the end of the frame in which it (or its object) was destroyed, when it was created.
// Routines run on a component stop when its object is deactivated or the component is destroyed; a
// disabled component keeps them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Host/Object.h"
#include "Host/Routine.h"

namespace Host {

class SceneObject;
class Transform;
class World;

class Component : public Object
{
public:
    ~Component() override = default;

    // The object this component is attached to.
    SceneObject& Owner() const { return *mOwner; }
    Transform& GetTransform() const;
    World& GetWorld() const;

    bool Enabled() const { return mEnabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object active in the hierarchy.
    bool ActiveAndEnabled() const;

    template <class T> T* GetComponent() const;

    // Starts a routine on this component: its first step runs now. Refused (0, the routine dropped) when
    // the object is not active in the hierarchy.
    RoutineId StartRoutine(Routine routine);
    // Cancels one routine of this component; an unknown or ended id does nothing.
    void StopRoutine(RoutineId id);
    void StopAllRoutines();

    // A copy of this component's own settings, not attached to any object.
    virtual std::unique_ptr<Component> Clone() const = 0;

protected:
    Component() = default;
    Component(const Component& other) : Object(other), mEnabled(other.mEnabled) {}
    Component& operator=(const Component&) = delete;

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnUpdate() {}
    virtual void OnLateUpdate() {}
    virtual void OnDestroy() {}
    // The application's pause or resume, and its quit (World::ApplicationPause, ApplicationQuit).
    virtual void OnApplicationPause(bool /*pause*/) {}
    virtual void OnApplicationQuit() {}

private:
    friend class SceneObject;
    friend class Scene;
    friend class World;

    SceneObject* mOwner = nullptr;
    bool mEnabled = true;
    bool mCreated = false;     // OnCreate has run
    bool mEnableSent = false;  // OnEnable ran without its OnDisable yet
    bool mDestroyed = false;   // torn down, waiting to be freed
    std::size_t mRegistryIndex = 0;
};

// Implements Clone through the derived class's copy constructor.
template <class Derived, class Base = Component> class Cloneable : public Base
{
public:
    using Base::Base;
    std::unique_ptr<Component> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
};

}  // namespace Host
