// The handle of at most one running routine on a host component, with builders for the common timers
// and small animations. A value type: callers keep one field per timer and call its operations in place;
// starting always stops the routine the handle ran before. A routine that ends by itself, or that its
// host's deactivation or destruction ends, leaves the handle set (IsStopped false) until Stop or the next
// start.
#pragma once

#include <cstdint>
#include <functional>
#include <iterator>
#include <ranges>
#include <utility>
#include <vector>

#include "Host/Component.h"
#include "Host/Object.h"
#include "Host/Routine.h"

namespace OstrelLib::Engine {

class LRoutine
{
public:
    using Action = std::function<void()>;
    using FloatAction = std::function<void(float)>;
    using PhaseAction = std::function<void(int32_t, float)>;
    using IndexAction = std::function<void(int32_t)>;

    // Stops the handle's routine; then, when the host exists, is not destroyed and its object's own
    // active flag is set (parents not consulted), starts `routine` on it. Otherwise the routine never
    // runs and the handle stays stopped.
    void Start(Host::Component* behavior, Host::Routine routine);
    // Cancels the routine's remaining steps; the host is kept.
    void Stop();
    bool IsStopped() const { return mRoutine == 0; }

    // delay <= 0: calls action now and leaves the handle as it was; otherwise starts a routine that
    // calls it after delay seconds of scaled time.
    void DelayedCall(Host::Component* behavior, float delay, Action action);
    // Calls action in the next frame.
    void PostCall(Host::Component* behavior, Action action);
    // Calls action postTick frames from now; fewer than 2 count as 1.
    void PostCall(Host::Component* behavior, int32_t postTick, Action action);
    // Only when m is enabled on an object active in the hierarchy (else nothing at all happens):
    // interpolates from start to end over duration seconds. A missing host is a NullReferenceError.
    void FloatLerp(Host::Component* m, float start, float end, float duration, FloatAction action,
                   Action onFinish = {}, bool unscaleDelta = false);
    // One interpolation of t from 0 to 1 per phase duration, one after the other.
    void FloatLerp(Host::Component* m, std::vector<float> phaseDurations, PhaseAction action,
                   Action onFinish = {}, bool unscaleDelta = false);
    // A rise over fadeTime and a fall over fadeTime, onMiddle once between them.
    void Fading(Host::Component* m, float fadeTime, FloatAction action, Action onMiddle = {},
                Action onFinish = {});
    // action(0) .. action(count - 1), one per frame, or interval seconds apart.
    void Iterate(Host::Component* m, int32_t count, IndexAction action);
    void Iterate(Host::Component* m, int32_t count, float interval, IndexAction action);
    // action(element) for each element of the sequence (held by the routine), one per frame.
    template <std::ranges::range Sequence, class F>
    void Iterate(Host::Component* m, Sequence sequence, F action)
    {
        Start(m, Iterate(std::move(sequence), std::move(action)));
    }
    // The fraction of each cycle of duration seconds (reversed on odd cycles with pingPong) until
    // maxCount cycles have passed (0: no limit).
    void Loop(Host::Component* m, float duration, int32_t maxCount, bool pingPong, FloatAction action,
              Action onFinish = {});

    // The same routines, unstarted.
    static Host::Routine PostCall(int32_t postTick, Action action);
    static Host::Routine FloatLerp(float start, float end, float duration, FloatAction action,
                                   Action onFinish = {}, bool unscaleDelta = false);
    static Host::Routine FloatLerp(std::vector<float> phaseDurations, PhaseAction action,
                                   Action onFinish = {}, bool unscaleDelta = false);
    static Host::Routine Iterate(int32_t count, IndexAction action);
    static Host::Routine Iterate(int32_t count, float interval, IndexAction action);
    // The enumerator is taken at the first step and released at the end or when the routine is dropped.
    template <std::ranges::range Sequence, class F> static Host::Routine Iterate(Sequence sequence, F action)
    {
        auto it = std::ranges::begin(sequence);
        const auto end = std::ranges::end(sequence);
        for (; it != end; ++it) {
            action(*it);
            co_yield nullptr;
        }
    }
    static Host::Routine Fading(float fadeTime, FloatAction action, Action onMiddle = {},
                                Action onFinish = {});
    static Host::Routine Loop(float duration, int32_t maxCount, bool pingPong, FloatAction action,
                              Action onFinish = {});

private:
    static Host::Routine _DelayedCall(float delay, Action action);

    Host::Ref<Host::Component> mBehavior;
    Host::RoutineId mRoutine = 0;
};

}  // namespace OstrelLib::Engine
