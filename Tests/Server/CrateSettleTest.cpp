// The loopback server settling the crates that wait for the player's word, from its own record of
// them: the swaps and the end of a choice crate, the picks of a draft crate and the re-open or its
// refusal; "FetchReward" opens a re-openable crate without paying it.
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/AccountCards.h"
#include "Scripts/Share/AccountModel.h"
#include "Server/ExpectRefused.h"
#include "Server/LobbyRules.h"
#include "Share/LobbyRulesFixture.h"

#include <functional>
#include <string>
#include <vector>

namespace TorkaServer {
namespace {

using namespace Torka;

// US cards up to arena 1: rare US_Bazooka, US_Jeep, US_Halftrack; elite US_Howitzer alone.
class CrateSettleTest : public Test::LobbyRulesTest
{
protected:
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        // Needed here for the first state; the test calls it again before every case.
        Reset();
    }
    // Pending: a draft crate (id 1), a choice crate with two swaps (2, also the last result) and a
    // re-openable crate (3); no gold, no cards.
    void Reset()
    {
        // Replaces the whole account, so no gold, cards or pending crates of an earlier case
        // survive.
        account = Account{};
        account.Id = "acc";
        // The arena bounds what a swap can draw; a higher one could add cards and make the
        // expected swap result uncertain.
        account.GetOrCreateFactionData(Faction::US).ArenaNum = ArenaType::arena_1;
        // Two pairs and one single card: one pair gets picked, the other is left to its default,
        // and the single card is paid without a choice.
        draft = Crate(1, "arena_1_draft",
                      {{"US_Gunner|US_Ranger", 2}, {"US_Jeep|US_Halftrack", 1}, {"US_Howitzer", 1}});
        draft->IsDraft = true;
        choice = Crate(2, "arena_1_normal",
                       {{"US_Rifleman", 3}, {"US_Bazooka", 1}, {"US_Jeep", 1}, {"US_Howitzer", 1}});
        choice->IsChoice = true;
        choice->ChoiceCount = 2;
        reopen = Crate(3, "arena_1_basic", {{"US_Scout", 2}, {"UK_Tommy", 1}});
        reopen->Reopen = true;
        // The queue order gives the ids 1, 2, 3 that the pendingAfter lists are written in.
        for (const auto& crate : {draft, choice, reopen})
            account.EnqueueTakeResult(crate);
        // Set after the loop, so the choice crate is the last result whatever the enqueuing left
        // there. The account shares the object with the fixture, which lets a check read the
        // effect of a swap through `choice`.
        account.LastBoxResult = choice;
    }
    static std::shared_ptr<RewardBoxTakeResult>
    Crate(uint32_t id, const std::string& key, const std::vector<std::pair<std::string, int32_t>>& cards)
    {
        auto crate = std::make_shared<RewardBoxTakeResult>();
        crate->UniqueId = id;
        crate->Faction = Faction::US;
        crate->Key = key;
        // Gold of 10, 20 and 30 for the ids 1, 2 and 3, so the account's total tells which crate
        // was paid.
        crate->Gold = 10 * static_cast<int32_t>(id);
        for (const auto& [card, count] : cards)
            crate->Cards[card] = count;
        return crate;
    }
    // Gives 0 for a card the account does not have, which the checks use to show that nothing was
    // paid.
    int32_t Copies(const std::string& card) const { return account.GetCardInfo(card).CardCount; }
    // The pending crates' ids, 0 for a crate drawn since.
    std::vector<uint32_t> PendingIds() const
    {
        std::vector<uint32_t> ids;
        // A missing queue counts as empty. A redrawn crate gets an id the test cannot foresee, so
        // ids above 3 are listed as 0 and the expected lists stay fixed.
        if (account.PendingRewardBox)
            for (const auto& crate : *account.PendingRewardBox)
                ids.push_back(crate->UniqueId <= 3 ? crate->UniqueId : 0);
        return ids;
    }

    Account account;
    std::shared_ptr<RewardBoxTakeResult> draft, choice, reopen;
};

// The request a step sends; Fetch has no argument and ignores the step's arg.
enum class Send
{
    Choice,
    Draft,
    Reopen,
    Fetch,
};

struct Step
{
    Send send;
    const char* arg;  // the swapped card, the picked pair ("key=1" picks b), the crate key
    // Read by Reopen steps only: true declines the re-open and takes the crate as drawn, false
    // asks for a new draw.
    bool noReopen = false;
};

// Every case starts from the three pending crates, runs its preparing steps, then the step under
// test, and compares the queue. Refused cases must name their reason and leave the account as it
// was; served ones may add a check of their own.
TEST_F(CrateSettleTest, EachSettlingTakesOnlyWhatTheServersRecordHolds)
{
    // Kept outside `run` so the checks can read the reply of the latest Choice step; the other
    // commands leave it untouched.
    S_ChoiceSelect swapped;
    const auto run = [&](const Step& step) {
        switch (step.send) {
        case Send::Choice:
            swapped = LobbyRules::ChoiceSelect(account, C_ChoiceSelect{step.arg});
            break;
        case Send::Draft: {
            C_DraftSelect request;
            const std::string pick = step.arg;
            // Splits at the equals sign: "US_Gunner|US_Ranger=1" selects under the key
            // "US_Gunner|US_Ranger" with true, the second card. Anything but "1" after the sign
            // picks the first, and the sign must be there.
            const std::size_t eq = pick.find('=');
            request.Selection[pick.substr(0, eq)] = pick.substr(eq + 1) == "1";
            LobbyRules::DraftSelect(account, request);
            break;
        }
        case Send::Reopen:
            LobbyRules::ReopenBox(account, C_ReopenBox{step.arg, step.noReopen});
            break;
        case Send::Fetch:
            LobbyRules::FetchReward(account);
            break;
        }
    };
    struct Case
    {
        const char* what;
        // These steps run without a guard, so a refusal among them throws and ends the test.
        std::vector<Step> before;  // served first
        Step step;
        const char* refused;  // the reason named; null: served
        // Compared for refused cases as well.
        std::vector<uint32_t> pendingAfter;
        std::function<void()> check;
    };
    // The checks capture the fixture and `swapped` by reference and run after Reset, so they see
    // the crates of their own case, not those that existed when the table was built.
    const std::vector<Case> cases = {
        {"a swap draws the one other rare card the crate can give",
         {},
         {Send::Choice, "US_Bazooka"},
         nullptr,
         {1, 2, 3},
         [&] {
             // Certain although swaps are random: of the three rare cards the crate already holds
             // US_Bazooka and US_Jeep, so only US_Halftrack is left to draw.
             EXPECT_EQ(swapped.ResultCard, "US_Halftrack");
             EXPECT_EQ(swapped.ChoiceCount, 1);
             // The server's own record counts down from 2 to 1, not just the reply.
             EXPECT_EQ(choice->ChoiceCount, 1);
             EXPECT_FALSE(choice->Cards.contains("US_Bazooka"));
             EXPECT_EQ(choice->Cards.at("US_Halftrack"), 1);
             EXPECT_EQ(Copies("US_Halftrack"), 0) << "a swap pays nothing";
         }},
        {"a swap of a card the crate did not give",
         {},
         {Send::Choice, "US_Halftrack"},
         "holds no card \"US_Halftrack\"",
         {1, 2, 3},
         {}},
        {"a swap of a card whose rarity has no card left to draw",
         {},
         {Send::Choice, "US_Howitzer"},
         "no other elite card",
         {1, 2, 3},
         {}},
        {"a swap with no swap left",
         {{Send::Choice, "US_Bazooka"}, {Send::Choice, "US_Rifleman"}},
         {Send::Choice, "US_Jeep"},
         "no swap is left",
         {1, 2, 3},
         {}},
        {"\"end\" pays the choice crate as its swaps left it",
         {{Send::Choice, "US_Bazooka"}},
         {Send::Choice, "end"},
         nullptr,
         {1, 3},
         [&] {
             // Ending uses up no swap: of two, one was spent before.
             EXPECT_EQ(swapped.ChoiceCount, 1);
             EXPECT_EQ(swapped.ResultCard, "");
             EXPECT_EQ(Copies("US_Halftrack"), 1);
             EXPECT_EQ(Copies("US_Bazooka"), 0);
             EXPECT_EQ(Copies("US_Rifleman"), 3);
             // The gold of crate 2 alone; the other two stay unpaid.
             EXPECT_EQ(account.TotalGold, 20);
             EXPECT_EQ(account.LastBoxResult, nullptr) << "a lobby entry does not play it again";
         }},
        {"the draft picks pay the picked card of each pair, the first where none was picked",
         {},
         {Send::Draft, "US_Gunner|US_Ranger=1"},
         nullptr,
         {2, 3},
         [&] {
             // The picked card gets the full count of its pair, 2, and the other card gets
             // nothing.
             EXPECT_EQ(Copies("US_Ranger"), 2);
             EXPECT_EQ(Copies("US_Gunner"), 0);
             // No pick was sent for this pair, so its first card is paid.
             EXPECT_EQ(Copies("US_Jeep"), 1);
             EXPECT_EQ(Copies("US_Halftrack"), 0);
             EXPECT_EQ(Copies("US_Howitzer"), 1);
             EXPECT_EQ(account.TotalGold, 10);
             // The settled draft was not the last result, so the choice crate stays there;
             // settling the choice crate itself clears it.
             EXPECT_EQ(account.LastBoxResult, choice);
         }},
        {"a draft key of another crate",
         {},
         {Send::Draft, "US_Ranger|US_Gunner=1"},
         "\"US_Ranger|US_Gunner\" is no card of draft crate",
         {1, 2, 3},
         {}},
        {"FetchReward opens a re-openable crate unpaid and pending",
         {},
         {Send::Fetch, ""},
         nullptr,
         {1, 2, 3},
         [&] {
             EXPECT_EQ(account.TotalGold, 0);
             EXPECT_EQ(Copies("US_Scout"), 0);
         }},
        {"declining the re-open pays the crate as drawn",
         {},
         {Send::Reopen, "arena_1_basic", true},
         nullptr,
         {1, 2},
         [&] {
             // The gold of crate 3 as it was drawn, without a new draw.
             EXPECT_EQ(account.TotalGold, 30);
             EXPECT_EQ(Copies("US_Scout"), 2);
             EXPECT_EQ(Copies("UK_Tommy"), 1) << "a shared unit faction's card is kept too";
         }},
        {"a re-open puts a new draw of the crate in its place, unpaid and re-openable no more",
         {},
         {Send::Reopen, "arena_1_basic", false},
         nullptr,
         {1, 2, 0},
         [&] {
             // The old crate was last in the queue and the new one takes its place, so back()
             // finds it.
             const auto& redrawn = account.PendingRewardBox->back();
             EXPECT_EQ(redrawn->Key, "arena_1_basic");
             // This flag is what makes the next re-open request find nothing to re-open.
             EXPECT_FALSE(redrawn->Reopen);
             EXPECT_EQ(account.TotalGold, 0);
             EXPECT_EQ(Copies("US_Scout"), 0);
         }},
        {"a second re-open",
         {{Send::Reopen, "arena_1_basic", false}},
         {Send::Reopen, "arena_1_basic", false},
         "no re-openable crate \"arena_1_basic\" is pending",
         {1, 2, 0},
         {}},
        {"a re-open of a crate key that is not pending",
         {},
         {Send::Reopen, "arena_1_rare", false},
         "no re-openable crate \"arena_1_rare\"",
         {1, 2, 3},
         {}},
        {"after a re-open FetchReward pays the new draw and takes it off the queue",
         {{Send::Reopen, "arena_1_basic", false}},
         {Send::Fetch, ""},
         nullptr,
         {1, 2},
         [&] {
             // A fatal failure here leaves only this lambda, which is enough to protect the lines
             // below.
             ASSERT_NE(account.LastBoxResult, nullptr);
             EXPECT_EQ(account.LastBoxResult->Key, "arena_1_basic");
             // The new draw's gold is random, so it is compared with the result instead of a
             // number. The total began at 0, so the replaced crate's 30 gold would show up here.
             EXPECT_EQ(account.TotalGold, account.LastBoxResult->Gold + account.LastBoxResult->TotalOverGold);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Reset();
        for (const Step& step : c.before)
            run(step);
        if (c.refused) {
            // Taken after the preparing steps, so their changes are not blamed on the refused one.
            const std::string before = OstrelLib::LJson::ToJson(account);
            ExpectRefused([&] { run(c.step); }, c.what, c.refused);
            EXPECT_EQ(OstrelLib::LJson::ToJson(account), before) << "a refusal changes nothing";
        } else {
            run(c.step);
        }
        EXPECT_EQ(PendingIds(), c.pendingAfter);
        // An empty function marks a case that needs nothing beyond the queue comparison.
        if (c.check)
            c.check();
    }
}

}  // namespace
}  // namespace TorkaServer
