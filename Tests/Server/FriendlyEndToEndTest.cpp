// A friendly battle between real processes: `torka serve` on port 0 with two seeded accounts that are
// friends, and two `torka client --friendly`s at clock speed 20. One waits in the lobby, the other creates
// a room and invites it; the invitation brings the second into the room, both get ready, play the
// battle to their results with one trace, and start the room's next battle.
#include "Server/ChildProcess.h"
#include "Server/ServeProcess.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TorkaTest::ChildProcess;

constexpr const char* kSpeed = "20";
const std::string kHost = "E2EFRIENDA";
const std::string kGuest = "E2EFRIENDB";

// What a client printed: per battle its trace (tick -> hash), result and room line.
struct ClientRun
{
    std::vector<std::map<int32_t, int32_t>> traces;
    std::vector<std::string> results;
    std::vector<std::string> rooms;
    std::vector<std::string> lines;
    std::optional<int> exit;
};

class FriendlyEndToEndTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        dir = fs::path(testing::TempDir()) /
              ("friendly_" + fs::path(TORKA_EXE).parent_path().filename().string() + "_" +
               testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        server.Start(dir,
                     R"([{"Id": ")" + kHost + R"(", "Name": "Host", "FactionLevel": 3, "Friends": [")" +
                         kGuest + R"("]}, {"Id": ")" + kGuest +
                         R"(", "Name": "Guest", "FactionLevel": 2, "Arena": 1, "Friends": [")" + kHost +
                         R"("]}])",
                     kSpeed);
        address = server.Address();
    }
    void TearDown() override
    {
        clients.clear();
        server.Stop();
    }

    ChildProcess& StartClient(const std::string& account, const std::vector<std::string>& mode)
    {
        std::vector<std::string> args{TORKA_EXE,   "client", "--server", address,
                                      "--account", account,  "--home",   (dir / account).string(),
                                      "--speed",   kSpeed,   "--hashes", "--timeout",
                                      "10",        "--ai"};
        args.insert(args.end(), mode.begin(), mode.end());
        clients.push_back(std::make_unique<ChildProcess>(args, (dir / (account + ".err")).string()));
        return *clients.back();
    }

    // Lines until one starts with `prefix` (kept in the run); that line, or none at the end.
    static std::optional<std::string> ReadUntil(ChildProcess& client, ClientRun& run,
                                                const std::string& prefix)
    {
        while (auto line = client.ReadLine(30000)) {
            Keep(run, *line);
            if (line->rfind(prefix, 0) == 0)
                return line;
        }
        return std::nullopt;
    }
    static void Keep(ClientRun& run, const std::string& line)
    {
        static const std::regex hashLine(R"((\d+) (-?\d+))");
        std::smatch m;
        run.lines.push_back(line);
        if (line.rfind("torka client: battle room ", 0) == 0) {
            run.rooms.push_back(line);
            run.traces.emplace_back();
        } else if (std::regex_match(line, m, hashLine) && !run.traces.empty()) {
            run.traces.back()[std::stoi(m[1])] = std::stoi(m[2]);
        } else if (line.rfind("result: ", 0) == 0) {
            run.results.push_back(line.substr(8));
        }
    }
    static void Finish(ChildProcess& client, ClientRun& run)
    {
        for (const std::string& line : client.ReadLines(90000))
            Keep(run, line);
        run.exit = client.Wait(10000);
    }
    std::string ErrText(const std::string& account) const
    {
        return TorkaTest::FileText(dir / (account + ".err"));
    }

    fs::path dir;
    std::string address;
    TorkaTest::ServeProcess server;
    std::vector<std::unique_ptr<ChildProcess>> clients;
};

// "torka client: battle room R player P" without the player.
std::string RoomOf(const std::string& line)
{
    return line.substr(0, line.rfind(" player "));
}

TEST_F(FriendlyEndToEndTest, AnInvitedFriendJoinsTheRoomBothPlayToTheirResultsWithOneTraceAndRematch)
{
    ChildProcess& guest = StartClient(kGuest, {"--friendly", "accept", "--rounds", "2"});
    ClientRun guestRun, hostRun;
    ASSERT_TRUE(ReadUntil(guest, guestRun, "torka client: waiting for a friendly invitation"))
        << ErrText(kGuest);
    ChildProcess& host = StartClient(kHost, {"--friendly", "create", "--invite", kGuest, "--rounds", "2"});
    const auto created = ReadUntil(host, hostRun, "torka client: friendly room ");
    ASSERT_TRUE(created) << ErrText(kHost) << host.Output();
    const std::string key = created->substr(created->rfind(' ') + 1);
    EXPECT_EQ(key.size(), 5u) << *created;
    const auto invited = ReadUntil(guest, guestRun, "torka client: invited by ");
    ASSERT_TRUE(invited) << ErrText(kGuest) << guest.Output();
    EXPECT_EQ(*invited, "torka client: invited by " + kHost + " to friendly room " + key);
    // The first battle to its result, then the rematch in the same room up to tick 200 from both sides
    // (the clients go on with it until they are stopped).
    for (auto [client, run, who] :
         {std::tuple{&host, &hostRun, kHost}, std::tuple{&guest, &guestRun, kGuest}}) {
        ASSERT_TRUE(ReadUntil(*client, *run, "result: ")) << ErrText(who) << client->Output();
        ASSERT_TRUE(ReadUntil(*client, *run, "torka client: rematch in friendly room " + key))
            << client->Output();
        ASSERT_TRUE(ReadUntil(*client, *run, "torka client: battle room "))
            << ErrText(who) << client->Output();
        ASSERT_TRUE(ReadUntil(*client, *run, "200 ")) << ErrText(who) << client->Output();
    }
    clients.clear();
    ASSERT_EQ(hostRun.rooms.size(), 2u);
    ASSERT_EQ(guestRun.rooms.size(), 2u);
    EXPECT_NE(RoomOf(hostRun.rooms[0]), RoomOf(hostRun.rooms[1]))
        << "the rematch is a battle room of its own";
    for (std::size_t battle = 0; battle < 2; ++battle) {
        EXPECT_EQ(RoomOf(hostRun.rooms[battle]), RoomOf(guestRun.rooms[battle]));
        EXPECT_TRUE(hostRun.rooms[battle].ends_with(" player 0")) << "the host plays first";
        EXPECT_TRUE(guestRun.rooms[battle].ends_with(" player 1"));
        EXPECT_GE(hostRun.traces[battle].size(), 20u);
        EXPECT_EQ(hostRun.traces[battle], guestRun.traces[battle]) << "battle " << battle;
    }
    static const std::regex resultForm(R"(my=(\d+) your=(\d+) ticks=(\d+))");
    std::smatch mh, mg;
    ASSERT_TRUE(std::regex_match(hostRun.results.at(0), mh, resultForm));
    ASSERT_TRUE(std::regex_match(guestRun.results.at(0), mg, resultForm));
    EXPECT_EQ(mh[1].str(), mg[2].str());
    EXPECT_EQ(mh[2].str(), mg[1].str());
    EXPECT_EQ(mh[3].str(), mg[3].str());
    // The hashes come every 10th tick, so the first battle's trace reaches its last ten ticks.
    ASSERT_FALSE(hostRun.traces[0].empty());
    EXPECT_GE(hostRun.traces[0].rbegin()->first + 10, std::stoi(mh[3].str()))
        << "the first battle ran to its end";
}

}  // namespace
