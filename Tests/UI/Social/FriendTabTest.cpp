// The friends tab: its rows by best score, the tag input and the request's local refusals, the
// recommendations, the refresh interval, the friend menu's closing and the notices of the request errors.
#include "UI/Social/SocialTabFixture.h"

#include "Externals/OstrelLib/LBufferStream.h"
#include "Externals/OstrelLib/LStringParam.h"
#include "Host/TouchInput.h"
#include "Host/UIWidgets.h"
#include "Scripts/Room/ClientLobbyRoom.h"
#include "Scripts/Room/ClientRoom.h"
#include "Scripts/Share/Social.h"
#include "Scripts/Share/SystemRecords.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Profile/ProfileUI.h"
#include "Scripts/UI/Social/FriendPopups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::FriendTab;

// Checks the friends tab through the values its rows and slots publish, the notices it shows and
// the requests the test server counts. Data reaches the tab in three ways: the answer to the first
// entry, changes made directly to the account's FriendsManager, and pushes of the lobby room.
// Lists meant for the first answer must be set before OpenSocial. After a direct change to the
// recommendations the test has to refresh them itself.
class FriendTabTest : public SocialTabFixture
{
protected:
    // The defaulted comparison lets a test check a whole list, order included, with one EXPECT_EQ.
    struct Row
    {
        std::string name;
        int32_t rank;
        bool mine;
        bool operator==(const Row&) const = default;
    };
    // What a label draws of the text.
    static std::string Drawn(const std::string& text)
    {
        // Parsing splits the text into runs of one style; joining their text drops the styles and
        // turns escaped brackets back into plain ones. The colour passed in has no effect on the
        // result.
        std::string drawn;
        for (const Host::Label::Run& run : Host::Label::ParseMarkup(text, Host::Color{1, 1, 1, 1}))
            drawn += run.text;
        return drawn;
    }
    std::vector<Row> Rows() const
    {
        std::vector<Row> rows;
        // The rows are read in display order and include the player's own, which is the one with
        // Mine set.
        for (const Torka::FriendItem* item : Friends().OrderedItems())
            rows.push_back({Drawn(std::get<std::string>(Of(item->Datayard()->Get("UserName")))),
                            std::get<int32_t>(Of(item->Datayard()->Get("RankNum"))),
                            std::get<bool>(Of(item->Datayard()->Get("Mine")))});
        return rows;
    }
    // Returns the stored variant, so a comparison checks the type as well as the value. That is
    // why expected texts are wrapped as std::string and not passed as literals.
    Nimbra::NimbraValue::Storage TabValue(const char* key) const
    {
        return Of(Friends().Datayard()->Get(key));
    }
    // A reference into the live account, so tests can change its lists in place.
    Torka::FriendsManager& Manager() const { return *Torka::GetAccount()->FriendsManager; }
};

TEST_F(FriendTabTest, AloneThePlayerIsTheOnlyRowNumberedOne)
{
    OpenSocial();
    EXPECT_EQ(Rows(), (std::vector<Row>{{"Tester", 1, true}}));
    // The player has a row but is not counted as a friend.
    EXPECT_EQ(TabValue("FriendCount"), Of(std::string("0 / 50")));
}

// The server sends the scores as 500, 777, 900, so the expected order can only come from the tab's
// own sorting. On the tie at 777 the friend comes first, and ranks are not shared: Equal is 2 and
// the player is 3.
TEST_F(FriendTabTest, AFriendOfEqualScoreIsListedAboveThePlayer)
{
    // Set before the tab opens, so the first list is already sorted with this score.
    Us().SkillScore = 777;
    // A typed name shows as written, markup and all.
    serverFriends = {MakeFriend("FRIEND0003", 500, "[ff0000]Low[-]"), MakeFriend("FRIEND0002", 777, "Equal"),
                     MakeFriend("FRIEND0001", 900, "High")};
    OpenSocial();
    EXPECT_EQ(
        Rows(),
        (std::vector<Row>{
            {"High", 1, false}, {"Equal", 2, false}, {"Tester", 3, true}, {"[ff0000]Low[-]", 4, false}}));
    EXPECT_EQ(TabValue("FriendCount"), Of(std::string("3 / 50")));
}

TEST_F(FriendTabTest, TheTagInputKeepsTenUpperCaseLettersAndDigits)
{
    struct Case
    {
        const char* typed;
        const char* kept;
        bool keyboard;
    };
    // In the first case the hyphen, space and full stop are dropped and the letters raised,
    // leaving ABC12X. The second has eleven valid characters and loses the last. In the third the
    // line break is not kept but ends the input, which hides the keyboard.
    const Case cases[] = {
        {"ab-c 12.x", "ABC12X", true},
        {"ABCDE12345Z", "ABCDE12345", true},
        {"tag1\n", "TAG1", false},
    };
    OpenSocial();
    Host::InputField* input = Friends().Input();
    ASSERT_NE(input, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Emptied first, so that each case is measured against the limit of ten from the start.
        input->SetValue({});
        input->TypeText(c.typed);
        EXPECT_EQ(input->Value(), c.kept);
        EXPECT_EQ(input->KeyboardVisible(), c.keyboard);
    }
}

TEST_F(FriendTabTest, RefusedRequestsSendNothing)
{
    struct Case
    {
        const char* name;
        const char* tag;
        std::vector<std::string> friends;
        int32_t friendMax;
        std::string shown;  // the notice, or "" for the generic error
    };
    // Every case breaks one rule and satisfies the others. The tag in the full-list case, for
    // instance, has ten characters and belongs to nobody in the list, so only the limit of 2 can
    // refuse it.
    const Case cases[] = {
        {"nine characters", "ABCDEFGHI", {}, kFriendMax, Text("Social.Message.TagError")},
        {"the own tag", "PLAYERA001", {}, kFriendMax, ""},
        {"a full list", "ABCDEFGHIJ", {"FRIEND0001", "FRIEND0002"}, 2, Text("Social.Friend.AcceptError")},
        {"already a friend", "FRIEND0001", {"FRIEND0001"}, kFriendMax, ""},
    };
    OpenSocial();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t mark = Mark();
        // The friends and the limit are both set on each turn, so nothing carries over from the
        // case before.
        Manager().MyFriends = c.friends;
        Torka::GetGameData()->FriendData->friendMax = c.friendMax;
        Friends().Input()->SetValue(c.tag);
        Friends().OnRequestFriend();
        RunUntilIdle();
        EXPECT_EQ(CountSince(mark, c.shown.empty() ? GenericError() : Notice(c.shown)), 1);
    }
    // Checked once after the loop, so it covers all four cases: each refusal is made locally.
    EXPECT_EQ(CountSent("requestfriend"), 0);
}

TEST_F(FriendTabTest, ASentRequestNamesThePlayerAndEmptiesTheInput)
{
    server->SetHandler("RequestFriend", [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
        Torka::S_Friends reply;
        reply.FriendsManager = Torka::FriendsManager::New();
        // The input holds only a tag, so the name in the notice has to come from this reply.
        reply.UserName = "Rival";
        return TorkaServer::RecordReply(reply);
    });
    OpenSocial();
    Friends().Input()->SetValue("RIVAL00001");
    Friends().OnRequestFriend();
    RunUntilIdle();
    EXPECT_EQ(CountSent("requestfriend"), 1);
    const OstrelLib::LStringParam name("Name", "Rival");
    EXPECT_EQ(CountRecorded(Notice(Torka::TextOrId("Social.Friend.RequestSystem", &name))), 1);
    EXPECT_EQ(Friends().Input()->Value(), "");
}

TEST_F(FriendTabTest, ThreeRecommendationsExtendToFourRowsTheLastHidden)
{
    struct Case
    {
        int32_t players;
        bool toggleShown;
        bool extended;
        std::vector<bool> rowsShown;
    };
    // Three players are enough to extend, and the fourth row stays hidden for want of a player.
    // With two or none the short list of two rows remains, and rows without a player are hidden.
    const Case cases[] = {
        {3, true, true, {true, true, true, false}},
        {2, false, false, {true, true}},
        {0, false, false, {false, false}},
    };
    OpenSocial();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.players);
        Manager().RecommendedFriends.clear();
        for (int32_t i = 0; i < c.players; ++i)
            Manager().RecommendedFriends.push_back(MakeFriend("RECOMMEND" + std::to_string(i), 100, "R"));
        // The list was changed behind the tab's back, so the rows have to be rebuilt before they
        // are read.
        Friends().RefreshFriendRecommend();
        std::vector<Nimbra::NimbraValue> none;
        // Called directly even where the button is hidden, which shows that the toggle itself does
        // nothing when there are too few players to extend.
        Friends().Datayard()->Get("ToggleExtendRecommend").AsCallable()->Invoke(none);
        EXPECT_EQ(Friends().IsExtendRecommend(), c.extended);
        EXPECT_EQ(TabValue("ShowToggleButton"), Of(c.toggleShown));
        EXPECT_EQ(TabValue("HasNoRecommend"), Of(c.players == 0));
        // The two lists have rows of their own, so the one now on show is chosen.
        const auto& rows = c.extended ? Friends().ExtendedRecommendItems() : Friends().RecommendItems();
        std::vector<bool> shown;
        for (const auto& row : rows)
            shown.push_back(std::get<bool>(Of(row->Datayard()->Get("IsVisible"))));
        EXPECT_EQ(shown, c.rowsShown);
        // Leaving the tab collapses them.
        Friends().OnLeaveTab();
        // The next case relies on this as well: its toggle has to start from the collapsed state,
        // or the call would collapse the rows and not try to extend them.
        EXPECT_FALSE(Friends().IsExtendRecommend());
    }
}

TEST_F(FriendTabTest, ARecommendedPlayersProfileOpensOnHisPlayableFaction)
{
    struct Case
    {
        Torka::Faction recommended;
        Torka::Faction shown;
    };
    // A player without a faction has nothing to open on, so the profile falls back to GE; a
    // playable faction is used as it is.
    const Case cases[] = {{Torka::Faction::SU, Torka::Faction::SU},
                          {Torka::Faction::none, Torka::Faction::GE}};
    OpenSocial();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.recommended));
        Torka::Friend player = MakeFriend("RECOMMEND1", 100, "R");
        player.Faction = c.recommended;
        Manager().RecommendedFriends = {player};
        Friends().RefreshFriendRecommend();
        // Opened from the row, as the profile's button for requesting a friend is expected to be
        // offered for a recommended player.
        Friends().RecommendItems()[0]->ShowProfile();
        const Torka::ProfileUI* profile = manager->GetLayer<Torka::ProfileUI>();
        ASSERT_NE(profile, nullptr);
        EXPECT_EQ(profile->CurrentFaction(), c.shown);
        EXPECT_TRUE(profile->ShowRequestFriendBtn());
        RunUntilIdle();
        Frames(10);
    }
}

// Entering the Corps tab is what may trigger the request. The interval runs from the last time the
// server was asked, not from the last visit.
TEST_F(FriendTabTest, TheServerIsAskedAgainOnlyAfterTheRefreshInterval)
{
    OpenSocial();
    EXPECT_EQ(CountSent("getfriendsinfo"), 1);
    lobby->ChangeTab(Torka::LobbyTab::Battle);
    Advance(kRefreshInterval);
    lobby->ChangeTab(Torka::LobbyTab::Corps);
    RunUntilIdle();
    // Exactly at the interval the old answer still counts as fresh; the comparison is strict.
    EXPECT_EQ(CountSent("getfriendsinfo"), 1);
    lobby->ChangeTab(Torka::LobbyTab::Battle);
    Advance(1);
    lobby->ChangeTab(Torka::LobbyTab::Corps);
    RunUntilIdle();
    // One more second is enough, which shows that the visit in between did not restart the
    // interval.
    EXPECT_EQ(CountSent("getfriendsinfo"), 2);
}

TEST_F(FriendTabTest, TheFirstEntryShowsTheRecommendationsAndRequestsTheServerAnswers)
{
    // Both lists are set before opening, because the test allows a single request and checks what
    // its answer put on the tab.
    serverRecommended = {MakeFriend("RECOMMEND1", 300, "R1")};
    serverPending = {MakeFriend("PENDING001", 200, "P1")};
    OpenSocial();
    ASSERT_EQ(CountSent("getfriendsinfo"), 1);
    EXPECT_EQ(TabValue("HasNoRecommend"), Of(false));
    EXPECT_EQ(TabValue("ShowRequestHighlight"), Of(true));
    EXPECT_EQ(TabValue("RequestCount"), Of(1));
}

TEST_F(FriendTabTest, APressOutsideTheMenuClosesItAndAReleaseOnItsButtonAfterTheButton)
{
    serverFriends = {MakeFriend("FRIEND0001", 900, "High")};
    OpenSocial();
    const auto& items = Friends().FriendItems();
    ASSERT_TRUE(items.contains("FRIEND0001"));
    Torka::FriendItem& row = *items.at("FRIEND0001");

    row.ShowMenu();
    ASSERT_NE(Friends().Context(), nullptr);
    // A point near the corner of the screen, away from the menu. The menu is gone straight after
    // the release, with no frame run in between.
    Host::TouchInput::Press(2, 2);
    Host::TouchInput::Release(2, 2);
    EXPECT_EQ(Friends().Context(), nullptr);
    EXPECT_EQ(manager->GetLayer<Torka::FriendItemContextUI>(), nullptr);

    row.ShowMenu();
    Torka::FriendItemContextUI* menu = Friends().Context();
    ASSERT_NE(menu, nullptr);
    Frames(1);
    // Looked up with a null check, so a missing button fails the ASSERT below and does not crash
    // the test.
    Host::SceneObject* remove = menu->Owner().GetTransform().Find("RemoveFriend") != nullptr
                                    ? &menu->Owner().GetTransform().Find("RemoveFriend")->Owner()
                                    : nullptr;
    ASSERT_NE(remove, nullptr);
    // Touches are given in screen coordinates, so the button's world position is converted through
    // the UI camera.
    const Host::Vector3 at = manager->UICamera()->WorldToScreenPoint(remove->GetTransform().Position());
    Host::TouchInput::Press(at.x, at.y);
    Host::TouchInput::Release(at.x, at.y);
    // The button acted (its confirmation opened) before the menu went.
    EXPECT_TRUE(RecordedPrefix("YesNoPopup: " + Text("Social.Friend.DeleteTitle")));
    // Here the menu closes later than for a press outside, so frames are run before checking.
    // Closing it on the press would leave the release no button to act on.
    Frames(2);
    EXPECT_EQ(Friends().Context(), nullptr);
}

// A push of the lobby room: room 6, the command, the account id, the name and the numbers.
std::vector<uint8_t> LobbyPush(Torka::LobbyCmd cmd, const std::string& id, const std::vector<int32_t>& values)
{
    // The whole push has to fit in these 128 bytes; what is left over is cut off at the end.
    std::vector<uint8_t> bytes(128);
    OstrelLib::LBufferStream w(bytes);
    w.WriteUInt16(6);
    w.WriteInt8(static_cast<int8_t>(cmd));
    // Bare bytes with no length, so an id needs the ten characters of a real tag.
    for (char c : id)
        w.WriteUInt8(static_cast<uint8_t>(c));
    w.WriteString("Name of " + id);
    // How many numbers follow depends on the command: an acceptance is given two here, an
    // invitation only its key.
    for (int32_t v : values)
        w.WriteInt(v);
    bytes.resize(static_cast<std::size_t>(w.Pos()));
    return bytes;
}

TEST_F(FriendTabTest, TheLobbyRoomsAcceptanceAddsARowAndItsInvitationFillsASlotUntilRefused)
{
    OpenSocial();
    ASSERT_NE(Torka::Room(), nullptr);
    ASSERT_NE(Torka::Room()->LobbyRoom(), nullptr);
    // The bytes are taken by value, so the buffer lives for as long as the stream reads from it.
    const auto deliver = [](std::vector<uint8_t> bytes) {
        OstrelLib::LBufferStream stream(bytes);
        Torka::Room()->OnPacketReceived(stream);
    };
    deliver(LobbyPush(Torka::LobbyCmd::S_ReceiveAcceptFriend, "FRIEND0002", {1500, 2}));
    // No request is awaited first: the push alone adds the row and renumbers the player from 1 to
    // 2.
    EXPECT_EQ(Rows(), (std::vector<Row>{{"Name of FRIEND0002", 1, false}, {"Tester", 2, true}}));

    ASSERT_EQ(Friends().InviteItems().size(), 2u);
    // Looks the slot up anew on each call, so no pointer is kept across the pushes.
    const auto slot = [this](std::size_t i) { return Friends().InviteSlots()[i].Datayard(); };
    sounds.clear();
    deliver(LobbyPush(Torka::LobbyCmd::S_InviteFriendlyBattle, "FRIEND0002", {77}));
    EXPECT_EQ(Of(slot(0)->Get("IsVisibleItem")), Of(true));
    EXPECT_EQ(Of(slot(1)->Get("IsVisibleItem")), Of(false));
    const OstrelLib::LStringParam name("Name", "Name of FRIEND0002");
    EXPECT_EQ(Of(slot(0)->Get("InviteMessage")),
              Of(Torka::TextOrId("Social.Friend.InvitationNormal", &name)));
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "battleResultMedal"), 1);

    std::vector<Nimbra::NimbraValue> none;
    slot(0)->Get("RejectInvite").AsCallable()->Invoke(none);
    EXPECT_EQ(Of(slot(0)->Get("IsVisibleItem")), Of(false));
    // That request belongs to friend requests; refusing a battle invitation must not send it.
    EXPECT_EQ(CountSent("rejectfriend"), 0);
}

TEST_F(FriendTabTest, RequestErrorsShowTheirNotices)
{
    struct Case
    {
        int32_t code;
        const char* key;  // nullptr: the generic error
    };
    // Three codes have a notice of their own and the rest fall back to the generic error. A full
    // list reported by the server reads the same as one found locally: both use the AcceptError
    // text.
    const Case cases[] = {
        {static_cast<int32_t>(Torka::E_Friends::InvalidFriends), nullptr},
        {static_cast<int32_t>(Torka::E_Friends::AlreadyContainsPending), "Social.Friend.RequestRepeatError"},
        {static_cast<int32_t>(Torka::E_Friends::AlreadyContainsFriend), nullptr},
        {static_cast<int32_t>(Torka::E_Friends::SenderFriendsFull), "Social.Friend.AcceptError"},
        {static_cast<int32_t>(Torka::E_Friends::ReceiverPendingFull), "Social.Friend.RequestError"},
        {static_cast<int32_t>(Torka::E_Friends::ReceiverFriendsFull), nullptr},
    };
    OpenSocial();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        server->SetHandler("RequestFriend",
                           [&c](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
                               return TorkaServer::ErrorCodeReply(400, c.code);
                           });
        const std::size_t mark = Mark();
        // Filled in on every turn with a valid tag of ten characters, so that the request passes
        // the local checks and reaches the handler.
        Friends().Input()->SetValue("RIVAL00001");
        Friends().OnRequestFriend();
        RunUntilIdle();
        EXPECT_EQ(CountSince(mark, c.key == nullptr ? GenericError() : Notice(Text(c.key))), 1);
    }
}

}  // namespace
}  // namespace TorkaTest
