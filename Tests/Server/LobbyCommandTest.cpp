// torka serve and torka request as processes: "UpdateDailyQuest" gives every faction part three normal
// quests, and a second call the same day the same quests; a challenge request of data sheets that are not
// the server's is refused with the data-sheet code before its rule runs.
#include "Externals/OstrelLib/LJson.h"
#include "OstrelLib/TempFolder.h"
#include "Scripts/Share/RewardRecords.h"
#include "Server/ChildProcess.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <csignal>
#include <map>
#include <regex>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace {

using TorkaTest::ChildProcess;

// The server and each request are given this same folder, so the stale tag in the challenge test
// comes from the JSON it sends, not from a second set of sheets.
const std::string kData = std::string(TORKA_SOURCE_DIR) + "/Data";

// Each test runs a real server process and sends it one short-lived request process per command.
// The requests share one home folder, so successive calls act on the same account, and the tests
// judge them only by the first output line and the exit code. StartServer has to come first, since
// it yields the port that Request needs.
class LobbyCommandTest : public ::testing::Test
{
protected:
    // Port 0 lets the system choose a free port, and the port in use is read from the server's
    // first output line. Waiting for that line also keeps requests from being sent before the
    // server listens. A line of another form fails the test and gives 0; EXPECT is used because a
    // fatal ASSERT cannot stand in a function that returns a value.
    int StartServer(const std::vector<std::string>& extra = {})
    {
        std::vector<std::string> args{TORKA_EXE, "serve", "--port", "0", "--data", kData};
        args.insert(args.end(), extra.begin(), extra.end());
        server = std::make_unique<ChildProcess>(args, (dir.Path() / "serve.err").string());
        const std::string line = server->ReadLine().value_or("");
        std::smatch m;
        EXPECT_TRUE(std::regex_match(line, m, std::regex(R"(torka serve: listening on 127\.0\.0\.1:(\d+))")))
            << line;
        return m.empty() ? 0 : std::stoi(m[1]);
    }
    // One torka request as the home's account: its first output line and exit code.
    std::pair<std::string, int> Request(int port, const std::string& path, const std::string& json = "{}")
    {
        ChildProcess request({TORKA_EXE, "request", "--server", "127.0.0.1:" + std::to_string(port), "--home",
                              (dir.Path() / "home").string(), "--data", kData, path, json},
                             (dir.Path() / "request.err").string());
        const std::vector<std::string> lines = request.ReadLines(20000);
        // A request without an exit code becomes -1, which matches neither the 0 nor the 1 the
        // tests expect.
        const int code = request.Wait().value_or(-1);
        return {lines.empty() ? std::string() : lines.front(), code};
    }

    // Declared before the server, so it is destroyed after it: the folder with the error files
    // outlives the process object.
    OstrelTest::TempFolder dir;
    std::unique_ptr<ChildProcess> server;
};

TEST_F(LobbyCommandTest, UpdateDailyQuestGivesEachFactionThreeNormalQuestsOncePerDay)
{
    const int port = StartServer();
    const auto [first, firstCode] = Request(port, "UpdateDailyQuest");
    ASSERT_EQ(firstCode, 0) << first;
    const auto reply = OstrelLib::LJson::FromJson<Torka::S_UpdateDailyQuest>(first, true);
    ASSERT_NE(reply.Account, nullptr) << first;
    ASSERT_FALSE(reply.Account->Factions.empty());
    // One entry per faction, in the order of the Factions map; the comparison with the second call
    // relies on both replies listing the factions in the same order.
    std::vector<std::string> quests;
    for (const auto& [faction, part] : reply.Account->Factions) {
        ASSERT_NE(part, nullptr);
        ASSERT_NE(part->DailyQuest, nullptr);
        int normal = 0;
        for (const auto& [id, item] : part->DailyQuest->QuestItems)
            normal += id.rfind("dq_n_", 0) == 0;
        EXPECT_EQ(normal, 3);
        // The whole quest items are kept as text, so a change in any serialized field of a quest
        // shows up, not just a different id.
        quests.push_back(OstrelLib::LJson::ToJson(part->DailyQuest->QuestItems, false, true));
    }

    const auto [second, secondCode] = Request(port, "UpdateDailyQuest");
    ASSERT_EQ(secondCode, 0) << second;
    const auto again = OstrelLib::LJson::FromJson<Torka::S_UpdateDailyQuest>(second, true);
    ASSERT_NE(again.Account, nullptr);
    std::vector<std::string> sameDay;
    for (const auto& [faction, part] : again.Account->Factions)
        sameDay.push_back(OstrelLib::LJson::ToJson(part->DailyQuest->QuestItems, false, true));
    EXPECT_EQ(sameDay, quests);

    server->Signal(SIGTERM);
    EXPECT_EQ(server->Wait(), 0);
}

TEST_F(LobbyCommandTest, AChallengeRequestOfStaleDataSheetsIsRefusedWithTheDataSheetCode)
{
    const int port = StartServer();
    for (const char* path : {"RotationChallenge", "CloseChallenge", "EnterDozadiRid"}) {
        const auto [line, code] = Request(port, path, R"({"Faction": "US", "DatasheetTag": 1})");
        EXPECT_EQ(code, 1) << path << ": " << line;
        // Only the start of the message is compared, for example "torka request: error 4:
        // CloseChallenge: the data sheets 1 are not"; what follows is left open.
        EXPECT_TRUE(
            line.starts_with("torka request: error 4: " + std::string(path) + ": the data sheets 1 are not"))
            << path << ": " << line;
    }
    server->Signal(SIGTERM);
    EXPECT_EQ(server->Wait(), 0);
}

// A fresh account starts its tutorials at phase 1, step 1, and "Tutorial" moves the faction on; with
// --skip-tutorial it starts with every tutorial finished, and "TutorialSkip" finishes one.
TEST_F(LobbyCommandTest, TheTutorialStartsAtItsFirstStepUnlessTheServerSkipsIt)
{
    // Maps each faction to its step value, which is the phase times 100 plus the step: 101 is
    // phase 1, step 1, and 201 is phase 2, step 1. A finished tutorial reads 0.
    const auto steps = [](const std::string& line) {
        std::map<std::string, int64_t> values;
        // The object is copied out, because the parsed document is a temporary that is gone after
        // this statement.
        const auto account = boost::json::parse(line).at("Account").as_object();
        // A member at its default value (0) may be left out.
        for (const auto& [faction, part] : account.at("Factions").as_object()) {
            const auto* step = part.as_object().if_contains("TutorialPhaseStep");
            values[std::string(faction)] = step ? step->as_int64() : 0;
        }
        return values;
    };
    int port = StartServer();
    const auto [loaded, loadedCode] = Request(port, "LoadAccount");
    ASSERT_EQ(loadedCode, 0) << loaded;
    EXPECT_EQ(steps(loaded),
              (std::map<std::string, int64_t>{{"GE", 101}, {"GO", 101}, {"SU", 101}, {"US", 101}}));
    const auto [moved, movedCode] = Request(port, "Tutorial", R"({"Faction": "SU", "CompletedPhase": 1})");
    ASSERT_EQ(movedCode, 0) << moved;
    EXPECT_EQ(boost::json::parse(moved).at("NextPhaseStep").as_int64(), 201);
    EXPECT_EQ(steps(moved).at("SU"), 201);
    // SU now stands at phase 2, so reporting phase 3 as completed skips ahead and is refused.
    const auto [ahead, aheadCode] = Request(port, "Tutorial", R"({"Faction": "SU", "CompletedPhase": 3})");
    EXPECT_EQ(aheadCode, 1);
    EXPECT_TRUE(ahead.starts_with("torka request: error 1: Tutorial: phase 3 is after")) << ahead;
    const auto [skipped, skippedCode] = Request(port, "TutorialSkip", R"({"Faction": "GE"})");
    ASSERT_EQ(skippedCode, 0) << skipped;
    // SU still at 201 shows that the refused request moved nothing, and only GE was finished by
    // the skip.
    EXPECT_EQ(steps(skipped),
              (std::map<std::string, int64_t>{{"GE", 0}, {"GO", 101}, {"SU", 201}, {"US", 101}}));
    server->Signal(SIGTERM);
    EXPECT_EQ(server->Wait(), 0);

    // The home's account is unknown to the new server, which makes a fresh one.
    port = StartServer({"--skip-tutorial"});
    const auto [fresh, freshCode] = Request(port, "LoadAccount");
    ASSERT_EQ(freshCode, 0) << fresh;
    EXPECT_EQ(steps(fresh), (std::map<std::string, int64_t>{{"GE", 0}, {"GO", 0}, {"SU", 0}, {"US", 0}}));
    server->Signal(SIGTERM);
    EXPECT_EQ(server->Wait(), 0);
}

}  // namespace

#endif
