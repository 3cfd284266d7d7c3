/*
 * Runs a world frame by frame and keeps the list of components that the frame calls. Both
 * constructors make the new world current, and the destructor hands that place back to the one it
 * replaced. Components sit in a vector in creation order; removal only empties a slot, and the
 * slots are closed up at the end of a frame, when no pass is walking the list. A standard
 * exception from a component or render hook is logged and the frame goes on.
 */
#include "Host/World.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/ProcessClock.h"
#include "Host/Component.h"
#include "Host/PlatformSdk.h"

#include <algorithm>
#include <exception>

namespace Host {

namespace {

World* gCurrent = nullptr;

void LogFailure(const char* where, const std::exception& e)
{
    OstrelLib::LDebug::Log(OstrelLib::LDebug::LogLevel::Error, std::string(where) + ": " + e.what());
}

}  // namespace

SteadyClock::SteadyClock() : mStart(OstrelLib::ProcessClock::Seconds()) {}

double SteadyClock::Now() const
{
    return OstrelLib::ProcessClock::Seconds() - mStart;
}

WallClock::WallClock() : mStart(std::chrono::steady_clock::now()) {}

double WallClock::Now() const
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - mStart).count();
}

const std::string& LayerTable::NameOf(int32_t layer) const
{
    static const std::string none;
    return layer >= 0 && layer < Count ? mNames[static_cast<std::size_t>(layer)] : none;
}

int32_t LayerTable::IndexOf(std::string_view name) const
{
    // Unnamed layers hold the empty string, so without this check an empty name would match the
    // first of them: layer 1 in a fresh table.
    if (name.empty())
        return -1;
    for (int32_t i = 0; i < Count; ++i)
        if (mNames[static_cast<std::size_t>(i)] == name)
            return i;
    return -1;
}

void LayerTable::SetName(int32_t layer, std::string name)
{
    if (layer < 0 || layer >= Count)
        throw OstrelLib::OutOfRangeError("Layer " + std::to_string(layer) + " is outside 0..31");
    mNames[static_cast<std::size_t>(layer)] = std::move(name);
}

World::World() : mOwnClock(std::make_unique<ManualClock>()), mClock(mOwnClock.get())
{
    mScene = std::make_unique<Scene>(*this);
    mPrevious = gCurrent;
    gCurrent = this;
}

// Starting from the clock's present reading keeps the time before the world existed out of the
// first frame's delta.
World::World(IClock& clock) : mClock(&clock), mClockStart(clock.Now()), mLastClock(mClockStart)
{
    mScene = std::make_unique<Scene>(*this);
    mPrevious = gCurrent;
    gCurrent = this;
}

World::~World()
{
    // Routines are cancelled while the scene still exists; by member order alone the scene,
    // declared last, would go first.
    mRoutines.Clear();
    mScene.reset();
    if (gCurrent == this)
        gCurrent = mPrevious;
}

World::CurrentScope::CurrentScope(World& world) : mSaved(gCurrent)
{
    gCurrent = &world;
}

World::CurrentScope::~CurrentScope()
{
    gCurrent = mSaved;
}

World* World::TryCurrent()
{
    return gCurrent;
}

World& World::Current()
{
    if (gCurrent == nullptr)
        throw OstrelLib::InvalidOperationError("No host world exists");
    return *gCurrent;
}

void World::Frame()
{
    const double now = mClock->Now();
    const double dt = now - mLastClock;
    // Stored before the frame runs, so the time this frame itself takes counts towards the next
    // delta.
    mLastClock = now;
    Frame(static_cast<float>(dt));
}

template <class F> void World::ForEachLive(F&& call)
{
    // Components created during the pass wait for the next frame.
    const std::size_t count = mComponents.size();
    // Walks by index because a component created during a call may make the vector reallocate.
    // State is checked on reaching each slot, so one disabled earlier in the pass is skipped.
    for (std::size_t i = 0; i < count; ++i) {
        Component* c = mComponents[i];
        if (c == nullptr || !c->ActiveAndEnabled())
            continue;
        try {
            call(*c);
        } catch (const std::exception& e) {
            LogFailure("Component", e);
        }
    }
}

void World::ApplicationPause(bool pause)
{
    ForEachLive([pause](Component& c) { c.OnApplicationPause(pause); });
}

void World::ApplicationQuit()
{
    ForEachLive([](Component& c) { c.OnApplicationQuit(); });
}

void World::Frame(float dt)
{
    ++mFrameCount;
    // A negative delta counts as zero, so time never runs backwards.
    mUnscaledDeltaTime = dt > 0 ? dt : 0.0f;
    mDeltaTime = mUnscaledDeltaTime * mTimeScale;
    mTime += mDeltaTime;
    mUnscaledTime += mUnscaledDeltaTime;

    mFixedAccumulator += mDeltaTime;
    // The remainder carries over: dt 0.1 at time scale 0.5 adds 0.05, giving two steps and leaving
    // about 0.01 for later frames. At scale 0 no time is added.
    while (mFixedAccumulator >= FixedDeltaTime) {
        mFixedAccumulator -= FixedDeltaTime;
        mFixedTime += FixedDeltaTime;
        ++mFixedStepCount;
        mRoutines.Resume(RoutineScheduler::Phase::FixedStep);
    }

    // The SDK stand-ins' answers of this frame, before the components that hand them on.
    {
        CurrentScope scope(*this);
        PlatformSdk::RunDue(mFrameCount, mUnscaledTime);
    }
    ForEachLive([](Component& c) { c.OnUpdate(); });
    mRoutines.Resume(RoutineScheduler::Phase::Frame);
    ForEachLive([](Component& c) { c.OnLateUpdate(); });

    auto raise = [](OstrelLib::LEvent<>& hook) {
        try {
            hook.Raise();
        } catch (const std::exception& e) {
            LogFailure("Render hook", e);
        }
    };
    raise(mPreRender);
    raise(mDraw);
    raise(mPostRender);

    ++mEndOfFrameCount;
    mRoutines.Resume(RoutineScheduler::Phase::EndOfFrame);
    mScene->RunDestruction();
    Compact();
}

void World::Register(Component& c)
{
    c.mRegistryIndex = mComponents.size();
    mComponents.push_back(&c);
}

void World::Unregister(Component& c)
{
    // The slot must still hold this component, so a repeated call changes nothing and cannot empty
    // another's slot.
    if (c.mRegistryIndex < mComponents.size() && mComponents[c.mRegistryIndex] == &c) {
        mComponents[c.mRegistryIndex] = nullptr;
        ++mRemoved;
    }
}

void World::Compact()
{
    if (mRemoved == 0)
        return;
    std::erase(mComponents, nullptr);
    // Closing gaps shifts later entries: with slots A, null, C, C's index drops from 2 to 1, and
    // Unregister relies on it.
    for (std::size_t i = 0; i < mComponents.size(); ++i)
        mComponents[i]->mRegistryIndex = i;
    mRemoved = 0;
}

}  // namespace Host
