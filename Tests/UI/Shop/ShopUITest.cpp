// The shop tab over the lobby of a signed-in US account: the crate places of the arena and their ad
// cool-downs, the gold and gem packs with their sale, bonus and store price, the probability notice and
// its link, the seen markers, the heartbeat and the scrolling to a section.
#include "UI/BattleTabFixture.h"

#include "Externals/OstrelLib/DateTime.h"
#include "Externals/OstrelLib/Engine/LSwipeFrame.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Host/Platform.h"
#include "Host/PlatformSdk.h"
#include "Scripts/Share/Events.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/Share/GameDataEconomy.h"
#include "Scripts/Share/GameDataRender.h"
#include "Scripts/Share/RewardBox.h"
#include "Scripts/System/ClientSettings.h"
#include "Scripts/UI/Nimbra/NimbraTag.h"
#include "Scripts/UI/Shop/PurchaseBoxShopPopupUI.h"
#include "Scripts/UI/Shop/PurchaseGoldShopPopupUI.h"
#include "Scripts/UI/Shop/ShopCardPanel.h"
#include "Scripts/UI/Shop/ShopUI.h"

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TorkaTest {

namespace {

using OstrelLib::DateTime;
using Torka::ArenaType;
using Torka::ShopUI;

constexpr int32_t kHour = 3600;

class ShopUITest : public BattleTabFixture
{
public:
    void SetUp() override
    {
        BattleTabFixture::SetUp();
        const char* lang = std::getenv("LANG");
        savedLang = lang != nullptr ? std::optional<std::string>(lang) : std::nullopt;
        time = std::make_shared<OstrelLib::LFixedTimeSource>(DateTime(2024, 3, 2, 12, 0, 0));
        OstrelLib::LDateTime::SetTimeSource(time);
        OstrelLib::LDateTime::SyncTo(OstrelLib::LDateTime::LocalNow());
        auto& data = *Torka::GetGameData();
        for (const char* grade : {"silver", "gold", "giant"}) {
            auto row = std::make_shared<Torka::BoxGradeData>();
            row->grade = grade;
            row->nameString = std::string("Box.Name.") + grade;
            data.BoxGradeData[grade] = row;
        }
        // Arena 1 sells three crates, arena 2 two (in the table's order, not the keys').
        AddBox(ArenaType::arena_1, "silver", 60, 4);
        AddBox(ArenaType::arena_1, "gold", 250, 0);
        AddBox(ArenaType::arena_1, "giant", 600, 24);
        AddBox(ArenaType::arena_2, "gold", 280, 0);
        AddBox(ArenaType::arena_2, "silver", 70, 4);
        for (const auto& [id, gem, gold] :
             {std::tuple{"gold_1", 50, 1000}, std::tuple{"gold_2", 450, 10000}}) {
            auto row = std::make_shared<Torka::GoldShopData>();
            row->id = id;
            row->needGem = gem;
            row->gold = gold;
            data.GoldShopData[id] = row;
        }
        for (const auto& [id, product, gem, bonus] :
             {std::tuple{"gem_1", "torka.gem.1", 10, 0}, std::tuple{"gem_2", "torka.gem.2", 100, 20}}) {
            auto row = std::make_shared<Torka::GemShopData>();
            row->id = id;
            row->storeProductId = product;
            row->gem = gem;
            row->gemBonus = bonus;
            data.GemShopData[id] = row;
        }
        data.CommonData = std::make_shared<Torka::CommonData>();
        // The sounds are played by their ids' clips: here the clip is the id.
        for (const char* id : {"shopRefresh", "shopBox0Popup", "shopBox1Popup", "shopBox2Popup",
                               "shopBox3Popup", "shopGoldPopup"}) {
            auto row = std::make_shared<Torka::UISoundData>();
            row->id = id;
            row->sound = id;
            data.UISoundData[id] = row;
        }
        Us().ShopCounter = Torka::ShopCounter::New();
    }
    void TearDown() override
    {
        if (savedLang)
            setenv("LANG", savedLang->c_str(), 1);
        else
            unsetenv("LANG");
        Torka::ClientSettings::SetCurrent({});
        OstrelLib::LDateTime::SetTimeSource(nullptr);
        OstrelLib::LDateTime::SyncTo(OstrelLib::LDateTime::LocalNow());
        BattleTabFixture::TearDown();
    }

    static void AddBox(ArenaType arena, const char* grade, int32_t gem, int32_t adHours)
    {
        auto row = std::make_shared<Torka::BoxShopData>();
        row->arena = arena;
        row->grade = grade;
        row->needGem = gem;
        row->buyToAdCoolTime = adHours;
        Torka::GetGameData()->BoxShopData[row->KeySelect()] = row;
    }
    // The lobby open on the shop tab.
    ShopUI& OpenTab()
    {
        OpenLobby();
        shop = lobby->GetTab<ShopUI>();
        EXPECT_NE(shop, nullptr);
        EXPECT_TRUE(lobby->ChangeTab(Torka::LobbyTab::Shop));
        return *shop;
    }
    Nimbra::NimbraValue::Storage Key(const std::string& key) const
    {
        return shop->Datayard()->Get(key).Value();
    }
    // Whether the tab's own node holds the key (a lookup falls back to the string table).
    bool Has(const std::string& key) const
    {
        const auto& items = shop->Datayard()->Data()->GetItems();
        return items.find(key) != items.end();
    }
    void Press(const std::string& key)
    {
        const Nimbra::NimbraValue action = shop->Datayard()->Get(key);
        ASSERT_NE(action.AsCallable(), nullptr) << key;
        std::vector<Nimbra::NimbraValue> none;
        action.AsCallable()->Invoke(none);
    }
    void SetUtcNow(const DateTime& utc) { time->SetUtcNowTicks(utc.Ticks()); }
    void Advance(int32_t seconds)
    {
        time->SetUtcNowTicks(time->UtcNowTicks() + int64_t{seconds} * DateTime::TicksPerSecond);
    }
    Torka::PerFactionData& Seen() { return *Torka::GetLocalData()->CurrFactData(Torka::Faction::US); }
    float ScrollY() const { return shop->SwipePage()->ScrollY(); }

    std::shared_ptr<OstrelLib::LFixedTimeSource> time;
    ShopUI* shop = nullptr;
    std::optional<std::string> savedLang;
};

// A place the arena does not fill empties only its key; the rest keeps the last crate's values.
TEST_F(ShopUITest, AnArenaWithTwoCratesEmptiesTheThirdPlacesKeyOnly)
{
    OpenTab();
    EXPECT_EQ(Key("ArenaNum"), Of(1));
    EXPECT_EQ(Key("BoxKey_0"), Of(std::string("arena_1_silver")));
    EXPECT_EQ(Key("BoxKey_2"), Of(std::string("arena_1_giant")));
    EXPECT_EQ(Key("BoxPrice_2"), Of(600));
    EXPECT_EQ(shop->BoxShopList()[2], std::optional<std::string>("arena_1_giant"));

    Us().ArenaNum = ArenaType::arena_2;
    shop->RefreshBoxList();
    EXPECT_EQ(Key("ArenaNum"), Of(2));
    EXPECT_EQ(Key("BoxKey_0"), Of(std::string("arena_2_gold")));
    EXPECT_EQ(Key("BoxPrice_0"), Of(280));
    EXPECT_EQ(Key("BoxKey_1"), Of(std::string("arena_2_silver")));
    EXPECT_EQ(Key("BoxKey_2"), Of(std::string()));
    EXPECT_EQ(shop->BoxShopList()[2], std::nullopt);
    EXPECT_EQ(Key("BoxPrice_2"), Of(600)) << "the empty place's other keys stay";
    EXPECT_EQ(Key("AdsEnable_2"), Of(true));
}

// The crate ads: none for a cool-down of 0 hours; otherwise available once the cool-down has run out since
// the last crate ad, and the seen markers note an available ad only for a crate that offers one.
TEST_F(ShopUITest, ACrateAdIsOfferedOnlyWithACoolDownAndOnceItHasRunOut)
{
    struct Case
    {
        const char* name;
        ArenaType arena;
        int32_t secondsSinceAd;
        bool enable0, available0, enable1, available1;
        bool checked;  // CheckShopBuyToAds after the tab entry
    };
    const Case cases[] = {
        // arena 1: silver 4 h, gold none.
        {"4 h passed", ArenaType::arena_1, 4 * kHour, true, true, false, false, true},
        {"a second short", ArenaType::arena_1, 4 * kHour - 1, true, false, false, false, false},
        // arena 2: gold none first, silver 4 h second.
        {"no ad on the first", ArenaType::arena_2, 4 * kHour, false, false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        Us().ArenaNum = c.arena;
        Us().ShopBoxAdsViewTime = OstrelLib::LDateTime::Now() - c.secondsSinceAd;
        Seen().CheckShopBuyToAds = false;
        OpenTab();
        EXPECT_EQ(Key("AdsEnable_0"), Of(c.enable0));
        EXPECT_EQ(Key("AdsAvailable_0"), Of(c.available0));
        EXPECT_EQ(Key("AdsEnable_1"), Of(c.enable1));
        EXPECT_EQ(Key("AdsAvailable_1"), Of(c.available1));
        EXPECT_EQ(Seen().CheckShopBuyToAds, c.checked);
    }
}

TEST_F(ShopUITest, ACrateWithoutAnAdNeverMarksTheAdSeen)
{
    // Arena 2 sells only its gold crate (no ad) among the shown places once silver is gone.
    Torka::GetGameData()->BoxShopData.erase("arena_2_silver");
    Us().ArenaNum = ArenaType::arena_2;
    Us().ShopBoxAdsViewTime = 0;
    Seen().CheckShopBuyToAds = false;
    OpenTab();
    EXPECT_EQ(Key("AdsEnable_0"), Of(false));
    EXPECT_EQ(Key("AdsAvailable_0"), Of(false));
    EXPECT_FALSE(Seen().CheckShopBuyToAds);
}

// The remaining cool-down, shown while the ad waits, counts down on the shop's beat only.
TEST_F(ShopUITest, TheBeatOnAnotherTabChangesNothingOnTheShop)
{
    Us().ShopBoxAdsViewTime = OstrelLib::LDateTime::Now() - (4 * kHour - 2);
    OpenTab();
    EXPECT_EQ(Key("AdsAvailable_0"), Of(false));
    // The card shop's day is over, but only the shop's beat may ask for the new one.
    Us().CardShopInfo = std::make_shared<Torka::CardShopInfo>();
    Us().CardShopInfo->DateNum = 20240301;
    Us().CardShopInfo->Slots.assign(6, Torka::CardShopInfo::Slot(Torka::CardShopType::freeGold, "", 100));
    ASSERT_TRUE(lobby->ChangeTab(Torka::LobbyTab::Battle));
    Advance(5);
    for (int beat = 0; beat < 3; ++beat)
        lobby->OnHeartBeat().Raise(beat);
    Frames(60, 0.05f);
    EXPECT_EQ(Key("AdsAvailable_0"), Of(false)) << "another tab's beat";
    EXPECT_FALSE(Sent("refreshshoplist"));

    ASSERT_TRUE(lobby->ChangeTab(Torka::LobbyTab::Shop));
    EXPECT_EQ(Key("AdsAvailable_0"), Of(false)) << "the entry leaves the beat's keys";
    shop->OnHeartBeat(3);
    EXPECT_EQ(Key("AdsAvailable_0"), Of(true));
}

TEST_F(ShopUITest, TheGoldListFillsThreePlacesInTheTablesOrder)
{
    OpenTab();
    EXPECT_EQ(Key("GoldKey_0"), Of(std::string("gold_1")));
    EXPECT_EQ(Key("GoldPrice_0"), Of(50));
    EXPECT_EQ(Key("RewardGold_0"), Of(1000));
    EXPECT_EQ(Key("GoldKey_1"), Of(std::string("gold_2")));
    EXPECT_EQ(Key("RewardGold_1"), Of(10000));
    EXPECT_EQ(Key("GoldKey_2"), Of(std::string()));
}

// The gem sale: a rate of exactly 1 is none; 1.25 on 10 gems is 12.5, rounded half to even.
TEST_F(ShopUITest, AGemSaleAboveOneShowsTheRoundedSaleGems)
{
    struct Case
    {
        const char* rate;
        bool sale;
        int32_t sale0, sale1;
    };
    for (const Case& c : {Case{"1", false, 0, 0}, Case{"1.25", true, 12, 125}}) {
        SCOPED_TRACE(c.rate);
        TearDown();
        SetUp();
        auto event = std::make_shared<Torka::EventData>();
        event->id = "sale";
        event->type = Torka::EventModeType::gemSale;
        event->startTime = "20240301_00:00";
        event->durationTime = 72;
        event->value = c.rate;
        Torka::GetGameData()->EventData[event->id] = event;
        OpenTab();
        EXPECT_EQ(Key("GemSale"), Of(c.sale));
        EXPECT_EQ(Key("RewardGem_0"), Of(10));
        if (c.sale) {
            EXPECT_EQ(Key("SaleGem_0"), Of(c.sale0));
            EXPECT_EQ(Key("SaleGem_1"), Of(c.sale1));
        } else {
            EXPECT_FALSE(Has("SaleGem_0"));
            EXPECT_FALSE(Has("SaleGem_1"));
        }
    }
}

// A bonus pack bought this month stays without its bonus until the month changes in the account's zone
// (+9: 31 March 15:00 UTC is 1 April 00:00 there).
TEST_F(ShopUITest, ABonusPackBoughtThisMonthIsInactiveUntilTheMonthChangesInTheAccountsZone)
{
    Torka::GetAccount()->TimeZone = 9;
    SetUtcNow(DateTime(2024, 3, 10, 12, 0, 0));
    Us().ShopCounter->AddMonthlyCount(9, "gem_2");
    OpenTab();
    EXPECT_EQ(Key("BonusActive_0"), Of(false)) << "no bonus";
    EXPECT_EQ(Key("BonusActive_1"), Of(false));
    EXPECT_EQ(Key("BonusGem_1"), Of(20));
    SetUtcNow(DateTime(2024, 3, 31, 14, 59, 59));
    shop->RefreshGemList();
    EXPECT_EQ(Key("BonusActive_1"), Of(false));
    SetUtcNow(DateTime(2024, 3, 31, 15, 0, 0));
    shop->RefreshGemList();
    EXPECT_EQ(Key("BonusActive_1"), Of(true));
}

// The gem packs' price text is the store catalogue's; "---" for a product it does not know and on a
// device without internet.
TEST_F(ShopUITest, TheGemPriceIsTheStoresTextOrDashes)
{
    Torka::ClientSettings settings;
    settings.StorePriceTexts["torka.gem.1"] = "$0.99";
    Torka::ClientSettings::SetCurrent(settings);
    OpenTab();
    EXPECT_EQ(Key("GemPrice_0"), Of(std::string("$0.99")));
    EXPECT_EQ(Key("GemPrice_1"), Of(std::string("---")));
    Host::Device::SetInternetReachability(Host::Reachability::NotReachable);
    shop->RefreshGemList();
    EXPECT_EQ(Key("GemPrice_0"), Of(std::string("---")));
    Host::Device::SetInternetReachability(Host::Reachability::ViaLocalNetwork);
}

// The notice shows only when the device's language code and its region are both listed; without either
// list nothing is published.
TEST_F(ShopUITest, TheProbabilityNoticeNeedsTheDeviceLanguageAndRegionListed)
{
    struct Case
    {
        const char* locale;
        std::vector<std::string> languages, regions;
        std::optional<bool> visible;  // none: not published
    };
    const Case cases[] = {
        {"ko_KR.UTF-8", {"KOR", "JPN"}, {"KR", "JP"}, true},
        {"ko_US.UTF-8", {"KOR", "JPN"}, {"KR", "JP"}, false},
        {"en_KR.UTF-8", {"KOR", "JPN"}, {"KR", "JP"}, false},
        {"ko_KR.UTF-8", {"KOR"}, {}, std::nullopt},
        {"ko_KR.UTF-8", {}, {"KR"}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        TearDown();
        SetUp();
        setenv("LANG", c.locale, 1);
        Torka::GetGameData()->CommonData->itemProbLangCode = c.languages;
        Torka::GetGameData()->CommonData->itemProbRegion = c.regions;
        OpenTab();
        if (c.visible) {
            EXPECT_EQ(Key("IsProbNoticeVisible"), Of(*c.visible));
            EXPECT_NE(shop->Datayard()->Get("OnClickProbInfo").AsCallable(), nullptr);
        } else {
            EXPECT_FALSE(Has("IsProbNoticeVisible"));
            EXPECT_FALSE(Has("OnClickProbInfo"));
        }
    }
}

// The probability page is data: it opens only as an https address on the configured web-site host.
TEST_F(ShopUITest, TheProbabilityPageOpensOnlyOnTheWebSiteHostOverHttps)
{
    struct Case
    {
        const char* url;
        const char* host;
        bool opened;
    };
    const Case cases[] = {
        {"https://www.torka.example/prob/index.html", "www.torka.example", true},
        {"https://www.torka.example", "www.torka.example", true},
        {"http://www.torka.example/prob", "www.torka.example", false},
        {"https://www.torka.example.evil.test/prob", "www.torka.example", false},
        {"https://www.torka.example@evil.test/prob", "www.torka.example", false},
        {"https://www.torka.example/prob", "", false},
        {"javascript:alert(1)", "www.torka.example", false},
    };
    setenv("LANG", "ko_KR.UTF-8", 1);
    Torka::GetGameData()->CommonData->itemProbLangCode = {"KOR"};
    Torka::GetGameData()->CommonData->itemProbRegion = {"KR"};
    OpenTab();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        Host::PlatformSdk::Reset();
        Torka::GetGameData()->CommonData->itemProbURL = c.url;
        Torka::ClientSettings settings;
        settings.WebSiteHost = c.host;
        Torka::ClientSettings::SetCurrent(settings);
        Press("OnClickProbInfo");
        const auto& calls = Host::PlatformSdk::Calls();
        const bool opened = std::find(calls.begin(), calls.end(),
                                      std::string("Application.OpenURL: ") + c.url) != calls.end();
        EXPECT_EQ(opened, c.opened);
    }
}

// The card shop's refresh show is tested before the day is stored as seen, so a new day plays it once.
TEST_F(ShopUITest, EnteringOnANewCardShopDayPlaysTheShowBeforeTheDayIsStoredSeen)
{
    Us().CardShopInfo = std::make_shared<Torka::CardShopInfo>();
    Us().CardShopInfo->DateNum = 20240302;
    Us().CardShopInfo->Slots.assign(6, Torka::CardShopInfo::Slot(Torka::CardShopType::freeGold, "", 100));
    Seen().ShopTabDateTime = 20240301;
    OpenLobby();
    shop = lobby->GetTab<ShopUI>();
    ASSERT_NE(shop, nullptr);
    sounds.clear();
    ASSERT_TRUE(lobby->ChangeTab(Torka::LobbyTab::Shop));
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "shopRefresh"), 1);
    EXPECT_EQ(Seen().ShopTabDateTime, 20240302);

    ASSERT_TRUE(lobby->ChangeTab(Torka::LobbyTab::Battle));
    shop->CardShop()->ResetMotionDateNum();  // only the stored day holds the show back now
    ASSERT_TRUE(lobby->ChangeTab(Torka::LobbyTab::Shop));
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "shopRefresh"), 1) << "the same day again";
}

// The seen markers: the card shop's day and every deal slot's shown deal, kept on the device.
TEST_F(ShopUITest, TheSeenMarkersKeepTheDayAndEveryDealSlot)
{
    Us().CardShopInfo = std::make_shared<Torka::CardShopInfo>();
    Us().CardShopInfo->DateNum = 20240302;
    std::vector<std::shared_ptr<Torka::SpecialDealInfo>> deals;
    for (const char* id : {"deal_a", "", "deal_c", "deal_d", "deal_e"}) {
        deals.push_back(std::make_shared<Torka::SpecialDealInfo>());
        deals.back()->DisplayDeal = id;
    }
    Us().SpecialDealInfo4 = deals;
    ShopUI::SaveShopConfirmInfo(Us());
    EXPECT_EQ(Seen().ShopTabDateTime, 20240302);
    EXPECT_EQ(Seen().SpecialDealId2, (std::vector<std::string>{"deal_a", "", "deal_c", "deal_d", "deal_e"}));
}

// Scrolling: nothing for an empty type, the gem section over 0.3 s for "Gem", the top for another name.
TEST_F(ShopUITest, ScrollToGlidesToTheGemSectionAndTheTopAnchor)
{
    OpenTab();
    Frames(2);  // the scroll range follows the template
    ASSERT_GT(shop->SwipePage()->ScrollRange(), 0.0f);
    Host::SceneObject* gems = Nimbra::NimbraTagFindExt::FindNimbraTag(shop->Owner(), "GemShop");
    Host::SceneObject* top = Nimbra::NimbraTagFindExt::FindNimbraTag(shop->Owner(), "Top_Anchor");
    ASSERT_TRUE(gems != nullptr && top != nullptr);
    const float dest = -gems->GetTransform().LocalPosition().y - top->GetTransform().LocalPosition().y;
    ASSERT_GT(dest, 0.0f);
    ASSERT_LT(dest, shop->SwipePage()->ScrollRange());

    shop->ScrollTo("");
    Frames(10);
    EXPECT_EQ(ScrollY(), 0.0f);

    shop->ScrollTo("Gem");
    Frames(3);  // 0.15 s
    const float halfway = ScrollY();
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, dest);
    Frames(4);  // past 0.3 s
    const float landed = ScrollY();
    EXPECT_GT(landed, 0.9f * dest);
    EXPECT_LE(landed, dest);
    Frames(10);
    EXPECT_EQ(ScrollY(), landed) << "the glide is over";

    shop->ScrollTo("Crates");  // the top anchor, clamped to the page's top
    Frames(10);
    EXPECT_LT(ScrollY(), 0.1f * dest);
}

// The lobby's "GoToShop" switches to the shop and scrolls it: from another tab the page jumps to the top
// first and glides down from there.
TEST_F(ShopUITest, GoToShopSwitchesToTheShopAndScrollsToTheGems)
{
    OpenTab();
    shop->ScrollTo("Gold");
    Frames(10);
    const float gold = ScrollY();
    ASSERT_GT(gold, 0.0f);
    shop->ScrollTo("Gem");
    Frames(10);
    const float gems = ScrollY();
    ASSERT_GT(gems, gold) << "the gems lie below the gold packs";
    shop->ScrollTo("Gold");
    Frames(10);
    ASSERT_TRUE(lobby->ChangeTab(Torka::LobbyTab::Battle));
    lobby->OnGoToShopButton("Gem");
    EXPECT_EQ(lobby->ActiveTab(), static_cast<int32_t>(Torka::LobbyTab::Shop));
    EXPECT_LT(ScrollY(), gold) << "the glide starts from the top, not from the gold packs";
    Frames(10);
    EXPECT_GT(ScrollY(), gold);
}

// A crate key or gold pack without a row opens nothing; a crate plays the sound of its place (0 when the
// arena does not list it) and opens its popup at its gem price, a gold pack its popup.
TEST_F(ShopUITest, APressOpensThePlacesPopupAndAnUnknownOneNothing)
{
    OpenTab();
    sounds.clear();
    shop->OnBoxSelected("arena_9_none");
    shop->OnGoldSelected("gold_none");
    EXPECT_TRUE(sounds.empty());
    EXPECT_EQ(manager->NormalLayers().size(), 1u);

    auto crate = std::make_shared<Torka::RewardBoxData>();
    crate->arena = ArenaType::arena_1;
    crate->grade = "gold";
    crate->totalCardCount = 5;
    crate->fixCountInUI = {0, 1, 0};
    Torka::GetGameData()->RewardBoxList[crate->KeySelect()] = crate;
    shop->OnBoxSelected("arena_1_gold");
    EXPECT_EQ(sounds, std::vector<std::string>{"shopBox2Popup"});
    const auto* popup = manager->GetLayer<Torka::PurchaseBoxShopPopupUI>();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->BoxKey(), "arena_1_gold");
    EXPECT_EQ(popup->Price(), 250);
    EXPECT_EQ(popup->GetFaction(), Torka::Faction::US);
    manager->GetLayer<Torka::PurchaseBoxShopPopupUI>()->Close(true);
    Frames(2);

    sounds.clear();
    shop->OnBoxSelected("arena_2_silver");
    EXPECT_EQ(sounds, std::vector<std::string>{"shopBox0Popup"}) << "not a place of this arena";
    manager->GetLayer<Torka::PurchaseBoxShopPopupUI>()->Close(true);
    Frames(2);

    sounds.clear();
    shop->OnGoldSelected("gold_2");
    EXPECT_EQ(sounds, std::vector<std::string>{"shopGoldPopup"});
    const auto* gold = manager->GetLayer<Torka::PurchaseGoldShopPopupUI>();
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->Id(), "gold_2");
    EXPECT_EQ(gold->Price(), 450);
}

}  // namespace

}  // namespace TorkaTest
