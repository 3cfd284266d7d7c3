// Online lockstep between real processes: `torka relay` on port 0 and two or four `torka client`s played
// by the battle AI, all at clock speed 20.
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"
#include "System/UdpPeer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using TorkaTest::ChildProcess;

constexpr const char* kSpeed = "20";

struct ClientRun
{
    std::map<int32_t, int32_t> trace;  // tick -> hash
    std::string result;                // "my=M your=Y ticks=T"
    std::string stderrText;
    std::vector<std::string> lines;
    std::optional<int> exit;
};

class LockstepTest : public ::testing::Test
{
protected:
    void SetUp() override { dir = temp.Path(); }

    // The relay's and the clients' speed factor.
    std::string speed = kSpeed;

    // The players from AI decks (NAME,NAME[,...]), or with `players` "--match" from a match file.
    void StartRelay(const std::string& decks, const std::vector<std::string>& extra = {},
                    const std::string& players = "--ai-decks")
    {
        std::vector<std::string> args{
            TORKA_EXE, "relay", "--port",          "0",
            players,   decks,   "--room-info-dir", dir.string(),
            "--speed", speed,   "--replay-out",    (dir / "relayed.replay").string()};
        args.insert(args.end(), extra.begin(), extra.end());
        relay = std::make_unique<ChildProcess>(args, (dir / "relay.err").string());
        const auto line = relay->ReadLine();
        ASSERT_TRUE(line);
        ASSERT_EQ(line->rfind("torka relay: listening on 127.0.0.1:", 0), 0u) << *line;
        relayPort = static_cast<uint16_t>(std::stoi(line->substr(line->rfind(':') + 1)));
    }
    // Played by the AI, or by the players' commands of the match file `script`; `firstExtra` goes to the
    // first client's command line.
    void StartClients(int32_t count, const std::string& timeout = "5", const std::string& script = "",
                      const std::vector<std::string>& firstExtra = {})
    {
        for (int32_t i = 0; i < count; ++i) {
            std::vector<std::string> args{
                TORKA_EXE, "client", "--room-info", (dir / ("player" + std::to_string(i) + ".json")).string(),
                "--speed", speed,    "--hashes",    "--timeout",
                timeout};
            if (script.empty()) {
                args.push_back("--ai");
            } else {
                args.push_back("--script");
                args.push_back(script);
            }
            if (i == 0)
                args.insert(args.end(), firstExtra.begin(), firstExtra.end());
            clients.push_back(std::make_unique<ChildProcess>(
                args, (dir / ("client" + std::to_string(i) + ".err")).string()));
            const auto port = clients.back()->ReadLine();
            ASSERT_TRUE(port);
            ASSERT_EQ(port->rfind("torka client: port ", 0), 0u) << *port;
            clientPorts.push_back(static_cast<uint16_t>(std::stoi(port->substr(19))));
        }
    }
    // Reads a client to its end.
    ClientRun Finish(int32_t index)
    {
        ClientRun run;
        ChildProcess& client = *clients[static_cast<std::size_t>(index)];
        run.lines = client.ReadLines(90000);
        run.exit = client.Wait(10000);
        static const std::regex hashLine(R"((\d+) (-?\d+))");
        for (const std::string& line : run.lines) {
            std::smatch m;
            if (std::regex_match(line, m, hashLine))
                run.trace[std::stoi(m[1])] = std::stoi(m[2]);
            else if (line.rfind("result: ", 0) == 0)
                run.result = line.substr(8);
        }
        std::ifstream err(dir / ("client" + std::to_string(index) + ".err"));
        std::stringstream text;
        text << err.rdbuf();
        run.stderrText = text.str();
        return run;
    }
    // Stops the relay; its record of reported hashes.
    std::map<int32_t, int32_t> StopRelay()
    {
        relay->Signal(SIGTERM);
        std::map<int32_t, int32_t> record;
        for (const std::string& line : relay->ReadLines(20000)) {
            std::istringstream in(line);
            int32_t tick = 0, hash = 0;
            if (in >> tick >> hash)
                record[tick] = hash;
        }
        EXPECT_EQ(relay->Wait(10000), 0);
        return record;
    }
    // Every client plays to a result; traces agree at every tick two print and with the relay's record;
    // the scores mirror between the sides.
    std::vector<ClientRun> ExpectLockstep(int32_t count)
    {
        std::vector<ClientRun> runs;
        for (int32_t i = 0; i < count; ++i) {
            runs.push_back(Finish(i));
            EXPECT_EQ(runs.back().exit, 0) << "client " << i << ":\n" << runs.back().stderrText;
            EXPECT_FALSE(runs.back().result.empty()) << "client " << i;
            EXPECT_GT(runs.back().trace.size(), 50u) << "client " << i;
        }
        const auto record = StopRelay();
        EXPECT_GT(record.size(), 50u);
        // The first difference is enough to tell.
        bool differs = false;
        for (int32_t i = 0; i < count && !differs; ++i) {
            for (const auto& [tick, hash] : runs[static_cast<std::size_t>(i)].trace) {
                for (int32_t j = i + 1; j < count && !differs; ++j) {
                    const auto& other = runs[static_cast<std::size_t>(j)].trace;
                    const auto it = other.find(tick);
                    if (it != other.end() && it->second != hash) {
                        ADD_FAILURE() << "clients " << i << " and " << j << " differ at tick " << tick;
                        differs = true;
                    }
                }
                const auto it = record.find(tick);
                if (!differs && it != record.end() && it->second != hash) {
                    ADD_FAILURE() << "client " << i << " and the relay differ at tick " << tick;
                    differs = true;
                }
            }
        }
        static const std::regex resultForm(R"(my=(\d+) your=(\d+) ticks=(\d+))");
        std::smatch first;
        if (!std::regex_match(runs[0].result, first, resultForm))
            return runs;
        for (int32_t i = 1; i < count; ++i) {
            std::smatch m;
            if (!std::regex_match(runs[static_cast<std::size_t>(i)].result, m, resultForm)) {
                ADD_FAILURE() << "client " << i << " has no result";
                continue;
            }
            const bool sameSide = (i < count / 2);
            EXPECT_EQ(m[1].str(), sameSide ? first[1].str() : first[2].str()) << "client " << i;
            EXPECT_EQ(m[2].str(), sameSide ? first[2].str() : first[1].str()) << "client " << i;
            EXPECT_EQ(m[3].str(), first[3].str()) << "client " << i << ": the battle ends at one tick";
        }
        return runs;
    }

    // The relayed frames played again through the simulator's replay mode: its trace.
    std::map<int32_t, int32_t> ReplayTrace()
    {
        ChildProcess replay(
            {TORKA_EXE, "replay", (dir / "relayed.replay").string(), "--simulator", "--hashes"});
        std::map<int32_t, int32_t> replayed;
        for (const std::string& line : replay.ReadLines()) {
            std::istringstream in(line);
            int32_t tick = 0, hash = 0;
            if (in >> tick >> hash)
                replayed[tick] = hash;
        }
        EXPECT_EQ(replay.Wait(), 0);
        return replayed;
    }

    OstrelTest::TempFolder temp;  // outlives the processes below, which write into it
    fs::path dir;
    std::unique_ptr<ChildProcess> relay;
    uint16_t relayPort = 0;
    std::vector<std::unique_ptr<ChildProcess>> clients;
    std::vector<uint16_t> clientPorts;
};

// The "KEY=N" count of a client's closing report.
int Count(const std::string& report, const std::string& key)
{
    const auto at = report.find(key + "=");
    return at == std::string::npos ? -1 : std::stoi(report.substr(at + key.size() + 1));
}

TEST_F(LockstepTest, TwoAIClientsPlayToTheResultAndTheReplayGivesTheirTrace)
{
    StartRelay("US_Recruit,GE_Recruit");
    StartClients(2);
    const auto runs = ExpectLockstep(2);
    // The relayed frames, played again through the simulator's replay mode, give the clients' trace.
    std::ofstream trace(dir / "trace.txt");
    for (const auto& [tick, hash] : runs[0].trace)
        trace << tick << " " << hash << "\n";
    trace.close();
    const auto replayed = ReplayTrace();
    EXPECT_EQ(replayed, runs[0].trace);
}

// One client draws its battle: both traces still agree with each other, with the relay's record and with
// the relayed replay played again.
TEST_F(LockstepTest, AClientThatDrawsAgreesWithTheOtherAndTheReplay)
{
    StartRelay("US_Recruit,GE_Recruit");
    StartClients(2, "5", "", {"--frames", (dir / "frames").string(), "--every", "200", "--size", "48x27"});
    const auto runs = ExpectLockstep(2);
    EXPECT_TRUE(fs::exists(dir / "frames" / "frame_000000.png"));
    EXPECT_TRUE(fs::exists(dir / "frames" / "frame_000200.png"));
    const auto replayed = ReplayTrace();
    EXPECT_EQ(replayed, runs[0].trace);
    EXPECT_EQ(replayed, runs[1].trace);
}

TEST_F(LockstepTest, FourClientsOfATwoAgainstTwoAgree)
{
    StartRelay("US_Recruit,SU_Recruit,GE_Recruit,GO_Recruit");
    StartClients(4);
    ExpectLockstep(4);
}

TEST_F(LockstepTest, LossDuplicationAndReorderingChangeNothing)
{
    StartRelay("US_Veteran,GE_Veteran",
               {"--loss", "0.2", "--dup", "0.2", "--reorder", "0.2", "--net-seed", "3"});
    StartClients(2, "10");
    const auto runs = ExpectLockstep(2);
    int requests = 0, resends = 0;
    for (const ClientRun& run : runs) {
        requests += Count(run.stderrText, "frame-requests");
        resends += Count(run.stderrText, "resends");
    }
    EXPECT_GT(requests, 0);
    EXPECT_GT(resends, 0);
}

TEST_F(LockstepTest, ClientsPlayingAMatchFilesCommandsAgree)
{
    const std::string match = std::string(TORKA_SOURCE_DIR) + "/Data/demo_match.json";
    StartRelay(match, {}, "--match");
    StartClients(2, "5", match);
    const auto runs = ExpectLockstep(2);
    // The demo's blue player wins with its commands.
    EXPECT_EQ(runs[0].result.rfind("my=3 your=0", 0), 0u) << runs[0].result;
}

// The stress match's play style (the MP pool full from the start) reaches the online battle: the relay's
// record of the match names it, and the simulator playing that record gives the clients' trace at every tick
// and their result. (The score itself depends on the ticks the network gives the script's commands, so it
// is not compared with the headless battle's.)
TEST_F(LockstepTest, TheStressMatchKeepsItsStyleOverTheRelayAndInItsReplay)
{
    // The crowded battle runs slower, so that loaded machines keep up with the relay's clock.
    speed = "8";
    const std::string match = std::string(TORKA_SOURCE_DIR) + "/Data/stress_match.json";
    StartRelay(match, {}, "--match");
    StartClients(2, "5", match);
    const auto runs = ExpectLockstep(2);

    std::ifstream blob(dir / "relayed.replay", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(blob)), std::istreambuf_iterator<char>());
    EXPECT_NE(bytes.find("stress"), std::string::npos) << "the relayed match information names no style";

    static const std::regex resultForm(R"(my=(\d+) your=(\d+) ticks=(\d+))");
    std::smatch m;
    ASSERT_TRUE(std::regex_match(runs[0].result, m, resultForm)) << runs[0].result;
    ChildProcess replay({TORKA_EXE, "replay", (dir / "relayed.replay").string(), "--simulator", "--hashes"});
    std::map<int32_t, int32_t> trace;
    std::string replayed;
    for (const std::string& out : replay.ReadLines()) {
        std::istringstream in(out);
        int32_t tick = 0, hash = 0;
        if (out.rfind("result: ", 0) == 0)
            replayed = out;
        else if (in >> tick >> hash)
            trace[tick] = hash;
    }
    EXPECT_EQ(replay.Wait(), 0);
    EXPECT_EQ(trace, runs[0].trace);
    // Client 0 plays blue.
    EXPECT_EQ(replayed.rfind("result: blue=" + m[1].str() + " red=" + m[2].str() + " winner=", 0), 0u)
        << replayed;
    EXPECT_NE(replayed.find(" ticks=" + m[3].str()), std::string::npos) << replayed;
}

// The battle datagrams carry no notice of a departure: the relay names the player that went silent and
// ends the battle as it stands (after 10 s of real time), and the survivor says so and ends with exit 3,
// long before the 180 s battle would have and within its own time-out.
TEST_F(LockstepTest, AKilledClientIsNamedAndTheSurvivorIsToldTheBattleEndedEarly)
{
    // At a quarter of the usual speed the battle lasts 36 s of real time: the departure (10 s of real time
    // after the kill) comes long before its end, however late a loaded machine reads the hash lines.
    speed = "5";
    StartRelay("US_Recruit,GE_Recruit");
    StartClients(2, "20");
    // Killed once it has played about 30 s of battle.
    for (int32_t i = 0; i < 30; ++i)
        ASSERT_TRUE(clients[1]->ReadLine(30000));
    clients[1]->Signal(SIGKILL);
    const auto killed = std::chrono::steady_clock::now();
    const ClientRun survivor = Finish(0);
    EXPECT_LT(std::chrono::steady_clock::now() - killed, std::chrono::seconds(20));  // its time-out
    EXPECT_EQ(survivor.exit, 3) << survivor.stderrText;
    EXPECT_FALSE(survivor.result.empty());
    static const std::regex ended(
        R"(torka client: the opponent went silent: the relay ended the battle at tick (\d+))");
    std::smatch end;
    ASSERT_TRUE(std::regex_search(survivor.stderrText, end, ended)) << survivor.stderrText;
    EXPECT_LT(std::stoi(end[1]), 1800);
    StopRelay();

    std::ifstream err(dir / "relay.err");
    const std::string relayErr((std::istreambuf_iterator<char>(err)), std::istreambuf_iterator<char>());
    static const std::regex silent(R"(torka relay: battle room 100: player 1 went silent at tick (\d+))");
    std::smatch gone;
    ASSERT_TRUE(std::regex_search(relayErr, gone, silent)) << relayErr;
    EXPECT_GE(std::stoi(gone[1]), 250);  // its 30 hash lines reach tick 290
    EXPECT_LE(std::stoi(gone[1]), std::stoi(end[1]));
    EXPECT_NE(relayErr.find("every player of red went silent"), std::string::npos) << relayErr;
}

TEST_F(LockstepTest, AKilledRelayWarnsAndBothClientsGiveUpNamingTheirTick)
{
    StartRelay("US_Recruit,GE_Recruit");
    StartClients(2, "2");
    for (int32_t i = 0; i < 20; ++i)
        ASSERT_TRUE(clients[0]->ReadLine(30000));
    relay->Signal(SIGKILL);
    static const std::regex silent(R"(relay silent for 2 s at tick (\d+) \((\d+) datagrams dropped\))");
    for (int32_t i = 0; i < 2; ++i) {
        const ClientRun run = Finish(i);
        EXPECT_EQ(run.exit, 3) << "client " << i;
        ASSERT_GE(run.lines.size(), 2u);
        std::smatch m;
        ASSERT_TRUE(std::regex_match(run.lines.back(), m, silent)) << run.lines.back();
        EXPECT_GT(std::stoi(m[1]), 0);
        // The network warning came up once the client was more than 10 ticks behind.
        bool warned = false;
        for (const std::string& line : run.lines)
            warned = warned || line.rfind("network warning at tick ", 0) == 0;
        EXPECT_TRUE(warned) << "client " << i;
    }
}

TEST_F(LockstepTest, AForgedResultFromAnotherSocketIsDropped)
{
    StartRelay("US_Recruit,GE_Recruit");
    StartClients(2);
    ASSERT_TRUE(clients[0]->ReadLine(30000));  // the battle runs
    // S_Finished for room 100: finished, my 3, your 0, no rewards.
    TorkaTest::UdpPeer forger;
    std::vector<uint8_t> forged{100, 0, 10, 1, 3, 0};
    forged.resize(forged.size() + 16 + 1 + 2 + 4);
    forger.SendTo(clientPorts[0], forged);
    const auto runs = ExpectLockstep(2);
    EXPECT_GE(Count(runs[0].stderrText, "dropped foreign"), 1);
}

}  // namespace
