#include "Server/WrongKeyLimit.h"

#include <iterator>
#include <utility>

namespace TorkaServer {

WrongKeyLimit::WrongKeyLimit(ClockFn now) : mNow(std::move(now)) {}

// Forgets the windows that have passed, so that the map holds only sessions of the last minute.
void WrongKeyLimit::DropPassed(double now)
{
    for (auto it = mWindows.begin(); it != mWindows.end();)
        it = now - it->second.Start >= WindowSeconds ? mWindows.erase(it) : std::next(it);
}

bool WrongKeyLimit::Attempt(const std::string& sessionId)
{
    std::lock_guard lock(mMutex);
    const double now = mNow();
    DropPassed(now);
    const auto [it, fresh] = mWindows.try_emplace(sessionId, Window{now, 0});
    if (it->second.Wrong >= MaxWrong)
        return false;
    ++it->second.Wrong;
    return true;
}

void WrongKeyLimit::Right(const std::string& sessionId)
{
    std::lock_guard lock(mMutex);
    const auto found = mWindows.find(sessionId);
    if (found == mWindows.end())
        return;  // its window has passed meanwhile
    if (--found->second.Wrong == 0)
        mWindows.erase(found);  // no wrong key: the next one starts its own minute
}

}  // namespace TorkaServer
