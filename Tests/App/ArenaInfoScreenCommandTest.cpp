// torka screen arena-info as a process: the ladder the lobby opens after a promotion, scrolled with its
// glow, as the recorded frame; its options checked before anything starts.
#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "BattleRender/RecordedFrame.h"
#include "Host/AssetTypes.h"
#include "OstrelLib/TempFolder.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

TEST(ArenaInfoScreenCommandTest, APromotionScrollsTheLadderToTheNewArenaWithItsGlowAsTheRecordedFrame)
{
    OstrelTest::TempFolder temp;
    const fs::path png = temp.Path() / "arena.png";
    // 5 frames, 1 s pause, 0.5 s scroll; 2.2 s shows the glow before input is given back.
    const ProgramRun run = RunTorka("screen arena-info --from arena_2 --to 3 --seconds 2.2 --dump --out " +
                                    Quoted(png) + " --size 320x180");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find("open Arena_Info"), std::string::npos) << run.err;
    const boost::json::object values = ScreenValues(run.out);
    ASSERT_TRUE(values.contains("ArenaInfo")) << run.out;
    const boost::json::object& info = values.at("ArenaInfo").as_object();
    // The options take an arena as its id or as its number: "--from arena_2" and "--to 3" both
    // come out as ids in the values.
    EXPECT_EQ(info.at("Arena"), boost::json::value("arena_3"));
    EXPECT_EQ(info.at("PrevArena"), boost::json::value("arena_2"));
    EXPECT_EQ(info.at("Laidout"), boost::json::value(true));
    EXPECT_EQ(info.at("Glow"), boost::json::value(true));
    // The pause and the scroll end 1.5 s and five frames after the start, and the glow's second
    // lasts until past 2.5 s. At 2.2 s the scroll is therefore done while input is still blocked;
    // a change to --seconds has to stay inside that span.
    EXPECT_EQ(info.at("Blocked"), boost::json::value(true)) << "the glow's second is not over";
    ExpectRecordedFrame(Host::ReadPng(png.string()), "arena_promotion");
}

TEST(ArenaInfoScreenCommandTest, ArenasAreCheckedBeforeAnythingStarts)
{
    // One refused command line and the part of the error text that must explain it.
    struct Case
    {
        const char* args;
        const char* said;
    };
    // The cases cover a missing --from, the options on another screen, an unknown id, a number
    // outside the arenas and a word that is neither id nor number. The checks in the loop are
    // EXPECTs, so one failing case does not keep the rest from running.
    for (const Case& c :
         {Case{"screen arena-info --to 3", "screen arena-info needs --from A and --to B"},
          Case{"screen battle-tab --from 1", "--from and --to go with screen arena-info"},
          Case{"screen arena-info --from arena_2 --to arena_99", "--to \"arena_99\" is no arena"},
          Case{"screen arena-info --from 17 --to 2", "--from \"17\" is no arena"},
          Case{"screen arena-info --from now --to 2", "--from \"now\" is no arena"}}) {
        // All cases share the same checks, so the trace adds the command line that failed to the
        // message.
        SCOPED_TRACE(c.args);
        const ProgramRun run = RunTorka(c.args);
        EXPECT_EQ(run.exitCode, 1) << run.err;
        EXPECT_NE(run.err.find(c.said), std::string::npos) << run.err;
        // The runs that do open a screen print an "open ..." line; its absence shows that the
        // options were refused before any screen was opened.
        EXPECT_EQ(run.err.find("open "), std::string::npos) << run.err;
    }
}

}  // namespace
}  // namespace Torka::Test

#endif
