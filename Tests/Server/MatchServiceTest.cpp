// The server's match-making and spectating commands for a signed-in client: tickets and secrets, the
// waiting list the relay's match room checks, a running battle answered as ActiveBattle, and the
// spectators' admission with its two errors.
#include "Server/MatchService.h"
#include "Scripts/Share/MatchRecords.h"
#include "System/LoginFixture.h"

#include <gtest/gtest.h>

namespace TorkaTest {
namespace {

using namespace Torka;

// The tests send commands as a logged-in client through Request, where std::nullopt means success
// and a value is the error code, and look at the outcome both in the reply and directly in
// matches. SetUp builds the service on the running server, registers it and logs in before a test
// sends its commands. Battles are not played: BattleOf composes one and AddBattle hands it to the
// service as running.
class MatchServiceTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        StartServices();
        matches = std::make_unique<TorkaServer::MatchService>(*server, 1);
        matches->Register();
        ASSERT_EQ(Login(), std::nullopt);
        comm->OverrideServerHost(server->HostAddr());
        // The account id is read after the login, which the assertion above guarantees has
        // succeeded.
        account = GetLocalData()->AccountId;
    }
    void TearDown() override
    {
        // Without this reset the service would live until the fixture object is destroyed, which
        // is after the base TearDown has run.
        matches.reset();
        LoginFixture::TearDown();
    }
    TorkaServer::RunningBattle BattleOf(const std::string& player)
    {
        TorkaServer::RunningBattle battle;
        battle.Room.RoomId = 120;
        battle.Room.UdpAddr = UdpAddr::Compose("127.0.0.1", server->Port());
        // The player stands second in the list, which agrees with the zero-based PlayerIndex 1
        // below. Only this player gets a ByAccount entry.
        battle.Players = {"someone-else", player};
        BattleRoomInfo mine;
        mine.RoomId = 120;
        mine.PlayerIndex = 1;
        battle.ByAccount[player] = mine;
        return battle;
    }

    std::unique_ptr<TorkaServer::MatchService> matches;
    std::string account;
};

TEST_F(MatchServiceTest, AnEntryGetsATicketAndSecretThatOnlyItsOwnPollMatches)
{
    C_EnterMatch entry;
    entry.CmdrCategory = "US_Hartley";
    S_EnterMatch reply;
    ASSERT_EQ(Request<S_EnterMatch>("EnterMatch", entry, &reply), std::nullopt);
    EXPECT_NE(reply.Ticket, 0);
    EXPECT_NE(reply.Secret, 0);
    EXPECT_EQ(reply.ActiveBattle, nullptr);
    // CheckTicket takes just the low 16 bits of the ticket: 0x12345 would be passed as 0x2345.
    const auto ticket16 = static_cast<uint16_t>(reply.Ticket & 0xFFFF);
    EXPECT_TRUE(matches->CheckTicket(account, ticket16, reply.Secret));
    EXPECT_FALSE(matches->CheckTicket(account, ticket16, reply.Secret + 1));
    EXPECT_FALSE(matches->CheckTicket("another", ticket16, reply.Secret))
        << "the account id alone proves nothing";
    ASSERT_EQ(matches->Waiting().size(), 1u);
    EXPECT_EQ(matches->Waiting().front().Entry.CmdrCategory, "US_Hartley");

    C_LeaveMatch wrong{reply.Ticket, reply.Secret + 1};
    // A wrong secret is answered without an error, so only the waiting list shows that the entry
    // was kept.
    ASSERT_EQ(Request<S_LeaveMatch>("LeaveMatch", wrong), std::nullopt);
    EXPECT_EQ(matches->Waiting().size(), 1u);
    C_LeaveMatch leave{reply.Ticket, reply.Secret};
    ASSERT_EQ(Request<S_LeaveMatch>("LeaveMatch", leave), std::nullopt);
    EXPECT_TRUE(matches->Waiting().empty());
}

TEST_F(MatchServiceTest, AnAccountInARunningBattleGetsItBack)
{
    matches->AddBattle(BattleOf(account));
    S_EnterMatch reply;
    ASSERT_EQ(Request<S_EnterMatch>("EnterMatch", C_EnterMatch{}, &reply), std::nullopt);
    ASSERT_NE(reply.ActiveBattle, nullptr);
    EXPECT_EQ(reply.ActiveBattle->RoomId, 120);
    EXPECT_EQ(reply.ActiveBattle->PlayerIndex, 1);
    // The running battle is returned in place of a new entry, so the account must not be queued as
    // well.
    EXPECT_TRUE(matches->Waiting().empty());
}

TEST_F(MatchServiceTest, SpectatorsNeedARunningBattleAndRoomBelowTheLimit)
{
    C_EnterWatch watch;
    // The request names the player to be watched, not the account that is logged in.
    watch.AccountId = "player-x";
    watch.Version = 45;
    EXPECT_EQ(Request<S_EnterWatch>("EnterWatchRoom", watch), TorkaServer::MatchService::NoBattleError);
    matches->AddBattle(BattleOf("player-x"));
    S_EnterWatch reply;
    ASSERT_EQ(Request<S_EnterWatch>("EnterWatchRoom", watch, &reply), std::nullopt);
    ASSERT_NE(reply.WatchRoomInfo, nullptr);
    EXPECT_EQ(reply.WatchRoomInfo->RoomId, 120);
    // The spectator receives the watched player's own room information, including that player's
    // index.
    EXPECT_EQ(reply.WatchRoomInfo->PlayerIndex, 1);
    // The same client asking again counts as a further spectator, and the one admission above has
    // already filled the limit.
    EXPECT_EQ(Request<S_EnterWatch>("EnterWatchRoom", watch), TorkaServer::MatchService::SpectatorLimitError);
    C_ExitWatch exit;
    exit.RoomId = 120;
    ASSERT_EQ(Request<S_ExitWatch>("ExitWatchRoom", exit), std::nullopt);
    // Leaving the room gave the place back, so the request refused a moment ago is now admitted.
    EXPECT_EQ(Request<S_EnterWatch>("EnterWatchRoom", watch), std::nullopt);
}

}  // namespace
}  // namespace TorkaTest
