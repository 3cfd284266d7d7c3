// A donation over a real session: "SupportCard" is served, a refusal arrives with its code, and the new
// support time reaches a member present on the corps channel as S_SupportTime.
#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/System/LocalData.h"
#include "Server/CorpsChatService.h"
#include "Server/CorpsService.h"
#include "Server/CorpsSupportService.h"
#include "Server/GameRelay.h"
#include "Server/MatchService.h"
#include "Server/TestAccounts.h"
#include "System/LoginFixture.h"
#include "System/UdpPeer.h"

#include <gtest/gtest.h>

#include <span>
#include <stdexcept>

namespace TorkaTest {
namespace {

using namespace Torka;

// The seed text below repeats these ids, and the name Giver checked at the end, as plain literals,
// so a change here has to be made there too.
const std::string kSupportCorps = "1000000007";
const std::string kSupportAsker = "SRAS000001";
const std::string kSupportGiver = "SRGV000002";

// The giver starts with ten copies, so a gift of 3 leaves 7 and a gift of 11 is one too many.
const char* const kSupportSeeds = R"([
    {"Id": "SRAS000001", "Name": "Asker", "FactionLevel": 5, "Cards": {"US_Rifleman": 1},
     "Corps": {"Id": "1000000007", "Name": "Helpers", "Role": "leader"}},
    {"Id": "SRGV000002", "Name": "Giver", "FactionLevel": 5, "Cards": {"US_Rifleman": 10},
     "Corps": {"Id": "1000000007"}}])";

// The stream writes into a fixed 64-byte buffer, which has to hold the whole message; the final
// resize trims it to the bytes written, so no trailing zeros are sent.
std::vector<uint8_t> SupportPing(const std::string& account)
{
    std::vector<uint8_t> bytes(64);
    OstrelLib::LBufferStream w(bytes);
    w.WriteUInt16(2);
    w.WriteString(kSupportCorps);
    LBufferStreamExt::WriteAccountId(w, account);
    w.WriteInt8(static_cast<int8_t>(NotiCmd::C_Ping));
    w.WriteUInt16(0);
    w.WriteInt8(0);
    bytes.resize(static_cast<std::size_t>(w.Pos()));
    return bytes;
}

class CorpsSupportRelayTest : public LoginFixture
{
protected:
    // The base fixture and its services must be up first, because the seeding, the corps services
    // and the relay use the server, logins and accounts they provide.
    void SetUp() override
    {
        LoginFixture::SetUp();
        StartServices();
        ASSERT_EQ(TorkaServer::SeedAccounts(kSupportSeeds, "accounts.json", *ServerData(), *logins, *accounts,
                                            &store),
                  2);
        service = std::make_unique<TorkaServer::CorpsService>(*accounts, store);
        // Support takes the lock of the corps service, so that service has to exist first.
        support = std::make_unique<TorkaServer::CorpsSupportService>(*accounts, store, chat, service->Lock());
        support->Register(*server);
        matches = std::make_unique<TorkaServer::MatchService>(*server);
        // The relay needs a way to start battles and one to encode them. This test has none, so
        // the first callback throws and the second returns no bytes.
        relay = std::make_unique<TorkaServer::GameRelay>(
            *matches,
            [](const std::vector<TorkaServer::WaitingPlayer>&) -> MatchInfoData {
                throw std::runtime_error("no battles here");
            },
            [](const MatchInfoData&) { return std::vector<uint8_t>{}; });
        // Chat and support are joined before the relay starts, so a peer that reaches the port
        // finds both in place.
        TorkaServer::JoinCorpsChatToRelay(chat, store, *relay);
        TorkaServer::JoinCorpsSupportToRelay(*support, *relay);
        port = static_cast<uint16_t>(relay->Start(0));
    }
    // The listener goes first because it leads to the relay, which is destroyed next; the relay in
    // turn goes before the match service it was built on.
    void TearDown() override
    {
        support->SetListener({});
        relay.reset();
        matches.reset();
        LoginFixture::TearDown();
    }

    TorkaServer::CorpsStore store;
    TorkaServer::CorpsChat chat;
    std::unique_ptr<TorkaServer::CorpsService> service;
    std::unique_ptr<TorkaServer::CorpsSupportService> support;
    std::unique_ptr<TorkaServer::MatchService> matches;
    std::unique_ptr<TorkaServer::GameRelay> relay;
    uint16_t port = 0;
};

TEST_F(CorpsSupportRelayTest, ADonationPushesTheNewSupportTimeToTheAsker)
{
    // The giver signs in; the asker is at the channel and asks by the rules directly.
    GetLocalData()->AccountId = kSupportGiver;
    ASSERT_EQ(Login(), std::nullopt);
    comm->OverrideServerHost(server->HostAddr());
    UdpPeer asker;
    // The ping puts the asker on the corps channel. Its answer is read at once, so that the next
    // message received is the push.
    asker.SendTo(port, SupportPing(kSupportAsker));
    ASSERT_TRUE(asker.Receive());  // its code
    const auto asked = support->Request(kSupportAsker, C_RequestCard{"US_Rifleman", kSupportCorps});
    const auto firstPush = asker.Receive();
    ASSERT_TRUE(firstPush);
    // The command follows two bytes of number, one of string length and the ten characters of the
    // corps id: 2 + 1 + 10 = 13.
    EXPECT_EQ((*firstPush)[13], static_cast<uint8_t>(NotiCmd::S_SupportTime));

    const int32_t held = accounts->Find(kSupportGiver)->GetCardInfo("US_Rifleman").CardCount;
    C_SupportCard gift{kSupportCorps, kSupportAsker, "US_Rifleman", held + 1, ArenaType::arena_0};
    EXPECT_EQ(Request<S_SupportCard>("SupportCard", gift), static_cast<int32_t>(E_Corps::NotEnoughCardCount));
    // A push sent by mistake for the refused gift would show up here instead of being taken for
    // the real one below.
    EXPECT_FALSE(asker.Receive(100));

    gift.CardCount = 3;
    S_SupportCard given;
    ASSERT_EQ(Request("SupportCard", gift, &given), std::nullopt);
    ASSERT_TRUE(given.SupportInfo);
    EXPECT_EQ(given.SupportInfo->Get(kSupportAsker)->ActiveSupport->TakeCount, 3);
    EXPECT_EQ(given.Account->GetCardInfo("US_Rifleman").CardCount, held - 3);
    auto pushed = asker.Receive();
    ASSERT_TRUE(pushed);
    // The fields are read in the order they were written, and the time must equal the one in the
    // giver's reply exactly.
    OstrelLib::LBufferStream read(std::span<uint8_t>(pushed->data(), pushed->size()));
    EXPECT_EQ(read.ReadUInt16(), 2);
    EXPECT_EQ(read.ReadString(), kSupportCorps);
    EXPECT_EQ(read.ReadInt8(), static_cast<int8_t>(NotiCmd::S_SupportTime));
    EXPECT_EQ(read.ReadDouble(), given.SupportInfo->LastChatTime);
    // The time has to grow with the donation, since a member tells from it that the board has
    // changed.
    EXPECT_GT(given.SupportInfo->LastChatTime, asked.SupportInfo->LastChatTime);

    // The giver's own session reads the asker's record, so the donation is seen to be stored and
    // not just returned in the reply.
    S_RefreshCorpsSupport refreshed;
    ASSERT_EQ(Request("RefreshCorpsSupport", C_RefreshCorpsSupport{kSupportCorps}, &refreshed), std::nullopt);
    EXPECT_EQ(refreshed.SupportInfo->Get(kSupportAsker)->History.at(0).GiverName, "Giver");
}

}  // namespace
}  // namespace TorkaTest
