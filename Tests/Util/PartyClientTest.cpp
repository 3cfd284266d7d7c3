// The headless client's party: the forms of --party, a created room whose stand-in takes it, and a key of
// no room refused with the server's code.
#include "Scripts/Util/PartyClient.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/SharedConst.h"
#include "Scripts/System/Torka.h"
#include "Util/HeadlessFixture.h"  // first: the records before the locator, whose slots hide their names

#include <gtest/gtest.h>

#include <stdexcept>

namespace TorkaTest {
namespace {

using Torka::PartyClient;

class PartyClientTest : public HeadlessFixture
{
protected:
    void SetUp() override
    {
        HeadlessFixture::SetUp();
        ASSERT_EQ(SignIn(kHostAccount), std::nullopt);
        // The first commander of the account's first faction part.
        std::string category;
        for (const auto& [faction, part] : Torka::GetAccount()->Factions)
            if (part && !part->CmdrData.empty() && category.empty())
                category = part->CmdrData.begin()->first;
        party = std::make_unique<PartyClient>(category, 0, clock, Say());
    }
    void TearDown() override
    {
        party.reset();
        HeadlessFixture::TearDown();
    }
    // Frames until `done`, on a clock that stands still (the server answers in wall time).
    void RunUntil(const std::function<bool()>& done)
    {
        client->RunUntil(done);
        client->World().Frame();
    }

    std::unique_ptr<PartyClient> party;
};

TEST(PartyClientWords, EachFormGivesItsCodeOrSaysWhatIsWrong)
{
    using Words = std::vector<std::string>;
    EXPECT_EQ(PartyClient::EnterCodeOf({"create"}), Torka::SharedConst::NewRoomCode);
    EXPECT_EQ(PartyClient::EnterCodeOf({"accept"}), std::nullopt);
    EXPECT_EQ(PartyClient::EnterCodeOf({"join", "10000"}), 10000);
    EXPECT_EQ(PartyClient::EnterCodeOf({"join", "99999"}), 99999);
    const struct
    {
        Words words;
        std::string message;
    } bad[] = {
        {{"join"}, "must be \"create\", \"join KEY\" or \"accept\""},
        {{"create", "12345"}, "must be \"create\", \"join KEY\" or \"accept\""},
        {{"leave"}, "must be \"create\", \"join KEY\" or \"accept\""},
        {{"join", "9999"}, "the key of join must be a number of 10000 to 99999, not \"9999\""},
        {{"join", "100000"}, "the key of join must be a number of 10000 to 99999, not \"100000\""},
        {{"join", "12a45"}, "the key of join must be a number of 10000 to 99999, not \"12a45\""},
    };
    for (const auto& c : bad) {
        try {
            PartyClient::EnterCodeOf(c.words);
            ADD_FAILURE() << c.words.front() << " was taken";
        } catch (const std::runtime_error& e) {
            EXPECT_EQ(std::string(e.what()), c.message);
        }
    }
}

TEST_F(PartyClientTest, ACreatedRoomIsSaidWithItsKeyAndTakenByTheStandIn)
{
    party->Start({"create"});
    RunUntil([this] { return party->Room() != nullptr; });
    ASSERT_NE(party->Room(), nullptr);
    const int32_t key = party->Room()->RoomData().EnterCode;
    EXPECT_GE(key, 10000);
    EXPECT_LE(key, 99999);
    ASSERT_FALSE(said.empty());
    EXPECT_EQ(said.front(), "torka client: party room " + std::to_string(key) + " created");
    EXPECT_TRUE(party->Room()->IsHost());
    EXPECT_FALSE(party->Failed());
}

TEST_F(PartyClientTest, AKeyOfNoRoomFailsWithTheServersCode)
{
    party->Start({"join", "12345"});
    RunUntil([this] { return party->Failed(); });
    EXPECT_TRUE(party->Failed());
    EXPECT_EQ(party->Room(), nullptr);
    // E_TeamPlay::InvalidEnterCode
    EXPECT_EQ(said, (std::vector<std::string>{"torka client: party room failed with error 1"}));
}

}  // namespace
}  // namespace TorkaTest
