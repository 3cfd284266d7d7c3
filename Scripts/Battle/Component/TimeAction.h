// An actor's queue of timed steps that run one after another: only the first step advances, so an
// actor's busy phases (appearance, prepared attacks, spawn actions, weapon mounting) never overlap, and
// the actor counts as busy while any step is queued.
#pragma once

#include "Externals/OstrelLib/LFixFloat.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Torka {

class TimeAction
{
public:
    using Action = std::function<void()>;
    // A scripted step's waits: each call yields the next wait in seconds, or nothing once it has ended.
    using WaitSequence = std::function<std::optional<OstrelLib::fixfloat>()>;

    class Entry
    {
    public:
        Entry(OstrelLib::fixfloat remain, Action onEnter, Action onFinish, WaitSequence waitSequence,
              int32_t tag)
            : mRemain(remain), mOnEnter(std::move(onEnter)), mOnFinish(std::move(onFinish)),
              mWaitSequence(std::move(waitSequence)), mTag(tag)
        {
        }

        // One tick of the step: 0.1 s (raw 6553) off the remaining time, the enter action on the first
        // tick, then, once the time is used up, the next wait of the sequence or else the finish action.
        // True when the step is over.
        bool Tick();
        // Whether the step carries `tag`; its finish action runs first when it does and callOnFinish is set.
        bool Remove(int32_t tag, bool callOnFinish);

        OstrelLib::fixfloat Remain() const { return mRemain; }
        int32_t Tag() const { return mTag; }

    private:
        OstrelLib::fixfloat mRemain;
        Action mOnEnter;
        Action mOnFinish;
        WaitSequence mWaitSequence;
        int32_t mTag;
    };

    // Appends a plain step of `duration` seconds. Both actions may be empty.
    void Add(OstrelLib::fixfloat duration, Action onEnter, Action onFinish, int32_t tag);
    // Appends a scripted step that starts with no time left, so its first tick asks the sequence.
    void Add(WaitSequence waitSequence, int32_t tag);
    // Advances the first step and drops it once it is over.
    void Tick();
    // Removes every step with the tag, walking from the last to the first, running each finish action
    // first when asked. Tag 0 (untagged) removes nothing.
    void Remove(int32_t tag, bool callOnFinish);
    void Clear() { mEntries.clear(); }

    bool HaveAction() const { return !mEntries.empty(); }
    int32_t Count() const { return static_cast<int32_t>(mEntries.size()); }
    // The step at a queue position (0 = the running one). OutOfRangeError outside the queue.
    const Entry& At(int32_t index) const;

private:
    // Shared so that a step stays alive while its own action removes it from the queue.
    std::vector<std::shared_ptr<Entry>> mEntries;
};

}  // namespace Torka
