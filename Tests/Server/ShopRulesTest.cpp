// The loopback server's shop commands applied to an account: crates for gems or an ad, gold packs, the
// card shop's refreshes and takes, each at the server's own prices, and the day's six slots it fills.
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/ShopInfo.h"
#include "Server/ExpectRefused.h"
#include "Server/LobbyRules.h"
#include "Share/LobbyRulesFixture.h"

#include <functional>
#include <string>

namespace TorkaServer {
namespace {

using namespace Torka;
using Slot = CardShopInfo::Slot;

// Calls the LobbyRules shop functions directly on an Account and compares gems, gold, slots and
// replies, or the refusal. SetUp stocks one US account with fixed prices and six hand-written
// slots. The table test restores that account from its JSON before each case, so no case sees
// another's purchases. Of the other two tests, one takes a crate slot from the same stock, and the
// other empties the shop and lets Daily refreshes fill it on two dates.
class ShopRulesTest : public Test::LobbyRulesTest
{
public:  // the cases' set-ups reach the account
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        // A round rate keeps the expected sums readable: a missing 1,001 gold comes to 11 gems,
        // rounded up.
        data->GemExchangeData->goldPerGem = 100;
        account.Id = "acc";
        // The arena decides which crate keys are accepted: the cases buy arena_3 crates and are
        // refused an arena_2 one.
        Us().ArenaNum = ArenaType::arena_3;
        Us().CardShopInfo = std::make_shared<CardShopInfo>();
        // The shop must carry today's date, or purchases from its slots are refused as stale. In
        // the slots below the sign of the count picks the currency: 20 copies cost 2000 gold, -5
        // means five copies for 50 gems, and 0 marks a slot as sold.
        Shop().DateNum = Today();
        // US_Bazooka is rare: 100 gold or 10 gems a copy.
        Shop().Slots = {Slot(CardShopType::chargedCard, "US_Bazooka", 20),
                        Slot(CardShopType::chargedCard, "US_Bazooka", -5),
                        Slot(CardShopType::freeGold, "", 120),
                        Slot(CardShopType::chargedCard, "US_Howitzer", 0),
                        Slot(CardShopType::freeBox, "normal", 1),
                        Slot()};
        account.TotalGem = 100;
        // One gold short of 1000, so the 2000 gold slot leaves a shortfall of 1,001, which does
        // not divide evenly by the rate.
        account.TotalGold = 999;
    }
    AccountFaction& Us() { return account.GetOrCreateFactionData(Faction::US); }
    // Needs a CardShopInfo to be set. The table test replaces the whole account for each case, so
    // call this anew rather than keep the reference.
    CardShopInfo& Shop() { return *Us().CardShopInfo; }
    // The day is taken in the account's time zone, as a number such as 20240301.
    int32_t Today() const { return OstrelLib::LDateTime::TimeZoneDateNum(account.TimeZone); }

    Account account;
};

TEST_F(ShopRulesTest, EachCommandIsPricedAndLimitedByTheServer)
{
    struct Case
    {
        const char* what;
        // Runs on the restored account before the snapshot is taken, so what it changes counts as
        // the starting state and not as an effect of the command.
        std::function<void(ShopRulesTest&)> before;
        std::function<void(Account&)> ask;
        // Also selects the check: with a text the command must be refused and leave the account
        // untouched, with nullptr it must succeed.
        const char* refusal;  // nullptr: served
        int32_t gems;         // after
        int32_t gold;         // after; -1: not looked at (a granted crate pays gold)
    };
    // The inner lambda copies its arguments because it outlives this call. useGem lets gems cover
    // missing gold: with 999 of 2000 gold held, 11 gems pay the rest, leaving 89 gems and 0 gold.
    const auto buyCard = [](int32_t slot, const char* item, bool useGem) {
        return [=](Account& a) {
            LobbyRules::BuyCardShop(a, C_BuyCardShop{Faction::US, slot, item, useGem});
        };
    };
    const auto refresh = [](ReasonRefresh reason) {
        return [=](Account& a) { LobbyRules::RefreshShop(a, C_RefreshShop{Faction::US, reason}); };
    };
    const auto none = [](ShopRulesTest&) {};
    const Case cases[] = {
        {"a shop crate of the arena for its needGem", none,
         [](Account& a) {
             // The crate costs 36 gems, so 64 of 100 are left. The case with 35 gems is one short
             // of the same price.
             EXPECT_TRUE(LobbyRules::BuyBox(a, C_BuyBox{"arena_3_normal", Faction::US}).TakeResult);
         },
         nullptr, 64, -1},
        {"a crate key of another arena", none,
         [](Account& a) {
             LobbyRules::BuyBox(a, C_BuyBox{"arena_2_normal", Faction::US});
         },
         "is not of US's arena arena_3", 100, 999},
        {"a crate with too few gems", [](ShopRulesTest& t) { t.account.TotalGem = 35; },
         [](Account& a) {
             LobbyRules::BuyBox(a, C_BuyBox{"arena_3_normal", Faction::US});
         },
         "36 gems needed", 35, 999},
        {"an ad before its 4 h cool-down",
         [](ShopRulesTest& t) { t.Us().ShopBoxAdsViewTime = t.Now() - 4 * 3600 + 1; },
         [](Account& a) {
             // The last view was 14,399 s ago, one second less than the 14,400 s of the cool-down.
             LobbyRules::ViewAdsShopBox(a, C_ViewAdsShopBox{"arena_3_normal", Faction::US});
         },
         "cool-down runs for 1 s more", 100, 999},
        {"an ad once the cool-down has run out",
         [](ShopRulesTest& t) { t.Us().ShopBoxAdsViewTime = t.Now() - 4 * 3600; },
         [](Account& a) {
             // At exactly 14,400 s the ad counts again, so the limit itself is already allowed.
             EXPECT_TRUE(
                 LobbyRules::ViewAdsShopBox(a, C_ViewAdsShopBox{"arena_3_normal", Faction::US}).TakeResult);
             // The view time moves to now, which starts the next cool-down.
             EXPECT_EQ(a.GetFactionData(Faction::US)->ShopBoxAdsViewTime, Now());
         },
         nullptr, 100, -1},
        {"an ad on a crate without an ad offer", none,
         [](Account& a) {
             LobbyRules::ViewAdsShopBox(a, C_ViewAdsShopBox{"arena_3_rare", Faction::US});
         },
         "has no ad offer", 100, 999},
        {"a gold pack for its gems", none,
         [](Account& a) { EXPECT_EQ(LobbyRules::BuyGold(a, C_BuyGold{"gold_1"}).BuyGold, 1000); }, nullptr,
         50, 1999},
        {"a gold pack that is none", none, [](Account& a) { LobbyRules::BuyGold(a, C_BuyGold{"gold_9"}); },
         "no gold pack \"gold_9\"", 100, 999},
        {"a gold shortfall of 1,001 at 100 per gem costs 11 gems", none, buyCard(0, "US_Bazooka", true),
         nullptr, 89, 0},
        {"a gold shortfall without UseGem", none, buyCard(0, "US_Bazooka", false),
         "2000 gold needed, 999 held", 100, 999},
        {"a gem slot costs its gems", none, buyCard(1, "US_Bazooka", false), nullptr, 50, 999},
        {"an ItemId that is not the slot's", none, buyCard(1, "US_Howitzer", true),
         "offers \"US_Bazooka\", not \"US_Howitzer\"", 100, 999},
        {"a slot bought twice",
         [](ShopRulesTest& t) {
             // The first purchase belongs to the set-up: its 120 gold is already in the expected
             // 1119, and only the second purchase is the command under test.
             LobbyRules::BuyCardShop(t.account, C_BuyCardShop{Faction::US, 2, "", false});
         },
         buyCard(2, "", false), "slot 2 is sold", 100, 1119},
        {"a sold slot", none, buyCard(3, "US_Howitzer", true), "slot 3 is sold", 100, 999},
        {"a locked slot", none, buyCard(5, "", true), "slot 5 is no offer", 100, 999},
        {"a slot of a stale day", [](ShopRulesTest& t) { t.Shop().DateNum = 20240229; },
         buyCard(2, "", false), "is of 20240229, not of today (20240301)", 100, 999},
        {"a free gold slot", none, buyCard(2, "", false), nullptr, 100, 1119},
        {"a second Button refresh in a day", [](ShopRulesTest& t) { t.Shop().ADDateNum = t.Today(); },
         refresh(ReasonRefresh::Button), "refreshed for an ad today", 100, 999},
        {"a Daily refresh of today's shop", none, refresh(ReasonRefresh::Daily), "is today's", 100, 999},
        {"a Daily refresh once the day has changed", [](ShopRulesTest& t) { t.Shop().DateNum = 20240229; },
         [](Account& a) {
             // The shop was dated the day before, so the refresh goes through. The new shop has
             // today's date and an ADDateNum of 0, while a shop whose ADDateNum is today is
             // refused a Button refresh.
             const auto reply = LobbyRules::RefreshShop(a, C_RefreshShop{Faction::US, ReasonRefresh::Daily});
             ASSERT_TRUE(reply.CardShopInfo);
             EXPECT_EQ(reply.CardShopInfo->DateNum, 20240301);
             EXPECT_EQ(reply.CardShopInfo->ADDateNum, 0);
         },
         nullptr, 100, 999},
    };
    // Taken once, after SetUp, as the common starting point of the cases.
    const std::string fresh = OstrelLib::LJson::ToJson(account);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        account = OstrelLib::LJson::FromJson<Account>(fresh);
        c.before(*this);
        // Must come after c.before, or the set-up's own changes would look like changes made by a
        // refused command.
        const std::string before = OstrelLib::LJson::ToJson(account);
        if (c.refusal) {
            ExpectRefused([&] { c.ask(account); }, c.what, c.refusal);
            // Comparing the whole account as JSON also catches a partial change, such as gems
            // taken before the refusal.
            EXPECT_EQ(OstrelLib::LJson::ToJson(account), before) << "a refusal changes nothing";
        } else {
            c.ask(account);
        }
        EXPECT_EQ(account.TotalGem, c.gems);
        // Gems are checked in every case, gold only where the case gives an amount.
        if (c.gold >= 0) {
            EXPECT_EQ(account.TotalGold, c.gold);
        }
    }
}

TEST_F(ShopRulesTest, ACrateSlotIsGrantedAndTheSlotSold)
{
    // The slot holds only the crate's kind, \"normal\". The granted key has the account's arena in
    // front of it, arena_3_normal.
    const auto reply = LobbyRules::BuyCardShop(account, C_BuyCardShop{Faction::US, 4, "normal", false});
    ASSERT_TRUE(reply.BoxTakeResult);
    EXPECT_EQ(reply.BoxTakeResult->Key, "arena_3_normal");
    ASSERT_TRUE(account.LastBoxResult);
    // The account keeps the same result that the reply carries, matched by its UniqueId.
    EXPECT_EQ(account.LastBoxResult->UniqueId, reply.BoxTakeResult->UniqueId);
    EXPECT_TRUE(Shop().Slots[4].IsSold());
}

// Arena 3 opens four slots (cardShopSlot_4 at arena 3); Friday 2024-03-01 offers the free cycle's first
// entry, Sunday 2024-03-03 the free Sunday card, which is drawn as a card of its rarity when taken.
TEST_F(ShopRulesTest, TheDaysSlotsFollowTheServersRule)
{
    // An empty shop is not dated today. With the shop from SetUp, this Daily refresh would be
    // refused.
    Shop() = CardShopInfo();
    LobbyRules::RefreshShop(account, C_RefreshShop{Faction::US, ReasonRefresh::Daily});
    // Reads the slots anew at each call, so it serves both refreshes.
    const auto kinds = [&] {
        std::vector<CardShopType> list;
        for (const Slot& slot : Shop().Slots)
            list.push_back(slot.Type);
        return list;
    };
    using enum CardShopType;
    EXPECT_EQ(kinds(),
              (std::vector<CardShopType>{chargedCard, chargedCard, freeGold, chargedCard, locked, locked}));
    // The rarity goes with the slot's position. Index 2 is left out because it holds the free
    // offer, which is checked on its own below.
    for (const auto& [i, rarity] : {std::pair{0, CardRarity::common}, std::pair{1, CardRarity::rare},
                                    std::pair{3, CardRarity::elite}}) {
        const Slot& slot = Shop().Slots[static_cast<std::size_t>(i)];
        EXPECT_EQ(data->BattleDatasheet->CardData.at(slot.ItemId)->rarity, rarity) << i;
        // A count of 0 would mean that the slot was filled as already sold.
        EXPECT_NE(slot.Count, 0) << i;
    }
    EXPECT_EQ(Shop().Slots[2].Count, data->CardShopData.at(ArenaType::arena_3)->freeGold);

    // A new day is needed for the second Daily refresh to be accepted.
    SetNow(OstrelLib::DateTime(2024, 3, 3, 12, 0, 0));
    // The higher arena unlocks the fifth slot, index 4, which was locked at arena 3. Index 5 stays
    // locked.
    Us().ArenaNum = ArenaType::arena_6;
    LobbyRules::RefreshShop(account, C_RefreshShop{Faction::US, ReasonRefresh::Daily});
    EXPECT_EQ(kinds(), (std::vector<CardShopType>{chargedCard, chargedCard, freeSundayCard, chargedCard,
                                                  chargedBox, locked}));
    // Until it is taken, the Sunday slot names a rarity and not a card.
    EXPECT_EQ(Shop().Slots[2].ItemId, "elite");
    EXPECT_EQ(Shop().Slots[4].ItemId, "rare");
    EXPECT_LT(Shop().Slots[4].Count, 0) << "a crate sells for gems";

    // The request must name what the slot holds now, so it asks for \"elite\". Taking it replaces
    // the slot's ItemId with the card drawn, which the checks below look up.
    LobbyRules::BuyCardShop(account, C_BuyCardShop{Faction::US, 2, "elite", false});
    const Slot& sunday = Shop().Slots[2];
    EXPECT_TRUE(sunday.IsSold());
    // Stops the test here if the id is still a rarity or an unknown card, since at() on the next
    // line would throw.
    ASSERT_TRUE(data->BattleDatasheet->CardData.contains(sunday.ItemId)) << sunday.ItemId;
    EXPECT_EQ(data->BattleDatasheet->CardData.at(sunday.ItemId)->rarity, CardRarity::elite);
    EXPECT_GE(account.GetCardInfo(sunday.ItemId).CardCount, 1);
}

}  // namespace
}  // namespace TorkaServer
