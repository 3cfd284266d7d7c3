// The friend commands against the game server's relay: a friendly room opened over HTTP, an invitation
// that needs the friend's presence in the lobby room and then reaches its endpoint, and a cut presence
// datagram that is dropped without harm to the next.
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/Share/TorkaGameData.h"
#include "Scripts/System/LocalData.h"
#include "Server/FriendService.h"
#include "Server/GameRelay.h"
#include "Server/MatchService.h"
#include "Server/RelayFriendlyRoom.h"
#include "Server/RelayLobbyRoom.h"
#include "Server/TestAccounts.h"
#include "System/LoginFixture.h"
#include "System/UdpPeer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace TorkaTest {
namespace {

using namespace Torka;

// Both ids have ten characters. The datagrams below carry an id without a length before it,
// whereas the name "Host" is preceded by its length 4.
const std::string kHost = "HOSTACCT01";
const std::string kFriend = "FRIEND0001";

// Runs a game server and a relay in the test's process, with the host signed in and the friend
// known only as an account. Friend requests go to the server, which uses the relay to look up and
// notify the friend.
class FriendRelayTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        StartServices();
        // The services must be running first, because seeding writes into them; the login below in
        // turn needs the seeded account.
        TorkaServer::SeedAccounts(R"([{"Id":"HOSTACCT01","Name":"Host","Friends":["FRIEND0001"]},
                                      {"Id":"FRIEND0001","Name":"Friend","Friends":["HOSTACCT01"]}])",
                                  "accounts.json", *ServerData(), *logins, *accounts);
        GetLocalData()->AccountId = kHost;
        ASSERT_EQ(Login(), std::nullopt);
        comm->OverrideServerHost(server->HostAddr());
        matches = std::make_unique<TorkaServer::MatchService>(*server);
        // The first callback, which would supply a battle, throws, so a battle started by mistake
        // cannot pass unnoticed.
        relay = std::make_unique<TorkaServer::GameRelay>(
            *matches,
            [](const std::vector<TorkaServer::WaitingPlayer>&) -> MatchInfoData {
                throw std::runtime_error("no battles here");
            },
            [](const MatchInfoData&) { return std::vector<uint8_t>{}; });
        // Port 0 lets the system choose a free one; Start returns the port the datagrams must go
        // to.
        port = static_cast<uint16_t>(relay->Start(0));
        TorkaServer::RegisterFriendService(*server, *accounts, *relay, ServerData()->BattleDatasheet->Hash);
    }
    void TearDown() override
    {
        // The relay was built on a reference to the match service, so it goes first, and both go
        // before the base fixture is torn down.
        relay.reset();
        matches.reset();
        LoginFixture::TearDown();
    }
    bool Present(const std::string& account)
    {
        bool present = false;
        // The lobby is looked at only inside Run. The result is read right after it, which relies
        // on Run returning once the function has finished.
        relay->Run([&] { present = relay->Lobby().Endpoint(account).has_value(); });
        return present;
    }

    std::unique_ptr<TorkaServer::MatchService> matches;
    std::unique_ptr<TorkaServer::GameRelay> relay;
    uint16_t port = 0;
};

TEST_F(FriendRelayTest, AnInvitationOpensTheInvitersRoomAndReachesTheFriendInTheLobbyWithItsKey)
{
    ASSERT_EQ(GetAccount()->Id, kHost);
    const auto rooms = [this] {
        std::size_t count = 0;
        relay->Run([&] { count = relay->Friendly().RoomCount(); });
        return count;
    };
    C_FriendInviteBattle invite;
    invite.InviteFriendId = kFriend;
    invite.DatasheetHash = GameData()->BattleDatasheet->Hash;  // the client's reading of the server's tables
    // Request gives nullopt on success and the error code on a refusal.
    EXPECT_EQ(Request<S_FriendInviteBattle>("InviteFriendlyBattle", invite), 3)
        << "NotConnectedOnLobby: the friend is not in the lobby";
    EXPECT_EQ(rooms(), 0u) << "no room is opened for a friend who cannot be told";

    UdpPeer lobby;
    // Only three of the ten characters of the id follow the header, so the relay must drop the
    // datagram and register nobody.
    lobby.SendTo(port, std::vector<uint8_t>{6, 0, 'F', 'R', 'I'});
    ASSERT_TRUE(WaitFor([&] { return relay->DroppedDatagrams() == 1; })) << "cut inside the account id";
    std::vector<uint8_t> presence = {6, 0};
    presence.insert(presence.end(), kFriend.begin(), kFriend.end());
    presence.insert(presence.end(), {1, 0});
    lobby.SendTo(port, presence);
    // The datagram is handled at some later moment, so the test polls until the friend is
    // registered.
    ASSERT_TRUE(WaitFor([&] { return Present(kFriend); }));

    C_FriendInviteBattle stale = invite;
    // The friend is present by now, so the hash, one off, is the only reason left to refuse.
    stale.DatasheetHash = invite.DatasheetHash + 1;
    EXPECT_EQ(Request<S_FriendInviteBattle>("InviteFriendlyBattle", stale), 2) << "WrongHash";
    EXPECT_EQ(rooms(), 0u);

    // The inviter is in no room: one is opened for it, and its key reaches the friend.
    S_FriendInviteBattle reply;
    ASSERT_EQ(Request<S_FriendInviteBattle>("InviteFriendlyBattle", invite, &reply), std::nullopt);
    EXPECT_GE(reply.EnterKey, 10000);
    EXPECT_LE(reply.EnterKey, 99999);
    EXPECT_EQ(rooms(), 1u);
    std::vector<uint8_t> pushed = {6, 0, 6};
    pushed.insert(pushed.end(), kHost.begin(), kHost.end());
    pushed.insert(pushed.end(), {4, 'H', 'o', 's', 't'});
    // The key is sent as four bytes, lowest first: 12345 would be 57, 48, 0, 0.
    for (int i = 0; i < 4; ++i)
        pushed.push_back(static_cast<uint8_t>(static_cast<uint32_t>(reply.EnterKey) >> (8 * i)));
    // The push comes to the very socket that announced the friend, so the relay took the endpoint
    // from the presence datagram.
    EXPECT_EQ(lobby.Receive(), pushed) << "S_InviteFriendlyBattle";

    // Invited again from that room: its key again, no second room.
    S_FriendInviteBattle again;
    ASSERT_EQ(Request<S_FriendInviteBattle>("InviteFriendlyBattle", invite, &again), std::nullopt);
    EXPECT_EQ(again.EnterKey, reply.EnterKey);
    EXPECT_EQ(rooms(), 1u);
    // The friend is told again although no new room was opened.
    EXPECT_EQ(lobby.Receive(), pushed);

    invite.InviteFriendId = "STRANGER01";
    EXPECT_EQ(Request<S_FriendInviteBattle>("InviteFriendlyBattle", invite), 0) << "Invalid: no friend";
    // A short wait that must end empty: the refused invitation may not send anything to the friend
    // either.
    EXPECT_EQ(lobby.Receive(50), std::nullopt);
}

}  // namespace
}  // namespace TorkaTest
