/*
 * Advances floats and vectors by elapsed time, dividing accumulated time by the duration,
 * saturating that ratio and interpolating between stored endpoints. The callback-driven float
 * mover compares a move serial taken before a callback with the one after it, so ending an old
 * move does not stop one the callback started. The plain interpolator uses a flag for its running
 * state, while the vector mover counts as running for as long as it holds its value callback.
 */
#include "Externals/OstrelLib/LFloatLerp.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LMath.h"

#include <utility>

namespace OstrelLib {

LFloatLerp::LFloatLerp(Action action) : mAction(std::move(action)) {}

void LFloatLerp::Report(float value)
{
    if (!mAction) {
        throw NullReferenceError("LFloatLerp: no value callback");
    }
    mAction(value);
}

void LFloatLerp::FinishUnlessRestarted(uint32_t serial)
{
    // A LerpTo made from inside a callback is a new move that must keep running.
    if (mMoveSerial == serial) {
        mDuration = 0.0f;
    }
}

void LFloatLerp::SetValue(float value)
{
    if (value == mValue) {
        return;
    }
    mValue = value;
    // Taken before Report, because the callback may call LerpTo and raise the serial; cancelling
    // afterwards without this check would kill that new move.
    const uint32_t serial = mMoveSerial;
    Report(value);
    FinishUnlessRestarted(serial);
}

void LFloatLerp::LerpTo(float end, float duration, Arrival onArrive)
{
    if (duration <= 0.0f) {
        mValue = end;
        const uint32_t serial = mMoveSerial;
        Report(end);
        if (onArrive) {
            onArrive();
        }
        FinishUnlessRestarted(serial);
        return;
    }
    // Only timed moves raise the serial; the immediate branch above leaves it alone, so its
    // FinishUnlessRestarted also ends a move already running.
    ++mMoveSerial;
    mOnArrive = std::move(onArrive);
    mStart = mValue;
    mEnd = end;
    mDuration = duration;
    mElapsed = 0.0f;
}

void LFloatLerp::Tick(float deltaTime)
{
    // Also keeps the division below away from a zero duration.
    if (mDuration == 0.0f) {
        return;
    }
    mElapsed += deltaTime;
    const float t = LMath::Saturate(mElapsed / mDuration);
    mValue = LMath::Lerp(mStart, mEnd, t);
    Report(mValue);
    // Tested after Report: a timed LerpTo made there has reset mElapsed to 0, so the replaced
    // move's arrival is not run.
    if (mDuration <= mElapsed) {
        const uint32_t serial = mMoveSerial;
        if (mOnArrive) {
            // A copy: the callback may replace mOnArrive with a new LerpTo.
            const Arrival onArrive = mOnArrive;
            onArrive();
        }
        FinishUnlessRestarted(serial);
    }
}

void LFloatInterpolator::SetDest(float dest, float duration)
{
    if (duration > 0.0f && dest != mValue) {
        mStart = mValue;
        mDest = dest;
        mDuration = duration;
        mElapsed = 0.0f;
        mNeedTick = true;
    } else {
        mNeedTick = false;
        mValue = dest;
    }
}

float LFloatInterpolator::Tick(float deltaTime)
{
    if (!mNeedTick) {
        return mValue;
    }
    mElapsed += deltaTime;
    // With duration 2, elapsed 1.5 and a step of 1, the ratio 1.25 saturates to 1 and the move
    // ends on this call.
    const float t = LMath::Saturate(mElapsed / mDuration);
    if (t == 1.0f) {
        mNeedTick = false;
    }
    mValue = LMath::Lerp(mStart, mDest, t);
    return mValue;
}

LVectorLerp::LVectorLerp(const LVector3& start, const LVector3& end, float duration, Action action,
                         Finish onFinish)
{
    if (duration <= 0.0f) {
        if (!action) {
            throw NullReferenceError("LVectorLerp: no value callback");
        }
        action(end, 1.0f);
        if (onFinish) {
            onFinish();
        }
        // mAction is still empty here, which is what makes Finished() true from the start.
        return;
    }
    mStart = start;
    mEnd = end;
    mDuration = duration;
    mAction = std::move(action);
    mFinish = std::move(onFinish);
    mValue = start;
    mElapsed = 0.0f;
}

bool LVectorLerp::Tick(float deltaTime)
{
    if (Finished()) {
        return true;
    }
    mElapsed += deltaTime;
    const float t = LMath::Saturate(mElapsed / mDuration);
    mValue = LVector3::Lerp(mStart, mEnd, t);
    mAction(mValue, t);
    if (t == 1.0f) {
        if (mFinish) {
            mFinish();
        }
        // Dropped only after mFinish returns, so Finished() is still false inside that callback.
        mAction = nullptr;
        return true;
    }
    return false;
}

}  // namespace OstrelLib
