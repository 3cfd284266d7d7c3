// The project's data, the recorded traces and the torka program, found from the source folder wherever
// the tests start.
#pragma once

#include "OstrelLib/TempFolder.h"

#include "Scripts/Share/BattleDataLoader.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <set>
#include <string>

namespace Torka::Test {

inline const std::filesystem::path kSourceDir = TORKA_SOURCE_DIR;
inline const std::filesystem::path kDataDir = kSourceDir / "Data";
// The authored tables, and the battle tables among them.
inline const std::filesystem::path kDatasheetDir = kDataDir / "Datasheet";
inline const std::filesystem::path kBattleDataDir = kDatasheetDir / "BattleDatasheet";
inline const std::filesystem::path kTraceDir = kSourceDir / "Tests" / "Data";

// The battle tables, loaded once.
inline std::shared_ptr<BattleDatasheet> ProjectData()
{
    static const auto sheet = BattleDataLoader::LoadFolder(kBattleDataDir);
    return sheet;
}

// A whole file as text; a failure of the test when it cannot be opened.
// A path quoted for the shell of RunTorka's command line.
inline std::string Quoted(const std::filesystem::path& file)
{
    return "'" + file.string() + "'";
}

inline std::string ReadText(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    EXPECT_TRUE(in) << file;
    return {(std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()};
}

// Every event of `expected` is among the `seen` ones; a failure lists what was seen.
inline void ExpectSeen(const std::set<std::string>& seen, std::initializer_list<const char*> expected)
{
    std::string all;
    for (const std::string& s : seen)
        all += s + "\n";
    for (const char* event : expected)
        EXPECT_TRUE(seen.contains(event)) << event << " not in\n" << all;
}

#ifdef TORKA_EXE
// The standard output of a shell command and its wait status.
inline std::string ReadCommand(const std::string& command, int& status)
{
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return {};
    std::string out;
    char buffer[4096];
    std::size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    status = pclose(pipe);
    return out;
}

// The program's exit code, standard output and standard error.
struct ProgramRun
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

// Runs `torka <args>` (the arguments as the shell reads them).
inline ProgramRun RunTorka(const std::string& args)
{
    OstrelTest::TempFolder temp;
    const std::filesystem::path errFile = temp.Path() / "stderr.txt";
    ProgramRun run;
    int status = -1;
    run.out =
        ReadCommand(std::string("'") + TORKA_EXE + "' " + args + " 2>'" + errFile.string() + "'", status);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.err = ReadText(errFile);
    return run;
}
#endif

}  // namespace Torka::Test
