// torka datasheet cook|show, torka serve's data sheets and torka battle on the cooked asset.
#include "Battle/ProjectFiles.h"
#include "OstrelLib/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

namespace {

#ifdef TORKA_EXE
using Torka::Test::RunTorka;

// Runs the program's datasheet, battle, replay, serve and request commands as processes and checks
// exit codes, output and error texts. The first tests cook the sheets of the data folder into a
// temporary asset and read it back with show, or give show something it must refuse. The later
// ones play a battle and a replay without naming a data folder, and ask a running server for
// tables by hash. kData is pasted right after a subcommand, so it brings its own leading space and
// quotes.
const std::string kData = " --data '" + Torka::Test::kDataDir.string() + "'";

TEST(DatasheetCommand, CookThenShowListsEveryEntry)
{
    OstrelTest::TempFolder dir;
    const std::string asset = (dir.Path() / "cooked.bytes").string();
    const auto cook = RunTorka("datasheet cook" + kData + " --out '" + asset + "'");
    ASSERT_EQ(cook.exitCode, 0) << cook.err;
    // Show gets no data folder, so what it lists comes from the asset alone.
    const auto show = RunTorka("datasheet show '" + asset + "'");
    ASSERT_EQ(show.exitCode, 0) << show.err;
    EXPECT_TRUE(std::regex_search(show.out, std::regex(R"(^CommonData [A-Za-z0-9+/]{12} [0-9]+\n)")))
        << show.out;
    EXPECT_NE(show.out.find("\nAIPredefinedDeckList "), std::string::npos) << show.out;
    // The totals are the last line of the listing. The serve test below relies on that when it
    // drops the last line before reading names and hashes.
    EXPECT_TRUE(std::regex_search(show.out, std::regex(R"(\n[0-9]+ tables, [0-9]+ bytes\n$)"))) << show.out;
    // The build's own asset beside the program holds the same.
    const auto built =
        RunTorka("datasheet show '" +
                 (std::filesystem::path(TORKA_EXE).parent_path() / "CookedDatasheet.bytes").string() + "'");
    // The exit code needs no check of its own: a failed run would not print this same listing.
    EXPECT_EQ(built.out, show.out);
}

// The cooked-asset key is a setting: an asset cooked with another key is no asset to a client without it.
TEST(DatasheetCommand, TheCookedAssetKeyIsASetting)
{
    OstrelTest::TempFolder dir;
    const std::string settings = (dir.Path() / "settings.json").string();
    {
        // The inner block closes the stream, so the settings are on disk before the program reads
        // them.
        std::ofstream out(settings);
        out << R"({"CookedAssetKey":"00112233445566778899aabbccddee"})";
    }
    const std::string asset = (dir.Path() / "other.bytes").string();
    ASSERT_EQ(
        RunTorka("datasheet cook" + kData + " --settings '" + settings + "' --out '" + asset + "'").exitCode,
        0);
    EXPECT_EQ(RunTorka("datasheet show '" + asset + "' --settings '" + settings + "'").exitCode, 0);
    const auto other = RunTorka("datasheet show '" + asset + "'");
    EXPECT_EQ(other.exitCode, 1);
    EXPECT_NE(other.err.find("not a cooked data-sheet asset"), std::string::npos) << other.err;
    {
        // Opening the file again empties it, so the short key replaces the good one: 4 digits
        // where 30 are required.
        std::ofstream out(settings);
        out << R"({"CookedAssetKey":"0011"})";
    }
    // The asset is still the one that opened above, so this failure comes from the settings, and
    // the message must name the key's place in them.
    const auto bad = RunTorka("datasheet show '" + asset + "' --settings '" + settings + "'");
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("$.CookedAssetKey must be 30 hexadecimal digits"), std::string::npos) << bad.err;
}

TEST(DatasheetCommand, ShowOfABadFileGivesTheReason)
{
    OstrelTest::TempFolder dir;
    const std::filesystem::path file = dir.Path() / "bad.bytes";
    {
        std::ofstream out(file, std::ios::binary);
        out << "not a cooked asset at all";
    }
    // Two different failures, a file with the wrong content and no file at all, must end alike:
    // exit code 1, the path in the error and nothing on standard output.
    for (const std::string& name : {file.string(), (dir.Path() / "missing.bytes").string()}) {
        const auto run = RunTorka("datasheet show '" + name + "'");
        EXPECT_EQ(run.exitCode, 1) << name;
        EXPECT_NE(run.err.find(name), std::string::npos) << run.err;
        EXPECT_TRUE(run.out.empty()) << run.out;
    }
}

TEST(DatasheetCommand, BattleOnTheCookedAssetPrintsTheRecordedTrace)
{
    const auto run = RunTorka("battle --hashes");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    // The whole output is compared as text, so a change in the battle's course or merely in the
    // printed form breaks the match with the recorded trace.
    EXPECT_EQ(run.out, Torka::Test::ReadText(Torka::Test::kTraceDir / "demo_battle_trace.txt"));
}

// torka replay, as torka battle, plays on the cooked asset beside the program: a copy of the program next
// to the asset and no data folder plays a replay, plainly and through the simulator (which gives the
// battle's trace).
TEST(DatasheetCommand, ReplayOnTheCookedAssetBesideTheProgram)
{
    OstrelTest::TempFolder dir;
    const std::filesystem::path exe(TORKA_EXE);
    const std::filesystem::path program = dir.Path() / "bin" / "torka";
    std::filesystem::create_directories(program.parent_path());
    std::error_code ec;
    // A hard link cannot cross file systems, and the temporary folder may be on another one. The
    // error code keeps that from throwing, and the copy takes over.
    std::filesystem::create_hard_link(exe, program, ec);
    if (ec)
        std::filesystem::copy_file(exe, program);
    std::filesystem::copy_file(exe.parent_path() / "CookedDatasheet.bytes",
                               program.parent_path() / "CookedDatasheet.bytes");
    const std::string replay = (dir.Path() / "ai.replay").string();
    const auto battle = RunTorka("battle --ai --hashes --replay-out '" + replay + "'");
    ASSERT_EQ(battle.exitCode, 0) << battle.err;
    // Keeps what is printed before the result line, so the comparison below covers the trace and
    // not the closing summary.
    const std::string trace = battle.out.substr(0, battle.out.find("result: "));
    for (const char* mode : {"", " --simulator"}) {
        int status = -1;
        // Standard error is merged in so that a failure shows its reason. It also means that
        // anything told there before the result would count as part of the simulator's trace.
        const std::string out = Torka::Test::ReadCommand(
            "'" + program.string() + "' replay '" + replay + "' --hashes" + mode + " 2>&1", status);
        // ReadCommand hands back a wait status, not a plain exit code, hence the macro.
        EXPECT_EQ(WEXITSTATUS(status), 0) << mode << ": " << out;
        EXPECT_NE(out.find("result: "), std::string::npos) << mode << ": " << out;
        // The plain replay only has to end well with a result; the simulator run must also repeat
        // the battle's trace exactly.
        if (*mode != '\0') {
            EXPECT_EQ(out.substr(0, out.find("result: ")), trace);
        }
    }
}

// torka serve holds the bag: no hashes get every client table, the client's own hashes get nothing, one
// stale hash gets that table; a server-only table never goes out.
TEST(DatasheetCommand, ServeAnswersRefreshDatasheetByHash)
{
    OstrelTest::TempFolder dir;
    const std::string exe = std::string("'") + TORKA_EXE + "'";
    const std::string log = "'" + (dir.Path() / "serve.txt").string() + "'";
    const std::string asset = "'" + (dir.Path() / "cooked.bytes").string() + "'";
    // The hashes of the cooked asset as the request's DatasheetHashes, the first one spoilt on demand.
    const std::string hashes = exe + " datasheet show " + asset +
                               " | sed '$d' | awk -v spoil=$1 'BEGIN{printf \"{\\\"DatasheetHashes\\\":{\"} "
                               "{h=$2; if (NR==1 && spoil) h=\"x\"; printf \"%s\\\"%s\\\":\\\"%s\\\"\", "
                               "(NR>1?\",\":\"\"), $1, h} END{printf \"}}\"}'";
    // The order matters: the asset is cooked first because hashes() reads it, and the port, chosen
    // by the system for --port 0, can be read from the log only once the server says it is
    // listening, which the loop awaits for up to 500 sleeps of 0.01 s, about 5 s. With listing
    // lines "CommonData abc 10" and "Other def 20", hashes 1 gives
    // {"DatasheetHashes":{"CommonData":"x","Other":"def"}}. The final wait lets the server end
    // before the temporary folder goes.
    const std::string script = "hashes() { " + hashes + "; }\n" + exe + " datasheet cook" + kData +
                               " --out " + asset + " > /dev/null\n" + exe + " serve --port 0" + kData +
                               " > " + log +
                               " 2>&1 & pid=$!\n"
                               "for i in $(seq 1 500); do grep -q listening " +
                               log +
                               " && break; sleep 0.01; done\n"
                               "port=$(sed -n 's/^torka serve: listening on 127.0.0.1:\\([0-9]*\\)$/\\1/p' " +
                               log + ")\nreq() { " + exe + " request --server 127.0.0.1:$port" + kData +
                               " --home '" + (dir.Path() / "home").string() + "'" +
                               " RefreshDatasheet \"$1\"; }\n"
                               "echo \"all=$(req '{}' | head -c 200)\"\n"
                               "echo \"none=$(req \"$(hashes 0)\")\"\n"
                               "echo \"one=$(req \"$(hashes 1)\" | grep -o '\"Bag\":{\"[A-Za-z]*\"')\"\n"
                               "echo \"hidden=$(req '{}' | grep -c DefaultAccountSetData)\"\n"
                               "kill -TERM $pid; wait $pid\n";
    int status = 0;
    // The script is passed to bash inside single quotes, so each quote of its own must close the
    // string, add an escaped quote and open it again: '$d' travels as '\''$d'\''.
    const std::string out = Torka::Test::ReadCommand(
        "bash -c '" + std::regex_replace(script, std::regex("'"), "'\\''") + "'", status);
    EXPECT_TRUE(std::regex_search(out, std::regex(R"(all=\{"ChangedDatasheet":\{"Bag":\{"CommonData":)")))
        << out;
    // The brace right after the number shows that the answer holds the tag and no changed tables.
    EXPECT_TRUE(std::regex_search(out, std::regex(R"(none=\{"DatasheetTag":[0-9]+\}\n)"))) << out;
    // The spoilt hash is that of the first listed table, CommonData, so that name must open the
    // returned bag.
    EXPECT_NE(out.find("one=\"Bag\":{\"CommonData\""), std::string::npos) << out;
    EXPECT_NE(out.find("hidden=0"), std::string::npos) << out;
}
#endif

}  // namespace
