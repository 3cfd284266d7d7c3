// torka serve and torka request as processes: "UpdateDailyQuest" gives every faction part three normal
// quests, and a second call the same day the same quests; a challenge request of data sheets that are not
// the server's is refused with the data-sheet code before its rule runs.
#include "Externals/OstrelLib/LJson.h"
#include "OstrelLib/TempFolder.h"
#include "Scripts/Share/RewardRecords.h"
#include "Server/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <regex>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace {

using TorkaTest::ChildProcess;

const std::string kData = std::string(TORKA_SOURCE_DIR) + "/Data";

class LobbyCommandTest : public ::testing::Test
{
protected:
    int StartServer()
    {
        server = std::make_unique<ChildProcess>(
            std::vector<std::string>{TORKA_EXE, "serve", "--port", "0", "--data", kData},
            (dir.Path() / "serve.err").string());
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
        const int code = request.Wait().value_or(-1);
        return {lines.empty() ? std::string() : lines.front(), code};
    }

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
    std::vector<std::string> quests;
    for (const auto& [faction, part] : reply.Account->Factions) {
        ASSERT_NE(part, nullptr);
        ASSERT_NE(part->DailyQuest, nullptr);
        int normal = 0;
        for (const auto& [id, item] : part->DailyQuest->QuestItems)
            normal += id.rfind("dq_n_", 0) == 0;
        EXPECT_EQ(normal, 3);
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
        EXPECT_TRUE(
            line.starts_with("torka request: error 4: " + std::string(path) + ": the data sheets 1 are not"))
            << path << ": " << line;
    }
    server->Signal(SIGTERM);
    EXPECT_EQ(server->Wait(), 0);
}

}  // namespace

#endif
