// The match room of the game server's relay against a signed-in entry: a poll counts only with the
// entry's 16-bit ticket and secret, a counted poll is answered with S_MatchWaiting, the ping is
// answered, a cut poll is dropped, and leaving ends the entry.
#include "Server/GameRelay.h"
#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Share/MatchRecords.h"
#include "Server/MatchService.h"
#include "System/LoginFixture.h"
#include "System/UdpPeer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace TorkaTest {
namespace {

using namespace Torka;

// A match-room datagram: room 1, the command, then (for a ticket command) the account id as a string,
// the i16 ticket and the i32 secret.
std::vector<uint8_t> MatchDatagram(uint8_t cmd, const std::string& account = {}, int32_t ticket = 0,
                                   int32_t secret = 0)
{
    std::vector<uint8_t> bytes(256);
    OstrelLib::LBufferStream w(bytes);
    w.WriteUInt16(1);
    w.WriteUInt8(cmd);
    if (!account.empty()) {
        w.WriteString(account);
        w.WriteInt16(static_cast<int16_t>(ticket & 0xFFFF));
        w.WriteInt(secret);
    }
    bytes.resize(static_cast<std::size_t>(w.Pos()));
    return bytes;
}

class GameRelayTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        StartServices();
        matches = std::make_unique<TorkaServer::MatchService>(*server);
        matches->Register();
        ASSERT_EQ(Login(), std::nullopt);
        comm->OverrideServerHost(server->HostAddr());
        account = GetLocalData()->AccountId;
        relay = std::make_unique<TorkaServer::GameRelay>(
            *matches,
            [](const std::vector<TorkaServer::WaitingPlayer>&) -> MatchInfoData {
                throw std::runtime_error("one player makes no battle");
            },
            [](const MatchInfoData&) { return std::vector<uint8_t>{}; });
        port = static_cast<uint16_t>(relay->Start(0));
    }
    void TearDown() override
    {
        relay.reset();
        matches.reset();
        LoginFixture::TearDown();
    }

    std::unique_ptr<TorkaServer::MatchService> matches;
    std::unique_ptr<TorkaServer::GameRelay> relay;
    std::string account;
    uint16_t port = 0;
};

TEST_F(GameRelayTest, OnlyAPollWithTheEntrysTicketAndSecretIsAnswered)
{
    S_EnterMatch entry;
    ASSERT_EQ(Request<S_EnterMatch>("EnterMatch", C_EnterMatch{}, &entry), std::nullopt);
    UdpPeer peer;
    struct Case
    {
        const char* what;
        std::string account;
        int32_t ticket;
        int32_t secret;
    };
    const Case refused[] = {
        {"another account with the ticket", "AAAAAAAAAA", entry.Ticket, entry.Secret},
        {"another ticket", account, entry.Ticket + 1, entry.Secret},
        {"another secret", account, entry.Ticket, entry.Secret + 1},
    };
    int64_t dropped = 0;
    for (const Case& c : refused) {
        peer.SendTo(port, MatchDatagram(2, c.account, c.ticket, c.secret));
        ++dropped;
        ASSERT_TRUE(WaitFor([&] { return relay->DroppedDatagrams() == dropped; })) << c.what;
        EXPECT_EQ(peer.Receive(50), std::nullopt) << c.what;
    }
    // Only the low 16 bits of the ticket travel.
    peer.SendTo(port, MatchDatagram(2, account, entry.Ticket, entry.Secret));
    EXPECT_EQ(peer.Receive(), (std::vector<uint8_t>{1, 0, 3})) << "S_MatchWaiting";
    peer.SendTo(port, MatchDatagram(10));
    EXPECT_EQ(peer.Receive(), (std::vector<uint8_t>{1, 0, 11})) << "S_Ping";
    // A cut poll is dropped; the next one is still answered.
    peer.SendTo(port, std::vector<uint8_t>{1, 0, 2, 10, 'A'});
    ASSERT_TRUE(WaitFor([&] { return relay->DroppedDatagrams() == dropped + 1; }));
    peer.SendTo(port, MatchDatagram(2, account, entry.Ticket, entry.Secret));
    EXPECT_EQ(peer.Receive(), (std::vector<uint8_t>{1, 0, 3}));
    // Left with the ticket: later polls count no more.
    peer.SendTo(port, MatchDatagram(7, account, entry.Ticket, entry.Secret));
    ASSERT_TRUE(WaitFor([&] { return matches->Waiting().empty(); }));
    peer.SendTo(port, MatchDatagram(2, account, entry.Ticket, entry.Secret));
    ASSERT_TRUE(WaitFor([&] { return relay->DroppedDatagrams() == dropped + 2; }));
}

}  // namespace
}  // namespace TorkaTest
