// The UDP battle relay: its shaper, its ready-to-play handshake against the client's socket and clock,
// and who it answers. The relay runs in the test process on 127.0.0.1, or as `torka relay`.
#include "Server/BattleRelay.h"
#include "Externals/OstrelLib/LJson.h"
#include "Externals/OstrelLib/ProcessClock.h"
#include "OstrelLib/TempFolder.h"
#include "Scripts/Room/SyncTimer.h"
#include "Scripts/System/ClientSocket.h"
#include "Server/ChildProcess.h"
#include "System/UdpPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using TorkaServer::BattleRelay;
using TorkaServer::NetShaper;
using TorkaTest::UdpPeer;
using TorkaTest::WaitFor;

// Two shapers with the same rates and seed must agree on each datagram, which makes a failing
// shaped run repeatable. A third with another seed shows that the seed has an effect at all.
TEST(NetShaperTest, ASeedGivesTheSameFatesToTheSameSeries)
{
    NetShaper a(0.2, 0.2, 0.2, 7);
    NetShaper b(0.2, 0.2, 0.2, 7);
    NetShaper other(0.2, 0.2, 0.2, 8);
    int drops = 0, dups = 0, delays = 0, differ = 0;
    for (int i = 0; i < 2000; ++i) {
        const NetShaper::Fate fate = a.Next();
        // Stops at the first mismatch, since two series that have come apart would only add more
        // failures.
        ASSERT_EQ(fate, b.Next()) << "datagram " << i;
        // The other shaper is asked once in each round, so its series stays in step with the first
        // and like is compared with like.
        differ += fate == other.Next() ? 0 : 1;
        drops += fate.Drop;
        dups += fate.Copies == 2;
        if (fate.DelayMs > 0) {
            ++delays;
            EXPECT_GE(fate.DelayMs, NetShaper::MinDelayMs);
            EXPECT_LE(fate.DelayMs, NetShaper::MaxDelayMs);
        }
    }
    // Single fates often agree by chance, as many datagrams pass untouched, so one difference in
    // 2000 is all that is asked.
    EXPECT_GT(differ, 0);
    for (int count : {drops, dups, delays}) {
        // 2000 * 0.2 = 400 is expected, with a standard deviation of about 18, so the limits are
        // more than five deviations away. The seed is fixed, so the counts are the same in each
        // run anyway.
        EXPECT_GT(count, 300);  // about 400 of 2000 each
        EXPECT_LT(count, 500);
    }
    // With all rates at zero the seed must not matter: each fate equals the default one.
    NetShaper off(0, 0, 0, 7);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(off.Next(), NetShaper::Fate{});
}

// C_ReadyToPlay of a player: u16 room, u16 secret, u16 player index, u8 2, i32 the stopwatch.
std::vector<uint8_t> ReadyToPlay(const Torka::BattleRoomInfo& info, int32_t localNow, uint16_t secretXor = 0)
{
    // The five fields written below take 2 + 2 + 2 + 1 + 4 = 11 bytes, so a change to one of them
    // has to change this size too.
    std::vector<uint8_t> bytes(11);
    OstrelLib::LBufferStream w(bytes);
    w.WriteUInt16(static_cast<uint16_t>(info.RoomId));
    // A non-zero secretXor flips bits of the real secret, so the result is sure to differ from it.
    // The default 0 leaves it as it is.
    w.WriteUInt16(static_cast<uint16_t>(info.Secret ^ secretXor));
    w.WriteUInt16(static_cast<uint16_t>(info.PlayerIndex));
    w.WriteUInt8(2);
    w.WriteInt(localNow);
    return bytes;
}

struct HandshakeCase
{
    const char* name;
    double speed;
    TorkaServer::RelayOptions shaping;
};

class RelayHandshakeTest : public ::testing::TestWithParam<HandshakeCase>
{
protected:
    // The speed belongs to the whole process, so it has to go back to 1 or later tests would run
    // on a fast clock. TearDown runs even when an ASSERT has ended the test early.
    void TearDown() override { OstrelLib::ProcessClock::SetSpeed(1); }
};

TEST_P(RelayHandshakeTest, ASyncedTimerAgreesWithTheRelayClock)
{
    const HandshakeCase& c = GetParam();
    // Set before the relay and the clients' timers exist, so none of them lives through a change
    // of speed.
    OstrelLib::ProcessClock::SetSpeed(c.speed);
    BattleRelay relay({1, 2, 3}, 2, c.shaping);
    relay.Start(0);
    struct Client
    {
        Torka::BattleRoomInfo info;
        Torka::ClientSocket socket;
        Torka::SyncTimer timer;
        int32_t start = 0;
        int32_t maxRtt = 0;
    };
    Client clients[2];
    for (int32_t i = 0; i < 2; ++i) {
        clients[i].info = relay.RoomInfo(i);
        clients[i].socket.StartReceive();
    }
    // A client counts as synced once it has been told a start time and has taken more than two
    // samples, so a single lucky reply isn't enough.
    const auto synced = [&] {
        return std::all_of(std::begin(clients), std::end(clients),
                           [](const Client& cl) { return cl.start > 0 && cl.timer.SyncCount() > 2; });
    };
    // Each round sends again, because the shaper may drop a request or its reply. The loop ends as
    // soon as both clients are synced; the limit of 400 rounds with 5 ms pauses, at least two
    // seconds, keeps a relay that never answers from hanging the test.
    for (int round = 0; round < 400 && !synced(); ++round) {
        for (Client& cl : clients) {
            const auto bytes = ReadyToPlay(cl.info, cl.timer.LocalNow());
            cl.socket.SendTo(Torka::UdpAddr::ToEndPoint(cl.info.UdpAddr), bytes, 0,
                             static_cast<int32_t>(bytes.size()));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (Client& cl : clients)
            cl.socket.DispatchPackets([&](OstrelLib::LBufferStream& s) {
                // An ASSERT inside this lambda leaves only the lambda and not the test. A bad
                // packet is then not counted as a sample, and the check after the loop still runs.
                ASSERT_EQ(s.ReadUInt16(), relay.RoomId());
                ASSERT_EQ(s.ReadUInt8(), 3);
                // The relay sends back the stopwatch value it was given, so the client can work
                // out the round trip without remembering what it sent.
                const int32_t ping = s.ReadInt();
                const int32_t server = s.ReadInt();
                const int32_t start = s.ReadInt();
                // The time a reply waits for the next dispatch counts as part of the round trip.
                // The largest value is kept because the limit below has to hold for whichever
                // sample the timer settled on.
                cl.maxRtt = std::max(cl.maxRtt, cl.timer.LocalNow() - ping);
                cl.timer.SyncTo(ping, server);
                cl.start = start;
            });
    }
    ASSERT_TRUE(synced()) << c.name;
    EXPECT_EQ(clients[0].start, clients[1].start);
    // The start is set 3000 ms after the second player is ready, on a relay clock that is not
    // negative, so it can't be smaller than that.
    EXPECT_GE(clients[0].start, 3000);
    for (const Client& cl : clients) {
        // The relay's clock is read between two readings of the client's, so a pause of the test
        // thread between the calls widens the allowed range instead of failing the check.
        const int32_t before = cl.timer.Now();
        const int32_t relayNow = relay.Now();
        const int32_t after = cl.timer.Now();
        // A one-way delay is unknown within half a round trip, and the 1 makes up for whole-number
        // division: a round trip of 9 gives 9 / 2 + 1 = 5.
        const int32_t bound = cl.maxRtt / 2 + 1;
        EXPECT_GE(relayNow, before - bound) << c.name << " max round trip " << cl.maxRtt;
        EXPECT_LE(relayNow, after + bound) << c.name << " max round trip " << cl.maxRtt;
    }
}

// The last argument names each test after its case instead of its index, so the names have to stay
// unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Shaping, RelayHandshakeTest,
                         ::testing::Values(HandshakeCase{"plain", 1, {}},
                                           HandshakeCase{"shaped", 20, {0.2, 0.2, 0.2, 5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(BattleRelayTest, AWrongSecretOrAnotherEndpointGetsNoAnswer)
{
    BattleRelay relay({1, 2, 3}, 2);
    relay.Start(0);
    const Torka::BattleRoomInfo info = relay.RoomInfo(0);
    EXPECT_NE(info.Secret, relay.RoomInfo(1).Secret);
    UdpPeer player, stranger;
    const auto port = static_cast<uint16_t>(relay.Port());

    player.SendTo(port, ReadyToPlay(info, 1, 0x0100));
    // A dropped datagram gives no reply to wait for, so the counter shows that it arrived and was
    // turned away, not lost on the way.
    ASSERT_TRUE(WaitFor([&] { return relay.DroppedDatagrams() == 1; }));
    // This stopwatch is 2 and that of the refused datagram was 1, so the echoed byte shows which
    // of the two was answered.
    player.SendTo(port, ReadyToPlay(info, 2));
    const auto reply = player.Receive();
    ASSERT_TRUE(reply);
    EXPECT_EQ(player.LastFrom().port(), port);  // from exactly the relay's endpoint
    // Bytes 0 and 1 hold the room id, byte 2 the kind and bytes 3 to 6 the stopwatch, lowest byte
    // first. That is why the small value 2 shows up at index 3.
    EXPECT_EQ((*reply)[2], 3);                  // S_ReadyToPlay
    EXPECT_EQ((*reply)[3], 2);                  // the echoed stopwatch
    // The player's first endpoint is pinned: the same secret from elsewhere is dropped.
    stranger.SendTo(port, ReadyToPlay(info, 3));
    ASSERT_TRUE(WaitFor([&] { return relay.DroppedDatagrams() == 2; }));
    EXPECT_FALSE(stranger.Receive(50));
    // The player must hear nothing either: the stranger's datagram may not cause an answer to the
    // pinned endpoint.
    EXPECT_FALSE(player.Receive(50));
}

TEST(BattleRelayTest, TheCommandListensOnLoopbackAndWritesEachPlayersRoomInfo)
{
    OstrelTest::TempFolder temp;
    const std::filesystem::path dir = temp.Path() / "relay_room_info";
    TorkaTest::ChildProcess relay({TORKA_EXE, "relay", "--port", "0", "--match",
                                   std::string(TORKA_SOURCE_DIR) + "/Data/demo_match.json", "--room-info-dir",
                                   dir.string(), "--speed", "20"});
    // Reading this line first gives the test the port and makes sure that the relay is up before
    // the room files are opened.
    const auto line = relay.ReadLine();
    ASSERT_TRUE(line);
    const std::string prefix = "torka relay: listening on 127.0.0.1:";
    ASSERT_EQ(line->rfind(prefix, 0), 0u) << *line;
    // Port 0 was asked for, so the number after the prefix is the one the system chose. The files
    // must name the same one.
    const auto port = static_cast<uint16_t>(std::stoi(line->substr(prefix.size())));

    Torka::BattleRoomInfo infos[2];
    for (int32_t i = 0; i < 2; ++i) {
        std::ifstream in(dir / ("player" + std::to_string(i) + ".json"));
        std::stringstream text;
        text << in.rdbuf();
        infos[i] = OstrelLib::LJson::FromJson<Torka::BattleRoomInfo>(text.str(), true);
        EXPECT_GE(infos[i].RoomId, 100);
        EXPECT_EQ(infos[i].PlayerIndex, i);
        EXPECT_EQ(infos[i].UdpAddr, Torka::UdpAddr::Compose("127.0.0.1", port));
        EXPECT_FALSE(infos[i].MatchInfo.Data.empty());
    }
    UdpPeer players[2];
    for (int32_t i = 0; i < 2; ++i)
        players[i].SendTo(port, ReadyToPlay(infos[i], 5));
    // The second ready fixes the start 3000 ms after it.
    for (UdpPeer& p : players) {
        const auto reply = p.Receive();
        ASSERT_TRUE(reply);
        // Two bytes of room id, one of kind and three ints: 2 + 1 + 3 * 4 = 15.
        ASSERT_EQ(reply->size(), 15u);
    }
    relay.Signal(SIGTERM);
    EXPECT_EQ(relay.Wait(), 0);
}

// The replay is written only at the stop, so a file that cannot be written is refused before the relay
// listens, naming the file (exit 1).
TEST(BattleRelayTest, AReplayFileThatCannotBeWrittenIsRefusedAtTheStart)
{
    OstrelTest::TempFolder temp;
    const struct
    {
        std::filesystem::path file;
        std::string reason;
    } cases[] = {
        {temp.Path(), "it is a folder"},
        {temp.Path() / "no_such_folder" / "out.replay", "No such file or directory"},
    };
    for (const auto& c : cases) {
        const std::filesystem::path err = temp.Path() / "relay.err";
        TorkaTest::ChildProcess relay({TORKA_EXE, "relay", "--port", "0", "--ai-decks",
                                       "US_Recruit,GE_Recruit", "--replay-out", c.file.string()},
                                      err.string());
        // An empty result means that the output ended without a line, so the relay gave up before
        // it announced a port.
        EXPECT_FALSE(relay.ReadLine()) << c.file;  // never listening
        // Waiting for the exit comes before the error file is read, so the message is complete by
        // then.
        EXPECT_EQ(relay.Wait(), 1) << c.file;
        std::ifstream in(err);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find(c.file.string() + ": the replay cannot be written: " + c.reason),
                  std::string::npos)
            << text.str();
    }
}

}  // namespace
