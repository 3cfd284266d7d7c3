/*
 * Tests two schedulers that differ in how they wait. Timer entries run side by side, each due at a
 * tick of the machine's clock, while TimeAction steps queue up and only the front one counts down
 * its remaining time. The Timer tests share a fixture that moves the clock before each Tick; the
 * TimeAction tests need no machine and just call Tick. Callbacks write to captured locals or a
 * log, which the tests compare afterwards. One second therefore takes 10 ticks in Timer but 11 in
 * TimeAction.
 */
#include "BattleTestFixture.h"

#include "Scripts/Battle/Component/TimeAction.h"
#include "Scripts/Battle/Component/Timer.h"
#include "Scripts/Battle/Const.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Torka {
namespace {

using OstrelLib::fixfloat;
using namespace Torka::Test;

class ActorTimerTest : public ::testing::Test
{
protected:
    // Declared before the timer, which keeps using the machine's clock through the pointer and is
    // destroyed first.
    BattleMachine bm{MakeDatasheet()};
    Timer timer{&bm};
    std::vector<std::string> log;

    // Advances the machine's clock tick by tick, ticking the timer at each.
    void RunTo(int32_t last)
    {
        // The bound is an absolute tick, not a count. Tests that pass a delay straight to RunTo
        // rely on a new machine's clock standing at 0. The clock is set before Tick so that due
        // entries see the new tick.
        for (int32_t t = bm.CurrentTick() + 1; t <= last; ++t) {
            bm.SetTick(t);
            timer.Tick();
        }
    }
};

TEST_F(ActorTimerTest, DelaysBecomeWholeTicksByTruncation)
{
    // The delay in seconds times 10 is cut, not rounded: 0.25 s gives 2.5, so 2 ticks. Raw 203161
    // is just under 3.1 s and gives 30.9999, so 30; dividing by the raw tick length 6553 would
    // give 31.
    const struct
    {
        fixfloat delay;
        int32_t tick;
    } cases[] = {
        {fixfloat::FromFloat(0.25f), 2},
        {fixfloat::One, 10},
        {fixfloat::FromFloat(2.5f), 25},
        {fixfloat::FromValue(203161), 30},  // 2.5 s + 0.6 s converted apart: about 3.1 s, still 30 ticks
    };
    for (const auto& c : cases) {
        bm.SetTick(100);
        // Stays -1 if the entry never runs, so the comparison fails. The action captures this
        // local by reference and has to run within the iteration; tick 140 lies 10 past the
        // longest case.
        int32_t firedAt = -1;
        timer.Add(
            c.delay, [&] { firedAt = bm.CurrentTick(); }, 0);
        RunTo(140);
        EXPECT_EQ(firedAt, 100 + c.tick) << c.delay.RawValue();
    }
}

TEST_F(ActorTimerTest, ZeroTickDelayRunsInsideAdd)
{
    bool ran = false;
    // 0.05 s is half a tick and truncates to 0, so the action runs before Add returns and no entry
    // is stored. A negative tick count behaves the same way.
    timer.Add(
        fixfloat::FromFloat(0.05f), [&] { ran = true; }, 0);
    EXPECT_TRUE(ran);
    EXPECT_EQ(timer.Count(), 0);
    timer.Add(
        -3, [&] { log.push_back("negative"); }, 0);
    EXPECT_EQ(log, std::vector<std::string>{"negative"});
}

TEST_F(ActorTimerTest, EqualTicksRunInOrderOfAdding)
{
    timer.Add(
        3, [&] { log.push_back("a"); }, 0);
    timer.Add(
        2, [&] { log.push_back("early"); }, 0);
    timer.Add(
        3, [&] { log.push_back("b"); }, 0);
    timer.Add(
        3, [&] { log.push_back("c"); }, 0);
    RunTo(3);
    EXPECT_EQ(log, (std::vector<std::string>{"early", "a", "b", "c"}));
}

TEST_F(ActorTimerTest, ActionsAddedWhileTickingWaitForTheirTick)
{
    timer.Add(
        1,
        [&] {
            log.push_back("first");
            // Added during tick 1 with a delay of 1, so it is due at tick 2 and must not run in
            // the pass that is still going on.
            timer.Add(
                1, [&] { log.push_back("added"); }, 0);
        },
        0);
    RunTo(1);
    EXPECT_EQ(log, std::vector<std::string>{"first"});
    RunTo(2);
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added"}));
}

TEST_F(ActorTimerTest, RemoveDropsEveryEntryOfTheTagWithoutRunningIt)
{
    timer.Add(
        1, [&] { log.push_back("attack 1"); }, Const::ActionTag::Attack);
    timer.Add(
        2, [&] { log.push_back("spawn"); }, Const::ActionTag::Spawn);
    timer.Add(
        3, [&] { log.push_back("attack 2"); }, Const::ActionTag::Attack);
    timer.Remove(Const::ActionTag::Attack);
    timer.Remove(77);  // no entry carries it
    RunTo(5);
    EXPECT_EQ(log, std::vector<std::string>{"spawn"});
}

TEST_F(ActorTimerTest, ActionRemovingItsOwnTagKeepsTheOtherDueEntries)
{
    timer.Add(
        1,
        [&] {
            log.push_back("cancel");
            // Removes the running entry itself and the third one while Tick is working through the
            // entries due now. The untagged entry between them must be neither skipped nor run
            // twice.
            timer.Remove(Const::ActionTag::Attack);
        },
        Const::ActionTag::Attack);
    timer.Add(
        1, [&] { log.push_back("due too"); }, 0);
    timer.Add(
        1, [&] { log.push_back("cancelled"); }, Const::ActionTag::Attack);
    RunTo(1);
    EXPECT_EQ(log, (std::vector<std::string>{"cancel", "due too"}));
    EXPECT_EQ(timer.Count(), 0);
}

// The tick of being first on which a plain step of `duration` runs its finish action.
int32_t TicksToFinish(fixfloat duration)
{
    TimeAction actions;
    int32_t ticks = 0;
    bool finished = false;
    actions.Add(
        duration, nullptr, [&] { finished = true; }, 0);
    // The cap ends the loop if the step never finishes; the returned 100 then fails the caller's
    // comparison.
    while (!finished && ticks < 100) {
        actions.Tick();
        ++ticks;
    }
    EXPECT_FALSE(actions.HaveAction());
    return ticks;
}

TEST(TimeActionTest, PlainStepEndsOnTheFirstTickWithNoTimeLeft)
{
    // Each tick takes raw 6553. Half a second is raw 32768, so 5 ticks leave raw 3 and a sixth is
    // needed; one second leaves raw 6 after 10. A zero duration still needs one Tick, unlike a
    // zero delay in Timer.
    const struct
    {
        fixfloat duration;
        int32_t ticks;
    } cases[] = {
        {fixfloat::FromFloat(0.1f), 1},
        {fixfloat::Half, 6},
        {fixfloat::One, 11},
        {fixfloat::Zero, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TicksToFinish(c.duration), c.ticks) << c.duration.RawValue();
}

TEST(TimeActionTest, OnlyTheFirstStepAdvances)
{
    TimeAction actions;
    std::vector<std::string> log;
    int32_t tick = 0;
    actions.Add(
        fixfloat::One, [&] { log.push_back("enter 1 @" + std::to_string(tick)); },
        [&] { log.push_back("finish 1 @" + std::to_string(tick)); }, 0);
    actions.Add(
        fixfloat::FromFloat(0.1f), [&] { log.push_back("enter 2 @" + std::to_string(tick)); },
        [&] { log.push_back("finish 2 @" + std::to_string(tick)); }, 0);
    // The second step enters on tick 12, not on tick 11 where the first finishes, and its 0.1 s is
    // used up on the tick it enters. Tick 13 shows that nothing runs again.
    for (tick = 1; tick <= 13; ++tick)
        actions.Tick();
    EXPECT_EQ(log, (std::vector<std::string>{"enter 1 @1", "finish 1 @11", "enter 2 @12", "finish 2 @12"}));
}

TEST(TimeActionTest, RemovingAPendingAttackSkipsItsFinishAndStartsTheNextStep)
{
    TimeAction actions;
    std::vector<std::string> log;
    actions.Add(
        fixfloat::One, nullptr, [&] { log.push_back("attack"); }, Const::ActionTag::Attack);
    actions.Add(
        fixfloat::Zero, [&] { log.push_back("next enters"); }, nullptr, 0);
    actions.Tick();
    // Tag 0 matches nothing here, even though the second step carries it.
    actions.Remove(0, true);  // untagged: ignored
    EXPECT_EQ(actions.Count(), 2);
    // With false the finish action is dropped. The next step enters only at the following Tick,
    // not inside Remove.
    actions.Remove(Const::ActionTag::Attack, false);
    EXPECT_EQ(actions.Count(), 1);
    EXPECT_TRUE(log.empty());
    actions.Tick();
    EXPECT_EQ(log, std::vector<std::string>{"next enters"});
    EXPECT_FALSE(actions.HaveAction());

    actions.Add(
        fixfloat::One, nullptr, [&] { log.push_back("finish on removal"); }, Const::ActionTag::Spawn);
    // With true the finish action runs inside Remove, even though this step was never ticked.
    actions.Remove(Const::ActionTag::Spawn, true);
    EXPECT_EQ(log.back(), "finish on removal");
    EXPECT_FALSE(actions.HaveAction());
}

TEST(TimeActionTest, ScriptedStepWaitsForEachValueOfItsSequence)
{
    TimeAction actions;
    int32_t asked = 0;
    bool finished = false;
    actions.Add(
        [&]() -> std::optional<fixfloat> {
            if (asked++ == 0)
                return fixfloat::FromFloat(0.3f);  // raw 19660
            finished = true;                       // the sequence ends: the step's own finish
            return std::nullopt;
        },
        Const::ActionTag::Attack);
    // The first value already loses a tick on the first Tick: 19660 - 6553 = 13107. Raw 1 is still
    // time left, so the sequence is asked again only on the fourth Tick, where its end also
    // removes the step.
    const int32_t remainAfter[] = {13107, 6554, 1};
    for (const int32_t remain : remainAfter) {
        actions.Tick();
        ASSERT_TRUE(actions.HaveAction());
        EXPECT_EQ(actions.At(0).Remain().RawValue(), remain);
    }
    EXPECT_FALSE(finished);
    actions.Tick();
    EXPECT_TRUE(finished);
    EXPECT_FALSE(actions.HaveAction());
}

TEST(TimeActionTest, FinishActionRemovingItsOwnStepKeepsTheNextStep)
{
    TimeAction actions;
    bool secondRan = false;
    actions.Add(
        fixfloat::Zero, nullptr, [&] { actions.Remove(Const::ActionTag::Spawn, false); },
        Const::ActionTag::Spawn);
    actions.Add(
        fixfloat::Zero, nullptr, [&] { secondRan = true; }, 0);
    // The finish action has already taken its step out when control returns to Tick. Dropping the
    // front step again there would lose the second one.
    actions.Tick();
    ASSERT_EQ(actions.Count(), 1);
    actions.Tick();
    EXPECT_TRUE(secondRan);
}

}  // namespace
}  // namespace Torka
