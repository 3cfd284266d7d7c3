// torka screen as a process: the training battle on the HUD gives its recorded trace in every process,
// with frames drawn too, and its replay gives it again; the screen names, the faults of the command
// line and of touch scripts (exit 1), a failing expect (exit 2), the dump and the drawn frame; the
// sign-in at a server of the test's own; the match result of each outcome with its recorded frame.
#include "App/TestServer.h"
#include "Battle/ProjectFiles.h"
#include "BattleRender/RecordedFrame.h"
#include "Host/AssetTypes.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>

#if defined(TORKA_EXE)

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

const fs::path kTrace = kTraceDir / "hud_training_trace.txt";

TEST(ScreenCommandTest, TrainingBattleGivesItsRecordedTraceInEveryProcessWithFramesTooAndFromItsReplay)
{
    OstrelTest::TempFolder temp;
    const std::string expected = ReadText(kTrace);
    ASSERT_NE(expected.find("result: "), std::string::npos);
    const fs::path replay = temp.Path() / "training.replay";
    const ProgramRun first = RunTorka("screen battle --seed 3 --hashes --replay-out " + Quoted(replay));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, expected);
    // Frames drawn from the presentation's own generator leave the battle as it was.
    const ProgramRun drawn = RunTorka("screen Battle --seed 3 --hashes --frames " +
                                      Quoted(temp.Path() / "frames") + " --every 900");
    ASSERT_EQ(drawn.exitCode, 0) << drawn.err;
    EXPECT_EQ(drawn.out, expected);
    EXPECT_TRUE(fs::exists(temp.Path() / "frames" / "frame_000900.png"));

    const ProgramRun replayed =
        RunTorka("replay " + Quoted(replay) + " --simulator --expect " + Quoted(kTrace) + " --hashes");
    EXPECT_EQ(replayed.exitCode, 0) << replayed.out << replayed.err;
}

TEST(ScreenCommandTest, ATrainingBattlePlayedByTouchesPrintsItsCommandsAndGivesItsRecordedTrace)
{
    OstrelTest::TempFolder temp;
    const fs::path trace = kTraceDir / "hud_battle_trace.txt";
    const std::string expected = ReadText(trace);
    const fs::path replay = temp.Path() / "touched.replay";
    const std::string script = Quoted(fs::path(TORKA_SOURCE_DIR) / "Data" / "Touches" / "battle.json");
    const ProgramRun first =
        RunTorka("screen battle --touches " + script + " --seed 3 --hashes --replay-out " + Quoted(replay));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, expected);
    // The cards the script plays, with the first one's tile under the finger.
    EXPECT_NE(
        first.out.find("t=5.30 tick=31 UseCard slot=0 pos=(0.50,-9.50) dir=0 mark=- entrance=8 ext=0\n"),
        std::string::npos);
    EXPECT_NE(first.out.find(" refused slot=3 NotEnoughMP\n"), std::string::npos);
    const ProgramRun second = RunTorka("screen battle --touches " + script + " --seed 3 --hashes");
    EXPECT_EQ(second.out, expected);
    const ProgramRun replayed =
        RunTorka("replay " + Quoted(replay) + " --simulator --expect " + Quoted(trace) + " --hashes");
    EXPECT_EQ(replayed.exitCode, 0) << replayed.out << replayed.err;
}

TEST(ScreenCommandTest, FaultsAreNamedWithTheirExitCodes)
{
    OstrelTest::TempFolder temp;
    const struct
    {
        const char* name;
        std::string script;  // written to FILE; empty: none
        std::string args;
        int exitCode;
        std::string named;  // in standard error
    } cases[] = {
        {"unknown screen", "", "screen Lobbyy", 1, "no screen \"Lobbyy\""},
        {"no name", "", "screen", 1, "give a screen's NAME"},
        {"unknown action", "", "screen battle --do Fly=3", 1,
         "--do Fly=3: the screen battle has no action \"Fly\""},
        {"unknown tag", "", "screen battle --type Name=Ann", 1,
         "the screen battle has no text tagged \"Name\""},
        {"type without text", "", "screen battle --type Name", 1, "--type Name: give TAG=TEXT"},
        {"bad option", "", "screen battle --seconds -1", 105, ""},
        {"account without server", "", "screen battle --account ABCDEFGHIJ", 107, ""},
        {"not json", "{steps", "screen battle --touches FILE", 1, "script.json: not JSON"},
        {"no steps", R"({"taps": []})", "screen battle --touches FILE", 1,
         "an object with an array \"steps\""},
        {"unknown step", R"({"steps": [{"step": "tap", "target": "px:1,1"}, {"step": "wiggle"}]})",
         "screen battle --touches FILE", 1, "script.json: step 1 (wiggle): unknown step"},
        {"bad ad answer", R"({"steps": [{"step": "ad", "value": "yes"}]})", "screen battle --touches FILE", 1,
         "script.json: step 0 (ad): \"value\" is \"watched\" or \"declined\""},
        {"no target", R"({"steps": [{"step": "press"}]})", "screen battle --touches FILE", 1,
         "step 0 (press): no \"target\" given"},
        {"earlier step", R"({"steps": [{"at": 2, "step": "back"}, {"at": 1, "step": "back"}]})",
         "screen battle --touches FILE", 1, "step 1 (back): \"at\" 1 is earlier than the step before (2)"},
        {"wrong type", R"({"steps": [{"at": "soon", "step": "back"}]})", "screen battle --touches FILE", 1,
         "step 0 (back): \"at\" must be a number"},
        {"unknown target kind", R"({"steps": [{"step": "tap", "target": "xy:1,2"}]})",
         "screen battle --touches FILE", 1, "step 0 (tap): target \"xy:1,2\": unknown kind \"xy\""},
        {"bad pixel", R"({"steps": [{"step": "tap", "target": "px:1"}]})", "screen battle --touches FILE", 1,
         "step 0 (tap): target \"px:1\": px takes two numbers X,Y"},
        {"target not on screen", R"({"steps": [{"at": 0.5, "step": "tap", "target": "tag:NoSuchTag"}]})",
         "screen battle --touches FILE", 1,
         "step 0 (tap): target \"tag:NoSuchTag\": no such object on the screen"},
        {"hand slot out of the hand", R"({"steps": [{"at": 3, "step": "tap", "target": "hand:4"}]})",
         "screen battle --touches FILE --seconds 4", 1,
         "script.json: step 0 (tap): target \"hand:4\": the hand's slots are 0 to 3"},
        {"field point off the field",
         R"({"steps": [{"at": 3, "step": "drag", "target": "hand:0", "to": "field:13,0"}]})",
         "screen battle --touches FILE --seconds 4", 1,
         "script.json: step 0 (drag): target \"field:13,0\": off the field (-13 < x < 13, -24 < y < 24)"},
        {"field without a number", R"({"steps": [{"at": 3, "step": "tap", "target": "field:1,y"}]})",
         "screen battle --touches FILE --seconds 4", 1, "target \"field:1,y\": field takes two numbers X,Y"},
        {"failing expect",
         R"({"steps": [{"at": 1, "step": "expect", "key": "values.training", "value": false}]})",
         "screen battle --touches FILE --seconds 2", 2,
         "step 0 (expect): values.training is true, expected false"},
        {"expect of no key", R"({"steps": [{"step": "expect", "key": "values.nothing", "value": 1}]})",
         "screen battle --touches FILE --seconds 1", 2, "values.nothing is (none), expected 1"},
        {"holding expect", R"({"steps": [{"at": 1, "step": "tap", "target": "px:320,180"},
                              {"at": 1, "step": "expect", "key": "screen", "value": "battle"}]})",
         "screen battle --touches FILE --seconds 2", 0, ""},
    };
    for (const auto& c : cases) {
        const fs::path file = temp.Path() / "script.json";
        std::string args = c.args;
        if (const std::size_t at = args.find("FILE"); at != std::string::npos) {
            std::ofstream(file, std::ios::binary) << c.script;
            args.replace(at, 4, Quoted(file));
        }
        const ProgramRun run = RunTorka(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.err;
        EXPECT_NE(run.err.find(c.named), std::string::npos) << c.name << ": " << run.err;
    }
}

TEST(ScreenCommandTest, ListDumpAndDrawnFrame)
{
    const ProgramRun list = RunTorka("screen --list");
    EXPECT_EQ(list.exitCode, 0);
    EXPECT_EQ(list.out.substr(0, 8), "battle  ");

    OstrelTest::TempFolder temp;
    const fs::path png = temp.Path() / "last.png";
    const ProgramRun run =
        RunTorka("screen battle --seconds 4 --dump --out " + Quoted(png) + " --size 320x180");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The battle stopped at 4 s; the dump follows the result line, its keys sorted.
    const std::string dump = run.out.substr(run.out.find('\n') + 1);
    EXPECT_TRUE(std::regex_match(
        dump,
        std::regex(
            R"(\{"layers":\{.*\},"screen":"battle","values":\{"battle":true,)"
            R"("blue":0,"cp":\d+,"displays":\{"countdown":"\d*","message":"[^"]*","messageBottom":"[^"]*",)"
            R"("messageTop":"[^"]*","network":(true|false),"notice":"[^"]*","panels":\[\{"corps":"[^"]*",)"
            R"("cp":"\d+","level":"\d+","mp":"\d+","name":"[^"]*","panel":"EnemyInfo"\}\],)"
            R"("score":\{"enemy":"[^"]*","forces":"[^"]*"\},"time":"\d+:\d\d","watching":"\d+"\},)"
            R"("finished":true,"hand":\[(\{"card":"\w+","slot":[0-3],"touch":1\},?){4}\],"mp":\d+,)"
            R"("red":0,"skills":\[\],"started":false,"tick":\d+,)"
            R"("training":true\}\}\n)")))
        << dump;
    const Host::Texture image = Host::ReadPng(png.string());
    EXPECT_EQ(image.width, 320);
    EXPECT_EQ(image.height, 180);
}

TEST(ScreenCommandTest, TheHudLayerShowsForTheBattleAndTheBackKeyStopsIt)
{
    OstrelTest::TempFolder temp;
    const auto run = [&temp](bool back) {
        const fs::path file = temp.Path() / "back.json";
        std::ofstream(file, std::ios::binary)
            << R"({"steps": [{"step": "expect", "key": "layers.Hud.active", "value": false},)"
            << R"({"at": 4, "step": "expect", "key": "layers.Hud.active", "value": true})"
            << (back
                    ? R"(, {"at": 4, "step": "back"}, {"at": 4.2, "step": "tap", "target": "action:OnClickYes"})"
                    : "")
            << "]}";
        return RunTorka("screen battle --seconds 8 --touches " + Quoted(file));
    };
    // The result line's tick count.
    const auto ticks = [](const ProgramRun& r) {
        std::smatch m;
        return std::regex_search(r.out, m, std::regex(R"(ticks=(\d+))")) ? std::stoi(m[1]) : -1;
    };
    // The HUD layer is on the layer stack, inactive until the battle starts, shown once it runs.
    const ProgramRun played = run(false);
    ASSERT_EQ(played.exitCode, 0) << played.err;
    // Against the AI the back key asks to end the training, and yes stops the battle where it stands; its
    // result is printed.
    const ProgramRun stopped = run(true);
    ASSERT_EQ(stopped.exitCode, 0) << stopped.err;
    EXPECT_GT(ticks(stopped), 0) << stopped.out;
    EXPECT_LT(ticks(stopped), ticks(played)) << stopped.out << played.out;
}

TEST(ScreenCommandTest, SkillsAimedByTouchesGiveTheirRecordedTraceInEveryProcessAndFromTheReplay)
{
    OstrelTest::TempFolder temp;
    // A commander with an aimed strike, a lane skill and a passive one.
    const TestServer server(temp.Path(), R"([{"Id": "SKILLS0001", "Name": "Orlov", "FactionLevel": 5,
        "Decks": {"SU_Orlov": [["SU_Strelok", "SU_Maxim", "SU_PTR", "SU_Razved", "SU_Gazik", "SU_Bronevik",
                                "SU_Minomet", "SU_Gaubitsa"]]},
        "Skills": {"SU_Orlov": [["SU_Orlov_A_Katyusha", "SU_Orlov_A_Koridor", "SU_Orlov_P_Conscripts"]]}}])");
    ASSERT_FALSE(server.Address().empty());
    const fs::path trace = kTraceDir / "hud_skill_trace.txt";
    const std::string expected = ReadText(trace);
    const fs::path replay = temp.Path() / "skills.replay";
    const std::string script = Quoted(fs::path(TORKA_SOURCE_DIR) / "Data" / "Touches" / "battle_skills.json");
    const auto play = [&](const std::string& home, const std::string& more) {
        return RunTorka("screen battle --server " + server.Address() +
                        " --account SKILLS0001 --category SU_Orlov" + " --home " +
                        Quoted(temp.Path() / home) + " --touches " + script + " --seed 3 --hashes" + more);
    };
    const ProgramRun first = play("first", " --replay-out " + Quoted(replay));
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(first.out, expected);
    // The strike refused for its CP, then sent; the lane skill sent with the lane's entrance.
    EXPECT_NE(first.out.find(" refused skill=0 NotEnoughCP\n"), std::string::npos);
    EXPECT_TRUE(std::regex_search(
        first.out, std::regex(R"(UseSkill slot=0 pos=\(0\.00,10\.00\) dir=0 mark=\S+ entrance=-1\n)")))
        << first.out;
    EXPECT_TRUE(
        std::regex_search(first.out, std::regex(R"(UseSkill slot=1 pos=\S+ dir=0 mark=- entrance=[0-9]+\n)")))
        << first.out;
    EXPECT_EQ(play("second", "").out, expected);
    const ProgramRun replayed =
        RunTorka("replay " + Quoted(replay) + " --simulator --expect " + Quoted(trace) + " --hashes");
    EXPECT_EQ(replayed.exitCode, 0) << replayed.out << replayed.err;
}

TEST(ScreenCommandTest, SignsInAtTheServerGivenAsTheAccountGiven)
{
    OstrelTest::TempFolder temp;
    const fs::path accounts = temp.Path() / "accounts.json";
    std::ofstream(accounts) << R"([{"Id": "SCREENAC01", "Name": "Screen"}])";
    TorkaTest::ChildProcess server(
        {TORKA_EXE, "serve", "--skip-tutorial", "--port", "0", "--accounts", accounts.string()},
        (temp.Path() / "serve.err").string());
    const std::string line = server.ReadLine().value_or("");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(torka serve: listening on (127\.0\.0\.1:\d+))")))
        << line;
    const std::string at = " --server " + m[1].str() + " --home " + Quoted(temp.Path() / "home");

    const ProgramRun run = RunTorka("screen battle --seconds 3 --dump --account SCREENAC01" + at);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("\"training\":true"), std::string::npos) << run.out;
    const ProgramRun other = RunTorka("screen battle --seconds 1 --account NOBODYAC01" + at);
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_NE(other.err.find("NOBODYAC01"), std::string::npos) << other.err;

    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
}

}  // namespace
}  // namespace Torka::Test

namespace Torka::Test {
namespace {

TEST(ScreenCommandTest, TheFactionChoiceShowsTheChosenAlliancesFrameInFront)
{
    OstrelTest::TempFolder temp;
    const fs::path png = temp.Path() / "faction.png";
    const ProgramRun run = RunTorka("screen select-faction --do select=GE --seconds 1 --dump --out " +
                                    Quoted(png) + " --size 320x180");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The choice at depth 700 over the blocker at 900.
    EXPECT_NE(run.out.find(R"("LobbyFunc":{"active":true,"depth":9)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"("SelectFaction":{"active":true,"depth":7)"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(R"("values":{"Chosen":null,"CurrentFaction":1,"EnableSelect":true,"Faction":"GE",)"
                           R"("Frames":{"AN":[-1.65E2,3.9E2],"AP":[0E0,-2.85E2]},"Open":true})"),
              std::string::npos)
        << run.out;
    ExpectRecordedFrame(Host::ReadPng(png.string()), "select_faction_ge");
}

TEST(ScreenCommandTest, TheMatchResultShowsTheOutcomeAndTheRatingChangeAfterLoadingTheAccount)
{
    struct Case
    {
        const char* result;
        const char* values;
    };
    for (const Case c :
         {Case{"win", R"("UserBattleResult":"VICTORY","UserName":"","UserSkillScore":"+18","WinGold":30)"},
          Case{"draw", R"("UserBattleResult":"DRAW","UserName":"","UserSkillScore":"0","WinGold":0)"},
          Case{"loss", R"("UserBattleResult":"DEFEAT","UserName":"","UserSkillScore":"-12","WinGold":0)"}}) {
        OstrelTest::TempFolder temp;
        const fs::path png = temp.Path() / "result.png";
        const ProgramRun run = RunTorka(std::string("screen match-result --result ") + c.result +
                                        " --seconds 3 --dump --out " + Quoted(png) + " --size 320x180");
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_NE((run.out + run.err).find("request LoadAccount → ok"), std::string::npos) << c.result;
        EXPECT_NE(run.out.find(R"("AccountKnown":true)"), std::string::npos) << run.out;
        EXPECT_NE(run.out.find(c.values), std::string::npos) << run.out;
        if (std::string(c.result) == "loss")
            ExpectRecordedFrame(Host::ReadPng(png.string()), "match_result_loss");
    }
    EXPECT_GE(RunTorka("screen match-result --result lost").exitCode, 100) << "not a result";
}

}  // namespace
}  // namespace Torka::Test

#endif
