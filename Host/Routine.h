// Routines: C++20 coroutines that the world's frame loop resumes frame by frame. A routine body is a
// function returning Routine that yields what it waits for:
//   co_yield nullptr;                      next frame (after every update)
//   co_yield Wait::Seconds(0.5f);          0.5 s of scaled time
//   co_yield Wait::UnscaledSeconds(0.5f);  0.5 s of unscaled time
//   co_yield Wait::EndOfFrame();           the end of this frame (after drawing)
//   co_yield Wait::FixedStep();            the next fixed step
//   co_yield Wait::Until(predicate);       the first frame in which predicate() is true
//   co_yield OtherRoutine();               the nested routine's end (its first step runs at once)
//   co_yield request;                      an asset load's end (anything with `Wait AsWait() const`)
// A routine created by calling its function does nothing until a component starts it; its first step
// then runs inside the start call.
#pragma once

#include <concepts>
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace Host {

class World;
class Component;

struct Wait
{
    enum class Kind : int32_t
    {
        NextFrame,
        Seconds,
        UnscaledSeconds,
        EndOfFrame,
        FixedStep,
        Until
    };

    Kind kind = Kind::NextFrame;
    float seconds = 0;
    std::function<bool()> until;

    static Wait NextFrame() { return {}; }
    static Wait Seconds(float s) { return {Kind::Seconds, s, {}}; }
    static Wait UnscaledSeconds(float s) { return {Kind::UnscaledSeconds, s, {}}; }
    static Wait EndOfFrame() { return {Kind::EndOfFrame, 0, {}}; }
    static Wait FixedStep() { return {Kind::FixedStep, 0, {}}; }
    static Wait Until(std::function<bool()> predicate) { return {Kind::Until, 0, std::move(predicate)}; }
};

class Routine
{
public:
    struct promise_type
    {
        Wait wait;
        std::coroutine_handle<promise_type> nested;  // a yielded routine, taken over by the scheduler
        std::exception_ptr error;

        Routine get_return_object()
        {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
        std::suspend_always yield_value(std::nullptr_t) noexcept
        {
            wait = Wait::NextFrame();
            return {};
        }
        std::suspend_always yield_value(const Wait& w)
        {
            wait = w;
            return {};
        }
        template <class W>
        requires requires(const W& w)
        {
            {
                w.AsWait()
                } -> std::same_as<Wait>;
        }
        std::suspend_always yield_value(const W& waitable)
        {
            wait = waitable.AsWait();
            return {};
        }
        std::suspend_always yield_value(Routine&& routine) noexcept
        {
            nested = std::exchange(routine.mHandle, {});
            return {};
        }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    Routine(Routine&& other) noexcept : mHandle(std::exchange(other.mHandle, {})) {}
    Routine& operator=(Routine&& other) noexcept
    {
        if (this != &other) {
            Reset();
            mHandle = std::exchange(other.mHandle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // False for a default-constructed or moved-from routine.
    bool Valid() const { return static_cast<bool>(mHandle); }

private:
    friend class RoutineScheduler;
    explicit Routine(Handle handle) : mHandle(handle) {}
    void Reset()
    {
        if (mHandle)
            mHandle.destroy();
        mHandle = {};
    }

    Handle mHandle;
};

// Names one started routine; 0 is none.
using RoutineId = uint64_t;

// The routines of one world, resumed in the order they were started.
class RoutineScheduler
{
public:
    enum class Phase : int32_t
    {
        FixedStep,
        Frame,
        EndOfFrame
    };

    explicit RoutineScheduler(World& world) : mWorld(world) {}
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;
    ~RoutineScheduler();

    // Runs the routine's first step now, on behalf of `host`, and returns its id (also when that step
    // already ended it). An invalid routine gives 0.
    RoutineId Start(const Component* host, Routine routine);
    // Cancels the routine: none of its remaining steps runs. An unknown or ended id does nothing.
    void Stop(RoutineId id);
    // Cancels every routine of `host`.
    void StopAll(const Component* host);
    // True while the routine has steps left.
    bool IsRunning(RoutineId id) const;
    // The routines with steps left.
    std::size_t Count() const { return mById.size(); }

    // Resumes, in start order, every routine whose wait has elapsed at this point of the frame.
    void Resume(Phase phase);
    // Cancels every routine (the world's end).
    void Clear();

private:
    struct Record
    {
        RoutineId id = 0;
        const Component* host = nullptr;
        std::vector<Routine> stack;  // nested routines on top
        Wait wait;
        int64_t yieldFrame = 0;
        int64_t yieldEndOfFrame = 0;
        int64_t yieldFixedStep = 0;
        double due = 0;
        int32_t running = 0;
        bool ended = false;
    };

    void Step(Record& record);
    bool Due(const Record& record, Phase phase) const;
    void End(Record& record);
    void Sweep();

    World& mWorld;
    std::vector<std::unique_ptr<Record>> mRecords;
    std::unordered_map<RoutineId, Record*> mById;
    RoutineId mLastId = 0;
    int32_t mResuming = 0;
};

}  // namespace Host
