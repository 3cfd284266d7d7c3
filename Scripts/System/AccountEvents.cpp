/*
 * Keeps a process-wide list of account listeners and the player's commander choice. Listeners are
 * held in an immutable list that is swapped atomically, so firing works on a snapshot while others
 * subscribe. The AccountExt functions change the current account or the local data first and fire
 * last, so that listeners read the new state. Choices are stored by category name and checked
 * against the account when they are read or set.
 */
#include "Scripts/System/AccountEvents.h"

#include "Externals/OstrelLib/LDateTime.h"
#include "Externals/OstrelLib/LDebug.h"
#include "Scripts/Battle/BattleUtilLobby.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/Torka.h"

#include <atomic>
#include <stdexcept>

namespace Torka {

namespace {

struct Listener
{
    AccountEvents::Token token;
    AccountUpdateDelegate call;
};
using ListenerList = std::vector<Listener>;

// The list is replaced whole, never changed in place: a subscriber builds the new list and swaps it in.
std::atomic<std::shared_ptr<const ListenerList>>& Listeners()
{
    static std::atomic<std::shared_ptr<const ListenerList>> listeners{std::make_shared<const ListenerList>()};
    return listeners;
}

std::atomic<AccountEvents::Token>& NextToken()
{
    static std::atomic<AccountEvents::Token> next{1};
    return next;
}

// On a lost race compare_exchange_weak reloads `current` and the loop copies that newer list.
// `change` can therefore run more than once and must not use up what it captures; this is why
// Subscribe copies its listener into the list instead of moving it.
template <class Change> void Update(Change change)
{
    auto& slot = Listeners();
    std::shared_ptr<const ListenerList> current = slot.load();
    while (true) {
        auto next = std::make_shared<ListenerList>(*current);
        change(*next);
        if (slot.compare_exchange_weak(current, std::shared_ptr<const ListenerList>(std::move(next))))
            return;
    }
}

int32_t& UpdatedTime()
{
    static int32_t time = 0;
    return time;
}

}  // namespace

AccountEvents::Token AccountEvents::Subscribe(AccountUpdateDelegate listener)
{
    const Token token = NextToken()++;
    Update([&](ListenerList& list) { list.push_back({token, listener}); });
    return token;
}

void AccountEvents::Unsubscribe(Token token)
{
    Update([&](ListenerList& list) {
        std::erase_if(list, [&](const Listener& l) { return l.token == token; });
    });
}

void AccountEvents::FireLocalUpdate()
{
    // The snapshot fixes who is called in this round: a listener added by a callback waits for the
    // next event, and one removed by a callback may still be called once.
    const std::shared_ptr<const ListenerList> listeners = Listeners().load();
    for (const Listener& listener : *listeners) {
        try {
            listener.call();
        } catch (const std::exception& e) {
            OstrelLib::LDebug::Error("OnAccountUpdated: a listener failed: {}", e.what());
        }
    }
}

void AccountEvents::Reset()
{
    // The token counter runs on, so a token from before the reset cannot remove a listener added
    // later.
    Listeners().store(std::make_shared<const ListenerList>());
}

namespace AccountExt {

void ApplyToTorkaAccount(std::shared_ptr<struct Account> newAccount)
{
    SetAccount(std::move(newAccount));
    UpdatedTime() = OstrelLib::LDateTime::Now() - 20;
    AccountEvents::FireLocalUpdate();
}

int32_t GetLastUpdateTime(const struct Account&)
{
    // One time serves the whole process, whatever account is passed; it is 0 until the first
    // ApplyToTorkaAccount.
    return UpdatedTime();
}

std::string GetCmdrCategory(const struct Account&)
{
    const auto& local = GetLocalData();
    return local ? local->CurrentCategory : std::string();
}

void SetCmdrCategory(const struct Account& account, const std::string& category)
{
    const auto& local = GetLocalData();
    // Leaving early on an unchanged category also ends the recursion when a listener sets the same
    // category again.
    if (!local || !account.GetCmdrData(category) || local->CurrentCategory == category)
        return;
    local->CurrentCategory = category;
    const Faction faction = BattleUtil::GetCmdrFaction(category);
    if (faction != Faction::none)
        local->FactionCategory[OstrelLib::LEnum<Faction>::ToString(faction)] = category;
    local->Save();
    AccountEvents::FireLocalUpdate();
}

int32_t GetCurrentPreset(const struct Account& account)
{
    const auto& local = GetLocalData();
    if (!local || local->CurrentCategory.empty() || local->CategoryPreset.empty())
        return 0;
    const auto cmdr = account.GetCmdrData(local->CurrentCategory);
    if (!cmdr)
        return 0;
    const auto found = local->CategoryPreset.find(local->CurrentCategory);
    const int32_t index = found == local->CategoryPreset.end() ? 0 : found->second;
    // The decks may have changed since the index was stored: with three decks a stored 2 is
    // returned, a stored 3 gives 0.
    if (index > 0 && static_cast<std::size_t>(index) >= cmdr->DeckData.size())
        return 0;
    return index;
}

void SetCmdrPreset(const struct Account&, int32_t presetIndex)
{
    const auto& local = GetLocalData();
    if (!local)
        return;
    // Stored without a check against the decks; GetCurrentPreset does that on reading.
    local->CategoryPreset[local->CurrentCategory] = presetIndex;
    local->Save();
    AccountEvents::FireLocalUpdate();
}

std::string ChooseCategory(const struct Account& account, const std::string& asked)
{
    if (!asked.empty()) {
        if (!account.GetCmdrData(asked))
            throw std::runtime_error("account " + account.Id + " has no commander \"" + asked + "\"");
        SetCmdrCategory(account, asked);
        return asked;
    }
    const std::string current = GetCmdrCategory(account);
    if (!current.empty() && account.GetCmdrData(current))
        return current;
    // Reached when the current choice is empty or not in this account; commanders without a deck
    // are passed over.
    for (const auto& [faction, part] : account.Factions) {
        if (!part)
            continue;
        for (const auto& [name, cmdr] : part->CmdrData)
            if (cmdr && !cmdr->DeckData.empty()) {
                SetCmdrCategory(account, name);
                return name;
            }
    }
    throw std::runtime_error("account " + account.Id + " has no commander with a deck");
}

}  // namespace AccountExt
}  // namespace Torka
