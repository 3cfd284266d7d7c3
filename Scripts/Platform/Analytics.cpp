/*
 * Passes events, screen views, user properties and crash reports on to Host::AnalyticsSdk, but
 * only while PushMessaging::ServiceAllowed agrees. Named events, the shop, arena and lobby ones
 * included, all run through the first LogAnalyticsEvent, which makes that check for them; methods
 * that call another SDK function make it themselves. Nothing is queued, so a call made while the
 * service is not allowed is dropped and not sent later.
 */
#include "Scripts/Platform/Analytics.h"

#include "Externals/OstrelLib/LEnum.h"
#include "Scripts/Battle/BattleExtension.h"
#include "Scripts/Platform/PushMessaging.h"

#include <typeinfo>

namespace Torka {

namespace {
constexpr int32_t kLobbyEnterVersion = 45;  // the "lobby_enter_<N>" in-app message trigger
}  // namespace

// Missing parameters become an empty list, so the SDK call has one form for both cases.
void Analytics::LogAnalyticsEvent(const std::string& name,
                                  const std::optional<AnalyticsParameters>& parameters)
{
    if (!PushMessaging::ServiceAllowed())
        return;
    Host::AnalyticsSdk::LogEvent(name, parameters.value_or(AnalyticsParameters{}));
}

void Analytics::LogAnalyticsEvent(const std::string& name, const std::string& parameter, AnalyticsValue value)
{
    LogAnalyticsEvent(name, AnalyticsParameters{{parameter, std::move(value)}});
}

// Turns text pairs into typed parameters, keeping their order. Values go in as strings, so a
// number passed here is not converted to a numeric one.
void Analytics::LogEvent(const std::string& name,
                         const std::optional<std::vector<std::pair<std::string, std::string>>>& parameters)
{
    if (!parameters) {
        LogAnalyticsEvent(name, std::nullopt);
        return;
    }
    AnalyticsParameters typed;
    typed.reserve(parameters->size());
    for (const auto& [key, value] : *parameters)
        typed.emplace_back(key, value);
    LogAnalyticsEvent(name, typed);
}

void Analytics::LogScreen(const std::string& screenName, const std::optional<std::string>& screenClass)
{
    if (!PushMessaging::ServiceAllowed())
        return;
    Host::AnalyticsSdk::LogScreenView(screenName, screenClass.value_or(std::string()));
}

void Analytics::LogShop(const std::string& category, const std::string& goodsId)
{
    LogAnalyticsEvent("Shop", AnalyticsParameters{{"Category", category}, {"GoodsId", goodsId}});
}

// Only a passed phase is reported; a failed or unfinished one sends nothing.
void Analytics::LogTutorial(int32_t phase, bool passed)
{
    if (!passed || !PushMessaging::ServiceAllowed())
        return;
    Host::AnalyticsSdk::LogTutorialComplete(phase);
}

void Analytics::LogEnterArena1()
{
    LogAnalyticsEvent("EnterArena1", std::nullopt);
}

void Analytics::SetAnalyticsUserProp(const std::string& name, const std::string& value)
{
    if (!PushMessaging::ServiceAllowed())
        return;
    Host::AnalyticsSdk::SetUserProperty(name, value);
}

// Sends the versioned trigger, here "lobby_enter_45", then the general one, then one event for
// each mail not yet rewarded, with the map key as its name: {a: true, b: false} sends only b.
void Analytics::LogLobbyEnter(const tsl::ordered_map<std::string, bool>& eventMailRewardIds)
{
    LogAnalyticsEvent("lobby_enter_" + std::to_string(kLobbyEnterVersion), std::nullopt);
    LogAnalyticsEvent("lobby_enter_all", std::nullopt);
    for (const auto& [key, rewarded] : eventMailRewardIds)
        if (!rewarded)
            LogAnalyticsEvent(key, std::nullopt);
}

void Analytics::SetLobbyUserProps(Faction faction, std::optional<int32_t> level)
{
    const std::string name = OstrelLib::LEnum<Faction>::ToString(faction);
    SetAnalyticsUserProp("Faction", name);
    // The level has a property of its own per faction, so switching faction does not overwrite
    // another's level. Without a level that property is left as it was.
    if (level)
        SetAnalyticsUserProp("FactionLv_" + name, std::to_string(*level));
    SetAnalyticsUserProp("Alliance",
                         OstrelLib::LEnum<Alliance>::ToString(BattleExtension::Alliance(faction)));
}

// These four have empty bodies, so no other method here relies on Init having been called.
void Analytics::Init(const std::string& /*accountId*/) {}
void Analytics::Dispose() {}
void Analytics::SendTutoFinished(Faction /*faction*/) {}
void Analytics::SendLevelReached() {}

void CrashReports::Log(const std::string& message)
{
    if (!PushMessaging::ServiceAllowed())
        return;
    Host::AnalyticsSdk::CrashLog(message);
}

void CrashReports::LogException(const std::exception& e)
{
    if (!PushMessaging::ServiceAllowed())
        return;
    // Through the reference, typeid gives the type actually thrown, not std::exception. The text
    // of name() depends on the compiler and may be a mangled name.
    Host::AnalyticsSdk::RecordException(typeid(e).name(), e.what());
}

void CrashReports::SetCustomKey(const std::string& key, const std::string& value)
{
    if (!PushMessaging::ServiceAllowed())
        return;
    Host::AnalyticsSdk::SetCustomKey(key, value);
}

}  // namespace Torka
