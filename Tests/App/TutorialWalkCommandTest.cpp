// torka client --lobby --tutorial-walk as a process against a server of the test's own: a new player's
// whole tutorial played from the terms dialog to its end, the same lines on a second run, and a step
// the player cannot finish reported with where it waits.
#include "App/TestServer.h"
#include "Battle/ProjectFiles.h"
#include "OstrelLib/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

class TutorialWalkCommandTest : public ::testing::Test
{
protected:
    ProgramRun Walk(const std::string& account, const std::string& home) const
    {
        return RunTorka("client --server " + server.Address() + " --account " + account + " --home " +
                        Quoted(temp.Path() / home) + " --lobby --tutorial-walk");
    }

    // The walk's own lines, in order.
    static std::vector<std::string> WalkLines(const std::string& out)
    {
        std::vector<std::string> lines;
        std::istringstream in(out);
        for (std::string line; std::getline(in, line);)
            if (line.starts_with("tutorial: "))
                lines.push_back(line);
        return lines;
    }

    OstrelTest::TempFolder temp;
    // New players at the tutorial's first step, without a name. WALKER0001 and WALKER0003 hold the
    // copies their first deck card needs for the upgrade the second phase asks for; WALKER0002 holds a
    // new account's one.
    const TestServer server{temp.Path(), R"([{"Id": "WALKER0001", "Name": "", "Cards": {"US_Rifleman": 10}},
        {"Id": "WALKER0002", "Name": ""}, {"Id": "WALKER0003", "Name": "", "Cards": {"US_Rifleman": 10}}])",
                            false};
};

TEST_F(TutorialWalkCommandTest, TheWalkPlaysEveryPhaseToTheEndAndASecondWalkPrintsTheSameLines)
{
    ASSERT_FALSE(server.Address().empty());
    const ProgramRun run = Walk("WALKER0001", "first");
    ASSERT_EQ(run.exitCode, 0) << run.out << run.err;
    const std::vector<std::string> lines = WalkLines(run.out);
    ASSERT_FALSE(lines.empty()) << run.out;
    EXPECT_EQ(lines.front(), "tutorial: phase=1 step=1 type=showDialog value=US_Hartley");
    EXPECT_EQ(lines.back(), "tutorial: finished");
    // Every phase is reported once and the server answers with the next one, 0 after the last.
    std::vector<std::string> sent;
    for (const std::string& line : lines)
        if (line.starts_with("tutorial: sent "))
            sent.push_back(line);
    const std::vector<std::string> expected = {
        "tutorial: sent Tutorial completed=1 next=201", "tutorial: sent Tutorial completed=2 next=301",
        "tutorial: sent Tutorial completed=3 next=401", "tutorial: sent Tutorial completed=4 next=501",
        "tutorial: sent Tutorial completed=5 next=601", "tutorial: sent Tutorial completed=6 next=701",
        "tutorial: sent Tutorial completed=7 next=0"};
    EXPECT_EQ(sent, expected);
    // The lobby phases' steps as the data lists them, the name typed in the sixth.
    for (const char* step : {"tutorial: phase=2 step=5 type=highlightText value=DetailInfoUpgrade",
                             "tutorial: phase=4 step=6 type=highlightText value=CmdrSkillUse",
                             "tutorial: phase=6 step=2 type=renameDialog value=",
                             "tutorial: phase=7 step=7 type=freeBattleStart value="})
        EXPECT_NE(std::find(lines.begin(), lines.end(), step), lines.end()) << step << "\n" << run.out;
    EXPECT_NE(run.out.find("request ChangeName → ok"), std::string::npos) << run.out;

    // The battles run from seed 0 and the walk acts by frames: another player's walk prints the same.
    const ProgramRun again = Walk("WALKER0003", "second");
    ASSERT_EQ(again.exitCode, 0) << again.out << again.err;
    EXPECT_EQ(WalkLines(again.out), lines);
}

TEST_F(TutorialWalkCommandTest, AStepThePlayerCannotFinishEndsTheWalkWithWhereItWaits)
{
    ASSERT_FALSE(server.Address().empty());
    // One copy of each card: the upgrade is refused ("You need 2 more cards"), so its step never ends.
    const ProgramRun run = Walk("WALKER0002", "stuck");
    EXPECT_EQ(run.exitCode, 3) << run.out << run.err;
    const std::vector<std::string> lines = WalkLines(run.out);
    ASSERT_FALSE(lines.empty()) << run.out;
    EXPECT_EQ(lines.back(), "tutorial: stuck at phase=2 step=5 type=highlightText value=DetailInfoUpgrade");
}

}  // namespace
}  // namespace Torka::Test

#endif
