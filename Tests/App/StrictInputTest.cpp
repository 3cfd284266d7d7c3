// The project's own files read strictly by the torka commands: a member given twice, an unterminated
// quote in the string sheet and a bad test-account file are refused with exit 1, naming the file and the
// fault; a byte order mark before a JSON document is read past.
#include "Battle/ProjectFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace Torka::Test {
namespace {

namespace fs = std::filesystem;

TEST(StrictInputTest, FaultsInTheProjectsFilesAreRefusedNamingThem)
{
    OstrelTest::TempFolder temp;
    const std::string match = ReadText(kDataDir / "demo_match.json");
    const fs::path strings = temp.Path() / "Data" / "Strings";
    fs::create_directories(strings);
    fs::create_symlink(kDataDir / "SymbolMap.txt", temp.Path() / "Data" / "SymbolMap.txt");
    std::ofstream(strings / "strings.csv") << "Id,ENG\nA,\"open\nB,b\n";

    const struct
    {
        const char* file;
        std::string text;
        std::string args;  // FILE stands for the file
        int exitCode;
        std::string named;  // in standard error; empty: nothing there
    } cases[] = {
        {"twice.json", "{\"RandSeed\": 5, " + match.substr(match.find('{') + 1), "battle --match FILE", 1,
         "twice.json: duplicate member \"RandSeed\" at line "},
        {"bom.json", "\xEF\xBB\xBF" + match, "battle --match FILE", 0, ""},
        {"unused.txt", "", "datasheet strings --data " + Quoted(temp.Path() / "Data") + " --out FILE", 1,
         "strings.csv: line 2: a quoted value is never closed"},
        {"level.json", R"([{"Id":"LEVELACC01","FactionLevel":0}])", "serve --port 0 --accounts FILE", 1,
         "level.json: account 0 (LEVELACC01): FactionLevel 0 is outside 1 to "},
        {"repeat.json", R"([{"Id":"REPEATAC01"},{"Id":"REPEATAC01"}])", "serve --port 0 --accounts FILE", 1,
         "repeat.json: account 1 repeats the Id \"REPEATAC01\" of account 0"},
        {"friend.json", R"([{"Id":"FRIENDAC01","Friends":["NOBODY"]}])", "serve --port 0 --accounts FILE", 1,
         "friend.json: account 0 (FRIENDAC01): friend \"NOBODY\" is no account"},
    };
    for (const auto& c : cases) {
        const fs::path file = temp.Path() / c.file;
        std::ofstream(file, std::ios::binary) << c.text;
        std::string args = c.args;
        args.replace(args.find("FILE"), 4, Quoted(file));
        const ProgramRun run = RunTorka(args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.file << ": " << run.err;
        if (c.named.empty())
            EXPECT_EQ(run.err, "") << c.file;
        else
            EXPECT_NE(run.err.find(c.named), std::string::npos) << c.file << ": " << run.err;
    }
}

}  // namespace
}  // namespace Torka::Test
