// torka serve and torka request as processes: "Profile" of the caller's own id prints one entry per
// faction part, a bad id prints the server's reason, "GetFriendsInfo" answers with the friend lists, and
// the friendly-match commands answer a refusal with its code.
#include "Externals/OstrelLib/LJson.h"
#include "OstrelLib/TempFolder.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/Share/SystemRecords.h"
#include "Server/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace {

using TorkaTest::ChildProcess;

// The repository's Data folder, put together from the TORKA_SOURCE_DIR definition. The server and
// the request processes both get this path, so the two sides work on the same game data.
const std::string kData = std::string(TORKA_SOURCE_DIR) + "/Data";

// Runs a new server process for each test on a port of its own, with a temporary folder for the
// error logs and the account home. Requests of one test share that home, so what LoadAccount
// reports and what a later Profile asks for belong to the same account.
class SocialCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Port 0 lets the system pick a free port, so tests running side by side do not collide.
        // The number actually taken is known only from the line the server prints, which is read
        // next.
        server = std::make_unique<ChildProcess>(
            std::vector<std::string>{TORKA_EXE, "serve", "--port", "0", "--data", kData},
            (dir.Path() / "serve.err").string());
        const std::string line = server->ReadLine().value_or("");
        std::smatch m;
        // regex_match wants the whole line, and its one group is the port. If the assertion fails
        // here, gtest skips the test body but still runs TearDown, which is why the server is
        // created before it.
        ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(torka serve: listening on 127\.0\.0\.1:(\d+))")))
            << line;
        port = std::stoi(m[1]);
    }
    void TearDown() override
    {
        // A clean stop belongs to each test: SIGTERM must end the server with exit code 0, not by
        // the signal itself.
        server->Signal(SIGTERM);
        EXPECT_EQ(server->Wait(), 0);
    }
    // One torka request as the home's account: its first output line and exit code.
    std::pair<std::string, int> Request(const std::string& path, const std::string& json = "{}")
    {
        ChildProcess request({TORKA_EXE, "request", "--server", "127.0.0.1:" + std::to_string(port), "--home",
                              (dir.Path() / "home").string(), "--data", kData, path, json},
                             (dir.Path() / "request.err").string());
        const std::vector<std::string> lines = request.ReadLines(20000);
        // A request that yields no exit code counts as -1, which matches neither the 0 of a
        // success nor the 1 of a refusal.
        const int code = request.Wait().value_or(-1);
        return {lines.empty() ? std::string() : lines.front(), code};
    }

    // Declared before the server because members are destroyed in reverse order: the folder
    // holding serve.err outlives the process.
    OstrelTest::TempFolder dir;
    std::unique_ptr<ChildProcess> server;
    int port = 0;
};

TEST_F(SocialCommandTest, ProfileOfTheOwnIdHasOneEntryPerFactionPart)
{
    const auto [loaded, loadCode] = Request("LoadAccount");
    ASSERT_EQ(loadCode, 0) << loaded;
    const auto account = OstrelLib::LJson::FromJson<Torka::S_LoadAccount>(loaded, true).Account;
    ASSERT_NE(account, nullptr);
    ASSERT_FALSE(account->Factions.empty());

    // The id is pasted between the quotes without escaping, so this works for ids free of quotes
    // and backslashes.
    const auto [line, code] = Request("Profile", R"({"AccountId":")" + account->Id + R"("})");
    ASSERT_EQ(code, 0) << line;
    const auto reply = OstrelLib::LJson::FromJson<Torka::S_Profile>(line, true);
    ASSERT_NE(reply.Profile, nullptr) << line;
    EXPECT_EQ(reply.Profile->AccountId, account->Id);
    ASSERT_EQ(reply.Profile->Factions.size(), account->Factions.size());
    // Equal sizes, checked above, and a hit for each faction here together prove that both sides
    // hold the same factions.
    for (const auto& [faction, part] : account->Factions) {
        const auto fact = reply.Profile->GetFactionData(faction);
        ASSERT_NE(fact, nullptr);
        EXPECT_EQ(fact->Faction, faction);
        EXPECT_EQ(fact->CmdrData.size(), part->CmdrData.size());
    }
    // The public profile leaves the full account out of the reply.
    EXPECT_EQ(reply.Account, nullptr);
}

TEST_F(SocialCommandTest, BadProfileRequestsGetTheServersReason)
{
    // Comparing the pair checks the printed reason and exit code 1 in one step.
    EXPECT_EQ(Request("Profile", R"({"AccountId":"NOBODY0000"})"),
              std::make_pair(std::string(R"(torka request: error 0: Profile: no account "NOBODY0000")"), 1));
    EXPECT_EQ(Request("Profile"),
              std::make_pair(std::string("torka request: error 0: Profile: AccountId is empty"), 1));
}

TEST_F(SocialCommandTest, FriendsInfoOfANewAccountIsEmpty)
{
    const auto [line, code] = Request("GetFriendsInfo");
    ASSERT_EQ(code, 0) << line;
    const auto reply = OstrelLib::LJson::FromJson<Torka::S_Friends>(line, true);
    ASSERT_NE(reply.FriendsManager, nullptr) << line;
    EXPECT_TRUE(reply.FriendsManager->MyFriends.empty());
    EXPECT_TRUE(reply.Friends.empty());
}

TEST_F(SocialCommandTest, FriendlyMatchRefusalsAnswerWithTheirCodes)
{
    // The cases run in this order against one server and one home. Quitting a match that does not
    // exist is no error and answers an empty object, while ready and start with the same key are
    // refused with code 3.
    const struct
    {
        const char* path;
        const char* json;
        const char* line;
    } cases[] = {
        {"EnterFriendlyMatch", R"({"CreateNew":true,"DatasheetHash":1})", "torka request: error 2"},
        {"ReadyForFriendlyMatch", R"({"EnterKey":12345,"IsReady":true})", "torka request: error 3"},
        {"StartFriendlyMatch", R"({"EnterKey":12345})", "torka request: error 3"},
        {"InviteFriendlyBattle", R"({"InviteFriendId":"NOBODY0000"})",
         R"(torka request: error 0: InviteFriendlyBattle: "NOBODY0000" is no friend)"},
        {"QuitFriendlyMatch", R"({"EnterKey":12345})", "{}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Request(c.path, c.json).first, c.line) << c.path;
}

}  // namespace

#endif
