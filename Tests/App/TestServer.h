// A `torka serve --accounts` of the test's own on 127.0.0.1, port 0, for the process tests of the client's
// commands.
#pragma once

#include "Battle/ProjectFiles.h"
#include "Server/ChildProcess.h"

#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace Torka::Test {

// A server of the test's own on port 0, seeded with the accounts; its address. The accounts start with
// their tutorials finished, unless the test plays a new player's first entry (the faction choice).
class TestServer
{
public:
    TestServer(const std::filesystem::path& dir, const std::string& accountsJson, bool skipTutorial = true)
        : mServer(
              [&] {
                  std::ofstream(dir / "accounts.json") << accountsJson;
                  std::vector<std::string> args{TORKA_EXE, "serve",      "--port",
                                                "0",       "--accounts", (dir / "accounts.json").string()};
                  if (skipTutorial)
                      args.push_back("--skip-tutorial");
                  return args;
              }(),
              (dir / "serve.err").string())
    {
        const std::string line = mServer.ReadLine().value_or("");
        std::smatch m;
        if (std::regex_match(line, m, std::regex(R"(torka serve: listening on (127\.0\.0\.1:\d+))")))
            mAddress = m[1].str();
    }
    ~TestServer()
    {
        mServer.Signal(SIGTERM);
        mServer.Wait();
    }
    // Empty when the server did not start.
    const std::string& Address() const { return mAddress; }

private:
    TorkaTest::ChildProcess mServer;
    std::string mAddress;
};

}  // namespace Torka::Test

#endif
