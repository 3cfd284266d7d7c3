/*
 * Stateless helpers over scene objects, emitters, clip players, sounds, streams and routines. The
 * component form of FindChild and the transform form of Destroy step to the owner and reuse the
 * scene object version, so a change there reaches both. Creation and destruction go through the
 * object's own scene. The routine shortcuts start work on a local LRoutine and return that handle
 * to the caller.
 */
#include "Externals/OstrelLib/Engine/LExtenstionScene.h"

#include "Externals/OstrelLib/LExtension.h"
#include "Host/World.h"

#include <array>
#include <istream>
#include <ostream>

namespace OstrelLib::Engine::LExtenstionScene {

Host::SceneObject* FindChild(Host::SceneObject& object, std::string_view path)
{
    if (path.empty())
        return &object;
    return object.Find(path);
}

Host::SceneObject* FindChild(const Host::Component& component, std::string_view path)
{
    return FindChild(component.Owner(), path);
}

Host::SceneObject* SearchForName(Host::SceneObject& object, std::string_view name, bool partialMatch)
{
    // The third argument makes the partial match ignore case; the exact match stays case
    // sensitive, so "Gun" finds "gunBarrel" only with partialMatch.
    const bool match =
        partialMatch ? LExtenstion::Contains(object.Name(), name, true) : object.Name() == name;
    if (match)
        return &object;
    // A child's whole subtree is searched before its next sibling, so a deep match under the first
    // child wins over a shallow one under the second.
    for (int32_t i = 0; i < object.ChildCount(); ++i)
        if (Host::SceneObject* found = SearchForName(object.GetChild(i), name, partialMatch);
            found != nullptr)
            return found;
    return nullptr;
}

bool Contains(const Host::SceneObject& object, const Host::SceneObject* child)
{
    // Walking up from the child costs only its depth, however large the object's subtree is. A
    // null child skips the loop and gives false.
    for (const Host::SceneObject* p = child; p != nullptr; p = p->Parent())
        if (p == &object)
            return true;
    return false;
}

std::vector<Host::SceneObject*> Children(Host::SceneObject& object)
{
    std::vector<Host::SceneObject*> out;
    // The count is read once, and the result is a separate list of non-owning pointers. A caller
    // can therefore reparent or destroy children while going through it without shifting the
    // indices.
    const int32_t count = object.ChildCount();
    out.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        out.push_back(&object.GetChild(i));
    return out;
}

std::vector<Host::Transform*> Children(Host::Transform& transform)
{
    std::vector<Host::Transform*> out;
    const int32_t count = transform.ChildCount();
    out.reserve(static_cast<std::size_t>(count));
    for (int32_t i = 0; i < count; ++i)
        out.push_back(&transform.GetChild(i));
    return out;
}

Host::SceneObject& CreateChild(Host::SceneObject& object, std::string name)
{
    return object.GetScene().CreateObject(std::move(name), &object);
}

void SetLayerRecusively(Host::SceneObject& object, int32_t layer)
{
    object.SetLayer(layer);
    for (int32_t i = 0; i < object.ChildCount(); ++i)
        SetLayerRecusively(object.GetChild(i), layer);
}

void ToggleActive(Host::SceneObject& object)
{
    // Reads the object's own flag, not the state inherited from its parents, so under an inactive
    // parent the flag still flips on every call.
    object.SetActive(!object.ActiveSelf());
}

void Destroy(Host::SceneObject& object)
{
    object.GetScene().Destroy(object);
}

// Takes the whole owning object with it, not just the transform.
void Destroy(Host::Transform& transform)
{
    Destroy(transform.Owner());
}

void Destroy(Host::SceneObject& object, float delaySec)
{
    object.GetScene().Destroy(object, delaySec);
}

void SetLocalX(Host::Transform& transform, float value)
{
    // The position is read, changed in one component and written back whole: (1, 2, 3) with value
    // 5 becomes (5, 2, 3). The Y and Z versions work the same way.
    transform.SetLocalPosition(SetX(transform.LocalPosition(), value));
}

void SetLocalY(Host::Transform& transform, float value)
{
    transform.SetLocalPosition(SetY(transform.LocalPosition(), value));
}

void SetLocalZ(Host::Transform& transform, float value)
{
    transform.SetLocalPosition(SetZ(transform.LocalPosition(), value));
}

namespace {

// One body for both picture types, which need only GetColor and SetColor. The colour is edited as
// a local copy, so nothing changes until SetColor, and the alpha is passed on without clamping.
template <class Picture> void SetPictureAlpha(Picture& picture, float a)
{
    Host::Color c = picture.GetColor();
    c.a = a;
    picture.SetColor(c);
}

}  // namespace

void SetAlpha(Host::SpriteDrawable& sprite, float a)
{
    SetPictureAlpha(sprite, a);
}

void SetAlpha(Host::UIImage& image, float a)
{
    SetPictureAlpha(image, a);
}

void SetKeywordEnable(Host::Material& material, std::string_view keyword, bool enable)
{
    if (enable)
        material.EnableKeyword(keyword);
    else
        material.DisableKeyword(keyword);
}

void ForceStart(Host::ParticleEmitter& emitter)
{
    // The rewind has to come before Play, or an emitter already in mid-run would carry on from
    // where it was.
    emitter.Simulate(0, true, true);
    emitter.Play(true);
}

void SetPlaybackSpeed(Host::ParticleEmitter& emitter, float speed)
{
    // The emitter is set directly because the search below is called with false and leaves out
    // inactive objects; this way it gets the speed even when its own object is inactive.
    emitter.SetSimulationSpeed(speed);
    for (Host::ParticleEmitter* below : emitter.Owner().GetComponentsInChildren<Host::ParticleEmitter>(false))
        below->SetSimulationSpeed(speed);
}

void Fadeout(Host::ClipPlayer& player, int32_t layer, float fadeout)
{
    // Disabled states are left alone. With layer 1, an enabled state on layer 0 keeps its weight;
    // with -1 both fade.
    for (Host::ClipState* state : player.States())
        if (state->enabled && (layer == -1 || state->layer == layer))
            player.Blend(state->Name(), 0, fadeout);
}

Host::SoundSource& PlayAudio(Host::SceneObject& object, std::shared_ptr<const Host::SoundClip> clip)
{
    Host::SoundSource& source = object.AddComponent<Host::SoundSource>();
    // The length must be read before the clip is moved into the source, since the moved-from
    // pointer is empty. A null clip counts as length 0, so its source goes after 0.1 s; a 2 s
    // clip's goes after 2.1 s.
    const float length = clip ? clip->length : 0.0f;
    source.SetClip(std::move(clip));
    source.Play();
    // Only the added component is destroyed, not the object, so the returned reference must not be
    // kept beyond that delay.
    object.GetScene().Destroy(source, length + 0.1f);
    return source;
}

void CopyTo(std::istream& source, std::ostream& destination)
{
    std::array<char, 8192> buffer{};
    for (;;) {
        source.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The byte count decides, not the stream state, because a short last block already sets
        // the end and fail bits. 20,000 bytes arrive as 8,192, 8,192 and 3,616, and the next read
        // gives 0 and ends the loop.
        const std::streamsize read = source.gcount();
        if (read <= 0)
            break;
        destination.write(buffer.data(), read);
    }
}

LRoutine FloatLerp(Host::Component* component, float start, float end, float duration,
                   LRoutine::FloatAction action, LRoutine::Action onFinish, bool unscaleDelta)
{
    LRoutine routine;
    routine.FloatLerp(component, start, end, duration, std::move(action), std::move(onFinish), unscaleDelta);
    return routine;
}

// The durations are taken by value and moved on, so the caller's vector need not outlive the call.
LRoutine FloatLerp(Host::Component* component, std::vector<float> phaseDurations,
                   LRoutine::PhaseAction action, LRoutine::Action onFinish, bool unscaleDelta)
{
    LRoutine routine;
    routine.FloatLerp(component, std::move(phaseDurations), std::move(action), std::move(onFinish),
                      unscaleDelta);
    return routine;
}

LRoutine DelayedCall(Host::Component* component, float delay, LRoutine::Action action)
{
    LRoutine routine;
    routine.DelayedCall(component, delay, std::move(action));
    return routine;
}

LRoutine PostCall(Host::Component* component, LRoutine::Action action)
{
    LRoutine routine;
    routine.PostCall(component, std::move(action));
    return routine;
}

// postTick is handed on as given; the lower limit of 1 is left to LRoutine.
LRoutine PostCall(Host::Component* component, int32_t postTick, LRoutine::Action action)
{
    LRoutine routine;
    routine.PostCall(component, postTick, std::move(action));
    return routine;
}

LRoutine Iterate(Host::Component* component, int32_t count, LRoutine::IndexAction action)
{
    LRoutine routine;
    routine.Iterate(component, count, std::move(action));
    return routine;
}

LRoutine Iterate(Host::Component* component, int32_t count, float interval, LRoutine::IndexAction action)
{
    LRoutine routine;
    routine.Iterate(component, count, interval, std::move(action));
    return routine;
}

}  // namespace OstrelLib::Engine::LExtenstionScene
