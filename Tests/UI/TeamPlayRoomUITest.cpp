// The 2v2 launch popup and party room over the battle tab: the room request ("TeamPlayRoom") answered by
// the test's server, the party gateway's datagrams caught by a UDP peer of the test, the pushes given to
// the screen as the gateway gives them, time stepped by hand.
#include "UI/BattleTabFixture.h"

#include "Externals/OstrelLib/LBufferStream.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Host/UIWidgets.h"
#include "Scripts/Room/ClientPartyGateway.h"
#include "Scripts/Share/BattleDatasheet.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/PartyRoomData.h"
#include "Scripts/Share/RoomWire.h"
#include "Scripts/Share/SharedConst.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/UI/LobbyMotion.h"
#include "Scripts/UI/TeamPlayLaunchUI.h"
#include "Scripts/UI/TeamPlayRoomUI.h"
#include "System/UdpPeer.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::PartyMember;
using Torka::TeamPlayRoomUI;

// The tests act as server, gateway and partner around the launch popup and the party room screen.
// A room request reaches the handler set in SetUp, which records it and answers with `room` or
// with `refusal`; the screen's datagrams arrive at `peer`, where Sent decodes them; pushes are
// direct calls of the screen's On methods. Enter is the usual start and fills `room` before the
// request goes out. Sent empties the socket, so each call reports only what came since the last
// one, and tests also call it just to drop traffic they do not check.
constexpr int32_t kRoomCode = 54321;
constexpr int32_t kReadyIndex = 3;
const std::string kMe = "PLAYERA001";
const std::string kPartner = "PARTNER001";

class TeamPlayRoomUITest : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        // The base class has to run first, since the handler below is set on the server it
        // provides.
        BattleTabFixture::SetUp();
        time = std::make_shared<OstrelLib::LFixedTimeSource>(OstrelLib::DateTime(2026, 5, 2, 12, 0, 0));
        OstrelLib::LDateTime::SetTimeSource(time);
        ASSERT_TRUE(UseProjectStrings());
        auto friendData = std::make_shared<Torka::FriendData>();
        friendData->battleInvitationTime = 30;
        Torka::GetGameData()->FriendData = friendData;
        server->SetHandler("TeamPlayRoom",
                           [this](const TorkaServer::ServedRequest& request, const TorkaServer::Session*) {
                               // Recorded before the refusal is looked at, so refused requests are
                               // counted too.
                               requests.push_back(TorkaServer::ReadRecord<Torka::C_TeamPlayRoom>(request));
                               // Tests whether a code is set, not its value, so a refusal with
                               // code 0 is still a refusal.
                               if (refusal)
                                   return TorkaServer::ErrorCodeReply(400, *refusal);
                               Torka::S_TeamPlayRoom reply;
                               // `room` is read when the request arrives, so a test can shape the
                               // answer until then, and later changes by the screen do not reach
                               // the fixture's record.
                               reply.RoomData = std::make_shared<Torka::PartyRoomData>(room);
                               return TorkaServer::RecordReply(reply);
                           });
        OpenLobby();
        // Has to follow OpenLobby and come before a test enters a room, so that the room's
        // datagrams go to the test's peer from the first one on.
        Torka::Room()->UdpSocket()->SetServerHost(peer.Addr(), 0);
        room.EnterCode = kRoomCode;
        room.HostId = kMe;
        room.ReadyIndex = kReadyIndex;
    }
    void TearDown() override
    {
        // The base teardown still runs on the test's clock. The time source is static, so it is
        // given up afterwards to keep it from reaching later tests.
        BattleTabFixture::TearDown();
        OstrelLib::LDateTime::SetTimeSource(nullptr);
    }

    // The member the account makes with a commander, as the server would store it.
    static PartyMember Member(const std::string& id, const std::string& category, int32_t readyIndex = 0)
    {
        PartyMember member;
        member.AccountId = id;
        member.Name = id == kMe ? "Tester" : "Partner";
        member.FactionLevel = 3;
        // The wire record carries the commander's index, not its name. at() throws for a category
        // the fixture did not register.
        member.CmdrIndex = Torka::GetGameData()->BattleDatasheet->CmdrCategoryData.at(category)->_index;
        // 0 means not ready. A member counts as ready when this number matches the room's own
        // ready index, 3 in these tests.
        member.ReadyIndex = readyIndex;
        return member;
    }
    // The room screen with the server's reply of `members` (the host kMe unless given).
    TeamPlayRoomUI* Enter(std::vector<PartyMember> members, const std::string& host = kMe)
    {
        room.HostId = host;
        // Case tables enter a room several times in one test, so members of the case before have
        // to go first.
        room.Members.clear();
        for (const PartyMember& member : members)
            room.Members[member.AccountId] = member;
        TeamPlayRoomUI* screen = TeamPlayRoomUI::Open();
        EXPECT_NE(screen, nullptr);
        screen->CreateRoom();
        RunUntilIdle();
        Sent();  // the first ping
        // Asks for the current screen again instead of returning the opened one, so a room that
        // closed itself on the reply gives null.
        return TeamPlayRoomUI::Current();
    }
    // Seconds of play: the stopwatch and the frames together, in steps of 0.05 s.
    void Step(double seconds)
    {
        // The small margin absorbs rounding: ten additions of 0.05 end just below 0.5, and without
        // it Step(0.5) would run an eleventh step.
        for (double done = 0; done < seconds - 1e-9; done += 0.05) {
            // The clock moves before the frame, so code run in that frame sees the new time. Both
            // have to move together, as the screen's timing may follow either one.
            time->Advance(
                static_cast<int64_t>(0.05 * static_cast<double>(OstrelLib::DateTime::TicksPerSecond)));
            Frames(1, 0.05f);
        }
    }
    // The party datagrams sent since the last look, pings left out: "member N" (a member record with its
    // ready index), "check N", "exit", "update".
    std::vector<std::string> Sent()
    {
        std::vector<std::string> all;
        while (auto bytes = peer.Receive(50)) {
            OstrelLib::LBufferStream r(*bytes);
            // Match-making shares the socket, so the leading room id decides whether a datagram
            // belongs to the party gateway.
            if (r.ReadUInt16() != Torka::StaticRoomId::PartyGateway)
                continue;  // match-making's own
            EXPECT_EQ(r.ReadInt(), kRoomCode);
            // A read whose result is dropped still moves the stream on. The header order is room
            // id, room code, a ten-character string, the command and an int, followed by the
            // command's own data.
            r.ReadAsciiString(10);
            const auto cmd = static_cast<Torka::PartyCmd>(r.ReadInt8());
            r.ReadInt();
            // A command that matches none of these branches, such as a ping, is left out of the
            // list.
            if (cmd == Torka::PartyCmd::C_UpdateMember)
                all.push_back("member " +
                              std::to_string(Torka::PartySerializer::ReadPartyMember(r).ReadyIndex));
            else if (cmd == Torka::PartyCmd::C_Ready)
                all.push_back("check " + std::to_string(r.ReadUInt16()));
            else if (cmd == Torka::PartyCmd::C_ExitRoom)
                all.push_back("exit");
            else if (cmd == Torka::PartyCmd::C_RequestUpdate)
                all.push_back("update");
        }
        return all;
    }
    static Nimbra::NimbraValue::Storage Key(const TeamPlayRoomUI& screen, const std::string& key,
                                            const char* block = nullptr)
    {
        const Nimbra::NimbraDatayard* node =
            block != nullptr ? screen.Datayard()->FindDatayard(block) : screen.Datayard();
        return node->Get(key).Value();
    }
    static Nimbra::NimbraValue::Storage Of(Nimbra::NimbraValue value) { return value.Value(); }
    static std::string Text(const std::string& key) { return Torka::String()->Get(key); }
    // Compares the whole recorded line including its "[fail]" ending, so the same text shown in
    // another style does not count.
    static bool Notified(const std::string& key) { return Recorded("ShowNotify: " + Text(key) + " [fail]"); }
    static bool Joined(int32_t code = kRoomCode) { return Torka::Room()->PartyGateway()->IsJoined(code); }

    std::shared_ptr<OstrelLib::LFixedTimeSource> time;
    Torka::PartyRoomData room;
    std::vector<Torka::C_TeamPlayRoom> requests;
    // Empty means the request succeeds. Once set, it stays for the rest of the test.
    std::optional<int32_t> refusal;
    UdpPeer peer;
};

// ---- The launch popup

TEST_F(TeamPlayRoomUITest, TheLaunchPopupJoinsOnlyCodesFromTenThousandTo99999)
{
    struct Case
    {
        const char* typed;
        bool joins;
    };
    // 9999 and 100000 lie one outside the range on either side, while 10000 and 99999 are its ends
    // and must be accepted. "12a45" has the right length but is not a number.
    for (const Case c : {Case{"9999", false}, Case{"100000", false}, Case{"12a45", false}, Case{"", false},
                         Case{"10000", true}, Case{"99999", true}}) {
        SCOPED_TRACE(c.typed);
        // Clears the recorded calls, so a notice found below belongs to this case.
        Torka::LobbyShell::Reset();
        requests.clear();
        Torka::TeamPlayLaunchUI* popup = Torka::TeamPlayLaunchUI::Show(lobby->Datayard());
        ASSERT_NE(popup, nullptr);
        // The picture may differ from one popup to the next, so only its range is checked.
        const auto picture = std::get<int32_t>(Of(popup->Datayard()->Get("RandImg")));
        EXPECT_GE(picture, 1);
        EXPECT_LE(picture, 9);
        ASSERT_NE(popup->CodeInput(), nullptr);
        popup->CodeInput()->SetValue(c.typed);
        popup->CodeInput()->Submit();  // the input's submit joins as the button does
        RunUntilIdle();
        EXPECT_EQ(Notified("System.Message.FriendlyBattleError_3"), !c.joins);
        EXPECT_EQ(popup->IsClosing(), c.joins) << "a refused code keeps the popup";
        ASSERT_EQ(requests.size(), c.joins ? 1u : 0u) << "no request for a refused code";
        if (c.joins) {
            // The handler answers with room 54321 whatever was typed, so the code is checked on
            // the request and not on the joined room.
            EXPECT_EQ(requests[0].EnterCode, std::stoi(c.typed));
            ASSERT_NE(TeamPlayRoomUI::Current(), nullptr);
            TeamPlayRoomUI::Current()->Close(true);
        } else {
            popup->Close(true);
        }
        // Gives the closing layers time to go before the next case opens its own.
        Frames(10);
    }
}

TEST_F(TeamPlayRoomUITest, TheBattleTabs2v2ButtonOpensThePopupWhoseQuickMatchEntersMatchMakingAlone)
{
    // The data is put in place after SetUp has opened the lobby, so the button has to read it when
    // pressed.
    auto teamPlay = std::make_shared<Torka::TeamPlayData>();
    teamPlay->contentStatus = Torka::ContentStatus::show;
    Torka::GetGameData()->BattleDatasheet->TeamPlayData = teamPlay;
    std::vector<Nimbra::NimbraValue> none;
    tab->Datayard()->Get("StartBattle_2vs2").AsCallable()->Invoke(none);
    Torka::TeamPlayLaunchUI* popup = manager->GetLayer<Torka::TeamPlayLaunchUI>();
    ASSERT_NE(popup, nullptr);
    popup->OnQuickMatchButton();
    RunUntilIdle();
    EXPECT_TRUE(popup->IsClosing());
    const auto served = server->Requests();
    ASSERT_FALSE(served.empty());
    EXPECT_EQ(served.back().Path, "entermatch");
    // Quick match and party use the same request; the code tells them apart. A party's entry
    // carries its room code instead, as the ready test shows.
    EXPECT_EQ(OstrelLib::LJson::FromJson<Torka::C_EnterMatch>(served.back().Json).TeamPlayCode,
              Torka::SharedConst::QuickMatchCode);
    EXPECT_TRUE(requests.empty()) << "no party room";
}

TEST_F(TeamPlayRoomUITest, CreatingAsksForANewRoomAndTheRoomShowsTheCodeAndThePlayerFirst)
{
    // The partner is the host here, so seeing the player as Player1 shows that the first place
    // goes to the own account and not to the host.
    TeamPlayRoomUI* screen = Enter({Member(kPartner, "US_Cmdr2"), Member(kMe, "US_Cmdr")}, kPartner);
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(requests.size(), 1u);
    // The request carries only the marker for a new room. The real code, 54321, is learned from
    // the reply.
    EXPECT_EQ(requests[0].EnterCode, Torka::SharedConst::NewRoomCode);
    EXPECT_EQ(requests[0].CmdrCategory, "US_Cmdr");
    EXPECT_TRUE(Joined());
    EXPECT_EQ(Key(*screen, "EnterCode"), Of(std::string("Room key: 54321")));
    EXPECT_EQ(Key(*screen, "IsHost"), Of(false));
    EXPECT_EQ(Key(*screen, "HaveCode"), Of(true));
    EXPECT_EQ(Key(*screen, "Name", "Player1"), Of(std::string("Tester")));
    EXPECT_EQ(Key(*screen, "Category", "Player1"), Of(std::string("US_Cmdr")));
    EXPECT_EQ(Key(*screen, "Name", "Player2"), Of(std::string("Partner")));
    EXPECT_EQ(Key(*screen, "CorpsName", "Player2"), Of(Text("Corps.Text.NoCorps")));
    EXPECT_EQ(Key(*screen, "IsJoined", "Player2"), Of(true));

    // Another player's name reaches the label as plain text.
    PartyMember renamed = Member(kPartner, "US_Cmdr2");
    renamed.Name = "[ff0000]Red";
    screen->OnMemberUpdate(renamed);
    // The first check ties the name to the label's own escaping. The second pins the exact result,
    // so a change in that escaping is noticed as well.
    EXPECT_EQ(Key(*screen, "Name", "Player2"), Of(Host::Label::EscapeMarkup("[ff0000]Red")));
    EXPECT_EQ(Key(*screen, "Name", "Player2"), Of(std::string("[[]ff0000]Red")));
}

TEST_F(TeamPlayRoomUITest, ARefusedRoomRequestShowsItsNoticeAndClosesTheRoom)
{
    struct Case
    {
        int32_t error;
        const char* notice;  // none: the generic error
    };
    // Error codes and notice numbers differ: 2 shows the text ending in 4 and 1 the text ending in
    // 3. Code 0 has no text of its own and falls back to the generic error.
    for (const Case c : {Case{2, "System.Message.FriendlyBattleError_4"},
                         Case{1, "System.Message.FriendlyBattleError_3"}, Case{0, nullptr}}) {
        SCOPED_TRACE(c.error);
        Torka::LobbyShell::Reset();
        refusal = c.error;
        TeamPlayRoomUI* screen = TeamPlayRoomUI::Open();
        screen->JoinRoom(kRoomCode, false);
        RunUntilIdle();
        if (c.notice != nullptr)
            EXPECT_TRUE(Notified(c.notice));
        else
            EXPECT_TRUE(RecordedPrefix("ShowGenericError"));
        EXPECT_EQ(TeamPlayRoomUI::Current(), nullptr);
        EXPECT_FALSE(Joined());
        Frames(10);
    }
}

// ---- Ready and start

TEST_F(TeamPlayRoomUITest, ASecondReadyPressWithinASecondIsIgnoredAndThePollRunsEveryHalfSecondUntilTheStart)
{
    // The player is a guest here, because a host's press has to pass further checks before
    // anything is sent.
    TeamPlayRoomUI* screen = Enter({Member(kPartner, "US_Cmdr2"), Member(kMe, "US_Cmdr")}, kPartner);
    ASSERT_NE(screen, nullptr);
    screen->OnReadyToBattleButton();
    // A press sends the member record with the room's index and the first check at once, without
    // waiting for the half-second poll.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"member 3", "check 3"}));
    screen->OnMemberUpdate(Member(kMe, "US_Cmdr", kReadyIndex));  // the server's echo
    EXPECT_EQ(Key(*screen, "IamReady"), Of(true));

    const std::size_t soundsBefore = sounds.size();
    Step(0.3);
    screen->OnReadyToBattleButton();  // 0.3 s after: no toggle, no sound
    EXPECT_EQ(sounds.size(), soundsBefore);
    // This ends 1.7 s after the press, clear of the polls at 1.5 s and 2.0 s. Had the second press
    // toggled readiness, a "member 0" would stand in the list.
    Step(1.4);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"check 3", "check 3", "check 3"}))
        << "only the poll, at 0.5, 1.0 and 1.5 s";

    // Moves on to 2.2 s, and the poll sent at 2.0 s is dropped, so anything found after the start
    // would be a new one.
    Step(0.5);
    Sent();
    // The push carries the next index, 4, which the room has to take over.
    screen->OnBattleStart(kReadyIndex + 1);
    RunUntilIdle();
    EXPECT_EQ(screen->RoomData().ReadyIndex, kReadyIndex + 1);
    EXPECT_FALSE(screen->ReadyRoutineRunning());
    Step(1.0);
    EXPECT_TRUE(Sent().empty()) << "no poll after the battle start";
    const auto served = server->Requests();
    ASSERT_FALSE(served.empty());
    const auto entry = OstrelLib::LJson::FromJson<Torka::C_EnterMatch>(served.back().Json);
    EXPECT_EQ(served.back().Path, "entermatch");
    EXPECT_EQ(entry.TeamPlayCode, kRoomCode);
    EXPECT_EQ(entry.CmdrCategory, "US_Cmdr");
    EXPECT_FALSE(screen->IsActive()) << "faded out while the battle runs";
}

TEST_F(TeamPlayRoomUITest, TheHostsReadyPressIsRefusedAloneThenWithAnUnreadyGuestThenAcrossAlliances)
{
    struct Case
    {
        std::vector<PartyMember> members;
        const char* notice;
    };
    // Each row passes one check more than the row before, which fixes their order: a partner is
    // present, the partner has the room's index 3 and not 0, and both commanders are on the same
    // side.
    const std::vector<Case> cases = {
        {{Member(kMe, "US_Cmdr")}, "System.Message.FriendlyBattleError_7"},
        {{Member(kMe, "US_Cmdr"), Member(kPartner, "US_Cmdr2", 0)}, "System.Message.FriendlyBattleError_11"},
        {{Member(kMe, "US_Cmdr"), Member(kPartner, "GE_Cmdr", kReadyIndex)}, "2v2.Text.Guide_Alliance"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        Torka::LobbyShell::Reset();
        TeamPlayRoomUI* screen = Enter(c.members);
        ASSERT_NE(screen, nullptr);
        // Puts more than the one second of the repeat guard before the press, so a refusal seen
        // here comes from the host's checks.
        Step(1.1);
        screen->OnReadyToBattleButton();
        EXPECT_TRUE(Notified(c.notice));
        EXPECT_TRUE(Sent().empty()) << "no member record, no poll";
        EXPECT_FALSE(screen->ReadyRoutineRunning());
        EXPECT_EQ(Key(*screen, "IamReady"), Of(false));
        screen->Close(true);
        Frames(5);
        // Closing the room sends an exit, which is dropped here so that it does not count in the
        // next case.
        Sent();
    }
}

TEST_F(TeamPlayRoomUITest, ADeckChangeSendsAnUnreadyRecordWhileThePollRunsOn)
{
    TeamPlayRoomUI* screen = Enter({Member(kPartner, "US_Cmdr2"), Member(kMe, "US_Cmdr")}, kPartner);
    ASSERT_NE(screen, nullptr);
    screen->OnReadyToBattleButton();
    // Drops the "member 3" and "check 3" of the press, leaving only what the deck change causes.
    Sent();
    screen->OnDeckApplied("US_Cmdr2", 1);
    // A new deck takes back the player's readiness, so the record goes out with 0 and no check is
    // sent along with it.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"member 0"}));
    EXPECT_EQ(screen->CmdrCategory(), "US_Cmdr2");
    EXPECT_EQ(screen->PresetIndex(), 1);
    // 0.7 s covers one poll, at 0.5 s. It still asks for 3, since the poll uses the room's index
    // and not the member's own, which is now 0.
    Step(0.7);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"check 3"}));
}

// ---- Pushes

TEST_F(TeamPlayRoomUITest, APartnerLeavingMakesThePushsHostAndClearsReadiness)
{
    // The reply already holds the player with index 3, so the screen starts out ready without a
    // press.
    TeamPlayRoomUI* screen =
        Enter({Member(kPartner, "US_Cmdr2"), Member(kMe, "US_Cmdr", kReadyIndex)}, kPartner);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(Key(*screen, "IamReady"), Of(true));
    // The stranger is also named as the new host, so the check below would fail if the host were
    // taken over without first finding the leaver in the room.
    screen->OnMemberLeave("NOBODY0001", "NOBODY0001");
    EXPECT_EQ(screen->RoomData().HostId, kPartner) << "a stranger's leave changes nothing";

    screen->OnMemberLeave(kPartner, kMe);
    EXPECT_TRUE(screen->IsHost());
    EXPECT_EQ(Key(*screen, "IsHost"), Of(true));
    EXPECT_EQ(Key(*screen, "IamReady"), Of(false));
    EXPECT_EQ(Key(*screen, "IsJoined", "Player2"), Of(false));
    // The stored record is reset along with the display, so an earlier agreement does not carry
    // over to the next partner.
    EXPECT_EQ(screen->RoomData().Members.at(kMe).ReadyIndex, 0);
}

TEST_F(TeamPlayRoomUITest, APushWithoutThePlayersOwnMemberShowsThePlayerFromTheAccountOrClosesTheRoom)
{
    TeamPlayRoomUI* screen = Enter({Member(kMe, "US_Cmdr"), Member(kPartner, "US_Cmdr2")});
    ASSERT_NE(screen, nullptr);
    // The push names the player as the one who left. The screen has to stay open and fill the
    // first place from the account, with the partner still second.
    screen->OnMemberLeave(kMe, kPartner);
    ASSERT_EQ(TeamPlayRoomUI::Current(), screen);
    ASSERT_EQ(screen->RelavantPlayers().size(), 2u);
    EXPECT_EQ(screen->RelavantPlayers()[0].AccountId, kMe);
    EXPECT_EQ(Key(*screen, "Name", "Player1"), Of(std::string("Tester")));
    EXPECT_EQ(Key(*screen, "Name", "Player2"), Of(std::string("Partner")));

    // Without the commander's faction the account makes no member: the generic error, the room left.
    Torka::GetAccount()->Factions.erase(Torka::Faction::US);
    screen->OnRoomUpdate(room);
    EXPECT_TRUE(RecordedPrefix("ShowGenericError"));
    EXPECT_EQ(TeamPlayRoomUI::Current(), nullptr);
    EXPECT_FALSE(Joined());
}

// ---- Leaving and coming back

TEST_F(TeamPlayRoomUITest, TheBackKeyAsksAndLeavesAsTheCloseButtonDoes)
{
    TeamPlayRoomUI* screen = Enter({Member(kMe, "US_Cmdr")});
    ASSERT_NE(screen, nullptr);
    manager->OnBackButton();
    ASSERT_NE(Torka::YesNoPopupUI::Top(), nullptr);
    EXPECT_TRUE(Joined()) << "nothing is left before the answer";
    ASSERT_TRUE(Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::Yes));
    // No frames run between the answer and these checks, so the exit has to be sent and the layer
    // gone within the press itself.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"exit"}));
    EXPECT_FALSE(Joined());
    EXPECT_EQ(TeamPlayRoomUI::Current(), nullptr);
}

TEST_F(TeamPlayRoomUITest, ARoomLayerGoneInAnyWayLeavesTheRoomAndHearsNoMorePushes)
{
    TeamPlayRoomUI* screen = Enter({Member(kMe, "US_Cmdr")});
    ASSERT_NE(screen, nullptr);
    // Closes the layer from outside, past the room's own close button and its question, so the
    // exit has to come from the layer's going away.
    manager->CloseOpenNormalLayers(lobby, true);
    Frames(5);
    EXPECT_EQ(Sent(), (std::vector<std::string>{"exit"}));
    EXPECT_FALSE(Joined());
}

TEST_F(TeamPlayRoomUITest, AfterABattleTheRoomComesBackThroughTheLobbyQueueAfterEarlierActions)
{
    TeamPlayRoomUI* screen = Enter({Member(kMe, "US_Cmdr")});
    ASSERT_NE(screen, nullptr);
    // Fading out only hides the screen: the room is not left, so the same pointer is used after
    // the battle.
    TeamPlayRoomUI::FadeOut();
    Step(0.5);
    ASSERT_FALSE(screen->IsActive());

    std::shared_ptr<Torka::LobbyMotion::Context> earlier;
    // The action keeps its context without finishing, which holds the queue until Done is called
    // on it below.
    Torka::GetLobbyMotion()->QueueAction(
        [&earlier](std::shared_ptr<Torka::LobbyMotion::Context> ctx) { earlier = std::move(ctx); });
    Torka::MatchUIHandler::Screens()->TeamPlayRoomFadeIn();
    // The wait is longer than the 0.2 s that suffice once the queue is free, so the screen is
    // still hidden because of the queue and not for lack of time.
    Step(0.5);
    EXPECT_FALSE(screen->IsActive()) << "the earlier action runs first";
    EXPECT_TRUE(Sent().empty());
    ASSERT_NE(earlier, nullptr);
    earlier->Done();
    Step(0.2);
    EXPECT_TRUE(screen->IsActive());
    // On its return the room asks for its present state, because members may have changed while it
    // was hidden.
    EXPECT_EQ(Sent(), (std::vector<std::string>{"update"}));
}

TEST_F(TeamPlayRoomUITest, TheInvitationWaitEndsSilentlyOnAJoinElseSaysDeclinedAfterTheInvitationTimeAndFive)
{
    for (const bool partnerJoins : {true, false}) {
        SCOPED_TRACE(partnerJoins);
        Torka::LobbyShell::Reset();
        TeamPlayRoomUI* screen = Enter({Member(kMe, "US_Cmdr")});
        ASSERT_NE(screen, nullptr);
        // The wait lasts the invitation time of 30 s set in SetUp plus 5 s, so it ends at 35 s.
        screen->StartWaitingInvitation();
        Step(3.0);
        if (partnerJoins)
            screen->OnMemberUpdate(Member(kPartner, "US_Cmdr2"));
        // 3.0 and 31.5 s make 34.5 s, just before the end, and the next second passes it at 35.5
        // s. Where the partner joined at 3 s, neither moment may bring a notice.
        Step(31.5);
        EXPECT_FALSE(Notified("Social.Message.InvitationDecline")) << "34.5 s";
        Step(1.0);
        EXPECT_EQ(Notified("Social.Message.InvitationDecline"), !partnerJoins) << "35.5 s";
        EXPECT_FALSE(screen->WaitingInvitation());
        EXPECT_EQ(TeamPlayRoomUI::Current(), screen) << "the room stays open";
        screen->Close(true);
        Frames(5);
        Sent();
    }
}

// ---- Sharing the code

TEST_F(TeamPlayRoomUITest, SharingTheCodeNeedsAnEmptyRoomAndACorps)
{
    TeamPlayRoomUI* screen = Enter({Member(kMe, "US_Cmdr")});
    ASSERT_NE(screen, nullptr);
    screen->OnShareBattleCode();
    EXPECT_TRUE(Notified("Replay.CombatResult.CorpsNotJoin"));
    screen->OnMemberUpdate(Member(kPartner, "US_Cmdr2"));
    screen->OnShareBattleCode();
    // The account still has no corps, yet the notice is now a different one, so the check for a
    // second member comes before the one for a corps.
    EXPECT_TRUE(Notified("FriendlyBattle.Text.FriendlyBattleError_12"));
}

}  // namespace
}  // namespace TorkaTest
