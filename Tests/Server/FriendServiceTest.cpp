// Friend requests and their acceptance on a store of accounts, and the lobby presence room that pushes
// them: the lists of both accounts, the refusals, and the pushes' bytes.
#include "Server/FriendService.h"
#include "Externals/OstrelLib/LBufferStream.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/Social.h"
#include "Server/RelayFriendlyRoom.h"
#include "Server/RelayLobbyRoom.h"
#include "Server/SocialService.h"
#include "Share/LobbyRulesFixture.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace TorkaServer {
namespace {

using namespace Torka;
using udp = asio::ip::udp;

// The alphabetical order of these ids matters: recommendations at equal distance are sorted by id,
// so Bob is expected before Cat.
const std::string kAnn = "ANN0000001";
const std::string kBob = "BOB0000002";
const std::string kCat = "CAT0000003";

// Gives each test its own store holding Ann, Bob and Cat. The helpers look the accounts up again
// on each call, so they check what was stored and not just what a reply claimed.
class FriendServiceTest : public Test::LobbyRulesTest
{
protected:
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        for (const auto& [id, name] :
             {std::pair{kAnn, "Ann"}, std::pair{kBob, "Bob"}, std::pair{kCat, "Cat"}}) {
            Account account;
            account.Id = id;
            account.UserName = name;
            account.GetOrCreateFactionData(Faction::US).SkillScore = 900;
            // Ann's best part becomes GE with 1400, while for Bob and Cat it stays US with 900,
            // since their GE score is only 100. The tests on names, scores and recommendations
            // rest on these values.
            account.GetOrCreateFactionData(Faction::GE).SkillScore = id == kAnn ? 1400 : 100;
            accounts.Save(account);
        }
    }
    // An account without a FriendsManager counts as one without friends. The account itself is not
    // checked, so the id must exist in the store.
    std::vector<std::string> FriendsOf(const std::string& id) const
    {
        const auto account = accounts.Find(id);
        return account->FriendsManager ? account->FriendsManager->MyFriends : std::vector<std::string>{};
    }
    // The first id is the account that received the request and the second the one that sent it:
    // Pending(kBob, kAnn) asks whether Ann's request waits at Bob.
    bool Pending(const std::string& of, const std::string& id) const
    {
        const auto account = accounts.Find(of);
        return account->FriendsManager && account->FriendsManager->PendingFriends.contains(id);
    }
    // The status and the "qv.err" code of a refusal.
    static std::pair<int32_t, std::optional<int32_t>> Refusal(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const RequestError& e) {
            return {e.Status, e.Code};
        }
        // Status 0 without a code stands for "not refused" and equals none of the expected
        // refusals, so a command that wrongly succeeds fails the comparison. Exceptions of other
        // types pass through.
        return {0, std::nullopt};
    }
    S_Friends Request(const std::string& from, const std::string& to)
    {
        return FriendRules::RequestFriend(accounts, from, C_Friends{to}, Now());
    }
    // The acting account comes first here too, so accepting turns the ids of the request round:
    // Request(kAnn, kBob) is answered by Accept(kBob, kAnn).
    S_Friends Accept(const std::string& by, const std::string& of)
    {
        return FriendRules::AcceptFriend(accounts, by, C_Friends{of}, Now());
    }

    AccountStore accounts;
};

TEST_F(FriendServiceTest, ARequestAcceptedMakesFriendsInBothLists)
{
    Request(kAnn, kBob);
    ASSERT_TRUE(Pending(kBob, kAnn));
    // The entry is copied because the account found here is a temporary that is gone after this
    // statement. The assertion before it keeps at() from throwing when the request is missing.
    const Friend request = accounts.Find(kBob)->FriendsManager->PendingFriends.at(kAnn);
    EXPECT_EQ(request.Name, "Ann");
    EXPECT_EQ(request.Faction, Faction::GE) << "the best part";
    EXPECT_EQ(request.Score, 1400);
    // A request alone appears only with its receiver; the sender's friend list stays empty until
    // the acceptance fills both.
    EXPECT_TRUE(FriendsOf(kAnn).empty());
    const S_Friends reply = Accept(kBob, kAnn);
    EXPECT_EQ(FriendsOf(kBob), std::vector<std::string>{kAnn});
    EXPECT_EQ(FriendsOf(kAnn), std::vector<std::string>{kBob});
    EXPECT_FALSE(Pending(kBob, kAnn));
    ASSERT_TRUE(reply.FriendsManager);
    EXPECT_EQ(reply.FriendsManager->MyFriends, std::vector<std::string>{kAnn});
    EXPECT_EQ(reply.Friends.at(kAnn).Name, "Ann") << "the lists GetFriendsInfo answers";
}

TEST_F(FriendServiceTest, RefusedFriendCommandsChangeNothing)
{
    // The rows below depend on this state: Ann's request waits at Bob, and Ann and Cat are already
    // friends.
    Request(kAnn, kBob);
    Request(kCat, kAnn);
    Accept(kAnn, kCat);
    // An unknown id is told apart from a bad one by the status: 404 for an account that does not
    // exist, 400 for an empty id or one's own, all with InvalidFriends.
    const struct
    {
        const char* what;
        std::function<void()> run;
        int32_t status;
        E_Friends code;
    } cases[] = {
        {"a request to itself", [&] { Request(kAnn, kAnn); }, 400, E_Friends::InvalidFriends},
        {"a request without an id", [&] { Request(kAnn, ""); }, 400, E_Friends::InvalidFriends},
        {"a request to no account", [&] { Request(kAnn, "NOBODY0000"); }, 404, E_Friends::InvalidFriends},
        {"a request already pending", [&] { Request(kAnn, kBob); }, 400, E_Friends::AlreadyContainsPending},
        {"a request to a friend", [&] { Request(kCat, kAnn); }, 400, E_Friends::AlreadyContainsFriend},
        {"accepting no request", [&] { Accept(kCat, kBob); }, 400, E_Friends::InvalidFriends},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Refusal(c.run),
                  std::make_pair(c.status, std::optional<int32_t>(static_cast<int32_t>(c.code))))
            << c.what;
    // Checked once after all rows: Bob still has just Ann's request, and neither friend list has
    // grown.
    EXPECT_EQ(accounts.Find(kBob)->FriendsManager->PendingFriends.size(), 1u);
    EXPECT_EQ(FriendsOf(kAnn), std::vector<std::string>{kCat});
    EXPECT_TRUE(FriendsOf(kBob).empty());
}

TEST_F(FriendServiceTest, FullListsAreRefusedWithTheirCodes)
{
    // FriendData: 50 friends, 30 pending requests.
    ASSERT_EQ(data->FriendData->friendMax, 50);
    ASSERT_EQ(data->FriendData->friendRequestMax, 30);
    // Replaces the whole FriendsManager, so each call also wipes the list it does not fill, and a
    // count of 0 empties both. The filler ids need no accounts of their own.
    const auto fill = [&](const std::string& id, bool friends, int count) {
        auto account = accounts.Find(id);
        account->FriendsManager = FriendsManager::New();
        for (int i = 0; i < count; ++i) {
            const std::string other = "FILL" + std::to_string(100000 + i);
            if (friends)
                account->FriendsManager->MyFriends.push_back(other);
            else
                account->FriendsManager->PendingFriends.emplace(other, Friend(other, 0, Faction::US, 0, "F"));
        }
        accounts.Save(*account);
    };
    const auto code = [](E_Friends c) {
        return std::make_pair(400, std::optional<int32_t>(static_cast<int32_t>(c)));
    };
    fill(kAnn, true, 50);
    // The same full list gives two codes, depending on whether Ann asks or is asked.
    EXPECT_EQ(Refusal([&] { Request(kAnn, kBob); }), code(E_Friends::SenderFriendsFull));
    EXPECT_EQ(Refusal([&] { Request(kBob, kAnn); }), code(E_Friends::ReceiverFriendsFull));
    fill(kCat, false, 30);
    EXPECT_EQ(Refusal([&] { Request(kBob, kCat); }), code(E_Friends::ReceiverPendingFull));
    // With a single request waiting, Cat has room again. Bob's request has to go in before his own
    // list is filled on the next line but one, as he would otherwise be refused as a full sender.
    fill(kCat, false, 1);
    Request(kBob, kCat);
    fill(kBob, true, 50);
    // In an acceptance the roles follow the accept command: Cat, who accepts, is the sender, and
    // Bob, who once asked, is the receiver.
    EXPECT_EQ(Refusal([&] { Accept(kCat, kBob); }), code(E_Friends::ReceiverFriendsFull));
    fill(kBob, false, 0);
    fill(kCat, true, 50);
    auto cat = accounts.Find(kCat);
    // Filling Cat's friends has just wiped the pending request. It is put back by hand, since
    // Request would refuse a receiver whose friend list is full.
    cat->FriendsManager->PendingFriends.emplace(kBob, Friend(kBob, 0, Faction::US, 0, "Bob"));
    accounts.Save(*cat);
    EXPECT_EQ(Refusal([&] { Accept(kCat, kBob); }), code(E_Friends::SenderFriendsFull));
    EXPECT_TRUE(accounts.Find(kCat)->FriendsManager->PendingFriends.contains(kBob)) << "nothing changed";
}

TEST_F(FriendServiceTest, RejectAndRemoveChangeTheListsOrAreRefused)
{
    // Leaves Ann with one of each: Bob as an open request and Cat as a friend. Rejecting works
    // only on the first kind and removing only on the second, which the crossed calls below show.
    Request(kBob, kAnn);
    Request(kCat, kAnn);
    Accept(kAnn, kCat);
    const auto code = [](const std::function<void()>& f) { return Refusal(f); };
    const auto invalid = std::make_pair(400, std::optional<int32_t>(0));
    EXPECT_EQ(code([&] { FriendRules::RejectFriend(accounts, kAnn, C_Friends{kCat}); }), invalid)
        << "a friend, no request";
    EXPECT_EQ(code([&] { FriendRules::RemoveFriend(accounts, kAnn, C_Friends{kBob}); }), invalid)
        << "a request, no friend";
    // Only the status is compared here, which again is 404 for an id without an account.
    EXPECT_EQ(code([&] { FriendRules::RemoveFriend(accounts, kAnn, C_Friends{"NOBODY0000"}); }).first, 404);

    const S_Friends rejected = FriendRules::RejectFriend(accounts, kAnn, C_Friends{kBob});
    EXPECT_FALSE(Pending(kAnn, kBob));
    EXPECT_FALSE(rejected.FriendsManager->PendingFriends.contains(kBob));
    EXPECT_EQ(FriendsOf(kAnn), std::vector<std::string>{kCat});

    // Cat ends the friendship that Ann had accepted. One side is enough, and the entry goes from
    // both lists.
    const S_Friends removed = FriendRules::RemoveFriend(accounts, kCat, C_Friends{kAnn});
    EXPECT_TRUE(FriendsOf(kAnn).empty());
    EXPECT_TRUE(FriendsOf(kCat).empty()) << "both lists";
    EXPECT_TRUE(removed.Friends.empty());
    Request(kAnn, kCat);
    EXPECT_TRUE(Pending(kCat, kAnn)) << "a removed friend can be asked again";
}

TEST_F(FriendServiceTest, RecommendationsAreUntiedPlayersOfClosestBestScore)
{
    // Ann's best score is 1400; Bob and Cat have 900.
    for (const auto& [id, score] : {std::pair{"DAN0000004", 1500}, std::pair{"EVE0000005", 1300},
                                    std::pair{"FAY0000006", 2000}, std::pair{"GUS0000007", 1410}}) {
        Account account;
        account.Id = id;
        account.UserName = id;
        // SU is the only part these accounts get, so its score is also their best.
        account.GetOrCreateFactionData(Faction::SU).SkillScore = score;
        accounts.Save(account);
    }
    // Finds the account afresh on each call, so requests and friendships made in between are taken
    // into account. The ids keep the order of the reply, which is what the test is about.
    const auto recommended = [&](const std::string& id) {
        const S_Friends reply = SocialRules::GetFriendsInfo(accounts, *accounts.Find(id), C_Friends{});
        std::vector<std::string> ids;
        for (const Friend& f : reply.FriendsManager->RecommendedFriends)
            ids.push_back(f.AccountId);
        return ids;
    };
    // Distances 10, 100, 100 (by id), 500, 500, 600.
    EXPECT_EQ(recommended(kAnn),
              (std::vector<std::string>{"GUS0000007", "DAN0000004", "EVE0000005", kBob, kCat, "FAY0000006"}));
    // Covers the three ways to drop out: Ann asked GUS, DAN asked Ann, and Cat became a friend.
    // That leaves EVE at distance 100, Bob at 500 and FAY at 600.
    Request(kAnn, "GUS0000007");
    Request("DAN0000004", kAnn);
    Request(kCat, kAnn);
    Accept(kAnn, kCat);
    EXPECT_EQ(recommended(kAnn), (std::vector<std::string>{"EVE0000005", kBob, "FAY0000006"}))
        << "no friend, no request either way";
    EXPECT_TRUE(accounts.Find(kAnn)->FriendsManager->RecommendedFriends.empty()) << "never stored";

    // Works on a copy of the record, with the shared pointer swapped and put back afterwards, so
    // that the limit of 2 does not reach other users of the data. Bob has six candidates, so it is
    // the limit that cuts the list. EXPECT_EQ does not leave the test, so a wrong count still gets
    // to the restore.
    auto capped = *data->FriendData;
    capped.friendRecommendMax = 2;
    const auto saved = data->FriendData;
    data->FriendData = std::make_shared<decltype(capped)>(capped);
    EXPECT_EQ(recommended(kBob).size(), 2u);
    data->FriendData = saved;
}

TEST_F(FriendServiceTest, TheFriendlyPlayerIsTheAccountInTheFactionItEntersWith)
{
    auto ann = accounts.Find(kAnn);
    ann->GetOrCreateFactionData(Faction::US).FactionLevel.Level = 4;
    // US is used as asked although Ann's GE score is higher; the best part is only the fallback
    // for Faction::none.
    const FriendlyPlayer us = FriendRules::FriendlyPlayerOf(*ann, Faction::US, "Corps");
    EXPECT_EQ(us.Name, "Ann");
    EXPECT_EQ(us.Level, 4);
    EXPECT_EQ(us.Faction, Faction::US);
    EXPECT_EQ(us.CorpsName, "Corps");
    EXPECT_EQ(FriendRules::FriendlyPlayerOf(*ann, Faction::none, "").Faction, Faction::GE)
        << "else the best part";
}

// No socket is opened for these endpoints; they serve as addresses to tell apart, by port.
udp::endpoint At(uint16_t port)
{
    return udp::endpoint(asio::ip::address_v4::loopback(), port);
}

// Builds a client's presence datagram: a 16-bit 6, the id without a length, the command, and one
// more zero byte for command 1 only. For a ten-letter id that makes 14 bytes with command 1 and 13
// with the others.
std::vector<uint8_t> Presence(const std::string& account, int8_t cmd)
{
    // Sized once: growing a vector by range inserts trips GCC 12's bounds check in Release.
    std::vector<uint8_t> bytes(2 + account.size() + 1 + (cmd == 1 ? 1 : 0));
    bytes[0] = 6;
    std::copy(account.begin(), account.end(), bytes.begin() + 2);
    bytes[2 + account.size()] = static_cast<uint8_t>(cmd);
    return bytes;
}

TEST(RelayLobbyRoomTest, PushesGoToTheLastPresenceUntilTheLeave)
{
    // The room sends through the callback it is given, so the test collects bytes and targets here
    // instead of using the network.
    std::vector<std::pair<std::vector<uint8_t>, udp::endpoint>> sent;
    RelayLobbyRoom lobby(
        [&sent](std::vector<uint8_t> bytes, const udp::endpoint& to) { sent.emplace_back(bytes, to); });
    EXPECT_FALSE(lobby.PushInvitation(kBob, true, kAnn, "Ann", 12345)) << "not in the lobby";
    lobby.Handle(Presence(kBob, 1), At(40));
    lobby.Handle(Presence(kBob, 1), At(41));  // a network switch
    // Bob entered from port 40 and then from 41 without leaving, and the pushes must go to 41
    // alone.
    ASSERT_TRUE(lobby.PushInvitation(kBob, true, kAnn, "Ann", 12345));
    ASSERT_TRUE(lobby.PushInvitation(kBob, false, kAnn, "Ann", 54321));
    ASSERT_TRUE(lobby.PushFriend(kBob, RelayLobbyRoom::LobbyCmd::S_ReceiveAcceptFriend,
                                 Friend(kAnn, 0, Faction::GE, 1400, "Ann")));
    ASSERT_EQ(sent.size(), 3u);
    // u16 6, i8 command, the host's id, string name (length 3), i32 key.
    std::vector<uint8_t> invite = {6, 0, 6};
    invite.insert(invite.end(), kAnn.begin(), kAnn.end());
    // The key is little-endian: 12345 is 0x3039, hence 0x39, 0x30, 0, 0.
    invite.insert(invite.end(), {3, 'A', 'n', 'n', 0x39, 0x30, 0, 0});
    EXPECT_EQ(sent[0].first, invite);
    EXPECT_EQ(sent[0].second, At(41));
    EXPECT_EQ(sent[1].first[2], 7) << "S_InviteTeamPlayBattle";
    std::vector<uint8_t> accepted = {6, 0, 5};
    accepted.insert(accepted.end(), kAnn.begin(), kAnn.end());
    // The score follows the name in the same byte order: 1400 is 0x0578, hence 0x78, 0x05, 0, 0.
    accepted.insert(accepted.end(), {3, 'A', 'n', 'n', 0x78, 0x05, 0, 0});
    const auto ge = static_cast<uint32_t>(Faction::GE);
    // The faction is written as four bytes, lowest first; shifting an unsigned value keeps this
    // independent of the machine's own byte order.
    for (int i = 0; i < 4; ++i)
        accepted.push_back(static_cast<uint8_t>(ge >> (8 * i)));
    EXPECT_EQ(sent[2].first, accepted);
    lobby.Handle(Presence(kBob, 2), At(41));  // S_Ping is no client's
    // A command that clients may not send is counted and dropped without an exception, unlike the
    // cut datagram further down.
    EXPECT_EQ(lobby.DroppedDatagrams(), 1);
    lobby.Handle(Presence(kBob, 3), At(41));
    EXPECT_FALSE(lobby.Endpoint(kBob));
    EXPECT_FALSE(lobby.PushInvitation(kBob, true, kAnn, "Ann", 12345));
    std::vector<uint8_t> cut = Presence(kCat, 1);
    // Eight of the 14 bytes leave the header and only six letters of the id, so Handle throws. Its
    // caller has to catch that, and the room must go on working afterwards.
    cut.resize(8);
    EXPECT_ANY_THROW(lobby.Handle(cut, At(42)));
    lobby.Handle(Presence(kCat, 1), At(42));
    EXPECT_EQ(lobby.Endpoint(kCat), At(42)) << "the next datagram still counts";
}

}  // namespace
}  // namespace TorkaServer
