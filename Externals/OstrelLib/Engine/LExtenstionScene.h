// Small operations on scene objects, transforms, components, particle emitters, clip players, materials
// and streams, and one-off routine shortcuts. A path is a slash-separated sequence of child names
// below an object; an empty path is the object itself.
#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <ranges>
#include <string_view>
#include <utility>
#include <vector>

#include "Externals/OstrelLib/Engine/LRoutine.h"
#include "Host/ClipPlayer.h"
#include "Host/Drawables.h"
#include "Host/HostMath.h"
#include "Host/Material.h"
#include "Host/ParticleEmitter.h"
#include "Host/Scene.h"
#include "Host/SceneObject.h"
#include "Host/Sound.h"

namespace OstrelLib::Engine::LExtenstionScene {

// ---- Lookup and hierarchy

// The object itself for an empty path, else the object at the path below it, or nullptr.
Host::SceneObject* FindChild(Host::SceneObject& object, std::string_view path = {});
Host::SceneObject* FindChild(const Host::Component& component, std::string_view path = {});
// The T component of the object found as above, or nullptr (no object, or no T on it).
template <class T> T* FindChild(Host::SceneObject& object, std::string_view path = {})
{
    Host::SceneObject* found = FindChild(object, path);
    return found != nullptr ? found->GetComponent<T>() : nullptr;
}
template <class T> T* FindChild(const Host::Component& component, std::string_view path = {})
{
    return FindChild<T>(component.Owner(), path);
}

// The first of the object and its descendants (inactive ones included), depth first from the object
// itself, whose name equals `name` or, with partialMatch, contains it ignoring case.
Host::SceneObject* SearchForName(Host::SceneObject& object, std::string_view name, bool partialMatch = false);
template <class T> T* SearchForName(Host::SceneObject& object, std::string_view name)
{
    Host::SceneObject* found = SearchForName(object, name, false);
    return found != nullptr ? found->GetComponent<T>() : nullptr;
}

// True when child is the object itself or below it.
bool Contains(const Host::SceneObject& object, const Host::SceneObject* child);

// The direct children in sibling order, as many as there were when the call was made.
std::vector<Host::SceneObject*> Children(Host::SceneObject& object);
std::vector<Host::Transform*> Children(Host::Transform& transform);

// A new empty object under `object`, with the parent's pose as its own (local pose zero).
Host::SceneObject& CreateChild(Host::SceneObject& object, std::string name);
// The render layer of the object and of every descendant, inactive ones included.
void SetLayerRecusively(Host::SceneObject& object, int32_t layer);
// Inverts the object's own active flag.
void ToggleActive(Host::SceneObject& object);

// ---- Components

template <class T> T& GetOrAddComponent(Host::SceneObject& object)
{
    if (T* existing = object.GetComponent<T>(); existing != nullptr)
        return *existing;
    return object.AddComponent<T>();
}
// onAdded runs with the new component, only when one was added.
template <class T, class F> T& GetOrAddComponent(Host::SceneObject& object, F onAdded)
{
    if (T* existing = object.GetComponent<T>(); existing != nullptr)
        return *existing;
    T& added = object.AddComponent<T>();
    onAdded(added);
    return added;
}
// Destroys every T component of the object (at the end of the frame).
template <class T> void RemoveComponent(Host::SceneObject& object)
{
    object.RemoveComponents<T>();
}
// C++ members carry no attributes to look up: always nullptr.
template <class T, class Member> const T* GetCustomAttribute(const Member&, bool inherit = false)
{
    (void)inherit;
    return nullptr;
}

// ---- Destruction (at the end of the frame)

void Destroy(Host::SceneObject& object);
void Destroy(Host::Transform& transform);
// After delaySec seconds of scaled time.
void Destroy(Host::SceneObject& object, float delaySec);

// ---- Transforms and vectors

void SetLocalX(Host::Transform& transform, float value);
void SetLocalY(Host::Transform& transform, float value);
void SetLocalZ(Host::Transform& transform, float value);
inline Host::Vector3 SetX(Host::Vector3 v, float value)
{
    return {value, v.y, v.z};
}
inline Host::Vector3 SetY(Host::Vector3 v, float value)
{
    return {v.x, value, v.z};
}
inline Host::Vector3 SetZ(Host::Vector3 v, float value)
{
    return {v.x, v.y, value};
}

// ---- Rendering and effects

// Replaces the alpha of the colour, keeping red, green and blue.
void SetAlpha(Host::SpriteDrawable& sprite, float a);
void SetAlpha(Host::UIImage& image, float a);
void SetKeywordEnable(Host::Material& material, std::string_view keyword, bool enable);
// Restarts the emitter and those below from time 0 and plays them.
void ForceStart(Host::ParticleEmitter& emitter);
// The simulation speed of the emitter and of every emitter below it on active objects.
void SetPlaybackSpeed(Host::ParticleEmitter& emitter, float speed);
// Blends the weight of every enabled state (on `layer`, unless it is -1) to 0 over fadeout seconds.
void Fadeout(Host::ClipPlayer& player, int32_t layer, float fadeout);
// Adds a sound source with the clip to the object, plays it and destroys that source after the
// clip's length + 0.1 s.
Host::SoundSource& PlayAudio(Host::SceneObject& object, std::shared_ptr<const Host::SoundClip> clip);

// ---- Streams

// Reads source in blocks of 8,192 bytes and writes each block to destination until a read gives 0 bytes.
void CopyTo(std::istream& source, std::ostream& destination);

// ---- Routine shortcuts: each starts on a fresh handle and returns it

LRoutine FloatLerp(Host::Component* component, float start, float end, float duration,
                   LRoutine::FloatAction action, LRoutine::Action onFinish = {}, bool unscaleDelta = false);
LRoutine FloatLerp(Host::Component* component, std::vector<float> phaseDurations,
                   LRoutine::PhaseAction action, LRoutine::Action onFinish = {}, bool unscaleDelta = false);
// With delay <= 0 the action has run when this returns and the handle is stopped.
LRoutine DelayedCall(Host::Component* component, float delay, LRoutine::Action action);
LRoutine PostCall(Host::Component* component, LRoutine::Action action);
// After postTick frames, at least 1.
LRoutine PostCall(Host::Component* component, int32_t postTick, LRoutine::Action action);
LRoutine Iterate(Host::Component* component, int32_t count, LRoutine::IndexAction action);
LRoutine Iterate(Host::Component* component, int32_t count, float interval, LRoutine::IndexAction action);
template <std::ranges::range Sequence, class F>
LRoutine Iterate(Host::Component* component, Sequence sequence, F action)
{
    LRoutine routine;
    routine.Iterate(component, std::move(sequence), std::move(action));
    return routine;
}

}  // namespace OstrelLib::Engine::LExtenstionScene
