// The battle's countdowns, each advanced by an explicit Tick() of its owner once per battle tick: a
// repeating fixed-point countdown (Cooltime), a repeating countdown in whole ticks (TickCooltime), a
// one-shot fixed-point countdown (TimeLimit), a pool of points regenerating one point per period
// (PointCooltime), and a value recomputed every given number of calls (IntervalCheck). Every tick takes
// Const::TickDeltaTime (raw 6553, 6 raw units short of a tenth) off a fixed-point remainder, so a
// period of 1.0 s ends on the 11th tick; the overshoot carries into the next period. This arithmetic is
// part of the lockstep state.
#pragma once

#include "Externals/OstrelLib/LFixFloat.h"

#include <cstdint>
#include <utility>

namespace Torka {

class Cooltime
{
public:
    // A duration of exactly 0 without zeroIsValid becomes -1 (never fires). The remainder starts at 0
    // with clearOnStart (the first Tick fires), else at the duration.
    Cooltime(OstrelLib::fixfloat duration, bool clearOnStart, bool zeroIsValid);

    // False for a negative duration. Otherwise the remainder drops by one tick; when it reaches 0 or
    // below, the duration is added to it (wrapping in 32 bits) and the result is true.
    bool Tick();
    void Restart() { mRemain = mDuration; }
    void Clear() { mRemain = OstrelLib::fixfloat::Zero; }
    void MakeInvalid();

    // 1 - remainder / duration, clamped to 0..1 (a zero duration divides to 0, giving 1).
    OstrelLib::fixfloat Progress() const;
    // remainder = saturate(1 - p) x duration, rounded as a fixed-point product.
    void SetProgress(OstrelLib::fixfloat p);
    // Keeps the elapsed fraction: remainder = clamp(newDuration x remainder / old duration, 0,
    // newDuration); an old duration of 0 gives a remainder of 0.
    void SetDuration(OstrelLib::fixfloat newDuration);
    // floor((duration - remainder + 0.1 s x ticks) / duration): the periods completed within `ticks`
    // more ticks. The sum wraps in 32 bits; a zero duration gives 0.
    int32_t Predict(int32_t ticks) const;

    OstrelLib::fixfloat Duration() const { return mDuration; }
    OstrelLib::fixfloat Remain() const { return mRemain; }

private:
    OstrelLib::fixfloat mRemain;
    OstrelLib::fixfloat mDuration;
};

class TickCooltime
{
public:
    // A duration of 0 without zeroIsValid becomes -1 (never fires); remainder 0 with clearOnStart, else
    // the duration.
    TickCooltime(int32_t duration, bool clearOnStart, bool zeroIsValid);

    // False for a negative duration. Otherwise r = remainder - 1: at 0 or below the remainder becomes the
    // duration and the result is true, else the remainder becomes r. A valid duration of 0 fires on every
    // tick; (3, clearOnStart) fires on ticks 1, 4, 7 ...
    bool Tick();
    void Restart() { mRemain = mDuration; }
    void Restart(int32_t duration) { mRemain = mDuration = duration; }
    void Clear() { mRemain = 0; }
    void MakeInvalid()
    {
        mRemain = 0;
        mDuration = -1;
    }

    int32_t Duration() const { return mDuration; }
    int32_t Remain() const { return mRemain; }
    // duration x Const::SecondPerTick (raw 6553 per tick), wrapping.
    OstrelLib::fixfloat DurationSec() const;

private:
    int32_t mRemain;
    int32_t mDuration;
};

class TimeLimit
{
public:
    // Not running until restarted (remainder 0).
    explicit TimeLimit(OstrelLib::fixfloat duration) : mDuration(duration) {}

    // False, changing nothing, while the remainder is 0 or below; otherwise the remainder drops by one
    // tick and the result is true, also in the tick that takes it to 0 or below. 1.0 s gives 11 trues.
    bool Tick();
    bool IsEnabled() const { return mRemain > OstrelLib::fixfloat::Zero; }
    void Restart() { mRemain = mDuration; }
    void Restart(OstrelLib::fixfloat newDuration) { mRemain = mDuration = newDuration; }
    void Clear() { mRemain = OstrelLib::fixfloat::Zero; }

    OstrelLib::fixfloat Remain() const { return mRemain; }
    OstrelLib::fixfloat Duration() const { return mDuration; }
    // remainder / duration (a zero duration gives 0).
    OstrelLib::fixfloat RemainRatio() const { return mRemain / mDuration; }

private:
    OstrelLib::fixfloat mRemain;
    OstrelLib::fixfloat mDuration;
};

class PointCooltime
{
public:
    PointCooltime(int32_t startPoint, int32_t maxPoint, OstrelLib::fixfloat duration);
    // Assigns points, maximum, original maximum, remainder, duration and original duration again; the
    // paused flag is kept.
    void Set(int32_t startPoint, int32_t maxPoint, OstrelLib::fixfloat duration);

    // 0 (no regeneration) for a duration of 0 or below. The points, unchanged, when full or paused.
    // Otherwise the remainder drops by one tick; at 0 or below one point is added and the duration is
    // added to the remainder (at most one point per tick). Returns the points.
    int32_t Tick();

    bool Check(int32_t n) const { return mPoint >= n; }
    void Consume(int32_t n);
    // points = clamp(points + n, 0, maximum), the sum taken without overflow; reaching the maximum resets
    // the remainder to the full duration.
    void AddPoint(int32_t n);
    // Unclamped.
    void SetPoint(int32_t n) { mPoint = n; }
    void ClearAndPause();
    void Restart();
    // Remainder and duration = newDuration; the originals are kept.
    void Restart(OstrelLib::fixfloat newDuration);
    // A new maximum; points above it are cut to it, which resets the remainder to the full duration.
    void AdjustMaxPoint(int32_t maxPoint);
    // Nothing when the new duration is within 64 raw units of the current one or the current one is 0 or
    // below; otherwise remainder = duration x (remainder / old duration), keeping the fraction to run.
    void AdjustDuration(OstrelLib::fixfloat duration);

    // points + floor((duration - remainder + 0.1 s x ticks) / duration), not clamped to the maximum
    // (0 periods for a zero duration). The sum wraps in 32 bits.
    int32_t PredictAfter(int32_t ticks) const;
    // Seconds until n points: duration x (n - PointF), 0 when that difference is 0 or below.
    OstrelLib::fixfloat PredictTimeForPoint(int32_t n) const;

    int32_t Point() const { return mPoint; }
    int32_t MaxPoint() const { return mMaxPoint; }
    OstrelLib::fixfloat Duration() const { return mDuration; }
    OstrelLib::fixfloat Remain() const { return mRemain; }
    int32_t OrgMaxPoint() const { return mOrgMaxPoint; }
    OstrelLib::fixfloat OrgDuration() const { return mOrgDuration; }
    bool Paused() const { return mPaused; }
    bool IsFull() const { return mPoint == mMaxPoint; }
    // 0 while a point is held, else the remainder.
    OstrelLib::fixfloat RemainForActive() const { return mPoint > 0 ? OstrelLib::fixfloat::Zero : mRemain; }
    // The points plus the charged part of the next one, saturate(1 - remainder / duration), when the
    // duration is above 0; the points alone otherwise (points as a fixed-point value, wrapping).
    OstrelLib::fixfloat PointF() const;
    // saturate(PointF / maximum), the fixed-point value divided by the integer (0 for a zero maximum).
    OstrelLib::fixfloat Ratio() const { return (PointF() / mMaxPoint).Saturate(); }

private:
    OstrelLib::fixfloat mRemain;
    OstrelLib::fixfloat mDuration;
    int32_t mPoint = 0;
    int32_t mMaxPoint = 0;
    int32_t mOrgMaxPoint = 0;
    OstrelLib::fixfloat mOrgDuration;
    bool mPaused = false;
};

// A value recomputed every `intervalTick` calls of Check, the first call included.
template <class T> class IntervalCheck
{
public:
    explicit IntervalCheck(int32_t intervalTick) : mDuration(intervalTick) {}

    // remainder - 1; below 1 the value is recomputed with checkAction and the remainder reset to the
    // interval. Returns the cached value.
    template <class F> const T& Check(F&& checkAction)
    {
        --mRemain;
        if (mRemain < 1) {
            mLastValue = std::forward<F>(checkAction)();
            mRemain = mDuration;
        }
        return mLastValue;
    }
    void ForceCheck() { mRemain = 0; }
    const T& Value() const { return mLastValue; }

private:
    T mLastValue{};
    int32_t mRemain = 0;
    int32_t mDuration;
};

}  // namespace Torka
