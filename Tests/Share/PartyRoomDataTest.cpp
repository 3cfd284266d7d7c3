// The party records in their binary form, byte for byte, and the room's start conditions.
#include "Scripts/Share/PartyRoomData.h"
#include "Room/RoomTestFixture.h"
#include "Scripts/Share/BattleDatasheet.h"

#include <gtest/gtest.h>

namespace Torka::Test {
namespace {

// Gives the bare characters with no length byte, which is how the ten-character account ids stand
// in the records. The other strings are spelled out with their length.
std::vector<uint8_t> Bytes(const std::string& ascii)
{
    return {ascii.begin(), ascii.end()};
}

// Joins the parts in the order given, so an expected record can be written one field to a part.
std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts)
{
    std::vector<uint8_t> all;
    for (const auto& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Runs one writer and returns just the bytes it produced. The stream works on the buffer itself,
// so the buffer is cut to the stream's position only after the write. Records must fit the 256
// bytes set aside.
template <class F> std::vector<uint8_t> Written(F&& write)
{
    std::vector<uint8_t> buffer(256);
    OstrelLib::LBufferStream w(buffer);
    write(w);
    buffer.resize(static_cast<std::size_t>(w.Pos()));
    return buffer;
}

TEST(PartyRoomDataTest, RoomAndMemberRecordsHaveTheirLayoutAndReadBack)
{
    PartyRoomData room;
    room.EnterCode = 0x01020304;
    room.HostId = "HOST000001";
    room.ReadyIndex = 0x0102;
    room.UserData = "ud";
    // The code takes four bytes and the ready index two, both low byte first. With the ten of the
    // host id and the three of the user data the record is 19 bytes long, and it has no place for
    // members.
    const auto roomBytes = Concat({{4, 3, 2, 1}, Bytes("HOST000001"), {2, 1}, {2, 'u', 'd'}});
    EXPECT_EQ(Written([&](auto& w) { PartySerializer::WriteRoomData(w, room); }), roomBytes);
    auto copy = roomBytes;
    OstrelLib::LBufferStream r(copy);
    const PartyRoomData back = PartySerializer::ReadRoomData(r);
    EXPECT_EQ(back.EnterCode, room.EnterCode);
    EXPECT_EQ(back.HostId, room.HostId);
    EXPECT_EQ(back.ReadyIndex, room.ReadyIndex);
    EXPECT_EQ(back.UserData, room.UserData);
    EXPECT_TRUE(back.Members.empty());

    PartyMember member{"MEMB000001", "Al", 5, "", true, 7, 3, "x"};
    // The empty string still takes its one length byte, and the value 3 takes two bytes.
    const auto memberBytes =
        Concat({Bytes("MEMB000001"), {2, 'A', 'l'}, {5}, {0}, {1}, {7}, {3, 0}, {1, 'x'}});
    EXPECT_EQ(Written([&](auto& w) { PartySerializer::WritePartyMember(w, member); }), memberBytes);
    copy = memberBytes;
    OstrelLib::LBufferStream m(copy);
    EXPECT_EQ(PartySerializer::ReadPartyMember(m), member);
    // A cut record is a read error, not a member.
    copy.resize(copy.size() - 2);
    // The two bytes removed are the whole last string with its length byte. The data now ends
    // exactly between two fields, and the reader must not take the missing string for an empty
    // one.
    OstrelLib::LBufferStream cut(copy);
    EXPECT_ANY_THROW(PartySerializer::ReadPartyMember(cut));
}

// Finds a commander of the faction by scanning the project's sheet and passing over null rows. Any
// one will do, as the test needs only the faction behind the index. A faction with no commander
// throws and fails the test.
int32_t CmdrIndexOf(Faction faction)
{
    for (const auto& [key, row] : ProjectGameData()->BattleDatasheet->CmdrCategoryData)
        if (row && row->faction == faction)
            return row->_index;
    throw std::runtime_error("no commander of the faction");
}

TEST(PartyRoomDataTest, StartConditions)
{
    // The members built below carry a commander index and not a faction, so the tables must be in
    // place before the alliance is asked for.
    SetGameData(ProjectGameData());
    struct Case
    {
        const char* what;
        std::vector<std::pair<Faction, int32_t>> members;  // faction and ready index; the first is the host
        bool allJoined, allReady, sameAlliance, startable;
    };
    // The room's ready index is 4, so a guest with 4 is ready and one with 3 is not. The host
    // passes with 0, as the host is not asked to be ready. Starting needs all three conditions:
    // the host alone fails only for want of a guest. An empty room counts as ready, but not as one
    // alliance.
    const Case cases[] = {
        {"the host alone", {{Faction::US, 0}}, false, true, true, false},
        {"US with SU, both ready", {{Faction::US, 0}, {Faction::SU, 4}}, true, true, true, true},
        {"US with GE", {{Faction::US, 0}, {Faction::GE, 4}}, true, true, false, false},
        {"the guest not ready", {{Faction::US, 0}, {Faction::US, 3}}, true, false, true, false},
        {"no member", {}, false, true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PartyRoomData room;
        // This must equal the id built for member 0 below, which is what makes the first member
        // the host.
        room.HostId = "MEMBER0000";
        room.ReadyIndex = 4;
        for (std::size_t i = 0; i < c.members.size(); ++i) {
            PartyMember member;
            member.AccountId = "MEMBER000" + std::to_string(i);
            member.CmdrIndex = CmdrIndexOf(c.members[i].first);
            member.ReadyIndex = c.members[i].second;
            room.Members[member.AccountId] = member;
        }
        EXPECT_EQ(room.AllJoined(), c.allJoined);
        EXPECT_EQ(room.IsAllReady(), c.allReady);
        EXPECT_EQ(room.AllSameAlliance(), c.sameAlliance);
        EXPECT_EQ(room.IsStartable(), c.startable);
    }
    // There is no fixture here to clear the game data, so the test does it itself and later tests
    // don't inherit the tables.
    SetGameData(nullptr);
}

}  // namespace
}  // namespace Torka::Test
