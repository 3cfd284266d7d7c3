// A test fixture with a `torka serve` of its own on 127.0.0.1, port 0, seeded with the demo accounts of
// Data/Server/demo_accounts.json, for the process tests of the lobby screens.
#pragma once

#include "App/ScreenDump.h"
#include "Battle/ProjectFiles.h"
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"

#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace Torka::Test {

class DemoServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const std::filesystem::path accounts =
            std::filesystem::path(TORKA_SOURCE_DIR) / "Data" / "Server" / "demo_accounts.json";
        server = std::make_unique<TorkaTest::ChildProcess>(
            std::vector<std::string>{TORKA_EXE, "serve", "--skip-tutorial", "--port", "0", "--accounts",
                                     accounts.string()},
            (temp.Path() / "serve.err").string());
        const std::string line = server->ReadLine().value_or("");
        std::smatch m;
        ASSERT_TRUE(std::regex_match(line, m, std::regex(R"(torka serve: listening on (127\.0\.0\.1:\d+))")))
            << line;
        address = m[1].str();
    }
    void TearDown() override
    {
        if (server) {
            server->Signal(SIGTERM);
            EXPECT_EQ(server->Wait(), 0);
        }
    }
    // `torka screen ARGS` against the server as the account, with a home of the test's own.
    ProgramRun Screen(const std::string& args, const std::string& account) const
    {
        return RunTorka("screen " + args + " --server " + address + " --account " + account + " --home " +
                        Quoted(temp.Path() / "home"));
    }

    OstrelTest::TempFolder temp;
    std::unique_ptr<TorkaTest::ChildProcess> server;
    std::string address;
};

}  // namespace Torka::Test

#endif
