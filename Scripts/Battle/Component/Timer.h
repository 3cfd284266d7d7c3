// A tick-keyed queue of tagged delayed actions on its battle machine's clock (one per player and one
// per actor). Actions due at the same tick run in the order they were added.
#pragma once

#include "Externals/OstrelLib/LFixFloat.h"
#include "Externals/OstrelLib/LSortedList.h"
#include "Externals/OstrelLib/LTuple.h"

#include <cstdint>
#include <functional>

namespace Torka {

class BattleMachine;

class Timer
{
public:
    using Action = std::function<void()>;

    explicit Timer(BattleMachine* machine) : mBM(machine) {}

    // Runs `action` after floor(seconds x 10) ticks, at once when that is 0 or less.
    void Add(OstrelLib::fixfloat seconds, Action action, int32_t tag);
    // Runs `action` after `ticks` ticks, at once when that is 0 or less.
    void Add(int32_t ticks, Action action, int32_t tag);
    // Runs, in tick order, every action whose tick is not after the current tick, and drops it.
    void Tick();
    void Clear() { mQueue.Clear(); }
    // Drops every queued action with that tag.
    void Remove(int32_t tag);

    int Count() const { return mQueue.Count(); }

private:
    BattleMachine* mBM;
    OstrelLib::LSortedList<int32_t, OstrelLib::LTuple<int32_t, Action>> mQueue;  // due tick -> (tag, action)
};

}  // namespace Torka
