/*
 * Pins down the exact ticks on which the battle timers fire. The timers based on seconds subtract
 * 6553 raw units per tick, slightly less than a tenth of 65536, so ten ticks leave 6 raw of a
 * second and the eleventh finishes it. What a tick overshoots is carried into the next period,
 * which is why later periods can take ten ticks. TickCooltime and IntervalCheck count whole calls
 * instead and do not drift.
 */
#include "Scripts/Battle/Cooltime.h"

#include <gtest/gtest.h>

#include <vector>

namespace Torka {
namespace {

using OstrelLib::fixfloat;

// The ticks (1-based) on which a tick function returns true, within `count` ticks.
template <class F> std::vector<int32_t> FiringTicks(int32_t count, F&& tick)
{
    std::vector<int32_t> ticks;
    // The function is called on every tick, also after it has fired, so the timer it captures by
    // reference keeps its carry between periods.
    for (int32_t t = 1; t <= count; ++t)
        if (tick())
            ticks.push_back(t);
    return ticks;
}

TEST(PointCooltime, OneSecondPointsArriveOnTheEleventhAndTwentyFirstTicks)
{
    PointCooltime pool(0, 10, fixfloat::One);
    std::vector<int32_t> gains;
    int32_t last = 0;
    for (int32_t t = 1; t <= 21; ++t) {
        // Tick returns the points held, not the points gained, so a gain shows as a change from
        // the previous value.
        const int32_t points = pool.Tick();
        if (points != last)
            gains.push_back(t);
        last = points;
        if (t == 11) {
            EXPECT_EQ(pool.Remain().RawValue(), 58989);  // 65536 - 11 x 6553 + 65536
        }
    }
    // After tick 11 there are 58989 raw left. Nine more ticks take 58977 and leave 12, so the
    // tenth, tick 21, brings the second point.
    EXPECT_EQ(gains, (std::vector<int32_t>{11, 21}));
}

TEST(PointCooltime, TwoPointEightSecondsTakeTwentyNineTicks)
{
    const fixfloat duration = fixfloat::FromFloat(2.8f);
    ASSERT_EQ(duration.RawValue(), 183500);
    PointCooltime pool(0, 10, duration);
    int32_t ticks = 0;
    // The tick that yields the point ends the loop uncounted, hence the + 1 below. 28 ticks take
    // 183484 of 183500 raw, and the 16 left need a 29th.
    while (pool.Tick() == 0)
        ++ticks;
    EXPECT_EQ(ticks + 1, 29);
}

TEST(PointCooltime, NoRegenerationWhenFullPausedOrWithoutDuration)
{
    PointCooltime full(5, 5, fixfloat::One);
    EXPECT_EQ(full.Tick(), 5);
    // A full pool does not run its timer down, so the next point after spending starts from a
    // whole period.
    EXPECT_EQ(full.Remain(), fixfloat::One);
    PointCooltime none(3, 5, fixfloat::Zero);
    EXPECT_EQ(none.Tick(), 0);  // 0 even though points are held
    EXPECT_EQ(none.Point(), 3);
    PointCooltime paused(0, 5, fixfloat::One);
    paused.ClearAndPause();
    // Twenty ticks would be enough for a point at tick 11 if the pool were running.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(paused.Tick(), 0);
    paused.Restart();
    EXPECT_FALSE(paused.Paused());
}

TEST(PointCooltime, FillingAndCuttingResetTheRemainder)
{
    PointCooltime pool(3, 5, fixfloat::One);
    for (int i = 0; i < 4; ++i)
        pool.Tick();
    // 3 + 10 is clamped to the maximum of 5, and the four ticks already run are dropped.
    pool.AddPoint(10);
    EXPECT_EQ(pool.Point(), 5);
    EXPECT_EQ(pool.Remain(), fixfloat::One);
    pool.Consume(2);
    EXPECT_EQ(pool.Point(), 3);
    pool.AddPoint(-10);
    EXPECT_EQ(pool.Point(), 0);

    PointCooltime seven(7, 10, fixfloat::One);
    seven.Tick();
    // Lowering the maximum cuts 7 points to 5, which makes the pool full and restores the whole
    // period. The maximum given at construction is still reported by OrgMaxPoint.
    seven.AdjustMaxPoint(5);
    EXPECT_EQ(seven.Point(), 5);
    EXPECT_EQ(seven.Remain(), fixfloat::One);
    EXPECT_TRUE(seven.IsFull());
    EXPECT_EQ(seven.OrgMaxPoint(), 10);
}

TEST(PointCooltime, AdjustDurationKeepsTheFractionToRun)
{
    PointCooltime pool(0, 5, fixfloat(2));
    for (int i = 0; i < 5; ++i)
        pool.Tick();
    // 2.0 s less five ticks of 6553 raw: 131072 - 32765.
    ASSERT_EQ(pool.Remain().RawValue(), 98307);
    pool.AdjustDuration(fixfloat(2) + fixfloat::FromValue(50));  // within 64 raw units: ignored
    EXPECT_EQ(pool.Duration(), fixfloat(2));
    EXPECT_EQ(pool.Remain().RawValue(), 98307);
    // About three quarters of the old period is left, so about three quarters of the new one must
    // be left too.
    pool.AdjustDuration(fixfloat::One);
    EXPECT_EQ(pool.Duration(), fixfloat::One);
    // 1.0 x (98307 / 131072): the quotient 49153.5 raw rounds half up to 49154.
    EXPECT_EQ(pool.Remain().RawValue(), 49154);

    PointCooltime stopped(0, 5, fixfloat::Zero);
    stopped.AdjustDuration(fixfloat::One);
    EXPECT_EQ(stopped.Duration(), fixfloat::Zero);  // from 0 the duration never changes
}

TEST(PointCooltime, PredictAfterNineTicks)
{
    // 3 points, 2.0 s per point, about 0.5 s to run (15 ticks in: raw 32777):
    // 3 + floor((2.0 - 0.50014 + 0.89992) / 2.0) = 4.
    PointCooltime pool(3, 10, fixfloat(2));
    for (int i = 0; i < 15; ++i)
        pool.Tick();
    ASSERT_EQ(pool.Remain().RawValue(), 32777);
    EXPECT_EQ(pool.PredictAfter(9), 4);
    EXPECT_EQ(pool.PredictAfter(0), 3);
    // 200 ticks are about 19.998 s: (2.0 - 0.50014 + 19.998) / 2.0 is about 10.7, so 10 points
    // join the 3 held.
    EXPECT_EQ(pool.PredictAfter(200), 13);  // not clamped to the maximum
    // The same rule on a Cooltime brought to exactly 0.5 s of 2.0 s.
    Cooltime cool(fixfloat(2), false, false);
    cool.SetProgress(fixfloat::FromFloat(0.75f));
    ASSERT_EQ(cool.Remain(), fixfloat::Half);
    // Predict gives the number of firings, here 1, not a total, so the 3 points are added by hand.
    EXPECT_EQ(3 + cool.Predict(9), 4);
}

TEST(PointCooltime, FractionsAndTimeToPoints)
{
    PointCooltime empty(0, 4, fixfloat(2));
    EXPECT_EQ(empty.RemainForActive(), fixfloat(2));
    EXPECT_EQ(empty.PointF(), fixfloat::Zero);
    // The first point needs the 2 s still to run and the second another full 2 s.
    EXPECT_EQ(empty.PredictTimeForPoint(2), fixfloat(4));
    EXPECT_EQ(empty.PredictTimeForPoint(0), fixfloat::Zero);
    empty.AddPoint(1);
    EXPECT_EQ(empty.RemainForActive(), fixfloat::Zero);
    PointCooltime two(2, 4, fixfloat::Zero);
    // With a zero duration there is no fraction of a point to add, so PointF is the whole count.
    EXPECT_EQ(two.PointF(), fixfloat(2));
    EXPECT_EQ(two.Ratio(), fixfloat::Half);
}

TEST(Cooltime, RepeatsWithCarryAndZeroRules)
{
    Cooltime second(fixfloat::One, false, false);
    EXPECT_EQ(FiringTicks(22, [&] { return second.Tick(); }), (std::vector<int32_t>{11, 21}));
    // The second argument starts the timer run out, so it fires at once. The overshoot leaves
    // 58983 raw, which takes ten more ticks.
    Cooltime cleared(fixfloat::One, true, false);
    EXPECT_EQ(FiringTicks(12, [&] { return cleared.Tick(); }), (std::vector<int32_t>{1, 11}));
    // The third argument decides what a zero duration means: false stores -1 and never fires, even
    // with the second argument true, while true fires on each tick.
    Cooltime never(fixfloat::Zero, true, false);
    EXPECT_EQ(never.Duration(), fixfloat(-1));
    EXPECT_TRUE(FiringTicks(5, [&] { return never.Tick(); }).empty());
    Cooltime always(fixfloat::Zero, false, true);
    EXPECT_EQ(FiringTicks(3, [&] { return always.Tick(); }), (std::vector<int32_t>{1, 2, 3}));

    Cooltime c(fixfloat(2), false, false);
    c.SetProgress(fixfloat::Half);
    EXPECT_EQ(c.Remain(), fixfloat::One);
    EXPECT_EQ(c.Progress(), fixfloat::Half);
    // A new duration keeps the fraction: half of 2 s left becomes half of 4 s.
    c.SetDuration(fixfloat(4));
    EXPECT_EQ(c.Remain(), fixfloat(2));
    c.MakeInvalid();
    EXPECT_FALSE(c.Tick());
    Cooltime zero(fixfloat::Zero, false, true);
    zero.SetDuration(fixfloat::One);
    EXPECT_EQ(zero.Remain(), fixfloat::Zero);  // division by a zero duration gives 0
}

TEST(TickCooltime, FiringTicks)
{
    TickCooltime never(0, false, false);
    EXPECT_TRUE(FiringTicks(10, [&] { return never.Tick(); }).empty());
    // Starting run out shifts the series to tick 1; without it the first firing comes after a full
    // period, on tick 3.
    TickCooltime three(3, true, false);
    EXPECT_EQ(FiringTicks(10, [&] { return three.Tick(); }), (std::vector<int32_t>{1, 4, 7, 10}));
    TickCooltime late(3, false, false);
    EXPECT_EQ(FiringTicks(7, [&] { return late.Tick(); }), (std::vector<int32_t>{3, 6}));
    TickCooltime every(0, false, true);
    EXPECT_EQ(FiringTicks(3, [&] { return every.Tick(); }), (std::vector<int32_t>{1, 2, 3}));
    // 300 x 6553 = 1965900, a little under 30 s, because seconds are counted in the same raw tick
    // length.
    EXPECT_EQ(TickCooltime(300, false, false).DurationSec().RawValue(), 1965900);
}

TEST(TimeLimit, OneSecondRunsElevenTicks)
{
    TimeLimit limit(fixfloat::One);
    EXPECT_FALSE(limit.IsEnabled());
    // A limit does not run until Restart. Its Tick is true while time is left, the reverse of the
    // cooltimes, which are true when it runs out.
    EXPECT_FALSE(limit.Tick());
    limit.Restart();
    // Ten ticks leave 6 raw, so the eleventh still counts as running; it uses them up and disables
    // the limit.
    EXPECT_EQ(FiringTicks(15, [&] { return limit.Tick(); }),
              (std::vector<int32_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}));
    EXPECT_FALSE(limit.IsEnabled());
    limit.Restart(fixfloat(2));
    EXPECT_EQ(limit.RemainRatio(), fixfloat::One);
}

TEST(IntervalCheck, RecomputesEveryIntervalStartingWithTheFirstCall)
{
    IntervalCheck<int32_t> check(3);
    int32_t calls = 0;
    std::vector<int32_t> values;
    for (int i = 0; i < 7; ++i)
        values.push_back(check.Check([&] { return ++calls; }));
    // The function runs on calls 1, 4 and 7; the calls between return the stored value.
    EXPECT_EQ(values, (std::vector<int32_t>{1, 1, 1, 2, 2, 2, 3}));
    // Call 8 would otherwise return the stored 3; forcing makes it compute 4.
    check.ForceCheck();
    EXPECT_EQ(check.Check([&] { return ++calls; }), 4);
}

}  // namespace
}  // namespace Torka
