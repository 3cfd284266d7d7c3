// The game's analytics events and crash reports, over the device's analytics and crash-report SDK. Both
// wrappers are created once at start-up (the locator's slots GetAnalytics and GetCrashReports) and called
// on the main thread. Neither sends anything until the service is ready: every call first reads
// PushMessaging::ServiceAllowed and returns at once while it is false, so a call made before the login's
// dependency check succeeded is dropped, never kept for later.
#pragma once

#include "Host/AnalyticsSdk.h"
#include "Scripts/Share/BattleDataEnums.h"

#include <tsl/ordered_map.h>

#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Torka {

// One event parameter's value as the SDK takes it: text, int64, double or int32.
using AnalyticsValue = Host::AnalyticsSdk::Value;
using AnalyticsParameters = std::vector<Host::AnalyticsSdk::Parameter>;

class Analytics
{
public:
    Analytics() = default;

    // Sends one event with its parameters in order (none: without parameters).
    void LogAnalyticsEvent(const std::string& name, const std::optional<AnalyticsParameters>& parameters);
    void LogAnalyticsEvent(const std::string& name, const std::string& parameter, AnalyticsValue value);
    // Sends one event whose parameters are the map's entries, each value as its text, in the map's order.
    void LogEvent(
        const std::string& name,
        const std::optional<std::vector<std::pair<std::string, std::string>>>& parameters = std::nullopt);
    // The standard screen view with the screen name (and class, when given).
    void LogScreen(const std::string& screenName,
                   const std::optional<std::string>& screenClass = std::nullopt);
    // "Shop" with "Category" and "GoodsId".
    void LogShop(const std::string& category, const std::string& goodsId);
    // The standard tutorial-complete event with the 32-bit "Phase"; nothing when not passed.
    void LogTutorial(int32_t phase, bool passed);
    // "EnterArena1" without parameters.
    void LogEnterArena1();
    // One user property, its value as text.
    void SetAnalyticsUserProp(const std::string& name, const std::string& value);

    // The lobby entry's events: "lobby_enter_45", "lobby_enter_all", then each key of the account's
    // EventMailRewardIds whose value is false, in the map's order.
    void LogLobbyEnter(const tsl::ordered_map<std::string, bool>& eventMailRewardIds);
    // The lobby entry's user properties: "Faction", "FactionLv_<faction>" (only with a level record) and
    // "Alliance".
    void SetLobbyUserProps(Faction faction, std::optional<int32_t> level);

    // No effect (the service starts with the push-messaging check).
    void Init(const std::string& accountId);
    void Dispose();
    void SendTutoFinished(Faction faction);
    void SendLevelReached();
};

class CrashReports
{
public:
    CrashReports() = default;
    // Appends a line to the crash-report log.
    void Log(const std::string& message);
    // Reports a caught exception as a non-fatal error (its message only).
    void LogException(const std::exception& e);
    // A key/value pair on later reports.
    void SetCustomKey(const std::string& key, const std::string& value);
};

}  // namespace Torka
