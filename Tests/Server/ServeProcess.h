// `torka serve` as a child process for the process tests: on port 0 of 127.0.0.1, seeded with test
// accounts whose tutorials are finished, at a clock speed, stopped with SIGTERM when the test ends; and what
// a `torka client --hashes` process printed.
#pragma once

#include "Server/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace TorkaTest {

class ServeProcess
{
public:
    // Writes `accountsJson` to DIR/accounts.json and starts the server on it, with `more` arguments; a
    // failure to start is a fatal test failure.
    void Start(const std::filesystem::path& dir, const std::string& accountsJson, const std::string& speed,
               const std::vector<std::string>& more = {})
    {
        const std::filesystem::path accounts = dir / "accounts.json";
        std::ofstream(accounts) << accountsJson;
        std::vector<std::string> args{TORKA_EXE,    "serve",           "--skip-tutorial", "--port", "0",
                                      "--accounts", accounts.string(), "--speed",         speed};
        args.insert(args.end(), more.begin(), more.end());
        mProcess = std::make_unique<ChildProcess>(args, (dir / "serve.err").string());
        const auto line = mProcess->ReadLine(20000);
        ASSERT_TRUE(line) << "serve: " << mProcess->Output();
        ASSERT_EQ(line->rfind("torka serve: listening on 127.0.0.1:", 0), 0u) << *line;
        mAddress = line->substr(line->rfind(' ') + 1);
    }
    // Stops it and expects a clean exit; its output is printed when the test failed.
    void Stop()
    {
        if (!mProcess)
            return;
        mProcess->Signal(SIGTERM);
        mProcess->ReadLines(10000);
        EXPECT_EQ(mProcess->Wait(10000), 0);
        if (testing::Test::HasFailure())
            std::cerr << "serve:\n" << mProcess->Output();
        mProcess.reset();
    }
    // "127.0.0.1:PORT"
    const std::string& Address() const { return mAddress; }

private:
    std::unique_ptr<ChildProcess> mProcess;
    std::string mAddress;
};

// The lines of one `torka client --hashes` run: its "TICK HASH" trace and its result.
struct ClientRun
{
    std::map<int32_t, int32_t> trace;  // tick -> hash
    std::string result;                // "my=M your=Y ticks=T"
    std::vector<std::string> lines;
    std::optional<int> exit;

    void Keep(const std::string& line)
    {
        static const std::regex hashLine(R"((\d+) (-?\d+))");
        std::smatch m;
        lines.push_back(line);
        if (std::regex_match(line, m, hashLine))
            trace[std::stoi(m[1])] = std::stoi(m[2]);
        else if (line.rfind("result: ", 0) == 0)
            result = line.substr(8);
    }
};

// The whole text of a file (a process's standard error), empty when it cannot be read.
inline std::string FileText(const std::filesystem::path& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

// Both play to results from the two sides of one battle with the same trace at every tick.
inline void ExpectOneBattle(const ClientRun& a, const ClientRun& b)
{
    EXPECT_EQ(a.exit, 0);
    EXPECT_EQ(b.exit, 0);
    EXPECT_GT(a.trace.size(), 50u);
    EXPECT_EQ(a.trace, b.trace);
    static const std::regex resultForm(R"(my=(\d+) your=(\d+) ticks=(\d+))");
    std::smatch ma, mb;
    ASSERT_TRUE(std::regex_match(a.result, ma, resultForm)) << a.result;
    ASSERT_TRUE(std::regex_match(b.result, mb, resultForm)) << b.result;
    EXPECT_EQ(ma[1].str(), mb[2].str());
    EXPECT_EQ(ma[2].str(), mb[1].str());
    EXPECT_EQ(ma[3].str(), mb[3].str());
}

}  // namespace TorkaTest
