/*
 * Implements the countdowns as a remainder that falls toward zero, with elapsed time derived as
 * duration minus remainder. Repeating fixed-point clocks add the duration to the remainder instead
 * of assigning it, which carries the overshoot forward. The prediction methods share one formula
 * and change no state. Duration changes rescale the remainder, so progress made so far survives.
 */
#include "Scripts/Battle/Cooltime.h"

#include "Externals/OstrelLib/LFixMath.h"
#include "Scripts/Battle/Const.h"

#include <algorithm>

namespace Torka {

using OstrelLib::fixfloat;

namespace {
// floor((duration - remain + 0.1 s x ticks) / duration), every step in fixed point.
int32_t PeriodsWithin(fixfloat duration, fixfloat remain, int32_t ticks)
{
    // With a full 1.0 s to run, 10 ticks give 65530 / 65536 and so 0 periods; 11 ticks give 1,
    // matching Tick().
    return ((duration - remain + Const::TickDeltaTime * ticks) / duration).Floor();
}
}  // namespace

Cooltime::Cooltime(fixfloat duration, bool clearOnStart, bool zeroIsValid)
    : mDuration(duration.IsZero() && !zeroIsValid ? fixfloat(-1) : duration)
{
    mRemain = clearOnStart ? fixfloat::Zero : mDuration;
}

bool Cooltime::Tick()
{
    if (mDuration < fixfloat::Zero)
        return false;
    mRemain -= Const::TickDeltaTime;
    if (mRemain > fixfloat::Zero)
        return false;
    // For 1.0 s the 11th tick leaves raw -6547, which becomes 58989, so the next period ends after
    // 10 ticks.
    mRemain += mDuration;
    return true;
}

void Cooltime::MakeInvalid()
{
    mDuration = fixfloat(-1);
    // With a remainder of 0, Progress() reads 1 on an invalid countdown.
    mRemain = fixfloat::Zero;
}

fixfloat Cooltime::Progress() const
{
    return (fixfloat::One - mRemain / mDuration).Clamp(fixfloat::Zero, fixfloat::One);
}

void Cooltime::SetProgress(fixfloat p)
{
    mRemain = (fixfloat::One - p).Saturate() * mDuration;
}

void Cooltime::SetDuration(fixfloat newDuration)
{
    // Needs the old duration, so it comes before the assignment: 3 s left of 4 becomes 1.5 s left
    // of 2.
    mRemain = (newDuration * mRemain / mDuration).Clamp(fixfloat::Zero, newDuration);
    mDuration = newDuration;
}

int32_t Cooltime::Predict(int32_t ticks) const
{
    return PeriodsWithin(mDuration, mRemain, ticks);
}

TickCooltime::TickCooltime(int32_t duration, bool clearOnStart, bool zeroIsValid)
    : mDuration(duration == 0 && !zeroIsValid ? -1 : duration)
{
    mRemain = clearOnStart ? 0 : mDuration;
}

bool TickCooltime::Tick()
{
    if (mDuration < 0)
        return false;
    const int32_t r = mRemain <= 0 ? 0 : mRemain - 1;  // r <= 0 either way; no wrap below INT32_MIN
    if (r <= 0) {
        // Whole ticks leave no overshoot to carry: a duration of 3 without clearOnStart fires on
        // ticks 3, 6, 9.
        mRemain = mDuration;
        return true;
    }
    mRemain = r;
    return false;
}

fixfloat TickCooltime::DurationSec() const
{
    return Const::SecondPerTick * mDuration;
}

bool TimeLimit::Tick()
{
    // Testing before subtracting makes the expiring tick still return true, although IsEnabled()
    // is already false after it.
    if (mRemain <= fixfloat::Zero)
        return false;
    mRemain -= Const::TickDeltaTime;
    return true;
}

PointCooltime::PointCooltime(int32_t startPoint, int32_t maxPoint, fixfloat duration)
{
    Set(startPoint, maxPoint, duration);
}

void PointCooltime::Set(int32_t startPoint, int32_t maxPoint, fixfloat duration)
{
    mPoint = startPoint;
    mMaxPoint = mOrgMaxPoint = maxPoint;
    mRemain = mDuration = mOrgDuration = duration;
}

int32_t PointCooltime::Tick()
{
    // This 0 isn't the point count; points already held remain and can still be read with Point().
    if (mDuration <= fixfloat::Zero)
        return 0;
    if (mPoint >= mMaxPoint || mPaused)
        return mPoint;
    mRemain -= Const::TickDeltaTime;
    if (mRemain <= fixfloat::Zero) {
        ++mPoint;
        mRemain += mDuration;
    }
    return mPoint;
}

void PointCooltime::Consume(int32_t n)
{
    // Negating in 64 bits keeps INT32_MIN from overflowing. Nothing checks that enough points are
    // held: consuming 5 of 3 leaves 0.
    AddPoint(static_cast<int32_t>(std::clamp<int64_t>(-int64_t{n}, INT32_MIN, INT32_MAX)));
}

void PointCooltime::AddPoint(int32_t n)
{
    const int64_t sum = int64_t{mPoint} + n;
    // The lower bound is tested first, so a negative maximum gives 0 for a negative sum, else the maximum.
    mPoint = sum < 0 ? 0 : (sum > mMaxPoint ? mMaxPoint : static_cast<int32_t>(sum));
    // Drops any partial charge: at 9 of 10 points, adding 3 gives 10 and a full period to run.
    if (mPoint == mMaxPoint)
        mRemain = mDuration;
}

void PointCooltime::ClearAndPause()
{
    // Regeneration stays off until one of the Restart overloads clears the flag; Set() doesn't.
    mPaused = true;
    mPoint = 0;
    mRemain = mDuration;
}

void PointCooltime::Restart()
{
    mPoint = 0;
    mPaused = false;
    mRemain = mDuration;
}

void PointCooltime::Restart(fixfloat newDuration)
{
    mRemain = mDuration = newDuration;
    mPoint = 0;
    mPaused = false;
}

void PointCooltime::AdjustMaxPoint(int32_t maxPoint)
{
    if (maxPoint == mMaxPoint)
        return;
    mMaxPoint = maxPoint;
    if (mPoint > mMaxPoint) {
        mPoint = mMaxPoint;
        mRemain = mDuration;
    }
}

void PointCooltime::AdjustDuration(fixfloat duration)
{
    // A clock whose duration is 0 can't be revived here; that takes Set() or Restart(newDuration).
    if (OstrelLib::LFixMath::IsSame(duration, mDuration) || mDuration <= fixfloat::Zero)
        return;
    // With 4 s left of 10, a new duration of 5 leaves 2 s.
    mRemain = duration * (mRemain / mDuration);
    mDuration = duration;
}

int32_t PointCooltime::PredictAfter(int32_t ticks) const
{
    // Adding as unsigned makes an overflowing sum wrap instead of being undefined. The paused flag
    // is ignored.
    return static_cast<int32_t>(static_cast<uint32_t>(mPoint) +
                                static_cast<uint32_t>(PeriodsWithin(mDuration, mRemain, ticks)));
}

fixfloat PointCooltime::PredictTimeForPoint(int32_t n) const
{
    // With 3.5 points and a 2 s period, 5 points are 3 s away.
    const fixfloat d = fixfloat(n) - PointF();
    return d <= fixfloat::Zero ? fixfloat::Zero : mDuration * d;
}

fixfloat PointCooltime::PointF() const
{
    if (mDuration <= fixfloat::Zero)
        return fixfloat(mPoint);
    // Tick() keeps the overshoot when it adds the last point, so this can read slightly above the
    // maximum.
    return fixfloat(mPoint) + (fixfloat::One - mRemain / mDuration).Saturate();
}

}  // namespace Torka
