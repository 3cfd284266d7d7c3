// The screen-view hook of the engine's layers: LUILayerBase and the lobby report each screen shown
// here, and start-up points the hook at the analytics service (which drops views until it is ready).
// Without a hook a screen view goes nowhere.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace Host {

class Analytics
{
public:
    Analytics() = delete;
    using ScreenHook =
        std::function<void(const std::string& screenName, const std::optional<std::string>& screenClass)>;

    // Hands the view to the installed hook, if any.
    static void LogScreen(const std::string& screenName, const std::optional<std::string>& screenClass);
    // Installs the hook (empty: none).
    static void SetScreenHook(ScreenHook hook);
};

}  // namespace Host
