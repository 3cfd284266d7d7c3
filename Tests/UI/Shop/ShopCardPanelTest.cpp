// The daily card shop of the shop tab: the slot nodes, the day's refresh request with its delay, guard and
// retry, the ad refresh and its button, the refresh show, slot presses and the free slots' flights.
#include "UI/Shop/ShopCardFixture.h"

#include "Scripts/UI/LobbyFunc.h"
#include "Scripts/UI/Shop/PurchaseCardShopPopupUI.h"
#include "Scripts/UI/Shop/ShopCardResetPopupUI.h"

namespace TorkaTest {
namespace {

using Torka::ShopCardPanel;

// Drives the card shop panel from the outside. A case puts the day, arena, owned cards or scripted
// replies in place, opens the tab through OpenShop, moves on with Beat, Frames and Advance, and
// lets requests finish with RunUntilIdle. Results are read from the keys the panel publishes, the
// number of requests sent, their recorded bodies, the sounds and the flights. State that the tab
// entry reads has to be set before OpenShop, and a key that the panel publishes on its beat is
// checked only after Beat.
class ShopCardPanelTest : public ShopCardFixture
{
};

TEST_F(ShopCardPanelTest, AListShorterThanSixShowsTheRestLockedAndNothingElse)
{
    ShopCardPanel& panel = OpenShop({Slot(Type::chargedCard, "US_Rifle", 3), Slot(Type::freeGold, "", 100)});
    EXPECT_EQ(Of(panel.Datayard(), "CardShopCount"), Nimbra::NimbraValue::Storage{2});
    EXPECT_EQ(Of(panel.SlotDatayard(0), "CardShopType"),
              Nimbra::NimbraValue::Storage{std::string("chargedCard")});
    EXPECT_EQ(Of(panel.SlotDatayard(0), "Price"), Nimbra::NimbraValue::Storage{60}) << "3 x 20 gold";
    // The amount of a free slot is published as text, while Price above is a number, so the
    // storage type is part of what is compared.
    EXPECT_EQ(Of(panel.SlotDatayard(1), "PurchaseCount"), Nimbra::NimbraValue::Storage{std::string("100")});
    for (int32_t i = 2; i < ShopCardPanel::MaxSlotCount; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Of(panel.SlotDatayard(i), "CardShopType"),
                  Nimbra::NimbraValue::Storage{std::string("locked")});
        // A locked slot must lack these keys altogether; a published false or 0 would fail here as
        // well.
        for (const char* key : {"Sold", "SellInGem", "PurchaseCount", "IsFree", "Price"})
            EXPECT_FALSE(Has(panel.SlotDatayard(i), key)) << key;
    }
}

// The day changes (the shop holds yesterday's slots) while the battle tab shows: the shop asks nothing
// until it is shown, then once, 0.1 to 2 s later, however many beats come while it waits.
TEST_F(ShopCardPanelTest, ANewDayIsAskedForOnceOnTheShopTabAfterItsDelay)
{
    Us().CardShopInfo->DateNum = Today - 1;
    ShopCardPanel& panel = OpenShop({}, Torka::LobbyTab::Battle);
    Beat();
    RunUntilIdle();
    EXPECT_EQ(Count("refreshshoplist"), 0) << "another tab is shown";
    // 0 means that no request is planned or under way, so the beat on the battle tab left no trace
    // that could fire later.
    EXPECT_EQ(panel.NextRefreshTime(), 0);
    ASSERT_TRUE(lobby->ChangeTab(Torka::LobbyTab::Shop));
    Beat();
    // The marker is set as soon as the request is planned, before anything is sent: the count is
    // still 0 two lines below. This is what keeps later beats from planning a second request
    // during the delay.
    EXPECT_EQ(panel.NextRefreshTime(), ShopCardPanel::WaitingForReply);
    Frames(1, 0.09f);
    EXPECT_EQ(Count("refreshshoplist"), 0) << "not before 0.1 s";
    Beat();
    // 0.09 s plus 40 x 0.05 s is 2.09 s, just past the longest delay of 2 s, so the request has
    // gone out whatever delay was drawn.
    Frames(40, 0.05f);
    // One more beat before the reply is worked off, so a guard that ended with the delay and not
    // with the reply would show up as a second request.
    Beat();
    RunUntilIdle();
    EXPECT_EQ(Count("refreshshoplist"), 1);
    ASSERT_FALSE(bodies.empty());
    const auto sent = OstrelLib::LJson::FromJson<Torka::C_RefreshShop>(Body("RefreshShopList"));
    EXPECT_EQ(sent.Faction, Torka::Faction::US);
    EXPECT_EQ(sent.Reason, Torka::ReasonRefresh::Daily);
    EXPECT_EQ(Us().CardShopInfo->DateNum, Today) << "the reply's card shop is stored";
    EXPECT_EQ(panel.NextRefreshTime(), 0);
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
}

TEST_F(ShopCardPanelTest, AFailedDailyRequestIsRepeatedNoSoonerThan60sLater)
{
    // Set before the shop opens, so that the very first daily request already fails.
    failReplies = true;
    Us().CardShopInfo->DateNum = Today - 1;
    ShopCardPanel& panel = OpenShop({});
    Beat();
    // 45 x 0.05 s is 2.25 s, longer than the longest delay; the same run follows each later beat,
    // so a count that stays put means that nothing was planned, not that it is still waiting.
    Frames(45, 0.05f);
    RunUntilIdle();
    ASSERT_EQ(Count("refreshshoplist"), 1);
    // After an error the field holds the earliest time of the next try instead of going back to 0,
    // which would let the very next beat ask again.
    EXPECT_EQ(panel.NextRefreshTime(), int64_t{OstrelLib::LDateTime::Now()} + 60);
    EXPECT_FALSE(RecordedPrefix("ShowGenericError")) << "the daily request fails silently";
    Advance(59);
    Beat();
    Frames(45, 0.05f);
    RunUntilIdle();
    EXPECT_EQ(Count("refreshshoplist"), 1) << "59 s after the error";
    // Together with the 59 s above this reaches the stored time exactly, so a beat at that very
    // second already counts as late enough.
    Advance(1);
    Beat();
    Frames(45, 0.05f);
    RunUntilIdle();
    EXPECT_EQ(Count("refreshshoplist"), 2) << "60 s after the error";
}

// The shop's day is as stale as in the cases above and only the arena differs. The ad key must be
// missing here, whereas a used or declined ad publishes it as false.
TEST_F(ShopCardPanelTest, InArena0NeitherTheDailyRequestNorTheAdButtonIsOffered)
{
    Us().ArenaNum = Torka::ArenaType::arena_0;
    Us().CardShopInfo->DateNum = Today - 1;
    ShopCardPanel& panel = OpenShop({});
    Beat();
    Frames(45, 0.05f);
    RunUntilIdle();
    EXPECT_EQ(Count("refreshshoplist"), 0);
    EXPECT_FALSE(Has(panel.Datayard(), "RefreshCardAdsAvailable"));
}

// The player has seen today's shop (its day is stored as seen): entering plays no show, the ad refresh
// plays it anyway, once per refresh; ResetMotionDateNum lets a Daily check play it again.
TEST_F(ShopCardPanelTest, AnAdRefreshPlaysTheShowEvenWhenTheShopWasSeenToday)
{
    // Has to be stored before OpenShop, because entering the tab compares the shop's day with it.
    Torka::GetLocalData()->CurrFactData(Torka::Faction::US)->ShopTabDateTime = Today;
    ShopCardPanel& panel = OpenShop({Slot(Type::freeGold, "", 100)});
    EXPECT_FALSE(Played("shopRefresh")) << "seen today";
    Beat();
    EXPECT_EQ(Of(panel.Datayard(), "RefreshCardAdsAvailable"), Nimbra::NimbraValue::Storage{true});
    Press(*panel.Datayard(), "OnClickRefreshCardShop");
    auto* popup = manager->GetLayer<Torka::ShopCardResetPopupUI>();
    ASSERT_NE(popup, nullptr) << "the ad refresh popup opens";
    // The outcome is scripted before the press, since the press starts the ad; true stands for an
    // ad watched to its end, which is what allows the request.
    ScriptedAds::Next(Torka::AdvertiseZone::torkaads_shop_box, true);
    Press(*popup->Datayard(), "OnClickAdButton");
    Frames(ScriptedAds::AdFrames);
    RunUntilIdle();
    EXPECT_EQ(Count("refreshshoplist"), 1);
    const auto sent = OstrelLib::LJson::FromJson<Torka::C_RefreshShop>(Body("RefreshShopList"));
    EXPECT_EQ(sent.Reason, Torka::ReasonRefresh::Button);
    EXPECT_EQ(PlayCount("shopRefresh"), 1);
    // The show after an ad also notes the day for the faction, which is why the Daily check
    // further down stays silent.
    EXPECT_EQ(panel.MotionDateNum().at(Torka::Faction::US), Today);
    Beat();
    EXPECT_EQ(Of(panel.Datayard(), "RefreshCardAdsAvailable"), Nimbra::NimbraValue::Storage{false})
        << "used today";

    // Two records hold back a Daily show: the day stored as seen and the panel's own
    // MotionDateNum. The first check runs with both at Today, the second after both are undone;
    // changing just one of them would leave the show blocked.
    sounds.clear();
    panel.CheckRefreshMotion(Torka::ReasonRefresh::Daily);
    EXPECT_FALSE(Played("shopRefresh")) << "played for this day";
    Torka::GetLocalData()->CurrFactData(Torka::Faction::US)->ShopTabDateTime = Today - 1;
    panel.ResetMotionDateNum();
    panel.CheckRefreshMotion(Torka::ReasonRefresh::Daily);
    EXPECT_TRUE(Played("shopRefresh")) << "after the reset";
}

// Without a watched ad nothing is sent; the button comes back 2 s later instead of staying hidden until
// some later refresh request ends.
TEST_F(ShopCardPanelTest, ADeclinedAdShowsTheAdButtonAgainTwoSecondsLater)
{
    ScriptedAds::Next(Torka::AdvertiseZone::torkaads_shop_box, false);
    ShopCardPanel& panel = OpenShop({});
    panel.SendViewAdsPacket();
    EXPECT_FALSE(panel.CanShowAdButton());
    // The key turns false at once, without a beat; only its return to true further down waits for
    // one.
    EXPECT_EQ(Of(panel.Datayard(), "RefreshCardAdsAvailable"), Nimbra::NimbraValue::Storage{false});
    // The skipped ad's answer, 2 s after it started.
    for (int i = 0; i < 30 && Torka::LobbyFunc::IsUIBlocked(); ++i)
        Frames(1, 0.1f);
    EXPECT_FALSE(Torka::LobbyFunc::IsUIBlocked());
    // The 2 s count from the ad's answer, not from its start, so the loop above first waits for
    // the block to lift. 19 x 0.1 s stays below them, and two more frames make 2.1 s, clear of
    // rounding in the summed frame times.
    Frames(19, 0.1f);
    EXPECT_FALSE(panel.CanShowAdButton()) << "1.9 s later";
    Frames(2, 0.1f);
    EXPECT_TRUE(panel.CanShowAdButton());
    Beat();
    EXPECT_EQ(Of(panel.Datayard(), "RefreshCardAdsAvailable"), Nimbra::NimbraValue::Storage{true});
    EXPECT_EQ(Count("refreshshoplist"), 0);
}

TEST_F(ShopCardPanelTest, PressesOfStaleSoldAndMaxLevelSlotsStopWithTheirNotice)
{
    // One press on slot 0 with its expected outcome. The stale case has stock left and a card
    // below its top level, so only the day can stop it.
    struct Case
    {
        const char* name;
        Slot slot;
        int32_t dateNum;
        std::string recorded;  // the notice; empty: a popup opens
    };
    const std::string generic =
        "ShowGenericError: " +
        Torka::LobbyShell::Text("System.Message.GenericError", "System.Message.GenericError") + " [fail]";
    const Case cases[] = {
        {"sold", Slot(Type::chargedCard, "US_Rifle", 0), Today,
         "ShowNotify: " + Torka::TextOrId("Shop.Text.alreadyBuy") + " [fail]"},
        {"maximum level", Slot(Type::chargedCard, "US_Tank", 2), Today,
         "ShowNotify: " + Torka::TextOrId("Shop.Text.CantBuyMaxLevelCard") + " [fail]"},
        {"another day", Slot(Type::chargedCard, "US_Rifle", 2), Today - 1, generic},
        {"on sale", Slot(Type::chargedCard, "US_Rifle", 2), Today, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework sets the fixture up once per test, so each case rebuilds it by hand.
        // The first TearDown ends the framework's own set-up, and the framework's closing TearDown
        // ends the last case's.
        TearDown();
        SetUp();
        Own("US_Tank", 15, 3);  // rare cards end at level 15
        Us().CardShopInfo->DateNum = c.dateNum;
        ShopCardPanel& panel = OpenShop({c.slot});
        // Opening the shop may record calls of its own; only those after this mark belong to the
        // press.
        const size_t before = Torka::LobbyShell::Calls().size();
        Press(*panel.Datayard(), "CardSelect", {Nimbra::NimbraValue(std::string("0"))});
        const std::vector<std::string> calls(Torka::LobbyShell::Calls().begin() +
                                                 static_cast<std::ptrdiff_t>(before),
                                             Torka::LobbyShell::Calls().end());
        auto* popup = manager->GetLayer<Torka::PurchaseCardShopPopupUI>();
        if (c.recorded.empty()) {
            ASSERT_NE(popup, nullptr);
            EXPECT_EQ(popup->Price(), 40) << "2 x 20 gold";
        } else {
            EXPECT_EQ(popup, nullptr);
            // The whole list is compared, so a second notice or any other recorded call after the
            // expected one fails too.
            EXPECT_EQ(calls, std::vector<std::string>{c.recorded});
        }
        EXPECT_EQ(Count("buycardshop"), 0);
    }
}

TEST_F(ShopCardPanelTest, AFreeGoldSlotFliesFromItsSlotAndAFreeCrateIsQueuedAndConfirmed)
{
    // The gold lies in slot 1, so a slot index wrongly left at 0 would show in the request, the
    // flight's start and the sold mark.
    ShopCardPanel& panel = OpenShop({Slot(Type::freeBox, "normal", 1), Slot(Type::freeGold, "", 150)});
    // The lambda reads TotalGold when the reply is built, so the new total is the current gold
    // plus 150.
    buyReply = [this] { return SoldReply(1, Torka::GetAccount()->TotalGold + 150); };
    Press(*panel.Datayard(), "CardSelect", {Nimbra::NimbraValue(std::string("1"))});
    RunUntilIdle();
    ASSERT_EQ(Count("buycardshop"), 1);
    const auto sent = OstrelLib::LJson::FromJson<Torka::C_BuyCardShop>(Body("BuyCardShop"));
    EXPECT_EQ(sent.Slot, 1);
    EXPECT_FALSE(sent.UseGem);
    const auto gold = Flight(Torka::PointMotionType::Gold);
    ASSERT_NE(gold, nullptr);
    EXPECT_EQ(gold->Amount(), 150);
    EXPECT_EQ(gold->StartPos(), panel.SlotCenter(1));
    EXPECT_NE(panel.SlotCenter(1), panel.SlotCenter(0)) << "the slots stand apart";
    EXPECT_EQ(panel.BuySlotIndex(), -1);
    EXPECT_TRUE(Played("buyCard"));
    EXPECT_EQ(Of(panel.SlotDatayard(1), "Sold"), Nimbra::NimbraValue::Storage{true});

    // The gold total stays as it is and the reply names a crate instead, so this purchase has to
    // end in the reward queue and not in a gold flight.
    buyReply = [this] { return SoldReply(0, Torka::GetAccount()->TotalGold, "arena_1_normal"); };
    Press(*panel.Datayard(), "CardSelect", {Nimbra::NimbraValue(std::string("0"))});
    RunUntilIdle();
    EXPECT_EQ(queued, std::vector<std::string>{"arena_1_normal"});
    EXPECT_EQ(Count("confirmreward"), 1) << "the queued crate is confirmed";
}

// The free Sunday card: its light for 0.9 s with the slot unsold, then the sold mark for 0.5 s, then the
// card flight from the slot and 2 s later the light goes back; the card itself shows once sold.
TEST_F(ShopCardPanelTest, TheFreeSundayCardsShowRunsItsStepsAndShowsTheCardOnlyOnceSold)
{
    ShopCardPanel& panel = OpenShop({Slot(Type::freeSundayCard, "US_Tank", 2)});
    Nimbra::NimbraDatayard* node = panel.SlotDatayard(0);
    EXPECT_FALSE(Has(node, "Name")) << "not yet taken";
    buyReply = [this] { return SoldReply(0, Torka::GetAccount()->TotalGold); };
    Press(*panel.Datayard(), "CardSelect", {Nimbra::NimbraValue(std::string("0"))});
    RunUntilIdle();
    const Host::Vector3 from = panel.SlotCenter(0);  // the page may still glide in
    // The card's keys follow the purchase itself while Sold follows the show, so for 0.9 s the
    // slot has a name and is still published as unsold.
    EXPECT_TRUE(Has(node, "Name")) << "sold: the card shows";
    EXPECT_EQ(Of(node, "Sold"), Nimbra::NimbraValue::Storage{false}) << "the light";
    EXPECT_EQ(Flight(Torka::PointMotionType::Card), nullptr);
    Frames(8, 0.1f);
    EXPECT_EQ(Of(node, "Sold"), Nimbra::NimbraValue::Storage{false}) << "0.8 s";
    Frames(2, 0.1f);
    EXPECT_EQ(Of(node, "Sold"), Nimbra::NimbraValue::Storage{true}) << "1.0 s";
    EXPECT_EQ(Flight(Torka::PointMotionType::Card), nullptr) << "the sold mark's 0.5 s";
    // 1.5 s in all: 0.9 s of light and 0.5 s of sold mark end at 1.4 s, so the flight has begun by
    // now.
    Frames(5, 0.1f);
    const auto card = Flight(Torka::PointMotionType::Card);
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->Amount(), 2);
    EXPECT_EQ(card->AssetName(), "Card_rare");
    EXPECT_EQ(card->StartPos(), from);
}

}  // namespace
}  // namespace TorkaTest
