/*
 * Queues callbacks from different threads and runs them in a component's update. Init publishes
 * the runner through the atomic mRunner, Enqueue appends to its list, and OnUpdate empties that
 * list in batches.
 */
#include "Externals/OstrelLib/Engine/LMainThreadRunnable.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Host/SceneObject.h"
#include "Host/World.h"

#include <exception>

namespace OstrelLib::Engine {

LMainThreadRunnable::Runner::~Runner()
{
    // A clone may die while another runner is registered, so the pointer is cleared only if it
    // still names this one. The exchange needs a local because it overwrites it on a mismatch.
    Runner* self = this;
    mRunner.compare_exchange_strong(self, nullptr);
}

void LMainThreadRunnable::Runner::Enqueue(Action action)
{
    const std::lock_guard guard(mLock);
    mRunnables.push_back(std::move(action));
    mHaveRunnable.store(true, std::memory_order_release);
}

void LMainThreadRunnable::Runner::OnUpdate()
{
    if (!mHaveRunnable.load(std::memory_order_acquire))
        return;
    std::vector<Action> batch;
    {
        const std::lock_guard guard(mLock);
        batch.swap(mRunnables);
        // Cleared under the same lock as the swap, so a later Enqueue sets it again and its action
        // is not missed.
        mHaveRunnable.store(false, std::memory_order_relaxed);
    }
    for (auto& action : batch) {
        try {
            // Calling an empty std::function would throw, so it is skipped.
            if (action)
                action();
        } catch (const std::exception& e) {
            LDebug::Log(LDebug::LogLevel::Error, std::string("LMainThreadRunnable: ") + e.what());
        } catch (...) {
            LDebug::Log(LDebug::LogLevel::Error, "LMainThreadRunnable: unknown failure");
        }
    }
}

void LMainThreadRunnable::Init()
{
    if (mRunner.load() != nullptr)
        return;
    Host::SceneObject& object = Host::World::Current().GetScene().CreateObject("MainThreadRunnable");
    object.SetHidden(true);
    mRunner.store(&object.AddComponent<Runner>());
}

void LMainThreadRunnable::Enqueue(Action action)
{
    if (Runner* runner = mRunner.load(); runner != nullptr)
        runner->Enqueue(std::move(action));
    else
        LDebug::Log(LDebug::LogLevel::Warning, "LMainThreadRunnable: an action was dropped before Init");
}

}  // namespace OstrelLib::Engine
