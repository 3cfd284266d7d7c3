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

// A server of the test's own on port 0, seeded with the accounts; its address.
class TestServer
{
public:
    TestServer(const std::filesystem::path& dir, const std::string& accountsJson)
        : mServer(
              [&] {
                  std::ofstream(dir / "accounts.json") << accountsJson;
                  return std::vector<std::string>{TORKA_EXE,
                                                  "serve",
                                                  "--skip-tutorial",
                                                  "--port",
                                                  "0",
                                                  "--accounts",
                                                  (dir / "accounts.json").string()};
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
