/*
 * Feeds time steps by hand to three interpolators and checks what they report and when. One float
 * version reports through callbacks, another returns its value from Tick, and the vector version
 * runs a single move given at construction. Values advance only on a tick, except that a move
 * without a positive duration finishes at once. Many steps are exact in binary, so floats are
 * compared without a tolerance.
 */
#include "Externals/OstrelLib/LFloatLerp.h"

#include "Externals/OstrelLib/LErrors.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using OstrelLib::LFloatInterpolator;
using OstrelLib::LFloatLerp;
using OstrelLib::LVector3;
using OstrelLib::LVectorLerp;

// Records every reported value and every arrival.
struct LFloatLerpCalls : ::testing::Test
{
    std::vector<float> reported;
    int arrived = 0;
    // Declared last, so the vector its callback writes to is built before it and destroyed after
    // it. gtest makes a new fixture for each test, so each starts from value 0.
    LFloatLerp lerp{[this](float v) { reported.push_back(v); }};
};

TEST_F(LFloatLerpCalls, MovesOverTheDuration)
{
    lerp.LerpTo(1.0f, 0.5f, [this] { ++arrived; });
    EXPECT_TRUE(reported.empty());  // nothing reported until the first tick
    EXPECT_FALSE(lerp.Finished());
    lerp.Tick(0.25f);
    EXPECT_EQ(reported, (std::vector<float>{0.5f}));
    EXPECT_EQ(arrived, 0);
    lerp.Tick(0.25f);
    EXPECT_EQ(reported, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(arrived, 1);
    EXPECT_TRUE(lerp.Finished());
    lerp.Tick(0.25f);
    EXPECT_EQ(reported.size(), 2u);
    EXPECT_EQ(lerp.Value(), 1.0f);
}

TEST_F(LFloatLerpCalls, NonPositiveDurationJumps)
{
    for (float duration : {0.0f, -1.0f}) {
        reported.clear();
        arrived = 0;
        // The targets differ so that the second pass also has a distance to jump. Value and
        // arrival are both delivered before LerpTo returns.
        lerp.LerpTo(duration == 0 ? 3.0f : 4.0f, duration, [this] { ++arrived; });
        EXPECT_EQ(reported, (std::vector<float>{duration == 0 ? 3.0f : 4.0f})) << duration;
        EXPECT_EQ(arrived, 1) << duration;
        EXPECT_TRUE(lerp.Finished());
    }
    lerp.LerpTo(5.0f, 0.0f);  // no arrival callback
    EXPECT_EQ(lerp.Value(), 5.0f);
}

// Setting the value it already has leaves a running move alone; a different value is reported at
// once and ends the move.
TEST_F(LFloatLerpCalls, SettingValue)
{
    lerp.LerpTo(1.0f, 1.0f);
    lerp.SetValue(0.0f);  // the value it has: nothing
    EXPECT_TRUE(reported.empty());
    EXPECT_FALSE(lerp.Finished());
    lerp.SetValue(0.75f);
    EXPECT_EQ(reported, (std::vector<float>{0.75f}));
    EXPECT_TRUE(lerp.Finished());  // cancelled
    lerp.Tick(0.5f);
    EXPECT_EQ(reported.size(), 1u);
}

TEST_F(LFloatLerpCalls, LargeStepLandsOnTheEnd)
{
    lerp.LerpTo(0.3f, 0.1f);
    // A hundred times the duration: without a limit on the ratio the value would run to 30.
    lerp.Tick(10.0f);
    EXPECT_EQ(reported, (std::vector<float>{0.3f}));
    EXPECT_TRUE(lerp.Finished());
}

TEST_F(LFloatLerpCalls, RestartAndCancel)
{
    lerp.LerpTo(1.0f, 1.0f);
    lerp.Tick(0.5f);
    lerp.LerpTo(0.0f, 1.0f);  // starts over from 0.5
    lerp.Tick(0.5f);
    EXPECT_EQ(reported, (std::vector<float>{0.5f, 0.25f}));
    lerp.Cancel();
    lerp.Tick(0.5f);
    EXPECT_EQ(lerp.Value(), 0.25f);
    EXPECT_EQ(reported.size(), 2u);
}

TEST_F(LFloatLerpCalls, MoveStartedOnArrivalKeepsRunning)
{
    // The callback starts a move on the object that is calling it. The finished move must be
    // cleared before the call, since clearing it afterwards would drop the new one.
    lerp.LerpTo(1.0f, 0.5f, [this] {
        ++arrived;
        lerp.LerpTo(2.0f, 0.5f, [this] { arrived += 10; });
    });
    lerp.Tick(0.5f);
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(lerp.Finished());
    lerp.Tick(0.25f);
    lerp.Tick(0.25f);
    EXPECT_EQ(reported, (std::vector<float>{1.0f, 1.5f, 2.0f}));
    EXPECT_EQ(arrived, 11);
    EXPECT_TRUE(lerp.Finished());

    // The same from the arrival of an immediate jump.
    lerp.LerpTo(0.0f, 0.0f, [this] { lerp.LerpTo(1.0f, 1.0f); });
    EXPECT_FALSE(lerp.Finished());
    lerp.Tick(1.0f);
    EXPECT_EQ(lerp.Value(), 1.0f);
}

TEST(LFloatLerp, EmptyValueCallbackFailsWhenReporting)
{
    LFloatLerp lerp(nullptr);
    // A timed move reports nothing when it starts, so the empty callback goes unnoticed until the
    // first tick.
    lerp.LerpTo(1.0f, 1.0f);
    EXPECT_THROW(lerp.Tick(0.5f), OstrelLib::NullReferenceError);
}

TEST(LFloatInterpolator, MovesWithoutCallbacks)
{
    LFloatInterpolator value(2.0f);
    value.SetDest(2.0f, 1.0f);  // the current value: no move
    EXPECT_TRUE(value.Arrived());
    EXPECT_EQ(value.Tick(0.5f), 2.0f);

    value.SetDest(4.0f, 1.0f);
    EXPECT_FALSE(value.Arrived());
    EXPECT_EQ(value.Tick(0.5f), 3.0f);
    EXPECT_FALSE(value.Arrived());
    // 0.5 + 0.75 is beyond the duration of 1, so the value stops at the destination.
    EXPECT_EQ(value.Tick(0.75f), 4.0f);
    EXPECT_TRUE(value.Arrived());

    value.SetDest(1.0f, 0.0f);  // no duration: jumps
    EXPECT_EQ(value.Value(), 1.0f);
    value.SetDest(3.0f, 2.0f);
    value.Tick(1.0f);
    value.Stop();
    EXPECT_EQ(value.Tick(1.0f), 2.0f);
}

// Tick returns whether the move is over and keeps returning true afterwards without calling back.
// The ratio is limited to 1 although 1.25 has passed.
TEST(LVectorLerp, MovesOnce)
{
    std::vector<float> ratios;
    int finished = 0;
    LVectorLerp lerp(
        LVector3(0, 0, 0), LVector3(2, 4, 6), 1.0f, [&](const LVector3&, float t) { ratios.push_back(t); },
        [&] { ++finished; });
    EXPECT_EQ(lerp.Value().Z, 0.0f);
    EXPECT_FALSE(lerp.Tick(0.5f));
    EXPECT_EQ(lerp.Value().Y, 2.0f);
    EXPECT_TRUE(lerp.Tick(0.75f));
    EXPECT_EQ(lerp.Value().Z, 6.0f);
    EXPECT_TRUE(lerp.Finished());
    EXPECT_TRUE(lerp.Tick(1.0f));
    EXPECT_EQ(ratios, (std::vector<float>{0.5f, 1.0f}));
    EXPECT_EQ(finished, 1);
}

// The constructor itself runs both callbacks, so whatever they use must exist before it. X times
// the ratio checks both arguments in one number: 5 * 1.
TEST(LVectorLerp, NonPositiveDurationFinishesAtOnce)
{
    std::vector<float> xs;
    int finished = 0;
    LVectorLerp lerp(
        LVector3(1, 1, 1), LVector3(5, 0, 0), 0.0f,
        [&](const LVector3& v, float t) { xs.push_back(v.X * t); }, [&] { ++finished; });
    EXPECT_EQ(xs, (std::vector<float>{5.0f}));
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(lerp.Finished());
    EXPECT_EQ(lerp.Value().X, 0.0f);
    EXPECT_TRUE(lerp.Tick(1.0f));
    EXPECT_EQ(xs.size(), 1u);
    EXPECT_THROW(LVectorLerp(LVector3(), LVector3(), -1.0f, nullptr, nullptr), OstrelLib::NullReferenceError);
}

}  // namespace
