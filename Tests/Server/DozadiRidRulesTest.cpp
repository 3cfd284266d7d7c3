// The server's tank-ace entry and saves: an entry only into the faction's open tank-ace rotation, for a
// listed cost that is held, with an owned ace card, once per run (an ad entry too); a save only for an
// entered run, its win count clamped to the rounds and priced from the entry's reward table.
#include "Externals/OstrelLib/LDateTime.h"
#include "Scripts/Share/AccountModel.h"
#include "Server/LobbyRules.h"
#include "Share/LobbyRulesFixture.h"

#include <functional>
#include <string>

namespace TorkaServer {
namespace {

using namespace Torka;

// Used for the rotation, for the requests and as the key of the run in `ActiveMode`; the three
// have to agree for an entry to be accepted.
const std::string kChallenge = "dozadiRid";

// The tests work on one account and call `Prepare` again whenever a scenario needs a run that has
// not been entered.
class DozadiRidRulesTest : public Test::LobbyRulesTest
{
protected:
    void SetUp() override
    {
        LobbyRulesTest::SetUp();
        Prepare();
    }
    // A fresh account with 20 medals in US, the rotation open on the tank-ace challenge and the first
    // US ace's card and a card that is no ace.
    void Prepare()
    {
        // Also removes any run of an earlier case, since the runs live in the faction's
        // `ChallengeInfo`.
        account = Account{};
        AccountFaction& us = account.GetOrCreateFactionData(Faction::US);
        us.ChallengeInfo = std::make_shared<ChallengeInfo>();
        us.ChallengeInfo->ChallengeMedal = 20;
        // Open from an hour ago for two hours.
        us.ChallengeRotationInfo = std::make_shared<ChallengeRotationInfo>();
        us.ChallengeRotationInfo->CurrChallengeId = kChallenge;
        // An hour of margin on both sides keeps the rotation open however long the test takes.
        us.ChallengeRotationInfo->OpenDate = WallSec() - 3600;
        us.ChallengeRotationInfo->CloseDate = WallSec() + 3600;
        int32_t overGold = 0;
        us.AddInvenCard(account, "US_Bulwark", 1, overGold, false);
        us.AddInvenCard(account, "US_Rifleman", 1, overGold, false);
    }
    // Seconds of the current time at offset zero, on the same scale as the rotation's dates. It is
    // read again on each call, so two calls can differ by a second.
    static int32_t WallSec()
    {
        return OstrelLib::LDateTime::DateTotalSec(OstrelLib::LDateTime::TimeZoneNow(0));
    }
    // The defaults make an entry that is accepted after `Prepare`: a listed cost of 10 out of 20
    // medals held and an owned ace. Each refusal case spoils one part of this.
    static C_EnterDozadiRid Entry(int32_t medals = 10, bool ad = false)
    {
        C_EnterDozadiRid request;
        request.ChallengeId = kChallenge;
        request.Faction = Faction::US;
        request.UseChallengeMedal = medals;
        request.UnitId = "US_Bulwark";
        request.WatchAd = ad;
        return request;
    }
    static C_SaveDozadiRid Save(int32_t winCount)
    {
        C_SaveDozadiRid request;
        request.ChallengeId = kChallenge;
        request.Faction = Faction::US;
        request.WinCount = winCount;
        return request;
    }
    // Dereferences without creating, so the US faction must exist; `Prepare` sees to that.
    AccountFaction& Us() { return *account.GetFactionData(Faction::US); }
    // Null when the account has no run of this challenge. It uses `find` because `operator[]`
    // would insert an empty run and so change what is being checked. The pointer leads into the
    // account, so it must be fetched again after `Prepare`.
    const ChallengeInfo::ModeStatus* Run() const
    {
        const auto& modes = account.GetFactionData(Faction::US)->ChallengeInfo->ActiveMode;
        const auto it = modes.find(kChallenge);
        return it == modes.end() ? nullptr : &it->second;
    }
    // The rule is refused with `code` and changes neither the medals nor the run.
    void ExpectCode(const std::function<void()>& rule, E_Challenge code, const std::string& what)
    {
        const int32_t medals = Us().ChallengeInfo ? Us().ChallengeInfo->ChallengeMedal : 0;
        // A copy rather than the pointer, since the rule could change the run behind it. A missing
        // run is compared as a default `ModeStatus`, so a test that needs the run to be absent has
        // to check `Run()` itself.
        const ChallengeInfo::ModeStatus before = Run() ? *Run() : ChallengeInfo::ModeStatus{};
        try {
            rule();
            ADD_FAILURE() << what << ": not refused";
        } catch (const RequestError& e) {
            EXPECT_EQ(e.Status, 400) << what;
            EXPECT_EQ(e.Code, static_cast<int32_t>(code)) << what << ": " << e.what();
        }
        EXPECT_EQ(Us().ChallengeInfo->ChallengeMedal, medals) << what;
        const ChallengeInfo::ModeStatus after = Run() ? *Run() : ChallengeInfo::ModeStatus{};
        EXPECT_EQ(after.BitValue, before.BitValue) << what;
        EXPECT_EQ(after.ViewAds, before.ViewAds) << what;
    }

    Account account;
};

TEST_F(DozadiRidRulesTest, AnEntryIsRefusedWithItsCode)
{
    struct Case
    {
        const char* what;
        // Runs after `Prepare` and may alter the request, the account or both.
        std::function<void(C_EnterDozadiRid&)> setUp;
        E_Challenge code;
    };
    // In the case at the window's close the close time is the current second, which must already
    // count as closed. A tick of the clock before the rule runs only moves the time further past
    // it, so the result does not depend on timing.
    const std::vector<Case> cases = {
        {"another challenge than the rotation's",
         [](C_EnterDozadiRid& r) { r.ChallengeId = "ch_totalwar_week"; }, E_Challenge::NotCorrectTime},
        {"the rotation on a challenge of another mode",
         [this](C_EnterDozadiRid& r) {
             // Rotation and request name the same challenge here, so the refusal has to come from
             // the challenge's mode and not from a mismatch.
             Us().ChallengeRotationInfo->CurrChallengeId = "ch_totalwar_week";
             r.ChallengeId = "ch_totalwar_week";
         },
         E_Challenge::NotCorrectTime},
        {"a closed rotation", [this](auto&) { Us().ChallengeRotationInfo->Close(); },
         E_Challenge::NotCorrectTime},
        {"at the window's close", [this](auto&) { Us().ChallengeRotationInfo->CloseDate = WallSec(); },
         E_Challenge::NotCorrectTime},
        {"before the window opens", [this](auto&) { Us().ChallengeRotationInfo->OpenDate = WallSec() + 60; },
         E_Challenge::NotCorrectTime},
        {"a cost not listed", [](C_EnterDozadiRid& r) { r.UseChallengeMedal = 7; }, E_Challenge::Invalid},
        {"no cost", [](C_EnterDozadiRid& r) { r.UseChallengeMedal = 0; }, E_Challenge::Invalid},
        {"too few medals", [this](auto&) { Us().ChallengeInfo->ChallengeMedal = 9; },
         E_Challenge::NotEnoughChallengeMedal},
        {"an ace not owned", [](C_EnterDozadiRid& r) { r.UnitId = "US_Greyhound"; }, E_Challenge::Invalid},
        {"an owned card that is no ace", [](C_EnterDozadiRid& r) { r.UnitId = "US_Rifleman"; },
         E_Challenge::Invalid},
        {"the ace's row id instead of its card", [](C_EnterDozadiRid& r) { r.UnitId = "arcade_US_1"; },
         E_Challenge::Invalid},
        {"a faction not opened", [](C_EnterDozadiRid& r) { r.Faction = Faction::GE; },
         E_Challenge::NoFactData},
        {"a run entered already", [this](auto&) { LobbyRules::EnterDozadiRid(account, Entry(5)); },
         E_Challenge::EnterLimit},
    };
    // Proves that the card in the "no ace" case is held, so that the case cannot pass merely
    // because the card is missing.
    ASSERT_TRUE(account.HasCard("US_Rifleman"));
    for (const Case& c : cases) {
        Prepare();
        C_EnterDozadiRid request = Entry();
        // Comes before `ExpectCode` takes its snapshot, so the set-up's own changes are not
        // counted against the rule. In the last case the first entry takes 5 of 20 medals, and the
        // refused second one must leave 15.
        c.setUp(request);
        ExpectCode([&] { LobbyRules::EnterDozadiRid(account, request); }, c.code, c.what);
    }
}

TEST_F(DozadiRidRulesTest, AnEntryTakesTheListedCostAndRecordsItsIndex)
{
    // 20 medals less the cost of 10 leaves 10, both in the stored account and in the reply.
    const S_EnterDozadiRid reply = LobbyRules::EnterDozadiRid(account, Entry(10));
    EXPECT_FALSE(reply.WatchAd);
    ASSERT_NE(reply.Account, nullptr);
    EXPECT_EQ(reply.Account->GetFactionData(Faction::US)->ChallengeInfo->ChallengeMedal, 10);
    EXPECT_EQ(Us().ChallengeInfo->ChallengeMedal, 10);
    ASSERT_NE(Run(), nullptr);
    EXPECT_TRUE(Run()->Entered());
    EXPECT_FALSE(Run()->Completed());
    EXPECT_EQ(Run()->CostIndex, 1) << "10 is the second cost of \"5,10\"";
    EXPECT_FALSE(Run()->ViewAds);
    // Exactly the cost held is enough.
    Prepare();
    // The boundary of the medal check: 5 held against a cost of 5 is accepted and leaves 0.
    Us().ChallengeInfo->ChallengeMedal = 5;
    LobbyRules::EnterDozadiRid(account, Entry(5));
    EXPECT_EQ(Us().ChallengeInfo->ChallengeMedal, 0);
    EXPECT_EQ(Run()->CostIndex, 0);
}

TEST_F(DozadiRidRulesTest, AnAdEntersWithoutMedalsOncePerWindow)
{
    // With no medals at all, the entry can succeed only if the ad takes the place of the cost,
    // even though the request still names 10.
    Us().ChallengeInfo->ChallengeMedal = 0;
    const S_EnterDozadiRid reply = LobbyRules::EnterDozadiRid(account, Entry(10, true));
    EXPECT_TRUE(reply.WatchAd);
    ASSERT_NE(Run(), nullptr);
    EXPECT_TRUE(Run()->Entered());
    EXPECT_TRUE(Run()->ViewAds);
    EXPECT_EQ(Run()->CostIndex, 0) << "an ad plays for the first cost's rewards";
    EXPECT_EQ(Us().ChallengeInfo->ChallengeMedal, 0);
    ExpectCode([&] { LobbyRules::EnterDozadiRid(account, Entry(10, true)); }, E_Challenge::EnterLimit,
               "a second ad entry");
    // Completing the run does not give the ad back, so the next ad entry is refused as well.
    LobbyRules::SaveDozadiRid(account, Save(3));
    ExpectCode([&] { LobbyRules::EnterDozadiRid(account, Entry(10, true)); }, E_Challenge::EnterLimit,
               "an ad entry after the run's result");
    // A run with its ad used (not entered yet) takes no second ad entry.
    Prepare();
    // `operator[]` creates the run with just the ad mark set, which separates the check of the
    // used ad from the check of an entered run.
    Us().ChallengeInfo->ActiveMode[kChallenge].ViewAds = true;
    ExpectCode([&] { LobbyRules::EnterDozadiRid(account, Entry(10, true)); }, E_Challenge::EnterLimit,
               "an ad entry of a run with its ad used");
}

TEST_F(DozadiRidRulesTest, ASaveCompletesTheRunWithTheStepOfItsRewardTable)
{
    LobbyRules::EnterDozadiRid(account, Entry(10));
    // The run's cost is 10 (reward table "ch_dozadirid_reward_10"); the request's CostIndex is not used.
    struct Case
    {
        int32_t winCount;
        const char* reward;
    };
    // All cases save to the same run, without a new entry between them. Win counts are clamped to
    // 0 to 6: 99 gives the same reward as 6 ("draft") and -4 the same as 0 ("corps_bronze"). The
    // low value after the high one shows that a later, worse result still replaces the earlier.
    for (const Case& c : {Case{0, "corps_bronze"}, Case{2, "corps_silver"}, Case{3, "rare"},
                          Case{99, "draft"}, Case{-4, "corps_bronze"}, Case{6, "draft"}, Case{5, "epic"}}) {
        C_SaveDozadiRid request = Save(c.winCount);
        // Deliberately differs from the run's index, 1. If the request's value were used, the
        // rewards would come from the table of the 5-medal cost.
        request.CostIndex = 0;
        LobbyRules::SaveDozadiRid(account, request);
        ASSERT_NE(Run(), nullptr);
        EXPECT_TRUE(Run()->Completed()) << c.winCount;
        EXPECT_EQ(Run()->RewardValue, c.reward) << c.winCount << " wins (a later save replaces the earlier)";
        EXPECT_EQ(Run()->CostIndex, 1);
    }
    // The first cost's table.
    Prepare();
    LobbyRules::EnterDozadiRid(account, Entry(5));
    // The same 99 wins gave "draft" for the cost of 10, so the table follows the cost paid at
    // entry.
    LobbyRules::SaveDozadiRid(account, Save(99));
    EXPECT_EQ(Run()->RewardValue, "epic") << "the last round (6) of \"ch_dozadirid_reward_5\"";
}

TEST_F(DozadiRidRulesTest, ASaveWithoutAnEnteredRunIsRefused)
{
    ExpectCode([&] { LobbyRules::SaveDozadiRid(account, Save(3)); }, E_Challenge::Invalid, "no entry");
    // `ExpectCode` cannot tell a missing run from an empty one, so this checks that the refused
    // save did not create one.
    EXPECT_EQ(Run(), nullptr);
    // From here on a run is entered, so the next two refusals are due to the faction and the
    // challenge named in the request.
    LobbyRules::EnterDozadiRid(account, Entry(5));
    C_SaveDozadiRid other = Save(3);
    other.Faction = Faction::GE;
    ExpectCode([&] { LobbyRules::SaveDozadiRid(account, other); }, E_Challenge::Invalid, "another faction");
    other = Save(3);
    other.ChallengeId = "ch_totalwar_week";
    ExpectCode([&] { LobbyRules::SaveDozadiRid(account, other); }, E_Challenge::Invalid, "another challenge");
    // The refused saves must not have completed the run that was really entered.
    EXPECT_FALSE(Run()->Completed());
}

}  // namespace
}  // namespace TorkaServer
