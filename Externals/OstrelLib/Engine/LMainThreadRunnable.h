// The bridge from other threads to the main thread: any thread enqueues a callback, and a hidden
// component runs the queued callbacks once per frame on the main thread.
//
// The runner takes the queued list out under its lock and runs it after releasing the lock, each callback
// in its own catch that logs a failure and goes on. So a failing callback runs once, not again in every
// frame; a callback may enqueue (its action runs in the next frame); and a thread that enqueues during a
// run never waits for the run. The flag that tells the frame something is queued is atomic. The runner
// belongs to the world that was current at Init; once that world has gone, Enqueue drops again until the
// next Init (other threads must stop enqueueing before the world ends).
#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "Host/Component.h"

namespace OstrelLib::Engine {

class LMainThreadRunnable
{
public:
    LMainThreadRunnable() = delete;
    using Action = std::function<void()>;

    class Runner : public Host::Component
    {
    public:
        Runner() = default;
        ~Runner() override;
        // A copy of the runner is a new, empty runner.
        std::unique_ptr<Host::Component> Clone() const override { return std::make_unique<Runner>(); }

        // Appends under the lock; any thread.
        void Enqueue(Action action);
        // True while an action waits for the next frame; any thread.
        bool HasQueued() const { return mHaveRunnable.load(std::memory_order_acquire); }

    protected:
        void OnUpdate() override;

    private:
        std::mutex mLock;
        std::vector<Action> mRunnables;
        std::atomic<bool> mHaveRunnable{false};
    };

    // Main thread: creates the hidden object "MainThreadRunnable" with the runner, once (again after the
    // world that held it has gone).
    static void Init();
    // Any thread: queues the action for the next frame; dropped with a warning before Init.
    static void Enqueue(Action action);
    static Runner* GetRunner() { return mRunner.load(); }
    // Any thread: true while the runner holds an action for the next frame.
    static bool HasQueued()
    {
        const Runner* runner = mRunner.load();
        return runner != nullptr && runner->HasQueued();
    }

private:
    static inline std::atomic<Runner*> mRunner{nullptr};
};

}  // namespace OstrelLib::Engine
