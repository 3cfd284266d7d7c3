// "RefreshSpecialDeal" on the server: which deal a slot gets next (slot, factions, condition, buys left,
// time left), in what order, with what status; and the refusals of a bad faction or slot.
#include "Externals/OstrelLib/LJson.h"
#include "Scripts/Share/AccountModel.h"
#include "Scripts/Share/DataUtil.h"
#include "Scripts/Share/ShopInfo.h"
#include "Server/ExpectRefused.h"
#include "Server/LobbyRules.h"
#include "Share/LobbyRulesFixture.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace TorkaServer {
namespace {

using namespace Torka;
using Condition = SpecialDealCondition;

// The clock stands at Friday 2024-03-01 12:00 UTC; US is at arena 3, the account was created on
// 2024-02-15 and has spent 500 gold.
class SpecialDealRulesTest : public Test::LobbyRulesTest
{
public:  // the cases' set-ups reach the account
    // The real deal rows are cleared so that only those a test adds compete for a slot. The base
    // set-up must run first, as it provides the data changed here.
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        data->SpecialDealData.clear();
        Us().ArenaNum = ArenaType::arena_3;
        account.CreateDateNum = 20240215;
        account.AchieveMeasure.SpentGold = 500;
    }
    // The reference points into the account, so fetch it anew after the account has been assigned
    // as a whole.
    AccountFaction& Us() { return account.GetOrCreateFactionData(Faction::US); }
    // Adds a row that fits slot 0 of US unless changed: no condition, one buy, 24 hours. The table
    // shares ownership of the row, so a caller can go on editing it through the returned
    // reference. Adding an id again replaces the earlier row.
    SpecialDealData& AddDeal(const std::string& id, Condition condition = Condition::none,
                             const std::string& value = "", int32_t duration = 24)
    {
        auto row = std::make_shared<SpecialDealData>();
        row->id = id;
        row->condition = condition;
        row->conditionValue = value;
        row->duration = duration;
        row->buyableCount = 1;
        data->SpecialDealData[id] = row;
        return *row;
    }
    // The slot as stored in the US part, for slots 0 to 4. Tests write through it to set up counts
    // and read it to see what a refresh left behind.
    SpecialDealInfo& Slot(int32_t slot) { return *(*Us().SpecialDealInfo4)[static_cast<std::size_t>(slot)]; }
    // Refreshes one US slot and returns the id of the deal it now shows, empty when none fits.
    // Each call also compares the reply with the stored slot as JSON, so any test that refreshes
    // checks that the two agree.
    std::string Refresh(int32_t slot = 0)
    {
        const auto reply = LobbyRules::RefreshSpecialDeal(account, C_RefreshSpecialDeal{Faction::US, slot});
        EXPECT_EQ(reply.Faction, Faction::US);
        EXPECT_EQ(OstrelLib::LJson::ToJson(reply.SpecialDealInfo), OstrelLib::LJson::ToJson(Slot(slot)))
            << "the answer is the stored slot";
        return reply.SpecialDealInfo->DisplayDeal;
    }

    Account account;
};

TEST_F(SpecialDealRulesTest, ABadFactionOrSlotIsRefused)
{
    AddDeal("a");
    for (const auto& [what, faction, slot, why] :
         {std::tuple{"a faction the account has not opened", Faction::GE, 0, "the account has no faction GE"},
          std::tuple{"no faction", Faction::none, 0, "the account has no faction none"},
          std::tuple{"slot 5", Faction::US, 5, "RefreshSpecialDeal: slot 5 is outside 0 to 4"},
          std::tuple{"slot -1", Faction::US, -1, "slot -1 is outside 0 to 4"}}) {
        // The GE part is removed again before each case, since the first case depends on its
        // absence.
        account.Factions.erase(Faction::GE);
        // The whole account is compared as text before and after: a refusal must not leave a
        // half-changed slot or a newly created faction part.
        const std::string before = OstrelLib::LJson::ToJson(account);
        ExpectRefused(
            [&] {
                LobbyRules::RefreshSpecialDeal(account, C_RefreshSpecialDeal{faction, slot});
            },
            what, why);
        EXPECT_EQ(OstrelLib::LJson::ToJson(account), before) << what;
    }
}

TEST_F(SpecialDealRulesTest, ADealFitsByItsSlotFactionsConditionBuysAndTimeLeft)
{
    struct Case
    {
        const char* what;
        // Changes the default row, the account or both; it runs after the row is in the table and
        // before the refresh.
        std::function<void(SpecialDealData&, SpecialDealRulesTest&)> set;
        bool fits;
    };
    // Captures by copy, because the returned function is called long after this one has ended. The
    // text is a string literal, so the copied pointer stays valid.
    const auto condition = [](Condition c, const char* value) {
        return [=](SpecialDealData& row, SpecialDealRulesTest&) {
            row.condition = c;
            row.conditionValue = value;
        };
    };
    // Most rows change one thing about a deal that would otherwise fit. An arena may be given by
    // name or by number: US stands at arena 3, so "arena_3" and "2" fit and "arena_4" does not.
    // Both ends of a date window count, so 20240301~20240301 fits on that day.
    const Case cases[] = {
        {"no condition", condition(Condition::none, ""), true},
        {"the arena reached", condition(Condition::achieveArena, "arena_3"), true},
        {"an arena number reached", condition(Condition::achieveArena, "2"), true},
        {"an arena above the faction's", condition(Condition::achieveArena, "arena_4"), false},
        {"an arena that is none", condition(Condition::achieveArena, "arena_x"), false},
        {"a window of today", condition(Condition::limitedTime, "20240301~20240301"), true},
        {"a window that ended yesterday", condition(Condition::limitedTime, "20240220~20240229"), false},
        {"a window that opens tomorrow", condition(Condition::limitedTime, "20240302~20240310"), false},
        {"a window of the account's local date, a day ahead at UTC+13",
         [](SpecialDealData& row, SpecialDealRulesTest& t) {
             // Noon UTC on 1 March is 01:00 on 2 March at UTC+13, so a window of 2 March alone is
             // already open for this account.
             row.condition = Condition::limitedTime;
             row.conditionValue = "20240302~20240302";
             t.account.TimeZone = 13;
         },
         true},
        {"a window without its end", condition(Condition::limitedTime, "20240301"), false},
        {"a paying user: the server records no payment", condition(Condition::isPayUser, ""), false},
        {"the gold spent reached", condition(Condition::spentGold, "500"), true},
        {"more gold than spent", condition(Condition::spentGold, "501"), false},
        {"an account created on the deal's date, 1 h left",
         [](SpecialDealData& row, SpecialDealRulesTest&) {
             // From 2024-02-15 00:00 to 2024-03-01 12:00 are 15 days and 12 hours (2024 is a leap
             // year), that is 372 hours. A duration of 373 leaves one.
             row.condition = Condition::newAccount;
             row.conditionValue = "20240215";
             row.duration = 15 * 24 + 13;
         },
         true},
        {"an account created on the deal's date whose time is up",
         [](SpecialDealData& row, SpecialDealRulesTest&) {
             // 372 hours are exactly used up. Zero seconds left no longer fits, so the limit is
             // strict.
             row.condition = Condition::newAccount;
             row.conditionValue = "20240215";
             row.duration = 15 * 24 + 12;
         },
         false},
        {"an account created before the deal's date",
         [](SpecialDealData& row, SpecialDealRulesTest& t) {
             // With 720 hours the time is far from up, so only the creation date, one day too
             // early, can rule the deal out.
             row.condition = Condition::newAccount;
             row.conditionValue = "20240215";
             row.duration = 30 * 24;
             t.account.CreateDateNum = 20240214;
         },
         false},
        {"a newAccount date that is no day", condition(Condition::newAccount, "20240230"), false},
        {"a deal of another slot", [](SpecialDealData& row, SpecialDealRulesTest&) { row.dealSlot = 1; },
         false},
        {"a deal of other factions",
         [](SpecialDealData& row, SpecialDealRulesTest&) { row.showFactions = {Faction::GE}; }, false},
        {"a deal of US among others",
         [](SpecialDealData& row, SpecialDealRulesTest&) {
             row.showFactions = {Faction::GE, Faction::US};
         },
         true},
        {"a deal bought as often as it may be",
         [](SpecialDealData&, SpecialDealRulesTest& t) {
             // The status packs buys times 1000 plus shows. 1000 is one buy and no show, which
             // uses up the default buyableCount of 1.
             t.Us().SpecialDealInfo4->at(0)->Deals2["deal"] = 1000;
         },
         false},
        {"a deal bought twice of three",
         [](SpecialDealData& row, SpecialDealRulesTest& t) {
             row.buyableCount = 3;
             // 2003 reads as two buys and three shows; two of three buys leave one.
             t.Us().SpecialDealInfo4->at(0)->Deals2["deal"] = 2003;
         },
         true},
        {"a deal that may not be bought",
         [](SpecialDealData& row, SpecialDealRulesTest&) { row.buyableCount = 0; }, false},
        {"a deal without a duration", [](SpecialDealData& row, SpecialDealRulesTest&) { row.duration = 0; },
         false},
    };
    // A case may change the account and each refresh changes its slot, so the starting state is
    // kept as JSON and restored before each case.
    const std::string fresh = OstrelLib::LJson::ToJson(account);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        account = OstrelLib::LJson::FromJson<Account>(fresh);
        SpecialDealData& row = AddDeal("deal");
        c.set(row, *this);
        EXPECT_EQ(Refresh(), c.fits ? "deal" : "");
        // The start time moves to now even when nothing fits and the slot ends up empty.
        EXPECT_EQ(Slot(0).DisplayStartTime, Now());
        if (c.fits) {
            EXPECT_GT(DataUtil::GetSpecialDealRemainSec(row, Slot(0)), 0) << "never a deal whose time is up";
        }
    }
}

// The slot takes the next fitting deal after the one shown, in table order, wrapping round; each show
// counts once in the packed status, whose buys stay and whose shows stop at 999.
TEST_F(SpecialDealRulesTest, TheSlotTakesTheNextFittingDealAndCountsItsShow)
{
    // Four rows, of which two can come up in slot 0: "never" has a condition that is not met and
    // "other" belongs to slot 1.
    AddDeal("a").buyableCount = 5;
    AddDeal("b");
    AddDeal("never", Condition::isPayUser);
    AddDeal("other").dealSlot = 1;
    std::vector<std::string> seen;
    // One refresh, noted as deal and packed status, with "-" if the slot has no status for it. The
    // clock moves 10 on each time, so a start time left over from the step before would be
    // noticed.
    const auto step = [&](int32_t slot = 0) {
        Advance(10);
        const std::string deal = Refresh(slot);
        const auto status = Slot(slot).Deals2.find(deal);
        seen.push_back(deal + ":" +
                       (status == Slot(slot).Deals2.end() ? "-" : std::to_string(status->second)));
        EXPECT_EQ(Slot(slot).DisplayStartTime, Now());
    };
    step();
    step();
    step();
    Slot(0).Deals2["b"] = 1000;  // b bought out: a comes again
    step();
    // One buy and 998 shows. The next show makes 1999; the one after must stay there, as 2000
    // would read as a second buy.
    Slot(0).Deals2["a"] = 1998;
    step();
    step();
    Slot(0).Deals2["a"] = 5000;  // nothing fits: an empty slot, the counts kept
    step();
    step(1);
    // In turn: a, b, then round to a; a again with b bought out; a at the show limit twice; an
    // empty slot once a's five buys are used; and slot 1 with its own deal.
    EXPECT_EQ(seen,
              (std::vector<std::string>{"a:1", "b:1", "a:2", "a:3", "a:1999", "a:1999", ":-", "other:1"}));
    EXPECT_EQ(Slot(0).Deals2.at("a"), 5000);
}

// The panel asks when the shown deal's time is up; the answer is a deal with its whole time ahead, or
// none, never one whose time has run out.
TEST_F(SpecialDealRulesTest, ARefreshNeverAnswersADealWhoseTimeIsUp)
{
    AddDeal("welcome", Condition::newAccount, "20240215", 15 * 24 + 12);  // ran out at this second
    AddDeal("daily");
    // The slot starts out showing the expired deal, as it would when the panel asks for the next
    // one.
    Slot(0).DisplayDeal = "welcome";
    EXPECT_EQ(Refresh(), "daily");
    EXPECT_EQ(DataUtil::GetSpecialDealRemainSec(*data->SpecialDealData.at("daily"), Slot(0)), 24 * 3600);
    // Now the expired deal is the only row left. The slot must go empty instead of falling back to
    // it.
    data->SpecialDealData.erase("daily");
    EXPECT_EQ(Refresh(), "");
}

}  // namespace
}  // namespace TorkaServer
