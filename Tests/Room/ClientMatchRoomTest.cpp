// The match room against a scripted server: "EnterMatch" and "LeaveMatch" answered by the test's HTTP
// handlers, the polls and announcements through a plain UDP peer standing in for the primary server.
#include "Scripts/Room/ClientMatchRoom.h"
#include "Host/Platform.h"
#include "Scripts/Battle/HeadlessBattle.h"
#include "Scripts/Room/ClientWatchRoom.h"
#include "Scripts/Room/HudUI.h"
#include "Scripts/Room/MatchUIHandler.h"
#include "Scripts/Share/MatchInfoSerializer.h"
#include "Scripts/Share/MatchRecords.h"
#include "System/LoginFixture.h"
#include "System/UdpPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>

namespace TorkaTest {
namespace {

using namespace Torka;
using Status = ClientMatchRoom::Status;

// Time moves in steps: Second() runs the hub for a second and handles HTTP replies, NextDatagram()
// takes the poll that came of it, and Answer() plays the server's push. Answer() needs the
// client's port, so a test has to read a datagram before it answers one.
class ClientMatchRoomTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        screens = std::make_shared<HeadlessMatchScreens>();
        MatchUIHandler::SetScreens(screens);
        SetHud(std::make_shared<RecordingHud>());
        StartClient();
        // The project's tables, with a common-data row of the test's own.
        auto data = std::make_shared<TorkaGameData>(*ServerData());
        // Copying TorkaGameData copies the pointer to its common data, so a separate row keeps the
        // alarm time set by a test out of the server's data. If the server has no row, a default
        // one is used.
        data->CommonData = ServerData()->CommonData ? std::make_shared<CommonData>(*ServerData()->CommonData)
                                                    : std::make_shared<CommonData>();
        SetGameData(data);
        Torka::GetAccount()->Id = "acct-7";
        S_Login login = LoginWith(std::vector<uint8_t>(16, 7));
        login.UdpAddr = peer.Addr();
        comm->SetLoginData(login);
        comm->OverrideServerHost(server->HostAddr());
        Room()->OnLogin(login);
        datasheets = std::make_unique<TorkaServer::DatasheetService>(ProjectBag());
        datasheets->Register(*server);
        server->SetHandler("EnterMatch",
                           [this](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                               enterRequests.push_back(request.Json);
                               TorkaServer::Reply reply;
                               // Queued answers go out first, one per request, and after them a
                               // request succeeds. A single queued error 4 is therefore followed
                               // by a successful registration.
                               if (!enterAnswers.empty()) {
                                   reply = enterAnswers.front();
                                   enterAnswers.pop_front();
                               } else {
                                   S_EnterMatch ok;
                                   // Does not fit in 16 bits: the poll carries the low half,
                                   // 0x2345, as the bytes 0x45, 0x23.
                                   ok.Ticket = 0x12345;
                                   ok.Secret = 99;
                                   reply.Json = OstrelLib::LJson::ToJson(ok);
                               }
                               return reply;
                           });
    }
    void TearDown() override
    {
        // Cleared while the screens and the HUD are still set, as they are removed right after.
        if (Room() && Room()->BattleRoom())
            Room()->BattleRoom()->Clear();
        MatchUIHandler::SetScreens(nullptr);
        SetHud(nullptr);
        LoginFixture::TearDown();
    }
    ClientMatchRoom& Match() { return *Room()->MatchRoom(); }
    // Static, so the handlers without a capture can call it too. The error code travels in the
    // "qv.err" header and the body is left alone.
    static TorkaServer::Reply ErrorAnswer(int32_t code)
    {
        TorkaServer::Reply reply;
        reply.Status = 400;
        reply.Headers.emplace_back("qv.err", std::to_string(code));
        return reply;
    }
    // One second of the hub's time: a frame, then the replies of requests in flight.
    void Second()
    {
        world->Frame(1.0f);
        // A retry or a refresh may start inside the frame; its reply is handled here, before the
        // next second begins.
        if (comm->InFlight() > 0)
            RunUntilIdle();
    }
    // The next datagram of the match room the peer received: its command byte (none: none within 0.3 s).
    std::optional<uint8_t> NextDatagram(int timeoutMs = 300)
    {
        // The timeout starts anew after each skipped datagram, and clientPort and lastDatagram
        // change for datagrams of room 1 alone. Both bytes of the room number are compared: room 1
        // is 1, 0, whereas room 401 would be 0x91, 1.
        for (;;) {
            const auto bytes = peer.Receive(timeoutMs);
            if (!bytes)
                return std::nullopt;
            // A battle room's datagrams are not the match room's.
            if (bytes->size() < 3 || (*bytes)[0] != 1 || (*bytes)[1] != 0)
                continue;
            clientPort = peer.LastFrom().port();
            lastDatagram = *bytes;
            return (*bytes)[2];
        }
    }
    void Answer(std::vector<uint8_t> body)
    {
        std::vector<uint8_t> bytes = {1, 0};
        bytes.insert(bytes.end(), body.begin(), body.end());
        peer.SendTo(clientPort, bytes);
        ASSERT_TRUE(WaitFor([&] { return Room()->UdpSocket() != nullptr; }, 100));
        // Loopback delivery to the receive thread, then the hub's dispatch in a frame.
        for (int i = 0; i < 20; ++i) {
            // The sleeps give the receive thread real time, while frames of zero seconds dispatch
            // the push without bringing the next poll nearer.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            world->Frame(0.0f);
        }
    }
    std::vector<uint8_t> MatchMaked(int32_t roomId, int8_t alarmOff)
    {
        const BattleDatasheet& sheet = *GameData()->BattleDatasheet;
        const auto info = MatchInfoSerializer::Serialize(
            HeadlessMatch::Load(Torka::Test::kDataDir / "demo_match.json", sheet).Info, sheet);
        // The 64 extra bytes have to hold the 21 bytes of fixed fields (1 + 4 + 8 + 4 + 1 + 2 + 1)
        // and the array's length; what is left over is cut off below.
        std::vector<uint8_t> bytes(64 + info.size());
        OstrelLib::LBufferStream w(bytes);
        w.WriteUInt8(4);
        w.WriteInt(roomId);
        w.WriteInt64(peer.Addr());
        w.WriteInt(0);
        w.WriteInt8(0);
        w.WriteUInt16(0x1234);
        w.WriteByteArray(info);
        w.WriteInt8(alarmOff);
        bytes.resize(static_cast<std::size_t>(w.Pos()));
        return bytes;
    }
    int64_t GenericErrors() const
    {
        const auto& calls = LobbyShell::Calls();
        return std::count_if(calls.begin(), calls.end(),
                             [](const std::string& c) { return c.rfind("ShowGenericError", 0) == 0; });
    }
    bool OverlayClosed() const
    {
        // Searches the calls recorded since SetUp(). Once true it stays true, so it can show one
        // closing per test but not a second.
        return std::find(screens->Calls.begin(), screens->Calls.end(), "LeaveMatch") != screens->Calls.end();
    }

    UdpPeer peer;
    uint16_t clientPort = 0;
    std::vector<uint8_t> lastDatagram;
    std::shared_ptr<HeadlessMatchScreens> screens;
    std::vector<std::string> enterRequests;
    std::deque<TorkaServer::Reply> enterAnswers;
};

TEST_F(ClientMatchRoomTest, EnteringTwiceRegistersOnceAndPollsWithTheTicketIn16Bits)
{
    Match().Enter("US_Hartley", 0, 0);
    // Arrives while the first registration is in flight and is dropped, not queued: one request
    // goes out, and the category stays that of the first call.
    Match().Enter("GE_Vossberg", 1, 0);
    EXPECT_EQ(Match().GetStatus(), Status::Entering);
    EXPECT_TRUE(LobbyShell::Dialogs().IsUIBlocked());
    RunUntilIdle();
    EXPECT_EQ(enterRequests.size(), 1u);
    EXPECT_NE(enterRequests.front().find("US_Hartley"), std::string::npos);
    EXPECT_EQ(Match().CmdrCategory(), "US_Hartley");
    EXPECT_EQ(Match().GetStatus(), Status::Matching);
    EXPECT_FALSE(LobbyShell::Dialogs().IsUIBlocked());
    EXPECT_EQ(screens->Calls.front(), "EnterMatch");
    Second();
    ASSERT_EQ(NextDatagram(), 2) << "C_CheckMatch a second after the reply";
    // u16 room 1, u8 2, string "acct-7", i16 ticket 0x2345, i32 secret 99.
    const std::vector<uint8_t> expected = {1, 0, 2, 6, 'a', 'c', 'c', 't', '-', '7', 0x45, 0x23, 99, 0, 0, 0};
    EXPECT_EQ(lastDatagram, expected);
}

TEST_F(ClientMatchRoomTest, AnActiveBattleOpensTheBattleRoomWithoutAPoll)
{
    S_EnterMatch reply;
    reply.ActiveBattle = std::make_shared<BattleRoomInfo>();
    reply.ActiveBattle->RoomId = 300;
    reply.ActiveBattle->UdpAddr = peer.Addr();
    reply.ActiveBattle->Secret = 5;
    const BattleDatasheet& sheet = *GameData()->BattleDatasheet;
    reply.ActiveBattle->MatchInfo.Data = MatchInfoSerializer::Serialize(
        HeadlessMatch::Load(Torka::Test::kDataDir / "demo_match.json", sheet).Info, sheet);
    TorkaServer::Reply answer;
    answer.Json = OstrelLib::LJson::ToJson(reply);
    enterAnswers.push_back(answer);
    Match().Enter("US_Hartley", 0, 0);
    RunUntilIdle();
    ASSERT_NE(Room()->BattleRoom(), nullptr);
    EXPECT_EQ(Room()->BattleRoom()->RoomId(), 300);
    EXPECT_EQ(Match().GetStatus(), Status::None);
    // A poll would leave a second after the reply, so two seconds are enough to show that none
    // does.
    Second();
    Second();
    // The battle room talks to the peer now; none of what arrives is a poll of the match room.
    for (int i = 0; i < 10; ++i) {
        // Stops at the first 50 ms of silence or after ten datagrams, since the battle room may go
        // on sending.
        const auto bytes = peer.Receive(50);
        if (!bytes)
            break;
        EXPECT_FALSE(bytes->size() >= 3 && (*bytes)[0] == 1 && (*bytes)[1] == 0 && (*bytes)[2] == 2);
    }
    EXPECT_FALSE(OverlayClosed()) << "the battle room drives the screens from here";
}

TEST_F(ClientMatchRoomTest, RegistrationErrorsRetryTwiceRefreshOrEnd)
{
    struct Case
    {
        std::vector<int32_t> errors;
        int32_t registrations;
        Status end;
        int64_t genericErrors;
    };
    // Error 1 three times: two retries 3 s apart, then the generic error. Error 4: the tables refreshed,
    // then registered again. A negative code ends without the message.
    for (const Case& c : {Case{{1, 1, 1}, 3, Status::None, 1}, Case{{4}, 2, Status::Matching, 0},
                          Case{{-999}, 1, Status::None, 0}, Case{{7}, 1, Status::None, 1}}) {
        LobbyShell::Reset();
        enterRequests.clear();
        for (const int32_t error : c.errors)
            enterAnswers.push_back(ErrorAnswer(error));
        Match().Enter("US_Hartley", 0, 0);
        RunUntilIdle();
        // Eight seconds cover both waits of 3 s. After error 4 they also bring up to eight
        // unanswered polls, still short of the eleven after which the room gives up, so it is
        // Matching at the end.
        for (int i = 0; i < 8; ++i)
            Second();
        EXPECT_EQ(static_cast<int32_t>(enterRequests.size()), c.registrations) << c.errors.front();
        EXPECT_EQ(Match().GetStatus(), c.end) << c.errors.front();
        EXPECT_EQ(GenericErrors(), c.genericErrors) << c.errors.front();
        // The case with error 4 ends while still matching; stopping it lets the next case's
        // Enter() start from an idle room.
        Match().Stop(true);
        enterAnswers.clear();
    }
}

TEST_F(ClientMatchRoomTest, AFailedRefreshAfterError4EndsWithTheGenericError)
{
    TorkaServer::Fault down;
    down.Status = 500;
    server->InjectFault("RefreshDatasheet", down);
    // One error is enough: a second registration would get the default success and show up as a
    // second request and the status Matching.
    enterAnswers.push_back(ErrorAnswer(4));
    Match().Enter("US_Hartley", 0, 0);
    RunUntilIdle();
    RunUntilIdle();
    EXPECT_EQ(enterRequests.size(), 1u);
    EXPECT_EQ(Match().GetStatus(), Status::None);
    EXPECT_EQ(GenericErrors(), 1 + 1) << "the refresh's own error and the match room's";
}

TEST_F(ClientMatchRoomTest, WaitingAnswersKeepItAliveAndSilenceEndsItAfterTheEleventhPoll)
{
    Match().Enter("US_Hartley", 0, 0);
    RunUntilIdle();
    // Fifteen polls go past the eleven that silence allows, so it is the answers that keep the
    // room alive. An answer sets the count of unacknowledged polls back to 0.
    for (int i = 0; i < 15; ++i) {
        Second();
        ASSERT_EQ(NextDatagram(), 2) << i;
        Answer({3});
    }
    EXPECT_EQ(Match().GetStatus(), Status::Matching);
    EXPECT_EQ(Match().NotAckedCount(), 0);
    // Silence: eleven polls, then it gives up without a message.
    int polls = 0;
    // Three seconds more than eleven polls need, so a twelfth poll would be counted.
    for (int i = 0; i < 14; ++i) {
        Second();
        // A poll leaves inside the frame that sends it.
        while (NextDatagram(30))
            ++polls;
    }
    EXPECT_EQ(polls, 11);
    EXPECT_EQ(Match().GetStatus(), Status::None);
    EXPECT_TRUE(OverlayClosed());
    EXPECT_EQ(GenericErrors(), 0);
}

TEST_F(ClientMatchRoomTest, AMatchMadeTwiceOpensOneRoomAndTheAlarmNeedsFlagZeroAndALongWait)
{
    struct Case
    {
        int8_t alarmOff;
        int32_t waitSeconds;
        int32_t vibrations;
    };
    // With a threshold of 5, the wait of 8 s vibrates when the flag is 0. The same wait with flag
    // 1 stays silent, and so does a wait of 3 s with flag 0.
    GameData()->CommonData->matchAlarmStartTime = 5;
    int32_t room = 400;
    for (const Case& c : {Case{0, 8, 1}, Case{1, 8, 0}, Case{0, 3, 0}}) {
        // The device's count runs on over the cases, so each case compares the difference. The
        // comparison comes after the repeated push, so a second alarm for the same match would
        // show as well.
        const int32_t before = Host::Device::VibrationCount();
        Match().Enter("US_Hartley", 0, 0);
        RunUntilIdle();
        // Moves the clock in one step with no frames in between, so the wait grows without a row
        // of unanswered polls.
        clock->Advance(c.waitSeconds * OstrelLib::DateTime::TicksPerSecond);
        Second();
        ASSERT_EQ(NextDatagram(), 2);
        Answer(MatchMaked(++room, c.alarmOff));
        ASSERT_NE(Room()->BattleRoom(), nullptr);
        Answer(MatchMaked(room, c.alarmOff));
        EXPECT_EQ(Room()->BattleRoom()->RoomId(), room);
        EXPECT_EQ(Match().GetStatus(), Status::None);
        EXPECT_EQ(Host::Device::VibrationCount() - before, c.vibrations)
            << int(c.alarmOff) << " " << c.waitSeconds;
        // If the old room stayed, the next case's null check would pass even before its own push
        // had opened a room.
        Room()->BattleRoom()->Clear();
    }
}

TEST_F(ClientMatchRoomTest, LeaveIsIgnoredWhileEnteringAndAFailedLeaveKeepsMatching)
{
    Match().Enter("US_Hartley", 0, 0);
    Match().Leave();
    EXPECT_EQ(Match().GetStatus(), Status::Entering);
    RunUntilIdle();
    ASSERT_EQ(Match().GetStatus(), Status::Matching);
    // A refused leave takes the room back to Matching and not to None: the player is still queued
    // on the server, so the polls have to go on.
    server->SetHandler("LeaveMatch", [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
        return ErrorAnswer(2);
    });
    Match().Leave();
    EXPECT_EQ(Match().GetStatus(), Status::Leaving);
    RunUntilIdle();
    EXPECT_EQ(Match().GetStatus(), Status::Matching);
    Second();
    EXPECT_EQ(NextDatagram(), 2) << "polling goes on";
    server->SetHandler("LeaveMatch", [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
        return TorkaServer::Reply{};
    });
    Match().Leave();
    RunUntilIdle();
    EXPECT_EQ(Match().GetStatus(), Status::None);
    EXPECT_TRUE(OverlayClosed());
}

// Spectating from the lobby: "EnterWatchRoom" answered by the scripted server.
TEST_F(ClientMatchRoomTest, EnterWatchOpensTheSpectatorRoomOrShowsTheErrorsNotice)
{
    // The ready reports carry the account id as 10 ASCII bytes.
    Torka::GetAccount()->Id = "0123456789";
    std::vector<std::string> watchRequests;
    // There is no default answer here: the handler takes the front of the queue, so a test step
    // has to queue its answer before it calls EnterWatch().
    std::deque<TorkaServer::Reply> watchAnswers;
    server->SetHandler("EnterWatchRoom",
                       [&](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                           watchRequests.push_back(request.Json);
                           TorkaServer::Reply reply = watchAnswers.front();
                           watchAnswers.pop_front();
                           return reply;
                       });
    std::vector<std::string> order;
    // Looks for the room at the moment of the callback, so the recorded text tells which of the
    // two came first.
    auto success = [&] { order.push_back(Room()->WatchRoom() ? "success after the room" : "success"); };
    auto error = [&] { order.push_back("error"); };

    watchAnswers.push_back(ErrorAnswer(2));
    ClientWatchRoom::EnterWatch("acct-9", success, error);
    RunUntilIdle();
    ASSERT_EQ(watchRequests.size(), 1u);
    EXPECT_NE(watchRequests[0].find("\"acct-9\""), std::string::npos) << watchRequests[0];
    EXPECT_NE(watchRequests[0].find("45"), std::string::npos) << watchRequests[0];
    EXPECT_EQ(order, std::vector<std::string>{"error"});
    EXPECT_EQ(Room()->WatchRoom(), nullptr);
    EXPECT_EQ(LobbyShell::Calls().back(), "ShowNotify: Watch.LimitCount.Text [fail]");
    // The lobby calls are not reset within this test, so the new error is counted against the
    // number so far.
    const int64_t genericBefore = GenericErrors();
    watchAnswers.push_back(ErrorAnswer(7));
    // Both callbacks are empty here; the room still shows the generic error for a code without a
    // notice of its own.
    ClientWatchRoom::EnterWatch("acct-9", {}, {});
    RunUntilIdle();
    EXPECT_EQ(GenericErrors(), genericBefore + 1);

    S_EnterWatch reply;
    reply.WatchRoomInfo = std::make_shared<WatchRoomInfo>();
    reply.WatchRoomInfo->RoomId = 400;
    reply.WatchRoomInfo->UdpAddr = peer.Addr();
    reply.WatchRoomInfo->PlayerIndex = 1;
    const BattleDatasheet& sheet = *GameData()->BattleDatasheet;
    reply.WatchRoomInfo->MatchInfo.Data = MatchInfoSerializer::Serialize(
        HeadlessMatch::Load(Torka::Test::kDataDir / "demo_match.json", sheet).Info, sheet);
    TorkaServer::Reply answer;
    answer.Json = OstrelLib::LJson::ToJson(reply);
    watchAnswers.push_back(answer);
    order.clear();
    ClientWatchRoom::EnterWatch("acct-9", success, error);
    RunUntilIdle();
    EXPECT_EQ(order, std::vector<std::string>{"success"}) << "the caller's callback runs first";
    ASSERT_NE(Room()->WatchRoom(), nullptr);
    EXPECT_EQ(Room()->WatchRoom()->RoomId(), 400);
    EXPECT_EQ(Room()->WatchRoom()->Status(), ClientWatchRoom::RoomStatus::WaitForReady);
    EXPECT_EQ(Room()->FindRoom(400), Room()->WatchRoom());
    // Compares the beginning of the call and leaves open what follows the colon.
    EXPECT_NE(std::find_if(LobbyShell::Calls().begin(), LobbyShell::Calls().end(),
                           [](const std::string& c) {
                               return c.rfind("BattleUI.TemporarilyOverrideLobbyBgMap: ", 0) == 0;
                           }),
              LobbyShell::Calls().end());
    // Clear() also removes the room from the hub, so WatchRoom() is null right after it.
    Room()->WatchRoom()->Clear();
    EXPECT_EQ(Room()->WatchRoom(), nullptr);
}

}  // namespace
}  // namespace TorkaTest
