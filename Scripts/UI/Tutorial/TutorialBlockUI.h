// An overlay that takes every touch for a while ("Widgets/TutorialBlockUI" on the normal layer stack,
// above its top layer), used by the battle and lobby tutorials between their steps. Its timer runs on the
// tutorial's own object.
#pragma once

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/Object.h"

#include <functional>

namespace Host {
class Component;
class SceneObject;
}  // namespace Host

namespace Torka {

class TutorialBlockUI
{
public:
    // routineHost: the object the timer runs on (the tutorial's own component).
    explicit TutorialBlockUI(Host::Component* routineHost) : mRoutineHost(routineHost) {}
    ~TutorialBlockUI();
    TutorialBlockUI(const TutorialBlockUI&) = delete;
    TutorialBlockUI& operator=(const TutorialBlockUI&) = delete;

    // Shows the overlay 10 above the top normal layer's highest panel depth; after `duration` seconds it
    // goes away and the callback, if any, runs. A new start replaces the pending one.
    void Start(float duration, std::function<void()> callback);
    // Stops the timer and destroys the overlay.
    void Close();

    Host::SceneObject* BlockObj() const { return mBlockObj.Get(); }

private:
    Host::Component* mRoutineHost;
    Host::Ref<Host::SceneObject> mBlockObj;
    OstrelLib::Engine::LRoutine mRoutine;
};

}  // namespace Torka
