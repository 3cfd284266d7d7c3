// The news list over the battle tab of the lobby fixture, opened by the tab's news button: which entries
// it shows in which language, what an entry shows, its dates in each language's short form, its links,
// the seen time with the badge, and the layout.
#include "UI/BattleTabFixture.h"

#include "Externals/OstrelLib/LCulture.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Host/PlatformSdk.h"
#include "Host/Transform.h"
#include "Host/UIWidgets.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/System/LocalData.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/NewsUI.h"
#include "Scripts/UI/Nimbra/NimbraLayoutWidgets.h"
#include "Scripts/UI/UIHighlight.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::NewsItemUnit;
using Torka::NewsUI;

// Presses the tab's news button through its published function and reads the result back from the
// item nodes, the grid and the platform calls. The news table is shared game data: SetUp empties
// it, Row fills it, and the layer reads it when it opens. Rows and the language therefore have to
// be in place before Open, and Titles can be called only after it. Tests that open the list more
// than once close it and run a frame in between, while the lobby stays open.
class NewsUITest : public BattleTabFixture
{
protected:
    void SetUp() override
    {
        // The base fixture comes first. The table is emptied last, so a test counts its own rows
        // and none that were there before.
        BattleTabFixture::SetUp();
        ASSERT_TRUE(UseProjectStrings());
        Torka::GetGameData()->NewsData.clear();
    }
    // A row published `secondsAgo` before now (negative: in the future).
    std::shared_ptr<Torka::NewsData> Row(int32_t idx, const char* lang, int32_t secondsAgo = 3600)
    {
        // Title and language keep the spelling passed in, so "ENG 1" and "eng 2" in an expected
        // list tell exactly which row was picked.
        auto row = std::make_shared<Torka::NewsData>();
        row->idx = idx;
        row->lang = lang;
        row->title = std::string(lang) + " " + std::to_string(idx);
        row->date = "2024-3-7";
        // With the default 3600 the row came out an hour ago; -3600 gives Now() + 3600, an hour
        // ahead.
        row->showTS = OstrelLib::LDateTime::Now() - secondsAgo;
        // The table and the caller share the row, so fields set through the returned pointer still
        // count, provided that happens before Open.
        Torka::GetGameData()->NewsData.push_back(row);
        return row;
    }
    NewsUI* Open()
    {
        // A test that opens the list twice keeps its first lobby and the tab in it.
        if (lobby == nullptr)
            OpenLobby();
        // The news button is a function stored in the tab's node under this name; invoking it
        // without arguments stands for the click.
        const Nimbra::NimbraValue button = tab->Datayard()->Get("ShowNotice");
        EXPECT_NE(button.AsCallable(), nullptr);
        std::vector<Nimbra::NimbraValue> none;
        button.AsCallable()->Invoke(none);
        news = manager->GetLayer<NewsUI>();
        EXPECT_NE(news, nullptr);
        // Item values and positions are read by the callers, so the frames that fill and lay out
        // the list run here.
        Frames(2);
        return news;
    }
    // The titles of the items in the grid, in order.
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        // Units come in display order. std::get throws if a title is not text, so a value of
        // another kind fails the test instead of being converted.
        for (const NewsItemUnit* unit : news->Units())
            titles.push_back(std::get<std::string>(unit->Datayard()->Get("Title").Value()));
        return titles;
    }

    // Set by Open. The layer belongs to the UI, so the pointer must not be used once the layer is
    // closed and a frame has run.
    NewsUI* news = nullptr;
};

TEST_F(NewsUITest, ATranslationReplacesOnlyItsPublishedEnglishTwin)
{
    // The two English rows differ in letter case on purpose: both have to count as English.
    Row(1, "ENG");
    Row(2, "eng");
    Row(2, "kor");
    Row(5, "kor");         // no English twin: never shown
    Row(3, "eng", -3600);  // not yet published, nor is its translation
    Row(3, "kor");
    struct Case
    {
        const char* language;
        std::vector<std::string> titles;
    };
    // The higher idx comes first. Under KOR, row 2 is swapped for its translation, row 1 has none
    // and stays English, and row 3 stays out because its English twin lies an hour ahead, though
    // the Korean row is already due.
    const Case cases[] = {
        {"ENG", {"eng 2", "ENG 1"}},
        {"KOR", {"kor 2", "ENG 1"}},
    };
    for (const Case& c : cases) {
        Torka::String()->ChangeLanguage(c.language);
        // Stops the test if the switch did not take, since the titles would then be judged against
        // the wrong language.
        ASSERT_EQ(Torka::String()->LangCode(), c.language);
        ASSERT_NE(Open(), nullptr);
        EXPECT_EQ(Titles(), c.titles) << c.language;
        EXPECT_EQ(news->UnitCount(), static_cast<int32_t>(c.titles.size())) << c.language;
        // Closing and running a frame lets the next case build its list anew under the next
        // language.
        news->Close(true);
        Frames(1);
    }
}

TEST_F(NewsUITest, AnItemShowsItsPictureNameBodyAndOnlyAWebLink)
{
    struct Case
    {
        // The picture number is padded to at least two digits: 7 gives 07, 0 gives 00, and 123
        // keeps all three.
        int32_t imgNum;
        std::string body;
        std::string link;
        std::string image;
        // Each plain space is shown as a no-break space, so two spaces in a row stay two.
        std::string shownBody;
        // True for http and https addresses; another scheme, a relative path and an empty link
        // give false.
        bool hasLink;
    };
    const Case cases[] = {
        {7, "Two  words", "https://news.test/a", "newImage_07", "Two\u00A0\u00A0words", true},
        {123, "", "http://news.test/b?c=d", "newImage_123", "", true},
        {0, "x", "javascript:alert(1)", "newImage_00", "x", false},
        {1, "x", "/notes/relative", "newImage_01", "x", false},
        {2, "x", "", "newImage_02", "x", false},
    };
    for (int32_t i = 0; i < static_cast<int32_t>(std::size(cases)); ++i) {
        // The list puts the highest idx first, so counting down from 10 to 6 makes unit i belong
        // to cases[i].
        auto row = Row(10 - i, "eng");
        row->imgNum = cases[i].imgNum;
        row->body = cases[i].body;
        row->link = cases[i].link;
    }
    ASSERT_NE(Open(), nullptr);
    const std::vector<NewsItemUnit*> units = news->Units();
    ASSERT_EQ(units.size(), std::size(cases));
    for (std::size_t i = 0; i < units.size(); ++i) {
        const Case& c = cases[i];
        Nimbra::NimbraDatayard* node = units[i]->Datayard();
        EXPECT_EQ(std::get<std::string>(node->Get("NewsImage").Value()), c.image) << c.link;
        EXPECT_EQ(std::get<std::string>(node->Get("Body").Value()), c.shownBody) << c.link;
        EXPECT_EQ(std::get<bool>(node->Get("hasLink").Value()), c.hasLink) << c.link;
        EXPECT_EQ(std::get<std::string>(node->Get("Date").Value()), "3/7/2024") << c.link;

        // Clears the recorded platform calls, so a link opened for an earlier item is not counted
        // for this one.
        Host::PlatformSdk::Reset();
        std::vector<Nimbra::NimbraValue> none;
        // The handler is invoked even where hasLink is false: it has to refuse by itself, not rely
        // on a hidden button.
        node->Get("OnClickLink").AsCallable()->Invoke(none);
        const std::vector<std::string> opened =
            c.hasLink ? std::vector<std::string>{"Application.OpenURL: " + c.link}
                      : std::vector<std::string>{};
        EXPECT_EQ(Host::PlatformSdk::Calls(), opened) << c.link;
    }
}

TEST_F(NewsUITest, EachLanguageWritesThreeNumbersInItsShortDateFormAndAnythingElseEmpty)
{
    // One-digit month and day bring out the padding: ENG writes 3/7/2024 where FRA writes
    // 07/03/2024. The unknown code XYZ gets the same form as ENG.
    const std::pair<const char*, const char*> dates[] = {
        {"ENG", "3/7/2024"},   {"FRA", "07/03/2024"}, {"DEU", "07.03.2024"}, {"CHN_T", "7/3/2024"},
        {"CHN_S", "2024/3/7"}, {"JPN", "2024/03/07"}, {"RUS", "07.03.2024"}, {"KOR", "2024-03-07"},
        {"ITA", "07/03/2024"}, {"PRT", "07/03/2024"}, {"ESP", "07/03/2024"}, {"XYZ", "3/7/2024"},
    };
    for (const auto& [code, shown] : dates)
        EXPECT_EQ(NewsItemUnit::ShortDate("2024-3-7", NewsUI::GetSpecificCulture(code)), shown) << code;
    const OstrelLib::LCulture& us = NewsUI::GetSpecificCulture("ENG");
    EXPECT_EQ(NewsItemUnit::ShortDate("2024-11-23", us), "11/23/2024");
    // 2024 is a leap year, so 29 February is accepted here, while the same day in 2023 is among
    // the refused dates below.
    EXPECT_EQ(NewsItemUnit::ShortDate("2024-02-29", us), "2/29/2024");
    // Covers a wrong number of parts, empty parts, letters, a sign, month 13, year 0, a year too
    // large for 32 bits and the wrong separator.
    for (const char* bad : {"2024-3", "2024-3-x", "2024-3-7-1", "", "--", "2024-3-", "-3-7", "2024-+3-7",
                            "2024-13-1", "2023-2-29", "0-1-1", "99999999999-1-1", "2024/3/7"})
        EXPECT_EQ(NewsItemUnit::ShortDate(bad, us), "") << bad;
}

TEST_F(NewsUITest, OpeningStoresTheSeenTimeAndRefreshesTheBadgeAlsoWhenEmpty)
{
    auto badge = std::make_shared<Torka::UIHighlightData>();
    badge->tab = "Battle";
    badge->condition = Torka::UIHighlightCondition::newsUpdate;
    badge->priority = 1;
    Torka::GetGameData()->UIHighlightData = {badge};
    // Sums the counts over all collected paths. That total is the news badge because the table
    // holds just this one highlight row.
    const auto newsBadge = [](const Torka::UIHighlight& highlight) {
        int32_t count = 0;
        for (const auto& [path, item] : highlight.CollectedCounts())
            count += item.Count;
        return count;
    };
    for (const bool anyNews : {true, false}) {
        Torka::GetGameData()->NewsData.clear();
        if (anyNews)
            Row(1, "eng");
        // Puts the seen time before the row's. It also keeps the second round from passing on the
        // time stored by the first.
        Torka::GetLocalData()->NewsShownTS = 0;
        if (lobby == nullptr)
            OpenLobby();
        Torka::UIHighlight* highlight = lobby->GetUIHighlight();
        ASSERT_NE(highlight, nullptr);
        highlight->Refresh();
        EXPECT_EQ(newsBadge(*highlight), anyNews ? 1 : 0);
        // Taken after the explicit Refresh, so a higher count later can only come from opening the
        // list.
        const int32_t refreshes = highlight->RefreshCount();
        ASSERT_NE(Open(), nullptr);
        // The stored value is the opening time, not the row's showTS, which is 3600 lower. With no
        // news there is no row to take a time from, yet it is stored all the same.
        EXPECT_EQ(Torka::GetLocalData()->NewsShownTS, OstrelLib::LDateTime::Now()) << anyNews;
        EXPECT_GT(highlight->RefreshCount(), refreshes) << anyNews;
        EXPECT_EQ(newsBadge(*highlight), 0) << anyNews;
        EXPECT_EQ(news->UnitCount(), anyNews ? 1 : 0);
        news->Close(true);
        Frames(1);
    }
}

TEST_F(NewsUITest, EntriesStackDownwardByTheirBackgroundHeightsAndA25Gap)
{
    Row(3, "eng");
    Row(2, "eng");
    Row(1, "eng");
    ASSERT_NE(Open(), nullptr);
    Host::Transform& grid = news->Grid()->GetTransform();
    ASSERT_EQ(grid.ChildCount(), 3);
    // Laid out after the opening frame, each item's template background 90 high.
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(grid.GetChild(i).LocalPosition().y, -115.0f * static_cast<float>(i)) << i;
    // Unequal heights show that each offset adds up the entries above it: 0, then -115, then -115
    // - 65 = -180. The last height, 10, moves nothing.
    const float heights[] = {90, 40, 10};
    for (int32_t i = 0; i < 3; ++i)
        grid.GetChild(i).Owner().Find("Background")->GetComponent<Host::Sprite>()->Height = heights[i];
    // Places the children at once from the heights just set; no frame is needed before reading
    // them.
    news->Reposition();
    const float expected[] = {0, -(90 + 25), -(90 + 25) - (40 + 25)};
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(grid.GetChild(i).LocalPosition().y, expected[i]) << i;
}

}  // namespace
}  // namespace TorkaTest
