#include "Scripts/Battle/Component/TimeAction.h"

#include "Externals/OstrelLib/LErrors.h"
#include "Scripts/Battle/Const.h"

#include <algorithm>
#include <string>

namespace Torka {

using OstrelLib::fixfloat;

bool TimeAction::Entry::Tick()
{
    mRemain -= Const::TickDeltaTime;
    if (mOnEnter) {
        // Taken out before it runs, so that it runs once even if it adds steps.
        Action onEnter = std::move(mOnEnter);
        mOnEnter = nullptr;
        onEnter();
    }
    if (mRemain > fixfloat::Zero)
        return false;
    if (mWaitSequence) {
        if (const std::optional<fixfloat> wait = mWaitSequence()) {
            mRemain += *wait;
            return false;
        }
    }
    if (mOnFinish) {
        Action onFinish = std::move(mOnFinish);
        mOnFinish = nullptr;
        onFinish();
    }
    return true;
}

bool TimeAction::Entry::Remove(int32_t tag, bool callOnFinish)
{
    if (mTag != tag)
        return false;
    if (callOnFinish && mOnFinish) {
        Action onFinish = std::move(mOnFinish);
        mOnFinish = nullptr;
        onFinish();
    }
    return true;
}

void TimeAction::Add(fixfloat duration, Action onEnter, Action onFinish, int32_t tag)
{
    mEntries.push_back(
        std::make_shared<Entry>(duration, std::move(onEnter), std::move(onFinish), nullptr, tag));
}

void TimeAction::Add(WaitSequence waitSequence, int32_t tag)
{
    mEntries.push_back(
        std::make_shared<Entry>(fixfloat::Zero, nullptr, nullptr, std::move(waitSequence), tag));
}

void TimeAction::Tick()
{
    if (mEntries.empty())
        return;
    // The head is held here, and is looked up again when it ends: its own actions may add steps or
    // remove it, and then the step behind it must not be dropped in its place.
    const std::shared_ptr<Entry> head = mEntries.front();
    if (!head->Tick())
        return;
    const auto found = std::find(mEntries.begin(), mEntries.end(), head);
    if (found != mEntries.end())
        mEntries.erase(found);
}

void TimeAction::Remove(int32_t tag, bool callOnFinish)
{
    if (tag == 0)
        return;
    for (std::size_t i = mEntries.size(); i-- > 0;) {
        if (i >= mEntries.size())
            continue;  // a finish action shortened the queue
        const std::shared_ptr<Entry> entry = mEntries[i];
        if (!entry->Remove(tag, callOnFinish))
            continue;
        const auto found = std::find(mEntries.begin(), mEntries.end(), entry);
        if (found != mEntries.end())
            mEntries.erase(found);
    }
}

const TimeAction::Entry& TimeAction::At(int32_t index) const
{
    if (index < 0 || index >= Count())
        throw OstrelLib::OutOfRangeError("TimeAction.At: no step at " + std::to_string(index) + " of " +
                                         std::to_string(Count()));
    return *mEntries[static_cast<std::size_t>(index)];
}

}  // namespace Torka
