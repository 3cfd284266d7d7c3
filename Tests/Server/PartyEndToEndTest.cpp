// 2v2 parties between real processes: `torka serve` on port 0 with four seeded accounts, and four
// `torka client --party` processes at clock speed 20, each on the client's screens. Two hosts invite
// their friends from the friends tab, which opens their party rooms; each friend waits on the friends tab
// and accepts the invitation's slot. Each party readies, the server starts it, and the two parties meet
// through match-making in one 2v2 battle that all four play to the same trace and to their sides' results.
#include "Server/ChildProcess.h"
#include "Server/ServeProcess.h"

#include <gtest/gtest.h>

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

namespace {

namespace fs = std::filesystem;
using TorkaTest::ChildProcess;

constexpr const char* kSpeed = "20";
const std::vector<std::string> kAccounts = {"PARTYHOSTA", "PARTYJOINA", "PARTYHOSTB", "PARTYJOINB"};

class PartyEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::path(testing::TempDir()) / ("party_" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::string seeds = "[";
        for (std::size_t i = 0; i < kAccounts.size(); ++i)
            seeds += std::string(i ? "," : "") + R"({"Id": ")" + kAccounts[i] + R"(", "Name": "Player )" +
                     std::to_string(i) + R"(", "FactionLevel": 3, "SkillScore": 1200)" +
                     R"(, "Friends": [")" + kAccounts[i ^ 1] + "\"]}";
        server.Start(dir, seeds + "]", kSpeed);
        address = server.Address();
    }
    void TearDown() override
    {
        server.Stop();
        if (!HasFailure())
            fs::remove_all(dir);
    }

    // The AI client of account `index` in a party; waits for its sign-in.
    ChildProcess& StartClient(std::size_t index, const std::vector<std::string>& party)
    {
        std::vector<std::string> args{
            TORKA_EXE,   "client",         "--server", address,
            "--account", kAccounts[index], "--home",   (dir / kAccounts[index]).string(),
            "--speed",   kSpeed,           "--hashes", "--timeout",
            "10",        "--ai",           "--party"};
        args.insert(args.end(), party.begin(), party.end());
        clients[index] = std::make_unique<ChildProcess>(args, (dir / (kAccounts[index] + ".err")).string());
        for (int i = 0; i < 2; ++i) {
            const auto line = clients[index]->ReadLine(20000);
            EXPECT_TRUE(line && line->rfind("torka client: ", 0) == 0) << (line ? *line : "no output");
        }
        return *clients[index];
    }
    // Lines of client `index` until one starts with `prefix` (that line returned); none at the end.
    std::optional<std::string> ReadUntil(std::size_t index, const std::string& prefix)
    {
        while (auto line = clients[index]->ReadLine(30000)) {
            runs[index].Keep(*line);
            if (line->rfind(prefix, 0) == 0)
                return line;
        }
        return std::nullopt;
    }
    // The key a host's client printed for its new room.
    std::string CreatedKey(std::size_t host)
    {
        const auto line = ReadUntil(host, "torka client: party room ");
        static const std::regex created(R"(torka client: party room (\d{5}) created)");
        std::smatch m;
        if (!line || !std::regex_match(*line, m, created)) {
            ADD_FAILURE() << (line ? *line : "no room line") << "\n" << ErrText(host);
            return {};
        }
        return m[1];
    }
    std::string ErrText(std::size_t index) const
    {
        return TorkaTest::FileText(dir / (kAccounts[index] + ".err"));
    }

    fs::path dir;
    std::string address;
    TorkaTest::ServeProcess server;
    std::unique_ptr<ChildProcess> clients[4];
    TorkaTest::ClientRun runs[4];
};

TEST_F(PartyEndToEndTest, TwoPartiesMeetThroughMatchMakingAndPlayOne2v2ToTheSameTrace)
{
    StartClient(1, {"accept"});
    ASSERT_TRUE(ReadUntil(1, "torka client: waiting for a team-play invitation")) << ErrText(1);
    StartClient(0, {"create", "--invite", kAccounts[1]});
    const std::string keyA = CreatedKey(0);
    ASSERT_FALSE(keyA.empty());
    StartClient(3, {"accept"});
    ASSERT_TRUE(ReadUntil(3, "torka client: waiting for a team-play invitation")) << ErrText(3);
    StartClient(2, {"create", "--invite", kAccounts[3]});
    const std::string keyB = CreatedKey(2);
    ASSERT_FALSE(keyB.empty());
    EXPECT_NE(keyA, keyB);
    const auto invited = ReadUntil(3, "torka client: invited by ");
    ASSERT_TRUE(invited) << ErrText(3);
    EXPECT_EQ(*invited, "torka client: invited by " + kAccounts[2] + " to party room " + keyB);

    std::map<std::string, std::vector<std::size_t>> rooms;  // battle room line without the player -> clients
    for (std::size_t i = 0; i < 4; ++i) {
        ASSERT_TRUE(ReadUntil(i, "torka client: party start ")) << ErrText(i);
        const auto line = ReadUntil(i, "torka client: battle room ");
        ASSERT_TRUE(line) << ErrText(i);
        rooms[line->substr(0, line->rfind(" player "))].push_back(i);
        EXPECT_TRUE(ReadUntil(i, "torka client: open TeamPlayIntro ")) << "the versus intro, " << ErrText(i);
    }
    ASSERT_EQ(rooms.size(), 1u) << "one battle of the four";
    for (std::size_t i = 0; i < 4; ++i) {
        for (const std::string& line : clients[i]->ReadLines(90000))
            runs[i].Keep(line);
        runs[i].exit = clients[i]->Wait(10000);
        EXPECT_EQ(runs[i].exit, 0) << ErrText(i);
    }
    EXPECT_GT(runs[0].trace.size(), 50u);
    for (std::size_t i = 1; i < 4; ++i)
        EXPECT_EQ(runs[i].trace, runs[0].trace) << kAccounts[i];
    // Partners share their side's result; the other party sees it mirrored.
    static const std::regex resultForm(R"(my=(\d+) your=(\d+) ticks=(\d+))");
    std::smatch a, b;
    ASSERT_TRUE(std::regex_match(runs[0].result, a, resultForm)) << runs[0].result;
    ASSERT_TRUE(std::regex_match(runs[2].result, b, resultForm)) << runs[2].result;
    EXPECT_EQ(runs[1].result, runs[0].result);
    EXPECT_EQ(runs[3].result, runs[2].result);
    EXPECT_EQ(a[1].str(), b[2].str());
    EXPECT_EQ(a[2].str(), b[1].str());
    EXPECT_EQ(a[3].str(), b[3].str());
}

}  // namespace
