// The card-shop purchase popup: how a slot is paid (gold, gems, the gem-for-gold popup, the shop's gems),
// the card form's surplus copies and their flights, the crate form's contents, and the reply's handling
// after the popup has closed.
#include "UI/Shop/ShopCardFixture.h"

#include "Scripts/UI/Gem_PopupUI.h"
#include "Scripts/UI/Shop/PurchaseCardShopPopupUI.h"

#include <limits>

namespace TorkaTest {
namespace {

using Torka::PurchaseCardShopPopupUI;

// Each test puts one slot in the shop, opens the purchase popup through the panel's own CardSelect
// action, presses the purchase button and runs the lobby until idle. The outcome is then read from
// what the fixture recorded: requests and their bodies, point-motion flights, sounds, queued
// crates and lobby calls. Account and game data are global and are set before OpenSlot, so the
// popup opens on the values under test. buyReply has to be set before the purchase, because the
// server handler calls it while answering. The last test needs no lobby and calls the popup's
// static calculations directly.
class PurchaseCardShopPopupUITest : public ShopCardFixture
{
protected:
    PurchaseCardShopPopupUI* OpenSlot(Slot slot)
    {
        // The shop holds just this slot, so its index is 0, and CardSelect takes that index as a
        // string. The result is null when no popup opened, so callers assert on it before use.
        Torka::ShopCardPanel& panel = OpenShop({slot});
        Press(*panel.Datayard(), "CardSelect", {Nimbra::NimbraValue(std::string("0"))});
        return manager->GetLayer<PurchaseCardShopPopupUI>();
    }
};

// A gold slot of 2 commons costs 40 gold (20 a card); a gem slot of 2 costs 4 gems (2 a card).
TEST_F(PurchaseCardShopPopupUITest, GoldOrGemsEqualToThePriceBuyAtOnceAndOneGoldShortAsksOneGem)
{
    struct Case
    {
        const char* name;
        int32_t count;  // the slot's Count: > 0 gold, < 0 gems
        int32_t gold, gems;
        bool sent, useGem;
        int32_t gemPopupGems;  // -1: no gem-for-gold popup
        bool toGemShop;
    };
    const Case cases[] = {
        {"gold equal", 2, 40, 0, true, false, -1, false},
        {"one gold short", 2, 39, 0, false, false, 1, false},
        {"gems equal", -2, 0, 4, true, true, -1, false},
        {"one gem short", -2, 0, 3, false, false, -1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own lobby and an empty request log: "gold equal" sends one purchase,
        // and the next case expects a count of 0. The fixture's bodies list is not cleared by
        // SetUp, but Body searches from the newest entry, so older bodies do no harm.
        TearDown();
        SetUp();
        Torka::GetAccount()->TotalGold = c.gold;
        Torka::GetAccount()->TotalGem = c.gems;
        PurchaseCardShopPopupUI* popup = OpenSlot(Slot(Type::chargedCard, "US_Rifle", c.count));
        ASSERT_NE(popup, nullptr);
        // The comparisons act as 0 or 1 and pick the currency: a count of 2 gives 40 * 1 + 4 * 0 =
        // 40, a count of -2 gives 40 * 0 + 4 * 1 = 4.
        EXPECT_EQ(popup->Price(), 40 * (c.count > 0) + 4 * (c.count < 0));
        // The lobby's call log already holds entries from opening the shop, so only those added
        // after this mark are searched for the notice.
        const size_t before = Torka::LobbyShell::Calls().size();
        popup->OnPurchaseButton();
        RunUntilIdle();
        EXPECT_EQ(Count("buycardshop"), c.sent ? 1 : 0);
        if (c.sent) {
            // Requests are counted by their lower-case path, while bodies are stored under the
            // command name as it was registered with the server.
            const auto sent = OstrelLib::LJson::FromJson<Torka::C_BuyCardShop>(Body("BuyCardShop"));
            EXPECT_EQ(sent.UseGem, c.useGem);
            EXPECT_EQ(sent.ItemId, "US_Rifle");
            EXPECT_EQ(sent.Slot, 0);
        }
        auto* gemPopup = manager->GetLayer<Torka::Gem_PopupUI>();
        EXPECT_EQ(gemPopup != nullptr, c.gemPopupGems >= 0);
        if (gemPopup != nullptr) {
            // With 39 of 40 gold the shortage is 1. At 100 gold per gem a part of a gem is rounded
            // up, so the popup asks 1 gem, yet ExchangeGold stays at the shortage of 1 and not at
            // the 100 that a gem is worth.
            EXPECT_EQ(gemPopup->NeedGemCount(), c.gemPopupGems);
            EXPECT_EQ(gemPopup->ExchangeGold(), 1);
        }
        const std::vector<std::string> calls(Torka::LobbyShell::Calls().begin() +
                                                 static_cast<std::ptrdiff_t>(before),
                                             Torka::LobbyShell::Calls().end());
        const std::string notEnough =
            "ShowNotify: " + Torka::TextOrId("System.Message.NotEnoughGem") + " [fail]";
        EXPECT_EQ(std::find(calls.begin(), calls.end(), notEnough) != calls.end(), c.toGemShop);
        // A closing popup may still be a layer for some frames, so IsClosing counts as closed. The
        // right side is false in all four cases: two send, one opens the gem popup and one goes to
        // the gem shop.
        EXPECT_EQ(manager->GetLayer<PurchaseCardShopPopupUI>() != nullptr &&
                      !manager->GetLayer<PurchaseCardShopPopupUI>()->IsClosing(),
                  !c.sent && !c.toGemShop && c.gemPopupGems < 0)
            << "the popup closes once it sends or hands over";
        // The gem popup outlives the purchase popup, so it is closed here, and the frames below
        // let the closing finish before the next case tears the lobby down.
        if (gemPopup != nullptr)
            gemPopup->Close(true);
        Frames(20);
    }
}

// From level 5 the rare card can still use 6 + 7 + ... + 15 = 105 copies up to level 15 and the limit of 50,
// 155 in all: a slot of 10 with 149 owned is 4 beyond.
TEST_F(PurchaseCardShopPopupUITest, TenCopiesWithFourBeyondTheMaximumFlySixCardsAndFourTimesOverToGold)
{
    // Each surplus copy pays 25 gold, so the 4 copies beyond the maximum give 4 * 25 = 100.
    Torka::GetGameData()->CardMaxLevelData[Torka::CardRarity::rare]->overToGold = 25;
    Own("US_Tank", 5, 149);
    Torka::GetAccount()->TotalGold = 5000;
    PurchaseCardShopPopupUI* popup = OpenSlot(Slot(Type::chargedCard, "US_Tank", 10));
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->OverCardCount(), 4);
    EXPECT_EQ(popup->OverGold(), 100);
    EXPECT_EQ(Of(popup->Datayard(), "OverGold"), Nimbra::NimbraValue::Storage{100});
    // The 6 is what the next level costs from level 5, the first term of the sum above. The 149
    // owned copies are far beyond it, so the gauge stops at 1.0 and a level-up is available.
    EXPECT_EQ(Of(popup->Datayard(), "CardCount"), Nimbra::NimbraValue::Storage{std::string("149 / 6")});
    EXPECT_EQ(Of(popup->Datayard(), "PurchaseCountGauge"), Nimbra::NimbraValue::Storage{1.0f});
    EXPECT_EQ(Of(popup->Datayard(), "AvailableLevelUpGauge"), Nimbra::NimbraValue::Storage{true});
    // Taken before the purchase, because the popup closes once it sends and must not be read after
    // that.
    const Host::Vector3 from = popup->CardMotionPos();
    // Ten rare cards at 200 gold cost 2000 and the surplus returns 100, so the account in the
    // reply holds 3100.
    buyReply = [this] { return SoldReply(0, 5000 - 2000 + 100); };
    popup->OnPurchaseButton();
    RunUntilIdle();
    ASSERT_EQ(Count("buycardshop"), 1);
    const auto cards = Flight(Torka::PointMotionType::Card);
    const auto gold = Flight(Torka::PointMotionType::Gold);
    ASSERT_NE(cards, nullptr);
    ASSERT_NE(gold, nullptr);
    // Only the copies the card can still use fly as cards: 10 bought less 4 surplus. The surplus
    // flies as gold from the same place.
    EXPECT_EQ(cards->Amount(), 6);
    EXPECT_EQ(cards->AssetName(), "Card_rare");
    EXPECT_EQ(gold->Amount(), 100);
    EXPECT_EQ(cards->StartPos(), from);
    EXPECT_EQ(gold->StartPos(), from);
    EXPECT_TRUE(Played("buyCard"));
}

// The gem-for-gold popup confirms after the purchase popup has closed and gone: the purchase still sends
// the slot it showed and flies from where it showed it.
TEST_F(PurchaseCardShopPopupUITest, TheGemPopupsConfirmAfterThePurchasePopupIsGoneUsesTheShownSlot)
{
    // One gold short of the price of 40, with more than enough gems for the exchange.
    Torka::GetAccount()->TotalGold = 39;
    Torka::GetAccount()->TotalGem = 10;
    PurchaseCardShopPopupUI* popup = OpenSlot(Slot(Type::chargedCard, "US_Rifle", 2));
    ASSERT_NE(popup, nullptr);
    const Host::Vector3 from = popup->CardMotionPos();
    popup->OnPurchaseButton();
    // After these frames the purchase popup is destroyed and its pointer dangles, which is why the
    // position was copied first.
    Frames(40);
    EXPECT_EQ(manager->GetLayer<PurchaseCardShopPopupUI>(), nullptr) << "closed and destroyed";
    auto* gemPopup = manager->GetLayer<Torka::Gem_PopupUI>();
    ASSERT_NE(gemPopup, nullptr);
    buyReply = [this] { return SoldReply(0, 0); };
    gemPopup->OnPurchaseButton();
    RunUntilIdle();
    ASSERT_EQ(Count("buycardshop"), 1);
    const auto sent = OstrelLib::LJson::FromJson<Torka::C_BuyCardShop>(Body("BuyCardShop"));
    EXPECT_EQ(sent.ItemId, "US_Rifle");
    EXPECT_EQ(sent.Slot, 0);
    // The slot is a gold slot, but a purchase confirmed through the gem popup is sent as paid with
    // gems.
    EXPECT_TRUE(sent.UseGem);
    const auto cards = Flight(Torka::PointMotionType::Card);
    ASSERT_NE(cards, nullptr);
    EXPECT_EQ(cards->Amount(), 2);
    EXPECT_EQ(cards->StartPos(), from);
}

// The elite line shows the nominee pool's elite cards with the fixed ones, and the high-card flag counts
// what the three lines show.
TEST_F(PurchaseCardShopPopupUITest, TheCrateFormCountsTheNomineeEliteCardsItShows)
{
    struct Case
    {
        const char* name;
        std::vector<int32_t> fixCountInUI;
        int32_t nomineeElite;
        std::pair<int32_t, int32_t> gold;
        bool showElite, haveHighCards;
        std::string elite, rewardGold;
    };
    // The lists have zero, three and two entries, so the popup must cope with a short or empty
    // fixCountInUI. In the last case x3 is the 2 nominee elites plus one of the two fixed cards.
    // Gold with equal bounds prints one number, otherwise a range.
    const Case cases[] = {
        {"no fixed cards", {}, 0, {50, 50}, false, false, "x0", "50"},
        {"nominee elites only", {0, 0, 0}, 2, {50, 80}, true, true, "x2", "50 - 80"},
        {"fixed and nominee elites", {1, 1}, 2, {50, 50}, true, true, "x3", "50"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        auto& data = *Torka::GetGameData();
        auto& crate = *data.RewardBoxList.at("arena_1_normal");
        crate.fixCountInUI = c.fixCountInUI;
        crate.gold = {c.gold.first, c.gold.second};
        crate.nomineeId = "pool";
        data.NomineeData.clear();
        // Both rows have the id "pool", and the arena_2 row with 9 elites comes first. A lookup by
        // id alone would stop there and show x9, so the crate's arena must be matched too.
        for (auto [arena, elite] : {std::pair{Torka::ArenaType::arena_2, 9},
                                    std::pair{Torka::ArenaType::arena_1, c.nomineeElite}}) {
            auto row = std::make_shared<Torka::NomineeData>();
            row->id = "pool";
            row->arena = arena;
            row->count.Count = {0, 0, elite};
            data.NomineeData.push_back(row);
        }
        Torka::GetAccount()->TotalGem = 100;
        // The slot names only the grade. With arena 1 it becomes the key "arena_1_normal", and one
        // crate costs the 30 gems of the fixture's box price.
        PurchaseCardShopPopupUI* popup = OpenSlot(Slot(Type::chargedBox, "normal", -1));
        ASSERT_NE(popup, nullptr);
        const Nimbra::NimbraDatayard* node = popup->Datayard();
        EXPECT_EQ(Of(node, "PopupType"), Nimbra::NimbraValue::Storage{std::string("Box")});
        EXPECT_EQ(Of(node, "PopupBoxKey"), Nimbra::NimbraValue::Storage{std::string("arena_1_normal")});
        EXPECT_EQ(Of(node, "PopupBoxPrice"), Nimbra::NimbraValue::Storage{30});
        EXPECT_EQ(Of(node, "ShowEliteCard"), Nimbra::NimbraValue::Storage{c.showElite});
        EXPECT_EQ(Of(node, "EliteCard"), Nimbra::NimbraValue::Storage{c.elite});
        EXPECT_EQ(Of(node, "HaveHighCards"), Nimbra::NimbraValue::Storage{c.haveHighCards});
        EXPECT_EQ(Of(node, "RewardGold"), Nimbra::NimbraValue::Storage{c.rewardGold});
        popup->Close(true);
        Frames(20);
    }
}

TEST_F(PurchaseCardShopPopupUITest, ABoughtCrateIsQueuedForItsShowAndConfirmed)
{
    // Exactly the crate's price, so the purchase is sent at once.
    Torka::GetAccount()->TotalGem = 30;
    PurchaseCardShopPopupUI* popup = OpenSlot(Slot(Type::chargedBox, "normal", -1));
    ASSERT_NE(popup, nullptr);
    // The crate is paid in gems, so the reply leaves the gold as it is. The box id adds the take
    // result that marks this reply as a crate.
    buyReply = [this] { return SoldReply(0, Torka::GetAccount()->TotalGold, "arena_1_normal"); };
    popup->OnPurchaseButton();
    RunUntilIdle();
    ASSERT_EQ(Count("buycardshop"), 1);
    EXPECT_TRUE(OstrelLib::LJson::FromJson<Torka::C_BuyCardShop>(Body("BuyCardShop")).UseGem);
    EXPECT_EQ(queued, std::vector<std::string>{"arena_1_normal"});
    EXPECT_EQ(Count("confirmreward"), 1);
    EXPECT_EQ(Flight(Torka::PointMotionType::Card), nullptr) << "a crate flies no cards";
}

// A slot's count comes from the wire: the lowest int counts as the highest, and the surplus gold saturates.
TEST_F(PurchaseCardShopPopupUITest, AnExtremeCountFromTheWireSaturatesTheSurplus)
{
    Torka::GetGameData()->CardMaxLevelData[Torka::CardRarity::rare]->overToGold = 25;
    const auto& card = *Torka::GetGameData()->BattleDatasheet->CardData.at("US_Tank");
    // The lowest int has no positive counterpart in 32 bits, so negating it would overflow.
    const Slot lowest(Type::chargedCard, "US_Tank", std::numeric_limits<int32_t>::min());
    EXPECT_EQ(PurchaseCardShopPopupUI::SlotAmount(lowest), std::numeric_limits<int32_t>::max());
    int32_t overCards = 0;
    int32_t overGold = 0;
    // At level 15 with 1000 copies the card is already past its limit of 50, so every added copy
    // is surplus. At 25 gold each the product is far above the int32 range and has to stop at the
    // maximum.
    PurchaseCardShopPopupUI::CalcOverGold(Torka::CardInvenInfo(15, 1000), card,
                                          std::numeric_limits<int32_t>::max(), overCards, overGold);
    EXPECT_EQ(overCards, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(overGold, std::numeric_limits<int32_t>::max());
}

}  // namespace
}  // namespace TorkaTest
