// The login: an optional platform sign-in, the "Login" command to the gateway with what the client knows
// of itself and its caches, and the reply applied to every part of the client in a fixed order of 13
// steps under one guard. At most one login runs at a time (the active login).
#pragma once

#include "Scripts/Share/PropertyBag.h"
#include "Scripts/Share/SystemRecords.h"

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Torka {

class ServerLogin : public std::enable_shared_from_this<ServerLogin>
{
public:
    using SuccessCallback = std::function<void(const S_Login&)>;
    using ErrorCallback = std::function<void(int32_t code, const std::any& userData)>;

    // Starts a login when none runs (true); otherwise calls onError(0) at once and returns false.
    static bool StartLogin(SuccessCallback onSuccess, ErrorCallback onError, bool confirmOverride);
    // The login in progress, or none.
    static const std::shared_ptr<ServerLogin>& ActiveLogin();

    // The steps of the last applied reply as they ran ("1 SyncTo", ..., "13 AttributionManager").
    static const std::vector<std::string>& StepLog();
    // Forgets the active login and the step log (a new process, for tests).
    static void Reset();

    // The developer code that a reply's Token must equal to show the developer button: the client setting
    // DevToken; 0 means none, and no Token ever shows it.
    static bool IsDeveloperToken(int32_t token);

    ServerLogin(SuccessCallback onSuccess, ErrorCallback onError, bool confirmOverride);

private:
    void Start();
    void SendLoginPacket(const std::string& platformId, const std::string& subPlatformId);
    void OnLoginSuccess(const S_Login& reply);
    void OnLoginError(int32_t code, const std::any& userData);
    void ApplyDatasheet(const S_Login& reply);
    static void SetAccountId(const struct Account& account);
    static void UpdateLocalData(const S_Login& reply);
    static void ApplyLoginData(const S_Login& reply);

    SuccessCallback mOnSuccess;
    ErrorCallback mOnError;
    bool mConfirmOverride = false;
    PropertyBag mDatasheetBag;
};

}  // namespace Torka
