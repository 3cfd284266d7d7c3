#include "Scripts/Battle/Component/Timer.h"

#include "Scripts/Battle/BattleMachine.h"
#include "Scripts/Battle/BattleUtil.h"

namespace Torka {

void Timer::Add(OstrelLib::fixfloat seconds, Action action, int32_t tag)
{
    Add(BattleUtil::SecondToTick(seconds), std::move(action), tag);
}

void Timer::Add(int32_t ticks, Action action, int32_t tag)
{
    if (ticks <= 0) {
        action();
        return;
    }
    const auto due =
        static_cast<int32_t>(static_cast<uint32_t>(mBM->CurrentTick()) + static_cast<uint32_t>(ticks));
    mQueue.Add(due, OstrelLib::LTuple<int32_t, Action>(tag, std::move(action)));
}

void Timer::Tick()
{
    // Each due action leaves the queue before it runs, so that an action may add entries (always at a
    // later tick) or remove entries, its own tag included, without another due entry being lost.
    while (mQueue.Count() > 0 && mQueue.GetKeyAt(0) <= mBM->CurrentTick()) {
        Action action = mQueue.GetValueAt(0).Item2;
        mQueue.RemoveAt(0);
        action();
    }
}

void Timer::Remove(int32_t tag)
{
    for (int i = mQueue.Count() - 1; i >= 0; --i) {
        if (mQueue.GetValueAt(i).Item1 == tag)
            mQueue.RemoveAt(i);
    }
}

}  // namespace Torka
