// The winter token event pop-up over the lobby of the shop fixture: the steps and shop items it shows, what
// a press does, how a claim's answer is shown, the item pop-ups' two forms and the close at the event end.
#include "UI/Shop/ShopCardFixture.h"

#include "Scripts/Share/Events.h"
#include "Scripts/Share/GameDataContent.h"
#include "Scripts/System/TorkaString.h"
#include "Scripts/UI/BattleUI.h"
#include "Scripts/UI/Event/TokenEventBoxPopupUI.h"
#include "Scripts/UI/Event/TokenEventResourcePopupUI.h"
#include "Scripts/UI/Event/WinterEventPopupUI.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::RewardType;
using Torka::WinterEventPopupUI;

// One reward step of the collect table. types and values run in parallel: the value at an index
// belongs to the type at the same index.
struct Step
{
    int32_t need;
    std::vector<RewardType> types;
    std::vector<std::string> values;
};

// One shop row. The amounts default to nothing, so a row in a braced list names just the goods it
// gives, in the order gold, gem, ticket, box.
struct ShopRow
{
    int32_t buyable;
    int32_t price;
    int32_t gold = 0;
    int32_t gem = 0;
    int32_t ticket = 0;
    std::string box = {};
};

class WinterEventPopupUITest : public ShopCardFixture
{
protected:
    // The base setup runs first, then the event, both tables and the account record are written. A
    // test may replace any of them before Open; the lobby is not opened here.
    void SetUp() override
    {
        ShopCardFixture::SetUp();
        // The event ends an hour after the fixture's noon.
        auto event = std::make_shared<Torka::EventData>();
        event->id = "winter";
        event->type = Torka::EventModeType::winterToken;
        event->startTime = "20240302_11:00";
        // 11:00 plus two hours is 13:00, the 3600 seconds after noon that the end test counts
        // down.
        event->durationTime = 2;
        Torka::GetGameData()->EventData["winter"] = event;
        // With the 35 tokens collected below, the steps at 10 and 30 are reached and the one at 60
        // is not. The middle step is the only one with a crate.
        Steps({{10, {RewardType::Gold}, {"500"}},
               {30, {RewardType::Gem, RewardType::Box}, {"20", "normal*2"}},
               {60, {RewardType::AceTicket}, {"1"}}});
        // The prices sit around the 30 tokens the shop test holds: 20 is below, 30 is equal, 40
        // and 60 are above. The ticket count of -1 leaves row 2 with no positive amount.
        Shop({{2, 20, 1000}, {1, 60, 0, 0, 0, "normal*2"}, {3, 40, 0, 0, -1}, {1, 30, 100, 50}});
        Record(35, 35);
        // One handler body serves both commands. The captured pointer stays valid after the loop
        // because it points to a string literal.
        for (const char* command : {"ClaimWinterTokenCollectReward", "BuyWinterTokenShop"})
            server->SetHandler(command, [this, command](const TorkaServer::ServedRequest& request,
                                                        const TorkaServer::Session*) {
                // The body is kept before the answer is chosen, so a test can read a request that
                // the server goes on to refuse.
                bodies.emplace_back(command, request.Json);
                // reply is called when the request arrives, so an answer built from the account
                // sees the account of that moment.
                return reply ? reply() : TorkaServer::ErrorCodeReply(400, 5);
            });
    }
    // Replaces the whole step table, so a row's index is its position in the list given. Called
    // before Open, so that the pop-up is built from the new rows.
    static void Steps(const std::vector<Step>& steps)
    {
        auto& rows = Torka::GetGameData()->WinterTokenRewardData;
        rows.clear();
        for (const Step& s : steps) {
            auto row = std::make_shared<Torka::WinterTokenRewardData>();
            row->takeTokenCount = s.need;
            row->type = s.types;
            row->value = s.values;
            // One icon for each reward keeps the three lists of the row the same length.
            row->icon.assign(s.types.size(), "icon");
            rows.push_back(row);
        }
    }
    // Replaces the whole shop table in the same way; the row index is also the key of the purchase
    // counts that Record writes.
    static void Shop(const std::vector<ShopRow>& items)
    {
        auto& rows = Torka::GetGameData()->WinterTokenShopData;
        rows.clear();
        for (const ShopRow& s : items) {
            auto row = std::make_shared<Torka::WinterTokenShopData>();
            row->buyableCount = s.buyable;
            row->price = s.price;
            row->gold = s.gold;
            row->gem = s.gem;
            row->aceTicket = s.ticket;
            row->box = s.box;
            row->icon = "shop_icon";
            rows.push_back(row);
        }
    }
    // The account in the event with its tokens, claims and purchases.
    static void Record(int32_t held, int32_t collected, std::vector<bool> claimed = {},
                       std::vector<int32_t> bought = {}, std::vector<std::string> events = {"winter"})
    {
        auto& account = *Torka::GetAccount();
        account.AccountEvent = events;
        // A new event object and a new record are put in for each call, so claims applied in one
        // case do not reach the next.
        account.CollectEvent = Torka::CollectEvent::New();
        auto record = Torka::WinterTokenEvent::New();
        record->Token = held;
        record->CollectedToken = collected;
        // Just the indexes given are written; the steps and items after them keep what a new
        // record holds.
        for (std::size_t i = 0; i < claimed.size(); ++i)
            record->ClaimedCollectRewards[i] = claimed[i];
        for (std::size_t i = 0; i < bought.size(); ++i)
            record->ShopBuyCount[i] = bought[i];
        account.CollectEvent->WinterTokenEvent = record;
    }
    // Opens the pop-up through the tab's own button. The lobby is opened on the first call and
    // reused by later cases of the same test, so the tables and the record have to be in place
    // before the call.
    WinterEventPopupUI* Open()
    {
        if (lobby == nullptr)
            OpenLobby();
        Press(*tab->Datayard(), "OnWinterTokenEventButton");
        popup = manager->GetLayer<WinterEventPopupUI>();
        EXPECT_NE(popup, nullptr);
        return popup;
    }
    // Ends a case. A pop-up already closing is not closed twice, and the two frames let the close
    // run before the pointer is dropped and the next case opens another.
    void CloseAll()
    {
        if (popup != nullptr && !popup->IsClosing())
            popup->Close(true);
        Frames(2);
        popup = nullptr;
    }
    // Needs an open pop-up. at() throws on an index without a step, so a short list ends the test
    // there instead of reading past the end.
    Nimbra::NimbraDatayard& StepNode(std::size_t i) const { return *popup->CollectItems().at(i)->Datayard(); }
    Nimbra::NimbraDatayard& ShopNode(std::size_t i) const { return *popup->ShopItems().at(i)->Datayard(); }
    // Builds the expected line with the same text lookup the notice's id goes through, so it does
    // not depend on the wording in the string table.
    static bool Notified(const std::string& id)
    {
        return Recorded("ShowNotify: " + Torka::TextOrId(id) + " [fail]");
    }
    // The claim's answer: the account with the step claimed, the amounts and a crate of `crateGold` gold.
    static TorkaServer::Reply ClaimReply(int32_t index, int32_t gold, std::optional<int32_t> crateGold)
    {
        Torka::S_ClaimWinterTokenCollectReward answer;
        // Copying the account copies its pointers, not what they point to. The event and the
        // record are therefore copied in turn; otherwise the claim written below would land in the
        // client's own account, and the step would read as claimed without the answer being
        // applied.
        answer.Account = std::make_shared<Torka::Account>(*Torka::GetAccount());
        answer.Account->CollectEvent = std::make_shared<Torka::CollectEvent>(*answer.Account->CollectEvent);
        auto record =
            std::make_shared<Torka::WinterTokenEvent>(*answer.Account->CollectEvent->WinterTokenEvent);
        record->ClaimedCollectRewards[static_cast<std::size_t>(index)] = true;
        answer.Account->CollectEvent->WinterTokenEvent = record;
        answer.Gold = gold;
        // Without a crate TakeResult stays null, which is the case where no ConfirmReward is
        // expected.
        if (crateGold) {
            answer.TakeResult = std::make_shared<Torka::RewardBoxTakeResult>();
            answer.TakeResult->Key = "arena_1_normal";
            answer.TakeResult->Faction = Torka::Faction::US;
            answer.TakeResult->UniqueId = 41;
            answer.TakeResult->Gold = *crateGold;
        }
        return TorkaServer::RecordReply(answer);
    }
    // Reads the amount of the last gold motion, or nothing when there is no handler or no motion
    // yet. That motion may come from an earlier case, so the claim test reads it only when gold is
    // expected and takes "none" from the step's LastGoldFlown.
    std::optional<int32_t> GoldFlown() const
    {
        const auto* handler =
            Torka::GetLobbyMotion()->GetPointMotion().GetHandler(Torka::PointMotionType::Gold);
        if (handler == nullptr || handler->LastInst == nullptr)
            return std::nullopt;
        return handler->LastInst->Amount();
    }

    // Not owned: the layer can go away after a close, so the pointer is reset at the end of each
    // case.
    WinterEventPopupUI* popup = nullptr;
    std::function<TorkaServer::Reply()> reply;  // none: refused
};

TEST_F(WinterEventPopupUITest, AStepShowsItsProgressAgainstItsThreshold)
{
    struct Case
    {
        const char* name;
        int32_t need;
        int32_t collected;
        const char* progress;
        float gauge;
        bool completed;
    };
    // The text keeps the surplus, 35/20, while the gauge stops at 1 instead of 1.75. Short of the
    // threshold the gauge is the plain quotient, 35 / 60 or about 0.58.
    const Case cases[] = {
        {"more than needed", 20, 35, "35/20", 1.0f, true},
        {"short of it", 60, 35, "35/60", 35.0f / 60.0f, false},
        {"exactly", 30, 30, "30/30", 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Steps({{c.need, {RewardType::Gold}, {"500"}}});
        // No tokens are held, only collected, so spending tokens in the shop must not lower the
        // progress.
        Record(0, c.collected);
        Open();
        EXPECT_EQ(Of(&StepNode(0), "Progress"), Nimbra::NimbraValue::Storage(std::string(c.progress)));
        EXPECT_EQ(Of(&StepNode(0), "Gauge"), Nimbra::NimbraValue::Storage(c.gauge));
        EXPECT_EQ(Of(&StepNode(0), "IsCompleted"), Nimbra::NimbraValue::Storage(c.completed));
        CloseAll();
    }
}

TEST_F(WinterEventPopupUITest, AClaimIsCheckedInOrderAndSendsAFactionOnlyForACrate)
{
    struct Case
    {
        const char* name;
        std::vector<bool> claimed;
        std::size_t step;
        const char* notice;  // nullptr: the claim goes out
        Torka::Faction faction;
    };
    // Each refused case breaks one rule alone. Step 1 needs 30 of the 35 collected, so only the
    // unclaimed step 0 stops it; step 2 has both earlier steps claimed, so only its threshold of
    // 60 stops it.
    const Case cases[] = {
        {"the second before the first", {}, 1, "Event.WinterToken.BackstepTake", Torka::Faction::none},
        {"a step not reached", {true, true}, 2, "Event.WinterToken.NotEnoughToken", Torka::Faction::none},
        {"a step of gold", {}, 0, nullptr, Torka::Faction::none},
        {"a step with a crate", {true}, 1, nullptr, Torka::Faction::US},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Record(35, 35, c.claimed);
        // Requests of the case before are dropped, so what is read below comes from this press.
        bodies.clear();
        Open();
        Press(StepNode(c.step), "ClaimReward");
        RunUntilIdle();
        if (c.notice != nullptr) {
            EXPECT_TRUE(Notified(c.notice));
            EXPECT_FALSE(Sent("ClaimWinterTokenCollectReward"));
        } else {
            // reply is unset in this test, so the server refuses the claim, but the handler has
            // already kept the body that is read here.
            const auto sent = OstrelLib::LJson::FromJson<Torka::C_ClaimWinterTokenCollectReward>(
                Body("ClaimWinterTokenCollectReward"));
            EXPECT_EQ(sent.Index, static_cast<int32_t>(c.step));
            EXPECT_EQ(sent.Faction, c.faction);
        }
        CloseAll();
    }
}

TEST_F(WinterEventPopupUITest, AClaimFliesOnlyTheGoldBeyondTheCrateAndConfirmsTheCrate)
{
    struct Case
    {
        const char* name;
        int32_t gold;
        std::optional<int32_t> crateGold;
        std::optional<int32_t> flown;
    };
    // The answer's gold includes the crate's, so the difference flies: 80 - 80 leaves nothing and
    // 90 - 80 leaves 10. Without a crate all 500 fly.
    const Case cases[] = {
        {"no crate: all the gold", 500, std::nullopt, 500},
        {"the crate's gold only: none", 80, 80, std::nullopt},
        {"ten more than the crate's", 90, 80, 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The answer of the previous case marked step 0 as claimed in the account; a new record
        // makes it claimable again.
        Record(35, 35);
        bodies.clear();
        queued.clear();
        Open();
        // The lambda refers to the case of this pass, so it has to be called before the pass ends;
        // RunUntilIdle below completes the claim in time.
        reply = [&] { return ClaimReply(0, c.gold, c.crateGold); };
        Press(StepNode(0), "ClaimReward");
        RunUntilIdle();
        // Compares optionals, so the middle case demands that no flight was started, not a flight
        // of 0.
        EXPECT_EQ(popup->CollectItems()[0]->LastGoldFlown(), c.flown);
        if (c.flown) {
            EXPECT_EQ(GoldFlown(), c.flown);
        }
        EXPECT_EQ(Of(&StepNode(0), "Claimed"), Nimbra::NimbraValue::Storage(true)) << "the account applied";
        EXPECT_EQ(Of(popup->Datayard(), "DecoOn"), Nimbra::NimbraValue::Storage(1));
        // A crate is confirmed to the server and queued once; plain gold causes neither.
        EXPECT_EQ(!Body("ConfirmReward").empty(), c.crateGold.has_value());
        EXPECT_EQ(queued.size(), c.crateGold ? 1u : 0u);
        CloseAll();
    }
}

TEST_F(WinterEventPopupUITest, ShopItemsShowTheirAmountRemainAndWhetherTheyCanBeBought)
{
    // Row 0 bought twice of 2; row 1 a crate of two; row 2 no amount above 0; row 3 gold and gems.
    Record(30, 35, {}, {2});
    Open();
    // The shop is the second tab, index 1; it is selected before the items are read.
    Press(*popup->Datayard(), "SelectTab", {Nimbra::NimbraValue(1)});
    ASSERT_EQ(popup->ShopItems().size(), 4u);
    EXPECT_EQ(Of(&ShopNode(0), "Remain"),
              Nimbra::NimbraValue::Storage(Torka::TextOrId("Event.WinterToken.SoldOut")));
    EXPECT_EQ(Of(&ShopNode(0), "IsSoldOut"), Nimbra::NimbraValue::Storage(true));
    // The 30 tokens held would cover the price of 20, so it is the count, 2 bought of 2, that
    // blocks the purchase.
    EXPECT_EQ(Of(&ShopNode(0), "CanBuy"), Nimbra::NimbraValue::Storage(false));
    // The crate's amount is a text made from the count after the star in "normal*2"; the other
    // rows publish a plain number.
    EXPECT_EQ(Of(&ShopNode(1), "Amount"), Nimbra::NimbraValue::Storage(std::string("X2")));
    // The row's only amount is -1, which shows as 0.
    EXPECT_EQ(Of(&ShopNode(2), "Amount"), Nimbra::NimbraValue::Storage(0));
    EXPECT_EQ(Of(&ShopNode(3), "Amount"), Nimbra::NimbraValue::Storage(100));
    EXPECT_EQ(Of(&ShopNode(3), "CanBuy"), Nimbra::NimbraValue::Storage(true))
        << "held tokens equal the price";
    // 30 held against a price of 60.
    EXPECT_EQ(Of(&ShopNode(1), "EnoughToken"), Nimbra::NimbraValue::Storage(false));

    // A sold-out item answers with a notice, and no item pop-up opens.
    Press(ShopNode(0), "ItemClick");
    EXPECT_TRUE(Notified("Event.WinterToken.BuyAll"));
    EXPECT_EQ(manager->GetLayer<Torka::TokenEventResourcePopupUI>(), nullptr);

    // The crate opens the crate pop-up's shop form for its grade.
    Press(ShopNode(1), "ItemClick");
    // The form opens although the 30 tokens do not cover the 60: a lack of tokens does not stop
    // the press on the item.
    auto* box = manager->GetLayer<Torka::TokenEventBoxPopupUI>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Index(), 1);
    EXPECT_EQ(Of(box->Datayard(), "IsSimple"), Nimbra::NimbraValue::Storage(false));
    EXPECT_EQ(Of(box->Datayard(), "Price"), Nimbra::NimbraValue::Storage(60));
    box->Close(true);

    // Gold 100 and gems 50: shown as gold 100.
    Press(ShopNode(3), "ItemClick");
    auto* goods = manager->GetLayer<Torka::TokenEventResourcePopupUI>();
    ASSERT_NE(goods, nullptr);
    // Gold is taken ahead of gems when a row has both, so the 50 gems do not appear in this form.
    EXPECT_EQ(Of(goods->Datayard(), "RewardValue"), Nimbra::NimbraValue::Storage(100));
    EXPECT_EQ(Of(goods->Datayard(), "ResourceType"), Nimbra::NimbraValue::Storage(std::string("gold")));
    EXPECT_EQ(Of(goods->Datayard(), "CanBuy"), Nimbra::NimbraValue::Storage(true));

    // CanBuy stays as it was at the opening; the press checks the tokens held then.
    Torka::GetAccount()->CollectEvent->WinterTokenEvent->Token = 10;
    // Ten tokens are now held against a price of 30, while the form still shows the CanBuy of its
    // opening.
    Press(*goods->Datayard(), "PurchaseButton");
    RunUntilIdle();
    EXPECT_EQ(Of(goods->Datayard(), "CanBuy"), Nimbra::NimbraValue::Storage(true));
    EXPECT_TRUE(Notified("Event.WinterToken.NotEnoughToken"));
    EXPECT_FALSE(Sent("BuyWinterTokenShop"));
    // The goods form is still open here, so this close has to take it along.
    CloseAll();
    // goods was asserted non-null above, so the layer lookup decides. The pointer is compared but
    // not followed, since the form may be gone.
    EXPECT_TRUE(goods == nullptr || manager->GetLayer<Torka::TokenEventResourcePopupUI>() == nullptr)
        << "the event pop-up closes its item pop-ups";
}

TEST_F(WinterEventPopupUITest, TheSimpleFormsPublishNoPriceOrPurchase)
{
    Open();
    // Step 1's crate icon, then its gem icon.
    Press(*popup->CollectItems()[1]->RewardInfos().at(1).Get(), "OnClickItem");
    // The reward icons follow the order of the step's types: index 1 is the crate, index 0 the
    // gems.
    auto* box = manager->GetLayer<Torka::TokenEventBoxPopupUI>();
    ASSERT_NE(box, nullptr);
    box->Close(true);
    Press(*popup->CollectItems()[1]->RewardInfos().at(0).Get(), "OnClickItem");
    auto* goods = manager->GetLayer<Torka::TokenEventResourcePopupUI>();
    ASSERT_NE(goods, nullptr);
    for (Nimbra::NimbraDatayard* node : {box->Datayard(), goods->Datayard()}) {
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(Of(node, "IsSimple"), Nimbra::NimbraValue::Storage(true));
        // The keys must be absent altogether; a price of 0 or an empty callable would fail here.
        EXPECT_FALSE(Has(node, "Price"));
        EXPECT_FALSE(Has(node, "PurchaseButton"));
    }
    // The step's value is the text "20"; the form publishes it as a number.
    EXPECT_EQ(Of(goods->Datayard(), "RewardValue"), Nimbra::NimbraValue::Storage(20));
    EXPECT_EQ(Of(goods->Datayard(), "ResourceType"), Nimbra::NimbraValue::Storage(std::string("gem")));
    CloseAll();
}

TEST_F(WinterEventPopupUITest, TheEventEndClosesThePopupWithinASecond)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> events;
    };
    // The second account lists an id with no row in the event table first. The pop-up has to pass
    // over it and take its end time from "winter".
    for (const Case& c :
         {Case{"the event's own id", {"winter"}}, Case{"after an id without a row", {"gone", "winter"}}}) {
        SCOPED_TRACE(c.name);
        Record(35, 35, {}, {}, c.events);
        Open();
        // A reference that reads as null once the pop-up is destroyed. The raw pointer could not
        // tell that, and the pop-up is expected to close by itself.
        const Host::Ref<WinterEventPopupUI> held(popup);
        // 3599 of the 3600 seconds: the clock stands at 12:59:59 and the event still runs.
        Advance(3599);
        Frames(25);
        ASSERT_NE(held.Get(), nullptr);
        EXPECT_FALSE(held->IsClosing()) << "a second before the end";
        // 3601 seconds in all, one past the end. Either a closing pop-up or one already destroyed
        // counts as closed.
        Advance(2);
        Frames(25);
        EXPECT_TRUE(held.Get() == nullptr || held->IsClosing());
        // The pop-up closed itself, so CloseAll is not used: it would call into an object that may
        // no longer exist.
        popup = nullptr;
        Frames(2);
        // Takes back the 3599 and 2 seconds, so the next case starts at noon with the event
        // running again.
        Advance(-3601);
    }
}

}  // namespace
}  // namespace TorkaTest
