// Reward crates: victory-crate slots and their times, the free and medal crates, crate results, bonus
// cycles and the cycle table's parser.
#include "Scripts/Share/RewardBox.h"
#include "Externals/OstrelLib/LErrors.h"
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/RewardBoxCycleParser.h"
#include "Share/LobbyRulesFixture.h"

#include <climits>

namespace Torka {
namespace {

using Box = RewardBoxInfo::Box;

// Adds nothing to the shared fixture except a suite name. The tests change its data and compare
// exact times with Now(), so they rely on a clock that stands still while a test runs.
class RewardBoxTest : public Test::LobbyRulesTest
{
};

// One field, TimeToOpen, carries both state and time. A crate that was not started reports its
// full duration; once started, the field is a point in time and the rest is that minus Now(),
// which goes negative when the crate is done.
TEST_F(RewardBoxTest, CrateStatesAndTimeLeft)
{
    const Box fresh("arena_1_normal", 0);
    EXPECT_TRUE(fresh.IsLocked());
    EXPECT_EQ(fresh.GetRemainTimeForOpen(), 0);
    EXPECT_EQ(fresh.Status(), "Locked");
    EXPECT_EQ(Box("k", 3600).GetRemainTimeForOpen(), 3600);

    Box opening("k", 0);
    opening.TimeToOpen = Now() + 100;
    EXPECT_EQ(opening.Status(), "Opening");
    EXPECT_EQ(opening.GetRemainTimeForOpen(), 100);

    Box opened("k", 0);
    opened.TimeToOpen = Now() - 5;
    EXPECT_EQ(opened.Status(), "Opened");
    EXPECT_EQ(opened.GetRemainTimeForOpen(), -5);
    EXPECT_EQ(RewardBoxInfo::GetNeededGemForImmediateOpen(opened.GetRemainTimeForOpen()), 0);

    // A duration of INT_MIN from the server saturates instead of overflowing.
    Box odd("k", 0);
    // A locked crate keeps its duration with the sign turned round. Negating INT_MIN would need
    // 2147483648, one more than an int32_t holds, so the result stops at INT_MAX.
    odd.TimeToOpen = INT_MIN;
    EXPECT_EQ(odd.GetRemainTimeForOpen(), INT_MAX);
}

TEST_F(RewardBoxTest, GemsToOpenNowRoundUp)
{
    // 3600 seconds are 60 minutes, and 60 / 6 is exactly 10 gems. At 7 minutes per gem, 60 / 7 is
    // 8.57 and costs 9, and a single second still costs a gem.
    EXPECT_EQ(RewardBoxInfo::GetNeededGemForImmediateOpen(3600), 10);  // 6 minutes per gem
    data->GemExchangeData->minutePerGem = 7;
    EXPECT_EQ(RewardBoxInfo::GetNeededGemForImmediateOpen(3600), 9);  // 8.57
    EXPECT_EQ(RewardBoxInfo::GetNeededGemForImmediateOpen(1), 1);
    // A rate of zero gives a price of 0 and no division by zero.
    data->GemExchangeData->minutePerGem = 0;
    EXPECT_EQ(RewardBoxInfo::GetNeededGemForImmediateOpen(3600), 0);
}

TEST_F(RewardBoxTest, BoxOpeningEventShortensACrateOnce)
{
    Box locked("k", 3600);
    // The first call sets the flag, and the flag makes the second call do nothing; otherwise 1800
    // would shrink again to 900.
    locked.ReduceTimeByEvent(0.5f);
    EXPECT_EQ(locked.GetRemainTimeForOpen(), 1800);
    EXPECT_TRUE(locked.reduceTimeByEvent);
    locked.ReduceTimeByEvent(0.5f);
    EXPECT_EQ(locked.GetRemainTimeForOpen(), 1800);

    Box opening("k", 0);
    opening.TimeToOpen = Now() + 1000;
    // The rate is the share of the time that stays, not the share taken away: 1000 seconds at 0.25
    // leave 250. The 0.5 used above cannot show the difference.
    opening.ReduceTimeByEvent(0.25f);
    EXPECT_EQ(opening.GetRemainTimeForOpen(), 250);

    Box untouched("k", 3600);
    // A rate of 0 means no event. The crate keeps its time and its flag stays clear, so a later
    // event can still shorten it.
    untouched.ReduceTimeByEvent(0.0f);
    EXPECT_EQ(untouched.GetRemainTimeForOpen(), 3600);
    EXPECT_FALSE(untouched.reduceTimeByEvent);

    // A finished crate keeps its time but is marked all the same.
    Box opened("k", 0);
    opened.TimeToOpen = Now() - 1;
    opened.ReduceTimeByEvent(0.5f);
    EXPECT_EQ(opened.TimeToOpen, Now() - 1);
    EXPECT_TRUE(opened.reduceTimeByEvent);
}

TEST_F(RewardBoxTest, SlotsQueries)
{
    RewardBoxInfo info;
    EXPECT_EQ(info.FindEmptyIndex(), 0);
    // Slot 2 stays null on purpose: a null entry is what counts as empty, and the first one is
    // reported. The two crates of 300 seconds tie, and the lower slot wins.
    info.BoxList[0] = std::make_shared<Box>("a", 600);
    info.BoxList[1] = std::make_shared<Box>("b", 300);
    info.BoxList[3] = std::make_shared<Box>("c", 300);
    EXPECT_EQ(info.FindEmptyIndex(), 2);
    EXPECT_EQ(info.CountLockedBoxes(), 3);
    EXPECT_EQ(info.GetShortestLockedBox(), info.BoxList[1]);
    EXPECT_FALSE(info.HaveOpeningBox());
    info.UpdateBoxIdleTime();
    EXPECT_EQ(info.BoxIdleTime, Now() + 1800);

    info.BoxList[2] = std::make_shared<Box>("d", 0);
    info.BoxList[2]->TimeToOpen = Now() + 5000;
    // A finished crate no longer counts as locked, so the shortest locked one is now in slot 3. It
    // still fills its slot, which is why the list is full.
    info.BoxList[1]->TimeToOpen = Now() - 1;
    EXPECT_TRUE(info.IsFull());
    EXPECT_EQ(info.GetOpeningBox(), info.BoxList[2]);
    EXPECT_EQ(info.CountOpenCompletedBoxes(), 1);
    EXPECT_EQ(info.GetShortestLockedBox(), info.BoxList[3]);
    info.UpdateBoxIdleTime();
    // With a crate opening, the idle time is the end of that crate; the 600 and 300 seconds of the
    // locked ones are not added.
    EXPECT_EQ(info.BoxIdleTime, Now() + 5000);

    info.ClearBoxes();
    // Clearing empties the slots but keeps all four, so the indices remain valid.
    EXPECT_EQ(info.BoxList.size(), 4u);
    EXPECT_EQ(info.CountLockedBoxes(), 0);
    EXPECT_EQ(info.GetShortestLockedBox(), nullptr);
}

TEST_F(RewardBoxTest, SlotListsOfAnotherLengthFromTheServer)
{
    // Two crates and no null entry count as full: a short list is not extended, and -1 means that
    // there is nowhere to put a crate.
    auto info = OstrelLib::LJson::FromJson<RewardBoxInfo>(R"({"BoxList":[{"BoxKey":"a"},{"BoxKey":"b"}]})");
    EXPECT_EQ(info.FindEmptyIndex(), -1);
    EXPECT_TRUE(info.IsFull());
    // The nulls at indices 4 and 5 are not offered as empty, because they lie beyond the four
    // slots. An empty object reads as a locked crate with no duration.
    info = OstrelLib::LJson::FromJson<RewardBoxInfo>(R"({"BoxList":[{},{},{},{},null,null]})");
    EXPECT_EQ(info.FindEmptyIndex(), -1);
    EXPECT_EQ(info.CountLockedBoxes(), 4);
}

TEST_F(RewardBoxTest, FreeCrateOnItsTimer)
{
    const int32_t cool = data->BasicRewardData->cooltimeMin * 60;
    // The numbers below are worked out for two stored crates, so a change to the table stops the
    // test here.
    ASSERT_EQ(data->BasicRewardData->keepCount, 2);
    EXPECT_EQ(FreeBoxInfo().FreeBoxPivotTime, Now());

    FreeBoxInfo early;
    // Five seconds short of the cooldown the count is still 0, yet the crate can be taken; eleven
    // seconds short it is refused and the pivot stays put. The tolerance therefore lies between
    // these two.
    early.FreeBoxPivotTime = Now() - (cool - 5);
    EXPECT_EQ(early.GetBoxCount(), 0);
    EXPECT_EQ(early.TakeBox(), std::optional<std::string>("basic"));
    EXPECT_EQ(early.FreeBoxPivotTime, Now() - 1);

    FreeBoxInfo tooEarly;
    tooEarly.FreeBoxPivotTime = Now() - (cool - 11);
    EXPECT_EQ(tooEarly.TakeBox(), std::nullopt);
    EXPECT_EQ(tooEarly.FreeBoxPivotTime, Now() - (cool - 11));

    FreeBoxInfo both;
    both.FreeBoxPivotTime = Now() - 10 * cool;  // elapsed time is capped at two crates
    EXPECT_EQ(both.GetElapsedTime(), 2 * cool);
    EXPECT_EQ(both.GetBoxCount(), 2);
    EXPECT_EQ(both.TakeBox(), std::optional<std::string>("basic"));
    EXPECT_EQ(both.GetBoxCount(), 1);
    // Taking a crate uses up one cooldown of the capped time, and the new pivot is Now() minus
    // what is left, minus one second: 2 * cool - cool leaves cool. In the early case nothing is
    // left, which gives Now() - 1.
    EXPECT_EQ(both.FreeBoxPivotTime, Now() - cool - 1);

    FreeBoxInfo future;
    // A pivot in the future counts as no time elapsed, not as a negative time.
    future.FreeBoxPivotTime = Now() + 100;
    EXPECT_EQ(future.GetElapsedTime(), 0);
}

TEST_F(RewardBoxTest, MedalCrateResetHourFollowsTheZone)
{
    // The reset is at 4 o'clock local time, converted to UTC and wrapped into 0 to 23: 4 - 9 = -5
    // becomes 19, and 4 + 5 = 9 needs no wrap.
    EXPECT_EQ(MedalBoxInfo(9).ResetHourUtc, 19);
    EXPECT_EQ(MedalBoxInfo(-5).ResetHourUtc, 9);
    EXPECT_EQ(MedalBoxInfo(0).ResetHourUtc, 4);
    // The expected value is computed in 64 bits, because 4 - INT_MIN does not fit an int32_t.
    EXPECT_EQ(MedalBoxInfo(INT_MIN).ResetHourUtc, static_cast<int32_t>(((4 - int64_t{INT_MIN}) % 24)));
    MedalBoxInfo box(9);
    EXPECT_EQ(box.StackCount, 1);
    EXPECT_EQ(box.MedalPivotDays, box.AdjustedNowInDays());
    // 12:00 UTC with the reset at 19:00 UTC: seven hours left.
    EXPECT_EQ(box.RemainSecToNextOpen(), 7 * 3600);
    box.SetResetHour(-1);
    EXPECT_EQ(box.ResetHourUtc, 23);
}

TEST_F(RewardBoxTest, MedalCrateStacksAndMedals)
{
    ASSERT_EQ(data->MedalRewardData->needMedalCount, 10);
    ASSERT_EQ(data->MedalRewardData->keepCount, 3);
    MedalBoxInfo box(0);
    box.StackCount = 0;
    EXPECT_FALSE(box.StackCountAvailable());
    // The return value is the number of medals accepted. Without a stack none are; with one, 10 of
    // the 15 offered fill the crate and the rest are not kept for later.
    EXPECT_EQ(box.AddMedal(5, false), 0);  // no stack
    box.StackCount = 1;
    EXPECT_EQ(box.AddMedal(15, false), 10);
    EXPECT_EQ(box.AddMedal(1, false), 0);  // the crate is full
    EXPECT_EQ(box.GetBoxCount(), 1);
    EXPECT_EQ(box.TakeBox(false), std::optional<std::string>("medal"));
    EXPECT_EQ(box.StackCount, 0);
    EXPECT_EQ(box.TakeBox(false), std::nullopt);

    struct Case
    {
        int32_t days;
        int32_t collected;
        bool pass;
        int32_t stacks;
    };
    auto pass = std::make_shared<TorkaPassData>();
    pass->medalBoxStack = 2;
    pass->medalBoxKeepCount = 5;
    data->TorkaPassData = pass;
    // Without a pass each day adds one stack up to 3, so 5 days give 3, but 45 collected medals
    // raise that limit enough for all 5 days to count. With a pass a day adds two up to 5: 2 days
    // give 4, and 3 days give 5 instead of 6.
    for (const Case& c : {Case{3, 0, false, 3}, Case{5, 0, false, 3}, Case{5, 45, false, 5},
                          Case{2, 0, true, 4}, Case{3, 0, true, 5}, Case{0, 0, false, 0}}) {
        MedalBoxInfo b(0);
        // A new box starts with one stack, which would otherwise be added to the expected numbers.
        b.StackCount = 0;
        b.CollectedMedal = c.collected;
        b.MedalPivotDays = b.AdjustedNowInDays() - c.days;
        EXPECT_EQ(c.days > 0, b.StackCountAvailable());
        b.UpdateStackCount(c.pass);
        EXPECT_EQ(b.StackCount, c.stacks) << c.days << " days, " << c.collected << " medals, pass " << c.pass;
        // The pivot moves to today even when the limit cut stacks off, so the same days are not
        // counted twice.
        EXPECT_EQ(b.MedalPivotDays, b.AdjustedNowInDays());
    }
}

TEST_F(RewardBoxTest, CycleListYieldsEachCrateOnItsCountthCall)
{
    CycleList list;
    // The count says on which call the crate comes out: two empty calls, then "b" on the third.
    // The entry is then removed, and an empty list goes on yielding nothing.
    list.Add(3, "b");
    EXPECT_FALSE(list.IsEmpty());
    EXPECT_EQ(list.Advance(), std::nullopt);
    EXPECT_EQ(list.Advance(), std::nullopt);
    EXPECT_EQ(list.Advance(), std::optional<std::string>("b"));
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.Advance(), std::nullopt);

    BoxCycle cycle;
    cycle.BonusCycles["win"].Add(2, "rare");
    const std::string text = OstrelLib::LJson::ToJson(cycle);
    // The pairs travel as objects with Item1 and Item2, and a cycle list is a plain array of them,
    // so these names are part of the stored format.
    EXPECT_EQ(text, R"({"BonusCycles":{"win":[{"Item1":2,"Item2":"rare"}]}})");
    const auto back = OstrelLib::LJson::FromJson<BoxCycle>(text);
    EXPECT_EQ(back.BonusCycles.at("win").front(), (OstrelLib::LTuple<int32_t, std::string>(2, "rare")));
}

TEST_F(RewardBoxTest, TakeResultIdsAndLogLine)
{
    // The first seeding only finds out which number comes next. Seeding again with the same values
    // lets the constructor draw that number, so the id can be predicted.
    OstrelLib::LRandom::Seed(11, 12);
    const uint32_t expected = OstrelLib::LRandom::RandUInt();
    OstrelLib::LRandom::Seed(11, 12);
    RewardBoxTakeResult first;
    EXPECT_EQ(first.UniqueId, expected);
    RewardBoxTakeResult second;
    EXPECT_FALSE(first.IsSame(second));
    second.UniqueId = first.UniqueId;
    EXPECT_TRUE(first.IsSame(second));
    // The id alone does not make two results the same; the key has to match too.
    second.Key = "other";
    EXPECT_FALSE(first.IsSame(second));

    RewardBoxTakeResult r;
    r.UniqueId = 7;
    r.Faction = Faction::US;
    r.IsDraft = true;
    r.Gold = 12;
    // The bar separates names and values in the log line, so bars inside values are written as
    // colons: "a|b" becomes a:b. Cards are flattened to card,count pairs, and empty lists leave
    // nothing between their bars.
    r.Key = "a|b";
    r.Cards = {{"c|1", 2}, {"d", 3}};
    r.ForeseenCards = {"x", "y"};
    EXPECT_EQ(r.ToLogString(),
              "UniqueId|7|Faction|US|IsDraft|True|IsChoice|False|ChoiceCount|0|Reopen|False|Gold|12|Gem|0|"
              "CorpsMedal|0|TotalCorpsMedal|0|ChallengeMedal|0|BoxEventPoint|0|SkinId|0|SkinGem|0|Key|a:b|"
              "Cards|c:1,2,d,3|OverGolds||TotalOverGold|0|ForeseenCards|x,y|PickUpCardIds|");
}

TEST(RewardBoxCycleParser, ReadsTheBoxColumnInRowOrder)
{
    const RewardBoxCycleParser parser;
    EXPECT_TRUE(parser.CanParse(typeid(std::vector<std::string>)));
    EXPECT_FALSE(parser.CanParse(typeid(std::string)));
    // The first row is the table's title and the second its column names, so the 2 and 3 given to
    // the table are columns and data rows. Cells are trimmed, and the blank one is kept as an
    // empty string so that later entries would not shift.
    auto grid = std::make_shared<OstrelLib::SheetGrid>(std::vector<std::vector<std::string>>{
        {"RewardBoxCycle"}, {"idx", "box"}, {"1", " normal "}, {"2", "rare"}, {"3", ""}});
    const OstrelLib::Table table(grid, 0, 0, 2, 3, OstrelLib::Table::TableFlag::None);
    // The cast needs exactly the type CanParse agreed to; with another type inside, any_cast
    // throws.
    EXPECT_EQ(std::any_cast<std::vector<std::string>>(parser.Parse(table)),
              (std::vector<std::string>{"normal", "rare", ""}));

    auto noBox = std::make_shared<OstrelLib::SheetGrid>(
        std::vector<std::vector<std::string>>{{"RewardBoxCycle"}, {"idx", "grade"}, {"1", "normal"}});
    try {
        parser.Parse(OstrelLib::Table(noBox, 0, 0, 2, 1, OstrelLib::Table::TableFlag::None));
        FAIL() << "no error";
    } catch (const OstrelLib::FormatError& e) {
        // The error has to name the absent column, so that whoever edits the sheet knows what to
        // look for.
        EXPECT_NE(std::string(e.what()).find("\"box\""), std::string::npos) << e.what();
    }
}

}  // namespace
}  // namespace Torka
