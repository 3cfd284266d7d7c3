// The relay's friendly match rooms driven directly on a fixed clock: entering and its refusals, the
// opponent's information, the host's settings and the faction choice, ready, start, quit, the ping
// time-out, and the datagrams it does not take.
#include "Server/RelayFriendlyRoom.h"
#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Share/LBufferStreamExt.h"

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace {

using TorkaServer::FriendlyMatchError;
using TorkaServer::FriendlyPlayer;
using TorkaServer::RelayFriendlyRooms;
using udp = asio::ip::udp;

// The hash the rooms are given in SetUp. kHash + 1 plays a client with another data sheet. The
// value needs more than 32 bits, so it has to travel as int64_t.
constexpr int64_t kHash = 0x1234567890;
const std::string kHost = "HOSTPLAYER";
const std::string kGuest = "GUESTPLAYR";

// No socket is opened: an endpoint is just a value here, and the port alone tells the clients
// apart.
udp::endpoint At(uint16_t port)
{
    return udp::endpoint(asio::ip::address_v4::loopback(), port);
}

// A client datagram of room 3: enter key, account id, command, then the in-room flag of a ping.
std::vector<uint8_t> Datagram(int32_t key, const std::string& account, uint8_t cmd, bool ping = true)
{
    // The buffer is larger than any datagram built here and is cut to the written length at the
    // end, so that no zero bytes follow the last field.
    std::vector<uint8_t> bytes(64);
    OstrelLib::LBufferStream w(bytes);
    w.WriteUInt16(3);
    w.WriteInt(key);
    Torka::LBufferStreamExt::WriteAccountId(w, account);
    w.WriteUInt8(cmd);
    // The flag belongs to the ping's body. Passing false gives a datagram that ends with its
    // command, as C_BattleStarted is sent below.
    if (ping)
        w.WriteBool(true);
    bytes.resize(static_cast<std::size_t>(w.Pos()));
    return bytes;
}

std::vector<uint8_t> Ping(int32_t key, const std::string& account)
{
    return Datagram(key, account, 1);
}

// One captured push with its receiver. The command is byte 2, after the u16 room number, and at()
// throws if a push is shorter than that.
struct Sent
{
    std::vector<uint8_t> bytes;
    udp::endpoint to;

    uint8_t Cmd() const { return bytes.at(2); }
};

// The pass follows from the level, so that the two usual players differ: the host of level 3 has
// one, the guest of level 2 has none.
FriendlyPlayer Player(const std::string& id, const std::string& name, int32_t level)
{
    FriendlyPlayer p;
    p.AccountId = id;
    p.Name = name;
    p.CorpsName = name + " Corps";
    p.Level = level;
    p.Faction = Torka::Faction::US;
    p.HavePass = level > 2;
    return p;
}

// Drives the rooms through four callbacks: the clock, the sender, the battle starter and the
// random draw. Each reads or fills a field below, so a test steers the rooms by setting now, draws
// and failBattle, and checks the outcome in sent and battles.
class RelayFriendlyRoomTest : public ::testing::Test
{
protected:
    // The callbacks use fields that are declared after rooms and initialised later, so none of
    // them may run while rooms is being constructed.
    RelayFriendlyRooms rooms{[this] { return now; },
                             [this](std::vector<uint8_t> bytes, const udp::endpoint& to) {
                                 sent.push_back({std::move(bytes), to});
                             },
                             [this](const std::vector<TorkaServer::WaitingPlayer>& players) {
                                 // Recorded before the failure below, so a start that fails is
                                 // counted in battles as well.
                                 battles.push_back(players);
                                 if (failBattle)
                                     throw std::runtime_error("no deck");
                                 std::vector<Torka::BattleRoomInfo> infos(players.size());
                                 for (std::size_t i = 0; i < infos.size(); ++i) {
                                     // The size already includes this battle, so the first one
                                     // gets room 101.
                                     infos[i].RoomId = 100 + static_cast<int32_t>(battles.size());
                                     infos[i].PlayerIndex = static_cast<int32_t>(i);
                                     infos[i].Secret = static_cast<uint16_t>(500 + i);
                                 }
                                 return infos;
                             },
                             [this] {
                                 // With nothing queued the draw is 7 each time, which gives the
                                 // key 10007. A second room would draw the same taken key again
                                 // and again, so a test that creates several rooms must queue its
                                 // own draws.
                                 const uint32_t value = draws.empty() ? 7 : draws.front();
                                 if (!draws.empty())
                                     draws.pop_front();
                                 return value;
                             }};
    // Milliseconds. Time stands still unless a test moves it.
    int32_t now = 1000;
    std::vector<Sent> sent;
    std::vector<std::vector<TorkaServer::WaitingPlayer>> battles;
    std::deque<uint32_t> draws;
    bool failBattle = false;

    // Entering compares the client's hash with this one, so it must be set before the first Create
    // or Join.
    void SetUp() override { rooms.SetDatasheetHash(kHash); }

    // Returns the key of the new room, which the guest needs for Join and which each later request
    // and datagram carries.
    int32_t Create(const std::string& account = kHost)
    {
        Torka::C_EnterFriendlyMatch enter;
        enter.CreateNew = true;
        enter.DatasheetHash = kHash;
        return rooms.Enter(Player(account, "Host", 3), enter);
    }
    int32_t Join(int32_t key, const std::string& account = kGuest, int64_t hash = kHash)
    {
        Torka::C_EnterFriendlyMatch enter;
        enter.EnterKey = key;
        enter.DatasheetHash = hash;
        return rooms.Enter(Player(account, "Guest", 2), enter);
    }
    // Host and guest in one room, each pinged from its own port (10 and 20).
    int32_t Meet()
    {
        // The order matters: the host's ping makes its endpoint known before the guest joins, and
        // the guest's ping does the same for port 20. The opponent information pushed on the way
        // is cleared, so a test sees just the pushes it causes itself.
        const int32_t key = Create();
        rooms.Handle(Ping(key, kHost), At(10));
        Join(key);
        rooms.Handle(Ping(key, kGuest), At(20));
        sent.clear();
        return key;
    }
    void Ready(int32_t key, const std::string& account, bool ready = true)
    {
        Torka::C_ReadyFriendlyMatch r;
        r.EnterKey = key;
        // Host and guest choose different commanders and presets, so that a mix-up of the two
        // entries shows in the battle that is built.
        r.CmdrCategory = account == kHost ? "US_Hartley" : "GE_Veit";
        r.PresetIndex = account == kHost ? 1 : 2;
        r.IsReady = ready;
        rooms.Ready(account, r);
    }
    void Start(int32_t key, const std::string& account = kHost)
    {
        Torka::C_StartFriendlyMatch s;
        s.EnterKey = key;
        s.CmdrCategory = "US_Hartley";
        s.PresetIndex = 1;
        rooms.Start(account, s);
    }
    // An empty style leaves the style set before in force; the settings test relies on this at its
    // end.
    void Modify(int32_t key, const std::string& account, bool sameLevel, const std::string& style = "")
    {
        Torka::C_ModifyFriendlyMatch m;
        m.EnterKey = key;
        m.SetEqualLevel = sameLevel;
        m.BattlePlayStyle = style;
        rooms.Modify(account, m);
    }
    // The pushes to one port, as (command, first body byte or -1).
    std::vector<std::pair<int, int>> To(uint16_t port) const
    {
        std::vector<std::pair<int, int>> out;
        // -1 marks a push without a body and cannot be confused with a real byte, which is 0 to
        // 255.
        for (const Sent& s : sent)
            if (s.to == At(port))
                out.emplace_back(s.Cmd(), s.bytes.size() > 3 ? s.bytes[3] : -1);
        return out;
    }
};

// Gives 0 when f is accepted. Exceptions of other types pass through and fail the test.
int32_t ErrorCode(const std::function<void()>& f)
{
    try {
        f();
    } catch (const FriendlyMatchError& e) {
        return e.Code;
    }
    return 0;
}

TEST_F(RelayFriendlyRoomTest, KeysHaveFiveDigitsAndATakenKeyIsDrawnAgain)
{
    // The key is 10000 + draw % 90000, so 0 and 89999 give the lowest and the highest key. The
    // third room draws 0 again, finds 10000 taken and goes on to 4294967295, whose remainder is
    // 77295.
    draws = {0, 89999, 0, 4294967295u};
    EXPECT_EQ(Create("PLAYER0001"), 10000);
    EXPECT_EQ(Create("PLAYER0002"), 99999);
    EXPECT_EQ(Create("PLAYER0003"), 10000 + 77295) << "10000 was taken: drawn again";
    EXPECT_EQ(rooms.RoomCount(), 3u);
}

TEST_F(RelayFriendlyRoomTest, EnteringIsRefusedWithTheCodeTheClientShows)
{
    const int32_t key = Create();
    // The room is full before the cases run. Joining it with another data sheet still gives 2 and
    // not 5, so the hash is checked before the free place.
    Join(key);
    const struct
    {
        const char* what;
        std::function<void()> enter;
        int32_t code;
    } cases[] = {
        {"another data sheet, creating",
         [&] {
             Torka::C_EnterFriendlyMatch e;
             e.CreateNew = true;
             e.DatasheetHash = kHash + 1;
             rooms.Enter(Player("THIRDPLAYR", "C", 1), e);
         },
         2},
        {"another data sheet, joining", [&] { Join(key, "THIRDPLAYR", kHash + 1); }, 2},
        {"no room of the key", [&] { Join(key + 1, "THIRDPLAYR"); }, 3},
        {"the room has its guest", [&] { Join(key, "THIRDPLAYR"); }, 5},
        {"ready in a room not joined", [&] { Ready(key, "THIRDPLAYR"); }, 3},
        {"start by the guest", [&] { Start(key, kGuest); }, 9},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorCode(c.enter), c.code) << c.what;
    EXPECT_EQ(Join(key), key) << "the guest entering again keeps its place";
    // The refused creation has left no room behind.
    EXPECT_EQ(rooms.RoomCount(), 1u);
}

TEST_F(RelayFriendlyRoomTest, EachMemberLearnsItsOpponentOnceItsEndpointIsKnown)
{
    const int32_t key = Create();
    rooms.Handle(Ping(key, kHost), At(10));
    // Ready before there is a guest: the flag is kept and must show in the information the guest
    // gets later.
    Ready(key, kHost);
    Join(key);
    // This counts all pushes to the host so far, so its own ping and its ready without an opponent
    // pushed nothing.
    ASSERT_EQ(To(10).size(), 1u) << "the host hears of the guest at once";
    EXPECT_TRUE(To(20).empty()) << "the guest has not pinged yet";
    rooms.Handle(Ping(key, kGuest), At(20));
    // Pings come again and again to keep a member in the room; the second one must not repeat the
    // information.
    rooms.Handle(Ping(key, kGuest), At(20));
    ASSERT_EQ(To(20).size(), 1u) << "once";
    // S_MatchInfo: name, corps name, level, ready, faction, same-level, style, pass.
    std::vector<uint8_t> bytes = sent.back().bytes;
    // Each read moves the position on, so the reads must follow the order of the fields. The last
    // check on Pos shows that nothing comes after the pass.
    OstrelLib::LBufferStream r(bytes);
    EXPECT_EQ(r.ReadUInt16(), 3);
    EXPECT_EQ(r.ReadUInt8(), 4);
    EXPECT_EQ(r.ReadString(), "Host");
    EXPECT_EQ(r.ReadString(), "Host Corps");
    EXPECT_EQ(r.ReadInt(), 3);
    EXPECT_TRUE(r.ReadBool()) << "the host is ready";
    EXPECT_EQ(r.ReadUInt8(), static_cast<uint8_t>(Torka::Faction::US));
    EXPECT_TRUE(r.ReadBool()) << "a new room fights at the same level, as the host's screen starts";
    EXPECT_EQ(r.ReadString(), "");
    EXPECT_TRUE(r.ReadBool());
    EXPECT_EQ(r.Pos(), static_cast<int32_t>(bytes.size()));
}

TEST_F(RelayFriendlyRoomTest, OnlyTheHostChangesTheSettingsAndOnlyWhileTheGuestIsNotReady)
{
    const int32_t key = Meet();
    // Sets both settings, but the push carries just the same-level flag. The style reaches a guest
    // through S_MatchInfo, as the end of this test shows.
    Modify(key, kHost, false, "challenge_TotalWar_01");
    EXPECT_EQ(To(20), (std::vector<std::pair<int, int>>{{5, 0}})) << "S_ChangeSetting, same level off";
    EXPECT_TRUE(To(10).empty()) << "the host's own change is not pushed back";
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].bytes.size(), 4u) << "u16 room, u8 command, bool";
    sent.clear();
    Modify(key, kHost, true);
    EXPECT_EQ(To(20), (std::vector<std::pair<int, int>>{{5, 1}}));

    Ready(key, kGuest);
    // Clears what the guest's ready pushed, so that anything in sent after the cases would come
    // from a refused change.
    sent.clear();
    const struct
    {
        const char* what;
        std::function<void()> modify;
        int32_t code;
    } cases[] = {
        {"the guest", [&] { Modify(key, kGuest, false); }, 9},
        {"the host while the guest is ready", [&] { Modify(key, kHost, false); }, 9},
        {"no member", [&] { Modify(key, "THIRDPLAYR", false); }, 3},
        {"no room", [&] { Modify(key + 1, kHost, false); }, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ErrorCode(c.modify), c.code) << c.what;
    EXPECT_TRUE(sent.empty()) << "a refused change pushes nothing";
    // A ready guest would cause the same code 9, so the guest must be unready for the next refusal
    // to come from the length of the style.
    Ready(key, kGuest, false);
    EXPECT_EQ(ErrorCode([&] { Modify(key, kHost, true, std::string(65, 'x')); }), 9) << "a style too long";
    EXPECT_EQ(ErrorCode([&] { Modify(key, kHost, false); }), 0) << "the guest is not ready again";

    // A guest who comes later learns the settings in force: same level off, the total war style kept.
    Torka::C_QuitFriendlyMatch quit;
    quit.EnterKey = key;
    // The guest's place must be free before another player can join and be told the settings.
    rooms.Quit(kGuest, quit);
    Join(key, "THIRDPLAYR");
    sent.clear();
    rooms.Handle(Ping(key, "THIRDPLAYR"), At(30));
    ASSERT_EQ(To(30).size(), 1u);
    std::vector<uint8_t> bytes = sent.back().bytes;
    OstrelLib::LBufferStream r(bytes);
    r.ReadUInt16();
    EXPECT_EQ(r.ReadUInt8(), 4) << "S_MatchInfo";
    r.ReadString();
    r.ReadString();
    r.ReadInt();
    r.ReadBool();
    r.ReadUInt8();
    // Set by the last accepted change, which came with an empty style. The style read next is
    // therefore still the one from the first change.
    EXPECT_FALSE(r.ReadBool()) << "same level";
    EXPECT_EQ(r.ReadString(), "challenge_TotalWar_01");
}

TEST_F(RelayFriendlyRoomTest, AFactionChoiceReachesTheOpponentWithItsCorpsAndLevel)
{
    const int32_t key = Meet();
    // The guest joined at level 2 as US with \"Guest Corps\". The push must carry the values given
    // with the choice, not those from the time of joining.
    FriendlyPlayer guest = Player(kGuest, "Guest", 7);
    guest.Faction = Torka::Faction::GE;
    guest.CorpsName = "Panzer Corps";
    rooms.SelectFaction(guest, key);
    ASSERT_EQ(To(10).size(), 1u);
    EXPECT_TRUE(To(20).empty());
    std::vector<uint8_t> bytes = sent.back().bytes;
    OstrelLib::LBufferStream r(bytes);
    EXPECT_EQ(r.ReadUInt16(), 3);
    EXPECT_EQ(r.ReadUInt8(), 9) << "S_SelectFaction";
    EXPECT_EQ(r.ReadUInt8(), static_cast<uint8_t>(Torka::Faction::GE));
    EXPECT_EQ(r.ReadString(), "Panzer Corps");
    EXPECT_EQ(r.ReadInt(), 7);
    EXPECT_EQ(r.Pos(), static_cast<int32_t>(bytes.size()));

    sent.clear();
    FriendlyPlayer host = Player(kHost, "Host", 4);
    host.Faction = Torka::Faction::SU;
    rooms.SelectFaction(host, key);
    // The same push in the other direction; the first body byte is the faction.
    EXPECT_EQ(To(20), (std::vector<std::pair<int, int>>{{9, static_cast<int>(Torka::Faction::SU)}}))
        << "the host's choice reaches the guest";
    EXPECT_EQ(ErrorCode([&] { rooms.SelectFaction(Player("THIRDPLAYR", "C", 1), key); }), 3);
}

TEST_F(RelayFriendlyRoomTest, ReadyStartAndTheBattleStartRepeatedUntilTheClientHasIt)
{
    const int32_t key = Meet();
    // A start that comes too early is answered by a push to the host, not by an exception, and
    // builds no battle: battles holds one entry after the proper start below.
    Start(key);
    EXPECT_EQ(To(10), (std::vector<std::pair<int, int>>{{8, 8}})) << "S_BattleError 8: not all ready";
    Ready(key, kHost);
    Ready(key, kGuest);
    EXPECT_EQ(To(10).back(), (std::pair<int, int>{6, 1})) << "S_BattleReady to the host";
    EXPECT_EQ(To(20).back(), (std::pair<int, int>{6, 1})) << "S_BattleReady to the guest";
    sent.clear();
    Start(key);
    ASSERT_EQ(battles.size(), 1u);
    ASSERT_EQ(battles[0].size(), 2u);
    // The host comes first and so gets player index 0. Each entry holds the commander and preset
    // its own player sent.
    EXPECT_EQ(battles[0][0].AccountId, kHost);
    EXPECT_EQ(battles[0][0].Entry.CmdrCategory, "US_Hartley");
    EXPECT_EQ(battles[0][1].AccountId, kGuest);
    EXPECT_EQ(battles[0][1].Entry.CmdrCategory, "GE_Veit");
    EXPECT_EQ(battles[0][1].Entry.PresetIndex, 2);
    ASSERT_EQ(sent.size(), 2u);
    for (const Sent& s : sent) {
        std::vector<uint8_t> bytes = s.bytes;
        OstrelLib::LBufferStream r(bytes);
        r.ReadUInt16();
        EXPECT_EQ(r.ReadUInt8(), 7);
        const Torka::BattleRoomInfo info = Torka::LBufferStreamExt::ReadBattleRoomInfo(r);
        EXPECT_EQ(info.RoomId, 101);
        // Each member must get its own info: the host on port 10 index 0, the guest index 1.
        EXPECT_EQ(info.PlayerIndex, s.to == At(10) ? 0 : 1);
    }
    sent.clear();
    rooms.Handle(Ping(key, kGuest), At(20));
    // Datagrams can be lost, so the battle start is sent again at each ping until the client
    // confirms it. 101 is the room id of the first battle.
    EXPECT_EQ(To(20), (std::vector<std::pair<int, int>>{{7, 101}})) << "again at the ping";
    // Command 10 is C_BattleStarted. Without it the ping below would bring the battle start once
    // more.
    rooms.Handle(Datagram(key, kGuest, 10, false), At(20));
    sent.clear();
    rooms.Handle(Ping(key, kGuest), At(20));
    EXPECT_TRUE(sent.empty()) << "C_BattleStarted ends the repeats";
    // The start cleared both flags: the next battle needs both ready again.
    Start(key);
    EXPECT_EQ(To(10), (std::vector<std::pair<int, int>>{{8, 8}}));
    EXPECT_EQ(battles.size(), 1u);
}

TEST_F(RelayFriendlyRoomTest, ABattleThatCannotBeBuiltIsABattleErrorToBoth)
{
    const int32_t key = Meet();
    Ready(key, kHost);
    Ready(key, kGuest);
    sent.clear();
    // The battle callback now throws. Start must catch this and tell both members with error 1,
    // unlike the 8 for a room that is not ready.
    failBattle = true;
    Start(key);
    EXPECT_EQ(To(10), (std::vector<std::pair<int, int>>{{8, 1}}));
    EXPECT_EQ(To(20), (std::vector<std::pair<int, int>>{{8, 1}}));
}

TEST_F(RelayFriendlyRoomTest, QuittingLetsTheGuestGoOrRemovesTheHostsRoom)
{
    const int32_t key = Meet();
    Torka::C_QuitFriendlyMatch quit;
    quit.EnterKey = key;
    rooms.Quit(kGuest, quit);
    // The command has no body, hence -1. The room itself stays, as the next join with the same key
    // shows.
    EXPECT_EQ(To(10), (std::vector<std::pair<int, int>>{{2, -1}})) << "S_GuestLeave";
    EXPECT_EQ(Join(key, "THIRDPLAYR"), key) << "the place is free again";
    sent.clear();
    rooms.Handle(Ping(key, "THIRDPLAYR"), At(30));
    // The host takes the room with it: the guest is told with code 6, and its account no longer
    // belongs to a key, so it is free to enter another room.
    rooms.Quit(kHost, quit);
    EXPECT_EQ(To(30).back(), (std::pair<int, int>{3, 6})) << "S_InvalidRoom, removed";
    EXPECT_EQ(rooms.RoomCount(), 0u);
    EXPECT_FALSE(rooms.KeyOf("THIRDPLAYR"));
}

TEST_F(RelayFriendlyRoomTest, AMemberSilentForSixtySecondsLeavesTheRoom)
{
    const int32_t key = Meet();  // both heard at 1000
    // A member goes when its silence is longer than 60000 ms, so at exactly that age both stay.
    now = 1000 + 60000;
    rooms.Expire();
    EXPECT_TRUE(sent.empty()) << "60 s exactly still counts";
    // Renews the host's time to 61000. One millisecond later the guest has been silent for 60001
    // ms and the host for 1.
    rooms.Handle(Ping(key, kHost), At(10));
    now = 1000 + 60001;
    rooms.Expire();
    // Code 7 tells a member that it timed out itself; code 6 below says that the room was removed.
    EXPECT_EQ(To(20), (std::vector<std::pair<int, int>>{{3, 7}})) << "the silent guest";
    EXPECT_EQ(To(10), (std::vector<std::pair<int, int>>{{2, -1}}));
    EXPECT_EQ(rooms.KeyOf(kHost), key);
    sent.clear();
    // 121001 is 60001 ms after the host's last ping at 61000.
    now = 1000 + 60000 + 60001;
    rooms.Expire();
    EXPECT_EQ(To(10), (std::vector<std::pair<int, int>>{{3, 6}})) << "a silent host's room goes";
    EXPECT_EQ(rooms.RoomCount(), 0u);
}

TEST_F(RelayFriendlyRoomTest, DatagramsOfNoMemberOrAnotherEndpointAreDroppedAndBadOnesThrowWithoutHarm)
{
    const int32_t key = Create();
    rooms.Handle(Ping(key, kHost), At(10));
    sent.clear();
    // The same datagram is taken further down, once Join has made the guest a member.
    rooms.Handle(Ping(key, kGuest), At(20));        // did not join over HTTP
    rooms.Handle(Ping(key + 1, kHost), At(10));     // no such room
    rooms.Handle(Ping(key, kHost), At(11));         // the host's endpoint is pinned
    rooms.Handle(Datagram(key, kHost, 4), At(10));  // not a client's command
    // One for each of the four datagrams above. They are counted and ignored without an exception,
    // unlike the cut one that follows.
    EXPECT_EQ(rooms.DroppedDatagrams(), 4);
    std::vector<uint8_t> cut = Ping(key, kHost);
    // The room number and the key fill the first 6 bytes, so 4 bytes of the id are left and
    // reading it runs past the end.
    cut.resize(10);  // inside the account id
    EXPECT_ANY_THROW(rooms.Handle(cut, At(10)));
    Join(key);
    rooms.Handle(Ping(key, kGuest), At(20));
    EXPECT_EQ(To(20).size(), 1u) << "the next datagram still counts";
    // This single push is the news of the guest who joined after the bad datagram, so the
    // exception has left the room and the host's endpoint as they were.
    EXPECT_EQ(To(10).size(), 1u) << "the pinned host still hears";
}

}  // namespace
