// torka serve and torka request as processes: the empty request of every path of the command table goes
// out and comes back, as its response, as the server's refusal of a served command, or as the server's
// answer for a command it does not serve (code 0 with the path); the server goes on serving after all.
#include "Externals/OstrelLib/LJson.h"
#include "OstrelLib/TempFolder.h"
#include "Scripts/Share/CommandRecords.h"
#include "Server/ChildProcess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#if defined(TORKA_EXE)

namespace {

using TorkaTest::ChildProcess;

const std::string kData = std::string(TORKA_SOURCE_DIR) + "/Data";

std::string Lower(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

struct Sent
{
    const Torka::CommandInfo* command = nullptr;
    std::unique_ptr<ChildProcess> process;
    std::vector<std::string> lines;
    std::optional<int> exit;
};

TEST(EveryCommandTest, EveryPathIsAnsweredWithItsResponseARefusalOrTheUnservedAnswer)
{
    OstrelTest::TempFolder dir;
    ChildProcess server({TORKA_EXE, "serve", "--port", "0", "--data", kData},
                        (dir.Path() / "serve.err").string());
    const std::string listening = server.ReadLine(20000).value_or("");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(listening, m, std::regex(R"(torka serve: listening on (127\.0\.0\.1:\d+))")))
        << listening;
    const std::string address = m[1];

    // Eight requests at a time, each from its own home (so each signs in as its own account).
    auto start = [&](const Torka::CommandInfo& command) {
        Sent sent;
        sent.command = &command;
        const std::string home = (dir.Path() / ("home-" + std::string(command.Path))).string();
        sent.process = std::make_unique<ChildProcess>(
            std::vector<std::string>{TORKA_EXE, "request", "--server", address, "--home", home, "--data",
                                     kData, std::string(command.Path), "{}"},
            (dir.Path() / ("request-" + std::string(command.Path) + ".err")).string());
        return sent;
    };
    std::vector<Sent> done;
    std::vector<Sent> running;
    for (const Torka::CommandInfo& command : Torka::CommandTable::All()) {
        running.push_back(start(command));
        if (running.size() == 8 || &command == &Torka::CommandTable::All().back()) {
            for (Sent& sent : running) {
                sent.lines = sent.process->ReadLines(30000);
                sent.exit = sent.process->Wait(10000);
                done.push_back(std::move(sent));
            }
            running.clear();
        }
    }

    int served = 0;
    int unserved = 0;
    for (const Sent& sent : done) {
        const std::string path(sent.command->Path);
        ASSERT_TRUE(sent.exit) << path << ": torka request did not end";
        ASSERT_FALSE(sent.lines.empty()) << path << ": no answer";
        const std::string& line = sent.lines.front();
        if (*sent.exit == 0) {
            // The response reads strictly as the command's response record.
            Torka::VisitCommandRecords(*sent.command, [&]<class C, class S>(const Torka::CommandInfo&) {
                EXPECT_NO_THROW(OstrelLib::LJson::FromJson<S>(line, true, OstrelLib::LJsonRead::Strict))
                    << path << ": " << line.substr(0, 200);
            });
            ++served;
            continue;
        }
        EXPECT_EQ(*sent.exit, 1) << path;
        EXPECT_EQ(line.find("login failed"), std::string::npos) << path << ": " << line;
        const std::string unservedAnswer =
            "torka request: error 0: " + Lower(path) + ": not served by this server";
        if (line == unservedAnswer) {
            ++unserved;
            continue;
        }
        // A served command's refusal of the empty request: a code, never the answer for an unserved path.
        EXPECT_TRUE(std::regex_match(line, std::regex(R"(torka request: error -?\d+(: .+)?)")))
            << path << ": " << line;
        EXPECT_EQ(line.find("not served"), std::string::npos) << path << ": " << line;
        ++served;
    }
    EXPECT_EQ(served + unserved, 122);

    // The server is still there.
    ChildProcess session({TORKA_EXE, "request", "--server", address, "--home",
                          (dir.Path() / "home-last").string(), "--data", kData, "Session"},
                         (dir.Path() / "session.err").string());
    const std::vector<std::string> lines = session.ReadLines(20000);
    EXPECT_EQ(session.Wait(), 0);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().rfind(R"({"DatasheetTag":)", 0), 0u) << lines.front();
    server.Signal(SIGTERM);
    EXPECT_EQ(server.Wait(), 0);
}

}  // namespace

#endif
