// The push-messaging service: started after each login, it makes the analytics and crash-report
// service ready (ServiceAllowed) and binds each new push token to the account with one
// "PushTokenRefresh" request. Only this class talks to the messaging service.
#pragma once

#include <string>

namespace Torka {

class PushMessaging
{
public:
    PushMessaging() = delete;

    // After each successful login: asks the SDK to check its dependencies; the answer runs on the main
    // thread. Available: ServiceAllowed, the user ids (the account id) and collection on, and the token
    // handler subscribed (once per process, not once per login); anything else: ServiceAllowed false.
    static void Init(const std::string& accountId);
    // Whether the latest dependency check succeeded; read by every analytics and crash-report call.
    static bool ServiceAllowed();
    // The last token received from the messaging service (empty at start).
    static const std::string& CurrentPushToken();
    // A null or empty token is ignored; another is bound to the account (unless it holds it already) and
    // stored.
    static void SetCurrentPushToken(const std::string& token);
    // The messaging SDK's token event, on any thread: the token is set on the main thread (next frame).
    static void OnTokenReceived(const std::string& token);

    // Not ready, no token, not subscribed (a new process, for tests).
    static void Reset();
};

}  // namespace Torka
