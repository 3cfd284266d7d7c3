/*
 * Keeps one process-wide screen hook, created empty on first use, and passes a logged screen view
 * straight to it on the caller's thread.
 */
#include "Host/Analytics.h"

#include <utility>

namespace Host {

namespace {

Analytics::ScreenHook& Hook()
{
    static Analytics::ScreenHook hook;
    return hook;
}

}  // namespace

void Analytics::LogScreen(const std::string& screenName, const std::optional<std::string>& screenClass)
{
    if (const ScreenHook& hook = Hook())
        hook(screenName, screenClass);
}

void Analytics::SetScreenHook(ScreenHook hook)
{
    Hook() = std::move(hook);
}

}  // namespace Host
