/*
 * Runs timers and small animations as coroutines on a host component, with at most one tracked by
 * each handle. The member operations build a routine with the static function of the same name and
 * pass it to Start, which stops the previous routine first. The builders advance by adding up
 * frame deltas or by yielding waits, and call the supplied actions from inside their steps. Their
 * parameters are taken by value because the coroutine must still own them after it has been
 * suspended.
 */
#include "Externals/OstrelLib/Engine/LRoutine.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LMath.h"
#include "Host/SceneObject.h"
#include "Host/World.h"

#include <limits>

namespace OstrelLib::Engine {

namespace {

float FrameDelta(bool unscaled)
{
    const Host::World& world = Host::World::Current();
    return unscaled ? world.UnscaledDeltaTime() : world.DeltaTime();
}

}  // namespace

void LRoutine::Start(Host::Component* behavior, Host::Routine routine)
{
    // Stopping comes before the host check, so a null or inactive host still ends the routine that
    // ran before.
    Stop();
    if (behavior == nullptr || !behavior->Owner().ActiveSelf())
        return;
    mBehavior = behavior;
    mRoutine = behavior->StartRoutine(std::move(routine));
}

void LRoutine::Stop()
{
    if (mRoutine == 0)
        return;
    // A destroyed host yields null here; then there is nothing to cancel and only the id is reset.
    if (Host::Component* behavior = mBehavior.Get(); behavior != nullptr)
        behavior->StopRoutine(mRoutine);
    mRoutine = 0;
}

void LRoutine::DelayedCall(Host::Component* behavior, float delay, Action action)
{
    if (delay <= 0) {
        if (action)
            action();
        return;
    }
    Start(behavior, _DelayedCall(delay, std::move(action)));
}

void LRoutine::PostCall(Host::Component* behavior, Action action)
{
    // The integer first argument selects the static builder, not this member again.
    Start(behavior, PostCall(1, std::move(action)));
}

void LRoutine::PostCall(Host::Component* behavior, int32_t postTick, Action action)
{
    Start(behavior, PostCall(postTick < 2 ? 1 : postTick, std::move(action)));
}

void LRoutine::FloatLerp(Host::Component* m, float start, float end, float duration, FloatAction action,
                         Action onFinish, bool unscaleDelta)
{
    if (m == nullptr)
        throw NullReferenceError("LRoutine.FloatLerp needs a host component");
    // Returning before Start leaves a routine already running on this handle untouched.
    if (!m->ActiveAndEnabled())
        return;
    Start(m, FloatLerp(start, end, duration, std::move(action), std::move(onFinish), unscaleDelta));
}

void LRoutine::FloatLerp(Host::Component* m, std::vector<float> phaseDurations, PhaseAction action,
                         Action onFinish, bool unscaleDelta)
{
    // No check of the host is made here, unlike the overload above: Start stops the old routine
    // and then tests only for null and the object's own active flag.
    Start(m, FloatLerp(std::move(phaseDurations), std::move(action), std::move(onFinish), unscaleDelta));
}

void LRoutine::Fading(Host::Component* m, float fadeTime, FloatAction action, Action onMiddle,
                      Action onFinish)
{
    Start(m, Fading(fadeTime, std::move(action), std::move(onMiddle), std::move(onFinish)));
}

void LRoutine::Iterate(Host::Component* m, int32_t count, IndexAction action)
{
    Start(m, Iterate(count, std::move(action)));
}

void LRoutine::Iterate(Host::Component* m, int32_t count, float interval, IndexAction action)
{
    Start(m, Iterate(count, interval, std::move(action)));
}

void LRoutine::Loop(Host::Component* m, float duration, int32_t maxCount, bool pingPong, FloatAction action,
                    Action onFinish)
{
    Start(m, Loop(duration, maxCount, pingPong, std::move(action), std::move(onFinish)));
}

Host::Routine LRoutine::_DelayedCall(float delay, Action action)
{
    if (delay > 0)
        co_yield Host::Wait::Seconds(delay);  // a wait of its own, not the shared one
    if (action)
        action();
}

Host::Routine LRoutine::PostCall(int32_t postTick, Action action)
{
    for (int32_t i = 0;; ++i) {
        // The count is tested before yielding, so a postTick of 1 yields once and calls the action
        // in the second step, while 0 calls it in the first.
        if (i >= postTick) {
            if (action)
                action();
            co_return;
        }
        co_yield nullptr;
    }
}

Host::Routine LRoutine::FloatLerp(float start, float end, float duration, FloatAction action, Action onFinish,
                                  bool unscaleDelta)
{
    // The first value already includes the delta of the frame in which the routine starts.
    float elapsed = 0;
    for (;;) {
        elapsed += FrameDelta(unscaleDelta);
        // A duration of zero or less jumps straight to the end value and avoids the division. With
        // start 0, end 10, duration 1 and frames of 0.25 s, the action receives 2.5, 5, 7.5 and
        // 10.
        const float t = duration <= 0 ? 1.0f : LMath::Saturate(elapsed / duration);
        if (action)
            action(start + t * (end - start));
        // The exact comparison relies on the clamp giving exactly 1, so the end value has been
        // delivered before the routine finishes.
        if (t == 1.0f)
            break;
        co_yield nullptr;
    }
    if (onFinish)
        onFinish();
}

Host::Routine LRoutine::FloatLerp(std::vector<float> phaseDurations, PhaseAction action, Action onFinish,
                                  bool unscaleDelta)
{
    // With phases of 1 and 0.5 s and frames of 0.25 s, phase 0 reports 0.25, 0.5, 0.75 and 1, and
    // phase 1 reports 0.5 in that same step and 1 in the next. An empty list goes directly to
    // onFinish.
    for (std::size_t index = 0; index < phaseDurations.size(); ++index) {
        const float duration = phaseDurations[index];
        float elapsed = 0;
        for (;;) {
            // The next phase begins in the step in which this one reaches 1, adding that frame's delta again.
            elapsed += FrameDelta(unscaleDelta);
            const float t = duration <= 0 ? 1.0f : LMath::Saturate(elapsed / duration);
            if (action)
                action(static_cast<int32_t>(index), t);
            if (t == 1.0f)
                break;
            co_yield nullptr;
        }
    }
    if (onFinish)
        onFinish();
}

Host::Routine LRoutine::Fading(float fadeTime, FloatAction action, Action onMiddle, Action onFinish)
{
    // Not a coroutine itself: it returns a two-phase FloatLerp whose callback turns the second
    // phase into the fall.
    return FloatLerp(
        std::vector<float>{fadeTime, fadeTime},
        [action = std::move(action), onMiddle = std::move(onMiddle)](int32_t phase, float t) mutable {
            if (phase == 0) {
                if (action)
                    action(t);
                return;
            }
            // The first call of phase 1 comes after the value 1 has been delivered and before the
            // first falling value. The exchange empties onMiddle before running it, so later
            // frames of the phase skip it.
            if (onMiddle)
                std::exchange(onMiddle, {})();
            if (action)
                action(1.0f - t);
        },
        std::move(onFinish), false);
}

Host::Routine LRoutine::Iterate(int32_t count, IndexAction action)
{
    for (int32_t i = 0; i < count; ++i) {
        if (action)
            action(i);
        co_yield nullptr;
    }
}

Host::Routine LRoutine::Iterate(int32_t count, float interval, IndexAction action)
{
    for (int32_t i = 0; i < count; ++i) {
        if (action)
            action(i);
        // The wait also follows the last item: three items 0.5 s apart are called at about 0, 0.5
        // and 1 s, and the routine ends at about 1.5 s.
        co_yield Host::Wait::Seconds(interval);  // a wait of its own each time
    }
}

Host::Routine LRoutine::Loop(float duration, int32_t maxCount, bool pingPong, FloatAction action,
                             Action onFinish)
{
    if (maxCount == 0)
        maxCount = std::numeric_limits<int32_t>::max();
    float elapsed = 0;
    for (;;) {
        elapsed += FrameDelta(false);
        const float x = elapsed / duration;
        // The whole part counts finished cycles and the rest is the position in the current one.
        // With a duration of 2 and 2.5 s elapsed, x is 1.25, n is 1 and f is 0.25, or 0.75 with
        // pingPong because the cycle is odd.
        const int32_t n = LMath::Floor(x);
        float f = x - static_cast<float>(n);
        if (pingPong && (n & 1) != 0)
            f = 1.0f - f;
        if (action)
            action(f);
        if (n >= maxCount)
            break;
        co_yield nullptr;
    }
    if (onFinish)
        onFinish();
}

}  // namespace OstrelLib::Engine
