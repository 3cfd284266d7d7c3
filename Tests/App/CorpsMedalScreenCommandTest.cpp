// torka screen corps-medal on the game server of its own process, signed in as the leader of a seeded
// corps of two: this season's ranking by medals from the server's document, the last season's (nobody
// listed: both joined this season), and the crate list at the corps' level and the player's step.
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "OstrelLib/TempFolder.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

TEST(CorpsMedalScreenCommandTest, TheMembersAreRankedByTheirMedalsAndTheCrateListShowsThePlayersPlace)
{
    OstrelTest::TempFolder temp;
    const ProgramRun run = RunTorka(
        "screen corps-medal --do ShowCorpsBoxInfoPopup --seconds 1 --dump --home " + Quoted(temp.Path()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("request RequestCorpsData → ok"), std::string::npos) << run.err;
    const boost::json::object values = ScreenValues(run.out);
    ASSERT_TRUE(values.at("CorpsMedal").is_object()) << run.out;
    const boost::json::object& medals = values.at("CorpsMedal").as_object();
    EXPECT_EQ(medals.at("SelectedSeason"), boost::json::value("ThisSeasonCorpsBoxInfo"));
    EXPECT_EQ(medals.at("TotalCorpsMedalCount"), boost::json::value(8));
    EXPECT_EQ(medals.at("MyCorpsMedalCount"), boost::json::value(3));
    const boost::json::array& ranking = medals.at("Ranking").as_array();
    ASSERT_EQ(ranking.size(), 2u) << run.out;
    EXPECT_EQ(ranking[0].at("MemberName"), boost::json::value("Mate"));
    EXPECT_EQ(ranking[0].at("MemberCorpsMedal"), boost::json::value(5));
    EXPECT_EQ(ranking[1].at("MemberName"), boost::json::value("Leader"));
    EXPECT_EQ(ranking[1].at("Mine"), boost::json::value(true));
    EXPECT_EQ(ranking[1].at("Ranking"), boost::json::value(2));

    // 8 corps medals are below the first level (100): the player's row is level 0; 3 medals reach the
    // first step (1 medal).
    ASSERT_TRUE(values.at("CorpsBoxInfo").is_object()) << run.out;
    const boost::json::object& crates = values.at("CorpsBoxInfo").as_object();
    EXPECT_EQ(crates.at("MyBoxLevel"), boost::json::value(0));
    const boost::json::array& levels = crates.at("Levels").as_array();
    ASSERT_EQ(levels.size(), 5u) << run.out;
    EXPECT_EQ(levels[0].at("CorpsBoxLevel"), boost::json::value(4));
    EXPECT_EQ(levels[0].at("TargetCoprsMedal"), boost::json::value("+2000"));
    EXPECT_EQ(levels[3].at("TargetCoprsMedal"), boost::json::value("+100"));
    EXPECT_EQ(levels[3].at("IsSelect_0"), boost::json::value(true));
    EXPECT_EQ(levels[3].at("IsSelect_1"), boost::json::value(false));
    EXPECT_EQ(levels[4].at("MyBox"), boost::json::value(true));
}

TEST(CorpsMedalScreenCommandTest, TheLastSeasonLeavesOutMembersWhoJoinedThisSeason)
{
    OstrelTest::TempFolder temp;
    const ProgramRun run =
        RunTorka("screen corps-medal --do ChangeSeason --seconds 1 --dump --home " + Quoted(temp.Path()));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const boost::json::object values = ScreenValues(run.out);
    const boost::json::object& medals = values.at("CorpsMedal").as_object();
    EXPECT_EQ(medals.at("SelectedSeason"), boost::json::value("LastSeasonCorpsBoxInfo"));
    EXPECT_EQ(medals.at("TotalCorpsMedalCount"), boost::json::value(0));
    EXPECT_TRUE(medals.at("Ranking").as_array().empty()) << run.out;
}

}  // namespace
}  // namespace Torka::Test

#endif
