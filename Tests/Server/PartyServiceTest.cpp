// "TeamPlayRoom" for a signed-in client: a new room with its member, and the errors of a code of no room,
// a full room and a commander the account cannot play.
#include "Server/PartyService.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/SharedConst.h"
#include "Scripts/Share/SocialRecords.h"
#include "System/LoginFixture.h"

#include <gtest/gtest.h>

namespace TorkaTest {
namespace {

using namespace Torka;

// Sends room requests through a signed-in client to a test server and checks both the success
// reply and the error codes. SetUp saves a seeded account, signs in with it and picks a commander
// it has; Enter then wraps one request. The server's handler works on the fixture's own `rooms`,
// so a test can also fill a room directly and then ask for it through the server.
class PartyServiceTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        StartServices();
        TorkaServer::RegisterPartyService(*server, *accounts, rooms);
        // An account of a ten-character id, as the party datagrams carry (a fresh one has a longer id).
        auto seeded = logins->NewAccount(0);
        seeded->Id = "PARTYME001";
        accounts->Save(*seeded);
        // This must come before Login, which signs in with the id found in the local data; the
        // check after it confirms that the seeded account was the one used.
        GetLocalData()->AccountId = seeded->Id;
        ASSERT_EQ(Login(), std::nullopt);
        ASSERT_EQ(GetAccount()->Id, seeded->Id);
        comm->OverrideServerHost(server->HostAddr());
        ASSERT_TRUE(GetAccount());
        // The first commander of the account's first faction part.
        for (const auto& [faction, part] : GetAccount()->Factions)
            if (part && !part->CmdrData.empty() && category.empty())
                category = part->CmdrData.begin()->first;
        ASSERT_FALSE(category.empty());
    }
    // Gives nullopt for success and otherwise the error as a number; `reply` can stay null when
    // only the code matters.
    std::optional<int32_t> Enter(int32_t code, const std::string& cmdr, S_TeamPlayRoom* reply = nullptr)
    {
        C_TeamPlayRoom request;
        request.EnterCode = code;
        request.CmdrCategory = cmdr;
        return Request<S_TeamPlayRoom>("TeamPlayRoom", request, reply);
    }

    int64_t now = 0;
    // The clock reads `now` at each call, and no test moves it, so time stays at 0.
    TorkaServer::RelayPartyRooms rooms{[this] { return now; }};
    std::string category;
};

TEST_F(PartyServiceTest, ANewRoomHasTheAccountAsHostAndMember)
{
    S_TeamPlayRoom reply;
    ASSERT_EQ(Enter(SharedConst::NewRoomCode, category, &reply), std::nullopt);
    ASSERT_TRUE(reply.RoomData);
    EXPECT_GE(reply.RoomData->EnterCode, 10000);
    EXPECT_EQ(reply.RoomData->HostId, GetAccount()->Id);
    ASSERT_EQ(reply.RoomData->Members.size(), 1u);
    const PartyMember& me = reply.RoomData->Members.begin()->second;
    EXPECT_EQ(me.AccountId, GetAccount()->Id);
    EXPECT_EQ(me.Name, GetAccount()->UserName);
    EXPECT_EQ(me.CmdrIndex, GameData()->BattleDatasheet->CmdrCategoryData.at(category)->_index);
    EXPECT_EQ(me.ReadyIndex, 0);
}

TEST_F(PartyServiceTest, AWrongCodeAFullRoomAndAnUnplayableCommanderAreRefusedWithTheirCodes)
{
    PartyMember other;
    other.AccountId = "OTHERHOST1";
    // Two members entered straight into the registry fill the room, so the signed-in account would
    // be the third.
    const int32_t full = rooms.Enter(other, SharedConst::NewRoomCode).Room.EnterCode;
    other.AccountId = "OTHERGUEST";
    ASSERT_FALSE(rooms.Enter(other, full).Error);
    // `full` is the only room in the registry, so a neighbouring code names none: 12345 gives
    // 12346, while 99999 goes round to 10000 to stay at five digits.
    const int32_t none = full == 99999 ? 10000 : full + 1;
    struct Case
    {
        const char* what;
        int32_t code;
        std::string cmdr;
        E_TeamPlay error;
    };
    const Case cases[] = {
        {"a code of no room", none, category, E_TeamPlay::InvalidEnterCode},
        {"a full room", full, category, E_TeamPlay::AlreadyFull},
        {"no such commander", SharedConst::NewRoomCode, "NoSuchCommander", E_TeamPlay::Invalid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Enter(c.code, c.cmdr), static_cast<int32_t>(c.error));
    }
}

}  // namespace
}  // namespace TorkaTest
