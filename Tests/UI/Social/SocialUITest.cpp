// The lobby's social page: its tabs by corps state, the friends and corps home tabs before the first
// account update, re-entering, joining a corps, the expulsion notice and the lobby room's social screens.
#include "UI/Social/SocialTabFixture.h"

#include "Scripts/Room/ClientLobbyRoom.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/UI/Social/CorpsGenerateTab.h"
#include "Scripts/UI/Social/CorpsInfoTab.h"
#include "Scripts/UI/Social/CorpsSearchTab.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::SocialTabType;
using Torka::SocialUI;

// Drives the lobby's social page and reads the outcome from its tab objects, its datayard and the
// recorded shell calls. OpenSocial must come before Types and Caption, since both read through the
// `social` pointer it sets. Corps membership is changed by writing the faction record and then
// running the lobby's account update, which makes the page lay out its tabs again. Most tests run
// a table of cases on one open page, so each case begins by undoing what the one before left.
class SocialUITest : public SocialTabFixture
{
protected:
    std::vector<SocialTabType> Types() const
    {
        std::vector<SocialTabType> types;
        // A position without a tab is recorded as none, so a gap appears as a mismatch in the
        // compared list.
        for (int32_t i = 0; i < SocialUI::TotalTabCount; ++i)
            types.push_back(social->TabAt(i) != nullptr ? social->TabAt(i)->Type() : SocialTabType::none);
        return types;
    }
    std::string Caption(int32_t position) const
    {
        // std::get throws when the value held is not a string, so a caption of the wrong type
        // fails the test.
        return std::get<std::string>(Of(social->Datayard()->Get("TabName" + std::to_string(position))));
    }
    void JoinCorps(const std::string& corpsId)
    {
        // The id has to be in place before the update, which is what makes the page look at it. An
        // empty id means no corps.
        Us().CorpsId = corpsId;
        lobby->OnAccountUpdated();
    }
};

TEST_F(SocialUITest, TheTabsFollowTheCorpsOfTheFaction)
{
    struct Case
    {
        const char* corps;
        std::vector<SocialTabType> types;
        std::vector<const char*> captions;
        bool hasInfoTab;
    };
    const Case cases[] = {
        {"",
         {SocialTabType::friend_, SocialTabType::searchCorps, SocialTabType::generateCorps},
         {"Social.Friend.Name", "Corps.Button.searchCorps", "Corps.Button.generateCorps"},
         false},
        {"CORPS00001",
         {SocialTabType::friend_, SocialTabType::corps, SocialTabType::searchCorps},
         {"Social.Friend.Name", "Corps.Button.corps", "Corps.Button.searchCorps"},
         true},
    };
    OpenSocial();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.corps);
        JoinCorps(c.corps);
        EXPECT_EQ(Types(), c.types);
        for (int32_t i = 0; i < 3; ++i)
            EXPECT_EQ(Caption(i), Text(c.captions[static_cast<std::size_t>(i)]));
        EXPECT_EQ(social->InfoTab() != nullptr, c.hasInfoTab);
        EXPECT_NE(social->FriendTab(), nullptr);
    }
    // One object per tab class: the search tab moved from position 1 to 2.
    EXPECT_EQ(social->AllTabs().size(), 4u);
}

TEST_F(SocialUITest, FriendAndInfoTabsAreNullBeforeTheFirstAccountUpdate)
{
    // The corps is set before the page exists, so a null info tab below can come only from the
    // missing update, not from a missing corps.
    Us().CorpsId = "CORPS00001";
    OpenLobby();
    auto* page = manager->AddLayer<SocialUI>("Social");
    page->Init(*lobby, lobby->Datayard());
    EXPECT_EQ(page->FriendTab(), nullptr);
    EXPECT_EQ(page->InfoTab(), nullptr);
    page->OnAccountUpdated();
    EXPECT_NE(page->FriendTab(), nullptr);
    EXPECT_NE(page->InfoTab(), nullptr);
}

TEST_F(SocialUITest, PressingTheSocialButtonAgainSwitchesBetweenFriendsAndCorps)
{
    struct Case
    {
        bool corpsOpen;
        int32_t from;
        int32_t to;
    };
    // From the friends tab at 0 the press goes to 1, and from 1 or 2 it goes back to 0. With corps
    // content locked, 0 stays 0.
    const Case cases[] = {{true, 0, 1}, {true, 1, 0}, {true, 2, 0}, {false, 0, 0}};
    OpenSocial();
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.corpsOpen << " " << c.from);
        SetCorpsOpen(c.corpsOpen);
        social->ChangeTab(c.from);
        lobby->ChangeTab(Torka::LobbyTab::Corps);
        EXPECT_EQ(social->Index(), c.to);
        EXPECT_EQ(social->ActiveTab(), social->TabAt(c.to));
    }
}

TEST_F(SocialUITest, LockedCorpsTabsAreRefused)
{
    SetCorpsOpen(false);
    OpenSocial();
    social->OnSelectTabButton(1);
    // Position 3 is one past the last tab, 2, so it adds no second notice to the count of 1.
    social->OnSelectTabButton(3);
    EXPECT_EQ(social->Index(), 0);
    EXPECT_EQ(CountRecorded(Notice(Text("Corps.Text.NeedClearTutorial"))), 1);
}

TEST_F(SocialUITest, JoiningACorpsFromTheCreateTabLandsOnTheCorpsHomeTab)
{
    struct Case
    {
        int32_t selected;
        int32_t after;
        SocialTabType shown;
    };
    // Without a corps, position 2 is the create tab. After joining, that position belongs to the
    // search tab, so the page has to move to 1; the friends tab at 0 keeps its place.
    const Case cases[] = {{2, 1, SocialTabType::corps}, {0, 0, SocialTabType::friend_}};
    OpenSocial();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.selected);
        // Leaves the corps joined in the case before, so that position 2 is the create tab again
        // when it is selected.
        JoinCorps("");
        social->ChangeTab(c.selected);
        JoinCorps("CORPS00001");
        EXPECT_EQ(social->Index(), c.after);
        ASSERT_NE(social->ActiveTab(), nullptr);
        EXPECT_EQ(social->ActiveTab()->Type(), c.shown);
        EXPECT_EQ(Torka::GetLocalData()->LastSocialTabIndex, c.after);
    }
}

TEST_F(SocialUITest, AnExpulsionIsToldOnceOnACorpsTab)
{
    struct Case
    {
        const char* name;
        int32_t position;
        int32_t storedAgo;  // -1: never stored
        int32_t kickedAgo;
        long notices;
        int32_t storedAgoAfter;  // -1: still never stored
    };
    // A first check looks back one hour: an expulsion 7200 s ago is outside it, gives no notice
    // and leaves now minus 3600 stored. A notice stores the present time, so 300 against 200 ends
    // at 0, while 100 against 200 keeps the 100.
    const Case cases[] = {
        {"on the friends tab", 0, -1, 10, 0, -1},
        {"first check, recent", 1, -1, 10, 1, 0},
        {"first check, over an hour ago", 1, -1, 7200, 0, 3600},
        {"older than the last check", 2, 100, 200, 0, 100},
        {"newer than the last check", 2, 300, 200, 1, 0},
    };
    OpenSocial();
    const std::string notice = Notice(Text("Corps.Text.BannedCorps"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The friends tab makes no expulsion check, so the times written next are still untouched
        // when the case's own tab is selected.
        social->ChangeTab(0);
        Torka::PerFactionData& local = *Torka::GetLocalData()->CurrFactData(Torka::Faction::US);
        local.KickedCorpsNotifiedTime = c.storedAgo < 0 ? 0 : Now() - c.storedAgo;
        Us().KickedCorps = {{"CORPS00009", Now() - c.kickedAgo}};
        // Recorded calls pile up over the cases, so the notices are counted as a difference.
        const long before = CountRecorded(notice);
        social->ChangeTab(c.position);
        // Selecting the tab again tells nothing new.
        social->ChangeTab(c.position);
        EXPECT_EQ(CountRecorded(notice) - before, c.notices);
        EXPECT_EQ(local.KickedCorpsNotifiedTime, c.storedAgoAfter < 0 ? 0 : Now() - c.storedAgoAfter);
    }
}

TEST_F(SocialUITest, ThePageIsTheLobbyRoomsSocialScreensWhileItLives)
{
    OpenSocial();
    ASSERT_EQ(Torka::ClientLobbyRoom::Screens(), social);
    EXPECT_EQ(Torka::ClientLobbyRoom::Screens()->FriendTab(), social->FriendTab());
    // The page goes with the world, so `social` must not be used after this and only the static
    // accessor is read.
    world.reset();
    EXPECT_EQ(Torka::ClientLobbyRoom::Screens(), nullptr);
}

}  // namespace
}  // namespace TorkaTest
