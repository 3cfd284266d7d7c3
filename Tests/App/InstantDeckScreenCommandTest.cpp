// torka screen instant-deck as a process: the quick deck chooser opens over the lobby on the lobby's
// commander at the fixed level, and Apply hands that choice to the caller and closes.
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

// The commander is not fixed here: the first run's dump supplies the category which the second, a
// separate process, must hand back. Both runs therefore have to open on the same one.
TEST(InstantDeckScreenCommandTest, OpensOnTheLobbysCommanderAndApplyHandsItBack)
{
    const ProgramRun shown = RunTorka("screen instant-deck --seconds 1 --dump");
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_NE(shown.err.find("open Challenge_Troop_Popup"), std::string::npos) << shown.err;
    const boost::json::object values = ScreenValues(shown.out);
    ASSERT_TRUE(values.contains("InstantDeck")) << shown.out;
    const boost::json::object& popup = values.at("InstantDeck").as_object();
    // Fatal because as_string below throws on a value of another kind.
    ASSERT_TRUE(popup.at("CurrentCategory").is_string());
    const std::string category(popup.at("CurrentCategory").as_string());
    EXPECT_FALSE(category.empty());
    EXPECT_EQ(popup.at("Category_1"), boost::json::value(category)) << "one commander per faction";
    EXPECT_EQ(popup.at("Selected_1"), boost::json::value(true));
    EXPECT_EQ(popup.at("CmdrPresetIndex"), boost::json::value(0));
    EXPECT_EQ(popup.at("friendlyBattle"), boost::json::value(false));
    EXPECT_EQ(popup.at("ChallengeId"), boost::json::value("ch_deck_week"));
    // Compared with the faction in the same dump, not with a name, so the check holds whichever
    // faction the lobby shows.
    EXPECT_EQ(popup.at("Faction"), values.at("Faction"));
    const boost::json::object& panel = popup.at("Panel").as_object();
    EXPECT_EQ(panel.at("Category"), boost::json::value(category));
    EXPECT_EQ(panel.at("Level_1"), boost::json::value(10)) << "a challenge plays at the fixed level";
    // Null before Apply shows that the choice in the second run comes from the button and not from
    // opening the pop-up.
    EXPECT_TRUE(values.at("Applied").is_null());

    const ProgramRun applied = RunTorka("screen instant-deck --do Apply --seconds 1 --dump");
    ASSERT_EQ(applied.exitCode, 0) << applied.err;
    const boost::json::object after = ScreenValues(applied.out);
    EXPECT_TRUE(after.at("InstantDeck").is_null());
    // Object equality ignores the order of keys but not extra ones, so exactly these two must be
    // there. The outer parentheses keep the commas inside the braces from splitting the macro's
    // arguments.
    EXPECT_EQ(after.at("Applied"), (boost::json::object{{"Category", category}, {"Preset", 0}}));
}

}  // namespace
}  // namespace Torka::Test

#endif
