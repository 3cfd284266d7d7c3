// torka screen daily-quest against torka serve with the demo accounts: DEMOEVENT1's US quests (one
// completed, one taken, a jackpot; pass quests locked, since only GE holds a commander pass) in the
// pop-up the battle tab opens, and the take of the completed quest by the touch script.
#include "App/DemoServerTest.h"
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "Host/AssetTypes.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

// Runs the daily-quest screen as a process signed in as DEMOEVENT1 and judges it by what the
// process leaves behind: the JSON dump on standard output, the told lines on standard error and
// the written picture. The first test only looks at the pop-up; the second plays a touch script
// that changes the quests, then reads the dump taken afterwards. Both go through the fixture's
// Screen, which fixes the account, and compare quest lists by their Ids.
class DailyQuestScreenCommandTest : public DemoServerTest
{
protected:
    // Hides the base's Screen of the same name, so the call has to be qualified: unqualified, the
    // two arguments would not match this one-argument overload.
    ProgramRun Screen(const std::string& args) const
    {
        return DemoServerTest::Screen("daily-quest " + args, "DEMOEVENT1");
    }
    // Keeps the dump's order, so comparing the result checks the places of the quests as well as
    // which ones are there. A quest without a string Id throws and fails the test.
    static std::vector<std::string> Ids(const boost::json::array& quests)
    {
        std::vector<std::string> ids;
        for (const boost::json::value& quest : quests)
            ids.emplace_back(quest.at("Id").as_string());
        return ids;
    }
};

TEST_F(DailyQuestScreenCommandTest, TheDumpPrintsTheQuestsInTheirPlacesAndTheFrameIsDrawn)
{
    const fs::path png = temp.Path() / "quests.png";
    const ProgramRun shown = Screen("--seconds 2 --dump --out " + Quoted(png) + " --size 320x180");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const boost::json::object values = ScreenValues(shown.out);
    EXPECT_EQ(values.at("DailyQuestPopup").at("HasCommanderPass"), boost::json::value(false));
    // The two seconds must be enough for the server's answer to arrive; the lists below mean
    // nothing while the pop-up still loads.
    EXPECT_EQ(values.at("DailyQuestPopup").at("IsLoading"), boost::json::value(false));
    // The taken quest last; the others by slot.
    EXPECT_EQ(Ids(values.at("NormalQuests").as_array()),
              (std::vector<std::string>{"dq_n_connect", "dq_n_kill20", "dq_n_win2"}));
    EXPECT_EQ(Ids(values.at("CommanderPassQuests").as_array()),
              (std::vector<std::string>{"dq_p_all", "dq_p_box2", "dq_p_ad1"}));
    const boost::json::object& quests = values.at("Quests").as_object();
    EXPECT_EQ(quests.at("dq_n_connect").at("CanReceive"), boost::json::value(true));
    EXPECT_EQ(quests.at("dq_n_connect").at("RewardAmount"), boost::json::value(200));
    EXPECT_EQ(quests.at("dq_n_kill20").at("IsJackpot"), boost::json::value(true));
    EXPECT_EQ(quests.at("dq_n_kill20").at("RewardIcon"), boost::json::value("RewardBox_icon_box"));
    EXPECT_EQ(quests.at("dq_n_kill20").at("QuestProgressCount"), boost::json::value("5/20"));
    // Completed but locked: no pass on US.
    EXPECT_EQ(quests.at("dq_p_box2").at("IsLocked"), boost::json::value(true));
    EXPECT_EQ(quests.at("dq_p_box2").at("CanReceive"), boost::json::value(false));

    // Only the size is compared, not the pixels, so a change of the drawing does not fail here.
    const Host::Texture picture = Host::ReadPng(png.string());
    EXPECT_EQ(picture.width, 320);
    EXPECT_EQ(picture.height, 180);
}

TEST_F(DailyQuestScreenCommandTest, TheTouchScriptTakesTheCompletedQuestAndItsGoldFlies)
{
    const fs::path script = fs::path(TORKA_SOURCE_DIR) / "Data" / "Touches" / "daily_quest_take.json";
    const ProgramRun taken = Screen("--touches " + Quoted(script) + " --seconds 5 --dump");
    ASSERT_EQ(taken.exitCode, 0) << taken.err;
    const std::string& said = taken.err;
    // Each search starts where the one before it matched, so the request, its answer and the
    // gold's flight must be told in this order.
    const size_t sent = said.find(R"(send TakeDailyQuestReward {"Id":"dq_n_connect","Faction":"US"})");
    ASSERT_NE(sent, std::string::npos) << said;
    const size_t answered = said.find("request TakeDailyQuestReward → ok", sent);
    ASSERT_NE(answered, std::string::npos) << said;
    EXPECT_NE(said.find("flight Gold 200 from", answered), std::string::npos) << said;
    const boost::json::object values = ScreenValues(taken.out);
    // dq_n_connect stood first while it could be received; once taken it drops behind the open
    // dq_n_kill20 and joins dq_n_win2 at the end.
    EXPECT_EQ(Ids(values.at("NormalQuests").as_array()),
              (std::vector<std::string>{"dq_n_kill20", "dq_n_connect", "dq_n_win2"}));
}

}  // namespace
}  // namespace Torka::Test

#endif
