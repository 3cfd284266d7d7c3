// The friendly battle entry pop-up and the friendly room screen: the key's checks, readiness and the
// host's start, the host's settings and their revert, the levels under same level, sharing the key and
// the inviter's wait.
#include "UI/Social/SocialTabFixture.h"

#include "Externals/OstrelLib/LBufferStream.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/UIWidgets.h"
#include "Scripts/Room/ClientFriendlyMatchRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataEnums.h"
#include "Scripts/Share/RoomWire.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/System/ServerComm.h"
#include "Scripts/UI/ExhibitionPopupUI.h"
#include "Scripts/UI/FriendlyMatchPopupUI.h"
#include "Scripts/UI/LobbyPopups.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::Faction;
using Torka::FriendlyMatchPopupUI;

// Drives the friendly match entry pop-up and the room screen through the keys they publish,
// against a scripted server, and checks what was sent, shown and notified. SetUp gives the
// commands default replies and records the enter requests that go out. A test opens the room with
// OpenRoom, brings an opponent in with Join and presses buttons with Press, which returns only
// once the work it started has settled. Expectations then compare CountSent, Shown and CountSince,
// the last counting from a Mark taken before the action. Answer replaces a command's reply when a
// refusal is wanted.
class FriendlyMatchPopupUITest : public SocialTabFixture
{
protected:
    void SetUp() override
    {
        SocialTabFixture::SetUp();
        // A new MatchCommonData for each test, so a flag one test writes, such as
        // allianceUnionMatch, does not carry over into the next.
        auto common = std::make_shared<Torka::MatchCommonData>();
        Torka::GetGameData()->MatchCommonData = common;
        for (const char* command : {"ModifyFriendlyMatchSetting", "ReadyForFriendlyMatch",
                                    "StartFriendlyMatch", "QuitFriendlyMatch"})
            Answer(command, std::nullopt);
        // The reply names key 12345 whatever key was asked for, so a test can tell the server's
        // key from the typed one.
        server->SetHandler("EnterFriendlyMatch",
                           [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
                               Torka::S_EnterFriendlyMatch reply;
                               reply.EnterKey = 12345;
                               return TorkaServer::RecordReply(reply);
                           });
        // The listener captures this, so its token is kept and TearDown removes it before the
        // fixture goes away.
        mSendToken =
            Torka::ServerComm::OnSending().Add([this](const std::string& path, const std::any& request) {
                // SentRecord gives null for a request of another type, which leaves just the enter
                // requests in the list.
                if (const auto* enter = Torka::ServerComm::SentRecord<Torka::C_EnterFriendlyMatch>(request))
                    enters.push_back(*enter);
                (void)path;
            });
    }
    void TearDown() override
    {
        Torka::ServerComm::OnSending().Remove(mSendToken);
        SocialTabFixture::TearDown();
    }
    // The command answers an empty reply, or the error code.
    void Answer(const std::string& command, std::optional<int32_t> error)
    {
        server->SetHandler(command, [error](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
            if (error)
                return TorkaServer::ErrorCodeReply(400, *error);
            return TorkaServer::RecordReply(Torka::S_ModifyFriendlyMatch{});
        });
    }
    // The room screen over the lobby, entered under key 12345.
    FriendlyMatchPopupUI& OpenRoom(bool isHost)
    {
        // A test may open several rooms in turn; they share the lobby that the first call opened.
        if (lobby == nullptr)
            OpenLobby();
        // The player is US in every room opened here, which the alliance cases and the level
        // expectations count on.
        FriendlyMatchPopupUI* room = FriendlyMatchPopupUI::Show(isHost, Faction::US);
        EXPECT_NE(room, nullptr);
        room->Enter(12345);
        return *room;
    }
    void Join(FriendlyMatchPopupUI& room, Faction faction, bool ready, bool sameLevel = true)
    {
        // The markup in the name, the empty corps and level 7 are what the same level test later
        // looks for; readiness, faction and the same level flag vary by caller.
        room.SetEnemyInfo("[i]Rival[/i]", "", 7, ready, faction, false, sameLevel, "normal");
    }
    void Press(FriendlyMatchPopupUI& room, const char* action)
    {
        std::vector<Nimbra::NimbraValue> none;
        room.Datayard()->Get(action).AsCallable()->Invoke(none);
        // Waits for the request and its reply to be handled, so callers can check the result on
        // the next line.
        RunUntilIdle();
    }
    static Nimbra::NimbraValue::Storage Shown(const FriendlyMatchPopupUI& room, const char* key)
    {
        return Of(room.Datayard()->Get(key));
    }
    static std::string SystemNotice(const std::string& name)
    {
        return Notice(Text("System.Message." + name));
    }

    std::vector<Torka::C_EnterFriendlyMatch> enters;

private:
    uint64_t mSendToken = 0;
};

// Four and six characters give the key error. Five letters pass the length check but read as no
// number, so neither a notice nor a request follows. The spaces around 54321 are dropped before
// the length counts: seven characters typed, five used.
TEST_F(FriendlyMatchPopupUITest, OnlyFiveCharacterKeysThatReadAsNumbersEnter)
{
    struct Case
    {
        const char* typed;
        bool keyError;
        std::optional<int32_t> entered;
    };
    // The accepted key comes last because it leaves the room screen open in place of the entry
    // pop-up.
    const Case cases[] = {
        {"1234", true, std::nullopt},
        {"123456", true, std::nullopt},
        {"abcde", false, std::nullopt},
        {" 54321 ", false, 54321},
    };
    OpenLobby();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        std::vector<Nimbra::NimbraValue> none;
        tab->Datayard()->Get("OpenExhibition").AsCallable()->Invoke(none);
        Torka::ExhibitionPopupUI* popup = Torka::ExhibitionPopupUI::Current();
        ASSERT_NE(popup, nullptr);
        auto* key =
            Nimbra::NimbraTagFindExt::FindNimbraTag<Host::Label>(popup->Owner(), "FrendlyBattleEnterKey");
        ASSERT_NE(key, nullptr);
        key->Text = c.typed;
        const std::size_t mark = Mark();
        enters.clear();
        popup->Datayard()->Get("JoinFriendlyBattle").AsCallable()->Invoke(none);
        RunUntilIdle();
        EXPECT_EQ(CountSince(mark, SystemNotice("FriendlyBattleError_3")), c.keyError ? 1 : 0);
        // Fatal on a mismatch, since enters[0] is read below.
        ASSERT_EQ(enters.size(), c.entered ? 1u : 0u);
        if (!c.entered) {
            popup->Close(true);
            continue;
        }
        EXPECT_EQ(enters[0].EnterKey, *c.entered);
        EXPECT_FALSE(enters[0].CreateNew);
        EXPECT_EQ(enters[0].Faction, Faction::US);
        // The room screen took the key; the entry pop-up closed.
        EXPECT_EQ(Torka::ExhibitionPopupUI::Current(), nullptr);
        ASSERT_NE(FriendlyMatchPopupUI::Current(), nullptr);
        // The screen holds the key from the reply, 12345, and not the typed 54321.
        EXPECT_EQ(FriendlyMatchPopupUI::Current()->EnterKey(), 12345);
        EXPECT_FALSE(FriendlyMatchPopupUI::Current()->IsHost());
    }
}

// With no opponent a press sends nothing. Once one has joined, the first press sends a request, a
// second at once is ignored and keeps the guest ready, and after one second the press goes out as
// the second request.
TEST_F(FriendlyMatchPopupUITest, AGuestUnreadyingWithinASecondStaysReadyWithoutARequest)
{
    FriendlyMatchPopupUI& room = OpenRoom(false);
    Press(room, "ReadyToBattle");
    EXPECT_EQ(CountSent("readyforfriendlymatch"), 0);
    Join(room, Faction::GE, false);
    Press(room, "ReadyToBattle");
    EXPECT_EQ(CountSent("readyforfriendlymatch"), 1);
    EXPECT_TRUE(room.IsReady());
    Press(room, "ReadyToBattle");
    EXPECT_EQ(CountSent("readyforfriendlymatch"), 1);
    EXPECT_EQ(Shown(room, "IsReady"), Of(true));
    Advance(1);
    Press(room, "ReadyToBattle");
    EXPECT_EQ(CountSent("readyforfriendlymatch"), 2);
    EXPECT_FALSE(room.IsReady());
    // A refused ready shows the old state again.
    Answer("ReadyForFriendlyMatch", static_cast<int32_t>(Torka::E_FriendlyMatch::Unknown));
    Press(room, "ReadyToBattle");
    EXPECT_EQ(Shown(room, "IsReady"), Of(false));
    EXPECT_FALSE(room.IsReady());
}

TEST_F(FriendlyMatchPopupUITest, SettingsAreTheHostsAndFrozenOnceTheOpponentIsReady)
{
    FriendlyMatchPopupUI& guest = OpenRoom(false);
    std::size_t mark = Mark();
    Press(guest, "SetSameLevelSetting");
    Press(guest, "TotalWarModeButton");
    EXPECT_EQ(CountSince(mark, SystemNotice("FriendlyBattleError_9")), 2);
    EXPECT_EQ(CountSent("modifyfriendlymatchsetting"), 0);

    FriendlyMatchPopupUI& host = OpenRoom(true);
    Join(host, Faction::GE, false);
    mark = Mark();
    Press(host, "ReadyToBattle");
    // The ReadyToBattle key that readies a guest starts the match for a host, and is refused until
    // the opponent is ready.
    EXPECT_EQ(CountSince(mark, SystemNotice("FriendlyBattleError_11")), 1);
    EXPECT_EQ(CountSent("startfriendlymatch"), 0);
    Press(host, "TotalWarModeButton");
    EXPECT_EQ(CountSent("modifyfriendlymatchsetting"), 1);
    EXPECT_EQ(Shown(host, "TotalWarMode"), Of(true));
    host.SetEnemyReady(true);
    mark = Mark();
    Press(host, "SetSameLevelSetting");
    Press(host, "TotalWarModeButton");
    EXPECT_EQ(CountSince(mark, SystemNotice("FriendlyBattleError_13")), 2);
    // Still the one request from before: the opponent's readiness alone stopped the two later
    // presses.
    EXPECT_EQ(CountSent("modifyfriendlymatchsetting"), 1);
    EXPECT_TRUE(host.IsSameLevelBattle());
    Press(host, "ReadyToBattle");
    EXPECT_EQ(CountSent("startfriendlymatch"), 1);
}

// The player is US. With allianceUnionMatch off, SU is refused and GE may start; with it on, SU
// may start and US is refused.
TEST_F(FriendlyMatchPopupUITest, TheAllianceRuleDecidesWhichFactionsMayStart)
{
    struct Case
    {
        bool allianceUnionMatch;
        Faction enemy;
        bool starts;
    };
    const Case cases[] = {
        {false, Faction::SU, false},
        {false, Faction::GE, true},
        {true, Faction::SU, true},
        {true, Faction::US, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int32_t>(c.enemy) + (c.allianceUnionMatch ? 100 : 0));
        Torka::GetGameData()->MatchCommonData->allianceUnionMatch = c.allianceUnionMatch;
        FriendlyMatchPopupUI& host = OpenRoom(true);
        Join(host, c.enemy, true);
        const long before = CountSent("startfriendlymatch");
        const std::size_t mark = Mark();
        Press(host, "ReadyToBattle");
        EXPECT_EQ(CountSent("startfriendlymatch") - before, c.starts ? 1 : 0);
        EXPECT_EQ(CountSince(mark, SystemNotice("FriendlyBattleError_14")), c.starts ? 0 : 1);
    }
}

TEST_F(FriendlyMatchPopupUITest, SameLevelShowsTenOnBothSidesAndAFailedChangeTheRestoredLevels)
{
    // The player's US level is 3, the opponent's 7.
    FriendlyMatchPopupUI& guest = OpenRoom(false);
    Join(guest, Faction::GE, false, false);
    EXPECT_EQ(Shown(guest, "EnemyLevel"), Of(7));
    EXPECT_EQ(Shown(guest, "FactionLevel"), Of(3));
    EXPECT_EQ(Shown(guest, "EnemyName"), Of(Host::Label::EscapeMarkup("[i]Rival[/i]")));
    EXPECT_EQ(Shown(guest, "EnemyCorpsName"), Of(Text("Corps.Text.NoCorps")));
    // Ten is for display; the true levels 7 and 3 must be kept, as turning same level off brings
    // them back.
    guest.SetSameLevelUI(true);
    EXPECT_EQ(Shown(guest, "EnemyLevel"), Of(10));
    EXPECT_EQ(Shown(guest, "FactionLevel"), Of(10));
    EXPECT_EQ(Shown(guest, "SameLevelBattle"), Of(true));

    FriendlyMatchPopupUI& host = OpenRoom(true);
    // The host's own setting rules over what the push says.
    Join(host, Faction::GE, false, false);
    EXPECT_EQ(Shown(host, "EnemyLevel"), Of(10));
    EXPECT_EQ(Shown(host, "FactionLevel"), Of(10));
    Press(host, "SetSameLevelSetting");
    EXPECT_EQ(Shown(host, "EnemyLevel"), Of(7));
    EXPECT_EQ(Shown(host, "FactionLevel"), Of(3));
    // Equality shows that no mode bit besides friendly is left once same level is off.
    EXPECT_EQ(host.BattleMode(), static_cast<int32_t>(Torka::BattleModeBits::friendly));

    Answer("ModifyFriendlyMatchSetting", static_cast<int32_t>(Torka::E_FriendlyMatch::Unknown));
    const std::size_t mark = Mark();
    // This press tries to turn same level on again; the refusal brings back off and levels 7 and
    // 3.
    Press(host, "SetSameLevelSetting");
    EXPECT_EQ(CountSince(mark, GenericError()), 1);
    EXPECT_FALSE(host.IsSameLevelBattle());
    EXPECT_EQ(Shown(host, "SameLevelBattle"), Of(false));
    EXPECT_EQ(Shown(host, "EnemyLevel"), Of(7));
    EXPECT_EQ(Shown(host, "FactionLevel"), Of(3));
}

TEST_F(FriendlyMatchPopupUITest, SharingTheKeyWaitsFiveSecondsAndNotOnceTheOpponentJoined)
{
    Us().CorpsId = "CORPS00001";
    FriendlyMatchPopupUI& host = OpenRoom(true);
    ASSERT_EQ(Shown(host, "HaveCorps"), Of(true));
    std::size_t mark = Mark();
    Press(host, "ShareFriendlyBattleCode");
    EXPECT_EQ(CountSince(mark, "ShareInviteCode: 12345"), 1);
    Advance(5);
    Press(host, "ShareFriendlyBattleCode");
    // Still one share after exactly five seconds, so the wait includes that moment, though the
    // notify below shows for both presses.
    EXPECT_EQ(CountSince(mark, "ShareInviteCode: 12345"), 1);
    EXPECT_EQ(CountSince(mark, "ShowNotify: " + Text("FriendlyBattle.Text.ShareEnterCodeCorps")), 2);

    // Six seconds after the first share the wait is over, so the refusal below comes from the
    // joined opponent.
    Advance(1);
    Join(host, Faction::GE, false);
    mark = Mark();
    Press(host, "ShareFriendlyBattleCode");
    EXPECT_EQ(CountSince(mark, Notice(Text("FriendlyBattle.Text.FriendlyBattleError_12"))), 1);
    EXPECT_EQ(CountSince(mark, "ShareInviteCode"), 0);
}

TEST_F(FriendlyMatchPopupUITest, WithoutACorpsTheKeyIsNotShared)
{
    FriendlyMatchPopupUI& host = OpenRoom(true);
    const std::size_t mark = Mark();
    // No corps id is set here, so the press ends in a notice and no code goes out.
    Press(host, "ShareFriendlyBattleCode");
    EXPECT_EQ(CountSince(mark, Notice(Text("Replay.CombatResult.CorpsNotJoin"))), 1);
    EXPECT_EQ(CountSince(mark, "ShareInviteCode"), 0);
}

TEST_F(FriendlyMatchPopupUITest, TheInvitationWaitEndsSilentlyOnAJoinElseDeclinesWithTheRoomOpen)
{
    // battleInvitationTime is 30 s: the wait is 35 s.
    const std::string declined = "ShowNotify: " + Text("Social.Message.InvitationDecline");
    FriendlyMatchPopupUI& waiting = OpenRoom(true);
    waiting.StartWaitingInvitation();
    std::size_t mark = Mark();
    Frames(33, 1.0f);
    EXPECT_EQ(CountSince(mark, declined), 0);
    // 33 seconds lie before the 35 second limit, 37 beyond it.
    Frames(4, 1.0f);
    EXPECT_EQ(CountSince(mark, declined), 1);
    EXPECT_EQ(FriendlyMatchPopupUI::Current(), &waiting);

    FriendlyMatchPopupUI& joined = OpenRoom(true);
    joined.StartWaitingInvitation();
    mark = Mark();
    Frames(10, 1.0f);
    Join(joined, Faction::GE, false);
    // 50 seconds in all, well past the limit, yet the join at 10 has ended the wait.
    Frames(40, 1.0f);
    EXPECT_EQ(CountSince(mark, declined), 0);
    EXPECT_FALSE(joined.IsWaitingInvitation());
}

TEST_F(FriendlyMatchPopupUITest, TheRoomsPushesReachTheScreenTheLobbyInstalled)
{
    FriendlyMatchPopupUI& host = OpenRoom(true);
    // Builds a packet as the room reads it: a 16 bit room id, an 8 bit command, then the body. The
    // buffer is cut to the written length and read through a new stream that starts at its
    // beginning.
    const auto deliver = [](Torka::FriendlyMatchCmd cmd, const auto& body) {
        std::vector<uint8_t> bytes(256);
        OstrelLib::LBufferStream w(bytes);
        w.WriteUInt16(static_cast<uint16_t>(Torka::StaticRoomId::FriendlyMatch));
        w.WriteUInt8(static_cast<uint8_t>(cmd));
        body(w);
        bytes.resize(static_cast<std::size_t>(w.Pos()));
        OstrelLib::LBufferStream stream(bytes);
        Torka::Room()->OnPacketReceived(stream);
    };
    // The order of the writes is the wire order: name, corps, level, ready, faction, and so on up
    // to the flag shown as EnemyHaveTorkaPass.
    deliver(Torka::FriendlyMatchCmd::S_MatchInfo, [](OstrelLib::LBufferStream& w) {
        w.WriteString("[u]Guest[/u]");
        w.WriteString("Their Corps");
        w.WriteInt(6);
        w.WriteBool(true);
        w.WriteUInt8(static_cast<uint8_t>(Faction::GE));
        w.WriteBool(false);
        w.WriteString("normal");
        w.WriteBool(true);
    });
    EXPECT_TRUE(host.IsEnemyJoined());
    EXPECT_TRUE(host.IsEnemyReady());
    EXPECT_EQ(host.EnemyFaction(), Faction::GE);
    EXPECT_EQ(Shown(host, "EnemyName"), Of(Host::Label::EscapeMarkup("[u]Guest[/u]")));
    EXPECT_EQ(Shown(host, "EnemyHaveTorkaPass"), Of(true));
    // This command has no body; the leave empties the name and sets the faction to none.
    deliver(Torka::FriendlyMatchCmd::S_GuestLeave, [](OstrelLib::LBufferStream&) {});
    EXPECT_FALSE(host.IsEnemyJoined());
    EXPECT_EQ(host.EnemyFaction(), Faction::none);
    EXPECT_EQ(Shown(host, "EnemyName"), Of(std::string()));
}

TEST_F(FriendlyMatchPopupUITest, LeavingAsksThenQuitsTheRoomAndClosesTheScreen)
{
    FriendlyMatchPopupUI& host = OpenRoom(true);
    Press(host, "Close");
    // Close raises a question first, and pressing Yes on it leads to the one quit request.
    ASSERT_TRUE(Torka::YesNoPopupUI::PressTop(Torka::YesNoPopupUI::Button::Yes));
    RunUntilIdle();
    EXPECT_EQ(FriendlyMatchPopupUI::Current(), nullptr);
    EXPECT_EQ(CountSent("quitfriendlymatch"), 1);
    EXPECT_EQ(Torka::Room()->FriendlyMatchRoom()->GetState(), Torka::ClientFriendlyMatchRoom::State::Leaved);
}

}  // namespace
}  // namespace TorkaTest
