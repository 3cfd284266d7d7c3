// Card requests in the chat over the test's own server: the gift rules, the local gift, the batching of
// taps into one "SupportCard", and settling the batches (the richest answer, or a refresh after a failure).
#include "UI/Social/CorpsChat/CardSupportFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace TorkaTest {
namespace {

using Torka::ChatRequestCard;
using Torka::E_Corps;
using ChatRequestCardTest = CardSupportFixture;

TEST_F(ChatRequestCardTest, TheGiftChecksApplyInOrderTheFirstHitWinning)
{
    // One row of the table: a request to show, a change to make the rule apply, and the answer
    // expected from CheckSupportCard with the join delay counted and without it.
    struct Case
    {
        const char* name;
        std::function<void(CardSupportFixture&)> setup;
        Request request;
        // The two answers differ in one row only: 60 seconds after a corps change the gift is
        // delayed, while the check without the delay allows it. After 3600 seconds both allow it.
        E_Corps withDelay;
        E_Corps withoutDelay;
    };
    // Rows in which two rules apply pin down the order. The first row also has no copies, yet
    // gives Invalid. With 10 cards taken and 4 own gifts, GiveLimit comes before TakeLimit. With
    // today's points spent right after a corps change, DailyGiveLimit comes before the delay.
    const std::vector<Case> cases = {
        {"no give-and-take row for the arena",
         [](CardSupportFixture& t) {
             t.Us().ArenaNum = Torka::ArenaType::arena_2;
             t.Us().SetCardInvenInfo(kCard, {});
         },
         {"MEMBER0001"},
         E_Corps::Invalid,
         E_Corps::Invalid},
        {"own request before missing copies",
         [](CardSupportFixture& t) { t.Us().SetCardInvenInfo(kCard, {}); },
         {kMe},
         E_Corps::CantGiveToMe,
         E_Corps::CantGiveToMe},
        {"no copy",
         [](CardSupportFixture& t) { t.Us().SetCardInvenInfo(kCard, {}); },
         {"MEMBER0001"},
         E_Corps::NotEnoughCardCount,
         E_Corps::NotEnoughCardCount},
        {"one copy at level 1",
         [](CardSupportFixture& t) { t.Us().SetCardInvenInfo(kCard, Torka::CardInvenInfo(1, 1)); },
         {"MEMBER0001"},
         E_Corps::NotEnoughCardCount,
         E_Corps::NotEnoughCardCount},
        {"two copies at level 1",
         [](CardSupportFixture& t) { t.Us().SetCardInvenInfo(kCard, Torka::CardInvenInfo(1, 2)); },
         {"MEMBER0001"},
         E_Corps::None,
         E_Corps::None},
        {"own gifts at the give limit before a full request",
         [](CardSupportFixture&) {},
         {"MEMBER0001", kCard, 10, 4},
         E_Corps::GiveLimit,
         E_Corps::GiveLimit},
        {"the rare give limit",
         [](CardSupportFixture&) {},
         {"MEMBER0001", "US_Tank", 0, 2},
         E_Corps::GiveLimit,
         E_Corps::GiveLimit},
        {"the request full",
         [](CardSupportFixture&) {},
         {"MEMBER0001", kCard, 10, 3},
         E_Corps::TakeLimit,
         E_Corps::TakeLimit},
        {"today's points spent before the join delay",
         [](CardSupportFixture& t) {
             t.Us().CorpsExitTime = t.Now();
             // The day and the points share one number: the last four digits are the points, the
             // digits above them the day. With a DateNum ending in 0502 this makes 5020000 + 20 =
             // 5020020. The points count only when the day part is today's, which the next row
             // tests with another day.
             t.content->MySupportInfo()->SupportAmountDaily =
                 (OstrelLib::LDateTime::DateNum() % 10000) * 10000 + 20;
         },
         {"MEMBER0001"},
         E_Corps::DailyGiveLimit,
         E_Corps::DailyGiveLimit},
        {"points of another day do not count",
         [](CardSupportFixture& t) { t.content->MySupportInfo()->SupportAmountDaily = 1010000 + 20; },
         {"MEMBER0001"},
         E_Corps::None,
         E_Corps::None},
        {"a recent corps change",
         [](CardSupportFixture& t) { t.Us().CorpsExitTime = t.Now() - 60; },
         {"MEMBER0001"},
         E_Corps::GiveDelay,
         E_Corps::None},
        {"the delay over",
         [](CardSupportFixture& t) { t.Us().CorpsExitTime = t.Now() - 3600; },
         {"MEMBER0001"},
         E_Corps::None,
         E_Corps::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The rows run on one fixture, so arena, exit time and copies are put back before each.
        // Without this, the first row's arena would make the later ones Invalid.
        Us().ArenaNum = Torka::ArenaType::arena_1;
        Us().CorpsExitTime = 0;
        Us().SetCardInvenInfo(kCard, Torka::CardInvenInfo(3, 10));
        // Most rows use the same member id, so the item of the row before is dropped before Show
        // makes the new one.
        items.clear();
        content->Clear();
        ChatRequestCard& item = Show({c.request});
        // Runs after the reset and after Show, so that its changes to the account and the support
        // info are what the checks read.
        c.setup(*this);
        EXPECT_EQ(item.CheckSupportCard(true), c.withDelay);
        EXPECT_EQ(item.CheckSupportCard(false), c.withoutDelay);
        item.UpdateContent();
        // The button follows the check without the delay. During the delay it therefore stays
        // enabled, although the full check refuses.
        EXPECT_EQ(ItemValue(item, "EnableSupportCard"),
                  Nimbra::NimbraValue::Storage(c.withoutDelay == E_Corps::None));
    }
}

TEST_F(ChatRequestCardTest, ThreeTapsHalfASecondApartSendOneBatchOfThreeASecondAfterTheLast)
{
    ChatRequestCard& item = Show({{"MEMBER0001"}});
    // One tap is worth one copy, 10 gold and one point of the day: copies go from 10 to 9, gold
    // from 100 to 110. Nothing has been sent yet.
    item.OnSupportCardButton();
    // The gift shows at once on the local account and the request.
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 110);
    EXPECT_EQ(Copies(), 9);
    EXPECT_EQ(item.SupportData()->TakeCount, 1);
    EXPECT_EQ(item.GetMyGiveCount(), 1);
    EXPECT_EQ(content->MySupportInfo()->ExtractSupportAmountDaily(), 1);
    EXPECT_TRUE(ChatRequestCard::HavePendingSupport());
    // The taps fall at 0, 0.5 and 1.0 seconds, and each restarts the wait of one second. The batch
    // is therefore due at 2.0, not at 1.0.
    Seconds(0.5f);
    item.OnSupportCardButton();
    Seconds(0.5f);
    item.OnSupportCardButton();
    Seconds(0.9f);
    // 1.9 seconds after the first tap and 0.9 after the last, the batch is still held back.
    EXPECT_FALSE(InFlight());
    EXPECT_TRUE(supports.empty());
    // A support push meanwhile does not ask for the board.
    content->OnSupportTime(99);
    // The account the server will answer with: 100 gold and three gifts of 10 each.
    goldFor["MEMBER0001"] = 130;
    // Takes the clock to 2.05, just past the end of the wait.
    Seconds(0.15f);
    RunUntilIdle();
    ASSERT_EQ(supports.size(), 1u);
    EXPECT_EQ(supports[0].CardCount, 3);
    EXPECT_EQ(supports[0].ReceiverId, "MEMBER0001");
    EXPECT_EQ(supports[0].CardId, kCard);
    EXPECT_EQ(supports[0].CorpsId, kCorps);
    EXPECT_EQ(supports[0].Arena, Torka::ArenaType::arena_1);
    // The push of 99 came while the batch was pending and was ignored. A board fetched then would
    // not know the local gifts yet.
    EXPECT_EQ(chatRequests, 0);
    // The answer alone does not settle the batch; a little more time has to pass for that.
    Seconds(0.1f);
    // Settled: the answer's account is the current one, and pushes are heard again.
    EXPECT_FALSE(ChatRequestCard::HavePendingSupport());
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 130);
    EXPECT_TRUE(host.CurrentSupportCardId.empty());
    // The same 99 as before. It was not noted while ignored, so now it leads to a request.
    content->OnSupportTime(99);
    RunUntilIdle();
    EXPECT_EQ(chatRequests, 1);
}

TEST_F(ChatRequestCardTest, ATapAfterWhichNoGiftIsPossibleSendsTheBatchAtOnce)
{
    // Two own gifts of four already: the second tap reaches the give limit.
    ChatRequestCard& item = Show({{"MEMBER0001", kCard, 0, 2}});
    // The third own gift of four. One more is possible, so the batch waits for further taps as
    // usual.
    item.OnSupportCardButton();
    Seconds(0.2f);
    EXPECT_FALSE(InFlight());
    item.OnSupportCardButton();
    // With the fourth gift no further tap could join the batch, so it goes out in the next frame
    // instead of a second later.
    Frames(1);
    EXPECT_TRUE(InFlight());
    RunUntilIdle();
    ASSERT_EQ(supports.size(), 1u);
    EXPECT_EQ(supports[0].CardCount, 2);
    // Two of the ten copies are gone, one for each tap.
    EXPECT_EQ(Copies(), 8);
}

TEST_F(ChatRequestCardTest, TheOwnRequestRefusesWithItsNoticeAndGivesNothing)
{
    ChatRequestCard& item = Show({{kMe}});
    item.UpdateContent();
    EXPECT_EQ(ItemValue(item, "EnableSupportCard"), Nimbra::NimbraValue::Storage(false));
    const auto mark = Mark();
    // The handler is called directly, past the disabled button, so the check inside it has to
    // refuse as well.
    item.OnSupportCardButton();
    // The mark limits the count to what was shown after it, so earlier notices do not matter.
    EXPECT_EQ(CountSince(mark, Notice(Text("Corps.Error.CantSupportMe"))), 1);
    EXPECT_FALSE(ChatRequestCard::HavePendingSupport());
    EXPECT_EQ(Copies(), 10);
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 100);
}

TEST_F(ChatRequestCardTest, WhileOneBatchIsUnderWayOtherRequestsTakeNoTaps)
{
    Show({{"MEMBER0001"}, {"MEMBER0002"}});
    ChatRequestCard& first = *items.at("MEMBER0001");
    ChatRequestCard& second = *items.at("MEMBER0002");
    first.OnSupportCardButton();
    // The other request's tap is dropped, not queued: it changes no local count and starts no
    // batch.
    second.OnSupportCardButton();
    EXPECT_EQ(second.SupportData()->TakeCount, 0);
    EXPECT_EQ(second.Pending(), nullptr);
    // Past the one second wait, so the request is out. RunUntilIdle has not been called, so the
    // answer is still to come.
    Seconds(1.05f);
    EXPECT_TRUE(InFlight());
    // Sent and unanswered: its own item takes no taps either.
    first.OnSupportCardButton();
    // A tap taken now would show a gift locally that the batch already sent, with its count of 1,
    // does not include.
    EXPECT_EQ(first.SupportData()->TakeCount, 1);
    RunUntilIdle();
    ASSERT_EQ(supports.size(), 1u);
    EXPECT_EQ(supports[0].CardCount, 1);
}

TEST_F(ChatRequestCardTest, AFailedBatchAsksForTheTrueStateAndAFailedRefreshStillSettles)
{
    ChatRequestCard& item = Show({{"MEMBER0001"}});
    // The server will refuse the batch, although the local gift has already been shown.
    supportError = static_cast<int32_t>(E_Corps::GiveLimit);
    item.OnSupportCardButton();
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 110);
    Seconds(1.05f);
    RunUntilIdle();
    // The refusal leads to a refresh, which is a request of its own. That is why time passes and
    // the queue is emptied twice.
    Seconds(0.1f);
    RunUntilIdle();
    EXPECT_EQ(refreshes, 1);
    // The refresh's account undoes the local gift.
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 42);
    EXPECT_FALSE(ChatRequestCard::HavePendingSupport());

    // From here on the refresh fails too, so no true state arrives to replace the local one.
    refreshError = static_cast<int32_t>(E_Corps::Invalid);
    // Looked up again instead of using the old reference, so the test does not depend on the first
    // item outliving the refresh.
    ChatRequestCard& again = *items.at("MEMBER0001");
    again.OnSupportCardButton();
    Seconds(1.05f);
    RunUntilIdle();
    Seconds(0.1f);
    RunUntilIdle();
    EXPECT_EQ(refreshes, 2);
    // Left pending, every later support push would be ignored.
    EXPECT_FALSE(ChatRequestCard::HavePendingSupport());
    content->OnSupportTime(99);
    RunUntilIdle();
    // The push is heard, which shows that the failed refresh did end the pending state.
    EXPECT_EQ(chatRequests, 1);
}

}  // namespace
}  // namespace TorkaTest

namespace TorkaTest {
namespace {

TEST_F(ChatRequestCardTest, OfTwoAnsweredBatchesTheAnswerWithMoreGoldIsApplied)
{
    // One gift left to each request: every tap sends at once.
    Show({{"MEMBER0001", kCard, 0, 3}, {"MEMBER0002", kCard, 0, 3}});
    // The answers differ so that the order can be told apart: the later one has less gold, and
    // applying simply the last would leave 400.
    goldFor = {{"MEMBER0001", 500}, {"MEMBER0002", 400}};
    items.at("MEMBER0001")->OnSupportCardButton();
    RunUntilIdle();
    // Answered, but its point motions still fly: the batch has not settled, and other requests take taps.
    ASSERT_EQ(supports.size(), 1u);
    // An empty id means that no batch is waiting for its answer, which is what lets another
    // request take taps. Pending is the wider state and lasts until the batch has settled.
    EXPECT_TRUE(host.CurrentSupportCardId.empty());
    ASSERT_TRUE(ChatRequestCard::HavePendingSupport());
    items.at("MEMBER0002")->OnSupportCardButton();
    RunUntilIdle();
    ASSERT_EQ(supports.size(), 2u);
    // Long enough for the motions of both batches to end; only then is the account chosen from the
    // two answers.
    Seconds(5);
    EXPECT_FALSE(ChatRequestCard::HavePendingSupport());
    EXPECT_EQ(Torka::GetAccount()->TotalGold, 500);
}

}  // namespace
}  // namespace TorkaTest
