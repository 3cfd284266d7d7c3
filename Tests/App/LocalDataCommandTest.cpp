/*
 * Runs torka localdata through the shell and checks that a toggled flag outlives its process.
 * RunLocalData collects output and exit code, BitFlags reads the flags from that JSON, and two
 * starts on one home folder show the second reading what the first saved.
 */
#include "OstrelLib/TempFolder.h"

#include <gtest/gtest.h>

#include <boost/json.hpp>

#include <cstdio>
#include <string>
#include <sys/wait.h>

#ifdef TORKA_EXE
namespace {

struct CommandRun
{
    int exitCode = -1;
    std::string out;
};

CommandRun RunLocalData(const std::string& args)
{
    CommandRun run;
    FILE* pipe = popen((std::string("'") + TORKA_EXE + "' " + args + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return run;
    char buf[4096];
    for (std::size_t n; (n = fread(buf, 1, sizeof buf, pipe)) > 0;)
        run.out.append(buf, n);
    const int status = pclose(pipe);
    // A shell that cannot run the program exits with 126 or 127, so -1 means a failed popen or an
    // end by signal.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

uint64_t BitFlags(const std::string& out)
{
    const boost::json::object doc = boost::json::parse(out).as_object();
    EXPECT_EQ(doc.at("Version").as_int64(), 2);
    EXPECT_EQ(doc.at("FactionData").as_object().size(), 4u);
    // An absent BitFlags counts as no flag set.
    return doc.contains("BitFlags") ? doc.at("BitFlags").to_number<uint64_t>() : 0;
}

TEST(LocalDataCommand, ToggleSavesAndTheNextStartReadsItBack)
{
    OstrelTest::TempFolder home;
    const std::string homeArg = " --home '" + home.Path().string() + "' --data '" TORKA_SOURCE_DIR "/Data'";
    const CommandRun toggled = RunLocalData("localdata --toggle NoSound" + homeArg);
    ASSERT_EQ(toggled.exitCode, 0) << toggled.out;
    // One bit alone, 1 << 2; any other flag set would change the number.
    EXPECT_EQ(BitFlags(toggled.out), 4u);
    const CommandRun again = RunLocalData("localdata" + homeArg);
    ASSERT_EQ(again.exitCode, 0) << again.out;
    EXPECT_EQ(BitFlags(again.out), 4u);
    EXPECT_EQ(RunLocalData("localdata --toggle Count" + homeArg).exitCode, 1);
    EXPECT_EQ(RunLocalData("localdata --toggle NoSond" + homeArg).exitCode, 1);
}

}  // namespace
#endif
