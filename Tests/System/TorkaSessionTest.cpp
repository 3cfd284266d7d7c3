// The session keep-alive on a hand-stepped clock against the loopback server: the refresh and expiry
// thresholds, the pause, the data-sheet tag during a battle, the developer aid, and the data-sheet
// refresh's single flight and failure.
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/BattleRender/IHud.h"
#include "Scripts/Room/HudUI.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/System/Advertisement.h"
#include "Scripts/System/ScreenHooks.h"
#include "System/FakeLobbyUI.h"
#include "System/LoginFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace TorkaTest {
namespace {

using namespace Torka;

// Starts each test logged in against the loopback server. Time moves only through the stepped
// clock, and a test judges the session by the requests the server saw and the calls the lobby
// shell recorded.
class TorkaSessionTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        StartServices();
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without a
        // login.
        ASSERT_EQ(Login(), std::nullopt);
        // Forgets the shell calls made while logging in, because LoggedOut searches that list for
        // the intro screen.
        LobbyShell::Reset();
    }
    void TearDown() override
    {
        // The room is cleared while the screens and the HUD are still set; they are taken away
        // only afterwards.
        if (Room() && Room()->BattleRoom())
            Room()->BattleRoom()->Clear();
        MatchUIHandler::SetScreens(nullptr);
        SetHud(nullptr);
        LoginFixture::TearDown();
    }
    // Game seconds pass, one frame a second; replies are waited for.
    void Seconds(int32_t n)
    {
        // Clock and frame advance together, so checks timed by either one see the same second.
        // Waiting for open requests in each turn keeps a reply from landing in a later second.
        for (int32_t i = 0; i < n; ++i) {
            clock->Advance(OstrelLib::DateTime::TicksPerSecond);
            world->Frame(1.0f);
            if (comm->InFlight() > 0)
                RunUntilIdle();
        }
    }
    // Paths are recorded in lower case, so "session" is counted here although its handler is
    // registered as "Session".
    int64_t Sent(const std::string& path) const
    {
        const auto requests = server->Requests();
        return std::count_if(requests.begin(), requests.end(),
                             [&](const TorkaServer::ServedRequest& r) { return r.Path == path; });
    }
    bool LoggedOut() const
    {
        const auto& calls = LobbyShell::Calls();
        // Both are required: the login flag is gone and the intro screen was shown since the
        // shell's last reset.
        return !Session()->IsLogin() && std::find(calls.begin(), calls.end(), "IntroUI.Show") != calls.end();
    }
    // Answers "Session" with the server's tag plus `offset`.
    void SessionTagOffset(uint32_t offset)
    {
        // A later call replaces the handler, so a test can change the offset midway. The offset is
        // captured by value because the handler outlives this call.
        server->On<C_Session>("Session", TorkaServer::Access::Anyone,
                              [this, offset](const C_Session&, const TorkaServer::Caller&) {
                                  S_Session reply;
                                  reply.DatasheetTag = datasheets->Tag() + offset;
                                  return reply;
                              });
    }
};

// The lobby's screens, writing into the log of the test.
class LoggingScreens : public HeadlessMatchScreens
{
public:
    explicit LoggingScreens(std::vector<std::string>& log) : mLog(log) {}
    void LobbySetBattleMode(bool battle) override
    {
        mLog.push_back(battle ? "BattleMode on" : "BattleMode off");
    }
    void LobbySetTab(const std::string& tab) override { mLog.push_back("Tab " + tab); }
    void MatchReset() override { mLog.push_back("MatchReset"); }

private:
    // A reference to the test's own list, shared with the hooks, so that the order across screens
    // and hooks can be compared.
    std::vector<std::string>& mLog;
};

TEST_F(TorkaSessionTest, RefreshedAfter900SecondsAndLoggedOutAfter1800)
{
    // One second short of the 900 s threshold, so no check so far may send.
    Seconds(899);
    EXPECT_EQ(Sent("session"), 0);
    Seconds(12);  // the check runs every 10 s
    EXPECT_EQ(Sent("session"), 1);
    EXPECT_FALSE(Session()->IsExpired());
    // The clock restarts before sending, so a failing reply brings no new request for 900 s.
    server->SetHandler(
        "Session", [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) -> TorkaServer::Reply {
            throw TorkaServer::RequestError(500, "down");
        });
    // The next request is the first to meet the failing handler. It falls due within the 20 s
    // after these 890, and its error must not end the login.
    Seconds(890);
    EXPECT_EQ(Sent("session"), 1);
    Seconds(20);
    EXPECT_EQ(Sent("session"), 2);
    EXPECT_TRUE(Session()->IsLogin());
    // 1801 s pass without a check (the device slept): the next check logs out.
    clock->Advance(1801 * OstrelLib::DateTime::TicksPerSecond);
    // Expiry is read straight from the clock, while the log-out waits for the next periodic check;
    // between the two the session is expired but still logged in.
    EXPECT_TRUE(Session()->IsExpired());
    EXPECT_FALSE(LoggedOut());
    Seconds(10);
    EXPECT_TRUE(LoggedOut());
    // An expired session is dropped without another refresh, so the count stays at 2.
    EXPECT_EQ(Sent("session"), 2);
}

TEST_F(TorkaSessionTest, TheLogOutResetsTheLobbyAndEveryLaterScreenInOrder)
{
    std::vector<std::string> log;
    // The init-capture gives each hook its own copy of the name; C++17 doesn't allow a structured
    // binding to be captured directly.
    for (const auto& [hook, name] : {std::pair{ScreenHooks::Hook::CloseTutorial, "Tutorial.Close"},
                                     std::pair{ScreenHooks::Hook::HideUserGuide, "UserGuide.Hide"},
                                     std::pair{ScreenHooks::Hook::ResetLobbyMotion, "LobbyMotion.Reset"}})
        ScreenHooks::Set(hook, [&log, name = std::string(name)] { log.push_back(name); });
    // The real clearing runs here, not a log line; it shows up in the platform record, which is
    // appended to the log below.
    ScreenHooks::Set(ScreenHooks::Hook::ClearAds, [] { Advertisement::Clear(); });
    MatchUIHandler::SetScreens(std::make_shared<LoggingScreens>(log));
    // Setup is expected to make a recording HUD in this build; the cast gives access to its list
    // of calls.
    const auto hud = std::dynamic_pointer_cast<RecordingBattleHud>(HudContext::Setup(nullptr));
    ASSERT_NE(hud, nullptr);
    auto lobby = std::make_shared<TorkaTest::FakeLobbyUI>();
    // Faction, HUD and the UI block get a state that differs from the reset one, otherwise the
    // checks after the log-out would prove nothing.
    lobby->SetCurrentFaction(Faction::GE);
    SetLobby(lobby);
    LobbyShell::Dialogs().BlockUI(3);
    Host::PlatformSdk::Reset();

    Session()->CleanSession();
    // The ad service is the last step: its record ends the sequence.
    for (const std::string& call : Host::PlatformSdk::Calls())
        log.push_back(call);
    EXPECT_EQ(log, (std::vector<std::string>{"Tutorial.Close", "BattleMode off", "Tab Battle", "MatchReset",
                                             "UserGuide.Hide", "LobbyMotion.Reset", "Advertisement.Clear"}));
    EXPECT_FALSE(Session()->IsLogin());
    EXPECT_EQ(lobby->CurrentFaction(), Faction::none);
    EXPECT_EQ(hud->Calls.back(), "Hide");
    EXPECT_FALSE(LobbyShell::Dialogs().IsUIBlocked());
    SetLobby(nullptr);
}

TEST_F(TorkaSessionTest, TheDeveloperAidProvokesARefreshAndAnExpiry)
{
    // 16 reaches the refresh threshold but not expiry, and 31 reaches expiry; the periodic check
    // acts on either within the next ten seconds, without half an hour of stepped frames.
    Session()->SetSessionLifeTime(16);
    Seconds(10);
    EXPECT_EQ(Sent("session"), 1);
    EXPECT_FALSE(LoggedOut());
    Session()->SetSessionLifeTime(31);
    Seconds(10);
    EXPECT_TRUE(LoggedOut());
}

TEST_F(TorkaSessionTest, AResumeAfterALongPauseLogsOutAtOnceWhenTheLobbyExists)
{
    for (const bool lobby : {false, true}) {
        SetLobby(lobby ? std::make_shared<TorkaTest::FakeLobbyUI>() : nullptr);
        // Each turn logs in again and empties the shell's record, so the second turn doesn't
        // depend on how the first one ended.
        Session()->SetLogin(true, nullptr);
        LobbyShell::Reset();
        Session()->OnApplicationPause(true);
        // 40 minutes are 2400 s, past the 1800 s of expiry. No frame runs before the check, so the
        // log-out can only come from the resume call itself.
        clock->Advance(40 * 60 * OstrelLib::DateTime::TicksPerSecond);
        Session()->OnApplicationPause(false);
        EXPECT_EQ(LoggedOut(), lobby) << "lobby " << lobby;
    }
    SetLobby(nullptr);
}

TEST_F(TorkaSessionTest, ANewTagDuringABattleWaitsForTheNextReplyAfterIt)
{
    SetHud(std::make_shared<RecordingHud>());
    MatchUIHandler::SetScreens(std::make_shared<HeadlessMatchScreens>());
    const BattleDatasheet& sheet = *GameData()->BattleDatasheet;
    BattleRoomInfo bri;
    bri.RoomId = 100;
    bri.UdpAddr = UdpAddr::Compose("127.0.0.1", server->Port());
    bri.Secret = 0x1234;
    // Written and read with the same data sheet that the client holds, which the serializer is
    // given as its second argument.
    bri.MatchInfo.Data = MatchInfoSerializer::Serialize(
        HeadlessMatch::Load(Torka::Test::kDataDir / "demo_match.json", sheet).Info, sheet);
    Room()->StartBattleRoom(bri, false);
    ASSERT_NE(Room()->BattleRoom(), nullptr);

    // The server now reports a tag one higher than the client's, as it would after its tables
    // changed.
    SessionTagOffset(1);
    Session()->SendSessionPacket();
    RunUntilIdle();
    EXPECT_EQ(Sent("refreshdatasheet"), 0);
    // The old tag is kept on purpose: storing the new one here would make the next reply look
    // unchanged, and the refresh would be lost.
    EXPECT_EQ(Session()->DatasheetTag(), datasheets->Tag());
    Room()->BattleRoom()->Clear();
    // Ending the battle sends nothing by itself; the next reply brings the differing tag again and
    // starts the refresh.
    Session()->SendSessionPacket();
    RunUntilIdle();
    EXPECT_EQ(Sent("refreshdatasheet"), 1) << "the kept tag still differs";
    // With the offset gone the reply matches the kept tag, so no second refresh may follow.
    SessionTagOffset(0);
    Session()->SendSessionPacket();
    RunUntilIdle();
    EXPECT_EQ(Sent("refreshdatasheet"), 1);
}

TEST_F(TorkaSessionTest, ASecondRefreshInFlightGetsTheFirstOnesResult)
{
    std::vector<std::string> results;
    // `true` blocks the UI while the request runs; the second call passes `false` and must not
    // lift that block early.
    Session()->RefreshDatasheet([&](bool ok) { results.push_back(ok ? "first ok" : "first failed"); }, true);
    EXPECT_TRUE(LobbyShell::Dialogs().IsUIBlocked());
    Session()->RefreshDatasheet([&](bool ok) { results.push_back(ok ? "second ok" : "second failed"); },
                                false);
    RunUntilIdle();
    EXPECT_EQ(results, (std::vector<std::string>{"first ok", "second ok"}));
    // Both callbacks were answered by one request, in the order in which the calls were made.
    EXPECT_EQ(Sent("refreshdatasheet"), 1);
    EXPECT_FALSE(LobbyShell::Dialogs().IsUIBlocked());
    // An error reports false.
    TorkaServer::Fault down;
    down.Status = 500;
    // The earlier refresh has finished, so the third call sends a request of its own and meets the
    // error.
    server->InjectFault("RefreshDatasheet", down);
    Session()->RefreshDatasheet([&](bool ok) { results.push_back(ok ? "third ok" : "third failed"); }, false);
    RunUntilIdle();
    EXPECT_EQ(results.back(), "third failed");
}

TEST_F(TorkaSessionTest, AFailedProcessingKeepsTheTagAndTablesAndReportsFalse)
{
    const uint32_t tag = Session()->DatasheetTag();
    const auto tables = GameData();
    // The reply arrives with status and format in order, but its row fails when the tables are
    // processed. The new tag 777 must then not be stored, or the client would count as up to date
    // with its old tables.
    server->On<C_Datasheet>(
        "RefreshDatasheet", TorkaServer::Access::Anyone, [](const C_Datasheet&, const TorkaServer::Caller&) {
            S_Datasheet reply;
            reply.DatasheetTag = 777;
            reply.ChangedDatasheet = std::make_shared<PropertyBag>();
            reply.ChangedDatasheet->Set("ArcadeRoundData",
                                        R"([{"id":"r","round":2,"unitId":"u","deployLoc":"1,2,3"}])");
            return reply;
        });
    // Stays empty if the callback never runs, and an empty optional doesn't equal `false`, so
    // silence fails the test too.
    std::optional<bool> result;
    Session()->RefreshDatasheet([&](bool ok) { result = ok; }, false);
    RunUntilIdle();
    EXPECT_EQ(result, false);
    EXPECT_EQ(Session()->DatasheetTag(), tag);
    // Compares pointers: the client must still hold the same tables object, not a rebuilt one.
    EXPECT_EQ(GameData(), tables);
}

}  // namespace
}  // namespace TorkaTest
