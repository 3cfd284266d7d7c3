// The 2v2 room screen's stand-in on the party gateway: a guest readies at once (its record with the room's
// ready index, then the ready check), a host only once a ready partner is in, and the battle start enters
// match-making with the room's code as team-play code.
#include "Scripts/Room/HeadlessPartyRoom.h"
#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/MatchRecords.h"
#include "System/LoginFixture.h"
#include "System/UdpPeer.h"

#include <gtest/gtest.h>

namespace TorkaTest {
namespace {

using namespace Torka;

constexpr int32_t kCode = 54321;
const std::string kPartner = "PARTNER001";

class HeadlessPartyRoomTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        StartServices();
        ASSERT_EQ(Login(), std::nullopt);
        comm->OverrideServerHost(server->HostAddr());
        // Party datagrams carry ten-character ids, as the seeded test accounts have.
        GetAccount()->Id = me;
        Room()->UdpSocket()->SetServerHost(peer.Addr(), 0);
    }
    PartyMember Member(const std::string& id, int32_t readyIndex = 0) const
    {
        PartyMember member;
        member.AccountId = id;
        member.ReadyIndex = readyIndex;
        return member;
    }
    std::shared_ptr<HeadlessPartyRoom> Join(const std::string& host, std::vector<PartyMember> members)
    {
        PartyRoomData data;
        data.EnterCode = kCode;
        data.HostId = host;
        data.ReadyIndex = 3;
        for (const PartyMember& member : members)
            data.Members[member.AccountId] = member;
        auto room = std::make_shared<HeadlessPartyRoom>(*Room()->PartyGateway(), data, me, "US_Hartley", 2);
        Room()->PartyGateway()->RegisterHandler(kCode, room);
        return room;
    }
    // The commands of the party datagrams sent, with the ready index each carries (member record or check).
    std::vector<std::string> Sent()
    {
        std::vector<std::string> all;
        while (auto bytes = peer.Receive(100)) {
            OstrelLib::LBufferStream r(*bytes);
            r.ReadUInt16();
            EXPECT_EQ(r.ReadInt(), kCode);
            r.ReadAsciiString(10);
            const int cmd = r.ReadInt8();
            r.ReadInt();
            if (cmd == 2)
                all.push_back("member ready " +
                              std::to_string(PartySerializer::ReadPartyMember(r).ReadyIndex));
            else if (cmd == 9)
                all.push_back("check " + std::to_string(r.ReadUInt16()));
            else
                all.push_back("cmd " + std::to_string(cmd));
        }
        return all;
    }

    UdpPeer peer;
    std::string me = "MYSELF0001";
};

TEST_F(HeadlessPartyRoomTest, AGuestReadiesAtOnceWithTheRoomsReadyIndex)
{
    const auto room = Join(kPartner, {Member(kPartner), Member(me)});
    room->Update();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"member ready 3", "check 3"}));
    room->Update();
    EXPECT_TRUE(Sent().empty()) << "the next check comes after 0.5 s";
}

TEST_F(HeadlessPartyRoomTest, AHostReadiesOnceAReadyPartnerIsInAndTheStartEntersMatchMakingWithTheCode)
{
    const auto room = Join(me, {Member(me)});
    room->Update();
    room->OnMemberUpdate(Member(kPartner, 0));
    room->Update();
    EXPECT_TRUE(Sent().empty()) << "alone, then with a partner not ready";
    room->OnMemberUpdate(Member(kPartner, 3));
    room->Update();
    EXPECT_EQ(Sent(), (std::vector<std::string>{"member ready 3", "check 3"}));

    const std::size_t served = server->Requests().size();
    room->OnBattleStart(4);
    RunUntilIdle();
    EXPECT_EQ(room->RoomData().ReadyIndex, 4);
    EXPECT_EQ(room->Calls().back(), "start 4");
    const auto requests = server->Requests();
    ASSERT_GT(requests.size(), served);
    EXPECT_EQ(requests[served].Path, "entermatch");
    const auto entry = OstrelLib::LJson::FromJson<C_EnterMatch>(requests[served].Json);
    EXPECT_EQ(entry.TeamPlayCode, kCode);
    EXPECT_EQ(entry.CmdrCategory, "US_Hartley");
    EXPECT_EQ(entry.PresetIndex, 2);
    room->Update();
    EXPECT_TRUE(Sent().empty()) << "no more ready checks after the start";
}

}  // namespace
}  // namespace TorkaTest
