/*
 * Keeps one replaceable callback per hook in a shared table, so lower layers can call screens
 * without depending on them.
 */
#include "Scripts/System/ScreenHooks.h"

#include <array>
#include <cstddef>

namespace Torka::ScreenHooks {

namespace {
// Sized from the last enumerator: a hook added after ResetLobby would make at() throw.
constexpr std::size_t kHookCount = static_cast<std::size_t>(Hook::ResetLobby) + 1;

std::array<std::function<void()>, kHookCount>& Hooks()
{
    static std::array<std::function<void()>, kHookCount> hooks;
    return hooks;
}
}  // namespace

void Set(Hook hook, std::function<void()> action)
{
    Hooks().at(static_cast<std::size_t>(hook)) = std::move(action);
}

void Run(Hook hook)
{
    if (const auto& action = Hooks().at(static_cast<std::size_t>(hook)))
        action();
}

void Reset()
{
    Hooks() = {};
}

}  // namespace Torka::ScreenHooks
