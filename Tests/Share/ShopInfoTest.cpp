// Shop state: card-shop prices, purchase counters by period, special-deal status, promotion codes, item
// expressions, and the daily and cool-down counters.
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/ShopInfo.h"
#include "Share/LobbyRulesFixture.h"

namespace Torka {
namespace {

using Slot = CardShopInfo::Slot;

// Adds a card lookup to the lobby fixture, so that the price cases can ask for a rarity and need
// not name a card.
class ShopInfoTest : public Test::LobbyRulesTest
{
protected:
    std::string CardOf(CardRarity rarity) const
    {
        for (const auto& [id, card] : data->BattleDatasheet->CardData)
            if (card && card->rarity == rarity)
                return id;
        // ADD_FAILURE does not stop the test, so the empty id still reaches the caller.
        ADD_FAILURE() << "no card of the rarity";
        return {};
    }
};

TEST_F(ShopInfoTest, CardShopPrices)
{
    // The expected prices below are worked from these two values; if the price table changes, the
    // test stops here.
    ASSERT_FLOAT_EQ(data->PriceData.at("card_common")->gem, 2.5f);
    ASSERT_EQ(data->PriceData.at("card_rare")->gold, 100);
    // With this row of non-zero prices present, the freeGold case shows that a free slot still
    // costs 0.
    data->PriceData["freeGold_"] = std::make_shared<PriceData>(PriceData{"freeGold", "", 5, 5});
    struct Case
    {
        Slot slot;
        int32_t price;
    };
    // A negative count sells for gems and a positive one for gold: 3 commons at 2.5 gems make 7.5
    // and round to 8, 2 rares at 100 gold make 200. Count 0, an unknown item and an unknown type
    // come out as 0.
    const std::vector<Case> cases = {
        {Slot(CardShopType::chargedCard, CardOf(CardRarity::common), -3), 8},  // 7.5, half to even
        {Slot(CardShopType::chargedCard, CardOf(CardRarity::common), -1), 2},  // 2.5
        {Slot(CardShopType::chargedCard, CardOf(CardRarity::rare), 2), 200},
        {Slot(CardShopType::chargedCard, CardOf(CardRarity::rare), 0), 0},
        {Slot(CardShopType::chargedBox, "rare", -1), 90},
        {Slot(CardShopType::chargedBox, "nosuch", -1), 0},
        {Slot(CardShopType::chargedCard, "NO_Card", 1), 0},
        {Slot(CardShopType::freeGold, "", 5), 0},
        {Slot(CardShopType::freeGem, "rare", -1), 0},
        {Slot(static_cast<CardShopType>(99), "rare", -1), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CardShopInfo::CalcuatePrice(c.slot), c.price) << c.slot.ItemId << " x " << c.slot.Count;

    const Slot gem(CardShopType::chargedBox, "rare", -2);
    EXPECT_TRUE(gem.SellInGem());
    EXPECT_FALSE(gem.IsSold());
    EXPECT_FALSE(Slot().IsValid());
}

TEST_F(ShopInfoTest, DealStatusPacksBuysAboveShows)
{
    // Buys are the thousands and shows the rest: 3 * 1000 + 17 = 3017. Shows have to stay below
    // 1000 for the two to come apart again.
    const auto status = SpecialDealInfo::DealStatus::FromInt(3017);
    EXPECT_EQ(status.ShowCount, 17);
    EXPECT_EQ(status.BuyCount, 3);
    EXPECT_EQ((SpecialDealInfo::DealStatus{17, 3}).ToInt(), 3017);
    EXPECT_EQ(SpecialDealInfo::DealStatus::FromInt(0), (SpecialDealInfo::DealStatus{0, 0}));
}

TEST_F(ShopInfoTest, CountersStartEachPeriodOver)
{
    ShopCounter counter;
    counter.AddPermanentCount("pack");
    counter.AddPermanentCount("pack");
    EXPECT_EQ(counter.GetPermanentlyCount("pack"), 2);
    EXPECT_EQ(counter.GetPermanentlyCount("other"), 0);

    // The first argument is the player's offset from UTC in hours.
    counter.AddDailyCount(0, "a");
    counter.AddDailyCount(0, "b");
    counter.AddMonthlyCount(0, "a");
    EXPECT_EQ(counter.GetDailyCount(0, "a"), 1);
    EXPECT_EQ(counter.LastDateNum, 20240301);
    EXPECT_EQ(counter.MonthNum, 202403);
    Advance(86400);
    // The read itself notices the new day and clears the whole map, so "b" goes along with "a";
    // the next line depends on this call coming first.
    EXPECT_EQ(counter.GetDailyCount(0, "a"), 0);
    EXPECT_TRUE(counter.Daily.empty());
    EXPECT_EQ(counter.GetMonthlyCount(0, "a"), 1);
    // From 2 March this reaches 2 April, a new month; the permanent count has no period and stays.
    Advance(31 * 86400);
    EXPECT_EQ(counter.GetMonthlyCount(0, "a"), 0);
    EXPECT_EQ(counter.GetPermanentlyCount("pack"), 2);

    // Null maps from the server read as empty.
    auto fromServer = OstrelLib::LJson::FromJson<ShopCounter>(R"({"Daily":null,"LastDateNum":20240401})");
    EXPECT_EQ(fromServer.GetDailyCount(0, "x"), 0);
}

TEST_F(ShopInfoTest, WeeksBeginOnMondayInThePlayersZone)
{
    SetNow(OstrelLib::DateTime(2024, 3, 3, 14, 0, 0));  // Sunday 23:00 at +9
    ShopCounter counter;
    counter.AddWeeklyCount(9, "a");
    ShopCounter utc;
    utc.AddWeeklyCount(0, "a");
    Advance(3600);  // Monday 00:00 at +9, still Sunday in UTC
    EXPECT_EQ(counter.GetWeeklyCount(9, "a"), 0);
    EXPECT_EQ(utc.GetWeeklyCount(0, "a"), 1);
    // 15:00 plus nine hours is Monday 00:00 UTC, where the second counter's week turns too.
    Advance(9 * 3600);
    EXPECT_EQ(utc.GetWeeklyCount(0, "a"), 0);
}

TEST_F(ShopInfoTest, DailyCounterKeepsOnlyMonthAndDayOfItsStamp)
{
    const int32_t today = 20240301;
    // The value holds month and day times 10000 plus the count, so 2290004 is a count of 4 on 29
    // February.
    int32_t value = 229 * 10000 + 4;  // yesterday
    EXPECT_EQ(DailyCounter::ExtractCurrent(value, today), 0);
    // The stale 4 is dropped before adding, so the result is 0 + 2 under today's stamp and not 6,
    // which would pass the limit of 5.
    EXPECT_TRUE(DailyCounter::ConditionalIncrement(value, 2, today, 5));
    EXPECT_EQ(value, 301 * 10000 + 2);

    value = 301 * 10000 + 4;
    // 4 + 2 exceeds 5, so the call is refused and the value stays as it was; 4 + 1 further down
    // reaches the limit exactly and is allowed.
    EXPECT_FALSE(DailyCounter::IsAvailable(value, 2, today, 5));
    EXPECT_FALSE(DailyCounter::ConditionalIncrement(value, 2, today, 5));
    EXPECT_EQ(value, 301 * 10000 + 4);
    EXPECT_TRUE(DailyCounter::ConditionalIncrement(value, 1, today, 5));
    EXPECT_EQ(DailyCounter::ExtractCurrent(value, today), 5);
    EXPECT_EQ(DailyCounter::ExtractDateNum(value), 301);

    // A stamp of exactly one year earlier reads as today: stored values rely on it.
    EXPECT_TRUE(DailyCounter::CompareDateNum(20230301 % 10000 * 10000 + 3, today));
    EXPECT_EQ(DailyCounter::ExtractCurrent(20230301 % 10000 * 10000 + 3, today), 3);
}

TEST_F(ShopInfoTest, CoolCounterKeepsTheChargesLeft)
{
    const int32_t cool = 3600;
    // The stamp stores charges as elapsed time: three cool-downs ago means three charges, and
    // using one moves it forward by one cool-down.
    int32_t last = Now() - 3 * cool;
    EXPECT_TRUE(CoolCounter::ConditionalIncrement(last, cool, 3));
    EXPECT_EQ(last, Now() - 2 * cool);

    // Ten elapsed cool-downs count as the maximum of 3, so one use leaves two charges and not
    // nine.
    last = Now() - 10 * cool;
    EXPECT_TRUE(CoolCounter::ConditionalIncrement(last, cool, 3));
    EXPECT_EQ(last, Now() - 2 * cool);

    // Five seconds short, IsAvailable still says no but the increment is granted, and the stamp
    // becomes the current time, not five seconds beyond it. Eleven seconds short, as below, is
    // refused and the stamp left alone.
    last = Now() - (cool - 5);
    EXPECT_FALSE(CoolCounter::IsAvailable(last, cool));
    EXPECT_TRUE(CoolCounter::ConditionalIncrement(last, cool, 3));
    EXPECT_EQ(last, Now());

    last = Now() - (cool - 11);
    EXPECT_FALSE(CoolCounter::ConditionalIncrement(last, cool, 3));
    EXPECT_EQ(last, Now() - (cool - 11));
    EXPECT_FALSE(CoolCounter::ConditionalIncrement(last, 0, 3));
    EXPECT_TRUE(CoolCounter::IsAvailable(Now() - cool, cool));
}

TEST_F(ShopInfoTest, OnePromotionCodePerAccount)
{
    data->CrossPromotionData["com.example.a"] =
        std::make_shared<CrossPromotionData>(CrossPromotionData{"com.example.a", "", true, "CODE-A", 0, ""});
    data->CrossPromotionData["com.example.b"] =
        std::make_shared<CrossPromotionData>(CrossPromotionData{"com.example.b", "", true, "CODE-B", 0, ""});
    Account account;
    CodePromotionInfo::OnLogin(account);
    ASSERT_NE(account.CodePromotionInfo, nullptr);
    CodePromotionInfo& promo = *account.CodePromotionInfo;

    // CODE-B belongs to the other package, so it is refused, yet the attempt leaves an entry for
    // this package.
    EXPECT_FALSE(promo.SetPromotionRewarded("com.example.a", "CODE-B"));
    EXPECT_TRUE(promo.PackageUsedPromotionCode.contains("com.example.a"));
    EXPECT_FALSE(promo.SetPromotionRewarded("com.example.none", "CODE-A"));
    EXPECT_TRUE(promo.SetPromotionRewarded("com.example.a", "CODE-A"));
    EXPECT_TRUE(promo.IsPromotionRewarded());
    EXPECT_TRUE(promo.PackageUsedPromotionCode.at("com.example.a").EOP);
    EXPECT_EQ(promo.PackageUsedPromotionCode.at("com.example.a").UsedCodeName, "CODE-A");
    EXPECT_FALSE(promo.SetPromotionRewarded("com.example.a", "CODE-A"));
    // Package and code match here; the refusal comes from the reward already taken.
    EXPECT_FALSE(promo.SetPromotionRewarded("com.example.b", "CODE-B"));

    EXPECT_FALSE(promo.IsClickPromotionButton("com.example.b"));
    promo.ClickPromotionButton("com.example.b");
    EXPECT_TRUE(promo.IsClickPromotionButton("com.example.b"));
    // Pointers are compared, so a second login that rebuilt the record would fail even with equal
    // contents.
    const auto kept = account.CodePromotionInfo;
    CodePromotionInfo::OnLogin(account);
    EXPECT_EQ(account.CodePromotionInfo, kept);
}

TEST_F(ShopInfoTest, ItemExpressions)
{
    using Items = OstrelLib::LTupleList<std::string, int32_t>;
    struct Case
    {
        std::string expr;
        Items items;
    };
    // Plus signs separate items and the star gives the count, with spaces trimmed. A count that is
    // missing or not a whole number, such as "many" or "-2*4", becomes 1, while a plain -2 is
    // kept.
    const std::vector<Case> cases = {
        {"boxA*2+gold", {{"boxA", 2}, {"gold", 1}}},
        {" card_x * 3 + gem*+ b*many", {{"card_x", 3}, {"gem", 1}, {"b", 1}}},
        {"a*-2*4", {{"a", 1}}},
        {"a*-2", {{"a", -2}}},
    };
    for (const Case& c : cases) {
        const ShopItemParam param(c.expr);
        ASSERT_TRUE(param.Items().has_value()) << c.expr;
        EXPECT_EQ(*param.Items(), c.items) << c.expr;
    }
    EXPECT_FALSE(ShopItemParam(std::nullopt).Items().has_value());
}

TEST_F(ShopInfoTest, ShopCardDisplayRecord)
{
    ShopCardInfo shop;
    ASSERT_EQ(shop.SlotList.size(), 6u);
    shop.SlotList[2]->CardId = "US_Jeep";
    // With a null slot in the list, the search for the missing US_Tank has to step over it.
    shop.SlotList[4] = nullptr;
    shop.LastRefreshDateNum = 20240301;
    EXPECT_EQ(shop.FindCard("US_Jeep"), shop.SlotList[2]);
    EXPECT_EQ(shop.FindCard("US_Tank"), nullptr);
    shop.Reset();
    EXPECT_EQ(shop.SlotList.size(), 6u);
    EXPECT_EQ(shop.FindCard("US_Jeep"), nullptr);
    EXPECT_EQ(shop.LastRefreshDateNum, 20240301);
}

}  // namespace
}  // namespace Torka
