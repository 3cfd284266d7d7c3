// Routine timing under a hand-stepped world: which call happens at which time or frame.
#include "Externals/OstrelLib/Engine/LRoutine.h"

#include "Externals/OstrelLib/Engine/LEmptyComponent.h"
#include "Externals/OstrelLib/Engine/LYieldCached.h"
#include "Host/World.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace OstrelLib::Engine {
namespace {

using Calls = std::vector<std::pair<double, std::string>>;  // (scaled time, what)

// Time moves only through Run, so every moment in the expected lists is an exact sum of steps.
// Most steps are binary fractions such as 0.125, which add up without rounding.
class RoutineTiming : public ::testing::Test
{
public:
    Host::World world;
    Host::SceneObject& object = world.GetScene().CreateObject("host");
    LEmptyComponent& host = object.AddComponent<LEmptyComponent>();
    Calls calls;
    LRoutine routine;

    LRoutine::Action Note(std::string what)
    {
        // The time is read when the action fires, not when it is handed over.
        return [this, what] { calls.emplace_back(world.Time(), what); };
    }
    LRoutine::FloatAction NoteValue()
    {
        // to_string writes six decimals, so expected values have to go through it as well: 7
        // becomes "7.000000".
        return [this](float v) { calls.emplace_back(world.Time(), std::to_string(v)); };
    }
    void Run(int frames, float dt)
    {
        for (int i = 0; i < frames; ++i)
            world.Frame(dt);
    }
    // A routine that notes "tick" every frame, to see whether it still runs.
    Host::Routine Ticker()
    {
        for (;;) {
            calls.emplace_back(world.Time(), "tick");
            co_yield nullptr;
        }
    }
};

TEST_F(RoutineTiming, StartOnAnInactiveHostStopsThePreviousRoutineAndRunsNothing)
{
    routine.Start(&host, Ticker());
    Host::SceneObject& off = world.GetScene().CreateObject("off");
    LEmptyComponent& offHost = off.AddComponent<LEmptyComponent>();
    off.SetActive(false);
    // Drops what the ticker noted when it started, so that anything found later comes from after
    // the second Start.
    calls.clear();

    // The new routine cannot run on an inactive object, but the old one must be stopped all the
    // same; otherwise its ticks would fill the list in the next two frames.
    routine.Start(&offHost, Ticker());
    EXPECT_TRUE(routine.IsStopped());
    Run(2, 0.125f);
    EXPECT_TRUE(calls.empty());

    // Start accepts a null host and leaves the handle stopped, whereas FloatLerp throws for one.
    routine.Start(nullptr, Ticker());
    EXPECT_TRUE(routine.IsStopped());
}

TEST_F(RoutineTiming, DelayedCallOfZeroRunsAtOnceAndKeepsTheRunningRoutine)
{
    routine.Start(&host, Ticker());
    calls.clear();
    // With no delay the action is simply called, at time 0, and the handle keeps the ticker, which
    // goes on in the next frame.
    routine.DelayedCall(&host, 0, Note("call"));
    EXPECT_EQ(calls, (Calls{{0, "call"}}));
    Run(1, 0.125f);
    EXPECT_EQ(calls, (Calls{{0, "call"}, {0.125, "tick"}}));
}

TEST_F(RoutineTiming, DelayedCallOfHalfASecondStopsTheRoutineAndFiresHalfASecondLater)
{
    routine.Start(&host, Ticker());
    calls.clear();
    // A real delay needs the handle for its own routine, so the ticker ends and no ticks appear.
    // The call comes in the fourth frame, 4 * 0.125 = 0.5 s, and the two frames after it show that
    // it does not repeat.
    routine.DelayedCall(&host, 0.5f, Note("call"));
    Run(6, 0.125f);
    EXPECT_EQ(calls, (Calls{{0.5, "call"}}));
}

struct PostCallCase
{
    int32_t postTick;
    // The number of the frame in which the call is expected, where the first frame run is 1.
    int64_t frame;
};

class PostCallTiming : public RoutineTiming, public ::testing::WithParamInterface<PostCallCase>
{
};

TEST_P(PostCallTiming, FiresAfterTheFramesAsked)
{
    int64_t firedIn = -1;
    // Counts below one act like one: 0, 1 and -5 all fire in frame 1, while 3 fires in frame 3.
    // The start value of -1 would show a call that did not come.
    routine.PostCall(&host, GetParam().postTick, [&] { firedIn = world.FrameCount(); });
    Run(5, 0.125f);
    EXPECT_EQ(firedIn, GetParam().frame);
}

INSTANTIATE_TEST_SUITE_P(Frames, PostCallTiming,
                         ::testing::Values(PostCallCase{0, 1}, PostCallCase{1, 1}, PostCallCase{-5, 1},
                                           PostCallCase{3, 3}),
                         [](const auto& info) {
                             const int32_t n = info.param.postTick;
                             // A minus sign is not allowed in a GoogleTest name, so -5 becomes
                             // "Minus5Frames".
                             return (n < 0 ? "Minus" + std::to_string(-n) : std::to_string(n)) + "Frames";
                         });

TEST_F(RoutineTiming, PostCallWithoutACountIsTheNextFrame)
{
    routine.PostCall(&host, Note("call"));
    EXPECT_TRUE(calls.empty());
    Run(3, 0.125f);
    EXPECT_EQ(calls, (Calls{{0.125, "call"}}));
}

TEST_F(RoutineTiming, FloatLerpOnADisabledHostChangesNothing)
{
    routine.Start(&host, Ticker());
    // Disables the component, not its object, so the ticker keeps running. FloatLerp has to turn
    // back before it touches the handle: no value, no finish, and the old routine still ticks.
    host.SetEnabled(false);
    calls.clear();
    routine.FloatLerp(&host, 0, 1, 0.5f, NoteValue(), Note("finish"));
    Run(1, 0.125f);
    EXPECT_EQ(calls, (Calls{{0.125, "tick"}}));
    EXPECT_THROW(routine.FloatLerp(nullptr, 0, 1, 0.5f, NoteValue()), std::runtime_error);
}

TEST_F(RoutineTiming, FloatLerpOfDurationZeroEndsAtOnce)
{
    // Only the end value is reported, followed by the finish, both before any frame has run; the
    // start value 3 is skipped.
    routine.FloatLerp(&host, 3, 7, 0, NoteValue(), Note("finish"));
    EXPECT_EQ(calls, (Calls{{0, std::to_string(7.0f)}, {0, "finish"}}));
}

TEST_F(RoutineTiming, UnscaledFloatLerpRunsAtTimeScaleZero)
{
    // Scaled time now stands still, so only a routine that counts unscaled time can get anywhere.
    world.SetTimeScale(0);
    std::vector<std::pair<int64_t, float>> values;
    bool finished = false;
    routine.FloatLerp(
        &host, 0, 1, 0.2f, [&](float v) { values.emplace_back(world.FrameCount(), v); },
        [&] { finished = true; }, true);
    LRoutine scaled;
    std::vector<float> scaledValues;
    // The same fade on scaled time: one zero at the start and one in each of the three frames,
    // without coming to an end.
    scaled.FloatLerp(
        &host, 0, 1, 0.2f, [&](float v) { scaledValues.push_back(v); }, {}, false);
    Run(3, 0.1f);
    // 0.1 s + 0.1 s of unscaled time reach 1.
    EXPECT_EQ(values, (std::vector<std::pair<int64_t, float>>{{0, 0.0f}, {1, 0.5f}, {2, 1.0f}}));
    EXPECT_TRUE(finished);
    EXPECT_EQ(scaledValues, (std::vector<float>{0, 0, 0, 0}));
}

TEST_F(RoutineTiming, PhasedFloatLerpStartsEachPhaseInTheStepThatEndsThePreviousOne)
{
    std::vector<std::pair<int32_t, float>> values;
    routine.FloatLerp(
        &host, std::vector<float>{0.25f, 0.5f},
        [&](int32_t phase, float t) { values.emplace_back(phase, t); }, Note("finish"));
    Run(4, 0.25f);
    // The first frame reports twice: phase 0 reaches 1, and phase 1 counts the same 0.25 s for
    // itself, giving 0.25 / 0.5 = 0.5. The second frame ends phase 1, so the finish comes at 0.5 s
    // although the durations add up to 0.75 s.
    EXPECT_EQ(values, (std::vector<std::pair<int32_t, float>>{{0, 0}, {0, 1}, {1, 0.5f}, {1, 1}}));
    EXPECT_EQ(calls, (Calls{{0.5, "finish"}}));

    calls.clear();
    // With no phases the finish is called at once, at 4 * 0.25 = 1 s on the world's clock.
    routine.FloatLerp(
        &host, std::vector<float>{}, [](int32_t, float) {}, Note("empty"));
    EXPECT_EQ(calls, (Calls{{1.0, "empty"}}));
}

TEST_F(RoutineTiming, IterateWithAnIntervalCallsAtZeroOneAndTwoSeconds)
{
    routine.Iterate(&host, 3, 1.0f,
                    [this](int32_t i) { calls.emplace_back(world.Time(), std::to_string(i)); });
    Run(11, 0.25f);  // to 2.75 s: the wait after the last call is still running
    EXPECT_EQ(calls, (Calls{{0, "0"}, {1, "1"}, {2, "2"}}));
    // The wait follows every call, the last included, so the routine lives until 3 s although its
    // last call was at 2 s.
    EXPECT_EQ(world.Routines().Count(), 1u);
    Run(1, 0.25f);
    EXPECT_EQ(world.Routines().Count(), 0u);
    EXPECT_FALSE(routine.IsStopped());  // ended by itself

    calls.clear();
    // A count of zero makes no call, neither at the start nor in a later frame.
    routine.Iterate(&host, 0, [this](int32_t) { calls.emplace_back(0, "never"); });
    Run(2, 0.25f);
    EXPECT_TRUE(calls.empty());
}

TEST_F(RoutineTiming, IterateOverASequenceTakesOneElementPerFrame)
{
    std::vector<std::string> seen;
    routine.Iterate(&host, std::vector<std::string>{"a", "b", "c"},
                    [&](const std::string& s) { seen.push_back(s); });
    // The first element is handled inside Iterate itself, so n elements need n - 1 frames;
    // stopping after one frame leaves "c" unseen.
    EXPECT_EQ(seen, (std::vector<std::string>{"a"}));
    Run(1, 0.125f);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
    routine.Stop();
    Run(2, 0.125f);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b"}));
}

TEST_F(RoutineTiming, PingPongLoopEndsAfterAboutTenSecondsWithTheFractionAfterItsCycles)
{
    // One step is 0.46875 of a cycle of 0.1 s. As 3/64 is exact in binary, the summed times carry
    // no rounding error.
    constexpr float dt = 0.046875f;  // 3/64 s: no frame lands on a whole cycle
    std::vector<float> values;
    double finishedAt = -1;
    routine.Loop(
        &host, 0.1f, 100, true, [&](float f) { values.push_back(f); }, [&] { finishedAt = world.Time(); });
    Run(4, dt);
    // 0, 0.46875, 0.9375, then the odd cycle runs back: 1 - 0.40625, 1 - 0.875.
    ASSERT_EQ(values.size(), 5u);
    const float expected[] = {0, 0.46875f, 0.9375f, 0.59375f, 0.125f};
    for (std::size_t i = 0; i < 5; ++i)
        EXPECT_NEAR(values[i], expected[i], 1e-4f) << i;
    Run(300, dt);
    // After 213 frames 99.84 cycles have passed, so the limit of 100 is crossed in frame 214. The
    // cycle then begun runs upwards, as even ones do counting from zero, which leaves the last
    // value at the fraction 0.3125.
    EXPECT_DOUBLE_EQ(finishedAt, 214 * 0.046875);  // 10.03125 s: 100.3125 cycles
    EXPECT_NEAR(values.back(), 0.3125f, 1e-4f);
    // One value at the start and one for each of the 214 frames; the remaining frames add nothing.
    EXPECT_EQ(values.size(), 215u);
}

TEST_F(RoutineTiming, LoopWithoutALimitRunsUntilStopped)
{
    int calls_ = 0;
    bool finished = false;
    // A cycle count of zero means no end. The calls are one at the start plus one per frame, 101
    // in total, and Stop does not count as finishing, so the finish action stays uncalled.
    routine.Loop(
        &host, 0.5f, 0, false, [&](float) { ++calls_; }, [&] { finished = true; });
    Run(100, 0.25f);
    EXPECT_EQ(calls_, 101);
    routine.Stop();
    Run(2, 0.25f);
    EXPECT_EQ(calls_, 101);
    EXPECT_FALSE(finished);
}

TEST_F(RoutineTiming, FadingRisesFallsAndCallsOnMiddleOnce)
{
    // The duration is that of the rise. The fall begins in the step that ends the rise and counts
    // that step too, so at 0.5 s the list shows 1, the middle call and already 0.5; the fall ends
    // at 0.75 s, not at 1 s.
    routine.Fading(&host, 0.5f, NoteValue(), Note("middle"), Note("finish"));
    Run(4, 0.25f);
    auto v = [](float f) { return std::to_string(f); };
    EXPECT_EQ(calls, (Calls{{0, v(0)},
                            {0.25, v(0.5f)},
                            {0.5, v(1)},
                            {0.5, "middle"},
                            {0.5, v(0.5f)},
                            {0.75, v(0)},
                            {0.75, "finish"}}));
}

// The handle tells whether Stop was called or nothing was started, not whether the body is still
// running, so it cannot be used to wait for a routine's end.
TEST_F(RoutineTiming, IsStoppedStaysFalseAfterARoutineEndsByItselfUntilStop)
{
    EXPECT_TRUE(routine.IsStopped());
    routine.PostCall(&host, Note("call"));
    Run(2, 0.125f);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(routine.IsStopped());
    routine.Stop();
    EXPECT_TRUE(routine.IsStopped());
}

TEST_F(RoutineTiming, StopCancelsTheActionAndOnFinish)
{
    routine.FloatLerp(&host, 0, 1, 1, NoteValue(), Note("finish"));
    routine.Stop();
    // Removes the start value noted by FloatLerp itself, so the list stays empty unless the
    // stopped routine goes on.
    calls.clear();
    Run(10, 0.25f);
    EXPECT_TRUE(calls.empty());
}

TEST_F(RoutineTiming, DestroyingTheHostEndsItsRoutine)
{
    routine.Start(&host, Ticker());
    world.GetScene().Destroy(object);
    // Destruction takes effect with the frame, in which the ticker may still note something; the
    // list is therefore cleared after it and the following frame is the one that counts.
    world.Frame(0.125f);
    calls.clear();
    world.Frame(0.125f);
    EXPECT_TRUE(calls.empty());
    EXPECT_FALSE(routine.IsStopped());
    routine.Stop();  // the host is gone: nothing to ask
    EXPECT_TRUE(routine.IsStopped());
}

TEST(LYieldCached, SharesOneWaitPerExactDuration)
{
    // Addresses are compared because the waits are handed out by reference: equal durations must
    // share one object, and different ones must not.
    EXPECT_EQ(&LYieldCached::WaitForSeconds(0.5f), &LYieldCached::WaitForSeconds(0.5f));
    EXPECT_NE(&LYieldCached::WaitForSeconds(0.5f), &LYieldCached::WaitForSeconds(0.25f));
    EXPECT_EQ(LYieldCached::WaitForSeconds(0.25f).seconds, 0.25f);
    EXPECT_EQ(&LYieldCached::WaitForEndOfFrame(), &LYieldCached::WaitForEndOfFrame());
    EXPECT_EQ(LYieldCached::WaitForFixedUpdate().kind, Host::Wait::Kind::FixedStep);
}

TEST_F(RoutineTiming, SharedWaitsAndWaitUntilInARoutineBody)
{
    bool gate = false;
    // The fixture and the flag come in as parameters, not as captures: a coroutine keeps its
    // parameters in its own frame, but captures stay in the lambda object.
    auto body = [](RoutineTiming& t, bool& open) -> Host::Routine {
        co_yield LYieldCached::WaitForSeconds(0.5f);
        t.calls.emplace_back(t.world.Time(), "waited");
        co_yield LYieldCached::WaitUntil([&open] { return open; });
        t.calls.emplace_back(t.world.Time(), "open");
        co_yield LYieldCached::WaitForEndOfFrame();
        t.calls.emplace_back(t.world.Time(), "end of frame");
    };
    routine.Start(&host, body(*this, gate));
    // Six frames reach 0.75 s. The wait ended at 0.5 s, and the closed gate holds the routine from
    // there on.
    Run(6, 0.125f);
    EXPECT_EQ(calls, (Calls{{0.5, "waited"}}));
    gate = true;
    Run(1, 0.125f);
    // The seventh frame finds the gate open and also reaches its own end, so both notes carry
    // 0.875 s.
    EXPECT_EQ(calls, (Calls{{0.5, "waited"}, {0.875, "open"}, {0.875, "end of frame"}}));
}

}  // namespace
}  // namespace OstrelLib::Engine
