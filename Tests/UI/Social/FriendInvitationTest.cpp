// Battle invitations on the friends tab: the re-send cool-down per friend and kind (kept on the device),
// the request's error notices, the slots' sound, expiry, refusal and acceptance.
#include "UI/Social/SocialTabFixture.h"

#include "Externals/OstrelLib/LBufferStream.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/UIWidgets.h"
#include "Scripts/Room/ClientLobbyRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/Social.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/LocalDataSerializer.h"
#include "Scripts/UI/FriendlyMatchPopupUI.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/Social/FriendPopups.h"

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::FriendTab;

// Exercises battle invitations in both directions. Outgoing ones go through
// FriendTab::InviteBattle to a test server whose handlers return fixed keys; incoming ones are
// packets built by hand and given to the room, which pass through its store of invitations into
// the tab's slots. Every test calls OpenSocial itself, after setting up what the first answer of
// the server should hold. Time moves only where a test calls Advance, so cool-downs and expiry can
// be checked to the second.
class FriendInvitationTest : public SocialTabFixture
{
protected:
    // The party code of the last "TeamPlayRoom" request the party room sent; 0 without one.
    int64_t LastSentEnterCode() const
    {
        // Each match overwrites the one before, so the last request wins. Handlers are registered
        // under mixed-case names, but served paths are compared in lower case.
        int64_t code = 0;
        for (const TorkaServer::ServedRequest& request : server->Requests())
            if (request.Path == "teamplayroom")
                code = boost::json::parse(request.Json).at("EnterCode").as_int64();
        return code;
    }
    void SetUp() override
    {
        // The base goes first, because the handlers below are set on its server.
        SocialTabFixture::SetUp();
        // The key is captured by value, so the handler stays valid after SetUp returns. Every
        // reply has a different key, which lets a test tell from a room's key which reply opened
        // it.
        const auto answer = [](int32_t key) {
            return [key](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
                Torka::S_FriendInviteBattle reply;
                reply.EnterKey = key;
                return TorkaServer::RecordReply(reply);
            };
        };
        server->SetHandler("InviteFriendlyBattle", answer(12345));
        server->SetHandler("InviteTeamPlayBattle", answer(23456));
        server->SetHandler("EnterFriendlyMatch",
                           [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
                               Torka::S_EnterFriendlyMatch reply;
                               reply.EnterKey = 54321;
                               return TorkaServer::RecordReply(reply);
                           });
    }
    void TearDown() override
    {
        // A test that stops at a failed ASSERT can leave actions in the queue, so the queue is
        // emptied here as well, before the base tears down.
        if (Torka::LobbyMotion* motion = Torka::GetLobbyMotion())
            motion->Reset();
        SocialTabFixture::TearDown();
    }
    // An invitation of the lobby room from a friend of the player.
    void Invite(const std::string& id, const std::string& name, int32_t key, bool friendly)
    {
        // The sender is added only when absent, so repeated invitations from one friend leave no
        // duplicate in the list.
        auto& friends = Torka::GetAccount()->FriendsManager->MyFriends;
        if (std::ranges::find(friends, id) == friends.end())
            friends.push_back(id);
        // A scratch buffer larger than any packet the tests write; it is cut to size once the
        // write position is known.
        std::vector<uint8_t> bytes(128);
        OstrelLib::LBufferStream w(bytes);
        w.WriteUInt16(6);
        w.WriteInt8(static_cast<int8_t>(friendly ? Torka::LobbyCmd::S_InviteFriendlyBattle
                                                 : Torka::LobbyCmd::S_InviteTeamPlayBattle));
        // The id is written as bare bytes with no length before it, so the packet cannot tell a
        // reader where it ends. The test ids are therefore all ten characters long.
        for (char c : id)
            w.WriteUInt8(static_cast<uint8_t>(c));
        w.WriteString(name);
        w.WriteInt(key);
        // Without the cut the room would be handed the unused zero bytes as part of the packet.
        bytes.resize(static_cast<std::size_t>(w.Pos()));
        OstrelLib::LBufferStream stream(bytes);
        Torka::Room()->OnPacketReceived(stream);
    }
    Nimbra::NimbraDatayard* Slot(std::size_t i) const { return Friends().InviteSlots().at(i).Datayard(); }
    // Calls the function the slot publishes under this name, with no arguments, then waits until
    // the requests it caused have been answered.
    void Press(std::size_t slot, const char* action)
    {
        std::vector<Nimbra::NimbraValue> none;
        Slot(slot)->Get(action).AsCallable()->Invoke(none);
        RunUntilIdle();
    }
    bool Shown(std::size_t slot) const { return std::get<bool>(Of(Slot(slot)->Get("IsVisibleItem"))); }
    std::string Message(std::size_t slot) const
    {
        return std::get<std::string>(Of(Slot(slot)->Get("InviteMessage")));
    }
    // Builds the expected text through the same lookup by key. The name goes in as given, so a
    // caller whose name contains markup has to escape it first.
    static std::string Invitation(const char* key, const std::string& name)
    {
        const OstrelLib::LStringParam param("Name", name);
        return Torka::TextOrId(key, &param);
    }
    long Medals() const { return std::count(sounds.begin(), sounds.end(), "battleResultMedal"); }
    static int32_t ValidCount() { return Torka::Room()->LobbyRoom()->CountValidInvitation(); }
    void SendInvitation(bool friendly, const std::string& id = "FRIEND0001")
    {
        FriendTab::InviteBattle(friendly, id, "Buddy");
        RunUntilIdle();
    }
};

// On the test's clock the first friendly invitation leaves at second 0 and a repeat at second 5 is
// held back. The party invitation leaves at second 5, and after the reload its repeat is still
// held back. At second 6 the friendly one may go out again, so the cool-down is over by then.
TEST_F(FriendInvitationTest, TheCoolDownIsPerFriendAndKindAndSurvivesARestart)
{
    // The list also holds the player's own row, so its front is this friend only while 900 is not
    // below the player's score.
    serverFriends = {MakeFriend("FRIEND0001", 900, "Buddy")};
    OpenSocial();
    // The friend's menu sends the first one; the reply opens the friendly room as host, waiting.
    Friends().OrderedItems().front()->ShowMenu();
    ASSERT_NE(Friends().Context(), nullptr);
    std::vector<Nimbra::NimbraValue> none;
    Friends().Context()->Datayard()->Get("OnInviteFriendBattle").AsCallable()->Invoke(none);
    RunUntilIdle();
    EXPECT_EQ(CountSent("invitefriendlybattle"), 1);
    const Torka::FriendlyMatchPopupUI* room = Torka::FriendlyMatchPopupUI::Current();
    ASSERT_NE(room, nullptr);
    EXPECT_TRUE(room->IsHost());
    EXPECT_EQ(room->EnterKey(), 12345);
    EXPECT_TRUE(room->IsWaitingInvitation());

    // Counting from a mark leaves out notices recorded earlier in the test.
    std::size_t mark = Mark();
    Advance(5);
    SendInvitation(true);
    EXPECT_EQ(CountSent("invitefriendlybattle"), 1);
    EXPECT_EQ(CountSince(mark, GenericError()), 1);
    // The other kind has a time of its own.
    SendInvitation(false);
    EXPECT_EQ(CountSent("inviteteamplaybattle"), 1);
    // The reply opens the party room on its code.
    EXPECT_EQ(CountSent("teamplayroom"), 1);
    // The code comes from the reply of the invitation handler, so this shows the key being passed
    // on to the party room's request.
    EXPECT_EQ(LastSentEnterCode(), 23456);
    // Another friend is not held back.
    SendInvitation(true, "FRIEND0002");
    EXPECT_EQ(CountSent("invitefriendlybattle"), 2);

    // A new process reads the times back from the device.
    Torka::SetLocalData(Torka::LocalDataSerializer::Load());
    mark = Mark();
    SendInvitation(false);
    EXPECT_EQ(CountSent("inviteteamplaybattle"), 1);
    EXPECT_EQ(CountSince(mark, GenericError()), 1);
    Advance(1);
    // The third friendly request, counting the one to FRIEND0002. It also shows that reloading
    // kept the old time and did not start the wait anew.
    SendInvitation(true);
    EXPECT_EQ(CountSent("invitefriendlybattle"), 3);
}

TEST_F(FriendInvitationTest, RequestErrorsShowTheirNotices)
{
    struct Case
    {
        Torka::E_FriendInviteBattle code;
        const char* key;  // nullptr: the generic error
    };
    const Case cases[] = {
        {Torka::E_FriendInviteBattle::Invalid, nullptr},
        {Torka::E_FriendInviteBattle::WrongRoom, nullptr},
        {Torka::E_FriendInviteBattle::WrongHash, "System.Message.InvitationBattleError_2"},
        {Torka::E_FriendInviteBattle::NotConnectedOnLobby, "System.Message.InvitationBattleError_2"},
        {Torka::E_FriendInviteBattle::AlreadyOnBattle, "System.Message.InvitationBattleError_1"},
    };
    OpenSocial();
    // All five cases invite the same friend without moving the clock. That works only because a
    // refusal by the server starts no cool-down; otherwise the second case would be stopped before
    // reaching its handler.
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int32_t>(c.code));
        server->SetHandler("InviteFriendlyBattle",
                           [&c](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
                               return TorkaServer::ErrorCodeReply(400, static_cast<int32_t>(c.code));
                           });
        const std::size_t mark = Mark();
        FriendTab::InviteBattle(true, "FRIEND0001", "[ff0000]Red[-]");
        RunUntilIdle();
        // The name looks like markup, so the notice must hold it escaped for the player to see the
        // brackets as typed.
        const std::string expected =
            c.key == nullptr ? GenericError()
                             : Notice(Invitation(c.key, Host::Label::EscapeMarkup("[ff0000]Red[-]")));
        EXPECT_EQ(CountSince(mark, expected), 1);
        // A refused invitation starts no cool-down.
        EXPECT_EQ(Torka::GetLocalData()->InvitationSendTime.count("FRIEND0001"), 0u);
    }
}

TEST_F(FriendInvitationTest, TheMedalSoundsOnlyForTheFirstLiveInvitationAndExpiredOnesGo)
{
    OpenSocial();
    ASSERT_EQ(Friends().InviteItems().size(), 2u);
    sounds.clear();
    Invite("FRIEND0001", "[b]Bold[/b]", 11, true);
    EXPECT_EQ(Medals(), 1);
    EXPECT_EQ(Message(0),
              Invitation("Social.Friend.InvitationNormal", Host::Label::EscapeMarkup("[b]Bold[/b]")));
    // The first invitation is still live, so the second fills the next slot without the sound.
    Invite("FRIEND0002", "Second", 22, false);
    EXPECT_EQ(Medals(), 1);
    EXPECT_TRUE(Shown(1));
    EXPECT_EQ(Message(1), Invitation("Social.Friend.Invitation2vs2", "Second"));
    EXPECT_EQ(ValidCount(), 2);

    // Both outlive battleInvitationTime (30 s): a new one takes a slot, the old ones are not counted.
    Advance(31);
    EXPECT_EQ(ValidCount(), 0);
    // With no live invitation left this one counts as the first again: the medal sounds a second
    // time, it takes slot 0, and slot 1 is cleared of the expired one.
    Invite("FRIEND0003", "Third", 33, true);
    EXPECT_EQ(Medals(), 2);
    EXPECT_EQ(ValidCount(), 1);
    EXPECT_EQ(Friends().InviteItems()[0].Invitation.EnterKey, 33);
    EXPECT_TRUE(Shown(0));
    EXPECT_FALSE(Shown(1));
}

TEST_F(FriendInvitationTest, RefusingSendsNothingAndRefillsTheSlot)
{
    OpenSocial();
    Invite("FRIEND0001", "One", 11, true);
    Invite("FRIEND0002", "Two", 22, true);
    // The total of all requests is compared, so a refusal sent under any name would be noticed.
    const std::size_t before = server->Requests().size();
    Press(0, "RejectInvite");
    EXPECT_EQ(server->Requests().size(), before);
    EXPECT_EQ(ValidCount(), 1);
    // The second invitation moves up from slot 1 into the freed slot 0.
    EXPECT_EQ(Friends().InviteItems()[0].Invitation.EnterKey, 22);
    EXPECT_FALSE(Shown(1));
}

TEST_F(FriendInvitationTest, AcceptingWhileLobbyActionsWaitIsRefusedAndKeepsTheInvitation)
{
    OpenSocial();
    Invite("FRIEND0001", "Host", 777, true);
    Invite("FRIEND0002", "Party", 888, false);
    Torka::LobbyMotion* motion = Torka::GetLobbyMotion();
    ASSERT_NE(motion, nullptr);
    // The first action runs and never ends: the second waits in the queue.
    motion->QueueAction([](std::shared_ptr<Torka::LobbyMotion::Context>) {});
    // One action alone would be running and not waiting, so it takes two for HaveQueuedMotion to
    // be true.
    motion->QueueAction([](std::shared_ptr<Torka::LobbyMotion::Context>) {});
    ASSERT_TRUE(motion->HaveQueuedMotion());
    const std::size_t mark = Mark();
    Press(0, "AcceptInvite");
    EXPECT_EQ(CountSince(mark, GenericError()), 1);
    EXPECT_EQ(CountSent("enterfriendlymatch"), 0);
    EXPECT_EQ(ValidCount(), 2);

    motion->Reset();
    Press(0, "AcceptInvite");
    EXPECT_EQ(CountSent("enterfriendlymatch"), 1);
    const Torka::FriendlyMatchPopupUI* room = Torka::FriendlyMatchPopupUI::Current();
    ASSERT_NE(room, nullptr);
    EXPECT_FALSE(room->IsHost());
    // The key is that of the server's reply, not the 777 the invitation carried.
    EXPECT_EQ(room->EnterKey(), 54321);
    // An accepted invitation is marked expired but keeps its slot, unlike a refused one. The party
    // invitation therefore stays in slot 1, where the next press finds it.
    EXPECT_TRUE(Friends().InviteItems()[0].IsExpired(Now()));

    Press(1, "AcceptInvite");
    EXPECT_EQ(CountSent("teamplayroom"), 1);
    // A party invitation goes to the room with its own code, with no enter request in between.
    EXPECT_EQ(LastSentEnterCode(), 888);
    EXPECT_EQ(ValidCount(), 0);
}

TEST_F(FriendInvitationTest, ARaisedSlotCountFillsOnlyTheSlotsMadeAndLosesNoInvitation)
{
    OpenSocial();
    ASSERT_EQ(Friends().InviteItems().size(), 2u);
    // Raised after the tab has made its two slots, so the limit and the number of slots now
    // differ.
    Torka::GetGameData()->FriendData->invitationMessageMax = 4;
    Invite("FRIEND0001", "One", 11, true);
    Invite("FRIEND0002", "Two", 22, true);
    Invite("FRIEND0003", "Three", 33, true);
    // Refilling must stop at the slots that exist and not run up to the new limit of 4.
    Friends().OnAccountUpdated();
    EXPECT_EQ(Friends().InviteItems().size(), 2u);
    EXPECT_TRUE(Shown(0));
    EXPECT_TRUE(Shown(1));
    // The third waits in the store and shows once a slot is free.
    Press(0, "RejectInvite");
    // Refusing 11 moves 22 into slot 0 and brings 33 out of the store into slot 1, so arrival
    // order is kept.
    EXPECT_EQ(Friends().InviteItems()[0].Invitation.EnterKey, 22);
    EXPECT_EQ(Friends().InviteItems()[1].Invitation.EnterKey, 33);
}

}  // namespace
}  // namespace TorkaTest
