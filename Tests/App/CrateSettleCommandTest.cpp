// torka screen lobby against torka serve with the demo accounts: DEMOCRATE1's crates play through to
// their result screens, and those that wait for the player's word are settled with the server as the
// touches of Data/Touches/crate_settle.json choose: the draft picks, a swap and the end of the choice
// crate, the re-open of the re-openable crate and the new draw that follows it. The account the lobby
// ends with is the one the server stored.
#include "App/ClientJson.h"
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "Externals/OstrelLib/LJson.h"
#include "OstrelLib/TempFolder.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Util/ScreenRunner.h"
#include "Server/ChildProcess.h"
#include "Server/ClientView.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

// The lines told on standard error, without the command's prefix.
std::vector<std::string> Told(const std::string& err)
{
    std::vector<std::string> lines;
    std::istringstream in(err);
    for (std::string line; std::getline(in, line);)
        if (line.starts_with("torka screen: "))
            lines.push_back(line.substr(14));
    return lines;
}

std::string Joined(const std::vector<std::string>& lines)
{
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

TEST(CrateSettleCommandTest, TheCratesThatWaitForThePlayerAreSettledAsTheTouchesChoose)
{
    OstrelTest::TempFolder temp;
    const fs::path state = temp.Path() / "state";
    TorkaTest::ChildProcess server({TORKA_EXE, "serve", "--skip-tutorial", "--port", "0", "--seed", "7",
                                    "--accounts", (kDataDir / "Server" / "demo_accounts.json").string(),
                                    "--state", state.string()},
                                   (temp.Path() / "serve.err").string());
    std::smatch m;
    const std::string listening = server.ReadLine().value_or("");
    ASSERT_TRUE(std::regex_match(listening, m, std::regex(R"(torka serve: listening on (127\.0\.0\.1:\d+))")))
        << listening;
    const ProgramRun run = RunTorka("screen lobby --server " + m[1].str() + " --account DEMOCRATE1 --home " +
                                    Quoted(temp.Path() / "home") + " --seconds 60 --touches " +
                                    Quoted(kDataDir / "Touches" / "crate_settle.json") + " --dump");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::vector<std::string> lines = Told(run.err);
    const std::string text = Joined(lines);

    // Every card is told with its copies and counts; a draft or re-opened crate counts from the copies
    // held up.
    const std::regex card(R"(card (\w+) x(\d+) (\d+) -> (\d+))");
    int32_t cards = 0;
    for (const std::string& line : lines) {
        std::smatch c;
        if (!std::regex_match(line, c, card))
            continue;
        ++cards;
        EXPECT_LE(std::stoi(c[3]), std::stoi(c[4])) << line;
    }
    EXPECT_GT(cards, 6) << text;
    // Copies short of their maximum level turn into no gold on the result screens, never a negative sum.
    EXPECT_EQ(text.find("\"+-"), std::string::npos) << text;

    // The settling requests in the crates' order, each after the keys of its result screen and answered:
    // the draft picks (the second card of the pair), a swap and the end of the choice crate, the re-open
    // and the new draw fetched after it.
    const std::vector<std::string> order = {R"(RewardBoxResult \{.*"ShowButton":true.*\})",
                                            R"(send DraftSelect \{"Selection":\{.*"[^"]+\|[^"]+":true.*\}\})",
                                            R"(request DraftSelect → ok)",
                                            R"(RewardBoxResult \{.*"IsChoiceBox":true.*\})",
                                            R"(send ChoiceSelect \{"SourceCard":"[A-Z]{2}_\w+"\})",
                                            R"(request ChoiceSelect → ok)",
                                            R"(send ChoiceSelect \{"SourceCard":"end"\})",
                                            R"(request ChoiceSelect → ok)",
                                            R"(RewardBoxResult \{.*"ShowReopenButton":true.*\})",
                                            R"(send ReopenBox \{"BoxKey":"arena_1_basic","NoReopen":false\})",
                                            R"(request ReopenBox → ok)",
                                            R"(request FetchReward → ok)",
                                            R"(RewardBoxResultUI\.Init: \d+)",
                                            R"(close RewardBoxResult)"};
    auto at = lines.begin();
    for (const std::string& pattern : order) {
        at = std::find_if(at, lines.end(), [&](const std::string& line) {
            return std::regex_match(line, std::regex(pattern));
        });
        ASSERT_NE(at, lines.end()) << "no line " << pattern << " in its place\n" << text;
        ++at;
    }
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "request ReopenBox → ok"), 1) << text;
    // Seven result screens: the last crate, five pending ones and the re-opened draw; each closed.
    EXPECT_EQ(
        std::count_if(lines.begin(), lines.end(),
                      [](const std::string& line) { return line.starts_with("RewardBoxResultUI.Init: "); }),
        7)
        << text;
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "close RewardBoxResult"), 7) << text;

    // Nothing waits any more, and the lobby holds the account the server stored.
    const boost::json::object values = ScreenValues(run.out);
    ASSERT_TRUE(values.contains("Account")) << run.out;
    const Account shown =
        OstrelLib::LJson::FromJson<Account>(boost::json::serialize(values.at("Account")), true);
    EXPECT_FALSE(shown.HavePendingBox());
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
    const Account stored = OstrelLib::LJson::FromJson<Account>(ReadText(state / "DEMOCRATE1.json"), true);
    EXPECT_EQ(ClientJson(shown), ClientJson(stored));
}

}  // namespace
}  // namespace Torka::Test

#endif
