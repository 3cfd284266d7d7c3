// The lobby presence room: presence pings and the leave packet through a plain UDP peer standing in for
// the lobby server, the pushes of friend events, and the invitations the friend tab takes into its slots,
// on the fixture's hand-stepped game clock.
#include "Scripts/Room/ClientLobbyRoom.h"
#include "Externals/OstrelLib/LBufferStream.h"
#include "Host/Platform.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/TorkaGameData.h"
#include "System/LoginFixture.h"
#include "System/UdpPeer.h"

#include <gtest/gtest.h>

namespace TorkaTest {
namespace {

using namespace Torka;

constexpr int32_t kValidFor = 300;  // battleInvitationTime of the test's friend rules
constexpr int32_t kSlots = 2;       // invitationMessageMax
const std::string kLobbyMe = "ME00000001";
const std::string kAnn = "ANN0000001";
const std::string kBob = "BOB0000001";

// A push of the lobby server: room 6, the command, the account id, then a name and the fields.
std::vector<uint8_t> Push(int8_t cmd, const std::string& id, const std::vector<int32_t>& values = {7})
{
    // Large enough for the pushes used here: 2 + 1 + 10 bytes, a name of 18 characters with its
    // length and two i32 come to 40. The buffer is cut to the written size at the end, so no zeros
    // trail the last value.
    std::vector<uint8_t> bytes(128);
    OstrelLib::LBufferStream w(bytes);
    w.WriteUInt16(6);
    w.WriteInt8(cmd);
    // The id goes out as ten bare bytes, while WriteString() puts a length before the name. An id
    // of another size would move the fields behind it.
    for (char c : id)
        w.WriteUInt8(static_cast<uint8_t>(c));
    w.WriteString("Name of " + id);
    for (int32_t v : values)
        w.WriteInt(v);
    bytes.resize(static_cast<std::size_t>(w.Pos()));
    return bytes;
}

// Pushes are handed to the hub directly, without a socket, so their effects can be checked as soon
// as Deliver() returns. What the room sends goes through a real UDP socket and is read back by
// Sent().
class ClientLobbyRoomTest : public LoginFixture
{
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        StartClient();
        auto data = std::make_shared<TorkaGameData>(*ServerData());
        data->FriendData = std::make_shared<FriendData>();
        data->FriendData->battleInvitationTime = kValidFor;
        data->FriendData->invitationMessageMax = kSlots;
        SetGameData(data);
        auto account = std::make_shared<struct Account>();
        account->Id = kLobbyMe;
        account->FriendsManager = FriendsManager::New();
        SetAccount(account);
        Room()->UdpSocket()->SetServerHost(peer.Addr(), 0);
        // Through this callback the screens fetch invitations from the room when they refresh. The
        // items go in by reference, so the room can change what the slots show.
        screens = std::make_shared<RecordingSocialScreens>(
            kSlots,
            [this](std::vector<FriendInviteBattleItem>& items) { return Lobby().GetInvitations(items); });
        ClientLobbyRoom::SetScreens(screens);
    }
    void TearDown() override
    {
        // The reachability is held by Host::Device and outlives the fixture; without this line the
        // next test would begin on the network this one switched to.
        Host::Device::SetInternetReachability(reachability);
        ClientLobbyRoom::SetScreens(nullptr);
        SetAccount(nullptr);
        LoginFixture::TearDown();
    }
    ClientLobbyRoom& Lobby() { return *Room()->LobbyRoom(); }
    FriendsManager& Friends() { return *Torka::GetAccount()->FriendsManager; }
    void Deliver(const std::vector<uint8_t>& bytes)
    {
        std::vector<uint8_t> copy = bytes;
        OstrelLib::LBufferStream stream(copy);
        Room()->OnPacketReceived(stream);
    }
    void Seconds(int32_t n) { clock->Advance(int64_t{n} * OstrelLib::DateTime::TicksPerSecond); }
    int32_t Now() const { return OstrelLib::LDateTime::Now(); }
    // The presence datagrams the peer got: "P" a ping, "L" a leave.
    std::string Sent(int waitMs = 100)
    {
        std::string kinds;
        // Reads on until no datagram comes for waitMs, so one call empties the queue: a ping
        // followed by a leave gives "PL". A datagram that does not match byte for byte becomes "?"
        // and fails the comparison.
        while (auto bytes = peer.Receive(waitMs)) {
            if (*bytes == Ping())
                kinds += "P";
            else if (*bytes == Leave())
                kinds += "L";
            else
                kinds += "?";
        }
        return kinds;
    }
    static std::vector<uint8_t> Ping()
    {
        std::vector<uint8_t> bytes{6, 0};
        bytes.insert(bytes.end(), kLobbyMe.begin(), kLobbyMe.end());
        bytes.insert(bytes.end(), {1, 0});
        return bytes;
    }
    static std::vector<uint8_t> Leave()
    {
        std::vector<uint8_t> bytes{6, 0};
        bytes.insert(bytes.end(), kLobbyMe.begin(), kLobbyMe.end());
        bytes.push_back(3);
        return bytes;
    }

    UdpPeer peer;
    std::shared_ptr<RecordingSocialScreens> screens;
    // Taken when the fixture is constructed, before a test can change it.
    const Host::Reachability reachability = Host::Device::InternetReachability();
};

TEST_F(ClientLobbyRoomTest, WithoutFriendsNoPingGoesOutButTheLeaveDoes)
{
    Lobby().SetActive(true);
    // Forty beats a second apart go past the 31-second interval, so it is the empty friend list
    // and not the timer that holds the ping back.
    for (int32_t beat = 0; beat < 40; ++beat, Seconds(1))
        Lobby().OnHeartBeat(beat);
    EXPECT_EQ(Sent(), "");
    Lobby().SetActive(false);
    EXPECT_EQ(Sent(), "L");
}

TEST_F(ClientLobbyRoomTest, WithFriendsPingsAtTheFirstBeatThenEvery31SecondsAndAtANetworkSwitch)
{
    Friends().MyFriends = {kAnn};
    Lobby().OnHeartBeat(0);
    EXPECT_EQ(Sent(), "") << "inactive";
    Lobby().SetActive(true);
    std::string pings;
    // The beat number and the game clock move on together, one second a round. Emptying the queue
    // in each round ties a ping to the beat that sent it.
    for (int32_t beat = 0; beat <= 62; ++beat, Seconds(1)) {
        Room()->FrameUpdate();
        Lobby().OnHeartBeat(beat);
        if (Sent(10) == "P")
            pings += std::to_string(beat) + " ";
    }
    EXPECT_EQ(pings, "0 31 62 ");
    // The last ping left at 62 s and the clock now stands at 63, so none is due by time.
    // FrameUpdate() notices the switch by itself, without a heartbeat.
    Host::Device::SetInternetReachability(Host::Reachability::ViaCarrier);
    Room()->FrameUpdate();
    EXPECT_EQ(Sent(), "P");
    Lobby().SetActive(false);
    EXPECT_EQ(Sent(), "L");
    Host::Device::SetInternetReachability(Host::Reachability::ViaLocalNetwork);
    Room()->FrameUpdate();
    EXPECT_EQ(Sent(), "") << "no presence once the lobby is gone";
}

TEST_F(ClientLobbyRoomTest, FriendPushesUpdateTheFriendsAndABadOneEndsItsHandling)
{
    Friend recommended;
    recommended.AccountId = kBob;
    Friends().RecommendedFriends = {recommended};
    Deliver(Push(4, kBob, {1500, 2}));
    ASSERT_TRUE(Friends().PendingFriends.contains(kBob));
    EXPECT_EQ(Friends().PendingFriends.at(kBob).Score, 1500);
    EXPECT_EQ(Friends().PendingFriends.at(kBob).Name, "Name of " + kBob);
    EXPECT_EQ(screens->Calls, (std::vector<std::string>{"RefreshFriendList", "RefreshRequestHighlight"}));
    // The same id again, and a cut push: dropped by the hub, no refresh.
    const int64_t dropped = Room()->DroppedPackets();
    // Intact, but the id is already pending, so it counts as a dropped packet just like the cut
    // one.
    Deliver(Push(4, kBob, {1500, 2}));
    auto cut = Push(5, kBob, {1500, 2});
    // Leaves 37 of 40 bytes: the last i32 keeps one byte of its four, so the push breaks off after
    // a complete id, name and score.
    cut.resize(cut.size() - 3);
    Deliver(cut);
    EXPECT_EQ(Room()->DroppedPackets(), dropped + 2);
    EXPECT_EQ(screens->Calls.size(), 2u);
    // Accepted: a friend, no longer pending or recommended, and on the tab.
    Deliver(Push(5, kBob, {1500, 2}));
    EXPECT_EQ(Friends().MyFriends, (std::vector<std::string>{kBob}));
    EXPECT_TRUE(Friends().PendingFriends.empty());
    EXPECT_TRUE(Friends().RecommendedFriends.empty());
    EXPECT_TRUE(screens->Friends().contains(kBob));
}

TEST_F(ClientLobbyRoomTest, AnInvitationOfANonFriendIsIgnoredAndAFriendsFillsAFreeSlot)
{
    Friends().MyFriends = {kAnn};
    EXPECT_EQ(Lobby().CountValidInvitation(), 0);
    Deliver(Push(6, kBob, {11111}));
    ASSERT_TRUE(Lobby().StoredInvitations());
    EXPECT_TRUE(Lobby().StoredInvitations()->empty());
    EXPECT_TRUE(screens->Calls.empty());
    Deliver(Push(7, kAnn, {22222}));
    EXPECT_EQ(screens->Calls, (std::vector<std::string>{"RefreshInviteBattle", "RefreshHighlights"}));
    const auto& shown = screens->InviteItems();
    // Command 7 gives an invitation that is not friendly. Its time equals Now() exactly because
    // the clock is stepped by hand and has stood still since the push.
    EXPECT_EQ(shown[0].Invitation, (FriendBattleInvitation{kAnn, "Name of " + kAnn, 22222, false, Now()}));
    EXPECT_EQ(shown[1].Invitation, FriendBattleInvitation{});
    EXPECT_TRUE(Lobby().StoredInvitations()->empty()) << "taken into the slot";
    EXPECT_EQ(Lobby().CountValidInvitation(), 1);
}

// GetInvitations and CountValidInvitation over stored invitations and shown slots.
TEST_F(ClientLobbyRoomTest, InvitationsForTheSlots)
{
    struct Stored
    {
        std::string host;
        bool friendly;
        int32_t key;
        int32_t age;  // seconds before now
    };
    struct Case
    {
        const char* what;
        std::vector<Stored> stored;
        std::vector<Stored> shown;       // kSlots items; an empty host is an empty slot
        std::vector<int32_t> keys;       // the keys returned, in order
        std::vector<int32_t> shownKeys;  // the slots' keys after the call
        std::size_t storedAfter;
        int32_t validBefore;  // CountValidInvitation before the call
    };
    // In the third case Bob's 5 and 6 are reduced to 6, which stays stored because neither slot is
    // free; before the call, 2 stored and 2 shown gave 4. In the fifth, the two items aged 301 s
    // are past the limit of 300, so Bob's 5 alone counts and is returned. The expired slot still
    // has key 1 afterwards: GetInvitations() returns the new invitation but does not write it into
    // that slot.
    const Case cases[] = {
        {"three friendly invitations of one friend collapse to the newest",
         {{kAnn, true, 1, 30}, {kAnn, true, 2, 20}, {kAnn, true, 3, 10}},
         {{}, {}},
         {3},
         {0, 0},
         0,
         3},
        {"a friendly and a team invitation of one friend both stay",
         {{kAnn, true, 1, 20}, {kAnn, false, 2, 10}},
         {{}, {}},
         {1, 2},
         {0, 0},
         0,
         2},
        {"every slot valid: the shown ones return, the stored list is only reduced",
         {{kBob, true, 5, 20}, {kBob, true, 6, 10}},
         {{kAnn, true, 1, 50}, {kAnn, false, 2, 40}},
         {1, 2},
         {1, 2},
         1,
         4},
        {"a new invitation of a host already shown updates that slot's key",
         {{kAnn, true, 9, 5}},
         {{kAnn, true, 1, 50}, {}},
         {9},
         {9, 0},
         0,
         2},
        {"expired items free their slots and expired stored ones go",
         {{kBob, true, 4, kValidFor + 1}, {kBob, false, 5, 10}},
         {{kAnn, true, 1, kValidFor + 1}, {}},
         {5},
         {1, 0},
         0,
         1},
        {"one both shown and stored counts twice",
         {{kAnn, true, 1, 50}},
         {{kAnn, true, 1, 50}, {kBob, true, 2, 40}},
         {1, 2},
         {1, 2},
         1,
         3},
    };
    // Both hosts have to be friends, or their pushes would be ignored and nothing stored.
    Friends().MyFriends = {kAnn, kBob};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh room gets the stored invitations as pushes, oldest first, while no friend tab exists.
        ClientLobbyRoom lobby(Room()->UdpSocketRef());
        // Without a tab nothing pulls the pushes into slots, so they stay in the stored list.
        screens->HasFriendTab = false;
        const int32_t end = Now() + 1000;
        for (const Stored& stored : c.stored) {
            // Moves the clock to the moment the invitation is to arrive. Ages 30, 20 and 10 give
            // steps of 970, 10 and 10 s, with 10 more after the loop. The ages must run from
            // oldest to newest, or a step would have to go back in time.
            Seconds(end - stored.age - Now());
            std::vector<uint8_t> bytes = Push(stored.friendly ? 6 : 7, stored.host, {stored.key});
            OstrelLib::LBufferStream stream(bytes);
            // Skips the room number, since the packet goes straight to the room and not through
            // the hub.
            stream.ReadUInt16();
            lobby.OnPacketReceived(stream);
        }
        Seconds(end - Now());
        std::vector<FriendInviteBattleItem> shown(kSlots);
        for (std::size_t i = 0; i < c.shown.size(); ++i)
            if (!c.shown[i].host.empty())
                shown[i].Invitation = {c.shown[i].host, "", c.shown[i].key, c.shown[i].friendly,
                                       end - c.shown[i].age};
        screens->HasFriendTab = true;
        screens->InviteItems() = shown;
        // Has to come before GetInvitations(), which takes entries out of the stored list.
        EXPECT_EQ(lobby.CountValidInvitation(), c.validBefore);
        std::vector<int32_t> keys;
        // Works on the local `shown`, not on the copy given to the screens; a key changed in
        // place, such as 1 to 9 in the fourth case, is read from it below.
        for (const FriendBattleInvitation& invitation : lobby.GetInvitations(shown))
            keys.push_back(invitation.EnterKey);
        EXPECT_EQ(keys, c.keys);
        std::vector<int32_t> shownKeys;
        for (const FriendInviteBattleItem& item : shown)
            shownKeys.push_back(item.Invitation.EnterKey);
        EXPECT_EQ(shownKeys, c.shownKeys);
        EXPECT_EQ(lobby.StoredInvitations()->size(), c.storedAfter);
    }
}

}  // namespace
}  // namespace TorkaTest
