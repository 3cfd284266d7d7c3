// torka screen cmdr-skills as a process: the Deck tab's commander-skill panel lists the commander's lines
// and depths with the unlock rows of the data sheet; a tap on a locked skill opens its unlock popup, and
// unlocking a line the account cannot pay offers the missing gold in gems, a line it can pay is unlocked by
// the server in the process and then chosen into the deck; an unknown skill is named.
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

// Each test runs the screen command to its end and reads the JSON dump on standard output, the log
// on standard error, or both. Prices and levels are taken from the data sheets in the source tree,
// so new numbers there need no change here. Input comes from a --do action or from a touch script
// played during four seconds of the screen. The tests go step by step deeper: the untouched panel,
// the unlock popup, the gem offer at which nothing has been sent yet, and last a full unlock that
// ends in the deck.
TEST(CmdrSkillScreenCommandTest, ThePanelShowsEveryLineAndDepthWithItsUnlockRow)
{
    const ProgramRun run = RunTorka("screen cmdr-skills --dump");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const boost::json::object dump = ScreenDump(run.out);
    const boost::json::object& skills = dump.at("values").at("CmdrSkills").as_object();
    // The value is the string "1"; a number 1 would not compare equal.
    EXPECT_EQ(skills.at("DeckCmdrOpened"), boost::json::value("1"));
    EXPECT_TRUE(skills.at("ActiveSkillSlotCount").is_int64());
    const boost::json::object open =
        boost::json::parse(ReadText(fs::path(TORKA_SOURCE_DIR) / "Data" / "Datasheet" / "CmdrOpenData.json"))
            .as_object();
    const boost::json::array& active = skills.at("Active").as_array();
    ASSERT_EQ(active.size(), 4u) << "one node a line";
    // Nodes count from 0 and sheet rows from 1: active[0] is checked against activeLine_1,
    // active[3] against activeLine_4.
    for (std::size_t i = 0; i < active.size(); ++i) {
        SCOPED_TRACE(i);
        const boost::json::object& row = open.at("activeLine_" + std::to_string(i + 1)).as_object();
        // Active skill ids carry "_A_" in the middle, as in US_Hartley_A_Barrage, and passive ones
        // "_P_", so a skill listed on the wrong side is caught.
        EXPECT_NE(active[i].at("SkillId").as_string().find("_A_"), boost::json::string::npos);
        EXPECT_EQ(active[i].at("NeedGold"), row.at("needGold"));
        EXPECT_EQ(active[i].at("OpenLevel"), row.at("openLevel"));
    }
    const boost::json::array& passive = skills.at("Passive").as_array();
    // The number of depths is left open, but an empty list would let the loop below pass without
    // checking anything.
    ASSERT_FALSE(passive.empty());
    for (std::size_t d = 0; d < passive.size(); ++d) {
        SCOPED_TRACE(d);
        // A depth without a row of its own in the sheet makes at() throw, which fails the test.
        const boost::json::object& row = open.at("passiveDepth_" + std::to_string(d + 1)).as_object();
        EXPECT_NE(passive[d].at("SkillId_1").as_string().find("_P_"), boost::json::string::npos);
        EXPECT_NE(passive[d].at("SkillId_2").as_string().find("_P_"), boost::json::string::npos);
        EXPECT_EQ(passive[d].at("NeedGold"), row.at("needGold"));
    }
    // Without a tap no popup is open, so the popup in the next test can only come from its --do
    // action.
    EXPECT_FALSE(dump.at("layers").as_object().contains("Popup"));
}

TEST(CmdrSkillScreenCommandTest, ATapOnALockedSkillOpensItsUnlockPopupAndAnUnknownSkillIsNamed)
{
    const ProgramRun shown = RunTorka("screen cmdr-skills --dump");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    const boost::json::object dump = ScreenDump(shown.out);
    const boost::json::object& depth1 =
        dump.at("values").at("CmdrSkills").at("Passive").as_array().at(0).as_object();
    ASSERT_EQ(depth1.at("IsLocked"), boost::json::value(true)) << "a new account has no depth unlocked";
    // The id is taken from the panel of a first run rather than written here, so the second run
    // taps a skill that the commander shown does have.
    const std::string skill(depth1.at("SkillId_1").as_string());

    const ProgramRun run = RunTorka("screen cmdr-skills --do skill=" + skill + " --dump");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_TRUE(ScreenDump(run.out).at("layers").as_object().contains("Popup")) << run.out;

    // The id has the form of a skill's but belongs to none; the message must repeat the option as
    // it was given.
    const ProgramRun bad = RunTorka("screen cmdr-skills --do skill=US_Nobody");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("--do skill=US_Nobody: the commander has no skill of that id"), std::string::npos)
        << bad.err;
}

TEST(CmdrSkillScreenCommandTest, TouchesOpenADepthsUnlockPopupThenALinesGemPopupForTheMissingGold)
{
    const std::string script = Quoted(fs::path(TORKA_SOURCE_DIR) / "Data" / "Touches" / "cmdr_skills.json");
    const ProgramRun run = RunTorka("screen cmdr-skills --touches " + script + " --seconds 4 --dump");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const boost::json::object dump = ScreenDump(run.out);
    const boost::json::object& values = dump.at("values").as_object();
    // Checked first because the popup's value may be null, and as_object() below throws on
    // anything but an object.
    ASSERT_TRUE(values.at("GemPopup").is_object()) << run.out;
    EXPECT_EQ(values.at("UnlockPopup"), boost::json::value(nullptr)) << "the unlock popup closed";
    // Line 3 (the Marksman's) costs its row's gold; the gems buy what the account lacks, rounded up.
    const fs::path sheets = fs::path(TORKA_SOURCE_DIR) / "Data" / "Datasheet";
    const int64_t price = boost::json::parse(ReadText(sheets / "CmdrOpenData.json"))
                              .at("activeLine_3")
                              .at("needGold")
                              .as_int64();
    const boost::json::value exchange = boost::json::parse(ReadText(sheets / "GemExchangeData.json"));
    const int64_t goldPerGem = exchange.at("goldPerGem").as_int64();
    const int64_t missing = price - values.at("TotalGold").as_int64();
    // The account must be short of gold for this test to mean anything: with enough gold there
    // would be nothing to buy with gems.
    ASSERT_GT(missing, 0);
    // Guards the division below against a zero rate.
    ASSERT_GT(goldPerGem, 0);
    const boost::json::object& gems = values.at("GemPopup").as_object();
    // Adding goldPerGem - 1 rounds the division up. With 10 gold a gem, 101 missing gives 110 / 10
    // = 11 gems, while 100 missing gives 109 / 10 = 10, with no gem too many.
    EXPECT_EQ(gems.at("NeedGem"), boost::json::value((missing + goldPerGem - 1) / goldPerGem));
    EXPECT_EQ(gems.at("TotalGem"), values.at("TotalGem"));
    EXPECT_EQ(run.err.find("request OpenCmdr"), std::string::npos)
        << "nothing is sent before the gems are agreed";
}

TEST(CmdrSkillScreenCommandTest, LineOneUnlockedThroughTheServerIsChosenFromItsMenuIntoTheDeck)
{
    const std::string script = Quoted(fs::path(TORKA_SOURCE_DIR) / "Data" / "Touches" / "cmdr_unlock.json");
    const ProgramRun run = RunTorka("screen cmdr-skills --touches " + script + " --seconds 4 --dump");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // Two requests are needed: OpenCmdr unlocks the line, and Deck stores the choice made from its
    // menu. Their order in the log is not checked.
    EXPECT_NE(run.err.find("request OpenCmdr → ok\n"), std::string::npos) << run.err;
    EXPECT_NE(run.err.find("request Deck → ok\n"), std::string::npos) << run.err;
    const boost::json::object dump = ScreenDump(run.out);
    const boost::json::object& values = dump.at("values").as_object();
    const boost::json::object& line1 = values.at("CmdrSkills").at("Active").as_array().at(0).as_object();
    EXPECT_EQ(line1.at("SkillId"), boost::json::value("US_Hartley_A_Barrage"));
    EXPECT_EQ(line1.at("IsLocked"), boost::json::value(false)) << "the answer's account refreshed the panel";
    EXPECT_EQ(line1.at("IsSelected"), boost::json::value(true));
    EXPECT_EQ(values.at("CmdrSkills").at("SelectedCount"), boost::json::value(1));
    // The whole array is compared, so the deck must hold this skill and no other.
    EXPECT_EQ(values.at("Deck").at("Skills"), boost::json::value(boost::json::array{"US_Hartley_A_Barrage"}));
    EXPECT_EQ(values.at("UnlockPopup"), boost::json::value(nullptr));
}

}  // namespace
}  // namespace Torka::Test

#endif
