// Events: event windows, joining and leaving faction events, rush goods, the account-wide events, the
// token-collect event and box events.
#include "Scripts/Share/Events.h"
#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Share/AccountModel.h"
#include "Share/LobbyRulesFixture.h"

namespace Torka {
namespace {

using OstrelLib::DateTime;
using OstrelLib::DateTimeKind;
using OstrelLib::LDateTime;

// The arguments are UTC, so a wall-clock time in another zone must be shifted before it is passed
// in.
int32_t Sec(int32_t y, int32_t mo, int32_t d, int32_t h = 0, int32_t mi = 0)
{
    return LDateTime::DateTimeToSec(DateTime(y, mo, d, h, mi, 0, DateTimeKind::Utc));
}

// Every test starts from emptied event tables with two rush events and their settings for arena 3
// only; further rows come from the helpers. The tables share ownership of the rows, so a test can
// edit a row after adding it and the code under test sees the change.
class EventsTest : public Test::LobbyRulesTest
{
protected:
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        data->EventData.clear();
        data->RushEventSettingData.clear();
        data->BoxEventCommonData.clear();
        data->BoxEventRewardData.clear();
        rush = AddEvent("rush_gold", EventModeType::goldRush, "rushGold");
        otherRush = AddEvent("rush_gem", EventModeType::gemRush, "rushGem");
        AddSettings("rushGold", ArenaType::arena_3, {10, 20, 30, 40}, 0);
        AddSettings("rushGem", ArenaType::arena_3, {1, 2}, 0);
    }
    // The default window is 100000 hours, more than eleven years from the start of 2024, which
    // keeps events open in tests that are not about time. Adding an id again replaces its row.
    std::shared_ptr<EventData> AddEvent(const std::string& id, EventModeType type, const std::string& value,
                                        const std::string& start = "20240101_00:00", int32_t hours = 100000)
    {
        auto row = std::make_shared<EventData>();
        row->id = id;
        row->type = type;
        row->value = value;
        row->startTime = start;
        row->durationTime = hours;
        data->EventData[id] = row;
        return row;
    }
    void AddSettings(const std::string& id, ArenaType arena, std::vector<int32_t> goods, int32_t threshold)
    {
        auto row = std::make_shared<RushEventSettingData>();
        row->id = id;
        row->arena = arena;
        row->takeGoodsOnDestruction = std::move(goods);
        row->takeProgressThreshold = threshold;
        // The key is taken from the row itself, so the fields must be filled in before this line.
        data->RushEventSettingData[row->KeySelect()] = row;
    }
    // A box event from 2024-01-01 to 2024-03-01, rewards until 2024-03-05, steps of 10, 30 and 60 points
    // for arenas 0..10.
    void AddBoxEvent()
    {
        data->BoxEventCommonData["be"] =
            std::make_shared<BoxEventCommonData>(BoxEventCommonData{"be", 20240101, 20240301, 20240305});
        for (const auto& [step, points] : {std::pair{1, 10}, std::pair{2, 30}, std::pair{3, 60}}) {
            auto row = std::make_shared<BoxEventRewardData>();
            row->eventId = "be";
            row->arena = MinMaxRange{0, 10};
            row->rewardStep = step;
            row->eventPoint = points;
            data->BoxEventRewardData[row->KeySelect()] = row;
        }
    }
    // The second argument is the highest step already claimed: Item(30, 1) has the 30 points of
    // step 2 and has not taken its reward yet.
    static BoxEventItem Item(int32_t points, int32_t claimed)
    {
        BoxEventItem item("be");
        item.EventPoints = points;
        item.ClaimedRewardStep = claimed;
        return item;
    }

    std::shared_ptr<EventData> rush;
    std::shared_ptr<EventData> otherRush;
};

TEST_F(EventsTest, WindowsAreWallClockInTheZoneExceptAccountWideOnes)
{
    const auto local = AddEvent("e", EventModeType::goldRush, "v", "20240105_09:30", 48);
    const auto [start, end] = EventInfo::GetEventStartEndTime(*local, 9, 0);
    // 09:30 in zone 9 is 00:30 UTC on the same day.
    EXPECT_EQ(start, Sec(2024, 1, 5, 0, 30));
    EXPECT_EQ(end, start + 48 * 3600);
    // The last argument is a number of seconds added to the end of the window.
    EXPECT_EQ(EventInfo::GetEventStartEndTime(*local, 9, 60).Item2, end + 60);

    const auto wide = AddEvent("w", EventModeType::winterToken, "", "20240105_09:30", 48);
    // The clock is in UTC. At this moment the local event has been open for almost nine hours,
    // while the account-wide one ignores the zone and opens a second later, at 09:30 UTC sharp.
    SetNow(DateTime(2024, 1, 5, 9, 29, 59));
    EXPECT_TRUE(EventInfo::IsProgress(*local, 9, 0));
    EXPECT_FALSE(EventInfo::IsProgress(*wide, 9, 0));
    Advance(1);
    EXPECT_TRUE(EventInfo::IsProgress(*wide, 9, 0));

    // The window ends at 00:30 UTC, 48 hours after its start. The end is exclusive: 00:29:59 is
    // still inside, 00:30:00 is not.
    SetNow(DateTime(2024, 1, 7, 0, 29, 59));
    EXPECT_TRUE(EventInfo::IsProgress(*local, 9, 0));
    Advance(1);
    EXPECT_FALSE(EventInfo::IsProgress(*local, 9, 0));
}

TEST_F(EventsTest, OneRushEventAtATime)
{
    EventInfo info;
    EXPECT_TRUE(info.Add(*rush, ArenaType::arena_3));
    // A joined event cannot be joined twice, and it also blocks a rush event of another type,
    // because both would need the one RushEventSettingData.
    EXPECT_FALSE(info.Add(*rush, ArenaType::arena_3));
    EXPECT_FALSE(info.Add(*otherRush, ArenaType::arena_3));
    ASSERT_NE(info.RushEventSettingData, nullptr);
    EXPECT_EQ(info.RushEventSettingData->id, "rushGold");
    EXPECT_EQ(info.QueryByEventType(EventModeType::goldRush), rush);
    EXPECT_EQ(std::get<std::string>(*info.GetValue(EventModeType::goldRush)), "rushGold");

    // Removing the event clears its settings as well, which is what lets the other rush event in
    // below. Removing it a second time reports false.
    EXPECT_TRUE(info.Remove("rush_gold"));
    EXPECT_EQ(info.RushEventSettingData, nullptr);
    EXPECT_FALSE(info.Remove("rush_gold"));
    EXPECT_TRUE(info.Add(*otherRush, ArenaType::arena_3));
    EXPECT_EQ(info.Events2, (std::vector<std::string>{"rush_gem"}));

    // No settings row for arena 5: refused, nothing joined.
    EventInfo fresh;
    EXPECT_FALSE(fresh.Add(*rush, ArenaType::arena_5));
    EXPECT_TRUE(fresh.Events2.empty());
    EXPECT_EQ(fresh.RushEventSettingData, nullptr);

    // Account-wide events belong to the account.
    EXPECT_FALSE(fresh.Add(*AddEvent("w", EventModeType::winterToken, ""), ArenaType::arena_3));
}

TEST_F(EventsTest, EventValues)
{
    EventInfo info;
    const auto box = AddEvent("box", EventModeType::boxOpenTime, "0.5");
    // Having the row in the table is not enough; the value is empty until the event is joined.
    EXPECT_FALSE(info.GetValue(EventModeType::boxOpenTime).has_value());
    EXPECT_TRUE(info.Add(*box, ArenaType::arena_3));
    EXPECT_FLOAT_EQ(std::get<float>(*info.GetValue(EventModeType::boxOpenTime)), 0.5f);
    // The value is read from the row at each call, so editing the text after joining takes effect.
    // 1.7 is held down to 1, and a text that is no number gives 0.
    box->value = "1.7";
    EXPECT_FLOAT_EQ(std::get<float>(*info.GetValue(EventModeType::boxOpenTime)), 1.0f);
    box->value = "fast";
    EXPECT_FLOAT_EQ(std::get<float>(*info.GetValue(EventModeType::boxOpenTime)), 0.0f);
    const auto medal = AddEvent("medal", EventModeType::medalRewardChange, "2");
    EXPECT_TRUE(info.Add(*medal, ArenaType::arena_3));
    // Not every type has a value: this event is joined and its row says 2, yet nothing is
    // returned.
    EXPECT_FALSE(info.GetValue(EventModeType::medalRewardChange).has_value());
    // An id whose row is gone is skipped.
    info.Events2.insert(info.Events2.begin(), "gone");
    // The unknown id was put at the front, so the lookup has to get past it to reach the box
    // event.
    EXPECT_EQ(info.QueryByEventType(EventModeType::boxOpenTime), box);
}

TEST_F(EventsTest, RushGoods)
{
    EventInfo info;
    EXPECT_EQ(info.TakeGoodsCount(3, EventModeType::goldRush), 0);
    ASSERT_TRUE(info.Add(*rush, ArenaType::arena_3));
    // The count takes that many entries from the front of the list: 3 gives 10 + 20 + 30 = 60. A
    // count beyond the four entries gives 0, not the full sum, and so does a negative one.
    EXPECT_EQ(info.TakeGoodsCount(3, EventModeType::goldRush), 60);
    EXPECT_EQ(info.TakeGoodsCount(5, EventModeType::goldRush), 0);
    EXPECT_EQ(info.TakeGoodsCount(-2, EventModeType::goldRush), 0);
    // The goods come from the settings of the joined event, even when another rush type is asked
    // for: 10 + 20 + 30 + 40 = 100.
    EXPECT_EQ(info.TakeGoodsCount(4, EventModeType::gemRush), 100);
    // The running total is 60 + 100; the refused counts added nothing.
    EXPECT_EQ(info.TakenGoodsValue, 160);

    // aceRush goes by progress instead of the goods list. Each call adds 1 to ProgressCounter; the
    // third reaches the threshold of 3, yields 1 and sets the counter back to 0.
    info.RushEventSettingData->takeProgressThreshold = 3;
    std::vector<int32_t> goods;
    for (int i = 0; i < 3; ++i)
        goods.push_back(info.TakeGoodsCount(1, EventModeType::aceRush));
    EXPECT_EQ(goods, (std::vector<int32_t>{0, 0, 1}));
    EXPECT_EQ(info.ProgressCounter, 0);
    EXPECT_EQ(info.TakeGoodsCount(1, EventModeType::boxOpenTime), 0);
}

TEST_F(EventsTest, TokenCollectEvent)
{
    data->WinterTokenEventData = std::make_shared<WinterTokenEventData>(WinterTokenEventData{100, 2});
    WinterTokenEvent tokens;
    // The purse holds at most 100. Adding 10 to 95 fills it to 100, but CollectedToken counts the
    // full 10 and goes to 105.
    tokens.Token = 95;
    tokens.CollectedToken = 95;
    EXPECT_TRUE(tokens.AddToken(10));
    EXPECT_EQ(tokens.Token, 100);
    EXPECT_EQ(tokens.CollectedToken, 105);
    // With a full purse the call is refused outright, so CollectedToken stays as it was.
    EXPECT_FALSE(tokens.AddToken(1));
    EXPECT_EQ(tokens.CollectedToken, 105);
    // Spending more than is held fails and takes nothing, as the 60 left after the next call
    // shows.
    EXPECT_FALSE(tokens.UseToken(101));
    EXPECT_TRUE(tokens.UseToken(40));
    EXPECT_EQ(tokens.Token, 60);

    tokens.ClaimedCollectRewards = {true, false, false};
    // Index 0 has nothing before it and passes. Index 1 needs reward 0, which is claimed; index 2
    // fails on the unclaimed reward 1, and an index past the list is false.
    EXPECT_TRUE(tokens.IsPrevRewardsClaimed(0));
    EXPECT_TRUE(tokens.IsPrevRewardsClaimed(1));
    EXPECT_FALSE(tokens.IsPrevRewardsClaimed(2));
    EXPECT_FALSE(tokens.IsPrevRewardsClaimed(9));

    CollectEvent collect;
    // Tokens are refused while no token event is attached, and later also for an amount of 0 or
    // the type None.
    EXPECT_FALSE(collect.AddToken(5, CollectTokenType::WinterToken));
    collect.WinterTokenEvent = WinterTokenEvent::New();
    EXPECT_FALSE(collect.AddToken(0, CollectTokenType::WinterToken));
    EXPECT_FALSE(collect.AddToken(5, CollectTokenType::None));
    EXPECT_TRUE(collect.AddToken(5, CollectTokenType::WinterToken));
    EXPECT_EQ(collect.GetToken(CollectTokenType::WinterToken), 5);
    collect.Reset();
    EXPECT_FALSE(collect.IsEventOn());
}

TEST_F(EventsTest, AccountWideEventsJoinAndEnd)
{
    // 24 * 70 hours are 70 days; January and February 2024 have 60, so the window ends on March
    // 11.
    const auto winter = AddEvent("winter", EventModeType::winterToken, "", "20240101_00:00", 24 * 70);
    AddEvent("epic", EventModeType::lendLeaseEpic, "", "20240101_00:00", 24 * 365);
    AddEvent("later", EventModeType::winterToken, "", "20250101_00:00", 24);
    Account account;
    account.TimeZone = 9;
    EventInfo::RefreshAccountEvent(account);
    ASSERT_TRUE(account.AccountEvent.has_value());
    // The event starting in 2025 is not joined, as its window has not opened.
    EXPECT_EQ(*account.AccountEvent, (std::vector<std::string>{"winter", "epic"}));
    ASSERT_NE(account.CollectEvent, nullptr);
    ASSERT_NE(account.CollectEvent->WinterTokenEvent, nullptr);
    // One claim flag per reward row.
    EXPECT_EQ(account.CollectEvent->WinterTokenEvent->ClaimedCollectRewards.size(),
              data->WinterTokenRewardData.size());
    ASSERT_NE(account.LendLeaseEpicEvent, nullptr);
    EXPECT_EQ(CollectEvent::GetTokenTypeInProgress(account), CollectTokenType::WinterToken);
    // The refresh has joined it already, so adding it by hand is refused.
    EXPECT_FALSE(EventInfo::AddAccountEvent(account, *winter));

    // 2024-03-11 00:00 UTC ends the token event; the lend-lease epic event runs on.
    SetNow(DateTime(2024, 3, 11, 0, 0, 0));
    EventInfo::RefreshAccountEvent(account);
    EXPECT_EQ(*account.AccountEvent, (std::vector<std::string>{"epic"}));
    // Only the token part is dropped; CollectEvent itself stays, and the type in progress falls
    // back to None.
    EXPECT_EQ(account.CollectEvent->WinterTokenEvent, nullptr);
    EXPECT_EQ(CollectEvent::GetTokenTypeInProgress(account), CollectTokenType::None);
}

TEST_F(EventsTest, BoxEventDaysIncludeBothBounds)
{
    AddBoxEvent();
    // The end date counts up to its midnight only: 00:00:00 on March 1 is in, one second later is
    // out. With true as second argument the reward extension counts as well.
    SetNow(DateTime(2024, 3, 1, 0, 0, 0));
    EXPECT_TRUE(BoxEventItem::IsEventOnProgress("be", false));
    Advance(1);
    EXPECT_FALSE(BoxEventItem::IsEventOnProgress("be", false));
    EXPECT_TRUE(BoxEventItem::IsEventOnProgress("be", true));
    EXPECT_FALSE(BoxEventItem::IsEventOnProgress("unknown", true));
}

TEST_F(EventsTest, BoxEventValidityAndClaims)
{
    AddBoxEvent();
    BoxEventInfo info;
    EXPECT_EQ(info.GetValidItemOrNull(), nullptr);
    info.BoxEvents["be"] = Item(0, 0);
    SetNow(DateTime(2024, 2, 1, 0, 0, 0));
    EXPECT_TRUE(info.IsEventOn());
    EXPECT_FALSE(BoxEventInfo::IsRemoveTargetItem(info.BoxEvents["be"]));
    info.BoxEvents["be"] = Item(100, 3);
    // 100 points reach all three steps and all three are claimed, so the event is off although its
    // dates still run.
    EXPECT_FALSE(info.IsEventOn());  // everything claimed

    // In the reward extension: valid only while a reached step is unclaimed.
    SetNow(DateTime(2024, 3, 3, 0, 0, 0));
    // 30 points reach step 2 and only step 1 is claimed, so a reward is waiting.
    info.BoxEvents["be"] = Item(30, 1);
    EXPECT_NE(info.GetValidItemOrNull(), nullptr);
    // Nothing is waiting now, since step 3 needs 60 points. The item is no longer valid, but it
    // may not be removed before the extension ends or every step is claimed.
    info.BoxEvents["be"] = Item(30, 2);
    EXPECT_EQ(info.GetValidItemOrNull(), nullptr);
    EXPECT_FALSE(BoxEventInfo::IsRemoveTargetItem(info.BoxEvents["be"]));
    EXPECT_TRUE(BoxEventInfo::IsRemoveTargetItem(Item(100, 3)));
    // From midnight of the last reward date the item can go, even with step 3 unclaimed.
    SetNow(DateTime(2024, 3, 5, 0, 0, 0));
    EXPECT_TRUE(BoxEventInfo::IsRemoveTargetItem(Item(30, 2)));

    const BoxEventItem item = Item(100, 1);
    // Steps are claimed in order: 100 points are enough for step 3, but step 2 comes first. The
    // next lines refuse an arena outside 0..10 and 29 points where step 2 needs 30.
    EXPECT_FALSE(item.CanClaimReward(3, ArenaType::arena_2));
    EXPECT_TRUE(item.CanClaimReward(2, ArenaType::arena_2));
    EXPECT_FALSE(item.CanClaimReward(2, ArenaType::arena_11));
    EXPECT_FALSE(Item(29, 1).CanClaimReward(2, ArenaType::arena_2));
    info.BoxEvents["be"] = item;
    EXPECT_TRUE(info.CanClaimReward("be", 2, ArenaType::arena_2));
    // An id without an item gives false.
    EXPECT_FALSE(info.CanClaimReward("other", 2, ArenaType::arena_2));
    EXPECT_EQ(item.GetEventMaxRewardStep(), 3);
    // This goes by points alone, so the single claimed step does not lower it.
    EXPECT_EQ(item.GetMaxRewardStepForCurrentPoint(), 3);
}

}  // namespace
}  // namespace Torka
