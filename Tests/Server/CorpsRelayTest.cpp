// The corps channel on the relay's socket: a member's ping gets its code, a datagram in a stranger's
// name or from another endpoint is dropped and counted, and a chat line reaches the members present.
#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Server/CorpsChatService.h"
#include "Server/GameRelay.h"
#include "Server/MatchService.h"
#include "System/LoginFixture.h"
#include "System/UdpPeer.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace TorkaTest {
namespace {

using namespace Torka;

// Runs the relay on a real UDP socket and checks the path from a chat line to a member's client.
// SetUp stores a corps of one member by hand, joins the chat to the relay and starts it; from then
// on the ping of a member opens the way for pushes, and adding a line to the chat sends one. Since
// the relay answers over the network, the tests wait for datagrams and counters instead of reading
// them at once.
const std::string kRelayCorps = "1000000042";
const std::string kRelayMember = "RMEM000001";
const std::string kRelayStranger = "RSTR000002";

// The corps is fixed, so the tests vary the account, the command and the code. A ping carries one
// more byte after the code, and the buffer is cut to the length written.
std::vector<uint8_t> CorpsDatagram(const std::string& account, NotiCmd cmd, uint16_t code)
{
    std::vector<uint8_t> bytes(128);
    OstrelLib::LBufferStream w(bytes);
    w.WriteUInt16(2);
    w.WriteString(kRelayCorps);
    LBufferStreamExt::WriteAccountId(w, account);
    w.WriteInt8(static_cast<int8_t>(cmd));
    w.WriteUInt16(code);
    if (cmd == NotiCmd::C_Ping)
        w.WriteInt8(0);
    bytes.resize(static_cast<std::size_t>(w.Pos()));
    return bytes;
}

class CorpsRelayTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        StartServices();
        matches = std::make_unique<TorkaServer::MatchService>(*server);
        TorkaServer::StoredCorps stored;
        stored.Corps = std::make_shared<CorpsData>();
        stored.Corps->CoreInfo = std::make_shared<CorpsCoreInfo>();
        stored.Corps->CoreInfo->Id = kRelayCorps;
        stored.Corps->CoreInfo->Faction = Faction::US;
        Account member;
        member.Id = kRelayMember;
        member.UserName = "Member";
        stored.Corps->CoreInfo->AddMember(member, CorpsMemberRole::leader);
        corps.Save(stored);
        // The relay needs callbacks for battles, which play no part here. The first throws, so a
        // battle started by mistake does not go unnoticed.
        relay = std::make_unique<TorkaServer::GameRelay>(
            *matches,
            [](const std::vector<TorkaServer::WaitingPlayer>&) -> MatchInfoData {
                throw std::runtime_error("no battles here");
            },
            [](const MatchInfoData&) { return std::vector<uint8_t>{}; });
        // Connects both directions before the relay starts: lines added to the chat go out as
        // pushes, and the corps store tells who is a member.
        TorkaServer::JoinCorpsChatToRelay(chat, corps, *relay);
        // Port 0 lets the system choose a free one, so test runs side by side don't collide; Start
        // returns the port to send to.
        port = static_cast<uint16_t>(relay->Start(0));
    }
    void TearDown() override
    {
        // The order matters: the chat must stop handing lines to the relay before the relay goes,
        // and the relay was built on the match service, so it goes before that.
        chat.SetListener({});
        relay.reset();
        matches.reset();
        LoginFixture::TearDown();
    }
    // Waits until the relay has dropped `count` datagrams in all.
    bool DroppedReaches(int64_t count)
    {
        // The datagrams are handled apart from the test's own flow, so the counter is polled for a
        // limited time rather than read once.
        return WaitFor([&] { return relay->DroppedDatagrams() >= count; }, 2000);
    }

    TorkaServer::CorpsStore corps;
    TorkaServer::CorpsChat chat;
    std::unique_ptr<TorkaServer::MatchService> matches;
    std::unique_ptr<TorkaServer::GameRelay> relay;
    uint16_t port = 0;
};

TEST_F(CorpsRelayTest, AStrangersDatagramIsDroppedAndCountedAndAMemberGetsTheLines)
{
    UdpPeer member;
    UdpPeer stranger;
    member.SendTo(port, CorpsDatagram(kRelayMember, NotiCmd::C_Ping, 0));
    const auto secret = member.Receive();
    ASSERT_TRUE(secret);
    // 2 + 1 + 10 + 1 + 2 = 16 bytes: header, length of the corps id, the id, the command and the
    // code. The command is therefore at index 13 and the code at 14 and 15, low byte first.
    ASSERT_EQ(secret->size(), 2u + 1 + kRelayCorps.size() + 1 + 2);
    EXPECT_EQ((*secret)[13], 7);  // S_GetSecret
    const uint16_t code = static_cast<uint16_t>((*secret)[14] | ((*secret)[15] << 8));
    EXPECT_NE(code, 0);

    // Later counts are compared with this one, so the test does not depend on what was dropped
    // before.
    const int64_t before = relay->DroppedDatagrams();
    stranger.SendTo(port, CorpsDatagram(kRelayStranger, NotiCmd::C_Ping, 0));
    // The member's name and code from another endpoint.
    stranger.SendTo(port, CorpsDatagram(kRelayMember, NotiCmd::C_Leave, code));
    EXPECT_TRUE(DroppedReaches(before + 2));
    // A dropped datagram gets no answer, not even an error. The short wait is enough for a reply
    // to show up if there were one.
    EXPECT_FALSE(stranger.Receive(100));

    // The member still gets this line, which also shows that the leave sent from the stranger's
    // endpoint did not remove it.
    chat.Add(kRelayCorps, CorpsChatType2::Message, kRelayMember, "Member|hello");
    const auto pushed = member.Receive();
    ASSERT_TRUE(pushed);
    EXPECT_EQ((*pushed)[13], 9);  // S_ChatMessage
    // Reads the text from the end: the last 8 bytes are the previous line's time, and the 12
    // before them are "Member|hello".
    const std::string text(pushed->end() - 8 - 12, pushed->end() - 8);
    EXPECT_EQ(text, "Member|hello");
    EXPECT_FALSE(stranger.Receive(100));
    EXPECT_EQ(relay->DroppedDatagrams(), before + 2);
}

}  // namespace
}  // namespace TorkaTest
