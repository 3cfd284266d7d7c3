// The Ace pop-up's gate that the deck tab, the battle tab and the lobby action queue run to bring a stale
// Ace state up to date: a season that moved on or Ace cards that hold a banned card are refreshed from
// the server ("AceRefresh").
#pragma once

#include <functional>

namespace Torka {

class AcePopupUI
{
public:
    using Action = std::function<void()>;

    // Sends "AceRefresh" for the lobby's current faction with input blocked: the answer's account becomes
    // current and onSuccess runs, or the generic error and onError; then onFinish and the input unblocked.
    static void SendAceRefreshPacket(Action onSuccess, Action onError, Action onFinish);
    // Sends the refresh (true) when Ace is open for the lobby's faction and its season is stale or its Ace
    // cards hold a banned card; otherwise runs onFinish and returns false.
    // A refresh that answers with a banned card still held is not sent again for it in that season (the
    // server decides), so the gate lets the start go on.
    static bool CheckAceRefresh(Action onSuccess = {}, Action onError = {}, Action onFinish = {});
    // Forgets the seasons refreshed for a banned card (a new process, for tests).
    static void Reset();
};

}  // namespace Torka
