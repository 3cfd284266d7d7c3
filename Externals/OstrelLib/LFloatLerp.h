// Interpolators driven by their owner with the frame's elapsed time, in 32-bit floats. None of them
// touches the battle simulation.
#pragma once

#include "Externals/OstrelLib/LVector.h"

#include <cstdint>
#include <functional>

namespace OstrelLib {

// Moves a float from its current value to a target over a duration and reports every new value to the
// value callback. Owners call Tick(deltaTime) once per frame.
class LFloatLerp
{
public:
    using Action = std::function<void(float)>;
    using Arrival = std::function<void()>;

    // Value 0, not moving. Reporting with an empty action raises NullReferenceError.
    explicit LFloatLerp(Action action);

    float Value() const { return mValue; }
    // A different value is taken at once and reported, and a running move is cancelled; the value it
    // already has changes nothing.
    void SetValue(float value);
    bool Finished() const { return mDuration == 0.0f; }

    // Moves from the current value to end over duration seconds; onArrive (may be empty) runs when the
    // move lands. A duration <= 0 takes and reports end at once, then calls onArrive. A LerpTo while a
    // move runs starts over from the current value; one made from inside a callback keeps running.
    void LerpTo(float end, float duration, Arrival onArrive = nullptr);
    // Advances a running move: value = Lerp(start, end, Saturate(elapsed / duration)), reported; on
    // arrival (duration <= elapsed) onArrive runs and the move ends.
    void Tick(float deltaTime);
    // Ends the move; the value stays where it is.
    void Cancel() { mDuration = 0.0f; }

private:
    void Report(float value);
    // Ends the move unless a callback started a new one since `serial` was taken.
    void FinishUnlessRestarted(uint32_t serial);

    float mStart = 0.0f;
    float mEnd = 0.0f;
    float mValue = 0.0f;
    float mDuration = 0.0f;  // 0: finished
    float mElapsed = 0.0f;
    Action mAction;
    Arrival mOnArrive;
    uint32_t mMoveSerial = 0;  // counts the moves LerpTo started
};

// Moves a float to a destination over a duration without callbacks; Tick returns the value.
class LFloatInterpolator
{
public:
    explicit LFloatInterpolator(float initValue) : mValue(initValue) {}

    float Value() const { return mValue; }
    bool Arrived() const { return !mNeedTick; }
    // Starts a move when duration > 0 and dest differs from the value; otherwise stops and takes dest.
    void SetDest(float dest, float duration);
    // Advances a running move by deltaTime and returns the value; it ends when the ratio reaches 1.
    float Tick(float deltaTime);
    // Ends the move where it is.
    void Stop() { mNeedTick = false; }

private:
    float mStart = 0.0f;
    float mDest = 0.0f;
    float mDuration = 0.0f;
    float mElapsed = 0.0f;
    float mValue = 0.0f;
    bool mNeedTick = false;
};

// Moves an LVector3 once from start to end, reporting (value, ratio) on every Tick.
class LVectorLerp
{
public:
    using Action = std::function<void(const LVector3&, float)>;
    using Finish = std::function<void()>;

    // A duration <= 0 reports (end, 1), calls onFinish and is finished from the start (Value stays
    // (0, 0, 0)). Reporting with an empty action raises NullReferenceError.
    LVectorLerp(const LVector3& start, const LVector3& end, float duration, Action action, Finish onFinish);

    const LVector3& Value() const { return mValue; }
    bool Finished() const { return !mAction; }
    // Advances by deltaTime and reports; true once finished (the ratio reached 1).
    bool Tick(float deltaTime);

private:
    LVector3 mStart;
    LVector3 mEnd;
    float mDuration = 0.0f;
    Action mAction;
    Finish mFinish;
    LVector3 mValue;
    float mElapsed = 0.0f;
};

}  // namespace OstrelLib
