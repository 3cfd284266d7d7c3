// What the torka program says when something fails (a refused or unanswered request, a busy port, a bad
// option value, a file it cannot take), and a torka serve that keeps serving: slow clients, a damaged
// account file, test routes only on request.
#include "OstrelLib/TempFolder.h"
#include "Server/ChildProcess.h"
#include "Server/ServeProcess.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#if defined(TORKA_EXE)

namespace {

namespace fs = std::filesystem;
using TorkaTest::ChildProcess;
using TorkaTest::FileText;

const std::string kData = std::string(TORKA_SOURCE_DIR) + "/Data";

// A socket of `type` bound to a free port of 127.0.0.1 (kept open to hold the port); its port.
int HoldPort(int type, int& fd)
{
    fd = ::socket(AF_INET, type, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0)
        return 0;
    if (type == SOCK_STREAM)
        ::listen(fd, 1);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    return ntohs(addr.sin_port);
}

// A TCP connection to 127.0.0.1:port; -1 when it cannot be made.
int Connect(int port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

struct Outcome
{
    std::string out;  // standard output
    std::string err;  // standard error
    int exit = -1;
};

Outcome RunTorka(const fs::path& dir, std::vector<std::string> args)
{
    args.insert(args.begin(), TORKA_EXE);
    const fs::path errFile = dir / "run.err";
    ChildProcess child(args, errFile.string());
    Outcome run;
    for (const std::string& line : child.ReadLines(30000))
        run.out += line + "\n";
    run.exit = child.Wait(10000).value_or(-1);
    run.err = FileText(errFile);
    return run;
}

class ServeFailureTest : public ::testing::Test
{
protected:
    // torka serve with these extra options; its "127.0.0.1:PORT".
    std::string StartServer(std::vector<std::string> extra)
    {
        std::vector<std::string> args = {TORKA_EXE, "serve", "--port", "0", "--data", kData};
        args.insert(args.end(), extra.begin(), extra.end());
        server = std::make_unique<ChildProcess>(args, (dir.Path() / "serve.err").string());
        const std::string line = server->ReadLine(20000).value_or("");
        EXPECT_EQ(line.rfind("torka serve: listening on 127.0.0.1:", 0), 0u) << line;
        return line.substr(line.rfind(' ') + 1);
    }
    int StopServer()
    {
        server->Signal(SIGTERM);
        server->ReadLines(10000);
        return server->Wait(10000).value_or(-1);
    }
    std::vector<std::string> Client(const std::string& address, const std::string& home)
    {
        return {"--server", address, "--home", (dir.Path() / home).string(), "--data", kData};
    }

    OstrelTest::TempFolder dir;
    std::unique_ptr<ChildProcess> server;
};

// Each failure names what failed: the port and its protocol, the
// option's real range, the file and what is wrong with it.
TEST_F(ServeFailureTest, EachFailureSaysWhatFailed)
{
    int tcp = -1;
    int udp = -1;
    const int tcpPort = HoldPort(SOCK_STREAM, tcp);
    const int udpPort = HoldPort(SOCK_DGRAM, udp);
    ASSERT_NE(tcpPort, 0);
    ASSERT_NE(udpPort, 0);
    const fs::path folder = dir.Path() / "folder";
    fs::create_directories(folder);
    std::ofstream(dir.Path() / "room.json") << R"({"RoomId": )";
    std::ofstream(dir.Path() / "replay.txt") << "zz";
    const fs::path asset = dir.Path() / "asset.bytes";
    ASSERT_EQ(RunTorka(dir.Path(), {"datasheet", "cook", "--data", kData, "--out", asset.string()}).exit, 0);
    fs::resize_file(asset, fs::file_size(asset) / 2);
    const fs::path otherKey = dir.Path() / "settings.json";
    std::ofstream(otherKey) << R"({"CookedAssetKey": "000102030405060708090a0b0c0d0e"})";
    const fs::path otherAsset = dir.Path() / "other.bytes";
    ASSERT_EQ(RunTorka(dir.Path(), {"datasheet", "cook", "--data", kData, "--out", otherAsset.string(),
                                    "--settings", otherKey.string()})
                  .exit,
              0);

    struct Case
    {
        std::vector<std::string> args;
        std::string words;  // in standard output or standard error
        int exit;
    };
    const std::vector<Case> cases = {
        {{"request", "Server", "--server", "127.0.0.1:1", "--home", (dir.Path() / "h").string(), "--data",
          kData},
         "torka request: error -996: no answer from 127.0.0.1:1: connection refused",
         1},
        {{"serve", "--port", std::to_string(tcpPort), "--data", kData},
         "cannot listen on TCP 127.0.0.1:" + std::to_string(tcpPort) + ": Address already in use",
         1},
        {{"serve", "--port", std::to_string(udpPort), "--data", kData},
         "cannot listen on UDP 127.0.0.1:" + std::to_string(udpPort) + ": Address already in use",
         1},
        {{"serve", "--speed", "-1", "--data", kData}, "--speed: must be above 0, not -1", 105},
        {{"relay", "--loss", "2"}, "--loss: must be 0 to 1, not 2", 105},
        {{"client", "--room-info", folder.string(), "--data", kData},
         folder.string() + ": is a folder, not a file",
         1},
        {{"client", "--room-info", (dir.Path() / "room.json").string(), "--data", kData},
         (dir.Path() / "room.json").string() + ": not a room info",
         1},
        {{"relay", "--replay", (dir.Path() / "replay.txt").string(), "--data", kData},
         (dir.Path() / "replay.txt").string() + ": not a replay",
         1},
        {{"datasheet", "show", asset.string()}, "cut off", 1},
        {{"datasheet", "show", otherAsset.string()}, "wrong key", 1},
    };
    for (const Case& c : cases) {
        const Outcome run = RunTorka(dir.Path(), c.args);
        EXPECT_NE((run.out + run.err).find(c.words), std::string::npos)
            << c.args.front() << ": " << run.out << run.err;
        EXPECT_EQ(run.exit, c.exit) << c.words;
    }
    ::close(tcp);
    ::close(udp);
}

// A refusal shows the server's reason as text, deciphered or plain, never enciphered bytes; torka client
// passes it on.
TEST_F(ServeFailureTest, RefusalsCarryTheServersReason)
{
    std::ofstream(dir.Path() / "accounts.json")
        << R"([{"Id": "FRIENDLY01", "Name": "Host", "FactionLevel": 3}])";
    const std::string address =
        StartServer({"--skip-tutorial", "--accounts", (dir.Path() / "accounts.json").string()});
    std::vector<std::string> invite = {"client", "--account", "FRIENDLY01", "--friendly",
                                       "create", "--invite",  "NOBODY"};
    const auto home = Client(address, "one");
    invite.insert(invite.end(), home.begin(), home.end());
    const Outcome friendly = RunTorka(dir.Path(), invite);
    // The friends tab has no menu to invite a stranger from (the server's own refusal of such an invitation
    // is the social commands' case).
    EXPECT_NE(friendly.out.find("torka client: NOBODY is not among the friends of FRIENDLY01"),
              std::string::npos)
        << friendly.out << friendly.err;
    EXPECT_EQ(friendly.exit, 1);

    // A live session of the account elsewhere: code 4 and nothing after it.
    std::vector<std::string> login = {"request", "Login", R"({"AccountId": "FRIENDLY01"})"};
    for (const std::string home : {"two", "three"}) {
        std::vector<std::string> args = login;
        const auto client = Client(address, home);
        args.insert(args.end(), client.begin(), client.end());
        const Outcome run = RunTorka(dir.Path(), args);
        if (home == "three") {
            EXPECT_EQ(run.out, "torka request: error 4\n");
            EXPECT_EQ(run.exit, 1);
        }
    }
    EXPECT_EQ(StopServer(), 0);
}

// A damaged account file: the server starts and names it, refuses that account's login with a code and
// a reason, serves the other accounts and leaves the file as it was.
TEST_F(ServeFailureTest, ADamagedAccountFileIsKeptAndItsLoginRefused)
{
    const fs::path state = dir.Path() / "state";
    fs::create_directories(state);
    const std::string damaged = R"({"Id": "BROKEN0001", "Gold": )";
    std::ofstream(state / "BROKEN0001.json") << damaged;
    const std::string address = StartServer({"--state", state.string()});
    EXPECT_NE(
        FileText(dir.Path() / "serve.err").find((state / "BROKEN0001.json").string() + ": not an account"),
        std::string::npos);

    std::vector<std::string> broken = {"request", "Login", R"({"AccountId": "BROKEN0001"})"};
    const auto home = Client(address, "one");
    broken.insert(broken.end(), home.begin(), home.end());
    const Outcome refused = RunTorka(dir.Path(), broken);
    EXPECT_EQ(refused.out, "torka request: error 1: account BROKEN0001: its stored file is damaged\n");
    EXPECT_EQ(refused.exit, 1);
    std::vector<std::string> other = {"login"};
    const auto otherHome = Client(address, "two");
    other.insert(other.end(), otherHome.begin(), otherHome.end());
    const Outcome fresh = RunTorka(dir.Path(), other);
    EXPECT_NE(fresh.out.find("login: ok"), std::string::npos) << fresh.out << fresh.err;
    EXPECT_EQ(StopServer(), 0);
    EXPECT_EQ(FileText(state / "BROKEN0001.json"), damaged);
}

// 64 clients that send a header line now and then hold a worker each; another client is still answered
// within a second, the test routes are not there without --test-admin, and a client that goes quiet is
// dropped after the read time-out.
TEST_F(ServeFailureTest, SlowClientsLeaveOthersServed)
{
    const std::string address = StartServer({"--read-timeout", "0.5"});
    const int port = std::stoi(address.substr(address.rfind(':') + 1));
    std::vector<int> slow;
    for (int i = 0; i < 64; ++i) {
        const int fd = Connect(port);
        ASSERT_GE(fd, 0);
        const std::string start = "POST /tp257/1/server HTTP/1.1\r\n";
        ASSERT_EQ(::send(fd, start.data(), start.size(), MSG_NOSIGNAL), static_cast<ssize_t>(start.size()));
        slow.push_back(fd);
    }
    // The slow clients keep their workers with a header line every 200 ms while another is served.
    auto served = std::async(std::launch::async, [port] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        httplib::Client other("127.0.0.1", port);
        other.set_read_timeout(std::chrono::seconds(5));
        const auto start = std::chrono::steady_clock::now();
        const auto res = other.Post("/admin/clear", "", "text/plain");
        return std::pair(res ? res->status : -1, std::chrono::steady_clock::now() - start);
    });
    for (int round = 0; round < 5; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        const std::string header = "X-Slow-" + std::to_string(round) + ": 1\r\n";
        for (const int fd : slow)
            ::send(fd, header.data(), header.size(), MSG_NOSIGNAL);
    }
    const auto [status, took] = served.get();
    EXPECT_EQ(status, 404);  // no test route without --test-admin
    EXPECT_LT(took, std::chrono::seconds(1));
    // Quiet now: the server ends the connection after its read time-out.
    timeval wait{3, 0};
    ::setsockopt(slow.front(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    const auto quiet = std::chrono::steady_clock::now();
    char chunk[512];
    while (::recv(slow.front(), chunk, sizeof chunk, 0) > 0) {
    }
    EXPECT_LT(std::chrono::steady_clock::now() - quiet, std::chrono::milliseconds(2500));
    for (const int fd : slow)
        ::close(fd);
    EXPECT_EQ(StopServer(), 0);
}

// Room-info files hold each player's battle secret: readable by their owner only.
TEST_F(ServeFailureTest, RoomInfoFilesAreTheOwnersOnly)
{
    const fs::path rooms = dir.Path() / "rooms";
    ChildProcess relay({TORKA_EXE, "relay", "--port", "0", "--data", kData, "--match",
                        kData + "/demo_match.json", "--room-info-dir", rooms.string()},
                       (dir.Path() / "relay.err").string());
    ASSERT_EQ(relay.ReadLine(20000).value_or("").rfind("torka relay: listening on 127.0.0.1:", 0), 0u);
    for (const char* name : {"player0.json", "player1.json"}) {
        struct stat info
        {
        };
        ASSERT_EQ(::stat((rooms / name).c_str(), &info), 0) << name;
        EXPECT_EQ(info.st_mode & 0777, 0600u) << name;
    }
    relay.Signal(SIGTERM);
    relay.ReadLines(10000);
    EXPECT_EQ(relay.Wait(10000), 0);
}

}  // namespace

#endif
