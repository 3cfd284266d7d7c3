// Analytics and crash reports wait for the service: before the login's dependency check, or after a
// failed one, every event, screen, user property and crash line is dropped and never sent later; after a
// successful one each reaches the SDK. The lobby entry's events and user properties.
#include "System/SystemFixture.h"

#include "Externals/OstrelLib/Engine/LMainThreadRunnable.h"
#include "Host/AnalyticsSdk.h"
#include "Host/World.h"
#include "Scripts/Platform/Analytics.h"
#include "Scripts/Platform/PushMessaging.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Status = Host::AnalyticsSdk::DependencyStatus;
using Lines = std::vector<std::string>;

// Drives the login's dependency check by hand and reads the result from the call log of the
// platform SDK. The SDK, the push service and that log are static, so they outlive a single action
// and have to be reset explicitly.
class AnalyticsTest : public SystemFixture
{
protected:
    void SetUp() override
    {
        SystemFixture::SetUp();
        // The SDK is reset on both sides of a test, so that an answer set by one test cannot reach
        // the next.
        Host::AnalyticsSdk::Reset();
        OstrelLib::Engine::LMainThreadRunnable::Init();
    }
    void TearDown() override
    {
        Host::AnalyticsSdk::Reset();
        SystemFixture::TearDown();
    }
    // The login's dependency check with `answer`, run to its end (none: no login yet).
    void Check(std::optional<Status> answer)
    {
        if (!answer)
            return;
        // The answer has to be in place before Init, which starts the check. The two frames then
        // let the check finish, so callers can test its outcome as soon as this returns.
        Host::AnalyticsSdk::SetDependencyAnswer(*answer);
        Torka::PushMessaging::Init("ACC0000001");
        world.Frame(0.02f);
        world.Frame(0.02f);
    }
    // The lines `action` records.
    static Lines Recorded(const std::function<void()>& action)
    {
        // A position is kept instead of an iterator, because the log grows while the action runs
        // and may move its storage. The action must not clear the log, or this position would lie
        // past its end.
        const std::size_t before = Host::PlatformSdk::Calls().size();
        action();
        const Lines& calls = Host::PlatformSdk::Calls();
        return Lines(calls.begin() + static_cast<std::ptrdiff_t>(before), calls.end());
    }

    Host::World world;
    Torka::Analytics analytics;
    Torka::CrashReports crashReports;
};

TEST_F(AnalyticsTest, NothingIsSentBeforeASuccessfulCheckAndNothingIsKeptForLater)
{
    struct Case
    {
        const char* name;
        std::function<void(Torka::Analytics&, Torka::CrashReports&)> action;
        // Compared as a whole list, so order and number of lines count; an empty list means that
        // nothing may be sent.
        Lines sent;  // after a successful check
    };
    // Each action runs three times: before the check, after a failed one and after a successful
    // one. Of the mail ids, those with false are logged, in the given order: mail_b and mail_c,
    // but not mail_a. Without a level, the FactionLv property is left out.
    const std::vector<Case> cases = {
        {"result event",
         [](auto& a, auto&) {
             a.LogEvent("BattleDraw", {{{"Cmdr", "US_Cmdr"}, {"Faction", "US"}}});
         },
         {"Analytics.LogEvent: BattleDraw Cmdr=\"US_Cmdr\" Faction=\"US\""}},
        {"screen",
         [](auto& a, auto&) { a.LogScreen("DeckTab"); },
         {"Analytics.LogEvent: screen_view screen_name=\"DeckTab\""}},
        {"user property",
         [](auto& a, auto&) { a.SetAnalyticsUserProp("Faction", "US"); },
         {"Analytics.SetUserProperty: Faction=US"}},
        {"crash line", [](auto&, auto& c) { c.Log("note"); }, {"Crash.Log: note"}},
        {"tutorial passed",
         [](auto& a, auto&) { a.LogTutorial(3, true); },
         {"Analytics.LogEvent: tutorial_complete Phase=3i"}},
        {"tutorial not passed", [](auto& a, auto&) { a.LogTutorial(3, false); }, {}},
        {"lobby entry, no mail ids",
         [](auto& a, auto&) { a.LogLobbyEnter({}); },
         {"Analytics.LogEvent: lobby_enter_45", "Analytics.LogEvent: lobby_enter_all"}},
        {"lobby entry, the false mail ids in order",
         [](auto& a, auto&) {
             a.LogLobbyEnter({{"mail_b", false}, {"mail_a", true}, {"mail_c", false}});
         },
         {"Analytics.LogEvent: lobby_enter_45", "Analytics.LogEvent: lobby_enter_all",
          "Analytics.LogEvent: mail_b", "Analytics.LogEvent: mail_c"}},
        {"lobby properties, no level record",
         [](auto& a, auto&) { a.SetLobbyUserProps(Torka::Faction::US, std::nullopt); },
         {"Analytics.SetUserProperty: Faction=US", "Analytics.SetUserProperty: Alliance=AN"}},
        {"lobby properties, level 7",
         [](auto& a, auto&) { a.SetLobbyUserProps(Torka::Faction::GE, 7); },
         {"Analytics.SetUserProperty: Faction=GE", "Analytics.SetUserProperty: FactionLv_GE=7",
          "Analytics.SetUserProperty: Alliance=AP"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this reset, the success at the end of one case would leave the service allowed,
        // and the next case would send its calls before the check.
        Torka::PushMessaging::Reset();
        const auto run = [&] { c.action(analytics, crashReports); };
        EXPECT_EQ(Recorded(run), Lines{}) << "before the check";
        // The failure comes first and the success second in the same case, which also shows that a
        // later Init can still succeed after a failed check.
        Check(Status::Unavailable);
        EXPECT_FALSE(Torka::PushMessaging::ServiceAllowed());
        EXPECT_EQ(Recorded(run), Lines{}) << "after a failed check";
        // The successful check logs lines of its own, such as the user ids, so the record cannot
        // be expected to be empty. Instead, no line in it may match what the dropped calls would
        // have sent.
        for (const std::string& line : Recorded([&] { Check(Status::Available); }))
            for (const std::string& sent : c.sent)
                EXPECT_NE(line, sent) << "a dropped call came back with the success";
        EXPECT_TRUE(Torka::PushMessaging::ServiceAllowed());
        EXPECT_EQ(Recorded(run), c.sent) << "after a successful check";
    }
}

TEST_F(AnalyticsTest, ASuccessfulCheckSetsTheUserIdsAndCollectionBeforeAnyEvent)
{
    Host::AnalyticsSdk::SetDependencyAnswer(Status::Available);
    // The recording covers Init and both frames, so the comparison fixes the whole sequence: the
    // check and its answer, then the user id, then collection, then the crash reports' user id,
    // and the token subscription last. An extra line in between would fail as well.
    const Lines lines = Recorded([&] {
        Torka::PushMessaging::Init("ACC0000001");
        world.Frame(0.02f);
        world.Frame(0.02f);
    });
    EXPECT_EQ(lines, (Lines{"Analytics.CheckDependencies", "Analytics.CheckDependencies: available",
                            "Analytics.SetUserId: ACC0000001", "Analytics.SetCollectionEnabled: true",
                            "Crash.SetUserId: ACC0000001", "Messaging.SubscribeTokenReceived"}));
}

}  // namespace
}  // namespace TorkaTest
