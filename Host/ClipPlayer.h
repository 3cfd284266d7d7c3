// Keyframe animation clips and the player that blends them: each clip moves the local pose of objects
// below the player's object (named by slash path) along curves; the player keeps one state per clip
// with its layer, speed, time, wrap mode, enabled flag and weight. Higher layers override lower ones by
// their weight; within a layer the states mix by weight.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Externals/OstrelLib/LEnum.h"
#include "Externals/OstrelLib/LReflect.h"
#include "Host/Component.h"
#include "Host/Curve.h"
#include "Host/HostJson.h"

namespace Host {

// Default: the clip's own mode (for a state) or Once (for a clip); Once stops and rewinds at the end;
// Loop starts again; PingPong runs back and forth; ClampForever holds the last pose, still playing.
#define HOST_WRAP_MODE_LIST(X) X(Default, 0) X(Once, 1) X(Loop, 2) X(PingPong, 3) X(ClampForever, 4)
OSTREL_ENUM(WrapMode, int32_t, HOST_WRAP_MODE_LIST)

// Which channel of a local pose a curve drives.
// clang-format off
#define HOST_CLIP_PROPERTY_LIST(X) \
    X(PositionX, 0) X(PositionY, 1) X(PositionZ, 2) X(EulerX, 3) X(EulerY, 4) X(EulerZ, 5) X(ScaleX, 6) \
    X(ScaleY, 7) X(ScaleZ, 8)
// clang-format on
OSTREL_ENUM(ClipProperty, int32_t, HOST_CLIP_PROPERTY_LIST)

// In templates a curve is a list of keys [time, value] or [time, value, inTangent, outTangent].
struct ClipCurve
{
    std::string path;  // below the player's object; empty: the object itself
    ClipProperty property = ClipProperty::PositionX;
    Curve curve;
    OSTREL_RECORD(ClipCurve, (path)(property)(curve))
};

struct Clip
{
    std::string name;
    float length = 0;
    WrapMode wrapMode = WrapMode::Once;
    std::vector<ClipCurve> curves;
    OSTREL_RECORD(Clip, (name)(length)(wrapMode)(curves))
};

class ClipState
{
public:
    ClipState(std::string name, std::shared_ptr<const Clip> clip);

    const std::string& Name() const { return mName; }
    const std::shared_ptr<const Clip>& GetClip() const { return mClip; }
    float Length() const { return mClip ? mClip->length : 0.0f; }

    int32_t layer = 0;
    float speed = 1;
    float time = 0;  // seconds from the clip's start, not wrapped
    WrapMode wrapMode = WrapMode::Default;
    bool enabled = false;
    float weight = 0;

    // time / length (0 for a clip of length 0).
    float NormalizedTime() const;
    void SetNormalizedTime(float t) { time = t * Length(); }
    // The wrap mode in force: the state's own, else the clip's.
    WrapMode EffectiveWrapMode() const;
    // The clip time that `time` shows under the wrap mode.
    float SampleTime() const;

private:
    friend class ClipPlayer;
    std::string mName;
    std::shared_ptr<const Clip> mClip;
    float mFadeTarget = 0;
    float mFadeRate = 0;  // weight per second; 0: no fade running
    bool mStopWhenFaded = false;
};

// In a template: {"type": "ClipPlayer", "Clips": [...], "PlayOnCreate": "Idle01"}; the clips become
// states in their order when the object is first active.
class ClipPlayer : public Cloneable<ClipPlayer>
{
public:
    std::vector<Clip> Clips;
    std::string PlayOnCreate;
    OSTREL_RECORD(ClipPlayer, (Clips)(PlayOnCreate))

    ClipPlayer() = default;
    ClipPlayer(const ClipPlayer& other);

    // Adds a state for the clip under `name` (the clip's name when empty), replacing one of that name.
    ClipState& AddClip(std::shared_ptr<const Clip> clip, std::string name = {});
    ClipState* GetState(std::string_view name) const;
    std::vector<ClipState*> States() const;

    // Plays the state at full weight and stops every other state of its layer; false when there is no
    // state of that name. A state already playing keeps its time.
    bool Play(std::string_view name);
    // Fades the state in to weight 1 and the other states of its layer out (stopping them at 0).
    bool CrossFade(std::string_view name, float fadeLength = 0.3f);
    // Plays the state once nothing else plays on its layer.
    bool PlayQueued(std::string_view name);
    // Fades the state's weight to targetWeight, leaving other states alone.
    bool Blend(std::string_view name, float targetWeight = 1, float fadeLength = 0.3f);
    // Stops and rewinds every state, or one.
    void Stop();
    void Stop(std::string_view name);
    bool IsPlaying() const;
    bool IsPlaying(std::string_view name) const;
    // Applies the enabled states' poses to the transforms now.
    void Sample();
    // Moves the states on by dt seconds (weights, fades, ends, queue) without sampling.
    void Advance(float dt);

protected:
    void OnCreate() override;
    // Each frame: Advance by the scaled delta, then Sample.
    void OnUpdate() override;

private:
    static void StartFade(ClipState& state, float target, float fadeLength, bool stopWhenFaded);

    std::vector<std::unique_ptr<ClipState>> mStates;
    std::deque<std::string> mQueue;
};

}  // namespace Host
