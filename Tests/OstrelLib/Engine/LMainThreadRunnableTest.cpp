// The main-thread queue: what runs in which frame, failures, callbacks that enqueue, and two threads.
#include "Externals/OstrelLib/Engine/LMainThreadRunnable.h"

#include "Externals/OstrelLib/LDebug.h"
#include "Host/World.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace OstrelLib::Engine {
namespace {

// Gathers what ran and what was logged. Each call is noted with the frame it ran in, so one
// comparison checks both order and timing.
class MainThreadQueue : public ::testing::Test
{
public:
    Host::World world;
    std::vector<std::string> calls;
    std::vector<std::string> logs;
    // The callback writes to logs through this, so logs is declared before it.
    LDebug::CallbackToken token = LDebug::AddLogCallback(
        [this](LDebug::LogLevel, const std::string& message) { logs.push_back(message); });

    // The callback keeps a pointer to this fixture; left registered, a later message would write
    // into a destroyed vector.
    ~MainThreadQueue() override { LDebug::RemoveLogCallback(token); }
    LMainThreadRunnable::Action Note(std::string what)
    {
        // The text is copied into the action, but the frame count is read when the action runs, so
        // an action queued in frame 0 and run in the next gives "a@1".
        return [this, what] { calls.push_back(what + "@" + std::to_string(world.FrameCount())); };
    }
};

TEST_F(MainThreadQueue, BeforeInitDropsAfterInitRunsNextFrameOnce)
{
    LMainThreadRunnable::Enqueue(Note("dropped"));
    LMainThreadRunnable::Init();
    LMainThreadRunnable::Runner* runner = LMainThreadRunnable::GetRunner();
    LMainThreadRunnable::Init();
    EXPECT_EQ(LMainThreadRunnable::GetRunner(), runner);
    const Host::SceneObject* object = world.GetScene().FindByName("MainThreadRunnable");
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(object->Hidden());
    EXPECT_EQ(world.GetScene().Roots().size(), 1u);  // a second Init made no second object

    LMainThreadRunnable::Enqueue(Note("a"));
    world.Frame(0.1f);
    // The second frame would add "a@2" if the action stayed in the queue after running.
    world.Frame(0.1f);
    EXPECT_EQ(calls, std::vector<std::string>{"a@1"});
}

TEST_F(MainThreadQueue, AFailureIsLoggedOnceAndTheRestOfTheBatchRuns)
{
    LMainThreadRunnable::Init();
    LMainThreadRunnable::Enqueue(Note("a"));
    // Sits between two good actions: b must still run in the same frame, and the second frame must
    // neither repeat the failure nor log it again.
    LMainThreadRunnable::Enqueue([] { throw std::runtime_error("push token lost"); });
    LMainThreadRunnable::Enqueue(Note("b"));
    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a@1", "b@1"}));
    EXPECT_EQ(logs, std::vector<std::string>{"LMainThreadRunnable: push token lost"});
}

TEST_F(MainThreadQueue, ACallbackThatEnqueuesRunsItsActionNextFrame)
{
    LMainThreadRunnable::Init();
    LMainThreadRunnable::Enqueue([this] {
        calls.push_back("outer@" + std::to_string(world.FrameCount()));
        // Queued while the batch is running, so it must wait for the next batch. An action that
        // keeps queuing itself therefore cannot hold up a frame.
        LMainThreadRunnable::Enqueue(Note("inner"));
    });
    world.Frame(0.1f);
    world.Frame(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"outer@1", "inner@2"}));
}

TEST_F(MainThreadQueue, TwoThreadsActionsRunNextFrameEachInItsOwnOrder)
{
    LMainThreadRunnable::Init();
    std::vector<int> order;  // touched on the main thread only
    auto producer = [&order](int thread) {
        // The value carries its origin: 2007 is item 7 of thread 2. With fewer than 1000 items the
        // two parts cannot overlap.
        for (int i = 0; i < 200; ++i)
            LMainThreadRunnable::Enqueue([&order, thread, i] { order.push_back(thread * 1000 + i); });
    };
    std::thread first(producer, 1);
    std::thread second(producer, 2);
    // Both threads must be done before the frame, so that all 400 actions belong to its batch.
    first.join();
    second.join();
    EXPECT_TRUE(order.empty());
    world.Frame(0.1f);
    ASSERT_EQ(order.size(), 400u);
    // Indexed by thread number, so slot 0 stays unused. The threads may mix in any way, but the
    // items of one thread must count up without a gap.
    int next[3] = {0, 0, 0};
    for (int value : order) {
        const int thread = value / 1000;
        EXPECT_EQ(value % 1000, next[thread]++);
    }
}

TEST_F(MainThreadQueue, ARunnerGoneWithItsWorldIsMadeAgain)
{
    {
        // While this second world lives, Init puts the runner there. Once it is gone GetRunner
        // must give null, and the next Init makes a runner in the fixture's world, whose first
        // frame runs the action.
        Host::World other;
        LMainThreadRunnable::Init();
        EXPECT_NE(LMainThreadRunnable::GetRunner(), nullptr);
    }
    EXPECT_EQ(LMainThreadRunnable::GetRunner(), nullptr);
    LMainThreadRunnable::Enqueue(Note("dropped"));
    LMainThreadRunnable::Init();
    LMainThreadRunnable::Enqueue(Note("a"));
    world.Frame(0.1f);
    EXPECT_EQ(calls, std::vector<std::string>{"a@1"});
}

}  // namespace
}  // namespace OstrelLib::Engine
