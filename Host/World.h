// The world: the clock, the scene, the routines and the frame loop. One frame, in this order:
//   1. time: frame counter + 1, delta = dt x time scale, scaled and unscaled time advanced;
//   2. fixed steps: one per 0.02 s of scaled time accumulated, each resuming the fixed-step routines;
//   3. update of every enabled component on an active object, in creation order;
//   4. routines waiting for the next frame, seconds or a condition;
//   5. late update, in creation order;
//   6. pre-render hooks, 7. drawing, 8. post-render hooks;
//   9. routines waiting for the end of the frame;
//  10. the destructions that are due.
// Under a ManualClock nothing reads the wall clock: time moves only by the frames that are run.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Externals/OstrelLib/LEvent.h"
#include "Host/Mixer.h"
#include "Host/Routine.h"
#include "Host/Scene.h"

namespace Host {

class Component;

// Seconds since some fixed start.
class IClock
{
public:
    virtual ~IClock() = default;
    virtual double Now() const = 0;
};

// A clock that tests step by hand.
class ManualClock : public IClock
{
public:
    double Now() const override { return mNow; }
    void Advance(double seconds) { mNow += seconds; }

private:
    double mNow = 0;
};

// The process clock (steady, at the process's speed factor), counted from the clock's creation.
class SteadyClock : public IClock
{
public:
    SteadyClock();
    double Now() const override;

private:
    double mStart = 0;
};

// The machine's steady clock at its own pace, whatever the process's speed factor, counted from the
// clock's creation: for time-outs and pings that a person waits through.
class WallClock : public IClock
{
public:
    WallClock();
    double Now() const override;

private:
    std::chrono::steady_clock::time_point mStart;
};

// Names of the 32 render layers; an unnamed layer has the empty name.
class LayerTable
{
public:
    static constexpr int32_t Count = 32;
    LayerTable() { mNames[0] = "Default"; }
    // The name of a layer; the empty name outside 0..31.
    const std::string& NameOf(int32_t layer) const;
    // The layer of a name, or -1.
    int32_t IndexOf(std::string_view name) const;
    // Outside 0..31 an OutOfRangeError.
    void SetName(int32_t layer, std::string name);

private:
    std::array<std::string, Count> mNames;
};

// One sound cue: what the host's audio would have made heard. Sound sources give the kind "source";
// the mixer's kinds are listed with it.
struct SoundCue
{
    int64_t frame = 0;
    double time = 0;
    std::string clip;
    std::string object;
    float volume = 1;
    bool loop = false;
    std::string kind = "source";
    std::optional<float> fade;  // seconds, for fades
};

class World
{
public:
    static constexpr float FixedDeltaTime = 0.02f;

    // A world on its own manual clock.
    World();
    // A world on the given clock, which must outlive it.
    explicit World(IClock& clock);
    // Cancels the routines and frees the objects, without further notifications.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world whose routine is running, else the world most recently created and still alive
    // (routine bodies read time through it).
    // None is an InvalidOperationError.
    static World& Current();
    // The same, or none.
    static World* TryCurrent();

    // One frame of dt seconds (see above).
    void Frame(float dt);
    // One frame of the time the clock moved since the last frame.
    void Frame();
    // The application goes to the background (true) or comes back (false), or quits: every enabled
    // component on an active object hears it, in creation order, between frames. The host platform
    // calls these; a headless program calls ApplicationQuit on its stop signal.
    void ApplicationPause(bool pause);
    void ApplicationQuit();

    float TimeScale() const { return mTimeScale; }
    // Negative values are taken as 0.
    void SetTimeScale(float scale) { mTimeScale = scale < 0 ? 0 : scale; }
    // The current (or last) frame's delta, scaled and unscaled.
    float DeltaTime() const { return mDeltaTime; }
    float UnscaledDeltaTime() const { return mUnscaledDeltaTime; }
    // Seconds at the start of the current frame, scaled and unscaled.
    double Time() const { return mTime; }
    double UnscaledTime() const { return mUnscaledTime; }
    double FixedTime() const { return mFixedTime; }
    // Frames begun since the world was created.
    int64_t FrameCount() const { return mFrameCount; }
    int64_t EndOfFrameCount() const { return mEndOfFrameCount; }
    int64_t FixedStepCount() const { return mFixedStepCount; }
    // The clock's seconds since the world was created.
    double RealtimeSinceStartup() const { return mClock->Now() - mClockStart; }

    Scene& GetScene() { return *mScene; }
    RoutineScheduler& Routines() { return mRoutines; }
    LayerTable& Layers() { return mLayers; }

    // Raised once per frame around drawing.
    OstrelLib::LEvent<>& PreRender() { return mPreRender; }
    OstrelLib::LEvent<>& Draw() { return mDraw; }
    OstrelLib::LEvent<>& PostRender() { return mPostRender; }

    // Every sound played, in order.
    const std::vector<SoundCue>& CueLog() const { return mCueLog; }
    void AddCue(SoundCue cue) { mCueLog.push_back(std::move(cue)); }
    // The audio manager, recording into the cue log.
    Mixer& GetMixer() { return mMixer; }

private:
    friend class SceneObject;
    friend class Scene;
    friend class RoutineScheduler;

    // Makes a world the current one while its routines run, so that routine bodies read its time.
    class CurrentScope
    {
    public:
        explicit CurrentScope(World& world);
        ~CurrentScope();
        CurrentScope(const CurrentScope&) = delete;
        CurrentScope& operator=(const CurrentScope&) = delete;

    private:
        World* mSaved;
    };

    void Register(Component& c);
    void Unregister(Component& c);
    void Compact();
    template <class F> void ForEachLive(F&& call);

    std::unique_ptr<ManualClock> mOwnClock;
    IClock* mClock;
    double mClockStart = 0;
    double mLastClock = 0;
    World* mPrevious = nullptr;

    float mTimeScale = 1;
    float mDeltaTime = 0;
    float mUnscaledDeltaTime = 0;
    double mTime = 0;
    double mUnscaledTime = 0;
    double mFixedTime = 0;
    double mFixedAccumulator = 0;
    int64_t mFrameCount = 0;
    int64_t mEndOfFrameCount = 0;
    int64_t mFixedStepCount = 0;

    std::vector<Component*> mComponents;  // creation order; nullptr where one was destroyed
    std::size_t mRemoved = 0;
    LayerTable mLayers;
    OstrelLib::LEvent<> mPreRender;
    OstrelLib::LEvent<> mDraw;
    OstrelLib::LEvent<> mPostRender;
    std::vector<SoundCue> mCueLog;
    Mixer mMixer{*this};
    RoutineScheduler mRoutines{*this};
    std::unique_ptr<Scene> mScene;
};

}  // namespace Host
