/*
 * Steps the game clock one second per lobby heartbeat and checks what the player is shown as a
 * maintenance time nears, when battle entry is refused, and how each network error code is
 * answered. The effects are read from the shell's recorded calls, whose order matters in the
 * comparisons. SetUp starts the client but opens no lobby, so a test can announce the time before
 * or after the lobby exists.
 */
#include "System/FakeLobbyUI.h"
#include "System/GatewayFixture.h"

#include "Scripts/System/NetworkHandler.h"
#include "Scripts/System/TorkaSession.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TorkaTest::FakeLobbyUI;

class MaintenanceTest : public TorkaTest::GatewayFixture
{
protected:
    void SetUp() override
    {
        GatewayFixture::SetUp();
        StartClient();
        maintenance = Torka::GetMaintenance();
    }
    // A maintenance time announced earlier gets its heartbeat subscription during this call.
    void OpenLobby()
    {
        lobby = std::make_shared<TorkaTest::FakeLobbyUI>();
        Torka::SetLobby(lobby);
        Torka::Session()->SetLogin(true, nullptr);
    }
    // One heartbeat a game second, as the lobby beats: beat b comes b + 1 s after the lobby opened.
    void Beats(int n)
    {
        for (int i = 0; i < n; ++i) {
            // The clock moves before the beat, so beat 0 already sees one second gone.
            clock->Advance(OstrelLib::DateTime::TicksPerSecond);
            lobby->HeartBeat();
        }
    }
    class Torka::Maintenance* maintenance = nullptr;
    std::shared_ptr<FakeLobbyUI> lobby;
};

TEST_F(MaintenanceTest, NoticesInTheLastTenMinutesThenLogOutAtTheTime)
{
    OpenLobby();
    // The window is the last 600 s, so it opens 100 s from now.
    const int32_t time = OstrelLib::LDateTime::Now() + 700;
    maintenance->SetMaintenanceTime(time);
    Beats(100);
    EXPECT_TRUE(Shell().empty()) << "nothing in the first 100 s";
    // Exactly 600 s are left here, so the window includes its first second.
    EXPECT_TRUE(maintenance->IsMaintenanceNotiTime());
    Beats(599);
    std::vector<std::string> expected;
    // Notices fall on every 60th beat. Beat 60 has 639 s left and is too early; beat 120 has 700 -
    // 121 = 579 s left and is the first, beat 660 with 39 s the last, ten in all.
    for (int beat = 120; beat < 700; beat += 60)
        expected.push_back("NotifyServerDown: " + std::to_string(700 - (beat + 1)));
    EXPECT_EQ(Shell(), expected);
    // Raised by hand so that finding it lowered below proves the logout clears it.
    Torka::Lobby()->SetServerDownNotified(true);
    Beats(1);  // the heartbeat at the time
    expected.push_back("TorkaSession.CleanSession");
    expected.push_back("IntroUI.Show");
    EXPECT_EQ(Shell(), expected);
    EXPECT_EQ(maintenance->MaintenanceTime(), 0);
    EXPECT_FALSE(maintenance->IsSubscribed());
    EXPECT_FALSE(Torka::Lobby()->ServerDownNotified());
    // Long enough to pass two more notice beats, 720 and 780.
    Beats(120);
    EXPECT_EQ(Shell().size(), expected.size()) << "unsubscribed";
}

TEST_F(MaintenanceTest, SameTimeDoesNotResubscribeAndDeleteUnsubscribes)
{
    OpenLobby();
    const int32_t time = OstrelLib::LDateTime::Now() + 700;
    maintenance->SetMaintenanceTime(time);
    maintenance->SetMaintenanceTime(time);
    // SubscribeCount counts the subscriptions made so far, while the event's Count is the handlers
    // attached now. A new time therefore raises the first to 2 and leaves the second at 1, because
    // the old handler is removed.
    EXPECT_EQ(maintenance->SubscribeCount(), 1);
    maintenance->SetMaintenanceTime(time + 1);
    EXPECT_EQ(maintenance->SubscribeCount(), 2);
    EXPECT_EQ(Torka::Lobby()->OnHeartBeat().Count(), 1u) << "subscribed once";
    maintenance->DeleteMaintenanceTime();
    EXPECT_EQ(Torka::Lobby()->OnHeartBeat().Count(), 0u);
    EXPECT_EQ(maintenance->MaintenanceTime(), 0);
}

TEST_F(MaintenanceTest, TimeAnnouncedBeforeTheLobbyIsCheckedOnceItStarts)
{
    // Already inside the window, so no waiting is needed before the first notice.
    const int32_t time = OstrelLib::LDateTime::Now() + 30;
    maintenance->SetMaintenanceTime(time);
    EXPECT_FALSE(maintenance->IsSubscribed());
    OpenLobby();
    EXPECT_TRUE(maintenance->IsSubscribed());
    Beats(30);
    // Beat 0, a second after the lobby opened, is a notice beat.
    EXPECT_EQ(Shell(), (std::vector<std::string>{"NotifyServerDown: 29", "TorkaSession.CleanSession",
                                                 "IntroUI.Show"}));
}

TEST_F(MaintenanceTest, BattleEntryIsRefusedInTheWindowOnly)
{
    maintenance->SetMaintenanceTime(OstrelLib::LDateTime::Now() + 700);
    EXPECT_FALSE(maintenance->CheckAndNotifyMaintenance());
    // No lobby and no heartbeat here: the check goes by the clock alone. 700 - 100 leaves 600 s,
    // the first second of the window.
    clock->Advance(100 * OstrelLib::DateTime::TicksPerSecond);
    EXPECT_TRUE(maintenance->CheckAndNotifyMaintenance());
    EXPECT_EQ(Shell(), (std::vector<std::string>{
                           "ShowNotify: Due to server maintenance cannot enter the battlefield. [fail]"}));
}

// The reaction to each negative code, texts falling back to the built-in ones.
TEST_F(MaintenanceTest, NetworkHandlerReactionTable)
{
    struct Row
    {
        int32_t code;
        bool loggedIn;
        std::vector<std::string> shell;
    };
    const std::string noNetwork = "ShowNotify: Cannot connect to the server due to unstable network. [fail]";
    const std::string connLost =
        "ShowNotify: The network connection has been lost. Try connecting again. [fail]";
    // Only -998 is listed both ways, as it ends the session of a logged-in player. Codes without a
    // reaction of their own, such as -5, get the generic error.
    const std::vector<Row> rows = {
        {-999, false, {noNetwork}},
        {-996, false, {noNetwork}},
        {-998, false, {connLost}},
        {-998, true, {connLost, "TorkaSession.CleanSession", "IntroUI.Show"}},
        {-997,
         false,
         {"YesNoPopup: Error | The account have connected on another device. Exiting game. | Confirm"}},
        {-995, false, {}},
        {-994, false, {"ServerDownUI: back at nine"}},
        {-1000, false, {"ShowGenericError: System.Message.GenericError [fail]"}},
        {-5, false, {"ShowGenericError: System.Message.GenericError [fail]"}},
    };
    for (const Row& row : rows) {
        Torka::LobbyShell::Reset();
        // Each row sets its own login state, since the logged-in row ends by cleaning the session.
        // The text goes to every code, but only -994 shows it.
        Torka::Session()->SetLogin(row.loggedIn, nullptr);
        Torka::NetworkHandler::OnError(row.code, std::string("back at nine"));
        EXPECT_EQ(Shell(), row.shell) << row.code;
    }
    // Raised again because the resets in the loop came after that row's dialog. Showing it must
    // not quit yet; pressing a button does.
    Torka::NetworkHandler::OnError(-997);
    EXPECT_FALSE(Host::Application::QuitRequested());
    EXPECT_TRUE(Torka::LobbyShell::Dialogs().PressYesNo(false));
    EXPECT_TRUE(Host::Application::QuitRequested()) << "any button of the another-session dialog quits";
}

TEST_F(MaintenanceTest, StringTableTextWinsOverTheFallback)
{
    // Only this one key has a text; the "[fail]" mark is still added after it.
    Torka::LobbyShell::SetTextSource([](std::string_view key) {
        return key == "System.Network.NoNetwork" ? std::string("Offline.") : std::string();
    });
    Torka::NetworkHandler::OnError(-999);
    EXPECT_EQ(Shell(), (std::vector<std::string>{"ShowNotify: Offline. [fail]"}));
}

}  // namespace
