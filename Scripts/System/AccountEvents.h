// The account-update event and the device-side commander choice. Every reply that carries a whole account
// makes it current through ApplyToTorkaAccount, which raises OnAccountUpdated; a change of the commander
// choice kept in the local data raises it too, so screens refresh through one path.
#pragma once

#include "Scripts/Share/AccountModel.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

using AccountUpdateDelegate = std::function<void()>;

class AccountEvents
{
public:
    using Token = uint64_t;

    // Adds a listener; safe from any thread (compare-and-swap on the listener list). The token removes it.
    static Token Subscribe(AccountUpdateDelegate listener);
    static void Unsubscribe(Token token);
    // Runs the listeners in subscription order, on the main thread. A listener that throws is logged and
    // the others still run.
    static void FireLocalUpdate();
    // Drops every listener (a new process, for tests).
    static void Reset();
};

namespace AccountExt {
// Makes `newAccount` current, stamps the update time (now - 20 s) and fires the event.
void ApplyToTorkaAccount(std::shared_ptr<struct Account> newAccount);
int32_t GetLastUpdateTime(const struct Account& account);
std::string GetCmdrCategory(const struct Account& account);
// Nothing without commander data for the category or when it is current; else the local data's current
// category (and FactionCategory[faction name]) is set, saved, and the event fired.
void SetCmdrCategory(const struct Account& account, const std::string& category);
// The stored preset of the current category; 0 without one or when it is no longer a deck of the commander.
int32_t GetCurrentPreset(const struct Account& account);
void SetCmdrPreset(const struct Account& account, int32_t presetIndex);
// The commander a client without a screen plays with, made current: `asked` when given, else the current
// one when the account has it, else the first commander with a deck (faction by faction). A
// std::runtime_error names the account when it has no such commander.
std::string ChooseCategory(const struct Account& account, const std::string& asked = {});
}  // namespace AccountExt

}  // namespace Torka
