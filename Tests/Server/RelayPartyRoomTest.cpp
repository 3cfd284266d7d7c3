// The relay's 2v2 party rooms, driven directly on a fixed clock: creating and joining, the pin of a
// member's endpoint with the pushes it brings, member updates, the ready check that starts the battle only
// when every member confirmed it and the room is startable, leaving and silence, the request for the full
// state, custom commands, and the datagrams that are dropped without a change.
#include "Server/RelayPartyRoom.h"
#include "Battle/ProjectFiles.h"
#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Share/LBufferStreamExt.h"
#include "Scripts/Share/PartyRoomData.h"
#include "Scripts/Share/SharedConst.h"
#include "Scripts/Share/TorkaGameData.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace Torka;
using TorkaServer::RelayPartyRooms;
using udp = asio::ip::udp;

const std::string kHost = "PARTYHOST1";
const std::string kGuest = "PARTYGUEST";
const std::string kThird = "PARTYTHIRD";

udp::endpoint At(uint16_t port)
{
    return udp::endpoint(asio::ip::address_v4::loopback(), port);
}

// A party datagram of a client: u16 4, i32 room, 10-byte account, i8 command, i32 reserved 0, then the body.
template <class F>
std::vector<uint8_t> Datagram(int32_t code, const std::string& account, uint8_t cmd, F&& body)
{
    std::vector<uint8_t> bytes(256);
    OstrelLib::LBufferStream w(bytes);
    w.WriteUInt16(4);
    w.WriteInt(code);
    LBufferStreamExt::WriteAccountId(w, account);
    w.WriteInt8(cmd);
    w.WriteInt(0);
    body(w);
    bytes.resize(static_cast<std::size_t>(w.Pos()));
    return bytes;
}
std::vector<uint8_t> Datagram(int32_t code, const std::string& account, uint8_t cmd)
{
    return Datagram(code, account, cmd, [](OstrelLib::LBufferStream&) {});
}

int32_t CmdrIndexOf(Faction faction)
{
    for (const auto& [key, row] : Torka::Test::ProjectData()->CmdrCategoryData)
        if (row && row->faction == faction)
            return row->_index;
    throw std::runtime_error("no commander of the faction");
}

PartyMember Member(const std::string& id, Faction faction = Faction::US, int32_t readyIndex = 0)
{
    PartyMember member;
    member.AccountId = id;
    member.Name = "Name of " + id;
    member.FactionLevel = 3;
    member.CmdrIndex = CmdrIndexOf(faction);
    member.ReadyIndex = readyIndex;
    return member;
}

class RelayPartyRoomTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto data = std::make_shared<TorkaGameData>();
        data->BattleDatasheet = Torka::Test::ProjectData();
        SetGameData(data);
    }
    void TearDown() override { SetGameData(nullptr); }

    bool Handle(const std::vector<uint8_t>& bytes, uint16_t port)
    {
        return rooms.Handle(bytes, At(port), [this](std::vector<uint8_t> b, const udp::endpoint& to) {
            pushes.push_back(std::to_string(to.port()) + " " + Describe(b));
        });
    }
    // The pushes so far by recipient, each one's in the order sent.
    std::vector<std::string> Pushes() const
    {
        std::vector<std::string> sorted = pushes;
        std::stable_sort(sorted.begin(), sorted.end(), [](const std::string& a, const std::string& b) {
            return a.substr(0, 4) < b.substr(0, 4);
        });
        return sorted;
    }
    // A push as "command details", checking its header.
    static std::string Describe(std::vector<uint8_t> bytes)
    {
        OstrelLib::LBufferStream r(bytes);
        EXPECT_EQ(r.ReadUInt16(), 4);
        r.ReadInt();
        switch (const int cmd = r.ReadUInt8()) {
        case 3: {
            const PartyMember member = PartySerializer::ReadPartyMember(r);
            return "member " + member.AccountId + " ready " + std::to_string(member.ReadyIndex);
        }
        case 5: {
            const std::string id = LBufferStreamExt::ReadAccountId(r);
            return "leave " + id + " host " + r.ReadString();
        }
        case 7: {
            const PartyRoomData room = PartySerializer::ReadRoomData(r);
            return "room host " + room.HostId + " ready " + std::to_string(room.ReadyIndex);
        }
        case 8:
            return "closed";
        case 10:
            return "start " + std::to_string(r.ReadUInt16());
        default: {
            std::string text = "cmd " + std::to_string(cmd);
            while (r.Remain() > 0)
                text += " " + std::to_string(r.ReadUInt8());
            return text;
        }
        }
    }
    // A room of the host (port 1001) and the guest (port 1002), both pinned; the pushes so far cleared.
    int32_t TwoMemberRoom(Faction guestFaction = Faction::US)
    {
        const int32_t code = rooms.Enter(Member(kHost), SharedConst::NewRoomCode).Room.EnterCode;
        EXPECT_FALSE(rooms.Enter(Member(kGuest, guestFaction), code).Error);
        EXPECT_TRUE(Handle(Datagram(code, kHost, 1), 1001));
        EXPECT_TRUE(Handle(Datagram(code, kGuest, 1), 1002));
        pushes.clear();
        return code;
    }
    std::vector<uint8_t> UpdateMember(int32_t code, const PartyMember& member, std::string sender = {})
    {
        return Datagram(
            code, sender.empty() ? member.AccountId : sender, 2,
            [&member](OstrelLib::LBufferStream& w) { PartySerializer::WritePartyMember(w, member); });
    }
    std::vector<uint8_t> Ready(int32_t code, const std::string& account, int32_t index)
    {
        return Datagram(code, account, 9, [index](OstrelLib::LBufferStream& w) { w.WriteUInt16(index); });
    }

    int64_t now = 5000;
    RelayPartyRooms rooms{[this] { return now; }};
    std::vector<std::string> pushes;
};

TEST_F(RelayPartyRoomTest, CreatingGivesAFiveDigitCodeAndJoiningNeedsThatCodeAndAFreePlace)
{
    const auto created = rooms.Enter(Member(kHost), SharedConst::NewRoomCode);
    ASSERT_FALSE(created.Error);
    const int32_t code = created.Room.EnterCode;
    EXPECT_GE(code, 10000);
    EXPECT_LE(code, 99999);
    EXPECT_EQ(created.Room.HostId, kHost);
    EXPECT_EQ(created.Room.ReadyIndex, 1) << "0 would count every member as ready";
    EXPECT_EQ(created.Room.Members.size(), 1u);

    const int32_t other = code == 99999 ? 10000 : code + 1;
    EXPECT_EQ(rooms.Enter(Member(kGuest), other).Error, E_TeamPlay::InvalidEnterCode);
    const auto joined = rooms.Enter(Member(kGuest), code);
    ASSERT_FALSE(joined.Error);
    EXPECT_EQ(joined.Room.HostId, kHost);
    EXPECT_EQ(joined.Room.Members.size(), 2u) << "the reply shows the host to the guest";
    EXPECT_EQ(rooms.Enter(Member(kThird), code).Error, E_TeamPlay::AlreadyFull);
    EXPECT_FALSE(rooms.Enter(Member(kGuest, Faction::SU), code).Error) << "a member may enter again";
    EXPECT_EQ(rooms.Room(code)->Members.at(kGuest).CmdrIndex, CmdrIndexOf(Faction::SU));

    const auto second = rooms.Enter(Member(kThird), SharedConst::NewRoomCode);
    EXPECT_NE(second.Room.EnterCode, code);
}

TEST_F(RelayPartyRoomTest, APinShowsTheNewcomerAndTheOthersAndAnUpdateGoesToEveryMember)
{
    const int32_t code = rooms.Enter(Member(kHost), SharedConst::NewRoomCode).Room.EnterCode;
    ASSERT_FALSE(rooms.Enter(Member(kGuest), code).Error);
    EXPECT_TRUE(Handle(Datagram(code, kHost, 1), 1001));
    // The guest joined before the host's first datagram: the host learns of it at its pin.
    EXPECT_EQ(Pushes(), (std::vector<std::string>{"1001 member PARTYGUEST ready 0"}));
    pushes.clear();
    EXPECT_TRUE(Handle(Datagram(code, kGuest, 1), 1002));
    EXPECT_EQ(Pushes(),
              (std::vector<std::string>{"1001 member PARTYGUEST ready 0", "1002 member PARTYHOST1 ready 0"}));
    pushes.clear();
    EXPECT_TRUE(Handle(Datagram(code, kGuest, 1), 1002)) << "a later ping brings nothing";
    EXPECT_TRUE(pushes.empty());

    // The record is stored under the sender's own id, whatever id it names.
    PartyMember update = Member("SOMEONEELS", Faction::US, 1);
    EXPECT_TRUE(Handle(UpdateMember(code, update, kGuest), 1002));
    EXPECT_EQ(Pushes(),
              (std::vector<std::string>{"1001 member PARTYGUEST ready 1", "1002 member PARTYGUEST ready 1"}));
    EXPECT_EQ(rooms.Room(code)->Members.at(kGuest).ReadyIndex, 1);
    EXPECT_FALSE(rooms.Room(code)->Members.contains("SOMEONEELS"));
}

TEST_F(RelayPartyRoomTest, TheBattleStartsOnceEveryMemberConfirmedTheReadyCheckOfAStartableRoom)
{
    struct Case
    {
        const char* what;
        Faction guestFaction;
        int32_t guestRecordReady;             // the ready index of the guest's member record
        int32_t hostConfirms, guestConfirms;  // the C_Ready index each sends (0: none)
        bool starts;
    };
    const Case cases[] = {
        {"both confirm, one alliance", Faction::SU, 1, 1, 1, true},
        {"only the host confirms", Faction::US, 1, 1, 0, false},
        {"the guest's record is not ready", Faction::US, 0, 1, 1, false},
        {"the guest of another alliance", Faction::GE, 1, 1, 1, false},
        {"the guest confirms another check", Faction::US, 1, 1, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const int32_t code = TwoMemberRoom(c.guestFaction);
        Handle(UpdateMember(code, Member(kGuest, c.guestFaction, c.guestRecordReady)), 1002);
        Handle(UpdateMember(code, Member(kHost, Faction::US, 1)), 1001);
        pushes.clear();
        if (c.guestConfirms) {
            EXPECT_TRUE(Handle(Ready(code, kGuest, c.guestConfirms), 1002));
        }
        if (c.hostConfirms) {
            EXPECT_TRUE(Handle(Ready(code, kHost, c.hostConfirms), 1001));
        }
        const std::vector<std::string> started{"1001 start 2", "1002 start 2"};
        EXPECT_EQ(Pushes(), c.starts ? started : std::vector<std::string>{});
        EXPECT_EQ(rooms.Room(code)->ReadyIndex, c.starts ? 2 : 1);
        if (c.starts) {
            // The checks of the old cycle that are still on the way start nothing.
            pushes.clear();
            Handle(Ready(code, kGuest, 1), 1002);
            Handle(Ready(code, kHost, 1), 1001);
            EXPECT_TRUE(pushes.empty());
        }
    }
}

TEST_F(RelayPartyRoomTest, TheHostLeavingHandsTheRoomOverAndTheLastOneOutEndsIt)
{
    const int32_t code = TwoMemberRoom();
    Handle(UpdateMember(code, Member(kGuest, Faction::US, 1)), 1002);
    pushes.clear();
    EXPECT_TRUE(Handle(Datagram(code, kHost, 4), 1001));
    EXPECT_EQ(Pushes(), (std::vector<std::string>{"1002 leave PARTYHOST1 host PARTYGUEST"}));
    EXPECT_EQ(rooms.Room(code)->HostId, kGuest);
    EXPECT_EQ(rooms.Room(code)->Members.at(kGuest).ReadyIndex, 0) << "a leave clears the readiness";
    EXPECT_FALSE(Handle(Datagram(code, kHost, 1), 1001)) << "the one who left is no member";

    // A free place again.
    EXPECT_FALSE(rooms.Enter(Member(kThird), code).Error);
    pushes.clear();
    EXPECT_TRUE(Handle(Datagram(code, kGuest, 4), 1002));
    EXPECT_TRUE(pushes.empty()) << "the third never spoke, so it is not reached";
    EXPECT_TRUE(rooms.Room(code));
    EXPECT_TRUE(Handle(Datagram(code, kThird, 4), 1003));
    EXPECT_FALSE(rooms.Room(code)) << "the room ends with its last member";
}

TEST_F(RelayPartyRoomTest, ASilentMemberIsTakenOutAndToldTheRoomIsClosed)
{
    const int32_t code = TwoMemberRoom();
    now += RelayPartyRooms::SilentMemberMs / 2;
    Handle(Datagram(code, kGuest, 1), 1002);
    now += RelayPartyRooms::SilentMemberMs / 2 + 1;
    EXPECT_TRUE(Handle(Datagram(code, kGuest, 1), 1002));
    EXPECT_EQ(Pushes(), (std::vector<std::string>{"1001 closed", "1002 leave PARTYHOST1 host PARTYGUEST"}));
    EXPECT_EQ(rooms.Room(code)->Members.size(), 1u);
}

TEST_F(RelayPartyRoomTest, TheFullStateGoesToTheAskerAndCustomCommandsToTheOthers)
{
    const int32_t code = TwoMemberRoom();
    EXPECT_TRUE(Handle(Datagram(code, kGuest, 6), 1002));
    EXPECT_EQ(Pushes(),
              (std::vector<std::string>{"1002 room host PARTYHOST1 ready 1", "1002 member PARTYHOST1 ready 0",
                                        "1002 member PARTYGUEST ready 0"}));
    pushes.clear();
    EXPECT_TRUE(Handle(Datagram(code, kHost, 120,
                                [](OstrelLib::LBufferStream& w) {
                                    w.WriteUInt8(7);
                                    w.WriteUInt8(9);
                                }),
                       1001));
    EXPECT_EQ(Pushes(), (std::vector<std::string>{"1002 cmd 120 7 9"}));
}

TEST_F(RelayPartyRoomTest, BadOrForeignDatagramsAreDroppedWithoutAChangeAndTheNextOneCounts)
{
    const int32_t code = TwoMemberRoom();
    const int32_t otherCode = code == 99999 ? 10000 : code + 1;
    std::vector<uint8_t> cutHeader = Datagram(code, kGuest, 1);
    cutHeader.resize(cutHeader.size() - 2);
    std::vector<uint8_t> cutMember = UpdateMember(code, Member(kGuest, Faction::US, 1));
    cutMember.resize(cutMember.size() - 3);
    struct Case
    {
        const char* what;
        std::vector<uint8_t> bytes;
        uint16_t port;
    };
    const Case cases[] = {
        {"a cut header", cutHeader, 1002},
        {"a cut member record", cutMember, 1002},
        {"a room of no party", Datagram(otherCode, kGuest, 1), 1002},
        {"an account that did not join", UpdateMember(code, Member(kThird, Faction::US, 1)), 1003},
        {"a member from another endpoint", UpdateMember(code, Member(kGuest, Faction::US, 1)), 1009},
        {"a command the server does not take", Datagram(code, kGuest, 50), 1002},
        {"a push command", Datagram(code, kGuest, 10), 1002},
    };
    int64_t dropped = rooms.Dropped();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(Handle(c.bytes, c.port));
        EXPECT_EQ(rooms.Dropped(), ++dropped);
        EXPECT_TRUE(pushes.empty());
        EXPECT_EQ(rooms.Room(code)->Members.at(kGuest).ReadyIndex, 0);
        EXPECT_EQ(rooms.Room(code)->Members.size(), 2u);
    }
    EXPECT_TRUE(Handle(UpdateMember(code, Member(kGuest, Faction::US, 1)), 1002));
    EXPECT_EQ(rooms.Room(code)->Members.at(kGuest).ReadyIndex, 1);
}

}  // namespace
