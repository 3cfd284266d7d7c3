/*
 * Starts analytics after a dependency check and sends the device's push token to the server when
 * the account does not hold it yet. A good answer in Init sets the service flag and queues the
 * token subscription; from then on a token event goes through OnTokenReceived to the main thread,
 * where SetCurrentPushToken sends and stores it. One process-wide State holds the flag, the last
 * token and the subscription.
 */
#include "Scripts/Platform/PushMessaging.h"

#include "Externals/OstrelLib/Engine/LMainThreadRunnable.h"
#include "Host/AnalyticsSdk.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/System/Torka.h"

#include <atomic>
#include <utility>

namespace Torka {

namespace {

struct State
{
    bool serviceAllowed = false;
    std::string currentPushToken;
    // The token handler's subscription; 0: none. One per process: a subscription per successful check
    // would bind every token once per login.
    int64_t subscription = 0;
};

State& S()
{
    static State state;
    return state;
}

// Sends the token to the server unless the account holds it already; a success stores it there.
void BindingTokenToAccount(const std::string& token)
{
    const std::shared_ptr<Account>& account = GetAccount();
    // Only a matching stored token stops the request; without an account it still goes out.
    if (account && account->PushTokenOfAccount == token)
        return;
    ServerComm* comm = GetServerComm();
    if (comm == nullptr)
        return;
    C_PushToken request;
    request.PushToken = token;
    comm->Send<S_PushToken>(
        "PushTokenRefresh", request,
        [token](const S_PushToken& reply, const ServerComm::UserData&) {
            if (!reply.IsSuccess)
                return;
            // Looked up again because the account may have been replaced or dropped while the
            // request was under way.
            if (const std::shared_ptr<Account>& current = GetAccount())
                current->PushTokenOfAccount = token;
        },
        [](int32_t, const ServerComm::UserData&) {});
}

}  // namespace

void PushMessaging::Init(const std::string& accountId)
{
    Host::AnalyticsSdk::CheckDependencies([accountId](Host::AnalyticsSdk::DependencyStatus status) {
        if (status != Host::AnalyticsSdk::DependencyStatus::Available) {
            S().serviceAllowed = false;
            return;
        }
        S().serviceAllowed = true;
        Host::AnalyticsSdk::SetUserId(accountId);
        Host::AnalyticsSdk::SetCollectionEnabled(true);
        Host::AnalyticsSdk::SetCrashUserId(accountId);
        // The test for 0 runs in the same queued action as the subscription, so two checks
        // answered close together still subscribe once.
        OstrelLib::Engine::LMainThreadRunnable::Enqueue([] {
            if (S().subscription == 0)
                S().subscription =
                    Host::AnalyticsSdk::SubscribeTokenReceived(&PushMessaging::OnTokenReceived);
        });
    });
}

bool PushMessaging::ServiceAllowed()
{
    return S().serviceAllowed;
}

const std::string& PushMessaging::CurrentPushToken()
{
    return S().currentPushToken;
}

void PushMessaging::SetCurrentPushToken(const std::string& token)
{
    if (token.empty())
        return;
    BindingTokenToAccount(token);
    S().currentPushToken = token;
}

void PushMessaging::OnTokenReceived(const std::string& token)
{
    if (token.empty())
        return;
    // The token is captured by value, since the reference may be gone when the queued action runs.
    OstrelLib::Engine::LMainThreadRunnable::Enqueue([token] { SetCurrentPushToken(token); });
}

void PushMessaging::Reset()
{
    // Must come before the state is replaced, which loses the id needed to unsubscribe.
    if (S().subscription != 0)
        Host::AnalyticsSdk::UnsubscribeTokenReceived(S().subscription);
    S() = State{};
}

}  // namespace Torka
