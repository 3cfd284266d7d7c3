// The profile over the lobby: another player's record from the test's server, the own one from the
// account; its tag, friend button, commander choice, league and card counts, deck copy and ribbons.
#include "UI/BattleTabFixture.h"

#include "Host/Platform.h"
#include "Host/TouchInput.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/AccountRecords.h"
#include "Scripts/Share/GameDataSocial.h"
#include "Scripts/Share/ProfileInfo.h"
#include "Scripts/Share/SocialRecords.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Profile/ProfileUI.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::Faction;
using Torka::ProfileUI;

// The account id asked for in the opened profiles and used as the key in the friend lists; the
// profile's tag is this id with a leading #.
constexpr const char* kOther = "PLAYERB002";

// Builds a deck from its commander category and card ids, with the third list left empty. An empty
// card list is allowed and stands for a preset without cards in the commander cases.
std::shared_ptr<Torka::DeckData> Deck(const char* category, std::vector<std::string> cards)
{
    return std::make_shared<Torka::DeckData>(
        Torka::DeckData{category, std::move(cards), std::vector<std::string>{}});
}

// Keeps one profile record that the test server answers with. A test changes the record, the
// answer mode or the account first and opens the layer afterwards, then reads the layer's keys
// through the helpers below.
class ProfileUITest : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        // The server, manager and account helpers come from the base fixture, so its set-up has to
        // run before the handler is registered and the account is changed.
        BattleTabFixture::SetUp();
        // The tests compare notices by their full wording, so they need the project's strings. A
        // fatal failure here makes the test framework skip the test body.
        ASSERT_TRUE(UseProjectStrings());
        auto friends = std::make_shared<Torka::FriendData>();
        // Two is the limit the full-list test relies on: its two friends fill the list exactly.
        friends->friendMax = 2;
        Torka::GetGameData()->FriendData = friends;
        // An empty friends manager makes the other player a stranger unless a test says otherwise,
        // so the friend button starts out shown.
        Torka::GetAccount()->FriendsManager = Torka::FriendsManager::New();
        profile.AccountId = kOther;
        profile.UserName = "Rival";
        auto us = std::make_shared<Torka::ProfileInfo::FactData>();
        us->Faction = Faction::US;
        us->Arena = Torka::ArenaType::arena_1;
        us->Level = 4;
        us->SkillScore = 1200;
        // This commander has one deck with one card. The commander cases fall back to it when the
        // recent commander can't be used, and the deck copy test starts from it.
        us->CmdrData["US_Cmdr"] = std::make_shared<Torka::CmdrData>(Deck("US_Cmdr", {"US_Rifle"}));
        profile.Factions[Faction::US] = us;
        // The handler reads the record and the answer mode when a request arrives, not when it is
        // registered. A test can therefore change either one between openings without setting a
        // new handler.
        server->SetHandler("Profile", [this](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
            if (!answer)
                return TorkaServer::ErrorCodeReply(404, 0);
            Torka::S_Profile reply;
            if (answer == 1)
                reply.Profile = std::make_shared<Torka::ProfileInfo>(profile);
            return TorkaServer::RecordReply(reply);
        });
    }
    // Returns the record's part for a faction and creates it on first use. The lookup inserts an
    // empty pointer for a new faction, which is filled at once, so a later opening never meets an
    // empty entry made here. For the US it returns the part made in the set-up.
    Torka::ProfileInfo::FactData& Part(Faction faction)
    {
        auto& part = profile.Factions[faction];
        if (part == nullptr) {
            part = std::make_shared<Torka::ProfileInfo::FactData>();
            part->Faction = faction;
            part->Arena = Torka::ArenaType::arena_1;
        }
        return *part;
    }
    // Another player's profile as a ranking opens it, the server's answer applied.
    ProfileUI* OpenOther(Faction faction = Faction::US)
    {
        // Runs until the server's answer has been handled, so the result may point to a layer that
        // has already closed. Check it with Open before reading keys from it.
        ProfileUI* layer = ProfileUI::Show(nullptr, kOther, "Rival", faction, true, true);
        RunUntilIdle();
        return layer;
    }
    // Returns the raw variant of a key. The three helpers below each pick one type out of it.
    static Nimbra::NimbraValue::Storage Key(const ProfileUI& layer, const char* key)
    {
        return layer.Datayard()->Get(key).Value();
    }
    // A key of another type gives a marker instead of an empty string, so a wrong type and an
    // empty text stay distinguishable.
    static std::string Text(const ProfileUI& layer, const char* key)
    {
        const auto value = Key(layer, key);
        const auto* text = std::get_if<std::string>(&value);
        return text != nullptr ? *text : std::string("<not text>");
    }
    // Unlike the text and number helpers this one has no marker: a key that holds no bool reads as
    // false.
    static bool Flag(const ProfileUI& layer, const char* key)
    {
        const auto value = Key(layer, key);
        const auto* flag = std::get_if<bool>(&value);
        return flag != nullptr && *flag;
    }
    // A key that holds no 32-bit integer reads as -1, which none of the scores expected here
    // equals.
    static int32_t Number(const ProfileUI& layer, const char* key)
    {
        const auto value = Key(layer, key);
        const auto* number = std::get_if<int32_t>(&value);
        return number != nullptr ? *number : -1;
    }
    // Compares the pointer with the manager's current layer first. IsClosing is then called only
    // on a layer the manager still holds, and a null pointer gives false even when no profile is
    // open.
    bool Open(const ProfileUI* layer) const
    {
        return manager->GetLayer<ProfileUI>() == layer && layer != nullptr && !layer->IsClosing();
    }

    Torka::ProfileInfo profile;
    int answer = 1;  // 1 the profile, 2 a reply without one, 0 a refusal
};

// Calls Show directly instead of OpenOther because the first checks need the state before the
// answer: the name passed in and a score of 0, which becomes 1200 once the server has replied.
TEST_F(ProfileUITest, AnotherPlayersRecordComesFromTheServerAndItsTagIsCopied)
{
    profile.UserName = "[ff0000]Boss[-]";
    ProfileUI* layer = ProfileUI::Show(nullptr, kOther, "Rival", Faction::US, true, true);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(Text(*layer, "UserName"), "Rival") << "the known name until the answer";
    EXPECT_EQ(Number(*layer, "SkillScore"), 0);
    RunUntilIdle();
    ASSERT_TRUE(Open(layer));
    EXPECT_TRUE(Sent("profile"));
    EXPECT_EQ(Number(*layer, "SkillScore"), 1200);
    EXPECT_FALSE(Flag(*layer, "IsMyProfile"));
    EXPECT_FALSE(Flag(*layer, "HaveCorps"));
    EXPECT_FALSE(Flag(*layer, "ShowCorpsBtn"));
    // Names are plain text: the markup is escaped and shows as typed.
    EXPECT_EQ(Text(*layer, "UserName"), Host::Label::EscapeMarkup("[ff0000]Boss[-]"));
    Frames(2);
    Host::SceneObject* name = Torka::LobbyUtil::FindDescendant(layer->Owner(), "UserName");
    ASSERT_NE(name, nullptr);
    // Parses the label's text the way markup is read. Live markup would be consumed and leave only
    // Boss; the escaped name comes back as a single run with its brackets intact.
    const auto shown =
        Host::Label::ParseMarkup(name->GetComponent<Host::Label>()->Text, Host::Color{1, 1, 1, 1});
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].text, "[ff0000]Boss[-]");

    EXPECT_EQ(Text(*layer, "UserTag"), "#PLAYERB002");
    layer->OnUserTagClick();
    // The clipboard gets the tag as shown, including the leading #.
    EXPECT_EQ(Host::Device::ClipboardText(), "#PLAYERB002");
    // The recorded line ends in [fail] although the copy succeeded, so the suffix is part of the
    // expected wording and does not tell whether the action worked.
    EXPECT_TRUE(Recorded("ShowNotify: The tag was copied to the clipboard. [fail]"));
}

// Covers both ways to get no profile: a 404 refusal and a successful reply whose profile is empty.
// Both must end in the same notice and a closed layer.
TEST_F(ProfileUITest, AnUnknownAccountClosesTheProfileWithItsNotice)
{
    for (int reply : {0, 2}) {
        SCOPED_TRACE(reply);
        Torka::LobbyShell::Reset();
        answer = reply;
        ProfileUI* layer = OpenOther();
        EXPECT_FALSE(Open(layer));
        EXPECT_TRUE(Recorded("ShowNotify: The player could not be found. [fail]"));
        Frames(10);
    }
}

TEST_F(ProfileUITest, TheRequestButtonOfAFriendOrPendingPlayerStaysHidden)
{
    struct Case
    {
        const char* as;
        bool shown;
    };
    // Each case gets a fresh friends manager before the profile opens: empty for the stranger, the
    // id among the friends, or an entry under the id among the pending ones.
    for (const Case& c : {Case{"stranger", true}, Case{"friend", false}, Case{"pending", false}}) {
        SCOPED_TRACE(c.as);
        auto friends = Torka::FriendsManager::New();
        if (std::string(c.as) == "friend")
            friends->MyFriends.push_back(kOther);
        if (std::string(c.as) == "pending")
            friends->PendingFriends[kOther] = Torka::Friend(kOther, 0, Faction::US, 1200, "Rival");
        Torka::GetAccount()->FriendsManager = friends;
        ProfileUI* layer = OpenOther();
        ASSERT_TRUE(Open(layer));
        EXPECT_EQ(Flag(*layer, "ShowRequestFriend"), c.shown);
        // No longer a friend: once hidden it stays hidden.
        Torka::GetAccount()->FriendsManager = Torka::FriendsManager::New();
        // The account now has an empty friends manager, so by the lists alone the player is a
        // stranger in all three cases. The button must still keep the state it had at opening:
        // shown for the stranger, hidden for the other two.
        layer->OnAccountUpdated();
        EXPECT_EQ(Flag(*layer, "ShowRequestFriend"), c.shown);
        // Closes the layer so that the next case opens its own with the new friend lists.
        layer->Close(true);
    }
}

// One layer serves both halves. The full list is refused on the client before anything is sent,
// and after clearing the list the same button sends the request.
TEST_F(ProfileUITest, AFriendRequestIsRefusedOnAFullListAndOtherwiseHidesTheButton)
{
    server->SetHandler("RequestFriend", [](const TorkaServer::ServedRequest&, const TorkaServer::Session*) {
        Torka::S_Friends reply;
        reply.FriendsManager = Torka::FriendsManager::New();
        // The reply brings a new friends manager that lists the other player as pending. This is
        // the state in which the button has to disappear.
        reply.FriendsManager->PendingFriends[kOther] = Torka::Friend(kOther, 0, Faction::US, 1200, "Rival");
        reply.UserName = "Rival";
        return TorkaServer::RecordReply(reply);
    });
    // Two friends reach the limit of 2 from the set-up, so the request must stop with a notice.
    Torka::GetAccount()->FriendsManager->MyFriends = {"FRIEND0001", "FRIEND0002"};
    ProfileUI* layer = OpenOther();
    ASSERT_TRUE(Open(layer));
    layer->OnRequestFriend();
    RunUntilIdle();
    EXPECT_TRUE(Recorded("ShowNotify: Your friend list is full. [fail]"));
    // Checked before the second press, because that press does send the request.
    EXPECT_FALSE(Sent("requestfriend"));

    Torka::GetAccount()->FriendsManager->MyFriends.clear();
    layer->OnRequestFriend();
    RunUntilIdle();
    EXPECT_TRUE(Sent("requestfriend"));
    EXPECT_TRUE(Recorded("ShowNotify: A friend request was sent to Rival. [fail]"));
    EXPECT_FALSE(Flag(*layer, "ShowRequestFriend")) << "now pending";
}

TEST_F(ProfileUITest, TheRecentCommanderIsShownUnlessItsPresetHasNoCards)
{
    struct Case
    {
        const char* recent;
        std::vector<std::vector<std::string>> decks;  // of US_Cmdr2
        const char* category;
        int32_t preset;
    };
    // The recent value is a commander category with a preset number behind the last underscore:
    // US_Cmdr2_1 means preset 1 of US_Cmdr2. Number 2 with a single deck falls back to preset 0.
    // If the resulting preset has no cards, US_Cmdr is shown, even when preset 0 of US_Cmdr2 has
    // some, as in the fourth case. An empty value also gives US_Cmdr.
    const Case cases[] = {
        {"US_Cmdr2_1", {{"US_Rifle"}, {"US_Tank"}}, "US_Cmdr2", 1},
        {"US_Cmdr2_2", {{"US_Rifle"}}, "US_Cmdr2", 0},
        {"US_Cmdr2_2", {{}}, "US_Cmdr", 0},
        {"US_Cmdr2_1", {{"US_Rifle"}, {}}, "US_Cmdr", 0},
        {"", {{"US_Rifle"}}, "US_Cmdr", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.recent) + " with " + std::to_string(c.decks.size()) + " decks");
        auto cmdr = std::make_shared<Torka::CmdrData>();
        // The position in the list is the preset number, so the decks are added in the order of
        // the case.
        for (const auto& cards : c.decks)
            cmdr->DeckData.push_back(Deck("US_Cmdr2", cards));
        // Replaces the commander of the previous case, so its decks don't add up from round to
        // round.
        Part(Faction::US).CmdrData["US_Cmdr2"] = cmdr;
        Part(Faction::US).RecentCmdr = c.recent;
        ProfileUI* layer = OpenOther();
        ASSERT_TRUE(Open(layer));
        EXPECT_EQ(layer->Category(), c.category);
        EXPECT_EQ(layer->PresetNum(), c.preset);
        layer->Close(true);
    }
}

// The total is 3: US_Rifle, US_Tank and UK_Tank, the last because the record shares the UK unit
// faction. US_Hidden is not shown in decks and GE_Rifle belongs to another faction.
TEST_F(ProfileUITest, LeagueAndFoundCardsOfTheShownFaction)
{
    auto& sheet = *Torka::GetGameData()->BattleDatasheet;
    const auto card = [&sheet](const char* id, bool shown) {
        auto row = std::make_shared<Torka::CardData>();
        row->id = id;
        row->showInDeck = shown;
        sheet.CardData[id] = row;
    };
    card("US_Rifle", true);
    card("US_Tank", true);
    card("US_Hidden", false);
    card("UK_Tank", true);
    card("GE_Rifle", true);
    struct Case
    {
        int32_t found;
        int32_t sharedEntries;
        const char* shown;
    };
    // The found number is the found card count plus the shared entries, capped at the total: 1 + 1
    // gives 2, while 10 + 0 and 2 + 5 = 7 both give 3.
    for (const Case& c :
         {Case{1, 0, "1 / 3"}, Case{1, 1, "2 / 3"}, Case{10, 0, "3 / 3"}, Case{2, 5, "3 / 3"}}) {
        SCOPED_TRACE(c.shown);
        Torka::ProfileInfo::FactData& us = Part(Faction::US);
        us.FoundCardCount = c.found;
        // Assigning a single new entry empties the shared inventory from the case before, which
        // would otherwise be counted again.
        us.sharedCardUnitFactions.assign(1, Torka::SharedCardUnitFaction(Torka::UnitFaction::UK));
        for (int32_t i = 0; i < c.sharedEntries; ++i)
            us.sharedCardUnitFactions[0].CardInven["UK_" + std::to_string(i)] = 1;
        ProfileUI* layer = OpenOther();
        ASSERT_TRUE(Open(layer));
        EXPECT_EQ(Text(*layer, "FoundUnitCountValue"), c.shown);
        // No arena of the tables has a league.
        EXPECT_EQ(Text(*layer, "LeagueMinimumScore"), "+9999");
        EXPECT_FALSE(Flag(*layer, "IsLeague"));
        EXPECT_EQ(Text(*layer, "LeagueLevel"), "none");
        layer->Close(true);
    }
}

TEST_F(ProfileUITest, OnlyADeckOfTheLobbysFactionCanBeCopied)
{
    OpenLobby();
    // Gives the record a second faction with a usable deck, so that switching to it succeeds and
    // only the copy action goes away.
    Part(Faction::GE).CmdrData["GE_Cmdr"] = std::make_shared<Torka::CmdrData>(Deck("GE_Cmdr", {"GE_Rifle"}));
    Part(Faction::GE).RecentCmdr = "GE_Cmdr_0";
    ProfileUI* layer = OpenOther();
    ASSERT_TRUE(Open(layer));
    EXPECT_TRUE(Flag(*layer, "IsSameFaction"));
    EXPECT_NE(layer->Datayard()->Get("DeckCopy").AsCallable(), nullptr);
    // A commander without a deck is refused and the shown one stays.
    layer->OnCmdrCategoryButton("US_Cmdr2");
    // The record has no US_Cmdr2 here, so the press must leave the category as it was.
    EXPECT_EQ(layer->Category(), "US_Cmdr");
    EXPECT_TRUE(Recorded("ShowNotify: Set up this commander's deck on the deck tab first. [fail]"));

    layer->OnSelectFaction("GE");
    EXPECT_EQ(layer->CurrentFaction(), Faction::GE);
    EXPECT_EQ(layer->Category(), "GE_Cmdr");
    EXPECT_FALSE(Flag(*layer, "IsSameFaction"));
    EXPECT_FALSE(Flag(*layer, "EnableDeckCopy"));
    EXPECT_EQ(layer->Datayard()->Get("DeckCopy").AsCallable(), nullptr) << "no copy action";

    // A faction the player has not opened changes nothing.
    layer->OnSelectFaction("SU");
    EXPECT_EQ(layer->CurrentFaction(), Faction::GE);
    EXPECT_TRUE(Recorded("ShowNotify: This player has not opened that faction yet. [fail]"));
}

// The ribbons are bit masks, and the local data remembers which ones were already shown. The cases
// build on each other, so their order matters: each one starts from the mask the previous opening
// saved.
TEST_F(ProfileUITest, TheOwnProfileAsksNothingAndShowsEachNewRibbonOnce)
{
    OpenLobby();
    // Counted after the lobby has opened, so its own requests don't disturb the comparison at the
    // end.
    const std::size_t sent = server->Requests().size();
    auto& account = *Torka::GetAccount();
    account.Ribbons = static_cast<Torka::Ribbon>(static_cast<int32_t>(Torka::Ribbon::GoldStar) |
                                                 static_cast<int32_t>(Torka::Ribbon::Spearhead));
    Torka::GetLocalData()->AnimShowedRibbons = static_cast<int32_t>(Torka::Ribbon::GoldStar);
    struct Case
    {
        Torka::Ribbon added;
        std::vector<Torka::Ribbon> shown;
    };
    // The account starts with GoldStar and Spearhead, of which GoldStar counts as shown, so the
    // first opening has only Spearhead as new. The second has none, and the third has just the
    // added BronzeStar.
    const Case cases[] = {
        {Torka::Ribbon::None, {Torka::Ribbon::Spearhead}},
        {Torka::Ribbon::None, {}},
        {Torka::Ribbon::BronzeStar, {Torka::Ribbon::BronzeStar}},
    };
    for (const Case& c : cases) {
        account.Ribbons =
            static_cast<Torka::Ribbon>(static_cast<int32_t>(account.Ribbons) | static_cast<int32_t>(c.added));
        ProfileUI* layer = ProfileUI::ShowMyProfile(nullptr, Faction::US);
        RunUntilIdle();
        ASSERT_TRUE(Open(layer));
        EXPECT_EQ(layer->NewRibbons(), c.shown);
        // Opening alone stores the account's whole mask as shown, before the layer is closed.
        EXPECT_EQ(Torka::GetLocalData()->AnimShowedRibbons, static_cast<int32_t>(account.Ribbons));
        EXPECT_TRUE(Flag(*layer, "IsMyProfile"));
        EXPECT_TRUE(Flag(*layer, "GoldStar"));
        EXPECT_FALSE(Flag(*layer, "TotalWar"));
        EXPECT_FALSE(Flag(*layer, "ShowRequestFriend"));
        EXPECT_EQ(Text(*layer, "UserTag"), "#PLAYERA001");
        layer->Close(true);
        Frames(2);
    }
    EXPECT_EQ(server->Requests().size(), sent) << "nothing was asked";
}

TEST_F(ProfileUITest, TheBattleTabsProfileButtonOpensTheOwnProfile)
{
    OpenLobby();
    const Nimbra::NimbraValue show = tab->Datayard()->Get("ShowProfile");
    ASSERT_NE(show.AsCallable(), nullptr);
    std::vector<Nimbra::NimbraValue> none;
    show.AsCallable()->Invoke(none);
    const ProfileUI* layer = manager->GetLayer<ProfileUI>();
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->CurrentFaction(), Faction::US);
    EXPECT_TRUE(Flag(*layer, "IsMyProfile"));
    EXPECT_FALSE(Sent("profile"));
    // The season's remaining time is written after a second.
    Frames(25, 0.05f);
    EXPECT_FALSE(Text(*layer, "RemainTime").empty());
    // Needed besides the check for empty text, because the helper's marker for a key of another
    // type is not empty either. The 25 frames of 0.05 seconds before it make 1.25 seconds, enough
    // to pass the one-second wait.
    EXPECT_NE(Text(*layer, "RemainTime"), "<not text>");
}

TEST_F(ProfileUITest, TheNameChangedFromTheOwnProfileLandsInIt)
{
    OpenLobby();
    auto& account = *Torka::GetAccount();
    account.UserName = "Old Name";
    // With the Renamed flag cleared, the profile offers its change name button.
    account.SetAccountFlag(Torka::AccountFlag::Renamed, false);
    ServeLobbyRules("PROFILENAME1");
    ProfileUI* layer = ProfileUI::ShowMyProfile(nullptr, Faction::US);
    ASSERT_TRUE(Open(layer));
    EXPECT_TRUE(Flag(*layer, "EnableShowChangeNameBtn"));
    EXPECT_EQ(Text(*layer, "UserName"), "Old Name");
    const Nimbra::NimbraValue change = layer->Datayard()->Get("ShowChangeNamePopup");
    ASSERT_NE(change.AsCallable(), nullptr);
    std::vector<Nimbra::NimbraValue> none;
    change.AsCallable()->Invoke(none);
    const Torka::PopupUI* popup = manager->GetLayer<Torka::PopupUI>();
    ASSERT_NE(popup, nullptr);
    auto* input =
        Nimbra::NimbraTagFindExt::FindNimbraTag<Host::InputField>(popup->Owner(), "ChangeNameInputBox");
    ASSERT_NE(input, nullptr);
    // The newline at the end submits the name, so no popup button has to be pressed.
    input->TypeText("New Name\n");
    RunUntilIdle();
    EXPECT_EQ(account.UserName, "New Name");
    // The layer opened before the change must show the new name without being reopened.
    EXPECT_EQ(Text(*layer, "UserName"), "New Name");
}

}  // namespace
}  // namespace TorkaTest
